// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "supply/circuit_export.h"
#include "supply/circuit_netlist.h"
#include "supply/circuit_simulation.h"
#include "supply/spice_engine.h"

namespace kivet {
namespace {

// The .cir file of a run, read back as a file is (its text, line by line) and handed to the
// engine as a whole circuit, computes what the run computed.

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct Case {
    const char* name;
    SupplyCircuit circuit;
    SupplyRunKind kind;
};

std::vector<Case> cases() {
    std::vector<Case> table;
    SupplyCircuit bridge;
    bridge.mains = {260.0, 50.0};
    bridge.transformer.halfWinding.resistance = 9.0;
    bridge.rectifier.arrangement = RectifierArrangement::Bridge;
    bridge.rectifier.model.kind = RectifierModelKind::Silicon;
    bridge.rectifierNode = "B1";
    bridge.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.3},
                    {ElementKind::SeriesResistor, "R1", "B2", 330.0, 0.0},
                    {ElementKind::ShuntCapacitor, "C2", "B2", 47e-6, 0.0}};
    bridge.loads = {{"AMP", "B2", 0.06, 0.01, 100e3, std::nullopt}};
    table.push_back({"silicon bridge, C-R-C, harmonic", bridge, SupplyRunKind::Harmonic});

    SupplyCircuit valve;
    valve.mains = {380.0, 50.0};
    valve.transformer.halfWinding = {70.0, 15e-3};
    valve.rectifier.model.kind = RectifierModelKind::ValveLaw;
    valve.rectifierNode = "K";
    valve.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 100.0},
                   {ElementKind::ShuntCapacitor, "C1", "B1", 50e-6, 0.0}};
    valve.loads = {{"OUT", "B1", 0.12, 0.0, std::nullopt, std::nullopt}};
    table.push_back({"valve law with leakage, L-C, quiescent", valve, SupplyRunKind::Quiescent});
    return table;
}

TEST(CircuitExport, TheFileRunsToTheRunsOwnNumbers) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        CircuitSimulationOptions options;
        options.quiescent = c.kind == SupplyRunKind::Quiescent;
        options.harmonic = c.kind == SupplyRunKind::Harmonic;
        options.noLoad = false;
        options.stopTime = 3.0;
        const CircuitSimulation simulation = simulateCircuit(c.circuit, options);
        ASSERT_EQ(simulation.runs.size(), 1u);
        const CircuitRunOutcome& run = simulation.runs[0];
        ASSERT_EQ(run.status, SpiceRunStatus::Stopped);

        const std::string file =
            joinedLines(circuitNetlistFile(c.circuit, run.request, run.measurements.simulatedTime));
        // What a batch run needs and nothing only the library knows.
        EXPECT_EQ(file.find(".control"), std::string::npos);
        EXPECT_EQ(file.find("bg_"), std::string::npos);
        EXPECT_NE(file.find("\n.tran "), std::string::npos);
        EXPECT_NE(file.find("\n.print tran v("), std::string::npos);
        EXPECT_TRUE(file.ends_with(".end\n"));

        // Run to where the run in kivet ended: the file's steps are the run's, so every point
        // up to there is the same.
        SpiceRunHooks hooks;
        hooks.endTime = run.request.stopTime;
        hooks.checkInterval = run.measurements.simulatedTime / 4.0;
        const double until = run.measurements.simulatedTime;
        hooks.stopWhen = [until](const SpiceVectorView& vectors) {
            const std::span<const double> time = vectors.find(kTimeVector);
            return !time.empty() && time.back() >= until;
        };
        const SpiceRunResult reloaded = SpiceEngine::instance().run(linesOf(file), hooks);
        ASSERT_TRUE(reloaded.status == SpiceRunStatus::Stopped ||
                    reloaded.status == SpiceRunStatus::Finished);
        for (std::size_t i = 0; i < run.traces.names.size(); ++i) {
            const std::string& name = run.traces.names[i];
            SCOPED_TRACE(name);
            const std::vector<double>* values = reloaded.vectors.find(name);
            ASSERT_NE(values, nullptr);
            // simulateCircuit puts the moment of switching on before the solver's first point.
            const std::vector<double>& ours = run.traces.values[i];
            ASSERT_GE(values->size() + 1, ours.size());
            for (std::size_t k = 1; k < ours.size(); ++k) {
                ASSERT_EQ((*values)[k - 1], ours[k]) << "point " << k;
            }
        }
    }
}

}  // namespace
}  // namespace kivet
