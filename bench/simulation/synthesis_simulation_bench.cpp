// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "../../tests/core/synthesis_test_targets.h"
#include "supply/synthesis_search.h"
#include "supply/synthesis_simulation.h"

namespace kivet {
namespace {

// The three-node search over E12 capacitors and resistors, four windings, its five best
// confirmed by the engine one after the other: wall time on 1, 4 and every hardware thread.
// The targets are a 2 x 350 V, 33 uF - 1 k - 47 uF - 4.7 k - 22 uF chain's analysis, its
// voltages within 3 % and its ripples with 30 % to spare.
void BM_SynthesisWithSimulation(benchmark::State& state) {
    SynthesisTargets targets = threeNodeTargets();
    CandidateParts known;
    known.transformer = "T350";
    known.halfWindingVoltage = 350.0;
    known.windingResistance = 60.0;
    known.capacitance = {33e-6, 47e-6, 22e-6};
    known.series = {
        {}, {false, 1000.0, 0.0, std::nullopt, {}}, {false, 4700.0, 0.0, std::nullopt, {}}};
    const SynthesisCandidate analysed = confirmByAnalysis(targets, known);
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        targets.nodes[i].voltage = analysed.numbers[0].dc[i];
        targets.nodes[i].tolerance = 0.03 * analysed.numbers[0].dc[i];
        targets.nodes[i].ripple = 1.3 * analysed.numbers[0].peakToPeak[i];
    }
    SynthesisOptions options;
    options.workers = static_cast<unsigned>(state.range(0));
    const SimulationConfirm simulate = engineConfirmation();
    std::size_t confirmed = 0;
    for (auto _ : state) {
        const SynthesisResult result = runSynthesis(targets, options, oneAtATime(simulate));
        confirmed = static_cast<std::size_t>(std::count_if(
            result.candidates.begin(), result.candidates.end(),
            [](const SynthesisCandidate& c) { return c.simulated && c.simulated->meets; }));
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

}  // namespace
}  // namespace kivet
