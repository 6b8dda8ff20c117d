// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/curve_points.h"
#include "simulation/spice_supply.h"
#include "supply/seed_circuit.h"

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

// CPU seconds of every thread of this process so far: the engine's own included.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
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

// Everything the simulation window runs by default, one run after the other: the quiescent, the
// 10 Hz harmonic and the no-load run, each ended as soon as its answer is known. Wall time on an
// idle machine, and the CPU time of the whole process (the engine's thread included), which a
// busy machine does not inflate.
// Times simulations of the default design with these runs, each of which must complete; the
// process's CPU time per simulation and the simulated seconds of one go beside the wall time.
void timeDefaultDesign(benchmark::State& state, const SupplySimulationOptions& options,
                       std::size_t runCount) {
    double cpu = 0.0;
    double simulated = 0.0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        const SupplySimulation simulation = simulateSupply(DesignState{}, options);
        cpu += processCpuSeconds() - before;
        if (simulation.runs.size() != runCount) {
            state.SkipWithError("a run did not complete");
            return;
        }
        simulated = 0.0;
        for (const SupplyRunOutcome& run : simulation.runs) {
            simulated += run.measurements.simulatedTime;
        }
        benchmark::DoNotOptimize(simulation.runs.back().measurements.capacitorRating);
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["simulated_s"] = simulated;
}

void BM_DefaultDesignWholeSimulation(benchmark::State& state) {
    timeDefaultDesign(state, runs(true, true, true), 3);
}
BENCHMARK(BM_DefaultDesignWholeSimulation)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// What the part ratings window runs on "Смоделировать": the quiescent and the no-load run of the
// default design, with the rectifier drawn by each model (0 the ideal diode, 1 the valve law at
// its start values, 2 silicon diodes, 3 the valve law behind 10 mH of leakage per half-winding).
// The valve law and the silicon diodes leave R3 out of the linear R, so that the filter rings and
// the no-load output creeps towards the crest; the no-load run still ends as soon as its rating is
// known.
// The ratings window asks the shared runner for the runs the simulation window makes by default.
void BM_RatingsWindowSimulation(benchmark::State& state) {
    SupplySimulationOptions options = runs(true, true, true);
    const auto model = state.range(0);
    options.rectifier.kind = model == 1 || model == 3 ? RectifierModelKind::ValveLaw
                             : model == 2             ? RectifierModelKind::Silicon
                                                      : RectifierModelKind::Ideal;
    if (model == 3) {
        options.winding.leakageInductance = 0.01;
    }
    timeDefaultDesign(state, options, 3);
}
BENCHMARK(BM_RatingsWindowSimulation)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The no-load run, on its own: it ends as soon as its capacitor rating is known.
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

// CPU seconds of `ngspice -b -r /dev/null` on the netlist file, or a negative value when it cannot
// be run.
double batchNgspiceCpuSeconds(const std::string& ngspice, const std::string& netlist) {
    // Batch mode runs an analysis only when it has somewhere to put the result.
    const char* const argv[] = {ngspice.c_str(), "-b", "-r", "/dev/null", netlist.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, ngspice.c_str(), &actions, nullptr,
                                   const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return -1.0;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/bin";
    std::size_t begin = 0;
    while (begin <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', begin), directories.size());
        const std::filesystem::path candidate =
            std::filesystem::path(directories.substr(begin, end - begin)) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        begin = end + 1;
    }
    return {};
}

// The engine against the ngspice program in batch mode on the same netlist (the default design's
// quiescent run over 4 s, not stopped early), CPU time against CPU time, paired run by run. The
// `ngspice` program is only an anchor for this comparison: the benchmark is skipped without it.
void BM_EngineCpuAgainstBatchNgspice(benchmark::State& state) {
    const std::string ngspice = findProgram("ngspice");
    if (ngspice.empty()) {
        state.SkipWithError("the ngspice program is not installed; nothing to compare with");
        return;
    }
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 4.0};
    const std::vector<std::string> netlist = buildSupplyNetlist(DesignState{}, request);
    // A name of this run's own: another benchmark or test run on the machine writes its netlist
    // beside this one.
    std::string name = std::filesystem::temp_directory_path().string() + "/kivet-bench-XXXXXX.cir";
    const int descriptor = mkstemps(name.data(), 4);
    if (descriptor < 0) {
        state.SkipWithError("no scratch file for the netlist");
        return;
    }
    close(descriptor);
    const std::filesystem::path file = name;
    {
        std::ofstream out(file);
        for (const std::string& line : netlist) {
            out << line << '\n';
        }
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        const SpiceRunResult result = SpiceEngine::instance().run(netlist, SpiceRunHooks{});
        const double engine = processCpuSeconds() - before;
        const double batch = batchNgspiceCpuSeconds(ngspice, file.string());
        if (result.status != SpiceRunStatus::Finished) {
            state.SkipWithError("the engine's run failed");
            break;
        }
        if (!(batch > 0.0)) {
            state.SkipWithError("the ngspice program's run failed");
            break;
        }
        ratios.push_back(engine / batch);
    }
    std::filesystem::remove(file);
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        state.counters["cpu_ratio_median"] = ratios[ratios.size() / 2];
    }
}
BENCHMARK(BM_EngineCpuAgainstBatchNgspice)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(7);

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
    const SeedVectors names = seedVectors(seedCircuit(DesignState{}, {}, {}));
    traces.outputVoltage = *result.vectors.find(names.output);
    traces.chokeCurrent = *result.vectors.find(names.choke);
    traces.valveCurrentA = *result.vectors.find(names.valveCurrent[0]);
    traces.valveCurrentB = *result.vectors.find(names.valveCurrent[1]);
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
