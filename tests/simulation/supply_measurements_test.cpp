// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace kivet {
namespace {

// Measurements on made-up traces whose answers are known exactly, sampled unevenly like the
// solver's output.

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Time points from 0 to `end`, about `step` apart, never evenly.
std::vector<double> unevenTimes(double end, double step) {
    std::vector<double> time;
    double t = 0.0;
    for (int i = 0; t < end; ++i) {
        time.push_back(t);
        t += step * (1.0 + 0.4 * std::sin(0.7 * i));
    }
    time.push_back(end);
    return time;
}

std::vector<double> sample(const std::vector<double>& time,
                           const std::function<double(double)>& f) {
    std::vector<double> values;
    values.reserve(time.size());
    for (const double t : time) {
        values.push_back(f(t));
    }
    return values;
}

TEST(WindowStatistics, IntegratesUnevenSamplesWithInterpolatedEnds) {
    // A straight line between samples is integrated exactly, ends cut between samples included.
    const std::vector<double> time = {0.0, 0.1, 0.35, 0.4, 1.0};
    const std::vector<double> values = {0.0, 1.0, -1.5, 2.0, 2.0};
    const WindowStatistics stats = windowStatistics(time, values, 0.05, 0.7, 0.0);
    // Pieces: [0.05,0.1] 0.5..1, [0.1,0.35] 1..-1.5, [0.35,0.4] -1.5..2, [0.4,0.7] 2..2.
    const double area = 0.05 * 0.75 + 0.25 * -0.25 + 0.05 * 0.25 + 0.3 * 2.0;
    EXPECT_DOUBLE_EQ(stats.mean, area / 0.65);
    EXPECT_DOUBLE_EQ(stats.peakToPeak, 3.5);
    EXPECT_EQ(stats.amplitude, 0.0);
}

TEST(WindowStatistics, PicksTheTrackedComponentOutOfMeanAndRipple) {
    // 330 V, a 1 V swing and 100 Hz ripple with its second harmonic, over windows that hold
    // whole cycles of neither (two periods of 7 Hz hold 28.6 ripple cycles) or of one only, and
    // a swing close to the ripple frequency.
    struct Case {
        double f;
        double start;
        double length;
    };
    for (const Case& c : {Case{7.0, 0.3, 2.0 / 7.0}, Case{7.0, 0.3137, 0.25},
                          Case{59.26, 0.41, 0.123}, Case{93.0, 0.05, 0.4}}) {
        const auto u = [&](double t) {
            return 330.0 + 1.0 * std::cos(kTwoPi * c.f * t + 0.3) +
                   0.55 * std::cos(kTwoPi * 100 * t - 1.0) + 0.02 * std::sin(kTwoPi * 200 * t);
        };
        const std::vector<double> time = unevenTimes(1.0, 2e-5);
        const std::vector<double> values = sample(time, u);
        const double end = c.start + c.length;
        const WindowStatistics stats = windowStatistics(time, values, c.start, end, c.f, 100.0);
        EXPECT_NEAR(stats.amplitude, 1.0, 2e-6) << c.f;
        EXPECT_NEAR(stats.mean, 330.0, 2e-6) << c.f;
        // The phase is that of the swing from t = 0, whatever the window.
        EXPECT_NEAR(stats.inPhase, std::cos(0.3), 2e-6) << c.f;
        EXPECT_NEAR(stats.quadrature, -std::sin(0.3), 2e-6) << c.f;
        EXPECT_GT(stats.peakToPeak, 2.0);
        EXPECT_LT(stats.peakToPeak, 2.0 + 2 * 0.57);
    }
}

TEST(SettlingRuleFor, WindowsTellTheHarmonicFromTheRipple) {
    DesignState record;  // 50 Hz mains: 100 Hz ripple
    struct Case {
        double f;
        double window;  // s, whole ripple periods
    };
    for (const Case& c : {Case{10.0, 0.2}, Case{59.26, 0.05}, Case{95.0, 0.4},
                          Case{100.2, kLongestSettlingWindow}, Case{500.0, 0.02}}) {
        const SettlingRule rule = settlingRuleFor(record, {SupplyRunKind::Harmonic, c.f, 5.0});
        EXPECT_NEAR(rule.window, c.window, 1e-12) << c.f;
        EXPECT_EQ(rule.rippleFrequency, 100.0);
    }
    // The filter's slowest mode: 2L/R when it rings, the slow real pole when it does not.
    record.resistance = 10.0f;
    EXPECT_DOUBLE_EQ(filterTimeConstant(record), 2.0 * 7.0 / 10.0);
    record.resistance = 1000.0f;
    const double c = static_cast<double>(record.capacitance);
    const double slowPole = (1000.0 - std::sqrt(1000.0 * 1000.0 - 4.0 * 7.0 / c)) / (2.0 * 7.0);
    EXPECT_NEAR(filterTimeConstant(record), 1.0 / slowPole, 1e-9 / slowPole);
}

// 330 V settling from switch-on with time constant tau, and 100 mV of 100 Hz ripple.
double settlingOutput(double t, double tau) {
    return 330.0 - 330.0 * std::exp(-t / tau) + 0.05 * std::cos(kTwoPi * 100.0 * t);
}

TEST(SettledSince, WaitsUntilTheDriftIsSmallBesideTheRipple) {
    const double tau = 0.2;
    const SettlingRule rule{.window = 0.02, .comparedWindows = 3, .tolerance = 1e-4};
    // The mean drifts by 330 exp(-t/tau) (1 - exp(-0.02/tau)) a period, which falls below
    // 1e-4 of the 0.1 V ripple after t = tau ln(330 * 0.095 / 1e-5) = 3.0 s.
    const std::vector<double> time = unevenTimes(4.0, 5e-5);
    const std::vector<double> values =
        sample(time, [&](double t) { return settlingOutput(t, tau); });
    const auto upTo = [&](double end) {
        std::vector<double> t;
        std::vector<double> u;
        for (std::size_t i = 0; i < time.size() && time[i] <= end; ++i) {
            t.push_back(time[i]);
            u.push_back(values[i]);
        }
        // The answer is the start of the last four whole periods.
        const double lastFour = (std::floor(t.back() / 0.02) - 4) * 0.02;
        const double since = settledSince(t, u, rule);
        return since < 0.0 ? since : since - lastFour;
    };
    EXPECT_LT(upTo(2.9), 0.0);
    EXPECT_NEAR(upTo(3.2), 0.0, 1e-12);
    EXPECT_NEAR(upTo(4.0), 0.0, 1e-12);
    EXPECT_LT(upTo(0.07), 0.0);  // fewer than four whole windows
}

TEST(SettledSince, TracksTheAmplitudeOfAHarmonic) {
    // A swing whose amplitude still grows after the mean is steady is not settled.
    const double f = 10.0;
    const SettlingRule rule = settlingRuleFor(DesignState{}, {SupplyRunKind::Harmonic, f, 5.0});
    EXPECT_DOUBLE_EQ(rule.window, 0.2);  // two periods of 10 Hz
    EXPECT_EQ(rule.trackedFrequency, f);
    const std::vector<double> time = unevenTimes(5.0, 5e-5);
    const auto output = [&](double growth) {
        return sample(time, [&](double t) {
            return 330.0 + (1.0 - std::exp(-t / growth)) * std::cos(kTwoPi * f * t);
        });
    };
    EXPECT_LT(settledSince(time, output(1.0), rule), 0.0);
    EXPECT_NEAR(settledSince(time, output(0.1), rule), 21 * 0.2, 1e-12);
}

TEST(SettledSince, WaitsForTheFiltersOwnTransientToBeGone) {
    // A 1 V swing at 3.87 Hz and the filter ringing at 3.93 Hz from switch-on with 100 V,
    // dying away with tau = 2 s: over windows of two periods it changes by only a quarter of
    // what is left of it each time, so a rule that takes each change as all there is to come
    // settles while the swing is still 4e-5 off.
    const double f = 3.87;
    const double tau = 2.0;
    const auto u = [&](double t) {
        return 330.0 + std::cos(kTwoPi * f * t) +
               100.0 * std::exp(-t / tau) * std::cos(kTwoPi * 3.93 * t);
    };
    const std::vector<double> time = unevenTimes(40.0, 1e-3);
    const std::vector<double> values = sample(time, u);
    const auto firstSettled = [&](const SettlingRule& rule) {
        std::vector<double> t;
        std::vector<double> y;
        std::size_t i = 0;
        const auto windows = static_cast<int>(40.0 / rule.window);
        for (int w = 1; w <= windows; ++w) {
            const double end = rule.window * w;
            for (; i < time.size() && time[i] <= end + 1e-9; ++i) {
                t.push_back(time[i]);
                y.push_back(values[i]);
            }
            const double since = settledSince(t, y, rule);
            if (since >= 0.0) {
                return windowStatistics(t, y, since, t.back(), f, 0.0).amplitude;
            }
        }
        return std::numeric_limits<double>::quiet_NaN();
    };
    SettlingRule rule{.window = 2.0 / f, .trackedFrequency = f, .tolerance = 1e-5};
    const double hasty = firstSettled(rule);
    EXPECT_GT(std::abs(hasty - 1.0), 1e-5);
    rule.transientTimeConstant = tau;
    const double patient = firstSettled(rule);
    EXPECT_NEAR(patient, 1.0, 1e-5);
}

// The choke current of a full-wave rectifier: each valve carries it for the half period its
// winding is positive.
SupplyTraces rectifierTraces(const std::function<double(double)>& choke,
                             const std::function<double(double)>& output, double end) {
    SupplyTraces traces;
    traces.time = unevenTimes(end, 2e-5);
    traces.chokeCurrent = sample(traces.time, choke);
    traces.outputVoltage = sample(traces.time, output);
    for (const double t : traces.time) {
        const bool first = std::sin(kTwoPi * 50.0 * t) >= 0.0;
        traces.valveCurrentA.push_back(first ? choke(t) : 0.0);
        traces.valveCurrentB.push_back(first ? 0.0 : choke(t));
    }
    return traces;
}

TEST(MeasureSupplyRun, ValveCurrentsAndCutOff) {
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 1.0};
    const SettlingRule rule = settlingRuleFor(DesignState{}, request);
    {
        // 0.2 A with 0.05 A of 100 Hz ripple, and a 3 A surge at switch-on; 330 V at the output
        // with 0.1 V of ripple.
        const auto choke = [](double t) {
            return 0.2 + 0.05 * std::cos(kTwoPi * 100.0 * t) + 2.8 * std::exp(-t / 0.01);
        };
        const auto output = [](double t) { return 330.0 + 0.1 * std::cos(kTwoPi * 100.0 * t); };
        const SupplyTraces traces = rectifierTraces(choke, output, 1.0);
        const SupplyMeasurements m = measureSupplyRun(traces, DesignState{}, request, rule);
        EXPECT_DOUBLE_EQ(m.tailStart, 0.92);
        EXPECT_DOUBLE_EQ(m.tailEnd, 1.0);
        EXPECT_NEAR(m.outputVoltage, 330.0, 1e-9);
        EXPECT_NEAR(m.peakToPeak, 0.2, 1e-6);
        EXPECT_NEAR(m.rippleRms, 0.1 / std::sqrt(2.0), 1e-6);
        EXPECT_NEAR(m.switchOnSurge, 3.05, 1e-9);
        EXPECT_NEAR(m.meanChokeCurrent, 0.2, 1e-9);
        EXPECT_NEAR(m.lowestChokeCurrent, 0.15, 1e-6);
        EXPECT_NEAR(m.highestChokeCurrent, 0.25, 1e-6);
        EXPECT_FALSE(m.chokeCurrentStops);
        for (const ValveCurrents& valve : m.valves) {
            EXPECT_NEAR(valve.peak, 0.25, 1e-6);
            // Half of the mean square of 0.2 + 0.05 cos; the samples straddle each handover.
            EXPECT_NEAR(valve.rms, std::sqrt((0.04 + 0.05 * 0.05 / 2) / 2), 2e-4);
        }
        EXPECT_EQ(m.swingAmplitude, 0.0);
        EXPECT_EQ(m.crestVoltage, 0.0);
    }
    {
        // A current that touches zero each half period, as a blocked valve leaves it.
        const auto choke = [](double t) {
            return std::max(-1e-9, 0.1 + 0.2 * std::cos(kTwoPi * 100.0 * t));
        };
        const SupplyMeasurements m = measureSupplyRun(rectifierTraces(
                                                          choke, [](double) { return 400.0; }, 1.0),
                                                      DesignState{}, request, rule);
        EXPECT_TRUE(m.chokeCurrentStops);
        EXPECT_DOUBLE_EQ(m.lowestChokeCurrent, -1e-9);
    }
}

TEST(MeasureSupplyRun, NoLoadRatingTakesTheHigherOfPeakAndCrest) {
    const DesignState record;  // U = 400 V: crest 565.7 V
    const double crest = 400.0 * std::sqrt(2.0);
    const SupplyRunRequest request{SupplyRunKind::NoLoad, 10.0, 2.0};
    const SettlingRule rule = settlingRuleFor(record, request);
    const auto zero = [](double) { return 0.0; };
    struct Case {
        double peak;  // of a bump at 0.5 s over an output creeping towards 500 V
        CapacitorRatingBasis basis;
        double rating;
    };
    for (const Case& c : {Case{450.0, CapacitorRatingBasis::Crest, crest},
                          Case{600.0, CapacitorRatingBasis::Overshoot, 600.0}}) {
        const auto output = [&](double t) {
            return 500.0 * (1.0 - std::exp(-t)) + (c.peak - 500.0 * (1.0 - std::exp(-0.5))) *
                                                      std::exp(-std::pow((t - 0.5) / 0.01, 2.0));
        };
        const SupplyMeasurements m =
            measureSupplyRun(rectifierTraces(zero, output, 2.0), record, request, rule);
        EXPECT_EQ(m.crestVoltage, crest);
        EXPECT_EQ(m.ratingBasis, c.basis) << c.peak;
        // The rising base lifts the top of the bump a little.
        EXPECT_NEAR(m.capacitorRating, c.rating, 0.01) << c.peak;
        EXPECT_NEAR(m.highestOutputVoltageTime, 0.5, 1e-3);
        EXPECT_FALSE(m.settled);
    }
}

TEST(NoLoadRatingKnown, OnlyOnceNothingCanLiftTheOutputAboveTheRating) {
    // U = 400 V: crest 565.69 V; sqrt(L/C) = 66.1 ohm, so 150 ohm is past critical damping and
    // 10 ohm rings.
    const double crest = 400.0 * std::sqrt(2.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a case table reads in this order
    struct Case {
        float resistance;
        double highest;
        double output;
        double current;
        bool known;
    };
    const Case cases[] = {
        // Damped: from below the crest with no current it can never pass the crest, even at
        // switch-on; a current can still carry it over by sqrt(L/C) i.
        {150.0f, 0.0, 0.0, 0.0, true},
        {150.0f, 400.0, 400.0, -3e-9, true},
        {150.0f, 400.0, 400.0, 1.0, false},
        {150.0f, 565.0, 565.0, 1e-5, true},
        // Ringing: the energy bound leaves room until the output stands at or above the crest.
        {10.0f, 0.0, 0.0, 0.0, false},
        {10.0f, 560.0, 560.0, 0.0, false},
        {10.0f, crest, crest, 0.0, true},
        {10.0f, 600.0, 600.0, 0.0, true},
        {10.0f, 600.0, 600.0, 0.5, false},
        // Above the crest the valves never conduct again; what was reached decides.
        {150.0f, 620.0, 600.0, 0.0, true},
        {150.0f, nan, 400.0, 0.0, false},
        {150.0f, 400.0, 400.0, nan, false},
    };
    for (const Case& c : cases) {
        DesignState record;
        record.resistance = c.resistance;
        EXPECT_EQ(noLoadRatingKnown(c.highest, c.output, c.current, record, 1e-5), c.known)
            << c.resistance << " ohm, " << c.highest << " V, " << c.output << " V, " << c.current
            << " A";
    }
}

TEST(NoLoadOutputStaysBelowCrest, OnlyWhereNoExcursionCanReachTheCrest) {
    // The default design: U = 400 V (crest 565.7 V), L = 7 H, C = 1600 uF, 50 Hz; a small LC of
    // 0.1 H and 10 uF.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        float inductance;
        float capacitance;
        double time;
        double output;
        double current;
        bool stays;
    };
    const Case cases[] = {
        {"near the crest, at rest", 7.0f, 0.0016f, 0.0, 500.0, 0.0, true},
        {"near the crest, at a winding's crest", 7.0f, 0.0016f, 0.005, 500.0, 0.01, true},
        // 1 A runs down within 50 ms against the 140 V by which the output tops the rectified
        // mean, lifting the output some 16 V; 5 A would lift it 390 V.
        {"a current that runs down in time", 7.0f, 0.0016f, 0.0, 500.0, 1.0, true},
        {"a current that carries it over", 7.0f, 0.0016f, 0.0, 500.0, 5.0, false},
        // Below the rectified mean 2 U sqrt 2 / pi an excursion never ends.
        {"below the rectified mean", 7.0f, 0.0016f, 0.0, 350.0, 0.0, false},
        {"a small LC rings over", 0.1f, 10e-6f, 0.0, 500.0, 0.0, false},
        {"at the crest", 7.0f, 0.0016f, 0.0, 400.0 * std::sqrt(2.0), 0.0, false},
        {"not a number", 7.0f, 0.0016f, 0.0, nan, 0.0, false},
    };
    for (const Case& c : cases) {
        DesignState record;
        record.inductance = c.inductance;
        record.capacitance = c.capacitance;
        EXPECT_EQ(noLoadOutputStaysBelowCrest(c.time, c.output, c.current, record), c.stays)
            << c.name;
    }
}

TEST(MeasureSupplyRun, ShortOrEmptyRunsStillGiveAnAnswer) {
    const DesignState record;
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 1.0};
    const SettlingRule rule = settlingRuleFor(record, request);
    const SupplyMeasurements empty = measureSupplyRun(SupplyTraces{}, record, request, rule);
    EXPECT_FALSE(empty.settled);
    EXPECT_EQ(empty.simulatedTime, 0.0);
    EXPECT_EQ(empty.rippleRms, 0.0);

    // Less than one mains period: the whole run is the tail.
    const SupplyTraces traces =
        rectifierTraces([](double) { return 0.2; }, [](double t) { return 1000.0 * t; }, 0.01);
    const SupplyMeasurements m = measureSupplyRun(traces, record, request, rule);
    EXPECT_FALSE(m.settled);
    EXPECT_EQ(m.tailStart, 0.0);
    EXPECT_EQ(m.tailEnd, 0.01);
    EXPECT_NEAR(m.outputVoltage, 5.0, 1e-9);
    EXPECT_NEAR(m.peakToPeak, 10.0, 1e-9);
    // A ramp's departure from its mean: its range over the square root of 12.
    EXPECT_NEAR(m.rippleRms, 10.0 / std::sqrt(12.0), 1e-4);
}

}  // namespace
}  // namespace kivet
