// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <vector>

#include "supply/switch_on_simulation.h"

namespace kivet {
namespace {

// Wall times of a switch-on of a C-L-C supply with two R-C nodes after it (the output stage, the
// driver, the preamplifier with a bleeder): a directly heated rectifier warm in 3 s, an amplifier
// whose valves draw from 15 s, and a re-start after 3 s off. The engine runs in its own thread,
// so only real time means anything here.
SupplyCircuit clcWithTwoRcNodes() {
    SupplyCircuit circuit;
    circuit.mains = {350.0, 50.0};
    circuit.transformer.halfWinding.resistance = 70.0;
    circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
    circuit.rectifierNode = "B1";
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.5},
                     {ElementKind::SeriesInductor, "L1", "B2", 2.0, 80.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
                     {ElementKind::SeriesResistor, "R1", "B3", 1000.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R2", "B4", 4700.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C4", "B4", 4.7e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.1, 0.0, std::nullopt, std::nullopt},
                     {"DRIVER", "B3", 0.02, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B4", 0.005, 0.0, 47e3, std::nullopt}};
    return circuit;
}

SwitchOnTimes benchTimes() {
    SwitchOnTimes times;
    times.rectifierWarmup = 3.0;
    times.amplifierWarmup = 15.0;
    times.offTime = 3.0;
    return times;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The megabytes a run's kept traces take: every saved vector at every point.
double tracesMegabytes(const CircuitTraces& traces) {
    std::size_t values = 0;
    for (const std::vector<double>& vector : traces.values) {
        values += vector.size();
    }
    return static_cast<double>(values * sizeof(double)) / 1e6;
}

void timeSwitchOn(benchmark::State& state, bool hotRestart) {
    SwitchOnSimulationOptions options;
    options.hotRestart = hotRestart;
    const SupplyCircuit circuit = clcWithTwoRcNodes();
    const SwitchOnTimes times = benchTimes();
    double simulated = 0.0;
    double traces = 0.0;
    for (auto _ : state) {
        const SwitchOnSimulation simulation = simulateSwitchOn(circuit, times, options);
        if (!simulation.cold || (hotRestart && !simulation.hot)) {
            state.SkipWithError("a run did not complete");
            return;
        }
        simulated = simulation.cold->end + (simulation.hot ? simulation.hot->end : 0.0);
        traces = tracesMegabytes(simulation.coldRun.traces) +
                 tracesMegabytes(simulation.restartRun.traces);
        benchmark::DoNotOptimize(simulation.stresses);
    }
    state.counters["simulated_s"] = simulated;
    state.counters["kept_traces_MB"] = traces;
    // The process's peak: run one benchmark a process for the figure of that one alone.
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

// The cold start alone, until the chain has settled after the amplifier's warm-up.
void BM_SwitchOnColdStart(benchmark::State& state) {
    timeSwitchOn(state, false);
}
BENCHMARK(BM_SwitchOnColdStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The cold start and the hot re-start from its last state, until the chain has settled after the
// mains' return.
void BM_SwitchOnColdStartAndHotRestart(benchmark::State& state) {
    timeSwitchOn(state, true);
}
BENCHMARK(BM_SwitchOnColdStartAndHotRestart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace kivet
