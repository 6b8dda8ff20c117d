// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivet {

// Whose inputs are swept against whose results: the main window's filter analysis or the choke
// window's design.
enum class CurvesSubject { Filter, Choke };

// What the user chose in the main window's design curves. It belongs to the design, not to the
// window: it lives as long as the record, the window reads it when it opens and writes it as the
// user changes it, and the project file carries it.
struct CurvesSettings {
    // The swept input by its control id; 0 until the window has been opened, meaning the
    // window's own default.
    int input = 0;
    // The range and the number of points as the user typed them, so that they come back exactly.
    std::string from;
    std::string to;
    std::string points;
    bool logarithmic = true;
    // The results plotted, as indices into the filter sweep's results, in ascending order.
    std::vector<int> results;

    bool operator==(const CurvesSettings&) const = default;
};

// The names the project file gives the main window's swept inputs and the filter results, so that
// what a file means never hangs on a control id or on the order of a table: renumbering a template
// or reordering the results leaves every file as it was. An input is named by the record field it
// edits, a result by the quantity of the analysis it is (the record's field where the record keeps
// it). A name once written to a file never changes.
struct CurvesKey {
    int id;  // the input's control id, or the result's index (FilterSweepResult)
    const char* name;
};

extern const std::array<CurvesKey, 9> kCurvesInputKeys;
extern const std::array<CurvesKey, 9> kCurvesResultKeys;

// The name of an input or a result; nullptr for one the tables do not hold.
const char* curvesInputName(int controlId);
const char* curvesResultName(int result);
// The input or the result a name stands for; nothing for a name the tables do not hold.
std::optional<int> curvesInputByName(std::string_view name);
std::optional<int> curvesResultByName(std::string_view name);

}  // namespace kivet
