// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/axis_ticks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kivet {

// Turns the span of some data into what an axis shows: a range, the values to mark, their text
// and, on a logarithmic axis, extra labels with their pixel spans. paddedLogRange runs paddedRange
// on logarithms, and fittedXRange uses it for a single linear value. roundTickStep yields a step
// of the kind linearTicks lays out, while logAxisTicks picks its digits by the number of decades.
// addedLogLabels places its labels through AxisPixels::pixelOf and words them with
// chartNumberText. The functions share no state, and many range tests are negated comparisons so
// that NaN fails them too.
std::pair<double, double> paddedRange(double low, double high) {
    if (!(low <= high)) {
        return {0.0, 1.0};
    }
    if (low == high) {
        const double half = low == 0.0 ? 1.0 : std::fabs(low) * 0.1;
        return {low - half, high + half};
    }
    const double pad = (high - low) * 0.05;
    return {low - pad, high + pad};
}

std::pair<double, double> fittedXRange(double low, double high, AxisScale scale) {
    if (scale == AxisScale::Logarithmic) {
        // Written as negations so that NaN in either end also lands in the default range; zero or
        // less has no logarithm to show.
        if (!(low <= high) || !(low > 0.0)) {
            return {1.0, 10.0};
        }
        // A single value of 30 gives 10..90, which puts it in the middle of the logarithmic axis.
        if (low == high) {
            return {low / 3.0, high * 3.0};
        }
        return {low, high};
    }
    if (low == high) {
        return paddedRange(low, high);
    }
    // Reversed ends and NaN both fail `low < high` and get 0..1.
    return low < high ? std::pair(low, high) : std::pair(0.0, 1.0);
}

std::pair<double, double> paddedLogRange(double low, double high) {
    if (!(low <= high) || !(low > 0.0) || !std::isfinite(high)) {
        return {1.0, 10.0};
    }
    // For 1..100 the logarithms 0..2 are padded by 0.1 to -0.1..2.1, which is about 0.79..126.
    // Padding the plain values by 5% would push the lower end below zero.
    const auto [from, to] = paddedRange(std::log10(low), std::log10(high));
    return {std::pow(10.0, from), std::pow(10.0, to)};
}

std::vector<double> logAxisTicks(double low, double high) {
    std::vector<double> ticks;
    if (!(low > 0.0) || !(high > low) || !std::isfinite(high)) {
        return ticks;
    }
    const double decades = std::log10(high) - std::log10(low);
    const std::vector<double> digits =
        decades >= 2.0   ? std::vector<double>{1.0}
        : decades >= 1.0 ? std::vector<double>{1.0, 2.0, 5.0}
                         : std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
    // About eight decades labelled at most, each a whole number of decades from 10^0.
    const int every = std::max(1, static_cast<int>(std::ceil(decades / 8.0)));
    // Rounded outwards, so the decades at both ends are tried and the range test on each tick
    // drops what falls outside. For 30..700 the exponents run from 1 to 3 with digits 1, 2 and 5,
    // leaving 50, 100, 200 and 500.
    const int first = static_cast<int>(std::floor(std::log10(low)));
    const int last = static_cast<int>(std::ceil(std::log10(high)));
    for (int e = first; e <= last; ++e) {
        // Over 20 decades `every` is 3, which keeps exponents such as -3, 0 and 3. The remainder
        // of a negative multiple is also 0, so the pattern holds below 10^0.
        if (e % every != 0) {
            continue;
        }
        const double decade = std::pow(10.0, e);
        for (const double digit : digits) {
            const double tick = digit * decade;
            if (tick >= low && tick <= high && ticks.size() < kMaxTicks) {
                ticks.push_back(tick);
            }
        }
    }
    return ticks;
}

double roundTickStep(double span) {
    if (!(span > 0.0) || !std::isfinite(span)) {
        return 0.0;
    }
    // A span of 100 gives raw 16.7, magnitude 10 and normalized 1.67, hence factor 2 and a step of
    // 20. A span of 50 normalizes to 8.3 and moves up to the next power of ten, a step of 10.
    const double raw = span / 6.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalized = raw / magnitude;
    const double factor = normalized < 1.5   ? 1.0
                          : normalized < 3.0 ? 2.0
                          : normalized < 7.0 ? 5.0
                                             : 10.0;
    return factor * magnitude;
}

std::vector<double> linearTicks(double low, double high, double step) {
    std::vector<double> ticks;
    // The quotient is checked before anything is allocated or converted to int, so a tiny step
    // over a wide range yields no ticks instead of a huge loop.
    if (!(step > 0.0) || !std::isfinite(step) || !(low <= high) || !std::isfinite(high - low) ||
        !((high - low) / step < static_cast<double>(kMaxTicks))) {
        return ticks;
    }
    // A rounding error must not drop an end that is a multiple of the step.
    constexpr double kSlack = 1e-9;
    // Example: 0.3 / 0.1 is 2.9999999999999996 in doubles, and without the slack its floor would
    // be 2, losing the tick at 0.3.
    const double first = std::ceil(low / step - kSlack);
    const double last = std::floor(high / step + kSlack);
    if (!std::isfinite(first) || !std::isfinite(last)) {
        return ticks;  // a range beyond the doubles in units of the step
    }
    // Counted, not stepped: far from 0 a multiple plus one can be the same double, and the
    // multiples of the step then the same value, which is kept once.
    const auto count = static_cast<int>(std::min(last - first, double{kMaxTicks}));
    for (int i = 0; i <= count; ++i) {
        const double k = first + i;
        const double tick = k == 0.0 ? 0.0 : k * step;
        if (ticks.empty() || tick > ticks.back()) {
            ticks.push_back(tick);
        }
    }
    return ticks;
}

std::string chartNumberText(double value) {
    if (std::isnan(value)) {
        return "\u2014";
    }
    char buffer[64];
    // std::to_chars ignores the locale and writes no terminating zero, so the string's length
    // comes from result.ptr. Five digits with sign, point and exponent fit well within the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 5);
    return std::string(buffer, result.ptr);
}

// Interpolates between the axis positions of the two ends: on a logarithmic axis 1..100 over 200
// pixels, 10 lies 100 pixels from the left. Equal ends would divide by zero, so callers need a
// real stretch; addedLogLabels checks for one first.
double AxisPixels::pixelOf(double value) const {
    const double t0 = axisPosition(from, scale);
    const double t1 = axisPosition(to, scale);
    return left + (axisPosition(value, scale) - t0) / (t1 - t0) * width;
}

// Placement is greedy: `taken` starts with the spans of the powers of ten, and each accepted label
// joins it, so earlier candidates win the room over later ones.
std::vector<AddedAxisLabel> addedLogLabels(
    const AxisPixels& axis, const std::function<double(std::string_view)>& textWidth) {
    std::vector<AddedAxisLabel> added;
    if (axis.scale != AxisScale::Logarithmic || !(axis.from > 0.0) || !(axis.to > axis.from) ||
        !std::isfinite(axis.to) || !(axis.width > 0.0)) {
        return added;
    }
    struct Span {
        double left;
        double right;
    };
    const auto spanOf = [&](double value, const std::string& text) {
        const double width = textWidth(text);
        const double left = axis.pixelOf(value) - width / 2.0;
        return Span{left, left + width};
    };
    // Half a pixel of tolerance on both sides absorbs rounding at the ends of the range.
    const auto visible = [&](double value) {
        const double pixel = axis.pixelOf(value);
        return pixel >= axis.left - 0.5 && pixel <= axis.left + axis.width + 0.5;
    };
    // The toolkit's own labels, at the powers of ten in view.
    const double slack = 1e-9;
    // The slack keeps a power of ten in the list when its logarithm misses the whole number by a
    // rounding error.
    const int firstDecade = static_cast<int>(std::ceil(std::log10(axis.from) - slack));
    const int lastDecade = static_cast<int>(std::floor(std::log10(axis.to) + slack));
    std::vector<Span> taken;
    for (int decade = firstDecade; decade <= lastDecade; ++decade) {
        const double value = std::pow(10.0, decade);
        taken.push_back(spanOf(value, chartNumberText(value)));
    }
    constexpr double kGap = 6.0;
    constexpr std::size_t kEnoughLabels = 4;
    const std::array<std::vector<int>, 2> stages = {{{2, 5}, {3, 4, 6, 7, 8, 9}}};
    for (const std::vector<int>& digits : stages) {
        // Tested between stages and not inside one, so a stage that has begun offers all its
        // digits and the total may pass four. The powers of ten count towards it.
        if (taken.size() >= kEnoughLabels) {
            break;
        }
        // Starts one decade early because digits below the first power in view can be visible: on
        // 3..50 that power is 10, yet 5 comes from the decade of 1.
        for (int decade = firstDecade - 1; decade <= lastDecade; ++decade) {
            for (const int digit : digits) {
                // By the pixel rather than the value: a range that ends a rounding error short
                // of a round value still shows its label.
                const double value = digit * std::pow(10.0, decade);
                if (!visible(value)) {
                    continue;
                }
                std::string text = chartNumberText(value);
                const Span span = spanOf(value, text);
                // Two spans clash when each begins before the other ends, widened by the gap.
                // Labels exactly 6 pixels apart are both kept.
                const bool free = std::none_of(taken.begin(), taken.end(), [&](const Span& s) {
                    return s.left < span.right + kGap && span.left - kGap < s.right;
                });
                if (free) {
                    taken.push_back(span);
                    added.push_back({value, std::move(text), span.left, span.right - span.left});
                }
            }
        }
    }
    // Labels were added stage by stage, so 3 can follow 5 and even 50; sorting restores the
    // ascending order.
    std::sort(added.begin(), added.end(),
              [](const AddedAxisLabel& a, const AddedAxisLabel& b) { return a.value < b.value; });
    return added;
}

}  // namespace kivet
