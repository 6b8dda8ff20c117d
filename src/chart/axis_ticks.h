// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/curve_points.h"

namespace kivet {

// The ranges, ticks and labels of a plot's axes, decided without a toolkit.

// The range of values [low, high] fitted to the axis, padded so that the extremes do not sit on
// the frame; a single value gets a span around it, and no values (low > high or NaN) 0..1.
std::pair<double, double> paddedRange(double low, double high);

// The horizontal axis fitted to data spanning [low, high]: the data's own span on a linear axis
// (padded only when it is a single value), and on a logarithmic one a factor of three either
// side of a single value and 1..10 for no data (or data it cannot show, not positive).
std::pair<double, double> fittedXRange(double low, double high, AxisScale scale);

// A logarithmic axis fitted to positive values spanning [low, high]: padded in the logarithm as
// paddedRange pads a linear one; 1..10 for no values (or none positive).
std::pair<double, double> paddedLogRange(double low, double high);

// The ticks of a logarithmic axis over [low, high]: the powers of ten within it (every few of
// them over many decades); over less than two decades also the 2 and the 5 of each, over less
// than one every digit. In ascending order; none for a range that is not positive and finite.
std::vector<double> logAxisTicks(double low, double high);

// Ticks at round multiples whatever the range, so that a range fitted tightly to the data still
// reads well: about six steps of 1, 2 or 5 times a power of ten. Zero for no usable span.
double roundTickStep(double span);

// The ticks of a linear axis over [low, high]: the multiples of `step` within it, ends included
// when they fall on one, counted from 0 so that 0 itself is exactly a tick, each value once. None
// for a step that is not positive and finite, or that would make more than kMaxTicks of them.
inline constexpr std::size_t kMaxTicks = 1000;
std::vector<double> linearTicks(double low, double high, double step);

// A number as an axis label or a readout shows it: five significant digits, a full stop
// whatever the locale, and a dash for NaN.
std::string chartNumberText(double value);

// A label the plot adds to a logarithmic axis, where the toolkit labels only the powers of ten:
// its value, its text, and where the text goes along the axis, in pixels.
struct AddedAxisLabel {
    double value;
    std::string text;
    double left;
    double width;
};

// The horizontal axis as drawn: the stretch [from, to] it shows over the pixels
// [left, left + width].
struct AxisPixels {
    double from = 0.0;
    double to = 0.0;
    double left = 0.0;
    double width = 0.0;
    AxisScale scale = AxisScale::Linear;

    // Where a value is drawn; NaN where it cannot be (not positive on a logarithmic axis).
    double pixelOf(double value) const;
};

// Over less than a few decades the powers of ten are too few to read a value by: the 2 and 5 of
// each decade fill in, then every other digit, while there are fewer than four labels and each
// only where its text (measured by `textWidth`) keeps a gap to the others. In ascending order;
// nothing for a linear axis or one without a usable stretch.
std::vector<AddedAxisLabel> addedLogLabels(
    const AxisPixels& axis, const std::function<double(std::string_view)>& textWidth);

}  // namespace kivet
