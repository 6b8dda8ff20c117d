// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "six_section_chain.h"
#include "supply/circuit_analysis.h"

namespace kivet {
namespace {

// One keystroke's analysis of the whole chain, with each rectifier law.
void BM_AnalyseSixSectionChain(benchmark::State& benchState) {
    const SupplyCircuit circuit = sixSections(static_cast<RectifierModelKind>(benchState.range(0)));
    for (auto _ : benchState) {
        SupplyAnalysis analysis = analyseSupply(circuit);
        benchmark::DoNotOptimize(analysis);
    }
}
BENCHMARK(BM_AnalyseSixSectionChain)
    ->Arg(static_cast<int>(RectifierModelKind::Ideal))
    ->Arg(static_cast<int>(RectifierModelKind::ValveLaw))
    ->Arg(static_cast<int>(RectifierModelKind::Silicon))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivet
