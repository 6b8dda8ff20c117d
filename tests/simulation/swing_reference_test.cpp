// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "simulation/spice_supply.h"
#include "simulation_text_support.h"

namespace kivet {
namespace {

// The swing where the choke current stops, against a measurement that shares nothing with the
// settling rule or its fit: a run of the same circuit that goes on long past settling, and a
// Hann-windowed Fourier integral of its raw output over whole periods of f. Over whole periods the
// window has zeros at every harmonic of f, which the cut-off adds to the output, and its sidelobes
// fall so fast that the ripple, hundreds of bins away, leaks nothing measurable.
double windowedAmplitude(const std::vector<double>& time, const std::vector<double>& values,
                         double frequency, double end, int periods) {
    const double start = end - periods / frequency;
    const double omega = 2.0 * std::numbers::pi * frequency;
    const double span = end - start;
    const auto window = [&](double t) {
        return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (t - start) / span);
    };
    // The window's weighted mean first, so that the hundreds of volts of Uo do not ride on the
    // integration error of the component.
    double weight = 0.0;
    double weighted = 0.0;
    for (std::size_t i = 1; i < time.size(); ++i) {
        if (time[i - 1] < start || time[i] > end) {
            continue;
        }
        const double h = time[i] - time[i - 1];
        weight += 0.5 * h * (window(time[i - 1]) + window(time[i]));
        weighted += 0.5 * h * (window(time[i - 1]) * values[i - 1] + window(time[i]) * values[i]);
    }
    const double mean = weighted / weight;
    std::complex<double> sum = 0.0;
    const auto term = [&](std::size_t i) {
        return window(time[i]) * (values[i] - mean) * std::polar(1.0, -omega * time[i]);
    };
    for (std::size_t i = 1; i < time.size(); ++i) {
        if (time[i - 1] < start || time[i] > end) {
            continue;
        }
        sum += 0.5 * (time[i] - time[i - 1]) * (term(i - 1) + term(i));
    }
    return 2.0 * std::abs(sum) / weight;
}

TEST(SwingReference, WhereTheChokeCurrentStopsTheSwingIsTheOutputsComponentAtF) {
    DesignState record;
    record.voltage = 278.55f;
    record.mainsFrequency = 66.917f;
    record.resistance = 6.66f;
    record.inductance = 0.11322f;
    record.capacitance = 143e-6f;
    record.quiescentCurrent = 0.7757f;
    record.harmonicAmplitude = 0.1309f;
    const double frequency = 2.53;

    SupplySimulationOptions options;
    options.quiescent = false;
    options.noLoad = false;
    options.harmonicFrequency = frequency;
    const SupplySimulation measured = simulateSupply(record, options);
    ASSERT_EQ(measured.runs.size(), 1u);
    ASSERT_EQ(measured.runs[0].status, SpiceRunStatus::Stopped)
        << russian(measured.runs[0].message);
    const SupplyMeasurements& m = measured.runs[0].measurements;
    ASSERT_TRUE(m.settled);
    ASSERT_TRUE(m.chokeCurrentStops);

    // 2 L / R = 34 ms: after 5 s nothing is left of the switch-on.
    options.stopWhenSettled = false;
    options.stopTime = 12.0;
    const SupplySimulation reference = simulateSupply(record, options);
    ASSERT_EQ(reference.runs.size(), 1u);
    const SupplyRunOutcome& run = reference.runs[0];
    ASSERT_EQ(run.status, SpiceRunStatus::Finished) << russian(run.message);
    const double expected = windowedAmplitude(run.time, run.outputVoltage, frequency, 12.0, 16);
    // The reference itself: a window of other whole periods gives the same.
    EXPECT_NEAR(windowedAmplitude(run.time, run.outputVoltage, frequency, 11.0, 12), expected,
                2e-6 * expected);
    EXPECT_NEAR(m.swingAmplitude, expected, 1e-5 * expected);
}

}  // namespace
}  // namespace kivet
