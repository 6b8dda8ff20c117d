// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "choke/choke_inputs.h"
#include "filter/main_inputs.h"
#include "sweep/design_sweep.h"

namespace kivet {
namespace {

// A design-curve window redraws from a fresh sweep whenever the user changes the range or the
// input; a 1000-point sweep has to fit well inside one frame (16.7 ms). A point runs the filter
// analysis without its texts and should cost no more than about 100 ns: the items per second
// give the points.
void BM_SweepFilter1000Points(benchmark::State& benchState) {
    const DesignState record;
    const SweepRange range{10.0, 10000.0, 1000, SweepScale::Logarithmic};
    for (auto _ : benchState) {
        FilterSweep sweep = sweepFilter(record, kCapacitanceEdit, range);
        benchmark::DoNotOptimize(sweep);
    }
    benchState.SetItemsProcessed(benchState.iterations() * range.points);
}
BENCHMARK(BM_SweepFilter1000Points)->Unit(benchmark::kMicrosecond);

void BM_SweepChoke1000Points(benchmark::State& benchState) {
    const DesignState record;
    const SweepRange range{0.05, 5.0, 1000, SweepScale::Linear};
    for (auto _ : benchState) {
        ChokeSweep sweep = sweepChoke(record, kAirGapEdit, range);
        benchmark::DoNotOptimize(sweep);
    }
    benchState.SetItemsProcessed(benchState.iterations() * range.points);
}
BENCHMARK(BM_SweepChoke1000Points)->Unit(benchmark::kMicrosecond);

// Export of the same filter sweep, every result column included.
void BM_SweepFilterCsv1000Points(benchmark::State& benchState) {
    const FilterSweep sweep = sweepFilter(DesignState{}, kCapacitanceEdit,
                                          {10.0, 10000.0, 1000, SweepScale::Logarithmic});
    for (auto _ : benchState) {
        std::string csv = sweepCsv(sweep);
        benchmark::DoNotOptimize(csv);
    }
}
BENCHMARK(BM_SweepFilterCsv1000Points)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivet
