// SPDX-License-Identifier: GPL-3.0-or-later
// What the design curves window costs per interaction, each to be weighed against one 60 Hz frame
// (16.7 ms): a redraw (the sweep of every result and the curves handed to the chart), a repaint
// of the whole window, and a keystroke in the main window while the curves are open, with the
// redraw it sets off.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <charconv>
#include <chrono>
#include <memory>

#include "app/main_window_qt.h"
#include "filter/main_inputs.h"
#include "state/design_state.h"
#include "sweep/design_curves_window_qt.h"

namespace {

using kivet::DesignCurvesWindow;

constexpr double kFrame60Hz = 1.0 / 60.0;

// The main window with its curves open: C swept over 100..5000 uF, with `points` steps and three
// results shown.
struct OpenCurves {
    explicit OpenCurves(int points) : window(design) {
        window.show();
        window.OnDesignCurves();
        curves = window.designCurvesWindow();
        curves->fromEdit()->setText(QStringLiteral("100"));
        curves->toEdit()->setText(QStringLiteral("5000"));
        char count[16];
        const auto written = std::to_chars(count, count + sizeof count, points);
        curves->pointsEdit()->setText(
            QString::fromLatin1(count, static_cast<qsizetype>(written.ptr - count)));
        curves->showResult(kivet::kSweepMaxInduction, true);
        curves->redraw();
        QApplication::processEvents();
    }

    kivet::DesignState design;
    kivet::CKivetDlg window;
    DesignCurvesWindow* curves = nullptr;
};

void reportFrameShare(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["percent_of_60Hz_frame"] =
        100.0 * elapsed.count() / static_cast<double>(state.iterations()) / kFrame60Hz;
}

// The sweep of all nine results at every step and three curves handed to the chart.
void CurvesRedraw(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        open.curves->redraw();
    }
    reportFrameShare(state, start);
}
BENCHMARK(CurvesRedraw)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The whole window painted with its three curves into its backing store, as the screen gets it.
void CurvesRepaint(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        open.curves->repaint();
    }
    reportFrameShare(state, start);
}

// The same painted into an image, as the PNG export does: a little more work than the screen.
void CurvesRenderToImage(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    QImage image(open.curves->size() * open.curves->devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(open.curves->devicePixelRatio());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        open.curves->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    reportFrameShare(state, start);
}
BENCHMARK(CurvesRenderToImage)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(CurvesRepaint)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// One keystroke in the main window's L field with the curves open: the store, the analysis, the
// ten texts, and the redraw of the curves the change announces, once the event loop runs.
void KeystrokeWithCurvesOpen(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    QLineEdit* inductance = open.window.edit(kivet::kInductanceEdit);
    const QString texts[] = {QStringLiteral("7.1"), QStringLiteral("7.12")};
    std::size_t next = 0;
    const int before = open.curves->redrawCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        inductance->setText(texts[next]);
        next ^= 1u;
        QApplication::processEvents();
    }
    reportFrameShare(state, start);
    if (open.curves->redrawCount() - before != static_cast<int>(state.iterations())) {
        state.SkipWithError("not every keystroke redrew the curves");
    }
}
BENCHMARK(KeystrokeWithCurvesOpen)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
