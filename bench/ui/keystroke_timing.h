// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace kivet::bench {

// The GUI thread's own processor time, which a busy machine does not inflate.
inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One character typed at the end of `field`, alternately added and taken back, so that every
// keystroke changes what the window shows; then the whole window painted into an image. The
// counters give the worst keystroke beside the 60 Hz frame: the wall time's worst holds what a
// loaded machine made the thread wait for a core, the thread's own processor time the work of
// the keystroke itself.
inline void timeKeystrokesAndRepaint(benchmark::State& state, QWidget& window, QLineEdit& field) {
    field.setFocus();
    field.end(false);
    QImage image(window.size(), QImage::Format_RGB32);
    double worst = 0.0;
    double worstBusy = 0.0;
    bool add = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double busyStart = threadSeconds();
        QKeyEvent press(QEvent::KeyPress, add ? Qt::Key_5 : Qt::Key_Backspace, Qt::NoModifier,
                        add ? QStringLiteral("5") : QString());
        QApplication::sendEvent(&field, &press);
        add = !add;
        QPainter painter(&image);
        window.render(&painter);
        painter.end();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, elapsed.count());
        worstBusy = std::max(worstBusy, threadSeconds() - busyStart);
        benchmark::DoNotOptimize(image.constBits());
    }
    constexpr double kFrame60Hz = 1.0 / 60.0;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_cpu_ms"] = worstBusy * 1e3;
    state.counters["worst_cpu_percent_of_60Hz_frame"] = 100.0 * worstBusy / kFrame60Hz;
}

}  // namespace kivet::bench
