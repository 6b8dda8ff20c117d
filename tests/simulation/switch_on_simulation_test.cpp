// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/switch_on_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/circuit_simulation.h"
#include "supply/spice_engine.h"
#include "supply/switch_on.h"

namespace kivet {
namespace {

// A directly heated rectifier's law (a drop of 50 V at 275 mA per anode) behind each
// half-winding's 70 ohm.
SupplyCircuit withValve(SupplyCircuit circuit) {
    circuit.mains = {350.0, 50.0};
    circuit.transformer.halfWinding.resistance = 70.0;
    circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
    return circuit;
}

// C-L-C with two R-C nodes after it (the output stage, the driver, the preamplifier), a
// bleeder on the last.
SupplyCircuit capacitorInput() {
    SupplyCircuit circuit;
    circuit.rectifierNode = "B1";
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.5},
                     {ElementKind::SeriesInductor, "L1", "B2", 2.0, 80.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
                     {ElementKind::SeriesResistor, "R1", "B3", 1000.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R2", "B4", 4700.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C4", "B4", 4.7e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.1, 0.0, std::nullopt, std::nullopt},
                     {"DRIVER", "B3", 0.02, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B4", 0.005, 0.0, 47e3, std::nullopt}};
    return withValve(circuit);
}

// L-C-R-C: a choke input well above its critical inductance at its load.
SupplyCircuit chokeInput() {
    SupplyCircuit circuit;
    circuit.rectifierNode = "K";
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 100.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 50e-6, 0.2},
                     {ElementKind::SeriesResistor, "R1", "B2", 2200.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 22e-6, 0.0}};
    circuit.loads = {{"OUT", "B1", 0.12, 0.0, 33e3, std::nullopt},
                     {"PRE", "B2", 0.01, 0.0, std::nullopt, std::nullopt}};
    return withValve(circuit);
}

const ChainElement& elementOf(const SupplyCircuit& circuit, const std::string& name) {
    for (const ChainElement& element : circuit.chain) {
        if (element.name == name) {
            return element;
        }
    }
    throw std::invalid_argument(name);
}

// The supply with nothing but its bleeders, from a hot rectifier: the no-load run.
CircuitRunOutcome noLoadRun(const SupplyCircuit& circuit) {
    CircuitSimulationOptions options;
    options.quiescent = false;
    options.harmonic = false;
    CircuitSimulation simulation = simulateCircuit(circuit, options);
    EXPECT_EQ(simulation.runs.size(), 1u);
    return simulation.runs.empty() ? CircuitRunOutcome{} : std::move(simulation.runs.front());
}

struct ColdCase {
    const char* name;
    SupplyCircuit circuit;
    bool capacitorInput;
    double rectifierWarmup;  // s
    double amplifierWarmup;  // s, every load's unless named below
    std::map<std::string, double> loadWarmups;
};

// The highest voltage each capacitor reaches before a late load draws is the peak the supply
// settles to with no load: the no-load run's settled top, within 1 %.
TEST(SwitchOnSimulationTest, ColdStartBeforeTheLoadReachesTheNoLoadPeak) {
    const std::vector<ColdCase> cases = {
        {"capacitor input, directly heated", capacitorInput(), true, 2.0, 5.0, {}},
        {"choke input, directly heated", chokeInput(), false, 2.0, 5.0, {}},
        {"capacitor input, indirectly heated, the preamplifier first",
         capacitorInput(),
         true,
         6.0,
         10.0,
         {{"PRE", 9.0}}},
    };
    for (const ColdCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchOnTimes times;
        times.rectifierWarmup = c.rectifierWarmup;
        times.amplifierWarmup = c.amplifierWarmup;
        times.loadWarmups = c.loadWarmups;
        SwitchOnSimulationOptions options;
        options.hotRestart = false;
        const SwitchOnSimulation s = simulateSwitchOn(c.circuit, times, options);
        ASSERT_TRUE(s.cold.has_value()) << static_cast<int>(s.coldRun.status);
        EXPECT_TRUE(s.cold->settled);
        EXPECT_FALSE(s.hot.has_value());
        const double firstLoad = c.loadWarmups.empty() ? c.amplifierWarmup : 9.0;
        EXPECT_DOUBLE_EQ(s.cold->firstLoadStart, firstLoad);
        const CircuitRunOutcome noLoad = noLoadRun(c.circuit);
        const SwitchOnEstimate estimate =
            estimateSwitchOn(c.circuit, analyseSupply(c.circuit), times);
        for (const ColdStartCapacitor& cap : s.cold->capacitors) {
            SCOPED_TRACE(cap.element);
            const std::vector<double> v =
                capacitorVoltage(elementOf(c.circuit, cap.element), noLoad.traces);
            const double peak =
                highestBetween(noLoad.traces.time(), v, noLoad.measurements.tailStart,
                               noLoad.measurements.tailEnd)
                    .value;
            ASSERT_TRUE(cap.beforeLoad.has_value());
            EXPECT_NEAR(cap.beforeLoad->value, peak, 0.01 * peak);
            // A capacitor input climbs to its peak without overshoot even when switched on hot.
            if (c.capacitorInput) {
                const double highest = noLoad.measurements.element(cap.element)->voltageHighest;
                EXPECT_NEAR(cap.beforeLoad->value, highest, 0.01 * highest);
            }
            EXPECT_LE(cap.beforeLoad->time, firstLoad);
            EXPECT_GE(cap.highest.value, cap.beforeLoad->value);
            // The estimate is the no-load peak of a capacitor input; a choke input at its
            // bleeders' light load stays below the crest it is estimated at.
            const double estimated = estimate.coldCapacitorVoltage.at(cap.element);
            if (c.capacitorInput) {
                EXPECT_NEAR(estimated, peak, 0.01 * peak);
            } else {
                EXPECT_GE(estimated, peak);
            }
        }
        // The warming rectifier charges the capacitors gently, where a hot one switched on
        // charges them at once with a surge.
        if (c.capacitorInput) {
            for (std::size_t a = 0; a < s.cold->anodes.size(); ++a) {
                EXPECT_LT(s.cold->anodes[a].current.value,
                          0.5 * noLoad.measurements.anodes[a].surge);
            }
        }
    }
}

struct RestartCase {
    const char* name;
    SupplyCircuit circuit;
    bool capacitorInput;
    double offTime;  // s
};

SupplyCircuit lightlyLoaded(SupplyCircuit circuit) {
    for (NodeLoad& load : circuit.loads) {
        load.quiescentCurrent *= 0.1;
    }
    return circuit;
}

// A hot re-start starts from the state the cold start ended in, discharged over the off time; the
// surge through each anode exceeds the cold start's for a capacitor input, and the estimate's
// bound holds it.
TEST(SwitchOnSimulationTest, HotRestartSurgeIsBoundedAndExceedsTheColdStarts) {
    const std::vector<RestartCase> cases = {
        {"capacitor input, 1 s off", capacitorInput(), true, 1.0},
        {"capacitor input, lightly loaded, 3 s off", lightlyLoaded(capacitorInput()), true, 3.0},
        {"choke input, 1 s off", chokeInput(), false, 1.0},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchOnTimes times;
        times.rectifierWarmup = 2.0;
        times.amplifierWarmup = 3.0;
        times.offTime = c.offTime;
        const SwitchOnSimulation s = simulateSwitchOn(c.circuit, times);
        ASSERT_TRUE(s.cold.has_value());
        ASSERT_TRUE(s.hot.has_value()) << static_cast<int>(s.restartRun.status);
        EXPECT_TRUE(s.hot->settled);
        EXPECT_NEAR(s.hot->mainsReturn, mainsReturnTime(c.circuit, c.offTime), 1e-12);
        const SwitchOnEstimate estimate =
            estimateSwitchOn(c.circuit, analyseSupply(c.circuit), times);
        const CircuitTraces& coldTraces = s.coldRun.traces;
        const CircuitTraces& hotTraces = s.restartRun.traces;
        for (const RestartCapacitor& cap : s.hot->capacitors) {
            SCOPED_TRACE(cap.element);
            const ChainElement& element = elementOf(c.circuit, cap.element);
            // The re-start's first point is the cold start's last state.
            const std::vector<double> before = capacitorVoltage(element, coldTraces);
            const std::vector<double> after = capacitorVoltage(element, hotTraces);
            ASSERT_FALSE(before.empty());
            ASSERT_FALSE(after.empty());
            EXPECT_NEAR(after.front(), before.back(), 2e-3 * before.back());
            EXPECT_GT(cap.remaining, 0.0);
            EXPECT_LT(cap.remaining, before.back());
            EXPECT_GT(cap.highest.time, s.hot->mainsReturn);
        }
        for (const ChainElement& element : c.circuit.chain) {
            if (element.kind == ElementKind::SeriesInductor) {
                const std::vector<double>* before =
                    coldTraces.find(vectorName(elementCurrent(element)));
                const std::vector<double>* after =
                    hotTraces.find(vectorName(elementCurrent(element)));
                ASSERT_NE(before, nullptr);
                ASSERT_NE(after, nullptr);
                EXPECT_NEAR(after->front(), before->back(), 2e-3 * std::abs(before->back()))
                    << element.name;
            }
        }
        // The estimate's remaining voltage is the lower bound its surge bound rests on.
        const ChainElement& first = c.circuit.chain[c.capacitorInput ? 0 : 1];
        EXPECT_LE(estimate.remainingVoltage, s.hot->capacitors.front().remaining) << first.name;
        for (std::size_t a = 0; a < s.hot->anodes.size(); ++a) {
            const AnodeSurge& hot = s.hot->anodes[a];
            SCOPED_TRACE(hot.anode);
            EXPECT_GE(hot.current.time, s.hot->mainsReturn);
            EXPECT_LE(hot.current.value, estimate.restartSurgeBound.at(hot.anode));
            if (c.capacitorInput) {
                EXPECT_GT(hot.current.value, s.cold->anodes[a].current.value);
            }
        }
        ASSERT_TRUE(s.stresses.has_value());
        std::vector<StressValue> list;
        foldSwitchOnStresses(*s.stresses, list);
        const auto surge = std::find_if(list.begin(), list.end(), [](const StressValue& v) {
            return v.key == StressKey{StressKind::RestartAnodeSurge, "A"};
        });
        ASSERT_NE(surge, list.end());
        EXPECT_EQ(surge->value, s.hot->anodes.front().current.value);
    }
}

// Times the runs cannot take are refused before anything runs.
TEST(SwitchOnSimulationTest, BadTimesRunNothing) {
    SwitchOnTimes times;
    times.offTime = -1.0;
    times.loadWarmups["NONE"] = 1.0;
    const SwitchOnSimulation s = simulateSwitchOn(capacitorInput(), times);
    EXPECT_EQ(s.problems, (std::vector<SwitchOnProblem>{{SwitchOnProblemKind::UnknownLoad, "NONE"},
                                                        {SwitchOnProblemKind::OffTime, {}}}));
    EXPECT_TRUE(s.coldRun.traces.names.empty());
    EXPECT_FALSE(s.cold.has_value());
    EXPECT_FALSE(s.hot.has_value());

    SupplyCircuit broken = capacitorInput();
    broken.mains.frequency = 0.0;
    const SwitchOnSimulation refused = simulateSwitchOn(broken, SwitchOnTimes{});
    EXPECT_FALSE(refused.supplyProblems.empty());
    EXPECT_TRUE(refused.coldRun.traces.names.empty());
}

}  // namespace
}  // namespace kivet
