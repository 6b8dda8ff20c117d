// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace kivet {

// The arithmetic of a plotted curve that depends on no toolkit: which of its points can be
// drawn, which of them a plot of so many pixel columns needs, and its value between points.

enum class AxisScale { Linear, Logarithmic };

// Index ranges [first, second) of a curve's drawable points.
using PointRange = std::pair<std::size_t, std::size_t>;

struct CurvePieces {
    // A point whose x or y is NaN or infinite, or whose x is not positive on a logarithmic axis,
    // cannot be drawn and ends a piece.
    std::vector<PointRange> pieces;
    bool ascending = true;  // x never decreases over the drawable points
};

// x pairs with y by index; the shorter of the two counts. On a logarithmic vertical axis
// (`yScale`) a point whose y is not positive cannot be drawn either.
CurvePieces splitCurve(std::span<const double> x, std::span<const double> y, AxisScale scale,
                       AxisScale yScale = AxisScale::Linear);

// Where a value lies along the axis as drawn: the value itself, or its decimal logarithm
// (NaN for a value that is not positive).
double axisPosition(double value, AxisScale scale);
double fromAxisPosition(double position, AxisScale scale);

// The stretch [from, to] of the axis a plot shows, cut into `columns` equal pixel columns
// (equal in the logarithm on a logarithmic axis).
struct ColumnGrid {
    double from = 0.0;
    double to = 0.0;
    int columns = 0;
    AxisScale scale = AxisScale::Linear;
};

// Below this many points per pixel column a piece is drawn as it is.
inline constexpr std::size_t kThinningPointsPerColumn = 4;

// Whether a piece of so many points is thinned for the grid; only an ascending curve over a
// usable stretch is.
bool thinningPays(std::size_t points, const ColumnGrid& grid, bool ascending);

// The points of one piece of an ascending curve that a plot of the grid's columns needs, as
// indices in ascending order: per pixel column its first, lowest, highest and last point, so
// that the line through them covers the pixels the full data would and every peak survives; of
// the points outside the view only the nearest on each side, so that the line still leaves the
// frame the way it does. `picks` is cleared first.
void thinPiece(std::span<const double> x, std::span<const double> y, PointRange piece,
               const ColumnGrid& grid, std::vector<std::size_t>& picks);

// The curve at `at`, interpolated between its neighbouring points along the axis as drawn (in
// the logarithm of x on a logarithmic axis); NaN outside the curve and in its gaps. A curve
// whose x is not ascending gives its point nearest to `at` instead.
// On a logarithmic vertical axis (`yScale`) the value between points follows the logarithm too.
double curveValueAt(std::span<const double> x, std::span<const double> y, const CurvePieces& pieces,
                    double at, AxisScale scale, AxisScale yScale = AxisScale::Linear);

}  // namespace kivet
