// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/circuit_simulation.h"
#include "supply/supply_hum.h"

namespace kivet {
namespace {

// The hum at the speaker as the estimate gives it, against the same sum made from what a
// simulation of the chain measures: each loaded node's ripple (RMS over the settled tail, every
// harmonic in it) through its stage's rejection, added by power over the nodes.

struct HumCase {
    const char* name;
    SupplyCircuit circuit;
    std::vector<HumStage> stages;
};

SupplyCircuit chainBase(RectifierModelKind kind, double voltage, double resistance) {
    SupplyCircuit circuit;
    circuit.mains = {voltage, 50.0};
    circuit.transformer.halfWinding.resistance = resistance;
    circuit.rectifier.model.kind = kind;
    circuit.rectifierNode = "B1";
    return circuit;
}

std::vector<HumCase> humCases() {
    std::vector<HumCase> cases;
    {
        // A push-pull output stage on a C-L-C, its screens and driver on R-C nodes after it.
        SupplyCircuit c = chainBase(RectifierModelKind::ValveLaw, 360.0, 70.0);
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 40e-6, 0.3},
                   {ElementKind::SeriesInductor, "L1", "B2", 5.0, 90.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
                   {ElementKind::SeriesResistor, "R1", "B3", 2200.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.14, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B3", 0.01, 0.0, 47e3, std::nullopt}};
        cases.push_back(
            {"capacitor input, push-pull and a preamplifier", c, {{"B2", 20.0}, {"B3", 0.0}}});
    }
    {
        // A single-ended output stage passing its supply's ripple through: a choke input.
        SupplyCircuit c = chainBase(RectifierModelKind::Ideal, 400.0, 100.0);
        c.chain = {{ElementKind::SeriesInductor, "L1", "B2", 10.0, 120.0},
                   {ElementKind::ShuntCapacitor, "C1", "B2", 47e-6, 0.2},
                   {ElementKind::SeriesResistor, "R1", "B3", 1000.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B3", 47e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.12, 0.0, std::nullopt, std::nullopt},
                   {"DRIVER", "B3", 0.015, 0.0, std::nullopt, std::nullopt}};
        cases.push_back({"choke input, single-ended output", c, {{"B2", 0.0}, {"B3", 6.0}}});
    }
    {
        // Silicon diodes and an R-C-R-C chain; one node's stage amplifies the ripple.
        SupplyCircuit c = chainBase(RectifierModelKind::Silicon, 300.0, 40.0);
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.2},
                   {ElementKind::SeriesResistor, "R1", "B2", 470.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
                   {ElementKind::SeriesResistor, "R2", "B3", 4700.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.08, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B3", 0.004, 0.0, std::nullopt, std::nullopt}};
        cases.push_back({"silicon, two R-C nodes", c, {{"B2", 14.0}, {"B3", -3.0}}});
    }
    return cases;
}

TEST(HumAtTheSpeaker, TheEstimatesHumIsTheSimulatedRippleThroughEachStage) {
    for (const HumCase& c : humCases()) {
        SCOPED_TRACE(c.name);
        const SupplyAnalysis analysis = analyseSupply(c.circuit);
        ASSERT_TRUE(analysis.problems.empty());
        const HumResult hum = humAtSpeaker(analysis, {c.stages, 40.0, 8.0});
        ASSERT_TRUE(hum.problems.empty());
        ASSERT_EQ(hum.nodes.size(), c.stages.size());

        CircuitSimulationOptions options;
        options.harmonic = false;
        options.noLoad = false;
        options.stopTime = 10.0;
        const CircuitSimulation simulation = simulateCircuit(c.circuit, options);
        ASSERT_TRUE(simulation.problems.empty());
        ASSERT_EQ(simulation.runs.size(), 1u);
        const CircuitMeasurements& m = simulation.runs[0].measurements;
        ASSERT_TRUE(m.settled);

        double totalSquare = 0.0;
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            const HumStage& stage = c.stages[i];
            SCOPED_TRACE(stage.node);
            const NodeMeasurement* node = m.node(stage.node);
            ASSERT_NE(node, nullptr);
            const double simulated = node->rippleRms * std::pow(10.0, -stage.rejection / 20.0);
            totalSquare += simulated * simulated;
            EXPECT_NEAR(hum.nodes[i].voltageRms, simulated, 0.05 * simulated);
        }
        const double total = std::sqrt(totalSquare);
        EXPECT_NEAR(hum.totalRms, total, 0.05 * total);
    }
}

}  // namespace
}  // namespace kivet
