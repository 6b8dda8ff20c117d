// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_runner_qt.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <numeric>
#include <string>
#include <utility>

#include "chart/curve_points.h"
#include "simulation/simulation_texts_qt.h"
#include "supply/circuit_export.h"

namespace kivet {

// What the worker leaves for the runner's thread, and whether a call to take it is on its way.
struct SimulationRunner::Channel {
    std::mutex mutex;
    int index = 0;
    double percent = 0.0;
    double simulatedTime = 0.0;
    bool progressChanged = false;
    bool engineStarted = false;  // the run going on has been heard from
    std::string log;
    std::vector<std::shared_ptr<const SimulationRun>> runs;
    std::shared_ptr<const SimulationStresses> stresses;
    std::vector<std::shared_ptr<const CircuitRun>> circuitRuns;
    bool ended = false;
    bool notified = false;
};

namespace {

// The trace as a plot of kDisplayColumns pixel columns needs it, the values times `scale`: the
// window keeps only this, so that memory does not grow with the runs it shows.
void thinForPlot(const std::vector<double>& time, const std::vector<double>& values, double scale,
                 std::vector<double>& shownTime, std::vector<double>& shownValues) {
    const std::size_t count = std::min(time.size(), values.size());
    shownTime.clear();
    shownValues.clear();
    std::vector<std::size_t> picks;
    const ColumnGrid grid{count > 0 ? time.front() : 0.0, count > 0 ? time[count - 1] : 0.0,
                          static_cast<int>(kDisplayColumns), AxisScale::Linear};
    if (thinningPays(count, grid, true)) {
        thinPiece(time, values, {0, count}, grid, picks);
    } else {
        picks.resize(count);
        std::iota(picks.begin(), picks.end(), std::size_t{0});
    }
    shownTime.reserve(picks.size());
    shownValues.reserve(picks.size());
    for (const std::size_t i : picks) {
        shownTime.push_back(time[i]);
        shownValues.push_back(values[i] * scale);
    }
}

std::shared_ptr<const SimulationRun> shownRun(SupplyRunOutcome& outcome) {
    auto run = std::make_shared<SimulationRun>();
    run->kind = outcome.request.kind;
    run->status = outcome.status;
    run->message = std::move(outcome.message);
    run->measurements = outcome.measurements;
    thinForPlot(outcome.time, outcome.outputVoltage, 1.0, run->voltageTime, run->outputVoltage);
    thinForPlot(outcome.time, outcome.chokeCurrent, 1000.0, run->currentTime,
                run->chokeMilliamperes);
    // The full traces stay with the outcome: the parts' stresses are measured over every run
    // once the sequence has ended.
    return run;
}

void trimMemory() {
#ifdef __GLIBC__
    // A run's vectors, the library's and ours, run to a hundred megabytes and more, freed
    // in pieces of every size; without a trim the allocator keeps most of that resident.
    malloc_trim(0);
#endif
}

// The engine marks which of its streams a line came from; the ordinary one needs no mark.
std::string_view logLine(std::string_view line) {
    constexpr std::string_view kOrdinary = "stdout ";
    if (line.starts_with(kOrdinary)) {
        line.remove_prefix(kOrdinary.size());
    }
    return line;
}

std::shared_ptr<const CircuitRun> shownCircuitRun(const CircuitRequest& request,
                                                  CircuitRunOutcome& outcome, std::size_t index) {
    auto run = std::make_shared<CircuitRun>();
    run->index = index;
    run->request = outcome.request;
    run->status = outcome.status;
    run->message = outcome.engineMessage;
    run->measurements = std::move(outcome.measurements);
    const std::vector<double>& time = outcome.traces.time();
    const auto add = [&](const SavedVector& vector) {
        const std::vector<double>* values = outcome.traces.find(vectorName(vector));
        CircuitTrace& trace = run->traces.emplace_back();
        trace.vector = vector;
        if (values != nullptr) {
            thinForPlot(time, *values, 1.0, trace.time, trace.values);
        }
    };
    for (const std::string& node : chainNodes(request.circuit)) {
        add(nodeVoltage(node));
    }
    for (const SavedVector& current : request.currents) {
        add(current);
    }
    const bool settled = run->measurements.settled && run->measured();
    run->netlistFile = circuitNetlistFile(request.circuit, outcome.request,
                                          settled ? run->measurements.simulatedTime : 0.0);
    return run;
}

}  // namespace

SimulationRunner::SimulationRunner(QObject* parent)
    : QObject(parent),
      sequence_([](DesignState record, const SupplySimulationOptions& options) {
          return simulateSupply(record, options);
      }),
      circuitSequence_([](const SupplyCircuit& circuit, const CircuitSimulationOptions& options) {
          return simulateCircuit(circuit, options);
      }) {}

SimulationRunner::~SimulationRunner() {
    worker_.request_stop();
    for (std::jthread& worker : abandoned_) {
        worker.request_stop();
    }
    // The jthreads join as they go; the worker calls back into this object until then.
    worker_ = {};
    abandoned_.clear();
}

QString SimulationRunner::messageText(const SimulationMessage& message) {
    return simulationText(message);
}

SupplyModel SimulationRunner::model() const {
    return modelSource_ ? modelSource_() : SupplyModel{};
}

SimulationMessage SimulationRunner::start(const DesignState& record,
                                          SupplySimulationOptions options) {
    if (running_) {
        return simulationMessage(SimulationText::RunBusy);
    }
    if (modelSource_) {
        const SupplyModel chosen = modelSource_();
        options.rectifier = chosen.rectifier;
        options.winding = chosen.winding;
    }
    if (SimulationMessage refused = checkSupplySimulation(record, options); !refused.empty()) {
        return refused;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    running_ = true;
    cancelled_ = false;
    circuit_ = false;
    channel_ = std::make_shared<Channel>();
    const SupplySimulationOptions announced = options;
    // The worker owns copies of everything it reads and reaches this object only through the
    // channel and a queued call, which the destructor keeps safe by joining it first.
    // A worker abandoned while its engine was starting may still hold the engine: the new one
    // waits for it on its own thread, so that the new run neither finds the engine busy nor
    // blocks the window.
    worker_ = std::jthread([this, channel = channel_, record, options = std::move(options),
                            sequence = sequence_, previous = std::exchange(abandoned_, {})](
                               const std::stop_token& stop) mutable {
        for (std::jthread& worker : previous) {
            worker.join();
        }
        const auto post = [this, &channel] {
            if (!std::exchange(channel->notified, true)) {
                QMetaObject::invokeMethod(this, &SimulationRunner::drain, Qt::QueuedConnection);
            }
        };
        const std::vector<SupplyRunRequest> runs = chosenRuns(options);
        options.stopToken = stop;
        options.progress = [&](SupplyRunKind kind, const SpiceProgress& progress) {
            const auto at = std::find_if(runs.begin(), runs.end(),
                                         [kind](const auto& run) { return run.kind == kind; });
            const std::lock_guard lock(channel->mutex);
            channel->index = static_cast<int>(at - runs.begin());
            channel->percent = progress.percent;
            channel->simulatedTime = progress.simulatedTime;
            channel->progressChanged = true;
            channel->engineStarted = true;
            post();
        };
        options.log = [&](std::string_view line) {
            const std::lock_guard lock(channel->mutex);
            channel->log.append(logLine(line));
            channel->log.push_back('\n');
            post();
        };
        options.runEnded = [&](SupplyRunOutcome& outcome) {
            // The log is text; the account is put into words here, on the worker, which
            // QCoreApplication::translate allows (the language is chosen once at start-up).
            const std::string report =
                outcome.engineMessage.empty()
                    ? std::string()
                    : simulationAccount(outcome.engineMessage, outcome.engineDetails).toStdString();
            std::shared_ptr<const SimulationRun> run = shownRun(outcome);
            const std::lock_guard lock(channel->mutex);
            if (!report.empty() && run->status != SpiceRunStatus::Cancelled) {
                // The engine's own account, with the library's lines, stays in the log.
                channel->log.append(report);
                channel->log.push_back('\n');
            }
            channel->runs.push_back(std::move(run));
            channel->engineStarted = false;
            post();
        };
        SupplySimulation simulation = sequence(record, options);
        auto stresses = std::make_shared<SimulationStresses>();
        stresses->record = record;
        stresses->rectifier = options.rectifier;
        stresses->winding = options.winding;
        stresses->message = simulation.message;
        std::vector<PartStressRun> measured;
        for (const SupplyRunOutcome& outcome : simulation.runs) {
            if (outcome.status != SpiceRunStatus::Finished &&
                outcome.status != SpiceRunStatus::Stopped) {
                if (stresses->message.empty()) {
                    stresses->message = outcome.message;
                }
                continue;
            }
            measured.push_back(partStressRun(outcome));
        }
        stresses->stresses = measurePartStresses(record, measured);
        stresses->circuit = seedCircuitStresses(stresses->stresses);
        measured.clear();
        simulation = {};
        trimMemory();
        const std::lock_guard lock(channel->mutex);
        channel->stresses = std::move(stresses);
        channel->ended = true;
        post();
    });
    emit started(record, announced);
    return {};
}

CircuitRefusal SimulationRunner::startCircuit(CircuitRequest request) {
    CircuitRefusal refusal;
    if (running_) {
        refusal.busy = true;
        return refusal;
    }
    refusal.problems = checkCircuitSimulation(request.circuit, request.options);
    if (!refusal.problems.empty()) {
        return refusal;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    running_ = true;
    cancelled_ = false;
    circuit_ = true;
    channel_ = std::make_shared<Channel>();
    auto announced = std::make_shared<const CircuitRequest>(request);
    // As the seed's worker: copies of everything it reads, this object reached only through the
    // channel and a queued call, an abandoned worker's engine waited for on this thread.
    worker_ = std::jthread([this, channel = channel_, request = std::move(request),
                            sequence = circuitSequence_, previous = std::exchange(abandoned_, {})](
                               const std::stop_token& stop) mutable {
        for (std::jthread& worker : previous) {
            worker.join();
        }
        const auto post = [this, &channel] {
            if (!std::exchange(channel->notified, true)) {
                QMetaObject::invokeMethod(this, &SimulationRunner::drain, Qt::QueuedConnection);
            }
        };
        CircuitSimulationOptions options = request.options;
        options.stopToken = stop;
        // Each run is thinned for the plots as it ends; its full traces go with it.
        options.keepTraces = false;
        options.progress = [&](std::size_t index, const SpiceProgress& progress) {
            const std::lock_guard lock(channel->mutex);
            channel->index = static_cast<int>(index);
            channel->percent = progress.percent;
            channel->simulatedTime = progress.simulatedTime;
            channel->progressChanged = true;
            channel->engineStarted = true;
            post();
        };
        options.log = [&](std::string_view line) {
            const std::lock_guard lock(channel->mutex);
            channel->log.append(logLine(line));
            channel->log.push_back('\n');
            post();
        };
        std::size_t ended = 0;
        options.runEnded = [&](CircuitRunOutcome& outcome) {
            const std::string report =
                outcome.engineMessage.empty()
                    ? std::string()
                    : simulationAccount(outcome.engineMessage, outcome.engineDetails).toStdString();
            std::shared_ptr<const CircuitRun> run = shownCircuitRun(request, outcome, ended++);
            outcome.traces = {};
            const std::lock_guard lock(channel->mutex);
            if (!report.empty() && run->status != SpiceRunStatus::Cancelled) {
                channel->log.append(report);
                channel->log.push_back('\n');
            }
            channel->circuitRuns.push_back(std::move(run));
            channel->engineStarted = false;
            post();
        };
        { const CircuitSimulation simulation = sequence(request.circuit, options); }
        trimMemory();
        const std::lock_guard lock(channel->mutex);
        channel->ended = true;
        post();
    });
    emit circuitStarted(announced);
    return refusal;
}

void SimulationRunner::cancelCircuit() {
    if (running_ && circuit_) {
        cancel();
    }
}

void SimulationRunner::cancel() {
    if (!running_) {
        return;
    }
    cancelled_ = true;
    worker_.request_stop();
    drain();
    if (!running_) {
        return;
    }
    bool started = false;
    {
        const std::lock_guard lock(channel_->mutex);
        started = channel_->engineStarted;
    }
    // An engine whose thread has started lets go within tens of milliseconds; one that is still
    // starting it may hold on for seconds, and nothing of its run is there to wait for.
    if (!started) {
        abandon();
    }
}

void SimulationRunner::abandon() {
    abandoned_.push_back(std::move(worker_));
    channel_.reset();
    running_ = false;
    if (circuit_) {
        emit circuitFinished(true);
    } else {
        emit finished(true);
    }
}

void SimulationRunner::drain() {
    if (!channel_) {
        return;
    }
    std::string lines;
    int index = 0;
    double percent = 0.0;
    double simulatedTime = 0.0;
    bool progressChanged = false;
    std::vector<std::shared_ptr<const SimulationRun>> runs;
    std::shared_ptr<const SimulationStresses> stresses;
    std::vector<std::shared_ptr<const CircuitRun>> circuitRuns;
    bool ended = false;
    {
        const std::lock_guard lock(channel_->mutex);
        channel_->notified = false;
        lines.swap(channel_->log);
        index = channel_->index;
        percent = channel_->percent;
        simulatedTime = channel_->simulatedTime;
        progressChanged = std::exchange(channel_->progressChanged, false);
        runs.swap(channel_->runs);
        stresses = std::move(channel_->stresses);
        circuitRuns.swap(channel_->circuitRuns);
        ended = std::exchange(channel_->ended, false);
    }
    if (!lines.empty()) {
        if (lines.ends_with('\n')) {
            lines.pop_back();
        }
        if (circuit_) {
            emit circuitLogged(QString::fromStdString(lines));
        } else {
            emit logged(QString::fromStdString(lines));
        }
    }
    if (progressChanged) {
        if (circuit_) {
            emit circuitProgressed(index, percent, simulatedTime);
        } else {
            emit progressed(index, percent, simulatedTime);
        }
    }
    for (const std::shared_ptr<const CircuitRun>& run : circuitRuns) {
        emit circuitRunEnded(run);
    }
    for (const std::shared_ptr<const SimulationRun>& run : runs) {
        emit runEnded(run);
    }
    if (stresses && !cancelled_) {
        emit stressesMeasured(stresses);
    }
    if (ended && running_) {
        worker_.join();
        channel_.reset();
        running_ = false;
        if (circuit_) {
            emit circuitFinished(cancelled_);
        } else {
            emit finished(cancelled_);
        }
    }
}

}  // namespace kivet
