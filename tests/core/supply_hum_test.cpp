// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_hum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kivet {
namespace {

// Checks the hum computed at the speaker from a solved supply's ripple against an independent sum,
// and its handling of bad inputs. Two sample circuits, one with a choke input and one with a
// capacitor input, are analysed first; the resulting ripple harmonics then feed both the tested
// function and the hand calculation. The supply must solve before any stage is looked up, because
// the hand calculation dereferences the node it finds without a check.
SupplyCircuit chokeInputChain() {
    SupplyCircuit circuit;
    circuit.mains = {400.0, 50.0};
    circuit.transformer.halfWinding.resistance = 60.0;
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 90.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 50e-6, 0.2},
                     {ElementKind::SeriesResistor, "R1", "B2", 1500.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 22e-6, 0.0}};
    circuit.loads = {{"OUT", "B1", 0.15, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B2", 0.01, 0.0, 100e3, std::nullopt}};
    return circuit;
}

// Differs from the choke circuit in its mains frequency as well as its filter input, so the
// comparison runs at both 50 and 60 Hz.
SupplyCircuit capacitorInputChain() {
    SupplyCircuit circuit;
    circuit.mains = {330.0, 60.0};
    circuit.transformer.halfWinding.resistance = 80.0;
    // The first capacitor sits directly on the rectifier's node, so both must carry the same name.
    circuit.rectifierNode = "B1";
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 33e-6, 0.3},
                     {ElementKind::SeriesInductor, "L1", "B2", 4.0, 110.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
                     {ElementKind::SeriesResistor, "R1", "B3", 4700.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.12, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B3", 0.004, 0.0, std::nullopt, std::nullopt}};
    return circuit;
}

// The hum at the output by hand: every harmonic's RMS is its amplitude over sqrt 2; the stage
// divides it by 10^(rejection / 20); different harmonics and nodes add by power.
double handHum(const SupplyAnalysis& analysis, const std::vector<HumStage>& stages) {
    double square = 0.0;
    for (const HumStage& stage : stages) {
        // A rejection of 20 dB divides by 10, and -20 dB divides by 0.1, which multiplies the
        // ripple tenfold.
        const double divide = std::pow(10.0, stage.rejection / 20.0);
        for (const std::complex<double>& p : analysis.node(stage.node)->ripple) {
            // Only the magnitude of the complex amplitude counts, since its phase has no effect on
            // a power sum. A 1 V peak behind 20 dB gives about 0.0707 V RMS.
            const double rms = std::hypot(p.real(), p.imag()) / std::sqrt(2.0) / divide;
            square += rms * rms;
        }
    }
    return std::sqrt(square);
}

// Every stage is checked alone before the total, so a failure shows whether one node's figure or
// the summing is wrong.
TEST(SupplyHum, EqualsTheHarmonicsSummedByPowerAfterEachStagesRejection) {
    struct Case {
        const char* name;
        SupplyCircuit circuit;
        std::vector<HumStage> stages;
        double power;
        double load;
    };
    // The last case lists its stages out of chain order, because results must follow the order of
    // the stages given.
    const Case cases[] = {
        // A push-pull output stage rejects much of its ripple; the preamplifier's is amplified
        // by the stages after it, so its rejection is negative.
        {"choke input, push-pull", chokeInputChain(), {{"B1", 30.0}, {"B2", -20.0}}, 15.0, 8.0},
        {"choke input, the input node alone", chokeInputChain(), {{"K", 50.0}}, 10.0, 4.0},
        {"capacitor input, single-ended",
         capacitorInputChain(),
         {{"B2", 6.0}, {"B3", -34.0}, {"B1", 60.0}},
         8.0,
         16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SupplyAnalysis analysis = analyseSupply(c.circuit);
        // Stops here on a failed analysis, as the node lookups that follow need a solution.
        ASSERT_TRUE(analysis.problems.empty());
        const HumResult hum = humAtSpeaker(analysis, {c.stages, c.power, c.load});
        EXPECT_TRUE(hum.problems.empty());
        ASSERT_EQ(hum.nodes.size(), c.stages.size());
        double largest = 0.0;
        std::string dominant;
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            SCOPED_TRACE(c.stages[i].node);
            const double expected = handHum(analysis, {c.stages[i]});
            // A zero would make the relative tolerances below zero and the logarithm infinite, so
            // the comparison would prove nothing.
            EXPECT_GT(expected, 0.0);
            EXPECT_EQ(hum.nodes[i].node, c.stages[i].node);
            EXPECT_NEAR(hum.nodes[i].voltageRms, expected, 1e-12 * expected);
            // The tolerance is scaled for millivolts: 1e-9 of the value in volts is still one part
            // in 1e12 of the figure compared.
            EXPECT_NEAR(hum.nodes[i].millivoltsRms, 1000.0 * expected, 1e-9 * expected);
            EXPECT_EQ(hum.nodes[i].harmonicsRms.size(),
                      analysis.node(c.stages[i].node)->ripple.size());
            ASSERT_TRUE(hum.nodes[i].relativeToRated);
            // The reference is the voltage of the rated power across the load: 15 W into 8 ohms is
            // sqrt(120), about 10.95 V, so 1 mV of hum lies near -80.8 dB.
            EXPECT_NEAR(*hum.nodes[i].relativeToRated,
                        20.0 * std::log10(expected / std::sqrt(c.power * c.load)), 1e-9);
            // Tracks the largest stage by the hand figures, so the dominant node is not judged by
            // the result under test.
            if (expected > largest) {
                largest = expected;
                dominant = c.stages[i].node;
            }
        }
        // Stages add as squares, not directly: 3 mV and 4 mV make 5 mV.
        const double total = handHum(analysis, c.stages);
        EXPECT_NEAR(hum.totalRms, total, 1e-12 * total);
        EXPECT_NEAR(hum.totalMillivoltsRms, 1000.0 * total, 1e-9 * total);
        ASSERT_TRUE(hum.totalRelativeToRated);
        EXPECT_NEAR(*hum.totalRelativeToRated,
                    20.0 * std::log10(total / std::sqrt(c.power * c.load)), 1e-9);
        ASSERT_TRUE(hum.dominant);
        // The dominant entry is an index into the result's nodes, not a name, and must hold a
        // value before it is used.
        EXPECT_EQ(hum.nodes[*hum.dominant].node, dominant);
    }
}

TEST(SupplyHum, BadInputsNameTheirFieldAndLeaveTheRestComputed) {
    // One valid analysis serves all the table's cases, so their problems can come only from the
    // hum inputs.
    const SupplyAnalysis analysis = analyseSupply(chokeInputChain());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        HumInputs inputs;
        std::vector<HumProblem> problems;
        std::size_t computed;  // stages that still give their hum
        bool decibels;         // the dB figures are there
    };
    // A bad stage costs only its own entry, while a bad power or load keeps the voltages and drops
    // the decibel figures. For the repeated node, one of its two entries still gives a result.
    const Case cases[] = {
        {"a rejection that is no number",
         {{{"B1", nan}, {"B2", 10.0}}, 10.0, 8.0},
         {{HumProblemKind::Rejection, "B1"}},
         1,
         true},
        {"an infinite rejection",
         {{{"B2", inf}}, 10.0, 8.0},
         {{HumProblemKind::Rejection, "B2"}},
         0,
         true},
        {"a node the chain lacks",
         {{{"B9", 10.0}, {"B1", 10.0}}, 10.0, 8.0},
         {{HumProblemKind::UnknownNode, "B9"}},
         1,
         true},
        {"a node twice",
         {{{"B1", 10.0}, {"B1", 20.0}}, 10.0, 8.0},
         {{HumProblemKind::DuplicateNode, "B1"}},
         1,
         true},
        {"no power", {{{"B1", 10.0}}, 0.0, 8.0}, {{HumProblemKind::RatedPower, {}}}, 1, false},
        {"a power that is no number",
         {{{"B1", 10.0}}, nan, 8.0},
         {{HumProblemKind::RatedPower, {}}},
         1,
         false},
        {"a negative load",
         {{{"B1", 10.0}}, 10.0, -8.0},
         {{HumProblemKind::LoadImpedance, {}}},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HumResult hum = humAtSpeaker(analysis, c.inputs);
        EXPECT_EQ(hum.problems, c.problems);
        // The count must match before the loop, which would otherwise pass without checking
        // anything on an empty result.
        ASSERT_EQ(hum.nodes.size(), c.computed);
        for (const NodeHum& node : hum.nodes) {
            EXPECT_GT(node.voltageRms, 0.0);
            EXPECT_EQ(node.relativeToRated.has_value(), c.decibels);
        }
        // With the infinite rejection no stage is left, yet the total still carries a decibel
        // figure, because the power and load are valid.
        EXPECT_EQ(hum.totalRelativeToRated.has_value(), c.decibels);
    }

    // An analysis without a solution has no ripple to take.
    SupplyCircuit broken = chokeInputChain();
    // A negative winding voltage makes the supply itself invalid, although the hum inputs passed
    // below are good.
    broken.mains.halfWindingVoltage = -1.0;
    const HumResult none = humAtSpeaker(analyseSupply(broken), {{{"B1", 10.0}}, 10.0, 8.0});
    // The failed analysis is the sole problem reported; B1 is not also called an unknown node.
    EXPECT_EQ(none.problems, (std::vector<HumProblem>{{HumProblemKind::AnalysisFailed, {}}}));
    EXPECT_TRUE(none.nodes.empty());
    EXPECT_FALSE(none.dominant);
}

}  // namespace
}  // namespace kivet
