// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_simulation.h"

#include "supply/circuit_simulation.h"
#include "supply/circuit_stresses.h"

namespace kivet {

SimulationConfirm engineConfirmation(SpiceEngine& engine) {
    return [&engine](const SynthesisTargets& targets, const CandidateParts& parts,
                     const SupplyCircuit& circuit,
                     const std::stop_token& stop) -> std::optional<ChainNumbers> {
        CircuitSimulationOptions options;
        options.harmonic = false;
        options.stopToken = stop;
        const CircuitSimulation simulation = simulateCircuit(circuit, options, engine);
        if (!simulation.problems.empty() || simulation.runs.size() != 2) {
            return std::nullopt;
        }
        std::vector<CircuitMeasurements> runs;
        for (const CircuitRunOutcome& run : simulation.runs) {
            if (run.status != SpiceRunStatus::Finished && run.status != SpiceRunStatus::Stopped) {
                return std::nullopt;
            }
            runs.push_back(run.measurements);
        }
        return numbersFromRun(targets, parts, runs.front(), circuitStresses(circuit, runs));
    };
}

}  // namespace kivet
