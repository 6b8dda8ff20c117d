// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/spice_engine.h"
#include "simulation/supply_measurements.h"
#include "simulation/supply_netlist.h"
#include "state/design_state.h"

namespace kivet {

struct SupplySimulationOptions {
    // Which runs, in this order.
    bool quiescent = true;
    bool harmonic = true;
    bool noLoad = true;
    double harmonicFrequency = 10.0;  // Hz
    double stopTime = 20.0;           // s of simulated time, the limit of each run
    // End a run as soon as its data show it settled (see SettlingRule) rather than at the limit.
    bool stopWhenSettled = true;
    double settlingTolerance = kDefaultSettlingTolerance;
    RectifierModel rectifier;  // how each anode conducts

    // Called on the worker or the engine's thread; see SpiceRunHooks.
    std::function<void(SupplyRunKind, const SpiceProgress&)> progress;
    std::function<void(std::string_view line)> log;
    std::stop_token stopToken;  // cancels the run going on and the ones after it
};

struct SupplyRunOutcome {
    SupplyRunRequest request;
    SpiceRunStatus status = SpiceRunStatus::Failed;
    std::string message;              // when the run failed or was cancelled
    SupplyMeasurements measurements;  // when status is Finished or Stopped
    // The full traces from switch-on, at the solver's time points; thin them for display with
    // thinForDisplay.
    std::vector<double> time;
    std::vector<double> outputVoltage;
    std::vector<double> chokeCurrent;
    std::vector<double> cathodeVoltage;  // V at the valves' cathode, for their reverse voltage
};

struct SupplySimulation {
    std::string message;  // an input the runs cannot take: then nothing ran
    std::vector<SupplyRunOutcome> runs;
};

// Simulates the supply of the record: each chosen run from switch-on, one after the other, each
// measured from its full vectors. Every input is checked first and nothing runs if one fails. A
// cancelled or failed run ends the sequence.
//
// Blocks for seconds. A window copies the record on the GUI thread (it is taken by value for
// that reason), starts a std::jthread that calls this with the jthread's stop token in the
// options, forwards progress and log lines to the GUI thread with queued calls, and hands the
// result over the same way when the call returns. Closing the window requests a stop and joins.
SupplySimulation simulateSupply(DesignState record, const SupplySimulationOptions& options,
                                SpiceEngine& engine = SpiceEngine::instance());

}  // namespace kivet
