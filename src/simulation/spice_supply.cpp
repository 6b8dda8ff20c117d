// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/spice_supply.h"
#include "state/translatable.h"

#include <utility>

namespace kivet {
namespace {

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

// Moves the named vectors out of the engine's result; false when one is missing.
bool takeTraces(SpiceVectors& vectors, SupplyTraces& traces) {
    const std::pair<std::string_view, std::vector<double>*> wanted[] = {
        {kTimeVector, &traces.time},
        {kOutputVoltageVector, &traces.outputVoltage},
        {kChokeCurrentVector, &traces.chokeCurrent},
        {kValveCurrentVectorA, &traces.valveCurrentA},
        {kValveCurrentVectorB, &traces.valveCurrentB},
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

}  // namespace

SupplySimulation simulateSupply(DesignState record, const SupplySimulationOptions& options,
                                SpiceEngine& engine) {
    SupplySimulation simulation;
    const std::vector<SupplyRunRequest> requests = chosenRuns(options);
    for (const SupplyRunRequest& request : requests) {
        if (std::string problem = validateSimulationInputs(record, request, options.rectifier);
            !problem.empty()) {
            simulation.message = std::move(problem);
            return simulation;
        }
    }

    for (const SupplyRunRequest& request : requests) {
        SupplyRunOutcome& outcome = simulation.runs.emplace_back();
        outcome.request = request;
        const SettlingRule rule = settlingRuleFor(record, request, options.settlingTolerance);

        SpiceRunHooks hooks;
        hooks.endTime = request.stopTime;
        hooks.stopToken = options.stopToken;
        hooks.log = options.log;
        if (options.progress) {
            hooks.progress = [&options, kind = request.kind](const SpiceProgress& progress) {
                options.progress(kind, progress);
            };
        }
        if (options.stopWhenSettled) {
            hooks.checkInterval = rule.window;
            hooks.stopWhen = [&rule](const SpiceVectors& vectors) {
                const std::vector<double>* time = vectors.find(kTimeVector);
                const std::vector<double>* output = vectors.find(kOutputVoltageVector);
                return time != nullptr && output != nullptr &&
                       settledSince(*time, *output, rule) >= 0.0;
            };
        }

        SpiceRunResult result =
            engine.run(buildSupplyNetlist(record, request, options.rectifier), hooks);
        outcome.status = result.status;
        outcome.message = std::move(result.message);
        SupplyTraces traces;
        if (std::vector<double>* cathode = result.vectors.find(kCathodeVoltageVector)) {
            outcome.cathodeVoltage = std::move(*cathode);
        }
        const bool complete = takeTraces(result.vectors, traces);
        if (complete && (result.status == SpiceRunStatus::Finished ||
                         result.status == SpiceRunStatus::Stopped)) {
            outcome.measurements = measureSupplyRun(traces, record, request, rule);
        } else if (!complete && (result.status == SpiceRunStatus::Finished ||
                                 result.status == SpiceRunStatus::Stopped)) {
            outcome.status = SpiceRunStatus::Failed;
            outcome.message =
                KIVET_TRANSLATE_NOOP("CoreText", "Модель не выдала всех нужных величин");
        }
        outcome.time = std::move(traces.time);
        outcome.outputVoltage = std::move(traces.outputVoltage);
        outcome.chokeCurrent = std::move(traces.chokeCurrent);
        // The switch-on sample takeTraces adds: the cathode starts at zero like every node.
        if (outcome.cathodeVoltage.size() + 1 == outcome.time.size()) {
            outcome.cathodeVoltage.insert(outcome.cathodeVoltage.begin(), 0.0);
        }
        if (outcome.status != SpiceRunStatus::Finished &&
            outcome.status != SpiceRunStatus::Stopped) {
            break;
        }
    }
    return simulation;
}

}  // namespace kivet
