// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_simulation.h"

#include <algorithm>
#include <cmath>

#include "supply/circuit_simulation.h"
#include "supply/circuit_stresses.h"

namespace kivet {

SimulationConfirm engineConfirmation(SpiceEngine& engine) {
    return [&engine](const SynthesisTargets& targets, const CandidateParts& parts,
                     const SupplyCircuit& circuit,
                     const std::stop_token& stop) -> std::optional<ChainNumbers> {
        CircuitSimulationOptions options;
        options.harmonic = false;
        options.noLoad = false;
        options.stopToken = stop;
        const CircuitSimulation simulation = simulateCircuit(circuit, options, engine);
        if (!simulation.problems.empty() || simulation.runs.size() != 1) {
            return std::nullopt;
        }
        std::vector<CircuitMeasurements> runs;
        for (const CircuitRunOutcome& run : simulation.runs) {
            if (run.status != SpiceRunStatus::Finished && run.status != SpiceRunStatus::Stopped) {
                return std::nullopt;
            }
            runs.push_back(run.measurements);
        }
        ChainNumbers numbers =
            numbersFromRun(targets, parts, runs.front(), circuitStresses(circuit, runs));
        // With no load every capacitor charges to the crest and each anode then sees twice it:
        // that needs no run of its own, and a run from switch-on adds what rings above it.
        const double crest = std::sqrt(2.0) * parts.halfWindingVoltage;
        for (double& highest : numbers.highest) {
            highest = std::max(highest, crest);
        }
        numbers.reverseVoltage = std::max(numbers.reverseVoltage, 2.0 * crest);
        return numbers;
    };
}

}  // namespace kivet
