// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filter/filter_analysis.h"
#include "state/design_state.h"

namespace kivet {

// Design curves: one input of a window is stepped over a range and the window's calculation runs
// at every step on a copy of the record, so each point is exactly the design the window would
// show had the user typed that value.

enum class SweepScale { Linear, Logarithmic };

struct SweepRange {
    double from = 0.0;  // in the swept input's shown unit
    double to = 0.0;
    int points = 0;
    SweepScale scale = SweepScale::Linear;
};

inline constexpr int kMinSweepPoints = 2;
inline constexpr int kMaxSweepPoints = 10000;

enum class SweepRangeError {
    None,
    NonFiniteBound,
    PointCount,
    FromNotBelowTo,
    NonPositiveLogBound,
};

// The first fault of the range, checked in the order of the enum.
SweepRangeError validateSweepRange(const SweepRange& range);
// A short Russian message for the window; empty for None.
const char* sweepRangeErrorText(SweepRangeError error);

// The values a valid range steps through, in the shown unit: evenly spaced, on a logarithmic range
// evenly in the logarithm. The first and the last value are the bounds exactly. Empty for an
// invalid range.
std::vector<double> sweepValues(const SweepRange& range);

// How a number column is written to CSV, so that every value reads back to the same number.
enum class SweepNumberKind {
    Float32,  // a float32 result: the shortest text that reads back to that float32
    Float64,  // a double: the shortest text that reads back to that double
    Integer,  // a count held as a double: plain decimal digits
};

// The description of a swept input or a result, in Russian, for combo boxes, axis titles and
// the CSV header. The Russian words are marked for translation; a window that shows them looks
// each one up.
struct SweepQuantity {
    int id;              // control id for inputs, index into the row's results for results
    const char* symbol;  // short, as on the axis: "Uo", "C", "Пульсации"
    const char* name;    // the wording of the window's label
    const char* unit;    // shown unit; empty for counts
    SweepNumberKind kind;
};

// Turns one of the Russian texts of this file (a symbol, a name, a unit, a verdict, a word of the
// CSV header) into the words a window shows: the Qt layer passes its translation, and without one
// the Russian stays.
using SweepTextLookup = std::function<std::string(const char* russian)>;

// "symbol, unit", or the symbol alone for a count: "Uo, В", "N".
std::string sweepQuantityTitle(const SweepQuantity& quantity, const SweepTextLookup& text = {});

// The nine inputs of the main window and the fifteen of the choke window, in the order their
// windows list them from top to bottom.
extern const std::array<SweepQuantity, 9> kFilterSweepInputs;
extern const std::array<SweepQuantity, 15> kChokeSweepInputs;

// The filter analysis's numeric results, as indices into FilterSweepRow::results. Where each
// number comes from:
//   record fields written by the analysis: dcVoltage (Uo), resonantFrequency (f0),
//     dcInduction (Bo), maxInduction (Bmax), minInduction (Bmin), minInductance (Lmin);
//   FilterQuantities, shown in the window but not kept in the record: ripplePeakToPeak,
//     rippleRms, dangerousFrequency.
// The row carries the analysis's verdict as it is.
enum FilterSweepResult : int {
    kSweepDcVoltage,
    kSweepRipplePeakToPeak,
    kSweepRippleRms,
    kSweepDangerousFrequency,
    kSweepResonantFrequency,
    kSweepDcInduction,
    kSweepMaxInduction,
    kSweepMinInduction,
    kSweepMinInductance,
    kFilterSweepResultCount,
};
extern const std::array<SweepQuantity, kFilterSweepResultCount> kFilterSweepResults;

// The choke computation's results, all record fields, as indices into ChokeSweepRow::results.
enum ChokeSweepResult : int {
    kSweepTurnsPerLayer,
    kSweepChokeTurns,
    kSweepWindingThickness,
    kSweepTransformerResistance,
    kSweepChokeResistance,
    kSweepChokeInductance,
    kSweepChokeTotalResistance,
    kChokeSweepResultCount,
};
extern const std::array<SweepQuantity, kChokeSweepResultCount> kChokeSweepResults;

struct FilterSweepRow {
    double requested;  // the step's value in the shown unit
    double applied;    // what the input's field stored, read back in the shown unit
    std::array<double, kFilterSweepResultCount> results;
    FilterVerdict verdict;
};

struct ChokeSweepRow {
    double requested;
    double applied;
    std::array<double, kChokeSweepResultCount> results;  // counts as exact doubles
};

struct FilterSweep {
    int inputControlId = 0;
    std::vector<FilterSweepRow> rows;
};

struct ChokeSweep {
    int inputControlId = 0;
    std::vector<ChokeSweepRow> rows;
};

// Steps one main-window input over the range and analyses the filter at every step. Each step
// copies the record, stores the value as the input's field stores a typed value, and runs
// analyseFilterNumbers on the copy; the record itself is not touched. An input that is not one of
// the nine, or an invalid range, gives no rows.
FilterSweep sweepFilter(const DesignState& record, int inputControlId, const SweepRange& range);

// The same for one choke-window input and computeChokeDesign. The choke window's copies of the
// voltage and the core section are taken as the record holds them.
ChokeSweep sweepChoke(const DesignState& record, int inputControlId, const SweepRange& range);

// The row of the record as it is, with no input changed: the current design, which a window marks
// on its curves. Its requested and applied values are the input's stored value in the shown
// unit. Nothing for an input that is not one of the window's.
std::optional<FilterSweepRow> filterDesignRow(const DesignState& record, int inputControlId);
std::optional<ChokeSweepRow> chokeDesignRow(const DesignState& record, int inputControlId);

// CSV in UTF-8 (RFC 4180: comma separated, CRLF line ends, a cell with a comma or a quote in
// double quotes). A header row of titles with units, then one row per step: requested value,
// applied value, the results, and for the filter the verdict text; the words go through `text`
// when one is given. Numbers use a full stop and
// std::to_chars, so the bytes are the same in every locale; each number is the shortest text
// that reads back to the exact value (see SweepNumberKind). Infinities and NaN are written
// "inf", "-inf" and "nan".
std::string sweepCsv(const FilterSweep& sweep, const SweepTextLookup& text = {});
std::string sweepCsv(const ChokeSweep& sweep, const SweepTextLookup& text = {});

// The cells of those tables, for other sweeps written the same way: a number as its kind reads
// back, a text quoted where it must be, and the separator and line end between them.
void appendCsvNumber(std::string& out, double value, SweepNumberKind kind);
void appendCsvText(std::string& out, std::string_view text);
inline constexpr std::string_view kCsvSeparator = ",";
inline constexpr std::string_view kCsvLineEnd = "\r\n";

}  // namespace kivet
