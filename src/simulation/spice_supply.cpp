// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/spice_supply.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <utility>

#include "state/field_text.h"
#include "supply/rectifier_model.h"
#include "supply/seed_circuit.h"

namespace kivet {
namespace {

std::string timeText(double seconds) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, seconds, std::chars_format::general, 6);
    return std::string(text, static_cast<std::size_t>(written.ptr - text));
}

// Why a run ended without its result, from what is known of it rather than from the engine's
// words, which go to the log as they are.
SimulationMessage failureOf(const SpiceRunResult& result, const SpiceEngine& engine,
                            int loadsBefore) {
    switch (result.status) {
        case SpiceRunStatus::Finished:
        case SpiceRunStatus::Stopped:
            return {};
        case SpiceRunStatus::Cancelled:
            return simulationMessage(SimulationText::RunCancelled);
        case SpiceRunStatus::Busy:
            return simulationMessage(SimulationText::RunBusy);
        case SpiceRunStatus::Failed:
            break;
    }
    if (!engine.loaded()) {
        // Unloaded after a fatal error, or never loaded at all.
        return simulationMessage(engine.loadCount() > loadsBefore || loadsBefore > 0
                                     ? SimulationText::RunEngineCrashed
                                     : SimulationText::RunLibraryUnavailable);
    }
    const std::vector<double>* time = result.vectors.find(kTimeVector);
    const double reached = time != nullptr && !time->empty() ? time->back() : 0.0;
    return simulationMessage(SimulationText::RunSolverStopped, {timeText(reached)});
}

// Moves the named vectors out of the engine's result; false when one is missing.
bool takeTraces(SpiceVectors& vectors, const SeedVectors& names, SupplyTraces& traces) {
    const std::pair<std::string_view, std::vector<double>*> wanted[] = {
        {kTimeVector, &traces.time},
        {names.output, &traces.outputVoltage},
        {names.choke, &traces.chokeCurrent},
        {names.valveCurrent[0], &traces.valveCurrentA},
        {names.valveCurrent[1], &traces.valveCurrentB},
    };
    for (const auto& [name, target] : wanted) {
        std::vector<double>* found = vectors.find(name);
        if (found == nullptr) {
            return false;
        }
        *target = std::move(*found);
    }
    // Starting from the initial conditions ("uic") the solver outputs its first step, not the
    // moment of switching on. That moment is known exactly: the windings cross zero, and the
    // netlist starts the capacitor and the choke at zero, so no current flows anywhere.
    if (!traces.time.empty() && traces.time.front() > 0.0) {
        for (const auto& [name, target] : wanted) {
            target->insert(target->begin(), 0.0);
        }
    }
    return true;
}

// Drops the samples after `end`. The engine halts a run some steps after it was asked to, how
// many depending on when its thread notices; a run ended early keeps exactly what it was judged
// on, so that the same inputs measure the same, bit for bit, every time.
void cutAfter(SpiceVectors& vectors, double end) {
    const std::vector<double>* time = vectors.find(kTimeVector);
    if (time == nullptr) {
        return;
    }
    const auto kept =
        static_cast<std::size_t>(std::upper_bound(time->begin(), time->end(), end) - time->begin());
    for (std::vector<double>& values : vectors.values) {
        if (values.size() > kept) {
            values.resize(kept);
        }
    }
}

}  // namespace

std::vector<SupplyRunRequest> chosenRuns(const SupplySimulationOptions& options) {
    std::vector<SupplyRunRequest> requests;
    const auto add = [&](bool wanted, SupplyRunKind kind) {
        if (wanted) {
            requests.push_back(SupplyRunRequest{kind, options.harmonicFrequency, options.stopTime});
        }
    };
    add(options.quiescent, SupplyRunKind::Quiescent);
    add(options.harmonic, SupplyRunKind::Harmonic);
    add(options.noLoad, SupplyRunKind::NoLoad);
    return requests;
}

SimulationMessage checkSupplySimulation(const DesignState& record,
                                        const SupplySimulationOptions& options) {
    for (const SupplyRunRequest& request : chosenRuns(options)) {
        if (SimulationMessage problem =
                validateSimulationInputs(record, request, options.rectifier, options.winding);
            !problem.empty()) {
            return problem;
        }
    }
    return {};
}

SupplySimulation simulateSupply(DesignState record, const SupplySimulationOptions& options,
                                SpiceEngine& engine) {
    SupplySimulation simulation;
    simulation.message = checkSupplySimulation(record, options);
    if (!simulation.message.empty()) {
        return simulation;
    }
    const std::vector<SupplyRunRequest> requests = chosenRuns(options);
    // Settling and the no-load bound judge the circuit as simulated: a rectifier drawn by its own
    // law leaves its share R3 out of the linear R, which damps the filter less, and a half-winding
    // described by its datasheet puts its own resistance and leakage inductance in the path.
    DesignState circuit = record;
    circuit.resistance =
        toFloat32(conductingPathResistance(options.rectifier, record, options.winding));
    circuit.inductance = toFloat32(static_cast<double>(record.inductance) +
                                   options.winding.leakageInductance.value_or(0.0));
    const SeedVectors names = seedVectors(seedCircuit(record, options.rectifier, options.winding));

    for (const SupplyRunRequest& requested : requests) {
        SupplyRunOutcome& outcome = simulation.runs.emplace_back();
        outcome.request = requested;
        outcome.request.stopTime = runStopTime(record, requested);
        const SupplyRunRequest& request = outcome.request;
        const SettlingRule rule = settlingRuleFor(circuit, request, options.settlingTolerance);

        SpiceRunHooks hooks;
        hooks.endTime = request.stopTime;
        hooks.stopToken = options.stopToken;
        hooks.log = options.log;
        if (options.progress) {
            hooks.progress = [&options, kind = request.kind](const SpiceProgress& progress) {
                options.progress(kind, progress);
            };
        }
        RunEndCheck endCheck(circuit, request, rule);
        // The simulated time of the sample the run was judged over when it was asked to stop.
        double decidedAt = -1.0;
        if (options.stopWhenSettled) {
            hooks.checkInterval = endCheck.interval();
            hooks.stopWhen = [&endCheck, &decidedAt, &names](const SpiceVectorView& vectors) {
                if (decidedAt >= 0.0) {
                    return true;  // the first decision stands; the engine is halting the run
                }
                const std::span<const double> time = vectors.find(kTimeVector);
                const std::span<const double> output = vectors.find(names.output);
                const std::span<const double> choke = vectors.find(names.choke);
                const bool stop = !time.empty() && !output.empty() && !choke.empty() &&
                                  endCheck(time, output, choke);
                if (stop) {
                    decidedAt = time.back();
                }
                return stop;
            };
        }

        const int loadsBefore = engine.loadCount();
        SpiceRunResult result = engine.run(
            buildSupplyNetlist(record, request, options.rectifier, options.winding), hooks);
        outcome.status = result.status;
        outcome.message = failureOf(result, engine, loadsBefore);
        outcome.engineMessage = std::move(result.message);
        outcome.engineDetails = std::move(result.details);
        if (result.status == SpiceRunStatus::Stopped && decidedAt >= 0.0) {
            cutAfter(result.vectors, decidedAt);
        }
        SupplyTraces traces;
        if (std::vector<double>* cathode = result.vectors.find(names.cathode)) {
            outcome.cathodeVoltage = std::move(*cathode);
        }
        if (windingInAnodePath(options.winding)) {
            for (std::size_t valve = 0; valve < 2; ++valve) {
                if (std::vector<double>* anode = result.vectors.find(names.anodeVoltage[valve])) {
                    outcome.anodeVoltage[valve] = std::move(*anode);
                }
            }
        }
        const bool complete = takeTraces(result.vectors, names, traces);
        if (complete && (result.status == SpiceRunStatus::Finished ||
                         result.status == SpiceRunStatus::Stopped)) {
            outcome.measurements = measureSupplyRun(traces, circuit, request, rule);
            if (result.status == SpiceRunStatus::Stopped) {
                outcome.measurements.end = endCheck.reason();
            }
        } else if (!complete && (result.status == SpiceRunStatus::Finished ||
                                 result.status == SpiceRunStatus::Stopped)) {
            outcome.status = SpiceRunStatus::Failed;
            outcome.message = simulationMessage(SimulationText::RunMissingVectors);
        }
        // The engine's vectors and the valve currents are measured: let them go before the next
        // run allocates its own.
        result.vectors = {};
        outcome.time = std::move(traces.time);
        outcome.outputVoltage = std::move(traces.outputVoltage);
        outcome.chokeCurrent = std::move(traces.chokeCurrent);
        // The switch-on sample takeTraces adds: the cathode starts at zero like every node.
        for (std::vector<double>* node :
             {&outcome.cathodeVoltage, &outcome.anodeVoltage[0], &outcome.anodeVoltage[1]}) {
            if (node->size() + 1 == outcome.time.size()) {
                node->insert(node->begin(), 0.0);
            }
        }
        traces = {};
        const bool goOn =
            outcome.status == SpiceRunStatus::Finished || outcome.status == SpiceRunStatus::Stopped;
        if (options.runEnded) {
            options.runEnded(outcome);
        }
        if (!goOn) {
            break;
        }
    }
    return simulation;
}

PartStressRun partStressRun(const SupplyRunOutcome& outcome) {
    return {outcome.request,
            outcome.measurements,
            outcome.time,
            outcome.chokeCurrent,
            outcome.cathodeVoltage,
            outcome.outputVoltage,
            {outcome.anodeVoltage[0], outcome.anodeVoltage[1]}};
}

}  // namespace kivet
