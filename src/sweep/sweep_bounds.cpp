// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/sweep_bounds.h"

#include <cmath>
#include <limits>

#include "state/field_text.h"

namespace kivet {

namespace {

// Produces the range a sweep runs over, either computed around an input's stored value or parsed
// from typed text, where text that fails to parse becomes NaN or a count of 0, which
// validateSweepRange turns into an error.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

SweepRange defaultSweepRange(const DesignState& record, const InputField& field, int points) {
    SweepRange range;
    range.points = points;
    const double value = inputShownValue(record, field);
    if (value > 0.0 && std::isfinite(value)) {
        // A stored 8 gives 2 to 32, which puts 8 at the middle of the logarithmic range.
        range.from = value / 4.0;
        range.to = value * 4.0;
        range.scale = SweepScale::Logarithmic;
        return range;
    }
    // The start value is a working design's: its scale is the input's usual one.
    const double typical = inputShownValue(DesignState{}, field);
    range.from = 0.0;
    range.to = typical > 0.0 && std::isfinite(typical) ? typical * 4.0 : 1.0;
    range.scale = SweepScale::Linear;
    return range;
}

double readRangeBound(std::string_view text) {
    const FieldNumberRead read = readFieldNumber(text);
    if (read.length == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (std::size_t i = read.length; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    return read.value;
}

int readPointCount(std::string_view text) {
    const double value = readRangeBound(text);
    // NaN fails both comparisons, so the negation catches it too. The limits are tested before the
    // cast, since converting an out-of-range double to int is undefined. 12.5 gives 0.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
        value != std::trunc(value)) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace kivet
