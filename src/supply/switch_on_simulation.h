// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "supply/circuit_measurements.h"
#include "supply/spice_engine.h"
#include "supply/switch_on.h"
#include "supply/window_statistics.h"

namespace kivet {

struct SwitchOnSimulationOptions {
    // The cold start always runs: the hot re-start begins where it settled.
    bool hotRestart = true;
    // End a run once the chain shows it settled after the run's last event, rather than at its
    // limit (the last event and SwitchOnTimes::settleLimit).
    bool stopWhenSettled = true;
    double settlingTolerance = kDefaultSettlingTolerance;
    std::function<void(std::string_view line)> log;
    std::stop_token stopToken;  // cancels the run going on and the one after it
};

struct SwitchOnRun {
    SpiceRunStatus status = SpiceRunStatus::Failed;
    SimulationMessage engineMessage;  // the engine's own account, for a log
    std::vector<SimulationMessage> engineDetails;
    CircuitTraces traces;  // the cold start's from switch-on, the re-start's from switch-off
};

struct SwitchOnSimulation {
    // What cannot be run: then nothing ran.
    std::vector<SupplyProblem> supplyProblems;
    std::vector<SwitchOnProblem> problems;
    SwitchOnRun coldRun;
    std::optional<ColdStart> cold;  // when the cold run finished or settled
    SwitchOnRun restartRun;
    std::optional<HotRestart> hot;             // when the re-start ran and finished or settled
    std::optional<SwitchOnStresses> stresses;  // when both are there
};

// The cold start: the supply switched on with everything discharged and cold, the rectifier's
// emission coming up over its warm-up, each load drawing from the end of its own; it runs until
// the chain has settled after the last of them. The hot re-start: from the cold start's last
// moment, the mains off for the off time and back at a crest, the rectifier still fully emitting
// and each load, its valves still hot, the resistance that drew its current at its node's settled
// voltage (so that the loads discharge the capacitors as the voltage falls, as valves do, and
// never below zero); it runs until the chain has settled after the mains' return.
//
// The re-start is a run of its own that starts from the cold run's last state, every capacitor's
// voltage and every inductor's current taken card by card from that run's traces, rather than
// one run with the mains gated off and on: the cold start's warm-ups (up to minutes) are not run
// again, so the re-start costs the off time and its own settling alone, and the two runs each
// keep their own time base (switch-on, switch-off). The off period is in the re-start run, not a
// run of its own: the mains is gated in the netlist, which keeps the loads' and the bleeders'
// discharge and the return in one solution.
//
// Blocks for seconds: call it on a thread of its own.
SwitchOnSimulation simulateSwitchOn(const SupplyCircuit& circuit, const SwitchOnTimes& times,
                                    const SwitchOnSimulationOptions& options = {},
                                    SpiceEngine& engine = SpiceEngine::instance());

}  // namespace kivet
