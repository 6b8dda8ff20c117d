// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/trace_display.h"

#include <algorithm>
#include <limits>

namespace kivet {

// Walks the samples once, mapping each time to a column and widening that column's lowest and
// highest value. Surplus entries of the longer input vector are ignored. Both lambdas work on the
// `display` being filled, so its start, width and initial bounds must be set before the first
// sample is included.
DisplayTrace thinForDisplay(const std::vector<double>& time, const std::vector<double>& values,
                            std::size_t columns) {
    DisplayTrace display;
    const std::size_t count = std::min(time.size(), values.size());
    if (count < 2 || columns == 0) {
        return display;
    }
    display.start = time.front();
    const double span = time[count - 1] - time.front();
    display.columnWidth = span / static_cast<double>(columns);
    // The inverted infinities lose to the first finite value included; a column that receives
    // nothing keeps lowest above highest.
    display.lowest.assign(columns, std::numeric_limits<double>::infinity());
    display.highest.assign(columns, -std::numeric_limits<double>::infinity());

    const auto columnOf = [&](double t) {
        // Equal times give a zero width; everything then lands in column 0 and nothing is divided
        // by zero.
        if (!(display.columnWidth > 0.0)) {
            return std::size_t{0};
        }
        const double position = (t - display.start) / display.columnWidth;
        if (!(position > 0.0)) {
            return std::size_t{0};
        }
        // The last sample lies on the right edge: with 4 columns over 0 to 8 s, t = 8 gives
        // position 4, clamped to column 3.
        return std::min(static_cast<std::size_t>(position), columns - 1);
    };
    const auto include = [&](std::size_t column, double value) {
        display.lowest[column] = std::min(display.lowest[column], value);
        display.highest[column] = std::max(display.highest[column], value);
    };

    // Each segment between two samples adds its end values to every column it crosses, and the
    // line's value at each column edge it passes, so that the columns join without gaps.
    include(columnOf(time.front()), values.front());
    for (std::size_t i = 1; i < count; ++i) {
        const double t0 = time[i - 1];
        const double t1 = time[i];
        const double y0 = values[i - 1];
        const double y1 = values[i];
        const std::size_t c0 = columnOf(t0);
        const std::size_t c1 = columnOf(t1);
        for (std::size_t c = c0; c < c1; ++c) {
            // With 2 s columns from 0, a segment from (1, 10) to (5, 30) meets edges 2 and 4 at 15
            // and 25; columns 0 and 1 share the 15, columns 1 and 2 the 25.
            const double edge = display.start + static_cast<double>(c + 1) * display.columnWidth;
            const double fraction = t1 > t0 ? std::clamp((edge - t0) / (t1 - t0), 0.0, 1.0) : 1.0;
            const double y = y0 + (y1 - y0) * fraction;
            include(c, y);
            include(c + 1, y);
        }
        include(c1, y1);
    }
    return display;
}

}  // namespace kivet
