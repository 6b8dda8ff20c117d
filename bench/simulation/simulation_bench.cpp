// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>

#include "chart/curve_points.h"
#include "simulation/spice_supply.h"

namespace kivet {
namespace {

// Wall times of real simulations of the default design. The engine runs in its own thread, so
// only real time means anything here.

SupplySimulationOptions runs(bool quiescent, bool harmonic, bool noLoad) {
    SupplySimulationOptions options;
    options.quiescent = quiescent;
    options.harmonic = harmonic;
    options.noLoad = noLoad;
    return options;
}

std::size_t points(const SupplySimulation& simulation) {
    std::size_t count = 0;
    for (const SupplyRunOutcome& run : simulation.runs) {
        count += run.time.size();
    }
    return count;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The quiescent and the 10 Hz harmonic run, each until its data show it settled, with their
// measurements: what a window waits for before it can show Uo, the ripple and the swing.
void BM_DefaultDesignLoadedRuns(benchmark::State& state) {
    const SupplySimulationOptions options = runs(true, true, false);
    double simulated = 0.0;
    std::size_t samples = 0;
    for (auto _ : state) {
        const SupplySimulation simulation = simulateSupply(DesignState{}, options);
        if (simulation.runs.size() != 2) {
            state.SkipWithError("a run did not complete");
            return;
        }
        simulated = simulation.runs[0].measurements.simulatedTime +
                    simulation.runs[1].measurements.simulatedTime;
        samples = points(simulation);
        benchmark::DoNotOptimize(simulation.runs[1].measurements.swingAmplitude);
    }
    state.counters["simulated_s"] = simulated;
    state.counters["points"] = static_cast<double>(samples);
}
BENCHMARK(BM_DefaultDesignLoadedRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The no-load run never settles (the output creeps towards the crest), so it runs to the 20 s
// limit: the longest run there is, and the most memory.
void BM_DefaultDesignNoLoadRun(benchmark::State& state) {
    const SupplySimulationOptions options = runs(false, false, true);
    std::size_t samples = 0;
    for (auto _ : state) {
        const SupplySimulation simulation = simulateSupply(DesignState{}, options);
        if (simulation.runs.size() != 1) {
            state.SkipWithError("the run did not complete");
            return;
        }
        samples = points(simulation);
        benchmark::DoNotOptimize(simulation.runs[0].measurements.capacitorRating);
    }
    state.counters["points"] = static_cast<double>(samples);
    // While it runs the engine holds five vectors and the library its own copy of them; the
    // outcome keeps three.
    state.counters["engine_vectors_MB"] = static_cast<double>(samples * 5 * sizeof(double)) / 1e6;
    state.counters["kept_traces_MB"] = static_cast<double>(samples * 3 * sizeof(double)) / 1e6;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_DefaultDesignNoLoadRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Measuring and thinning a 20 s trace: what happens after the run, on the worker and on the GUI
// thread.
void BM_MeasureAndThinTwentySeconds(benchmark::State& state) {
    // The whole 20 s, not stopped when settled.
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 20.0};
    SpiceRunResult result =
        SpiceEngine::instance().run(buildSupplyNetlist(DesignState{}, request), SpiceRunHooks{});
    if (result.status != SpiceRunStatus::Finished) {
        state.SkipWithError("the run did not complete");
        return;
    }
    SupplyTraces traces;
    traces.time = *result.vectors.find(kTimeVector);
    traces.outputVoltage = *result.vectors.find(kOutputVoltageVector);
    traces.chokeCurrent = *result.vectors.find(kChokeCurrentVector);
    traces.valveCurrentA = *result.vectors.find(kValveCurrentVectorA);
    traces.valveCurrentB = *result.vectors.find(kValveCurrentVectorB);
    const SettlingRule rule = settlingRuleFor(DesignState{}, request);
    const ColumnGrid grid{traces.time.front(), traces.time.back(), 1000, AxisScale::Linear};
    std::vector<std::size_t> picks;
    for (auto _ : state) {
        const SupplyMeasurements m = measureSupplyRun(traces, DesignState{}, request, rule);
        thinPiece(traces.time, traces.outputVoltage, {0, traces.time.size()}, grid, picks);
        benchmark::DoNotOptimize(m.outputVoltage);
        benchmark::DoNotOptimize(picks.data());
    }
    state.counters["points"] = static_cast<double>(traces.time.size());
}
BENCHMARK(BM_MeasureAndThinTwentySeconds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kivet
