// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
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

}  // namespace kivet
