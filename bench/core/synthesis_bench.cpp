// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "supply/synthesis_search.h"
#include "synthesis_bench_targets.h"

namespace kivet {
namespace {

// One candidate of a three-node chain through the screen: its numbers from the shared root,
// its ratings chosen and every verdict, as each leaf of the search does; one core. The
// candidates cycle through E12 capacitors and resistors so that no two in a row are alike.
void BM_SynthesisScreenCandidate(benchmark::State& state) {
    const SynthesisTargets targets = knownChainTargets(SynthesisBand::Nominal);
    const std::vector<CheckSlot> slots = checkSlots(targets);
    const std::vector<double> capacitors = seriesValues(ESeries::E12, 10e-6, 100e-6);
    const std::vector<double> resistors = seriesValues(ESeries::E12, 100.0, 10e3);
    const RootSolution root =
        solveRoot(targets.rectifiers[0], 350.0, 60.0, 50.0, false, 33e-6, 0.145, 32);
    ChainScreen screen(targets, 32);
    CandidateParts parts;
    parts.halfWindingVoltage = 350.0;
    parts.windingResistance = 60.0;
    parts.capacitance = {33e-6, 47e-6, 22e-6};
    parts.series = {
        {}, {false, 1000.0, 0.0, std::nullopt, {}}, {false, 4700.0, 0.0, std::nullopt, {}}};
    std::vector<ChainNumbers> numbers(1);
    Verdicts verdicts;
    std::size_t i = 0;
    std::size_t met = 0;
    for (auto _ : state) {
        parts.capacitance[1] = capacitors[i % capacitors.size()];
        parts.capacitance[2] = capacitors[(i / 3) % capacitors.size()];
        parts.series[1].value = resistors[(i / 7) % resistors.size()];
        parts.series[2].value = resistors[(i / 11) % resistors.size()];
        screen.evaluate(root, nullptr, parts.series, parts.capacitance, numbers[0]);
        chooseRatings(targets, numbers, parts);
        judge(targets, slots, parts, numbers, verdicts);
        met += meetsAll(slots, verdicts) ? 1 : 0;
        ++i;
    }
    benchmark::DoNotOptimize(met);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SynthesisScreenCandidate);

// The whole search without the simulation over a larger space (E24 capacitors, E12 resistors,
// a free winding every 10 V, every mains corner) on 1, 4 and every hardware thread: wall time,
// and the candidates screened per second.
void BM_SynthesisScreenSearch(benchmark::State& state) {
    SynthesisTargets targets = knownChainTargets(SynthesisBand::EveryCorner);
    targets.capacitors.series = ESeries::E24;
    targets.transformers.parts.clear();
    targets.transformers.free = FreeWinding{300.0, 400.0, 10.0, 60.0};
    SynthesisOptions options;
    options.workers = static_cast<unsigned>(state.range(0));
    std::uint64_t screened = 0;
    for (auto _ : state) {
        const SynthesisResult result = runSynthesis(targets, options);
        screened += result.screened;
        benchmark::DoNotOptimize(result);
    }
    const unsigned workers =
        options.workers == 0 ? std::max(1U, std::thread::hardware_concurrency()) : options.workers;
    state.counters["workers"] = static_cast<double>(workers);
    state.counters["screened"] =
        benchmark::Counter(static_cast<double>(screened), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesisScreenSearch)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kivet
