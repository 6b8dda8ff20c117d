// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_simulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "supply/circuit_simulation.h"
#include "supply/circuit_stresses.h"
#include "supply/simulated_supply.h"

namespace kivet {
namespace {

// The one run a candidate gets, whichever engine makes it.
CircuitSimulationOptions confirmationRun() {
    // With the harmonic and no-load runs switched off, only the quiescent run is left.
    // engineConfirmation insists on exactly one run and poolBatch takes the first chosen one, so
    // switching another on here would break both.
    CircuitSimulationOptions options;
    options.harmonic = false;
    options.noLoad = false;
    return options;
}

// A candidate's numbers from its measured quiescent run; none unless the run ended well.
std::optional<ChainNumbers> confirmedNumbers(const SynthesisTargets& targets,
                                             const CandidateParts& parts,
                                             const SupplyCircuit& circuit,
                                             const CircuitRunOutcome& run) {
    if (run.status != SpiceRunStatus::Finished && run.status != SpiceRunStatus::Stopped) {
        return std::nullopt;
    }
    // The stresses are taken from this single run, handed over as a list of one.
    ChainNumbers numbers = numbersFromRun(targets, parts, run.measurements,
                                          circuitStresses(circuit, {run.measurements}));
    // With no load every capacitor charges to the crest and each anode then sees twice it:
    // that needs no run of its own, and a run from switch-on adds what rings above it.
    const double crest = std::sqrt(2.0) * parts.halfWindingVoltage;
    // The crest is a floor, not a replacement. With a 300 V half-winding it is about 424 V: a node
    // that peaked at 400 V is raised to 424 V, one that rang to 450 V keeps its 450 V, and the
    // reverse voltage is at least about 849 V.
    for (double& highest : numbers.highest) {
        highest = std::max(highest, crest);
    }
    numbers.reverseVoltage = std::max(numbers.reverseVoltage, 2.0 * crest);
    return numbers;
}

}  // namespace

// The returned function keeps a reference to the engine, so the engine must outlive every copy of
// it.
SimulationConfirm engineConfirmation(SpiceEngine& engine) {
    return [&engine](const SynthesisTargets& targets, const CandidateParts& parts,
                     const SupplyCircuit& circuit,
                     const std::stop_token& stop) -> std::optional<ChainNumbers> {
        CircuitSimulationOptions options = confirmationRun();
        options.stopToken = stop;
        const CircuitSimulation simulation = simulateCircuit(circuit, options, engine);
        // Anything but one run without problems gives no numbers, which also makes the front()
        // below valid.
        if (!simulation.problems.empty() || simulation.runs.size() != 1) {
            return std::nullopt;
        }
        return confirmedNumbers(targets, parts, circuit, simulation.runs.front());
    };
}

SimulationBatch poolBatch(EnginePool& pool) {
    return [&pool](const std::vector<SimulationJob>& jobs, const std::function<void()>& finished,
                   const std::stop_token& stop) {
        const CircuitSimulationOptions check = confirmationRun();
        const SupplyRunRequest run = chosenCircuitRuns(check).front();
        SimulatedSupplyOptions options;
        options.stopTime = run.stopTime;
        options.settlingTolerance = check.settlingTolerance;
        // Every slot starts empty and is filled by job index, so the results keep the jobs' order
        // whichever ends first, and a job that fails simply leaves its slot empty.
        std::vector<std::optional<ChainNumbers>> numbers(jobs.size());
        // Calling an empty std::function throws, so a caller that wants no notice is allowed for
        // here.
        const auto ended = [&finished] {
            if (finished) {
                finished();
            }
        };
        const auto request = [&](std::size_t i) -> std::optional<EngineRequest> {
            // A refused circuit yields no request to run, so its end is reported here to keep the
            // caller's count of finished jobs complete.
            if (!checkCircuitSimulation(jobs[i].circuit, check).empty()) {
                ended();
                return std::nullopt;
            }
            return circuitRunRequest(jobs[i].circuit, run.kind, options);
        };
        const auto done = [&](std::size_t i, EngineJobResult&& result) {
            const SimulationJob& job = jobs[i];
            if (result.failure == EngineJobFailure::None) {
                const CircuitRunOutcome outcome = circuitRunOutcome(
                    job.circuit, run,
                    circuitSettlingRule(job.circuit, run, options.settlingTolerance),
                    std::move(result.result));
                numbers[i] = confirmedNumbers(job.targets, job.parts, job.circuit, outcome);
            }
            // Reported for failed jobs too, and only after the slot has been written.
            ended();
        };
        // The two callbacks refer to locals of this call, so they may not be used once run has
        // returned.
        pool.run(jobs.size(), request, done, stop);
        return numbers;
    };
}

}  // namespace kivet
