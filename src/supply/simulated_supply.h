// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "supply/circuit_simulation.h"
#include "supply/circuit_stresses.h"
#include "supply/engine_pool.h"
#include "supply/mains_corners.h"
#include "supply/supply_tolerances.h"

namespace kivet {

// The mains corners and the tolerance samples confirmed by the simulation: the very circuits the
// analysis takes (cornerCircuit, sampleCircuit: the same seed and index give the same parts), each
// simulated from switch-on through the engine pool, with the load and with none, and reduced to
// what the analysis gives as its results come in: each node's mean and ripple under load, and the
// stresses of both runs (circuitStresses). The runs of one circuit are jobs 2i (under load) and
// 2i + 1 (no load) of the pool; the traces are dropped as soon as they are measured, so that the
// parent holds one run's vectors per worker at most, whatever the number of circuits.

inline constexpr std::array<SupplyRunKind, 2> kSimulatedRuns{SupplyRunKind::Quiescent,
                                                             SupplyRunKind::NoLoad};

struct SimulatedSupplyOptions {
    double stopTime = kDefaultStopTime;  // s of simulated time, each run's limit
    double settlingTolerance = kDefaultSettlingTolerance;
};

// Why a circuit has no simulated figures: the first of its runs that failed.
struct SimulatedFailure {
    SupplyRunKind run = SupplyRunKind::Quiescent;
    EngineJobFailure failure = EngineJobFailure::None;  // None: the engine itself failed
    SpiceRunStatus status = SpiceRunStatus::Failed;     // the engine's, when failure is None
    SimulationMessage message;                          // the pool's or the engine's account
    std::vector<SupplyProblem> problems;  // the sampled circuit could not be simulated at all
};

// The request of one run of a circuit, as the pool sends it: the netlist, the vectors the
// measurements read, and the chain's settling rule to end it once every node has settled.
EngineRequest circuitRunRequest(const SupplyCircuit& circuit, SupplyRunKind kind,
                                const SimulatedSupplyOptions& options);

struct SimulatedCorner {
    MainsCorner corner = MainsCorner::Nominal;
    double halfWindingVoltage = 0.0;  // V RMS the corner was simulated at
    bool computed = false;
    std::optional<SimulatedFailure> failure;  // when it ran and did not compute
    std::array<CircuitMeasurements, 2> runs;  // in kSimulatedRuns order, when computed
    CircuitStresses stresses;
};

struct SimulatedCorners {
    std::vector<SupplyProblem> problems;  // of the nominal circuit: then nothing ran
    bool cancelled = false;
    std::array<SimulatedCorner, kMainsCornerCount> corners;  // in kMainsCorners order
    CornerTables tables;  // judged as the analysis' (judgeCorners)
};

// Called as each circuit's runs have all ended, on the calling thread, `done` rising by one.
using SimulationProgress = std::function<void(std::size_t done, std::size_t total)>;

SimulatedCorners simulateCorners(const SupplyCircuit& circuit, const SupplyLimits& limits,
                                 EnginePool& pool, const SimulatedSupplyOptions& options = {},
                                 const SimulationProgress& progress = {},
                                 const std::stop_token& stop = {});

struct SimulatedSampleFailure {
    std::size_t sample = 0;
    SimulatedFailure failure;
};

struct SimulatedMonteCarlo {
    // As the analysis' runMonteCarlo gives it, the stresses by kind, then part; options.workers
    // has no say (the pool's workers run the samples).
    MonteCarloResult result;
    std::vector<SupplyProblem> problems;           // the nominal circuit's runs: then nothing ran
    std::vector<SimulatedSampleFailure> failures;  // by sample, each failed sample's account
};

SimulatedMonteCarlo simulateMonteCarlo(const SupplyCircuit& circuit, const ToleranceTable& table,
                                       const SupplyLimits& limits, const MonteCarloOptions& options,
                                       EnginePool& pool,
                                       const SimulatedSupplyOptions& simulation = {},
                                       const SimulationProgress& progress = {},
                                       const std::stop_token& stop = {});

}  // namespace kivet
