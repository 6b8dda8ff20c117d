// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <thread>

#include "supply/supply_tolerances.h"

namespace kivet {
namespace {

// The six-section chain of the analysis benchmark (supply_analysis_bench.cpp), valve law.
SupplyCircuit sixSections() {
    SupplyCircuit circuit;
    circuit.mains = {360.0, 50.0};
    circuit.transformer.halfWinding.resistance = 70.0;
    circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
    circuit.rectifierNode = "B1";
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 40e-6, 0.3},
                     {ElementKind::SeriesInductor, "L1", "B2", 5.0, 90.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
                     {ElementKind::SeriesResistor, "R1", "B3", 470.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 47e-6, 0.0},
                     {ElementKind::SeriesResistor, "R2", "B4", 2200.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C4", "B4", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R3", "B5", 4700.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C5", "B5", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R4", "B6", 10e3, 0.0},
                     {ElementKind::ShuntCapacitor, "C6", "B6", 10e-6, 0.0},
                     {ElementKind::SeriesResistor, "R5", "B7", 22e3, 0.0},
                     {ElementKind::ShuntCapacitor, "C7", "B7", 10e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.14, 0.02, std::nullopt, std::nullopt},
                     {"SCREEN", "B3", 0.02, 0.0, std::nullopt, std::nullopt},
                     {"DRIVER", "B4", 0.01, 0.0, std::nullopt, std::nullopt},
                     {"SPLIT", "B5", 0.004, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B6", 0.002, 0.0, std::nullopt, std::nullopt},
                     {"INPUT", "B7", 0.001, 0.0, 220e3, std::nullopt}};
    return circuit;
}

// 1000 samples with the default tolerances, on the given number of workers (0: every hardware
// thread, whose count the "workers" counter reports). Wall time is what the builder waits.
void BM_MonteCarloSixSections(benchmark::State& benchState) {
    const SupplyCircuit circuit = sixSections();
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
