// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <vector>

#include "six_section_chain.h"
#include "supply/circuit_analysis.h"
#include "supply/node_impedance.h"
#include "sweep/chain_sweep.h"

namespace kivet {
namespace {

// What the impedance panel computes on a keystroke once the analysis is there: every node's
// |Z| over 1 Hz to 10 kHz with its peaks refined.
void BM_SupplyChartsNodeImpedances(benchmark::State& benchState) {
    const SupplyAnalysis analysis = analyseSupply(sixSections(RectifierModelKind::ValveLaw));
    for (auto _ : benchState) {
        std::vector<NodeImpedanceCurve> curves = nodeImpedances(analysis);
        benchmark::DoNotOptimize(curves);
    }
}
BENCHMARK(BM_SupplyChartsNodeImpedances)->Unit(benchmark::kMicrosecond);

// A 50-point design curve of the six-section chain, the first capacitor stepped and four
// results read, on one worker and on one per hardware thread (0).
void BM_SupplyChartsSweep50(benchmark::State& benchState) {
    const SupplyCircuit circuit = sixSections(RectifierModelKind::ValveLaw);
    const std::vector<ChainResultRef> results = {{ChainResult::DcVoltage, "B2"},
                                                 {ChainResult::RipplePeakToPeak, "B7"},
                                                 {ChainResult::ImpedancePeak, "B2"},
                                                 {ChainResult::PeakAnodeCurrent, ""}};
    const SweepRange range{10.0, 160.0, 50, SweepScale::Logarithmic};
    const auto workers = static_cast<unsigned>(benchState.range(0));
    for (auto _ : benchState) {
        ChainSweep sweep =
            sweepChain(circuit, {ChainInputKind::ElementValue, "C1"}, range, results, {}, workers);
        benchmark::DoNotOptimize(sweep);
    }
}
BENCHMARK(BM_SupplyChartsSweep50)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kivet
