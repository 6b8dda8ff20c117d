// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../core/synthesis_bench_targets.h"
#include "supply/synthesis_search.h"
#include "supply/synthesis_simulation.h"

namespace kivet {
namespace {

// The three-node search over E12 capacitors 10-100 uF and resistors 100 ohm-10 k, four
// windings, its five best confirmed by simulation, for knownChainTargets.
std::size_t confirmedCount(const SynthesisResult& result) {
    return static_cast<std::size_t>(std::count_if(
        result.candidates.begin(), result.candidates.end(),
        [](const SynthesisCandidate& c) { return c.simulated && c.simulated->meets; }));
}

// The five confirmed by the engine of this process one after the other: wall time with the
// screen on 1, 4 and every hardware thread.
void BM_SynthesisWithSimulation(benchmark::State& state) {
    const SynthesisTargets targets = knownChainTargets();
    SynthesisOptions options;
    options.workers = static_cast<unsigned>(state.range(0));
    const SimulationConfirm simulate = engineConfirmation();
    std::size_t confirmed = 0;
    for (auto _ : state) {
        const SynthesisResult result = runSynthesis(targets, options, oneAtATime(simulate));
        confirmed = confirmedCount(result);
        benchmark::DoNotOptimize(result);
    }
    const unsigned workers =
        options.workers == 0 ? std::max(1U, std::thread::hardware_concurrency()) : options.workers;
    state.counters["workers"] = static_cast<double>(workers);
    state.counters["confirmed"] = static_cast<double>(confirmed);
}
BENCHMARK(BM_SynthesisWithSimulation)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The five confirmed through a pool of W engine processes at once, the screen on W threads too:
// a machine of W cores. The pool lives as long as the benchmark, as it does in the window that
// owns it; its workers' start (process and library) is timed apart, in `cold_s`, the wall time
// of the first search on a pool that has started nothing yet.
void BM_SynthesisThroughPool(benchmark::State& state) {
    const SynthesisTargets targets = knownChainTargets();
    SynthesisOptions options;
    options.workers = static_cast<unsigned>(state.range(0));
    EnginePoolOptions poolOptions;
    poolOptions.workers = options.workers;
    poolOptions.program = KIVET_ENGINE_WORKER;
    EnginePool pool(poolOptions);
    const SimulationBatch batch = poolBatch(pool);
    const auto start = std::chrono::steady_clock::now();
    std::size_t confirmed = confirmedCount(runSynthesis(targets, options, batch));
    const std::chrono::duration<double> cold = std::chrono::steady_clock::now() - start;
    for (auto _ : state) {
        const SynthesisResult result = runSynthesis(targets, options, batch);
        confirmed = confirmedCount(result);
        benchmark::DoNotOptimize(result);
    }
    if (confirmed == 0) {
        state.SkipWithError("no candidate was confirmed");
    }
    state.counters["workers"] = static_cast<double>(options.workers);
    state.counters["confirmed"] = static_cast<double>(confirmed);
    state.counters["cold_s"] = cold.count();
}
BENCHMARK(BM_SynthesisThroughPool)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace kivet
