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

struct Extremes {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    double highestAt = 0.0;
};

Extremes extremes(std::span<const double> time, std::span<const double> values, double start,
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

double meanOver(std::span<const double> time, std::span<const double> values, double start,
                double end) {
    const double span = end - start;
    if (!(span > 0.0)) {
        return values.empty() ? 0.0 : values.back();
    }
    return integrate(time, values, start, end, [](double, double y) { return y; }) / span;
}

double rmsOver(std::span<const double> time, std::span<const double> values, double start,
               double end) {
    const double span = end - start;
    if (!(span > 0.0)) {
        return values.empty() ? 0.0 : std::abs(values.back());
    }
    return std::sqrt(integrate(time, values, start, end, [](double, double y) { return y * y; }) /
                     span);
}

// How often, in mains periods, a no-load run asks noLoadOutputStaysBelowCrest.
constexpr double kPulseCheckPeriods = 1.0 / 32.0;

}  // namespace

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

// What is left to come of a transient decaying with time constant tau, given how much it moved
// over one window.
double remainingAfter(double change, double window, double tau) {
    if (!(tau > 0.0)) {
        return change;
    }
    return change / -std::expm1(-window / tau);
}

}  // namespace

WindowStatistics windowStatistics(std::span<const double> time, std::span<const double> values,
                                  double start, double end, double trackedFrequency,
                                  double rippleFrequency) {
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
    fitTrackedComponent(windowSamples(time, values, start, end), trackedFrequency, rippleFrequency,
                        stats);
    return stats;
}

double filterTimeConstant(const DesignState& record) {
    const double r = record.resistance;
    const double l = record.inductance;
    const double c = record.capacitance;
    const double discriminant = r * r - 4.0 * l / c;
    if (discriminant < 0.0) {
        return 2.0 * l / r;
    }
    // The slower of the two real poles, written without the cancellation of R - sqrt(...).
    return 0.5 * c * (r + std::sqrt(discriminant));
}

SettlingRule settlingRuleFor(const DesignState& record, const SupplyRunRequest& request,
                             double tolerance) {
    SettlingRule rule;
    rule.tolerance = tolerance;
    rule.transientTimeConstant = filterTimeConstant(record);
    const double mainsPeriod = 1.0 / static_cast<double>(record.mainsFrequency);
    rule.window = mainsPeriod;
    const double f = request.harmonicFrequency;
    if (request.kind == SupplyRunKind::Harmonic && f > 0.0) {
        const double ripple = 2.0 * static_cast<double>(record.mainsFrequency);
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

double settledSince(std::span<const double> time, std::span<const double> outputVoltage,
                    const SettlingRule& rule) {
    const ComparedWindows compared = lastComparedWindows(time, outputVoltage, rule);
    const std::vector<WindowStatistics>& stats = compared.windows;
    if (stats.empty()) {
        return -1.0;
    }
    const WindowStatistics& last = stats.back();
    // A perfectly flat output would otherwise demand changes of exactly zero.
    const double floor = 1e-6 * std::abs(last.mean);
    const double meanScale = std::max(last.peakToPeak, floor);
    const bool tracked = rule.trackedFrequency > 0.0;
    const double swingScale = tracked ? std::max(last.amplitude, floor) : meanScale;
    const double tau = rule.transientTimeConstant;
    for (std::size_t k = 1; k < stats.size(); ++k) {
        const double meanChange = std::abs(stats[k].mean - stats[k - 1].mean);
        // As a phasor: a transient turning against the swing changes its phase before its size.
        const double swingChange = tracked
                                       ? std::hypot(stats[k].inPhase - stats[k - 1].inPhase,
                                                    stats[k].quadrature - stats[k - 1].quadrature)
                                       : std::abs(stats[k].peakToPeak - stats[k - 1].peakToPeak);
        const double meanLeft = remainingAfter(meanChange, rule.window, tau);
        const double swingLeft = remainingAfter(swingChange, rule.window, tau);
        // Written so that a NaN anywhere counts as not settled.
        if (!(meanLeft <= rule.tolerance * meanScale) ||
            !(swingLeft <= rule.tolerance * swingScale)) {
            return -1.0;
        }
    }
    return compared.start;
}

bool noLoadRatingKnown(double highestOutput, double output, double chokeCurrent,
                       const DesignState& record, double tolerance) {
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const double impedance =
        std::sqrt(static_cast<double>(record.inductance) / static_cast<double>(record.capacitance));
    const double current = std::max(chokeCurrent, 0.0);
    double reachable = crest + std::hypot(output - crest, impedance * current);
    if (static_cast<double>(record.resistance) >= 2.0 * impedance) {
        reachable = std::min(reachable, std::max(output, crest) + impedance * current);
    }
    const double rating = std::max(highestOutput, crest);
    // Written so that a NaN counts as not known.
    return std::max(reachable, highestOutput) - rating <= tolerance * crest;
}

namespace {

// Steps of the phase per half-period of the rectified winding voltage in an excursion's integral.
constexpr int kExcursionSteps = 512;
// The integral of H is taken by trapezoids; this much is added to it for their error.
constexpr double kExcursionMargin = 1.01;

struct Excursion {
    bool ended = false;     // H came back to zero within the phase allowed
    double integral = 0.0;  // of H over time, V s^2
};

// The excursion of H from `start` (V s) at phase `theta` of the winding (omega t), its drive
// crest |sin| - level, until H comes back to zero or the phase has advanced by `span`.
Excursion excursion(double theta, double start, double level, double crest, double omega,
                    double span) {
    const double step = std::numbers::pi / kExcursionSteps;
    const double end = theta + span;
    Excursion result;
    double h = start;
    while (theta < end) {
        // Steps end on multiples of pi/kExcursionSteps, so that none straddles a zero of sin.
        double boundary = (std::floor(theta / step) + 1.0) * step;
        if (boundary <= theta) {
            boundary += step;  // theta sat on a multiple that the division put a hair short
        }
        const double next = std::min(boundary, end);
        const double rise = crest * std::abs(std::cos(theta) - std::cos(next)) / omega -
                            level * (next - theta) / omega;
        const double after = h + rise;
        if (after <= 0.0) {
            if (h > 0.0) {
                result.integral += 0.5 * h * (h / (h - after)) * (next - theta) / omega;
            }
            result.ended = true;
            return result;
        }
        result.integral += 0.5 * (h + after) * (next - theta) / omega;
        h = after;
        theta = next;
    }
    return result;
}

}  // namespace

bool noLoadOutputStaysBelowCrest(double time, double output, double chokeCurrent,
                                 const DesignState& record) {
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const double omega = 2.0 * std::numbers::pi * static_cast<double>(record.mainsFrequency);
    const double lc =
        static_cast<double>(record.inductance) * static_cast<double>(record.capacitance);
    const double distance = crest - output;
    // Written so that a NaN fails.
    if (!(distance > 0.0) || !(output > 0.0) || !(lc > 0.0) || !(omega > 0.0) ||
        !std::isfinite(time)) {
        return false;
    }
    const double pi = std::numbers::pi;
    // One from rest where the winding's voltage rises past the present output, which must end
    // before the next half-period's does.
    const double onset = std::asin(std::min(output / crest, 1.0));
    const Excursion later = excursion(onset, 0.0, output, crest, omega, pi);
    if (!later.ended || !(kExcursionMargin * later.integral / lc <= distance)) {
        return false;
    }
    // The excursion going on now, over a few periods at most.
    const double phase = std::fmod(omega * time, pi);
    const Excursion now =
        excursion(phase, static_cast<double>(record.inductance) * std::max(chokeCurrent, 0.0),
                  output, crest, omega, 16.0 * pi);
    return now.ended && kExcursionMargin * now.integral / lc <= distance;
}

RunEndCheck::RunEndCheck(const DesignState& record, const SupplyRunRequest& request,
                         const SettlingRule& rule)
    : record_(record), kind_(request.kind), rule_(rule), interval_(rule.window) {
    nextSettlingCheck_ = rule.window;
    if (kind_ == SupplyRunKind::NoLoad) {
        // The rating can be known at any step, and asking costs only the new samples.
        interval_ = maximumStep(record, request);
    }
}

bool RunEndCheck::operator()(std::span<const double> time, std::span<const double> outputVoltage,
                             std::span<const double> chokeCurrent) {
    const std::size_t count = std::min({time.size(), outputVoltage.size(), chokeCurrent.size()});
    if (count == 0) {
        return false;
    }
    if (kind_ == SupplyRunKind::NoLoad) {
        for (; seen_ < count; ++seen_) {
            highest_ = std::max(highest_, outputVoltage[seen_]);
        }
        const double now = time[count - 1];
        if (noLoadRatingKnown(highest_, outputVoltage[count - 1], chokeCurrent[count - 1], record_,
                              rule_.tolerance)) {
            reason_ = RunEnd::RatingKnown;
            return true;
        }
        // The excursions cost some thousand steps to follow: asked a few dozen times a period.
        if (now >= nextPulseCheck_) {
            nextPulseCheck_ =
                now + kPulseCheckPeriods / static_cast<double>(record_.mainsFrequency);
            if (highest_ <= static_cast<double>(record_.voltage) * std::sqrt(2.0) &&
                noLoadOutputStaysBelowCrest(now, outputVoltage[count - 1], chokeCurrent[count - 1],
                                            record_)) {
                reason_ = RunEnd::RatingKnown;
                return true;
            }
        }
    }
    if (time[count - 1] < nextSettlingCheck_) {
        return false;
    }
    while (nextSettlingCheck_ <= time[count - 1]) {
        nextSettlingCheck_ += rule_.window;
    }
    if (settledSince(time, outputVoltage, rule_) >= 0.0) {
        reason_ = RunEnd::Settled;
        return true;
    }
    return false;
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
        windowStatistics(t, traces.outputVoltage, m.tailStart, m.tailEnd, rule.trackedFrequency,
                         rule.rippleFrequency);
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
        // Known from the first sample that shows it on: the run may go on a few steps after
        // being asked to stop, with the choke conducting again.
        const std::size_t count = std::min(traces.outputVoltage.size(), traces.chokeCurrent.size());
        double highest = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < count && !m.ratingKnown; ++i) {
            highest = std::max(highest, traces.outputVoltage[i]);
            m.ratingKnown = noLoadRatingKnown(highest, traces.outputVoltage[i],
                                              traces.chokeCurrent[i], record, rule.tolerance);
        }
        // The excursions' test, at the last sample: where a run ended on it.
        if (!m.ratingKnown && count > 0 && t.size() >= count &&
            m.highestOutputVoltage <= m.crestVoltage) {
            m.ratingKnown =
                noLoadOutputStaysBelowCrest(t[count - 1], traces.outputVoltage[count - 1],
                                            traces.chokeCurrent[count - 1], record);
        }
    }
    return m;
}

}  // namespace kivet
