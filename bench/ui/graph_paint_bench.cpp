// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <limits>

#include "impedance/graph_window_qt.h"
#include "impedance/plot_geometry.h"
#include "impedance/plot_painter_qt.h"
#include "state/design_state.h"

namespace {

using kivet::DesignState;

DesignState designWith(float resistance, float inductance, float capacitance) {
    DesignState state;
    state.resistance = resistance;
    state.inductance = inductance;
    state.capacitance = capacitance;
    return state;
}

// What one paint of the window costs: the plot recomputed from the record and painted, into an
// image the size of the window's client area.
void paintPlot(benchmark::State& bench, const DesignState& design) {
    const kivet::CGraph graph(design);
    QImage image(graph.size(), QImage::Format_RGB32);
    image.fill(graph.palette().window().color());
    for (auto _ : bench) {
        const kivet::ImpedancePlot plot =
            kivet::buildImpedancePlot(design.resistance, design.inductance, design.capacitance);
        QPainter painter(&image);
        kivet::paintImpedancePlot(painter, plot);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The painting alone, for a plot built once.
void paintOpsOnly(benchmark::State& bench, const DesignState& design) {
    const kivet::CGraph graph(design);
    QImage image(graph.size(), QImage::Format_RGB32);
    image.fill(graph.palette().window().color());
    const kivet::ImpedancePlot plot =
        kivet::buildImpedancePlot(design.resistance, design.inductance, design.capacitance);
    bench.counters["ops"] = static_cast<double>(plot.ops.size());
    for (auto _ : bench) {
        QPainter painter(&image);
        kivet::paintImpedancePlot(painter, plot);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The whole window as the platform would show it: background, controls and plot.
void renderWindow(benchmark::State& bench, const DesignState& design) {
    kivet::CGraph graph(design);
    QImage image(graph.size(), QImage::Format_RGB32);
    for (auto _ : bench) {
        graph.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

const DesignState kDefault{};
// An undamped resonance on the 10 Hz sample: maximum about 7.8e8 ohms, 1.6e7 scale marks
// merged into a bar, and curve lines spanning the whole height.
const DesignState kGigaohm = designWith(0.0f, 1.0f, 0.0002533029473852366f);
// The 23.4 Hz sample exactly on the resonance: an infinite maximum.
const DesignState kInfinite = designWith(0.0f, 1.11008275f, 4.16728508e-05f);
const DesignState kNoResistance = designWith(0.0f, 7.0f, 0.0016f);
const DesignState kTopBeyondInt32 = designWith(0.0f, 3.0e38f, 0.0f);
const DesignState kNaN = designWith(std::numeric_limits<float>::quiet_NaN(), 7.0f, 0.0016f);

}  // namespace

BENCHMARK_CAPTURE(paintPlot, Default, kDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintPlot, NoResistance, kNoResistance)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintPlot, MaximumNearAGigaohm, kGigaohm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintPlot, InfiniteMaximum, kInfinite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintPlot, TopBeyondInt32, kTopBeyondInt32)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintPlot, NaNResistance, kNaN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintOpsOnly, Default, kDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintOpsOnly, MaximumNearAGigaohm, kGigaohm)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderWindow, Default, kDefault)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderWindow, MaximumNearAGigaohm, kGigaohm)->Unit(benchmark::kMicrosecond);
