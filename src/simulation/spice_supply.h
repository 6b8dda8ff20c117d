// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/part_stresses.h"
#include "simulation/supply_measurements.h"
#include "simulation/supply_netlist.h"
#include "state/design_state.h"
#include "supply/spice_engine.h"

namespace kivet {

struct SupplyRunOutcome;

struct SupplySimulationOptions {
    // Which runs, in this order.
    bool quiescent = true;
    bool harmonic = true;
    bool noLoad = true;
    double harmonicFrequency = 10.0;     // Hz
    double stopTime = kDefaultStopTime;  // s of simulated time, the limit of each run
    // End a run as soon as its data show it settled (see SettlingRule), or a no-load run its
    // rating known (see noLoadRatingKnown), rather than at the limit.
    bool stopWhenSettled = true;
    double settlingTolerance = kDefaultSettlingTolerance;
    RectifierModel rectifier;  // how each anode conducts
    HalfWinding winding;       // what stands between each half-winding and its anode

    // Called on the worker or the engine's thread; see SpiceRunHooks.
    std::function<void(SupplyRunKind, const SpiceProgress&)> progress;
    // Called on the calling thread as soon as a run has ended, measured or not, in the order of
    // the runs. It may take what it needs of the outcome (the traces, above all): the outcome
    // that simulateSupply returns keeps what it leaves.
    std::function<void(SupplyRunOutcome& outcome)> runEnded;
    std::function<void(std::string_view line)> log;
    std::stop_token stopToken;  // cancels the run going on and the ones after it
};

struct SupplyRunOutcome {
    SupplyRunRequest request;
    SpiceRunStatus status = SpiceRunStatus::Failed;
    SimulationMessage message;  // why the run failed or was cancelled
    // The engine's own account of it and the lines behind that, for its log.
    SimulationMessage engineMessage;
    std::vector<SimulationMessage> engineDetails;
    SupplyMeasurements measurements;  // when status is Finished or Stopped
    // The full traces from switch-on, at the solver's time points; thin them for display with
    // thinPiece (chart/curve_points.h).
    std::vector<double> time;
    std::vector<double> outputVoltage;
    std::vector<double> chokeCurrent;
    std::vector<double> cathodeVoltage;  // V at the valves' cathode, for their reverse voltage
    // V at each valve's anode, when a half-winding's resistance or inductance stands between the
    // winding and its valve (windingInAnodePath); empty otherwise, as the anodes are then the
    // windings' sources.
    std::array<std::vector<double>, 2> anodeVoltage;
};

// A measured run as the part checks read it; its spans view the outcome's traces, which must
// outlive it.
PartStressRun partStressRun(const SupplyRunOutcome& outcome);

struct SupplySimulation {
    SimulationMessage message;  // an input the runs cannot take: then nothing ran
    std::vector<SupplyRunOutcome> runs;
};

// The runs the options choose, in the order they run.
std::vector<SupplyRunRequest> chosenRuns(const SupplySimulationOptions& options);

// Checks every input of every chosen run; empty when all can be simulated. simulateSupply runs
// nothing when this speaks, so a window may ask it first to refuse at once.
SimulationMessage checkSupplySimulation(const DesignState& record,
                                        const SupplySimulationOptions& options);

// Simulates the supply of the record: each chosen run from switch-on, one after the other, each
// measured from its full vectors. Every input is checked first and nothing runs if one fails. A
// cancelled or failed run ends the sequence. This is the one place that decides which runs run,
// in which order, and what ends them.
//
// Blocks for seconds. A window copies the record on the GUI thread (it is taken by value for
// that reason) and calls this on a thread of its own with that thread's stop token in the
// options (simulation/simulation_runner_qt.h).
SupplySimulation simulateSupply(DesignState record, const SupplySimulationOptions& options,
                                SpiceEngine& engine = SpiceEngine::instance());

}  // namespace kivet
