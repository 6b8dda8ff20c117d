// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/sweep_bounds.h"

#include <cmath>
#include <limits>

#include "state/field_text.h"

namespace kivet {

// Builds a sweep range either around the value an input shows in a design or from the text of the
// range fields, where unreadable text ends up as a value inside the range instead of an error.
SweepRange defaultSweepRange(const DesignState& record, const InputField& field, int points) {
    SweepRange range;
    range.points = points;
    const double value = inputShownValue(record, field);
    if (value > 0.0 && std::isfinite(value)) {
        // An input showing 8 is swept from 2 to 32, which puts 8 in the middle of the logarithmic
        // span.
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
    return readWholeFieldNumber(text);
}

int readPointCount(std::string_view text) {
    const double value = readRangeBound(text);
    // The range test is negated so that NaN, which fails both comparisons, is refused too. It has
    // to come before the cast, which is undefined for a value outside int.
    if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
        value != std::trunc(value)) {
        return 0;
    }
    return static_cast<int>(value);
}

SweepRange typedSweepRange(std::string_view from, std::string_view to, std::string_view points,
                           bool logarithmic) {
    SweepRange range;
    range.from = readRangeBound(from);
    range.to = readRangeBound(to);
    range.points = readPointCount(points);
    range.scale = logarithmic ? SweepScale::Logarithmic : SweepScale::Linear;
    return range;
}

}  // namespace kivet
