// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/curve_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kivet {

namespace {

// Prepares a sampled curve for drawing and reads values off it. splitCurve comes first: it cuts
// the samples into drawable index ranges and notes whether x ascends. thinningPays then tells
// whether a piece is dense enough to reduce, and thinPiece picks the indices to keep, relying on
// ascending x for its binary searches. curveValueAt works on the full data with the same pieces,
// so it needs the axis scales they were split with. axisPosition is the shared mapping that makes
// columns and interpolation follow the axis as drawn.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::ptrdiff_t offset(std::size_t index) {
    return static_cast<std::ptrdiff_t>(index);
}

}  // namespace

CurvePieces splitCurve(std::span<const double> x, std::span<const double> y, AxisScale scale,
                       AxisScale yScale) {
    const bool logarithmic = scale == AxisScale::Logarithmic;
    const bool logarithmicY = yScale == AxisScale::Logarithmic;
    const std::size_t count = std::min(x.size(), y.size());
    CurvePieces result;
    double previousX = -std::numeric_limits<double>::infinity();
    std::size_t begin = 0;
    // Runs one step past the last point, where `drawable` is false before any element is read, so
    // a piece reaching the end is closed too. With y = 1, 2, NaN, 4 the pieces are [0, 2) and [3,
    // 4).
    for (std::size_t k = 0; k <= count; ++k) {
        const bool drawable = k < count && std::isfinite(x[k]) && std::isfinite(y[k]) &&
                              (!logarithmic || x[k] > 0.0) && (!logarithmicY || y[k] > 0.0);
        if (drawable) {
            // previousX carries over gaps, so a step back between two pieces also clears the flag.
            // Equal neighbours still count as ascending.
            if (x[k] < previousX) {
                result.ascending = false;
            }
            previousX = x[k];
            continue;
        }
        // Skips the empty range that adjoining undrawable points would otherwise produce.
        if (k > begin) {
            result.pieces.emplace_back(begin, k);
        }
        begin = k + 1;
    }
    return result;
}

double axisPosition(double value, AxisScale scale) {
    if (scale == AxisScale::Logarithmic) {
        return value > 0.0 ? std::log10(value) : kNaN;
    }
    return value;
}

double fromAxisPosition(double position, AxisScale scale) {
    return scale == AxisScale::Logarithmic ? std::pow(10.0, position) : position;
}

// With 800 columns a piece needs more than 3200 points. NaN ends, such as a non-positive one on a
// logarithmic axis, fail `t1 > t0`, so thinPiece is not recommended for them.
bool thinningPays(std::size_t points, const ColumnGrid& grid, bool ascending) {
    const double t0 = axisPosition(grid.from, grid.scale);
    const double t1 = axisPosition(grid.to, grid.scale);
    return ascending && grid.columns > 0 && t1 > t0 && std::isfinite(t1 - t0) &&
           points > static_cast<std::size_t>(grid.columns) * kThinningPointsPerColumn;
}

void thinPiece(std::span<const double> x, std::span<const double> y, PointRange piece,
               const ColumnGrid& grid, std::vector<std::size_t>& picks) {
    picks.clear();
    const auto [begin, end] = piece;
    if (begin >= end || end > std::min(x.size(), y.size()) || grid.columns <= 0) {
        return;
    }
    const double t0 = axisPosition(grid.from, grid.scale);
    const double columnWidth = (axisPosition(grid.to, grid.scale) - t0) / grid.columns;
    // A column number for every x, also outside the view: clamped, since only the order of
    // the columns matters and far points must not overflow the conversion.
    const double lastColumn = static_cast<double>(grid.columns);
    const auto columnOf = [&](double value) {
        const double position = std::floor((axisPosition(value, grid.scale) - t0) / columnWidth);
        return std::isnan(position) ? -1.0 : std::clamp(position, -1.0, lastColumn);
    };
    const double viewEnd = grid.to;
    // Finds the first x not below the view; the point before it, if the piece has one, is the
    // nearest on the left and keeps the line entering the frame.
    std::size_t k = static_cast<std::size_t>(
        std::lower_bound(x.begin() + offset(begin), x.begin() + offset(end), grid.from) -
        x.begin());
    if (k > begin) {
        picks.push_back(k - 1);
    }
    while (k < end) {
        // One point past the right edge is enough to carry the line out of the frame, so the walk
        // ends there.
        if (x[k] > viewEnd) {
            picks.push_back(k);
            break;
        }
        // The column's points follow each other, since x ascends: bisect for where they end,
        // and only the values are scanned, one comparison a point.
        const double column = columnOf(x[k]);
        const std::size_t first = k;
        // The search starts at k + 1, so `stop` lies beyond k and every round advances, even if
        // the column holds a single point.
        const std::size_t stop = static_cast<std::size_t>(
            std::partition_point(
                x.begin() + offset(k + 1), x.begin() + offset(end),
                [&](double value) { return value <= viewEnd && columnOf(value) <= column; }) -
            x.begin());
        std::size_t lowest = k;
        std::size_t highest = k;
        for (++k; k < stop; ++k) {
            if (y[k] < y[lowest]) {
                lowest = k;
            }
            if (y[k] > y[highest]) {
                highest = k;
            }
        }
        // The four roles can fall on the same point, and sorting puts repeats side by side to be
        // skipped. Values 1, 2, 3 at indices 10 to 12 give 10, 10, 12, 12, and so the picks 10 and
        // 12.
        std::array<std::size_t, 4> chosen = {first, lowest, highest, stop - 1};
        std::sort(chosen.begin(), chosen.end());
        for (std::size_t p = 0; p < chosen.size(); ++p) {
            if (p == 0 || chosen[p] != chosen[p - 1]) {
                picks.push_back(chosen[p]);
            }
        }
    }
}

double curveValueAt(std::span<const double> x, std::span<const double> y, const CurvePieces& pieces,
                    double at, AxisScale scale, AxisScale yScale) {
    const double t = axisPosition(at, scale);
    // Without ascending x there is nothing to bisect, so every drawable point is compared by its
    // distance along the axis. The strict comparison keeps the earliest of equally near points,
    // and a NaN position matches none and returns NaN.
    if (!pieces.ascending) {
        double value = kNaN;
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& [begin, end] : pieces.pieces) {
            for (std::size_t k = begin; k < end; ++k) {
                const double distance = std::fabs(axisPosition(x[k], scale) - t);
                if (distance < nearest) {
                    nearest = distance;
                    value = y[k];
                }
            }
        }
        return value;
    }
    for (const auto& [begin, end] : pieces.pieces) {
        // Pieces from splitCurve are never empty, so x[end - 1] exists. An `at` inside a gap fits
        // no piece and falls through to the final NaN, as does a NaN `at`.
        if (!(at >= x[begin] && at <= x[end - 1])) {
            continue;
        }
        // The first point beyond `at`; it lies within the piece, so there is one before it.
        const std::size_t after = static_cast<std::size_t>(
            std::upper_bound(x.begin() + offset(begin), x.begin() + offset(end), at) - x.begin());
        // Where several points share the x equal to `at`, this is the last of them. `after == end`
        // arises when `at` is the piece's last x, and returning there avoids reading past the
        // piece.
        const std::size_t left = after - 1;
        if (x[left] == at || after == end) {
            return y[left];
        }
        const double ta = axisPosition(x[left], scale);
        const double tb = axisPosition(x[after], scale);
        // On a logarithmic x axis, 100 between 10 and 1000 gives a share of 0.5. With y of 1 and
        // 100 the result is then 50.5 on a linear y axis and 10 on a logarithmic one.
        const double share = (t - ta) / (tb - ta);
        if (yScale == AxisScale::Logarithmic) {
            // The straight line drawn between two points of a logarithmic axis.
            const double ya = std::log10(y[left]);
            return std::pow(10.0, ya + (std::log10(y[after]) - ya) * share);
        }
        return y[left] + (y[after] - y[left]) * share;
    }
    return kNaN;
}

}  // namespace kivet
