// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "simulation/simulation_runner_qt.h"
#include "supply/circuit_netlist.h"
#include "supply/circuit_simulation.h"

namespace kivet {
namespace {

// Any chain through the design's one runner: its three runs, serialised with the seed's.

constexpr int kRunTimeout = 60000;  // ms; a loaded machine may be slow, a hang is not

SupplyCircuit bridgeChain() {
    SupplyCircuit c;
    c.mains = {250.0, 50.0};
    c.transformer.halfWinding.resistance = 10.0;
    c.rectifier.arrangement = RectifierArrangement::Bridge;
    c.rectifier.model.kind = RectifierModelKind::Silicon;
    c.rectifierNode = "B1";
    c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0},
               {ElementKind::SeriesResistor, "R1", "B2", 470.0, 0.0},
               {ElementKind::ShuntCapacitor, "C2", "B2", 47e-6, 0.0}};
    c.loads = {{"AMP", "B2", 0.05, 0.005, std::nullopt, std::nullopt}};
    return c;
}

CircuitSimulationOptions shortRuns() {
    CircuitSimulationOptions options;
    options.stopTime = 3.0;
    return options;
}

struct Heard {
    std::vector<std::shared_ptr<const CircuitRun>> runs;
    std::optional<bool> finished;  // cancelled
    int circuitStarts = 0;
    int seedSignals = 0;
    int progress = 0;
};

void listen(SimulationRunner& runner, Heard& heard) {
    QObject::connect(&runner, &SimulationRunner::circuitStarted,
                     [&heard](const auto&) { ++heard.circuitStarts; });
    QObject::connect(&runner, &SimulationRunner::circuitProgressed,
                     [&heard](int, double, double) { ++heard.progress; });
    QObject::connect(&runner, &SimulationRunner::circuitRunEnded,
                     [&heard](const auto& run) { heard.runs.push_back(run); });
    QObject::connect(&runner, &SimulationRunner::circuitFinished,
                     [&heard](bool cancelled) { heard.finished = cancelled; });
    QObject::connect(&runner, &SimulationRunner::started,
                     [&heard](const auto&, const auto&) { ++heard.seedSignals; });
    QObject::connect(&runner, &SimulationRunner::runEnded,
                     [&heard](const auto&) { ++heard.seedSignals; });
    QObject::connect(&runner, &SimulationRunner::finished, [&heard](bool) { ++heard.seedSignals; });
}

TEST(CircuitRunner, RunsAnyChainThroughTheEngineAndShowsEveryNodeAndTheChosenCurrents) {
    SimulationRunner runner;
    Heard heard;
    listen(runner, heard);
    const SupplyCircuit circuit = bridgeChain();
    CircuitRequest request{
        circuit, shortRuns(), {elementCurrent(circuit.chain[0]), anodeCurrent("C")}};
    ASSERT_FALSE(runner.startCircuit(request).refused());
    EXPECT_TRUE(runner.runningCircuit());
    // One sequence at a time on the one engine, whoever asks.
    EXPECT_TRUE(runner.startCircuit(request).busy);
    EXPECT_EQ(runner.start(DesignState{}, SupplySimulationOptions{}).form, SimulationText::RunBusy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.finished.has_value(); }, kRunTimeout));
    EXPECT_FALSE(*heard.finished);
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(heard.circuitStarts, 1);
    EXPECT_GT(heard.progress, 0);
    EXPECT_EQ(heard.seedSignals, 0);

    // The same runs as simulateCircuit's on the same engine. Where a run ends depends on when
    // the engine's thread is halted once it has settled, so the tails differ by a window or so;
    // a settled node's mean moves by far less than the solver's tolerance allows it.
    const CircuitSimulation direct = simulateCircuit(circuit, shortRuns());
    ASSERT_EQ(heard.runs.size(), 3u);
    ASSERT_EQ(direct.runs.size(), 3u);
    const std::vector<std::string> nodes = chainNodes(circuit);
    for (std::size_t k = 0; k < 3; ++k) {
        const CircuitRun& run = *heard.runs[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(run.index, k);
        EXPECT_EQ(run.request.kind, direct.runs[k].request.kind);
        ASSERT_TRUE(run.measured());
        if (drawsLoad(run.request.kind)) {
            EXPECT_TRUE(run.measurements.settled);
        }
        ASSERT_EQ(run.measurements.nodes.size(), nodes.size());
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const double mean = direct.runs[k].measurements.nodes[n].mean;
            EXPECT_NEAR(run.measurements.nodes[n].mean, mean, 1e-4 * mean);
        }
        // Every node's voltage, then the chosen currents, each thinned for a plot.
        ASSERT_EQ(run.traces.size(), nodes.size() + 2);
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            EXPECT_EQ(run.traces[n].vector, nodeVoltage(nodes[n]));
        }
        EXPECT_EQ(run.traces[nodes.size()].vector, elementCurrent(circuit.chain[0]));
        EXPECT_EQ(run.traces[nodes.size() + 1].vector, anodeCurrent("C"));
        for (const CircuitTrace& trace : run.traces) {
            ASSERT_FALSE(trace.values.empty());
            EXPECT_EQ(trace.time.size(), trace.values.size());
            EXPECT_LE(trace.values.size(), 4 * kDisplayColumns + 2);
            EXPECT_EQ(trace.time.front(), 0.0);
        }
        EXPECT_FALSE(run.netlistFile.empty());
    }
    EXPECT_EQ(heard.runs[0]->request.kind, SupplyRunKind::Quiescent);
    EXPECT_EQ(heard.runs[1]->request.kind, SupplyRunKind::Harmonic);
    EXPECT_EQ(heard.runs[2]->request.kind, SupplyRunKind::NoLoad);
}

TEST(CircuitRunner, RefusesACircuitItCannotRunAndStartsNothing) {
    SimulationRunner runner;
    Heard heard;
    listen(runner, heard);
    CircuitRequest request{bridgeChain(), shortRuns(), {}};
    request.circuit.chain.clear();
    const CircuitRefusal refusal = runner.startCircuit(request);
    EXPECT_FALSE(refusal.busy);
    ASSERT_FALSE(refusal.problems.empty());
    EXPECT_FALSE(runner.running());
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.circuitStarts, 0);
}

TEST(CircuitRunner, ACancelledCircuitEndsAsCancelledAndFreesTheRunner) {
    SimulationRunner runner;
    Heard heard;
    listen(runner, heard);
    // A sequence that holds until it is cancelled, so that the cancel meets it running.
    std::atomic<bool> entered = false;
    runner.setCircuitSequence([&entered](const SupplyCircuit&, const CircuitSimulationOptions& o) {
        entered = true;
        while (!o.stopToken.stop_requested()) {
            std::this_thread::yield();
        }
        return CircuitSimulation{};
    });
    ASSERT_FALSE(runner.startCircuit({bridgeChain(), shortRuns(), {}}).refused());
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, kRunTimeout));
    // The seed's cancel path is not this one's: a window of the seed's asks only for its own.
    runner.cancelCircuit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.finished.has_value(); }, kRunTimeout));
    EXPECT_TRUE(*heard.finished);
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(heard.seedSignals, 0);
}

}  // namespace
}  // namespace kivet
