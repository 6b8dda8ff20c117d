// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "supply/circuit_measurements.h"
#include "supply/simulation_texts.h"
#include "supply/spice_engine.h"
#include "supply/spice_run.h"
#include "supply/supply_circuit.h"
#include "supply/window_statistics.h"

namespace kivet {

struct CircuitRunOutcome;

struct CircuitSimulationOptions {
    // Which runs, in this order.
    bool quiescent = true;
    bool harmonic = true;
    bool noLoad = true;
    double harmonicFrequency = 10.0;  // Hz
    double stopTime = 20.0;           // s of simulated time, the limit of each run
    // End a run as soon as every node of the chain shows it settled, rather than at the limit.
    bool stopWhenSettled = true;
    double settlingTolerance = kDefaultSettlingTolerance;
    std::function<void(std::string_view line)> log;
    // Run `index` of the chosen ones has simulated so far: at each whole percent of its limit.
    std::function<void(std::size_t index, const SpiceProgress& progress)> progress;
    // Each run as soon as it has been measured, on the thread that simulates: a caller that
    // takes what it needs of the traces (and leaves keepTraces false) spares the memory of
    // holding every run's.
    std::function<void(CircuitRunOutcome& outcome)> runEnded;
    bool keepTraces = true;
    std::stop_token stopToken;  // cancels the run going on and the ones after it
};

struct CircuitRunOutcome {
    SupplyRunRequest request;
    SpiceRunStatus status = SpiceRunStatus::Failed;
    SimulationMessage engineMessage;  // the engine's own account, for a log
    std::vector<SimulationMessage> engineDetails;
    CircuitMeasurements measurements;  // when status is Finished or Stopped
    CircuitTraces traces;              // every saved vector from switch-on
};

struct CircuitSimulation {
    std::vector<SupplyProblem> problems;  // what the runs cannot take: then nothing ran
    std::vector<CircuitRunOutcome> runs;
};

// The runs the options choose, in the order they run.
std::vector<SupplyRunRequest> chosenCircuitRuns(const CircuitSimulationOptions& options);

// The supply's problems and those of the chosen runs; empty when all can be simulated.
std::vector<SupplyProblem> checkCircuitSimulation(const SupplyCircuit& circuit,
                                                  const CircuitSimulationOptions& options);

// The vectors of the chain's nodes, which a run watches to end once they have settled.
std::vector<std::string> settlingVectors(const SupplyCircuit& circuit);

// One run's outcome from what the engine gave: the traces from switch-on, measured over the
// whole circuit when the run ended well and gave every vector the measurements need (else
// Failed). simulateCircuit and the engine pool's runs (supply/simulated_supply.h) both end here.
CircuitRunOutcome circuitRunOutcome(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                    const SettlingRule& rule, SpiceRunResult result);

// Simulates each chosen run of the circuit from switch-on and measures it over the whole circuit.
// Nothing runs when a check fails; a cancelled or failed run ends the sequence. Blocks for
// seconds: call it on a thread of its own.
CircuitSimulation simulateCircuit(const SupplyCircuit& circuit,
                                  const CircuitSimulationOptions& options,
                                  SpiceEngine& engine = SpiceEngine::instance());

}  // namespace kivet
