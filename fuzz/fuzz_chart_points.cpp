// SPDX-License-Identifier: GPL-3.0-or-later
// Any curve a window can hand to a plot (NaN, infinities, x out of order, zero and negative x on
// a logarithmic axis) and any view of it: the pieces, the thinning, the read-out and the ticks
// stay within their promises.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/axis_ticks.h"
#include "chart/curve_points.h"

namespace {

using namespace kivet;

// Names the broken promise by its line before stopping, so that a crash report says which.
#define require(condition)                                                                \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "fuzz_chart_points.cpp:%d: %s\n", __LINE__, #condition); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)

double take(const std::uint8_t*& data, std::size_t& size) {
    double value = 0.0;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
    return value;
}

// Per pixel column (as thinPiece numbers them) the lowest and highest value of the points in
// view among `indices`.
std::map<double, std::pair<double, double>> columnExtremes(const std::vector<double>& x,
                                                           const std::vector<double>& y,
                                                           const std::vector<std::size_t>& indices,
                                                           const ColumnGrid& grid) {
    const double t0 = axisPosition(grid.from, grid.scale);
    const double width = (axisPosition(grid.to, grid.scale) - t0) / grid.columns;
    std::map<double, std::pair<double, double>> columns;
    for (const std::size_t k : indices) {
        if (!(x[k] >= grid.from && x[k] <= grid.to)) {
            continue;
        }
        const double position = std::floor((axisPosition(x[k], grid.scale) - t0) / width);
        const double column =
            std::isnan(position) ? -1.0 : std::clamp(position, -1.0, double(grid.columns));
        auto [it, fresh] = columns.try_emplace(column, y[k], y[k]);
        if (!fresh) {
            it->second.first = std::min(it->second.first, y[k]);
            it->second.second = std::max(it->second.second, y[k]);
        }
    }
    return columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A flags byte, two bytes of columns, the view's two ends, then (x, y) pairs.
    if (size < 3 + 2 * sizeof(double)) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const int columns = (data[1] | (data[2] << 8)) % 2048;
    data += 3;
    size -= 3;
    const AxisScale scale = (flags & 1) != 0 ? AxisScale::Logarithmic : AxisScale::Linear;
    // Sums of magnitudes make ascending curves, which the thinning is for.
    const bool cumulative = (flags & 2) != 0;
    const double from = take(data, size);
    const double to = take(data, size);
    std::vector<double> x;
    std::vector<double> y;
    double sum = 0.0;
    while (size >= 2 * sizeof(double) && x.size() < 4096) {
        const double rawX = take(data, size);
        sum += std::fabs(rawX);
        x.push_back(cumulative ? sum : rawX);
        y.push_back(take(data, size));
    }

    const CurvePieces split = splitCurve(x, y, scale);
    std::size_t previousEnd = 0;
    for (const auto& [begin, end] : split.pieces) {
        require(begin < end && end <= x.size() && begin >= previousEnd);
        previousEnd = end;
        for (std::size_t k = begin; k < end; ++k) {
            require(std::isfinite(x[k]) && std::isfinite(y[k]));
            require(scale == AxisScale::Linear || x[k] > 0.0);
        }
    }

    const ColumnGrid grid{from, to, columns, scale};
    std::vector<std::size_t> picks;
    for (const PointRange& piece : split.pieces) {
        if (!split.ascending) {
            break;
        }
        thinPiece(x, y, piece, grid, picks);
        require(std::is_sorted(picks.begin(), picks.end()));
        require(std::adjacent_find(picks.begin(), picks.end()) == picks.end());
        for (const std::size_t k : picks) {
            require(k >= piece.first && k < piece.second);
        }
        if (thinningPays(piece.second - piece.first, grid, true)) {
            std::vector<std::size_t> all;
            for (std::size_t k = piece.first; k < piece.second; ++k) {
                all.push_back(k);
            }
            // Every peak survives.
            require(columnExtremes(x, y, picks, grid) == columnExtremes(x, y, all, grid));
        }
    }

    for (const double at : {from, to, from / 2.0 + to / 2.0}) {
        const double value = curveValueAt(x, y, split, at, scale);
        if (!std::isfinite(value) || !split.ascending) {
            continue;
        }
        // An interpolated value lies within the values of the piece it was read on.
        bool within = false;
        for (const auto& [begin, end] : split.pieces) {
            const auto [low, high] = std::minmax_element(y.begin() + std::ptrdiff_t(begin),
                                                         y.begin() + std::ptrdiff_t(end));
            const double slack = 1e-12 * std::max(std::fabs(*low), std::fabs(*high));
            within = within || (value >= *low - slack && value <= *high + slack);
        }
        require(within);
    }

    const double step = roundTickStep(to - from);
    require(step >= 0.0 && std::isfinite(step));
    const std::vector<double> ticks = linearTicks(from, to, step);
    require(ticks.size() <= kMaxTicks);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        require(std::isfinite(ticks[i]));
        require(i == 0 || ticks[i - 1] < ticks[i]);
    }
    const auto [low, high] = paddedRange(from, to);
    require(!(low > high));
    const auto [fittedLow, fittedHigh] = fittedXRange(from, to, scale);
    require(!(fittedLow > fittedHigh));
    require(!chartNumberText(from).empty());

    const AxisPixels axis{from, to, 10.0, static_cast<double>(columns), scale};
    const auto width = [](std::string_view text) { return 7.0 * double(text.size()); };
    const std::vector<AddedAxisLabel> labels = addedLogLabels(axis, width);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double pixel = axis.pixelOf(labels[i].value);
        require(pixel >= axis.left - 0.5 && pixel <= axis.left + axis.width + 0.5);
        require(i == 0 || labels[i - 1].value < labels[i].value);
    }
    return 0;
}
