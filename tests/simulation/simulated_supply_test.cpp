// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/simulated_supply.h"
#include "supply_test_chains.h"
#include "test_engine_pool.h"

namespace kivet {
namespace {

// The corners and the tolerance samples through the engine pool.

// A silicon rectifier into C-R-C: it settles within a few mains periods, so that a sample's two
// runs take a fraction of a second.
SupplyCircuit quickChain() {
    SupplyCircuit c;
    c.mains = {250.0, 50.0};
    c.transformer.halfWinding.resistance = 30.0;
    c.rectifier.model.kind = RectifierModelKind::Silicon;
    c.rectifierNode = "B1";
    c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.2},
               {ElementKind::SeriesResistor, "R1", "B2", 1000.0, 0.0},
               {ElementKind::ShuntCapacitor, "C2", "B2", 22e-6, 0.0}};
    c.loads = {{"OUT", "B1", 0.08, 0.0, std::nullopt, std::nullopt},
               {"PRE", "B2", 0.01, 0.0, 100e3, std::nullopt}};
    return c;
}

SimulatedSupplyOptions quickRuns() {
    SimulatedSupplyOptions options;
    options.stopTime = 2.0;
    return options;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void expectSameHistogram(const Histogram& a, const Histogram& b) {
    EXPECT_TRUE(sameBits(a.lowest, b.lowest));
    EXPECT_TRUE(sameBits(a.highest, b.highest));
    EXPECT_EQ(a.counts, b.counts);
}

void expectSameResult(const MonteCarloResult& a, const MonteCarloResult& b) {
    EXPECT_EQ(a.outcomes, b.outcomes);
    EXPECT_EQ(a.meetsLimits, b.meetsLimits);
    EXPECT_TRUE(sameBits(a.yield, b.yield));
    EXPECT_TRUE(sameBits(a.worstUtilisation, b.worstUtilisation));
    expectSameHistogram(a.utilisationHistogram, b.utilisationHistogram);
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t n = 0; n < a.nodes.size(); ++n) {
        SCOPED_TRACE(a.nodes[n].node);
        EXPECT_TRUE(sameBits(a.nodes[n].dcVoltage, b.nodes[n].dcVoltage));
        EXPECT_TRUE(sameBits(a.nodes[n].rippleRms, b.nodes[n].rippleRms));
        expectSameHistogram(a.nodes[n].dcHistogram, b.nodes[n].dcHistogram);
        expectSameHistogram(a.nodes[n].rippleHistogram, b.nodes[n].rippleHistogram);
    }
    ASSERT_EQ(a.stresses.size(), b.stresses.size());
    for (std::size_t s = 0; s < a.stresses.size(); ++s) {
        EXPECT_EQ(a.stresses[s].key, b.stresses[s].key);
        EXPECT_TRUE(sameBits(a.stresses[s].values, b.stresses[s].values));
        expectSameHistogram(a.stresses[s].histogram, b.stresses[s].histogram);
    }
}

MonteCarloOptions samples(std::size_t count) {
    MonteCarloOptions options;
    options.samples = count;
    options.seed = 20270102;
    options.bins = 5;
    return options;
}

SupplyLimits someLimits() {
    SupplyLimits limits;
    limits.ratings[{StressKind::CapacitorVoltage, "C1"}] = 350.0;
    limits.ratings[{StressKind::AnodePeakCurrent, "A"}] = 1.0;
    limits.nodeTargets["B1"] = 300.0;
    return limits;
}

// The same seed gives the same samples bit for bit with one worker and with four, and each
// sample is what simulating the analysis' own sample circuit in this process gives.
TEST(SimulatedSupply, SamplesAreTheSameWhateverTheWorkers) {
    const SupplyCircuit circuit = quickChain();
    const ToleranceTable table;
    const SupplyLimits limits = someLimits();
    EnginePool one(test::poolOptions(1));
    EnginePool four(test::poolOptions(4));
    std::vector<std::size_t> progress;
    const SimulatedMonteCarlo a =
        simulateMonteCarlo(circuit, table, limits, samples(8), one, quickRuns(),
                           [&](std::size_t done, std::size_t total) {
                               EXPECT_EQ(total, 8u);
                               progress.push_back(done);
                           });
    const SimulatedMonteCarlo b =
        simulateMonteCarlo(circuit, table, limits, samples(8), four, quickRuns());
    ASSERT_TRUE(a.result.problems.empty());
    ASSERT_TRUE(a.problems.empty());
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a.result.computed, 8u);
    EXPECT_TRUE(a.failures.empty());
    EXPECT_FALSE(a.result.cancelled);
    EXPECT_FALSE(a.result.stresses.empty());
    expectSameResult(a.result, b.result);

    CircuitSimulationOptions direct;
    direct.harmonic = false;
    direct.stopTime = quickRuns().stopTime;
    for (const std::size_t index : {0u, 5u}) {
        SCOPED_TRACE(index);
        const CircuitSimulation simulation =
            simulateCircuit(sampleCircuit(circuit, table, 20270102, index), direct);
        ASSERT_EQ(simulation.runs.size(), 2u);
        const CircuitMeasurements& loaded = simulation.runs[0].measurements;
        for (std::size_t n = 0; n < loaded.nodes.size(); ++n) {
            EXPECT_TRUE(sameBits(loaded.nodes[n].mean, a.result.nodes[n].dcVoltage[index]));
            EXPECT_TRUE(sameBits(loaded.nodes[n].rippleRms, a.result.nodes[n].rippleRms[index]));
        }
    }
}

// One worker crashing in the middle of a sample's run: that sample fails with the account of the
// crash, every other sample is computed as it is without the crash.
TEST(SimulatedSupply, ACrashedWorkerFailsItsSampleAlone) {
    const SupplyCircuit circuit = quickChain();
    const ToleranceTable table;
    EnginePool healthy(test::poolOptions(2));
    // Job 2i is sample i's loaded run, 2i + 1 its no-load run.
    EnginePool crashing(test::poolOptions(2, "crash:7"));
    const SimulatedMonteCarlo reference =
        simulateMonteCarlo(circuit, table, {}, samples(5), healthy, quickRuns());
    const SimulatedMonteCarlo crashed =
        simulateMonteCarlo(circuit, table, {}, samples(5), crashing, quickRuns());
    ASSERT_EQ(crashed.failures.size(), 1u);
    EXPECT_EQ(crashed.failures[0].sample, 3u);
    EXPECT_EQ(crashed.failures[0].failure.run, SupplyRunKind::NoLoad);
    EXPECT_EQ(crashed.failures[0].failure.failure, EngineJobFailure::Crashed);
    EXPECT_EQ(crashed.failures[0].failure.message,
              simulationMessage(SimulationText::WorkerKilledBySignal, {"6"}));
    EXPECT_EQ(crashed.result.computed, 4u);
    EXPECT_EQ(crashed.result.failed, 1u);
    EXPECT_FALSE(crashed.result.cancelled);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(crashed.result.outcomes[i],
                  i == 3 ? SampleOutcome::Failed : SampleOutcome::Computed);
        for (std::size_t n = 0; n < crashed.result.nodes.size(); ++n) {
            const double got = crashed.result.nodes[n].dcVoltage[i];
            EXPECT_TRUE(i == 3 ? std::isnan(got)
                               : sameBits(got, reference.result.nodes[n].dcVoltage[i]));
        }
    }
}

TEST(SimulatedSupply, CancelLeavesTheSamplesNotRun) {
    EnginePool pool(test::poolOptions(2));
    std::stop_source stop;
    const SimulatedMonteCarlo run = simulateMonteCarlo(
        quickChain(), {}, {}, samples(20), pool, quickRuns(),
        [&](std::size_t done, std::size_t) {
            if (done == 2) {
                stop.request_stop();
            }
        },
        stop.get_token());
    EXPECT_TRUE(run.result.cancelled);
    EXPECT_EQ(run.result.computed, 2u);
    EXPECT_EQ(run.result.failed, 0u);
    std::size_t notRun = 0;
    for (const SampleOutcome outcome : run.result.outcomes) {
        notRun += outcome == SampleOutcome::NotRun ? 1 : 0;
    }
    EXPECT_EQ(notRun, 18u);
}

TEST(SimulatedSupply, ZeroTolerancesGiveTheNominalCircuitEverySample) {
    ToleranceTable table;
    table.defaults = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    EnginePool pool(test::poolOptions(2));
    const SimulatedMonteCarlo run =
        simulateMonteCarlo(quickChain(), table, {}, samples(3), pool, quickRuns());
    ASSERT_EQ(run.result.computed, 3u);
    for (const NodeSamples& node : run.result.nodes) {
        EXPECT_TRUE(sameBits(node.dcVoltage[0], node.dcVoltage[1]));
        EXPECT_TRUE(sameBits(node.dcVoltage[0], node.dcVoltage[2]));
    }
}

TEST(SimulatedSupply, RefusesWhatTheAnalysisRefuses) {
    EnginePool pool(test::poolOptions(1));
    MonteCarloOptions none = samples(0);
    EXPECT_EQ(simulateMonteCarlo(quickChain(), {}, {}, none, pool).result.problems,
              (std::vector<MonteCarloProblem>{{MonteCarloProblemKind::SampleCount, {}}}));
    SimulatedSupplyOptions tooShort;
    tooShort.stopTime = 0.001;
    EXPECT_FALSE(
        simulateMonteCarlo(quickChain(), {}, {}, samples(2), pool, tooShort).problems.empty());
    EXPECT_FALSE(simulateCorners(quickChain(), {}, pool, tooShort).problems.empty());
    EXPECT_EQ(pool.startedWorkers(), 0);
}

// Each corner simulated against the analysis of that corner, within the bounds the estimate
// keeps to against any simulation (circuit_analysis_simulation_test.cpp); the simulated stresses
// judged at their worst corner as the analysis' are.
TEST(SimulatedSupply, CornersAgreeWithTheAnalysisOfEachCorner) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    SupplyLimits limits;
    limits.nodeTargets["B2"] = 330.0;
    const CornerResult analysis = analyseCorners(circuit, limits);
    EnginePool pool(test::poolOptions(4));
    SimulatedSupplyOptions options;
    options.stopTime = 6.0;
    std::vector<std::size_t> progress;
    const SimulatedCorners simulated =
        simulateCorners(circuit, limits, pool, options, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, kMainsCornerCount);
            progress.push_back(done);
        });
    ASSERT_TRUE(simulated.problems.empty());
    EXPECT_FALSE(simulated.cancelled);
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4}));
    for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
        const SimulatedCorner& corner = simulated.corners[i];
        const CornerAnalysis& estimate = analysis.corners[i];
        SCOPED_TRACE(static_cast<int>(corner.corner));
        ASSERT_TRUE(corner.computed);
        EXPECT_EQ(corner.halfWindingVoltage, estimate.halfWindingVoltage);
        const CircuitMeasurements& loaded = corner.runs[0];
        EXPECT_TRUE(loaded.settled);
        for (const NodeAnalysis& node : estimate.analysis.nodes) {
            SCOPED_TRACE(node.node);
            const NodeMeasurement& m = *loaded.node(node.node);
            EXPECT_NEAR(node.dcVoltage, m.mean, 0.02 * m.mean);
            if (m.peakToPeak > 1e-5 * m.mean) {
                EXPECT_NEAR(node.rippleRms, m.rippleRms, 0.1 * m.rippleRms);
            }
        }
        const ElementStress& choke = corner.stresses.elements.at("L1");
        ASSERT_TRUE(choke.dcCurrent);
        EXPECT_NEAR(*estimate.analysis.stresses.elements.at("L1").dcCurrent, *choke.dcCurrent,
                    0.02 * *choke.dcCurrent);
        for (const std::string anode : {"A", "B"}) {
            const AnodeStress& ours = estimate.analysis.stresses.anodes.at(anode);
            const AnodeStress& sim = corner.stresses.anodes.at(anode);
            EXPECT_NEAR(*ours.averageCurrent, *sim.averageCurrent, 0.02 * *sim.averageCurrent);
            EXPECT_NEAR(*ours.peakCurrent, *sim.peakCurrent, 0.1 * *sim.peakCurrent);
        }
    }
    // The simulation's tables judged as the analysis' are: the same nodes and targets, and the
    // high mains where the voltages peak.
    ASSERT_EQ(simulated.tables.nodes.size(), analysis.nodes.size());
    ASSERT_EQ(simulated.tables.targets.size(), analysis.targets.size());
    for (std::size_t t = 0; t < analysis.targets.size(); ++t) {
        EXPECT_EQ(simulated.tables.targets[t].corner, analysis.targets[t].corner);
        EXPECT_EQ(simulated.tables.targets[t].verdict, analysis.targets[t].verdict);
    }
    for (const CornerStress& s : simulated.tables.stresses) {
        if (s.key.kind == StressKind::CapacitorVoltage ||
            s.key.kind == StressKind::AnodeReverseVoltage) {
            EXPECT_EQ(s.corner, MainsCorner::Plus10) << s.key.where;
        }
    }
}

// A corner whose worker crashes is left out of the tables, with its account; the others are
// judged without it.
TEST(SimulatedSupply, ACrashedCornerIsLeftOutOfTheTables) {
    // Corner 3 is +10 %: its loaded run is job 6.
    EnginePool pool(test::poolOptions(2, "crash:6"));
    const SimulatedCorners simulated = simulateCorners(quickChain(), {}, pool, quickRuns());
    ASSERT_TRUE(simulated.problems.empty());
    EXPECT_FALSE(simulated.cancelled);
    for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
        const SimulatedCorner& corner = simulated.corners[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(corner.computed, corner.corner != MainsCorner::Plus10);
        EXPECT_EQ(corner.failure.has_value(), corner.corner == MainsCorner::Plus10);
    }
    const SimulatedFailure& failure = *simulated.corners[3].failure;
    EXPECT_EQ(failure.run, SupplyRunKind::Quiescent);
    EXPECT_EQ(failure.failure, EngineJobFailure::Crashed);
    for (const CornerNode& node : simulated.tables.nodes) {
        EXPECT_FALSE(node.dcVoltage[cornerIndex(MainsCorner::Plus10)].has_value());
        EXPECT_TRUE(node.dcVoltage[cornerIndex(MainsCorner::Nominal)].has_value());
    }
    ASSERT_FALSE(simulated.tables.stresses.empty());
    for (const CornerStress& s : simulated.tables.stresses) {
        EXPECT_NE(s.corner, MainsCorner::Plus10);
    }
}

}  // namespace
}  // namespace kivet
