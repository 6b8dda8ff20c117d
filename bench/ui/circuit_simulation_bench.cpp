// SPDX-License-Identifier: GPL-3.0-or-later
// A whole supply simulated through the supply's simulation panel and the one runner: a
// capacitor-input C-L-C supply with two R-C nodes, its quiescent, harmonic and no-load runs, in
// wall time, and the resident memory after each of three such sequences.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <fstream>
#include <string>

#include "simulation/circuit_simulation_panel_qt.h"
#include "simulation/simulation_runner_qt.h"
#include "supply/supply_circuit.h"

namespace {

using namespace kivet;

// A 5U4GB-like valve into 32 uF, a 10 H choke and 100 uF to the output stage, then R-C nodes
// for the screens and the driver.
SupplyCircuit capacitorInputChain() {
    SupplyCircuit c;
    c.mains = {360.0, 50.0};
    c.transformer.halfWinding.resistance = 70.0;
    c.rectifier.model.kind = RectifierModelKind::ValveLaw;
    c.rectifierNode = "B1";
    c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 32e-6, 0.3},
               {ElementKind::SeriesInductor, "L1", "B2", 10.0, 100.0},
               {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
               {ElementKind::SeriesResistor, "R1", "B3", 1000.0, 0.0},
               {ElementKind::ShuntCapacitor, "C3", "B3", 47e-6, 0.0},
               {ElementKind::SeriesResistor, "R2", "B4", 4700.0, 0.0},
               {ElementKind::ShuntCapacitor, "C4", "B4", 22e-6, 0.0}};
    c.loads = {{"OUT", "B2", 0.12, 0.01, std::nullopt, std::nullopt},
               {"SCREEN", "B3", 0.015, 0.0, std::nullopt, std::nullopt},
               {"DRIVER", "B4", 0.005, 0.0, 100e3, std::nullopt}};
    return c;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// From «Смоделировать» to the end of the last run, the event loop turning all the while; false
// when a run did not give its figures.
bool runToEnd(CircuitSimulationPanel& panel, double& seconds) {
    QEventLoop loop;
    QObject::connect(&panel, &CircuitSimulationPanel::simulationFinished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    panel.simulateButton()->click();
    if (panel.running()) {
        loop.exec();
    }
    seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (panel.runs().size() != 3) {
        return false;
    }
    for (const auto& run : panel.runs()) {
        if (!run->measured()) {
            return false;
        }
    }
    return true;
}

void CircuitSupplyWholeSimulation(benchmark::State& state) {
    SimulationRunner runner;
    CircuitSimulationPanel panel(&runner);
    panel.setCircuit(capacitorInputChain());
    panel.show();
    QApplication::processEvents();
    double simulated = 0.0;
    for (auto _ : state) {
        double seconds = 0.0;
        if (!runToEnd(panel, seconds)) {
            state.SkipWithError("a run did not complete");
            return;
        }
        state.SetIterationTime(seconds);
        simulated = 0.0;
        for (const auto& run : panel.runs()) {
            simulated += run->measurements.simulatedTime;
        }
    }
    state.counters["simulated_s"] = simulated;
}
BENCHMARK(CircuitSupplyWholeSimulation)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The resident memory with the panel open, and after each of three sequences one after the
// other: what the runs leave behind.
void CircuitSupplyMemory(benchmark::State& state) {
    SimulationRunner runner;
    CircuitSimulationPanel panel(&runner);
    panel.setCircuit(capacitorInputChain());
    panel.show();
    QApplication::processEvents();
    state.counters["rss_open_MB"] = residentMegabytes();
    for (auto _ : state) {
        for (int sequence = 1; sequence <= 3; ++sequence) {
            double seconds = 0.0;
            if (!runToEnd(panel, seconds)) {
                state.SkipWithError("a run did not complete");
                return;
            }
            state.SetIterationTime(seconds);
            QApplication::processEvents();
            state.counters["rss_after_" + std::to_string(sequence) + "_MB"] = residentMegabytes();
        }
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(CircuitSupplyMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
