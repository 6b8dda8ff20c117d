// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace kivet {

// A trace reduced to what a plot of `columns` pixels can show: for each column, an equal slice of
// the time span, the lowest and the highest value the trace takes in it. Drawing a vertical line
// from lowest to highest in every column shows a ripple of millivolts on a run of seconds as the
// band it is, where picking every n-th sample would alias it into a false slow wave.
struct DisplayTrace {
    double start = 0.0;        // s, time of the left edge of column 0
    double columnWidth = 0.0;  // s per column
    std::vector<double> lowest;
    std::vector<double> highest;
};

// The trace is taken as straight lines between its (increasing) time points, so a column that no
// sample falls in still gets the values the line passes through, and neighbouring columns join.
// Fewer than two samples or no columns give an empty result.
DisplayTrace thinForDisplay(const std::vector<double>& time, const std::vector<double>& values,
                            std::size_t columns);

}  // namespace kivet
