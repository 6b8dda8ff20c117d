// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "impedance/output_impedance.h"
#include "impedance/plot_geometry.h"

namespace {

// The 991-sample sweep the plot makes twice per paint.
void BM_OutputImpedanceSweep(benchmark::State& state) {
    for (auto _ : state) {
        double m = 0.0;
        double f = 1.0;
        do {
            const double z = kivet::outputImpedance(f, 150.0f, 7.0f, 0.0016f);
            if (z > m) {
                m = z;
            }
            f = f + 0.1;
        } while (f < 100.0);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_OutputImpedanceSweep);

void BM_PlotDefaultDesign(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kivet::buildImpedancePlot(150.0f, 7.0f, 0.0016f));
    }
}
BENCHMARK(BM_PlotDefaultDesign);

// 20000001 marks.
void BM_PlotMaximumNear1e9(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kivet::buildImpedancePlot(1e9f, 0.0f, 0.0f));
    }
}
BENCHMARK(BM_PlotMaximumNear1e9);

// The largest float maximum whose top fits in 32 bits: 42949671 marks.
void BM_PlotMaximumNearInt32Limit(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kivet::buildImpedancePlot(2147483520.0f, 0.0f, 0.0f));
    }
}
BENCHMARK(BM_PlotMaximumNearInt32Limit);

// Just past it: the top is carried in double.
void BM_PlotMaximumBeyondInt32(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kivet::buildImpedancePlot(2147483648.0f, 0.0f, 0.0f));
    }
}
BENCHMARK(BM_PlotMaximumBeyondInt32);

}  // namespace
