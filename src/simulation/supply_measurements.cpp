// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_measurements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace kivet {
namespace {

// Samples of one trace over [start, end], with the ends interpolated on the straight line
// between their neighbours. Visits (t, y) pairs in order.
template <typename Visit>
void visitWindow(const std::vector<double>& time, const std::vector<double>& values, double start,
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
double integrate(const std::vector<double>& time, const std::vector<double>& values, double start,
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

struct Extremes {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    double highestAt = 0.0;
};

Extremes extremes(const std::vector<double>& time, const std::vector<double>& values, double start,
                  double end) {
    Extremes result;
    visitWindow(time, values, start, end, [&](double t, double y) {
        result.lowest = std::min(result.lowest, y);
        if (y > result.highest) {
            result.highest = y;
            result.highestAt = t;
        }
    });
    return result;
}

double meanOver(const std::vector<double>& time, const std::vector<double>& values, double start,
                double end) {
    const double span = end - start;
    if (!(span > 0.0)) {
        return values.empty() ? 0.0 : values.back();
    }
    return integrate(time, values, start, end, [](double, double y) { return y; }) / span;
}

double rmsOver(const std::vector<double>& time, const std::vector<double>& values, double start,
               double end) {
    const double span = end - start;
    if (!(span > 0.0)) {
        return values.empty() ? 0.0 : std::abs(values.back());
    }
    return std::sqrt(integrate(time, values, start, end, [](double, double y) { return y * y; }) /
                     span);
}

// The whole windows from switch-on that the data cover.
long wholeWindows(const std::vector<double>& time, double window) {
    if (time.empty() || !(window > 0.0)) {
        return 0;
    }
    // The last sample lands on the stop time, which the division may leave a hair short of a
    // whole count.
    return static_cast<long>(std::floor(time.back() / window + 1e-9));
}

}  // namespace

WindowStatistics windowStatistics(const std::vector<double>& time,
                                  const std::vector<double>& values, double start, double end,
                                  double trackedFrequency) {
    WindowStatistics stats;
    stats.start = start;
    stats.end = end;
    const Extremes range = extremes(time, values, start, end);
    stats.peakToPeak = range.highest >= range.lowest ? range.highest - range.lowest : 0.0;
    const double span = end - start;
    if (!(trackedFrequency > 0.0) || !(span > 0.0)) {
        stats.mean = meanOver(time, values, start, end);
        return stats;
    }
    const double twoPi = 2.0 * std::numbers::pi;
    const auto hann = [&](double t) { return 1.0 - std::cos(twoPi * (t - start) / span); };
    const double weight =
        integrate(time, values, start, end, [&](double t, double) { return hann(t); });
    stats.mean =
        integrate(time, values, start, end, [&](double t, double y) { return hann(t) * y; }) /
        weight;
    // The mean comes off first, so that the rounding of the products and the trapezoid's error
    // scale with the swing rather than with the hundreds of volts of the output.
    const double omega = twoPi * trackedFrequency;
    const double in = integrate(time, values, start, end, [&](double t, double y) {
        return hann(t) * (y - stats.mean) * std::cos(omega * t);
    });
    const double quadrature = integrate(time, values, start, end, [&](double t, double y) {
        return hann(t) * (y - stats.mean) * std::sin(omega * t);
    });
    stats.amplitude = 2.0 * std::hypot(in, quadrature) / weight;
    return stats;
}

SettlingRule settlingRuleFor(const DesignState& record, const SupplyRunRequest& request,
                             double tolerance) {
    SettlingRule rule;
    rule.tolerance = tolerance;
    const double mainsPeriod = 1.0 / static_cast<double>(record.mainsFrequency);
    rule.window = mainsPeriod;
    if (request.kind == SupplyRunKind::Harmonic && request.harmonicFrequency > 0.0) {
        const double periods = std::max(2.0, std::ceil(mainsPeriod * request.harmonicFrequency));
        rule.window = periods / request.harmonicFrequency;
        rule.trackedFrequency = request.harmonicFrequency;
    }
    return rule;
}

double settledSince(const std::vector<double>& time, const std::vector<double>& outputVoltage,
                    const SettlingRule& rule) {
    const long windows = wholeWindows(time, rule.window);
    const long compared = std::max(rule.comparedWindows, 1);
    if (windows < compared + 1) {
        return -1.0;
    }
    const long first = windows - compared - 1;
    std::vector<WindowStatistics> stats;
    for (long k = first; k < windows; ++k) {
        stats.push_back(windowStatistics(time, outputVoltage, static_cast<double>(k) * rule.window,
                                         static_cast<double>(k + 1) * rule.window,
                                         rule.trackedFrequency));
    }
    // A perfectly flat output would otherwise demand changes of exactly zero.
    const double scale = std::max(stats.back().peakToPeak, 1e-6 * std::abs(stats.back().mean));
    const double allowed = rule.tolerance * scale;
    const bool tracked = rule.trackedFrequency > 0.0;
    for (std::size_t k = 1; k < stats.size(); ++k) {
        const double meanChange = std::abs(stats[k].mean - stats[k - 1].mean);
        const double swingChange = tracked
                                       ? std::abs(stats[k].amplitude - stats[k - 1].amplitude)
                                       : std::abs(stats[k].peakToPeak - stats[k - 1].peakToPeak);
        // Written so that a NaN anywhere counts as not settled.
        if (!(meanChange <= allowed) || !(swingChange <= allowed)) {
            return -1.0;
        }
    }
    return static_cast<double>(first) * rule.window;
}

SupplyMeasurements measureSupplyRun(const SupplyTraces& traces, const DesignState& record,
                                    const SupplyRunRequest& request, const SettlingRule& rule) {
    SupplyMeasurements m;
    const std::vector<double>& t = traces.time;
    if (t.empty()) {
        return m;
    }
    m.simulatedTime = t.back();
    m.settled = settledSince(t, traces.outputVoltage, rule) >= 0.0;

    const long windows = wholeWindows(t, rule.window);
    const long tailWindows = std::min<long>(windows, std::max(rule.comparedWindows, 1) + 1);
    if (tailWindows > 0) {
        m.tailEnd = static_cast<double>(windows) * rule.window;
        m.tailStart = static_cast<double>(windows - tailWindows) * rule.window;
    } else {
        m.tailStart = t.front();
        m.tailEnd = t.back();
    }

    const WindowStatistics output =
        windowStatistics(t, traces.outputVoltage, m.tailStart, m.tailEnd, rule.trackedFrequency);
    m.outputVoltage = output.mean;
    m.peakToPeak = output.peakToPeak;
    if (request.kind == SupplyRunKind::Harmonic) {
        m.swingAmplitude = output.amplitude;
    }

    // Taken about the mean just found, so that the hundreds of volts of the output do not swamp
    // the millivolts of ripple in the squares.
    const double mean = m.outputVoltage;
    const double span = m.tailEnd - m.tailStart;
    m.rippleRms =
        span > 0.0
            ? std::sqrt(integrate(t, traces.outputVoltage, m.tailStart, m.tailEnd,
                                  [mean](double, double y) { return (y - mean) * (y - mean); }) /
                        span)
            : 0.0;

    const Extremes choke = extremes(t, traces.chokeCurrent, m.tailStart, m.tailEnd);
    m.lowestChokeCurrent = choke.lowest;
    m.highestChokeCurrent = choke.highest;
    m.meanChokeCurrent = meanOver(t, traces.chokeCurrent, m.tailStart, m.tailEnd);
    m.chokeCurrentStops = choke.lowest <= kChokeCutOffFraction * std::max(m.meanChokeCurrent, 0.0);

    const std::vector<double>* valveTraces[2] = {&traces.valveCurrentA, &traces.valveCurrentB};
    for (std::size_t v = 0; v < 2; ++v) {
        const std::vector<double>& current = *valveTraces[v];
        m.valves[v].peak = extremes(t, current, m.tailStart, m.tailEnd).highest;
        m.valves[v].rms = rmsOver(t, current, m.tailStart, m.tailEnd);
        m.switchOnSurge =
            std::max(m.switchOnSurge, extremes(t, current, t.front(), t.back()).highest);
    }

    const Extremes whole = extremes(t, traces.outputVoltage, t.front(), t.back());
    m.highestOutputVoltage = whole.highest;
    m.highestOutputVoltageTime = whole.highestAt;

    if (request.kind == SupplyRunKind::NoLoad) {
        m.crestVoltage = static_cast<double>(record.voltage) * std::sqrt(2.0);
        if (m.highestOutputVoltage > m.crestVoltage) {
            m.capacitorRating = m.highestOutputVoltage;
            m.ratingBasis = CapacitorRatingBasis::Overshoot;
        } else {
            m.capacitorRating = m.crestVoltage;
            m.ratingBasis = CapacitorRatingBasis::Crest;
        }
    }
    return m;
}

}  // namespace kivet
