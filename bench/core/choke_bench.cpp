// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "choke/choke_design.h"

namespace kivet {
namespace {

// One recompute of the choke window without the window: the calculation and its seven texts.
void BM_ChokeRecomputeDefaults(benchmark::State& loop) {
    const DesignState defaults;
    for (auto _ : loop) {
        DesignState state = defaults;
        benchmark::DoNotOptimize(state);
        computeChokeDesign(state);
        ChokeTexts texts = chokeDisplayTexts(state);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_ChokeRecomputeDefaults);

}  // namespace
}  // namespace kivet
