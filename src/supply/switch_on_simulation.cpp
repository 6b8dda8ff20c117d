// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/switch_on_simulation.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "supply/circuit_netlist.h"

namespace kivet {
namespace {

// Runs the cold start on the engine and, when asked, the hot re-start that follows from it, then
// gathers their figures and stresses. simulateSwitchOn checks the supply and the times, builds
// each netlist and hands it to runNetlist, which runs it and returns its traces. The order is
// fixed: the re-start begins from the cold run's last sample, with loads drawn at its settled
// voltages. Each failed step returns early with what was gathered until then.
bool ran(SpiceRunStatus status) {
    return status == SpiceRunStatus::Finished || status == SpiceRunStatus::Stopped;
}

// Runs one netlist until the chain has settled after `settledAfter` or the netlist's stop time.
// The run from switch-on also saves the vectors of its state, which the re-start begins from.
SwitchOnRun runNetlist(const SupplyCircuit& circuit, CircuitNetlist& netlist,
                       const SettlingRule& rule, double settledAfter, bool fromSwitchOn,
                       const SwitchOnSimulationOptions& options, SpiceEngine& engine) {
    if (fromSwitchOn) {
        // The vectors are added to the caller's netlist, before it is rendered, because a state
        // that was not saved could not be read back by stateAt. Those already listed are skipped.
        for (SavedVector& vector : stateVectors(netlist)) {
            if (std::find(netlist.saves.begin(), netlist.saves.end(), vector) ==
                netlist.saves.end()) {
                netlist.saves.push_back(std::move(vector));
            }
        }
    }
    std::vector<std::string> nodeVectors;
    for (const std::string& node : chainNodes(circuit)) {
        nodeVectors.push_back(vectorName(nodeVoltage(node)));
    }
    SpiceRunHooks hooks;
    hooks.endTime = netlist.stopTime;
    hooks.stopToken = options.stopToken;
    hooks.log = options.log;
    // Without this option no stop condition is set and the run is left to reach the netlist's stop
    // time.
    if (options.stopWhenSettled) {
        hooks.checkInterval = rule.window;
        // The hook refers to a local and a parameter of this function, so it must not be called
        // after runNetlist returns.
        hooks.stopWhen = [&nodeVectors, &rule, settledAfter](const SpiceVectorView& vectors) {
            const std::span<const double> time = vectors.find(kTimeVector);
            // A chain can lie flat while it waits for a valve to warm up, so nothing up to the
            // last event may end the run.
            if (time.empty() || time.back() <= settledAfter) {
                return false;
            }
            std::vector<std::span<const double>> nodes;
            nodes.reserve(nodeVectors.size());
            for (const std::string& name : nodeVectors) {
                nodes.push_back(vectors.find(name));
            }
            return chainSettledSince(time, nodes, rule) >= settledAfter;
        };
    }
    SpiceRunResult result = engine.run(renderNetlist(netlist), hooks);
    SwitchOnRun run;
    run.status = result.status;
    run.engineMessage = std::move(result.message);
    run.engineDetails = std::move(result.details);
    run.traces.names = std::move(result.vectors.names);
    run.traces.values = std::move(result.vectors.values);
    // The solver's first point is its first step. At switch-on nothing holds a charge or a
    // current and every winding crosses zero, so the moment itself is all zeros; a run from a
    // state keeps its first step as its first point.
    std::vector<double>* time = nullptr;
    for (std::size_t i = 0; i < run.traces.names.size(); ++i) {
        if (run.traces.names[i] == kTimeVector) {
            time = &run.traces.values[i];
        }
    }
    // A run whose first point is already at 0 gets no second one.
    if (fromSwitchOn && time != nullptr && !time->empty() && time->front() > 0.0) {
        // The count is taken beforehand because the loop also lengthens the time vector, and the
        // later ones would no longer match it.
        const std::size_t count = time->size();
        for (std::vector<double>& values : run.traces.values) {
            if (values.size() == count) {
                values.insert(values.begin(), 0.0);
            }
        }
    }
    // A run that ended well but lacks a needed vector counts as failed, so that gaps are not
    // measured as zeros.
    if (ran(run.status) && missingVectors(circuit, run.traces)) {
        run.status = SpiceRunStatus::Failed;
    }
    return run;
}

}  // namespace

SwitchOnSimulation simulateSwitchOn(const SupplyCircuit& circuit, const SwitchOnTimes& times,
                                    const SwitchOnSimulationOptions& options, SpiceEngine& engine) {
    SwitchOnSimulation simulation;
    simulation.supplyProblems = validateSupply(circuit);
    // The times are checked against the circuit's loads and frequency, so the supply itself has to
    // pass first.
    if (!simulation.supplyProblems.empty()) {
        return simulation;
    }
    simulation.problems = checkSwitchOnTimes(circuit, times);
    if (!simulation.problems.empty()) {
        return simulation;
    }
    const double lastEvent = lastColdEvent(circuit, times);
    // With a last warm-up at 20 s and a settling limit of 15 s, the run goes on to 35 s at most.
    const SupplyRunRequest coldRequest{SupplyRunKind::Quiescent, 10.0,
                                       lastEvent + times.settleLimit};
    // One rule serves both runs, as the stop condition and again in the measurement, so the two
    // judge settling alike.
    const SettlingRule rule = circuitSettlingRule(circuit, coldRequest, options.settlingTolerance);
    SwitchOnDrive coldDrive;
    coldDrive.rectifierWarmup = times.rectifierWarmup;
    coldDrive.loadStart = loadStarts(circuit, times);
    CircuitNetlist coldNetlist = buildCircuitNetlist(circuit, coldRequest, coldDrive);
    simulation.coldRun = runNetlist(circuit, coldNetlist, rule, lastEvent, true, options, engine);
    if (!ran(simulation.coldRun.status)) {
        return simulation;
    }
    const CircuitTraces& coldTraces = simulation.coldRun.traces;
    ColdStart cold = measureColdStart(circuit, times, coldTraces);
    const CircuitMeasurements tail = measureCircuitRun(circuit, coldRequest, coldTraces, rule);
    cold.settled = tail.settled;
    for (const NodeMeasurement& node : tail.nodes) {
        cold.nodeMeans[node.node] = node.mean;
    }
    simulation.cold = cold;
    // Besides the option, this guards the index of the last sample below: size() - 1 would wrap
    // around on an empty trace.
    if (!options.hotRestart || coldTraces.time().empty()) {
        return simulation;
    }

    const double back = mainsReturnTime(circuit, times.offTime);
    const SupplyRunRequest hotRequest{SupplyRunKind::Quiescent, 10.0, back + times.settleLimit};
    SwitchOnDrive hotDrive;
    // Only the mains' return is set, no warm-ups or load starts, since the valves are still hot.
    hotDrive.mainsReturn = back;
    for (const NodeLoad& load : circuit.loads) {
        const auto mean = cold.nodeMeans.find(load.node);
        if (load.quiescentCurrent > 0.0 && mean != cold.nodeMeans.end() && mean->second > 0.0) {
            // The load becomes the resistance it is at its settled voltage: 250 V at 0.05 A gives
            // 5000 ohms. A load without a positive current or mean gets no entry.
            hotDrive.hotLoadResistance[load.name] = mean->second / load.quiescentCurrent;
        }
    }
    // The cold run's last sample is the moment of switch-off, time 0 of the re-start. The cold
    // netlist is used because its cards name the vectors that were saved.
    hotDrive.initialConditions = stateAt(coldNetlist, coldTraces, coldTraces.time().size() - 1);
    CircuitNetlist hotNetlist = buildCircuitNetlist(circuit, hotRequest, hotDrive);
    // Settling counts from the mains' return, and no row of zeros is put in front, since this run
    // starts from a charged state.
    simulation.restartRun = runNetlist(circuit, hotNetlist, rule, back, false, options, engine);
    if (!ran(simulation.restartRun.status)) {
        return simulation;
    }
    HotRestart hot = measureHotRestart(circuit, back, simulation.restartRun.traces);
    hot.settled =
        measureCircuitRun(circuit, hotRequest, simulation.restartRun.traces, rule).settled;
    simulation.hot = hot;
    // The stresses need both runs: with the cold start alone they stay unset.
    simulation.stresses = switchOnStresses(cold, hot);
    return simulation;
}

}  // namespace kivet
