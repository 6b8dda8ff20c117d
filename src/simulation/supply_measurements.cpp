// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_measurements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace kivet {
namespace {

// How often, in mains periods, a no-load run asks noLoadOutputStaysBelowCrest.
constexpr double kPulseCheckPeriods = 1.0 / 32.0;

// What is left to come of a transient decaying with time constant tau, given how much it moved
// over one window.
double remainingAfter(double change, double window, double tau) {
    // An exponential that moves by change in one window had change / (1 - exp(-window / tau)) to
    // go when that move began, so the result is never smaller than change itself. With a window of
    // 0.02 s and tau of 0.1 s the factor is about 5.5. expm1 keeps its precision when the window
    // is much shorter than tau.
    if (!(tau > 0.0)) {
        return change;
    }
    return change / -std::expm1(-window / tau);
}

}  // namespace

// Time constant of the slowest natural response of R, L and C in series. When it rings, that is
// the envelope's 2L/R: 100 ohms and 10 H with 50 uF give 0.2 s. Otherwise it is the slower real
// pole, which becomes RC when L is zero. The capacitance is a divisor and must not be zero.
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
    SettlingRule rule =
        settlingWindows(static_cast<double>(record.mainsFrequency), request, tolerance);
    rule.transientTimeConstant = filterTimeConstant(record);
    return rule;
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

// Bounds how high the output can still go without a load. Swinging without loss about the crest,
// the filter reaches the crest plus the radius of its present state. With a crest of 400 V, 380 V
// out, 500 ohms of impedance and 20 mA, that is 400 + hypot(20, 10), about 422 V. If 425 V has
// already been seen, the rating is known.
bool noLoadRatingKnown(double highestOutput, double output, double chokeCurrent,
                       const DesignState& record, double tolerance) {
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const double impedance =
        std::sqrt(static_cast<double>(record.inductance) / static_cast<double>(record.capacitance));
    const double current = std::max(chokeCurrent, 0.0);
    double reachable = crest + std::hypot(output - crest, impedance * current);
    // The same limit at which filterTimeConstant stops ringing. A filter damped this far does not
    // swing through the crest, so the deviation below it adds nothing and just the choke's current
    // can lift the output further.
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
    // Settling is still checked once per window in a no-load run; the shorter interval serves the
    // rating test.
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

    m.rippleRms = windowRmsAbout(t, traces.outputVoltage, m.tailStart, m.tailEnd, m.outputVoltage);

    const WindowExtremes choke = windowExtremes(t, traces.chokeCurrent, m.tailStart, m.tailEnd);
    m.lowestChokeCurrent = choke.lowest;
    m.highestChokeCurrent = choke.highest;
    m.meanChokeCurrent = windowMean(t, traces.chokeCurrent, m.tailStart, m.tailEnd);
    m.chokeCurrentStops = choke.lowest <= kChokeCutOffFraction * std::max(m.meanChokeCurrent, 0.0);

    const std::vector<double>* valveTraces[2] = {&traces.valveCurrentA, &traces.valveCurrentB};
    for (std::size_t v = 0; v < 2; ++v) {
        const std::vector<double>& current = *valveTraces[v];
        m.valves[v].peak = windowExtremes(t, current, m.tailStart, m.tailEnd).highest;
        m.valves[v].rms = windowRms(t, current, m.tailStart, m.tailEnd);
        m.switchOnSurge =
            std::max(m.switchOnSurge, windowExtremes(t, current, t.front(), t.back()).highest);
    }

    const WindowExtremes whole = windowExtremes(t, traces.outputVoltage, t.front(), t.back());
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
