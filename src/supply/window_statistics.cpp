// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/window_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kivet {
namespace {

// Samples of one trace over [start, end], with the ends interpolated on the straight line
// between their neighbours. Visits (t, y) pairs in order.
template <typename Visit>
void visitWindow(std::span<const double> time, std::span<const double> values, double start,
                 double end, Visit&& visit) {
    const std::size_t count = std::min(time.size(), values.size());
    if (count == 0) {
        return;
    }
    const auto first = time.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    start = std::clamp(start, time.front(), time[count - 1]);
    end = std::clamp(end, start, time[count - 1]);
    const auto at = [&](double t) {
        // The first sample at or after t; interpolate from the one before it.
        const auto it = std::lower_bound(first, last, t);
        const auto i = static_cast<std::size_t>(it - first);
        if (i == 0 || time[i] == t) {
            return values[i];
        }
        const double span = time[i] - time[i - 1];
        const double fraction = span > 0.0 ? (t - time[i - 1]) / span : 1.0;
        return values[i - 1] + (values[i] - values[i - 1]) * fraction;
    };
    visit(start, at(start));
    auto i = static_cast<std::size_t>(std::upper_bound(first, last, start) - first);
    for (; i < count && time[i] < end; ++i) {
        visit(time[i], values[i]);
    }
    if (end > start) {
        visit(end, at(end));
    }
}

// Trapezoid integral of f(t, y) over the window.
template <typename F>
double integrate(std::span<const double> time, std::span<const double> values, double start,
                 double end, F&& f) {
    double sum = 0.0;
    bool started = false;
    double previousTime = 0.0;
    double previousValue = 0.0;
    visitWindow(time, values, start, end, [&](double t, double y) {
        const double value = f(t, y);
        if (started) {
            sum += 0.5 * (previousValue + value) * (t - previousTime);
        }
        started = true;
        previousTime = t;
        previousValue = value;
    });
    return sum;
}

}  // namespace

WindowExtremes windowExtremes(std::span<const double> time, std::span<const double> values,
                              double start, double end) {
    WindowExtremes result;
    visitWindow(time, values, start, end, [&](double t, double y) {
        result.lowest = std::min(result.lowest, y);
        if (y > result.highest) {
            result.highest = y;
            result.highestAt = t;
        }
    });
    return result;
}

double windowMean(std::span<const double> time, std::span<const double> values, double start,
                  double end) {
    const double span = end - start;
    if (!(span > 0.0)) {
        return values.empty() ? 0.0 : values.back();
    }
    return integrate(time, values, start, end, [](double, double y) { return y; }) / span;
}

double windowRms(std::span<const double> time, std::span<const double> values, double start,
                 double end) {
    const double span = end - start;
    if (!(span > 0.0)) {
        return values.empty() ? 0.0 : std::abs(values.back());
    }
    return std::sqrt(integrate(time, values, start, end, [](double, double y) { return y * y; }) /
                     span);
}

double windowRmsAbout(std::span<const double> time, std::span<const double> values, double start,
                      double end, double centre) {
    const double span = end - start;
    return span > 0.0 ? std::sqrt(integrate(time, values, start, end,
                                            [centre](double, double y) {
                                                return (y - centre) * (y - centre);
                                            }) /
                                  span)
                      : 0.0;
}

void raiseHighest(std::optional<double>& highest, double value) {
    if (std::isfinite(value)) {
        highest = highest ? std::max(*highest, value) : value;
    }
}

long wholeWindows(std::span<const double> time, double window) {
    if (time.empty() || !(window > 0.0)) {
        return 0;
    }
    // The last sample lands on the stop time, which the division may leave a hair short of a
    // whole count.
    return static_cast<long>(std::floor(time.back() / window + 1e-9));
}

namespace {

// The samples of a window with their trapezoid weights, the value of the first taken off so that
// the sums scale with the swing rather than with the hundreds of volts of the output.
struct WindowSamples {
    std::vector<double> time;
    std::vector<double> value;
    std::vector<double> weight;
    double offset = 0.0;
};

WindowSamples windowSamples(std::span<const double> time, std::span<const double> values,
                            double start, double end) {
    WindowSamples w;
    visitWindow(time, values, start, end, [&](double t, double y) {
        if (w.time.empty()) {
            w.offset = y;
        }
        w.time.push_back(t);
        w.value.push_back(y - w.offset);
    });
    const std::size_t n = w.time.size();
    w.weight.assign(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double half = 0.5 * (w.time[i + 1] - w.time[i]);
        w.weight[i] += half;
        w.weight[i + 1] += half;
    }
    return w;
}

// Solves the symmetric positive definite system g x = b in place (Cholesky); false when g is not
// positive definite to working precision.
bool solveSymmetric(std::vector<double>& g, std::vector<double>& b, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) {
        double d = g[j * n + j];
        for (std::size_t k = 0; k < j; ++k) {
            d -= g[j * n + k] * g[j * n + k];
        }
        if (!(d > 0.0)) {
            return false;
        }
        d = std::sqrt(d);
        g[j * n + j] = d;
        for (std::size_t i = j + 1; i < n; ++i) {
            double v = g[i * n + j];
            for (std::size_t k = 0; k < j; ++k) {
                v -= g[i * n + k] * g[j * n + k];
            }
            g[i * n + j] = v / d;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        double v = b[i];
        for (std::size_t k = 0; k < i; ++k) {
            v -= g[i * n + k] * b[k];
        }
        b[i] = v / g[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        double v = b[i];
        for (std::size_t k = i + 1; k < n; ++k) {
            v -= g[k * n + i] * b[k];
        }
        b[i] = v / g[i * n + i];
    }
    return true;
}

// Least-squares fit of c0 + a cos(w t) + b sin(w t) + the ripple harmonics and the harmonics of
// the tracked frequency kept; sets the mean and the tracked component of `stats`.
void fitTrackedComponent(const WindowSamples& w, double trackedFrequency, double rippleFrequency,
                         WindowStatistics& stats) {
    const double twoPi = 2.0 * std::numbers::pi;
    const double span = stats.end - stats.start;
    // The frequencies fitted besides the tracked one, each as a multiple of a fundamental: the
    // ripple harmonics, then the tracked frequency's own, each only where the window tells it from
    // every frequency already in the fit (one cycle of their difference or more).
    struct Term {
        double fundamental;
        int multiple;
    };
    std::vector<double> fitted = {0.0, trackedFrequency};
    std::vector<Term> terms;
    const auto add = [&](double fundamental, int multiple) {
        const double f = fundamental * multiple;
        for (const double other : fitted) {
            if (std::abs(f - other) * span < 1.0) {
                return;
            }
        }
        fitted.push_back(f);
        terms.push_back({fundamental, multiple});
    };
    if (rippleFrequency > 0.0) {
        for (int k = 1; k <= kRippleHarmonics; ++k) {
            add(rippleFrequency, k);
        }
    }
    for (int k = 2; k <= kTrackedHarmonics; ++k) {
        add(trackedFrequency, k);
    }
    const std::size_t n = 3 + 2 * terms.size();
    std::vector<double> g(n * n, 0.0);
    std::vector<double> b(n, 0.0);
    std::vector<double> basis(n);
    const double omega = twoPi * trackedFrequency;
    const double rippleOmega = twoPi * rippleFrequency;
    for (std::size_t i = 0; i < w.time.size(); ++i) {
        const double t = w.time[i];
        const double c1 = std::cos(omega * t);
        const double s1 = std::sin(omega * t);
        basis[0] = 1.0;
        basis[1] = c1;
        basis[2] = s1;
        // Each fundamental's harmonics by the angle-addition recurrence; the terms of one
        // fundamental come in rising order.
        const double rc1 = rippleFrequency > 0.0 ? std::cos(rippleOmega * t) : 1.0;
        const double rs1 = rippleFrequency > 0.0 ? std::sin(rippleOmega * t) : 0.0;
        double c = 1.0;
        double s = 0.0;
        int k = 0;
        double current = -1.0;
        for (std::size_t h = 0; h < terms.size(); ++h) {
            const bool tracked = terms[h].fundamental != rippleFrequency;
            if (terms[h].fundamental != current) {
                current = terms[h].fundamental;
                c = 1.0;
                s = 0.0;
                k = 0;
            }
            const double cf = tracked ? c1 : rc1;
            const double sf = tracked ? s1 : rs1;
            while (k < terms[h].multiple) {
                const double next = c * cf - s * sf;
                s = s * cf + c * sf;
                c = next;
                ++k;
            }
            basis[3 + 2 * h] = c;
            basis[4 + 2 * h] = s;
        }
        const double weight = w.weight[i];
        const double y = w.value[i];
        for (std::size_t r = 0; r < n; ++r) {
            const double wr = weight * basis[r];
            b[r] += wr * y;
            for (std::size_t col = 0; col <= r; ++col) {
                g[r * n + col] += wr * basis[col];
            }
        }
    }
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t col = r + 1; col < n; ++col) {
            g[r * n + col] = g[col * n + r];
        }
    }
    if (!solveSymmetric(g, b, n)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        stats.mean = stats.inPhase = stats.quadrature = stats.amplitude = nan;
        return;
    }
    stats.mean = w.offset + b[0];
    stats.inPhase = b[1];
    stats.quadrature = b[2];
    stats.amplitude = std::hypot(b[1], b[2]);
}

}  // namespace

WindowStatistics windowStatistics(std::span<const double> time, std::span<const double> values,
                                  double start, double end, double trackedFrequency,
                                  double rippleFrequency) {
    WindowStatistics stats;
    stats.start = start;
    stats.end = end;
    const WindowExtremes range = windowExtremes(time, values, start, end);
    stats.peakToPeak = range.highest >= range.lowest ? range.highest - range.lowest : 0.0;
    const double span = end - start;
    if (!(trackedFrequency > 0.0) || !(span > 0.0)) {
        stats.mean = windowMean(time, values, start, end);
        return stats;
    }
    fitTrackedComponent(windowSamples(time, values, start, end), trackedFrequency, rippleFrequency,
                        stats);
    return stats;
}

SettlingRule settlingWindows(double mainsFrequency, const SupplyRunRequest& request,
                             double tolerance) {
    SettlingRule rule;
    rule.tolerance = tolerance;
    const double mainsPeriod = 1.0 / mainsFrequency;
    rule.window = mainsPeriod;
    const double f = request.harmonicFrequency;
    if (request.kind == SupplyRunKind::Harmonic && f > 0.0) {
        const double ripple = 2.0 * mainsFrequency;
        double shortest = std::max(mainsPeriod, 2.0 / f);
        for (int k = 1; k <= kRippleHarmonics; ++k) {
            const double gap = std::abs(f - k * ripple);
            if (gap > 0.0) {
                shortest = std::max(shortest, std::min(2.0 / gap, kLongestSettlingWindow));
            }
        }
        // Whole ripple periods, so that the harmonics beyond the fit average out of the mean.
        rule.window = std::ceil(shortest * ripple - 1e-9) / ripple;
        rule.trackedFrequency = f;
        rule.rippleFrequency = ripple;
    }
    return rule;
}

ComparedWindows lastComparedWindows(std::span<const double> time, std::span<const double> values,
                                    const SettlingRule& rule) {
    ComparedWindows compared;
    const long windows = wholeWindows(time, rule.window);
    const long count = std::max(rule.comparedWindows, 1) + 1;
    if (windows < count) {
        return compared;
    }
    const long first = windows - count;
    compared.start = static_cast<double>(first) * rule.window;
    for (long k = first; k < windows; ++k) {
        compared.windows.push_back(windowStatistics(
            time, values, static_cast<double>(k) * rule.window,
            static_cast<double>(k + 1) * rule.window, rule.trackedFrequency, rule.rippleFrequency));
    }
    return compared;
}

}  // namespace kivet
