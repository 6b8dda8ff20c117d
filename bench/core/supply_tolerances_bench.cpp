// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <thread>

#include "six_section_chain.h"
#include "supply/supply_tolerances.h"

namespace kivet {
namespace {

// 1000 samples with the default tolerances, on the given number of workers (0: every hardware
// thread, whose count the "workers" counter reports). Wall time is what the builder waits.
void BM_MonteCarloSixSections(benchmark::State& benchState) {
    const SupplyCircuit circuit = sixSections(RectifierModelKind::ValveLaw);
    MonteCarloOptions options;
    options.samples = 1000;
    options.workers = static_cast<unsigned>(benchState.range(0));
    for (auto _ : benchState) {
        MonteCarloResult result = runMonteCarlo(circuit, {}, {}, options);
        benchmark::DoNotOptimize(result);
    }
    const unsigned workers =
        options.workers == 0 ? std::max(1U, std::thread::hardware_concurrency()) : options.workers;
    benchState.counters["workers"] = static_cast<double>(workers);
}
BENCHMARK(BM_MonteCarloSixSections)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kivet
