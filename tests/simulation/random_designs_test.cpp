// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "simulation/spice_supply.h"
#include "simulation/supply_measurements.h"
#include "simulation_text_support.h"

namespace kivet {
namespace {

// Every run of a design the inputs check accepts must reach its end, also where the choke
// current stops and the valves turn off against nothing but the capacitor; and where the choke
// conducts, the swing must be the linear filter's. Random designs find the corners a hand-made
// table misses; a fixed seed keeps them the same every time.

struct Design {
    float voltage;         // U, V
    float mainsFrequency;  // Hz
    float resistance;      // R, ohm
    float inductance;      // L, H
    float capacitance;     // C, F
    float quiescent;       // Io, A
    float harmonic;        // I1, A
    double frequency;      // f, Hz
};

DesignState recordOf(const Design& d) {
    DesignState record;
    record.voltage = d.voltage;
    record.mainsFrequency = d.mainsFrequency;
    record.resistance = d.resistance;
    record.inductance = d.inductance;
    record.capacitance = d.capacitance;
    record.quiescentCurrent = d.quiescent;
    record.harmonicAmplitude = d.harmonic;
    return record;
}

bool chokeConducts(const Design& d) {
    DesignState record = recordOf(d);
    return analyseFilterNumbers(record).verdict == FilterVerdict::Ok;
}

// A few designs drawn from the ranges supplies are built in, two thirds with the choke
// conducting and one third with its current cut off. The conducting ones are drawn among filters
// that settle within a second, so that the runs stay short.
std::vector<Design> randomDesigns(int conducting, int cutOff) {
    std::mt19937 generator(27);
    // Written out rather than with a standard distribution, whose mapping is the library's.
    const auto uniform = [&](double low, double high) {
        return low + (high - low) * (static_cast<double>(generator()) / 4294967296.0);
    };
    const auto logUniform = [&](double low, double high) {
        return std::exp(uniform(std::log(low), std::log(high)));
    };
    std::vector<Design> designs;
    while (conducting > 0 || cutOff > 0) {
        Design d{};
        d.voltage = static_cast<float>(uniform(100.0, 600.0));
        d.mainsFrequency = static_cast<float>(uniform(40.0, 70.0));
        d.resistance = static_cast<float>(logUniform(5.0, 500.0));
        d.inductance = static_cast<float>(logUniform(0.05, 20.0));
        d.capacitance = static_cast<float>(logUniform(10e-6, 1000e-6));
        d.quiescent = static_cast<float>(logUniform(0.02, 1.0));
        d.harmonic = static_cast<float>(d.quiescent * uniform(0.05, 0.6));
        d.frequency = logUniform(5.0, 60.0);
        const DesignState record = recordOf(d);
        if (chokeConducts(d)) {
            if (conducting > 0 && filterTimeConstant(record) < 0.07) {
                designs.push_back(d);
                --conducting;
            }
        } else if (cutOff > 0) {
            designs.push_back(d);
            --cutOff;
        }
    }
    return designs;
}

std::string describe(const Design& d) {
    return "U " + std::to_string(d.voltage) + ", fm " + std::to_string(d.mainsFrequency) + ", R " +
           std::to_string(d.resistance) + ", L " + std::to_string(d.inductance) + ", C " +
           std::to_string(d.capacitance) + ", Io " + std::to_string(d.quiescent) + ", I1 " +
           std::to_string(d.harmonic) + ", f " + std::to_string(d.frequency);
}

TEST(RandomDesigns, EveryRunFinishesAndTheConductingSwingHolds) {
    std::vector<Design> designs = randomDesigns(4, 1);
    // Stopped the solver at t = 0.2 s with "Timestep too small" where the choke current cuts off.
    designs.push_back(
        {442.73f, 64.4005f, 17.5095f, 0.10099f, 144.69e-6f, 0.37401f, 0.16557f, 36.7802});
    int cutOff = 0;
    for (const Design& d : designs) {
        SCOPED_TRACE(describe(d));
        const bool conducts = chokeConducts(d);
        cutOff += conducts ? 0 : 1;
        SupplySimulationOptions options;
        options.harmonicFrequency = d.frequency;
        // Long enough for a conducting filter to settle; the solver gave up well within a second
        // where the current stops.
        options.stopTime = conducts ? 3.0 : 1.0;
        const SupplySimulation simulation = simulateSupply(recordOf(d), options);
        ASSERT_EQ(russian(simulation.message), "");
        ASSERT_EQ(simulation.runs.size(), 3u);
        for (const SupplyRunOutcome& run : simulation.runs) {
            SCOPED_TRACE(static_cast<int>(run.request.kind));
            EXPECT_TRUE(run.status == SpiceRunStatus::Finished ||
                        run.status == SpiceRunStatus::Stopped)
                << russian(run.message) << "\n"
                << run.engineMessage;
            EXPECT_EQ(run.time.back(), run.status == SpiceRunStatus::Finished
                                           ? options.stopTime
                                           : run.measurements.simulatedTime);
        }
        if (conducts) {
            const SupplyMeasurements& h = simulation.runs[1].measurements;
            ASSERT_FALSE(h.chokeCurrentStops);
            ASSERT_TRUE(h.settled) << h.simulatedTime;
            const double expected =
                static_cast<double>(d.harmonic) *
                outputImpedance(d.frequency, d.resistance, d.inductance, d.capacitance);
            EXPECT_NEAR(h.swingAmplitude, expected, 1e-5 * expected);
        }
    }
    EXPECT_EQ(cutOff, 2);
}

// Above 41.7 Hz the default limit at 1200 steps a harmonic period would take more than the step
// count allows, and was refused; with fewer steps a period, or a shorter run, it goes on, and
// the swing holds.
TEST(RandomDesigns, FastHarmonicsRunAtTheDefaultLimit) {
    for (const double frequency : {50.0, 95.0}) {
        SCOPED_TRACE(frequency);
        const DesignState record;
        SupplySimulationOptions options;
        options.quiescent = false;
        options.noLoad = false;
        options.harmonicFrequency = frequency;
        ASSERT_EQ(options.stopTime, kDefaultStopTime);
        const SupplySimulation simulation = simulateSupply(record, options);
        ASSERT_EQ(russian(simulation.message), "");
        ASSERT_EQ(simulation.runs.size(), 1u);
        const SupplyRunOutcome& run = simulation.runs[0];
        ASSERT_EQ(run.status, SpiceRunStatus::Stopped) << russian(run.message);
        const SupplyMeasurements& h = run.measurements;
        ASSERT_TRUE(h.settled);
        const double expected =
            static_cast<double>(record.harmonicAmplitude) *
            outputImpedance(frequency, record.resistance, record.inductance, record.capacitance);
        EXPECT_NEAR(h.swingAmplitude, expected, 1e-5 * expected) << h.simulatedTime;
    }
}

}  // namespace
}  // namespace kivet
