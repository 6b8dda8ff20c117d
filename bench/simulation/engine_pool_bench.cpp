// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <future>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../core/six_section_chain.h"
#include "supply/simulated_supply.h"

namespace kivet {
namespace {

// The tolerance samples simulated through the engine pool: throughput with W workers, how soon a
// cancel ends a run, and the parent's memory against the number of samples. Wall time only: the
// work is done in the workers' processes.

using Clock = std::chrono::steady_clock;

EnginePoolOptions poolOf(unsigned workers) {
    EnginePoolOptions options;
    options.workers = workers;
    options.program = KIVET_ENGINE_WORKER;
    return options;
}

SimulatedSupplyOptions sampleRuns() {
    SimulatedSupplyOptions options;
    options.stopTime = 4.0;
    return options;
}

MonteCarloOptions samplesOf(std::size_t count) {
    MonteCarloOptions options;
    options.samples = count;
    options.seed = 29;
    return options;
}

// Every worker started and its library loaded, so that a measurement sees the steady state.
void warm(EnginePool& pool, const SupplyCircuit& circuit) {
    simulateMonteCarlo(circuit, {}, {}, samplesOf(pool.workerCount()), pool, sampleRuns());
}

// Resident memory of this process: now, and the peak since the last reset.
double residentMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(std::string(field).size())) / 1024.0;  // kB
        }
    }
    return 0.0;
}

void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// 8 samples per worker of the six-section chain (valve law), two runs each; `samples_per_s`
// against W = 1 gives the scaling.
void BM_SimulatedSamplesThroughput(benchmark::State& state) {
    const auto workers = static_cast<unsigned>(state.range(0));
    const SupplyCircuit circuit = sixSections(RectifierModelKind::ValveLaw);
    EnginePool pool(poolOf(workers));
    warm(pool, circuit);
    const std::size_t count = 8 * std::size_t{workers};
    std::size_t computed = 0;
    for (auto _ : state) {
        const SimulatedMonteCarlo run =
            simulateMonteCarlo(circuit, {}, {}, samplesOf(count), pool, sampleRuns());
        computed += run.result.computed;
        if (run.result.computed != count) {
            state.SkipWithError("a sample did not compute");
        }
    }
    state.counters["workers"] = workers;
    state.counters["samples_per_s"] =
        benchmark::Counter(static_cast<double>(computed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedSamplesThroughput)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// From the request to stop, made while every worker is in the middle of a run, until the run
// has returned with its workers' runs killed: the slowest of the iterations and their mean.
void BM_SimulatedSamplesCancelLatency(benchmark::State& state) {
    const auto workers = static_cast<unsigned>(state.range(0));
    const SupplyCircuit circuit = sixSections(RectifierModelKind::ValveLaw);
    EnginePool pool(poolOf(workers));
    warm(pool, circuit);
    double slowest = 0.0;
    for (auto _ : state) {
        std::stop_source stop;
        std::promise<void> started;
        Clock::time_point requested;
        std::jthread canceller([&] {
            started.get_future().wait();
            // Every worker has had a run for a while: the first sample has ended.
            requested = Clock::now();
            stop.request_stop();
        });
        bool first = true;
        const SimulatedMonteCarlo run = simulateMonteCarlo(
            circuit, {}, {}, samplesOf(1000), pool, sampleRuns(),
            [&](std::size_t, std::size_t) {
                if (std::exchange(first, false)) {
                    started.set_value();
                }
            },
            stop.get_token());
        const Clock::time_point returned = Clock::now();
        canceller.join();
        const double latency = std::chrono::duration<double>(returned - requested).count();
        if (!run.result.cancelled) {
            state.SkipWithError("the run was not cancelled");
        }
        slowest = std::max(slowest, latency);
        state.SetIterationTime(latency);
    }
    state.counters["workers"] = workers;
    state.counters["slowest_ms"] = 1e3 * slowest;
}
BENCHMARK(BM_SimulatedSamplesCancelLatency)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The parent's peak resident memory over a run of N samples with 8 workers, above what it held
// before: the measurements of each sample as the result keeps them, and one run's vectors per
// worker at a time, never N runs' vectors.
void BM_SimulatedSamplesParentMemory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const SupplyCircuit circuit = sixSections(RectifierModelKind::ValveLaw);
    EnginePool pool(poolOf(8));
    warm(pool, circuit);
    double before = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        // What earlier runs freed goes back to the system, so that `before` is what is held.
        malloc_trim(0);
        before = residentMegabytes("VmRSS:");
        resetPeakResident();
        const SimulatedMonteCarlo run =
            simulateMonteCarlo(circuit, {}, {}, samplesOf(count), pool, sampleRuns());
        peak = residentMegabytes("VmHWM:");
        benchmark::DoNotOptimize(run.result.computed);
    }
    state.counters["samples"] = static_cast<double>(count);
    state.counters["largest_answer_MB"] = static_cast<double>(pool.largestAnswer()) / 1048576.0;
    state.counters["rss_before_MB"] = before;
    state.counters["peak_above_MB"] = peak - before;
}
BENCHMARK(BM_SimulatedSamplesParentMemory)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace kivet
