// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_simulation.h"

#include <cmath>
#include <utility>

#include "supply/circuit_netlist.h"

namespace kivet {
namespace {

// Turns the chosen runs of a circuit into simulated and measured outcomes. simulateCircuit first
// collects the problems, then for each request sets up the settling rule and the engine's hooks,
// has the netlist rendered and run, and hands the raw result to circuitRunOutcome, which completes
// the traces and measures them. The check and the simulation both take their requests from
// chosenCircuitRuns, so what runs is what was checked. The runs follow one another on the caller's
// thread.
bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

// A request's position here is the index that progress reports: with the harmonic run switched
// off, the no-load run has index 1, not 2.
std::vector<SupplyRunRequest> chosenCircuitRuns(const CircuitSimulationOptions& options) {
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

std::vector<SupplyProblem> checkCircuitSimulation(const SupplyCircuit& circuit,
                                                  const CircuitSimulationOptions& options) {
    // The run checks below divide by the mains frequency and ask for the circuit's solver step, so
    // they wait until the supply itself has passed.
    std::vector<SupplyProblem> problems = validateSupply(circuit);
    if (!problems.empty()) {
        return problems;
    }
    for (const SupplyRunRequest& request : chosenCircuitRuns(options)) {
        // Tested before circuitMaximumStep is called, as that works with the harmonic's period.
        if (request.kind == SupplyRunKind::Harmonic && !positive(request.harmonicFrequency)) {
            problems.push_back({SupplyProblemKind::RunHarmonicFrequency, {}});
            return problems;
        }
        // The seed's bounds: enough mains periods for the settling rule, few enough steps for
        // the memory every accepted point takes.
        const double shortest = kShortestRunPeriods / circuit.mains.frequency;
        const double longest = kMaximumSteps * circuitMaximumStep(circuit, request);
        // positive() is needed beside the bounds: a NaN is neither below nor above a bound and
        // would pass both comparisons. At 50 Hz the lower bound is kShortestRunPeriods times 20
        // ms.
        if (!positive(request.stopTime) || request.stopTime < shortest ||
            request.stopTime > longest) {
            problems.push_back({SupplyProblemKind::RunStopTime, {}});
            return problems;
        }
    }
    return problems;
}

std::vector<std::string> settlingVectors(const SupplyCircuit& circuit) {
    std::vector<std::string> names;
    for (const std::string& node : chainNodes(circuit)) {
        names.push_back(vectorName(nodeVoltage(node)));
    }
    return names;
}

CircuitRunOutcome circuitRunOutcome(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                    const SettlingRule& rule, SpiceRunResult result) {
    CircuitRunOutcome outcome;
    outcome.request = request;
    outcome.status = result.status;
    outcome.engineMessage = std::move(result.message);
    outcome.engineDetails = std::move(result.details);
    outcome.traces.names = std::move(result.vectors.names);
    outcome.traces.values = std::move(result.vectors.values);
    // Starting from the initial conditions the solver outputs its first step, not the moment
    // of switching on; then every winding crosses zero and nothing holds a charge or a current.
    std::vector<double>* time = nullptr;
    for (std::size_t i = 0; i < outcome.traces.names.size(); ++i) {
        if (outcome.traces.names[i] == kTimeVector) {
            time = &outcome.traces.values[i];
        }
    }
    // Puts a sample of zero in front of the traces, so times of 1e-6 and 2e-6 s become 0, 1e-6 and
    // 2e-6 s. A trace that starts at 0 already is left alone.
    if (time != nullptr && !time->empty() && time->front() > 0.0) {
        // Taken before the loop, because the time vector is itself among those that grow. A vector
        // of another length has no sample per time point and stays as it is.
        const std::size_t count = time->size();
        for (std::vector<double>& values : outcome.traces.values) {
            if (values.size() == count) {
                values.insert(values.begin(), 0.0);
            }
        }
    }
    const bool ran =
        result.status == SpiceRunStatus::Finished || result.status == SpiceRunStatus::Stopped;
    // A run the engine calls good still counts as failed if a needed vector is absent; its
    // measurements then keep their defaults.
    if (ran && missingVectors(circuit, outcome.traces)) {
        outcome.status = SpiceRunStatus::Failed;
    } else if (ran) {
        outcome.measurements = measureCircuitRun(circuit, request, outcome.traces, rule);
    }
    return outcome;
}

CircuitSimulation simulateCircuit(const SupplyCircuit& circuit,
                                  const CircuitSimulationOptions& options, SpiceEngine& engine) {
    CircuitSimulation simulation;
    simulation.problems = checkCircuitSimulation(circuit, options);
    if (!simulation.problems.empty()) {
        return simulation;
    }
    const std::vector<std::string> nodeVectors = settlingVectors(circuit);
    const std::vector<SupplyRunRequest> requests = chosenCircuitRuns(options);
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const SupplyRunRequest& request = requests[index];
        // This reference holds for the whole pass, since the next element is added only in the
        // next one.
        CircuitRunOutcome& outcome = simulation.runs.emplace_back();
        const SettlingRule rule = circuitSettlingRule(circuit, request, options.settlingTolerance);

        SpiceRunHooks hooks;
        hooks.endTime = request.stopTime;
        hooks.stopToken = options.stopToken;
        hooks.log = options.log;
        if (options.progress) {
            hooks.progress = [&options, index](const SpiceProgress& progress) {
                options.progress(index, progress);
            };
        }
        if (options.stopWhenSettled) {
            hooks.checkInterval = rule.window;
            // Holds references to nodeVectors and rule, so both must outlive the engine's run, as
            // they do here.
            hooks.stopWhen = [&nodeVectors, &rule](const SpiceVectorView& vectors) {
                const std::span<const double> time = vectors.find(kTimeVector);
                if (time.empty()) {
                    return false;
                }
                std::vector<std::span<const double>> nodes;
                nodes.reserve(nodeVectors.size());
                for (const std::string& name : nodeVectors) {
                    nodes.push_back(vectors.find(name));
                }
                // A settling time of 0 counts as settled; a negative result means not settled yet.
                return chainSettledSince(time, nodes, rule) >= 0.0;
            };
        }
        outcome = circuitRunOutcome(
            circuit, request, rule,
            engine.run(renderNetlist(buildCircuitNetlist(circuit, request)), hooks));
        // Called for failed and cancelled runs too, and before the traces are dropped. The
        // callback gets the stored outcome itself, so what it moves out is gone from
        // simulation.runs.
        if (options.runEnded) {
            options.runEnded(outcome);
        }
        if (!options.keepTraces) {
            outcome.traces = {};
        }
        // The outcome that ends the sequence stays as the last entry of runs.
        if (outcome.status != SpiceRunStatus::Finished &&
            outcome.status != SpiceRunStatus::Stopped) {
            break;
        }
    }
    return simulation;
}

}  // namespace kivet
