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

}  // namespace

SimulationRunner::SimulationRunner(QObject* parent)
    : QObject(parent), sequence_([](DesignState record, const SupplySimulationOptions& options) {
          return simulateSupply(record, options);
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
            // The engine marks which of its streams a line came from; the ordinary one needs
            // no mark.
            constexpr std::string_view kOrdinary = "stdout ";
            if (line.starts_with(kOrdinary)) {
                line.remove_prefix(kOrdinary.size());
            }
            const std::lock_guard lock(channel->mutex);
            channel->log.append(line);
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
#ifdef __GLIBC__
        // A run's vectors, the library's and ours, run to a hundred megabytes and more, freed
        // in pieces of every size; without a trim the allocator keeps most of that resident.
        malloc_trim(0);
#endif
        const std::lock_guard lock(channel->mutex);
        channel->stresses = std::move(stresses);
        channel->ended = true;
        post();
    });
    emit started(record, announced);
    return {};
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
    emit finished(true);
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
        ended = std::exchange(channel_->ended, false);
    }
    if (!lines.empty()) {
        if (lines.ends_with('\n')) {
            lines.pop_back();
        }
        emit logged(QString::fromStdString(lines));
    }
    if (progressChanged) {
        emit progressed(index, percent, simulatedTime);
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
        emit finished(cancelled_);
    }
}

}  // namespace kivet
