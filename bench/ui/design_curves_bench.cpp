// SPDX-License-Identifier: GPL-3.0-or-later
// What the design curves window costs per interaction, each to be weighed against one 60 Hz frame
// (16.7 ms): a redraw (the sweep of every result and the curves handed to the chart), a repaint
// of the whole window, and a keystroke in the main window while the curves are open, with the
// redraw and the repaint it sets off. A frame missed once is seen, so the interactions that must
// fit a frame report their slowest of 100 (max_ms) beside the median (median_ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "app/main_window_qt.h"
#include "filter/main_inputs.h"
#include "state/design_state.h"
#include "sweep/design_curves_window_qt.h"

namespace {

using kivet::DesignCurvesWindow;
using Clock = std::chrono::steady_clock;

constexpr double kFrame60Hz = 1.0 / 60.0;
constexpr int kSamples = 100;

// The main window with its curves open: C swept over 100..5000 uF, with `points` steps and
// every result shown.
struct OpenCurves {
    explicit OpenCurves(int points) : window(design) {
        window.show();
        window.OnDesignCurves();
        curves = qobject_cast<DesignCurvesWindow*>(window.designCurvesWindow());
        curves->fromEdit()->setText(QStringLiteral("100"));
        curves->toEdit()->setText(QStringLiteral("5000"));
        char count[16];
        const auto written = std::to_chars(count, count + sizeof count, points);
        curves->pointsEdit()->setText(
            QString::fromLatin1(count, static_cast<qsizetype>(written.ptr - count)));
        for (int result = 0; result < kivet::kFilterSweepResultCount; ++result) {
            curves->showResult(result, true);
        }
        curves->redraw();
        QApplication::processEvents();
    }

    kivet::DesignState design;
    kivet::CKivetDlg window;
    DesignCurvesWindow* curves = nullptr;
};

// A key pressed and released in a widget, as the window system delivers it.
void keyClick(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

void reportFrameShare(benchmark::State& state, Clock::time_point start) {
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    state.counters["percent_of_60Hz_frame"] =
        100.0 * elapsed.count() / static_cast<double>(state.iterations()) / kFrame60Hz;
}

// The CPU time of this thread in milliseconds: on a busy machine the wall clock also counts the
// time other processes had the processor.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Times `kSamples` runs of `step` and reports the slowest and the median in milliseconds, of the
// wall clock and of the thread's CPU time.
template <typename Step>
void reportWorstOfSamples(benchmark::State& state, Step step) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        wall.clear();
        cpu.clear();
        for (int i = 0; i < kSamples; ++i) {
            const auto start = Clock::now();
            const double cpuStart = threadCpuMilliseconds();
            step(i);
            cpu.push_back(threadCpuMilliseconds() - cpuStart);
            wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["max_ms"] = wall.back();
    state.counters["median_ms"] = wall[wall.size() / 2];
    state.counters["max_cpu_ms"] = cpu.back();
    state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
}

// The sweep of all nine results at every step and nine curves handed to the chart.
void CurvesRedraw(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    const auto start = Clock::now();
    for (auto _ : state) {
        open.curves->redraw();
    }
    reportFrameShare(state, start);
}
BENCHMARK(CurvesRedraw)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The whole window painted with its nine curves into its backing store, as the screen gets it.
void CurvesRepaint(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    const auto start = Clock::now();
    for (auto _ : state) {
        open.curves->repaint();
    }
    reportFrameShare(state, start);
}
BENCHMARK(CurvesRepaint)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// A redraw with new values for every curve and the repaint that shows it, 100 times; the worst
// must fit a frame. The upper bound alternates, so that every redraw moves the axes.
void CurvesRedrawAndRepaintWorst(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    reportWorstOfSamples(state, [&](int i) {
        open.curves->toEdit()->setText(i % 2 == 0 ? QStringLiteral("4000")
                                                  : QStringLiteral("5000"));
        open.curves->redraw();
        open.curves->repaint();
    });
}
BENCHMARK(CurvesRedrawAndRepaintWorst)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same painted into an image, as the PNG export does: a little more work than the screen.
void CurvesRenderToImage(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    QImage image(open.curves->size() * open.curves->devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(open.curves->devicePixelRatio());
    const auto start = Clock::now();
    for (auto _ : state) {
        open.curves->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    reportFrameShare(state, start);
}
BENCHMARK(CurvesRenderToImage)->Arg(1000)->Unit(benchmark::kMillisecond);

// One keystroke in the main window's U field with the curves open: the store, the analysis, the
// ten texts, and the redraw and repaint of the curves the change announces, until the plot has
// painted. The keys alternate between erasing the last digit and typing another, as a user
// trying values does, so that each one moves every curve and its axis: 250, 25, 251, 25, 252...
void KeystrokeWithCurvesOpen(benchmark::State& state) {
    OpenCurves open(static_cast<int>(state.range(0)));
    QLineEdit* voltage = open.window.edit(kivet::kVoltageEdit);
    voltage->setFocus();
    voltage->setText(QStringLiteral("250"));
    voltage->end(false);
    QApplication::processEvents();
    PaintCounter paints(open.curves->chart()->plotWidget());
    int expected = open.curves->redrawCount();
    bool missed = false;
    reportWorstOfSamples(state, [&](int i) {
        if (i % 2 == 0) {
            keyClick(voltage, Qt::Key_Backspace, QString());
        } else {
            const int digit = (i / 2) % 10;
            keyClick(voltage, static_cast<Qt::Key>(Qt::Key_0 + digit),
                     QString(QChar(u'0' + digit)));
        }
        ++expected;
        // The redraw waits for the event loop to be idle, and the plot's paint for the redraw.
        const int painted = paints.count;
        for (int turns = 0;
             turns < 1000 && (open.curves->redrawCount() < expected || paints.count == painted);
             ++turns) {
            QApplication::processEvents();
        }
        missed = missed || open.curves->redrawCount() != expected || paints.count == painted;
    });
    if (missed) {
        state.SkipWithError("not every keystroke redrew the curves once");
    }
}
BENCHMARK(KeystrokeWithCurvesOpen)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
