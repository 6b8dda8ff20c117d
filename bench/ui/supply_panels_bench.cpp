// SPDX-License-Identifier: GPL-3.0-or-later
// What the supply's chart panels cost per edit of the chain, to be weighed against one 60 Hz
// frame (16.7 ms): the circuit handed over, the analysis and the impedance of every node (or the
// 50-point design curve), the curves handed to the chart and the panel repainted. A frame missed
// once is seen, so each reports its slowest of 100 (max_ms) beside the median (median_ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "../core/six_section_chain.h"
#include "supply/supply_impedance_panel_qt.h"
#include "sweep/supply_curves_panel_qt.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 100;

// One edit: the first choke alternating between two values, so that every curve moves.
template <typename Panel>
void editWorst(benchmark::State& state, Panel& panel) {
    kivet::SupplyCircuit circuit = kivet::sixSections(kivet::RectifierModelKind::ValveLaw);
    panel.resize(1000, 560);
    panel.show();
    panel.setCircuit(circuit);
    panel.redraw();
    QApplication::processEvents();
    std::vector<double> wall;
    for (auto _ : state) {
        wall.clear();
        for (int i = 0; i < kSamples; ++i) {
            circuit.chain[1].value = i % 2 == 0 ? 4.0 : 5.0;
            const auto start = Clock::now();
            panel.setCircuit(circuit);
            panel.redraw();
            panel.repaint();
            wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(wall.begin(), wall.end());
    state.counters["max_ms"] = wall.back();
    state.counters["median_ms"] = wall[wall.size() / 2];
}

void SupplyImpedancePanelEditWorst(benchmark::State& state) {
    kivet::SupplyImpedancePanel panel;
    editWorst(state, panel);
}
BENCHMARK(SupplyImpedancePanelEditWorst)->Iterations(1)->Unit(benchmark::kMillisecond);

// The default curves: the first capacitor over 50 points, the last node's DC and ripple.
void SupplyCurvesPanelEditWorst(benchmark::State& state) {
    kivet::SupplyCurvesPanel panel;
    editWorst(state, panel);
}
BENCHMARK(SupplyCurvesPanelEditWorst)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
