// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/simulated_supply.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "supply/circuit_netlist.h"

namespace kivet {
namespace {

// Simulates a circuit's mains corners or tolerance samples, two runs for each circuit, through an
// engine pool, and reduces them to node figures, stresses and verdicts. Both entry points check
// the nominal circuit first, then hand simulateCircuits a function that builds circuit i and a
// reduction that stores what its runs measured. The reductions write by circuit index, and what
// they append or key is put in order afterwards, so the order in which runs end leaves no trace in
// the results. The tables and statistics are completed once the pool has returned. NaN marks a
// sample's figure that was not computed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The checks must cover the same kinds of run as kSimulatedRuns, under load and without it; a
// change to that array needs these flags changed too.
CircuitSimulationOptions runOptions(const SimulatedSupplyOptions& options) {
    CircuitSimulationOptions o;
    o.quiescent = true;
    o.harmonic = false;
    o.noLoad = true;
    o.stopTime = options.stopTime;
    o.settlingTolerance = options.settlingTolerance;
    return o;
}

// Used both to build a run's request and to read its outcome, so that the kind and the time limit
// agree on both sides.
SupplyRunRequest runOf(SupplyRunKind kind, const SimulatedSupplyOptions& options) {
    SupplyRunRequest request;
    request.kind = kind;
    request.stopTime = options.stopTime;
    return request;
}

// Both runs of one circuit, or why it has none.
struct CircuitRuns {
    // When set, the measurements beside it are not to be used: one run may have succeeded while
    // the other failed.
    std::optional<SimulatedFailure> failure;
    std::array<CircuitMeasurements, kSimulatedRuns.size()> runs;
};

using CircuitSource = std::function<SupplyCircuit(std::size_t)>;
using CircuitReduction = std::function<void(std::size_t, const SupplyCircuit&, CircuitRuns&&)>;

// Circuits 0 ... count - 1 through the pool, each reduced by `reduce` as soon as both of its runs
// have ended, and its runs' traces dropped then.
EnginePoolRun simulateCircuits(std::size_t count, const CircuitSource& circuitOf, EnginePool& pool,
                               const SimulatedSupplyOptions& options,
                               const CircuitReduction& reduce, const SimulationProgress& progress,
                               const std::stop_token& stop) {
    constexpr std::size_t kRuns = kSimulatedRuns.size();
    struct Pending {
        // Marks failed runs as well as measured ones; a circuit is reduced when both flags are
        // set.
        std::array<bool, kRuns> ended{};
        CircuitRuns runs;
    };
    // Only the circuits whose runs are going on: at most one per worker, and one more.
    std::map<std::size_t, Pending> pending;
    std::size_t done = 0;
    // Every run's end passes through here, whether refused by the check, failed or measured.
    // Nothing locks the pending map or the counters, so the pool has to make its callbacks one at
    // a time.
    const auto endRun = [&](std::size_t job, std::optional<SimulatedFailure> failure,
                            CircuitMeasurements measured) {
        // Jobs come in pairs: job 7 is circuit 7 / 2 = 3, run 7 % 2 = 1, the one without load.
        const std::size_t index = job / kRuns;
        const std::size_t run = job % kRuns;
        Pending& p = pending[index];
        p.ended[run] = true;
        // Of two failed runs the first in kSimulatedRuns speaks, whichever ended first.
        if (failure && (!p.runs.failure || run == 0)) {
            p.runs.failure = std::move(failure);
        } else if (!failure) {
            // A failure of run 1 that comes after run 0's enters neither branch and is dropped.
            p.runs.runs[run] = std::move(measured);
        }
        if (std::all_of(p.ended.begin(), p.ended.end(), [](bool e) { return e; })) {
            // The circuit is built again from its index instead of being kept, so circuitOf must
            // give the same circuit each time. The runs are moved out before the erase below,
            // which ends the life of p.
            reduce(index, circuitOf(index), std::move(p.runs));
            pending.erase(index);
            ++done;
            if (progress) {
                progress(done, count);
            }
        }
    };
    const CircuitSimulationOptions check = runOptions(options);
    const auto request = [&](std::size_t job) -> std::optional<EngineRequest> {
        const SupplyCircuit circuit = circuitOf(job / kRuns);
        const SupplyRunKind kind = kSimulatedRuns[job % kRuns];
        // A scaled or sampled circuit can leave the permitted ranges though the nominal one
        // passed, so each is checked on its own.
        std::vector<SupplyProblem> problems = checkCircuitSimulation(circuit, check);
        if (!problems.empty()) {
            SimulatedFailure failure;
            failure.run = kind;
            failure.problems = std::move(problems);
            // The run is ended here because no engine will answer for it; the empty return tells
            // the pool there is nothing to send.
            endRun(job, std::move(failure), {});
            return std::nullopt;
        }
        return circuitRunRequest(circuit, kind, options);
    };
    const auto finished = [&](std::size_t job, EngineJobResult&& result) {
        const SupplyRunKind kind = kSimulatedRuns[job % kRuns];
        SimulatedFailure failure;
        failure.run = kind;
        if (result.failure != EngineJobFailure::None) {
            failure.failure = result.failure;
            failure.message = std::move(result.message);
            endRun(job, std::move(failure), {});
            return;
        }
        // Circuit, run and settling rule are derived just as in circuitRunRequest, so the result
        // is measured by the terms it was simulated under.
        const SupplyCircuit circuit = circuitOf(job / kRuns);
        const SupplyRunRequest run = runOf(kind, options);
        CircuitRunOutcome outcome = circuitRunOutcome(
            circuit, run, circuitSettlingRule(circuit, run, options.settlingTolerance),
            std::move(result.result));
        // Stopped is a success too: the settling rule ends a run before its time limit once the
        // nodes have settled.
        if (outcome.status != SpiceRunStatus::Finished &&
            outcome.status != SpiceRunStatus::Stopped) {
            // failure.failure stays None here, which tells the reader that the status and the
            // message are the engine's.
            failure.status = outcome.status;
            failure.message = std::move(outcome.engineMessage);
            endRun(job, std::move(failure), {});
            return;
        }
        endRun(job, std::nullopt, std::move(outcome.measurements));
    };
    // The callbacks hold references to this function's locals, so run may return only after the
    // last of them. 200 circuits make 400 jobs.
    return pool.run(count * kRuns, request, finished, stop);
}

}  // namespace

EngineRequest circuitRunRequest(const SupplyCircuit& circuit, SupplyRunKind kind,
                                const SimulatedSupplyOptions& options) {
    const SupplyRunRequest run = runOf(kind, options);
    const CircuitNetlist netlist = buildCircuitNetlist(circuit, run);
    EngineRequest request;
    request.netlist = renderNetlist(netlist);
    request.vectors.emplace_back(kTimeVector);
    for (const SavedVector& saved : netlist.saves) {
        request.vectors.push_back(vectorName(saved));
    }
    request.endTime = run.stopTime;
    request.rule = circuitSettlingRule(circuit, run, options.settlingTolerance);
    // The settling test is made once per window of the rule.
    request.checkInterval = request.rule.window;
    request.settleNodes = settlingVectors(circuit);
    return request;
}

SimulatedCorners simulateCorners(const SupplyCircuit& circuit, const SupplyLimits& limits,
                                 EnginePool& pool, const SimulatedSupplyOptions& options,
                                 const SimulationProgress& progress, const std::stop_token& stop) {
    SimulatedCorners result;
    result.problems = checkCircuitSimulation(circuit, runOptions(options));
    if (!result.problems.empty()) {
        return result;
    }
    // Filled in before the runs, so that a corner that fails or is cancelled still shows its
    // voltage.
    for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
        result.corners[i].corner = kMainsCorners[i];
        result.corners[i].halfWindingVoltage =
            cornerCircuit(circuit, kMainsCorners[i]).mains.halfWindingVoltage;
    }
    const auto circuitOf = [&](std::size_t i) { return cornerCircuit(circuit, kMainsCorners[i]); };
    std::size_t ended = 0;
    const auto reduce = [&](std::size_t i, const SupplyCircuit& scaled, CircuitRuns&& runs) {
        SimulatedCorner& corner = result.corners[i];
        ++ended;
        corner.failure = std::move(runs.failure);
        // Read from corner.failure, since an optional that has been moved from still counts as
        // set.
        corner.computed = !corner.failure;
        if (corner.computed) {
            corner.runs = std::move(runs.runs);
            corner.stresses = circuitStresses(scaled, {corner.runs.begin(), corner.runs.end()});
        }
    };
    simulateCircuits(kMainsCornerCount, circuitOf, pool, options, reduce, progress, stop);
    // Failed corners count as ended. A stop that comes after the last corner has ended is
    // therefore not reported as a cancellation.
    result.cancelled = ended < kMainsCornerCount;

    std::array<CornerFigures, kMainsCornerCount> figures;
    for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
        const SimulatedCorner& corner = result.corners[i];
        figures[i].computed = corner.computed;
        if (!corner.computed) {
            continue;
        }
        // Node figures come from the loaded run alone; the run without load adds only to the
        // stresses.
        for (const NodeMeasurement& node : corner.runs[0].nodes) {
            figures[i].nodes[node.node] = {node.mean, node.rippleRms};
        }
        figures[i].stresses = corner.stresses;
    }
    result.tables = judgeCorners(chainNodes(circuit), figures, limits);
    return result;
}

SimulatedMonteCarlo simulateMonteCarlo(const SupplyCircuit& circuit, const ToleranceTable& table,
                                       const SupplyLimits& limits, const MonteCarloOptions& options,
                                       EnginePool& pool, const SimulatedSupplyOptions& simulation,
                                       const SimulationProgress& progress,
                                       const std::stop_token& stop) {
    SimulatedMonteCarlo out;
    MonteCarloResult& result = out.result;
    // Problems of the tolerances go to result.problems, those of the simulation to out.problems,
    // so a caller has to look at both.
    result.problems = checkMonteCarlo(circuit, table, options);
    if (!result.problems.empty()) {
        return out;
    }
    out.problems = checkCircuitSimulation(circuit, runOptions(simulation));
    if (!out.problems.empty()) {
        return out;
    }
    const std::size_t total = options.samples;
    result.requested = total;
    // Full length from the start, so that sample i writes slot i in any order and a cancelled
    // sample keeps NotRun and NaN.
    result.outcomes.assign(total, SampleOutcome::NotRun);
    result.worstUtilisation.assign(total, kNaN);
    std::vector<std::optional<double>> targets;
    for (const std::string& name : chainNodes(circuit)) {
        NodeSamples node;
        node.node = name;
        node.dcVoltage.assign(total, kNaN);
        node.rippleRms.assign(total, kNaN);
        result.nodes.push_back(std::move(node));
        targets.push_back(targetOf(limits, name));
    }
    // A stress's line is made when a sample first has it; kept by key, so that the order the
    // samples end in never shows.
    std::map<StressKey, StressSamples> lines;
    std::vector<unsigned char> meets(total, 0);

    const auto circuitOf = [&](std::size_t i) {
        return sampleCircuit(circuit, table, options.seed, i);
    };
    const auto reduce = [&](std::size_t i, const SupplyCircuit& sample, CircuitRuns&& runs) {
        if (runs.failure) {
            result.outcomes[i] = SampleOutcome::Failed;
            out.failures.push_back({i, std::move(*runs.failure)});
            return;
        }
        const CircuitMeasurements& loaded = runs.runs[0];
        // Nodes are matched with their targets by position below, which needs equal counts.
        if (loaded.nodes.size() != result.nodes.size()) {
            result.outcomes[i] = SampleOutcome::Failed;
            return;
        }
        bool meetsAll = true;
        for (std::size_t n = 0; n < result.nodes.size(); ++n) {
            const NodeMeasurement& node = loaded.nodes[n];
            result.nodes[n].dcVoltage[i] = node.mean;
            result.nodes[n].rippleRms[i] = node.rippleRms;
            meetsAll = meetsAll && judgeTarget(node.mean, targets[n]) != LimitVerdict::Exceeded;
        }
        double worst = kNaN;
        for (const StressValue& s :
             listStresses(circuitStresses(sample, {runs.runs.begin(), runs.runs.end()}))) {
            // Samples need not have the same stresses; a line made late starts as NaN for all
            // samples, so those without the stress stay NaN.
            auto [at, added] = lines.try_emplace(s.key);
            StressSamples& line = at->second;
            if (added) {
                line.key = s.key;
                line.rating = ratingOf(limits, s.key);
                line.values.assign(total, kNaN);
            }
            line.values[i] = s.value;
            if (line.rating) {
                meetsAll = meetsAll && judgeStress(s.value, line.rating) != LimitVerdict::Exceeded;
                const double use = s.value / *line.rating;
                // The NaN test is needed because std::max(NaN, use) returns NaN. Uses of 0.6 and
                // then 0.9 leave 0.9; a sample with no rated stress keeps NaN.
                worst = std::isnan(worst) ? use : std::max(worst, use);
            }
        }
        result.worstUtilisation[i] = worst;
        result.outcomes[i] = SampleOutcome::Computed;
        meets[i] = meetsAll ? 1 : 0;
    };
    simulateCircuits(total, circuitOf, pool, simulation, reduce, progress, stop);

    for (auto& [key, line] : lines) {
        result.stresses.push_back(std::move(line));
    }
    // Failures were appended as the runs ended. A sample appears at most once, so the sort needs
    // no tie-break.
    std::sort(out.failures.begin(), out.failures.end(),
              [](const SimulatedSampleFailure& a, const SimulatedSampleFailure& b) {
                  return a.sample < b.sample;
              });
    completeMonteCarlo(result, meets, options.bins);
    return out;
}

}  // namespace kivet
