// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window on a keystroke: a six-section chain's whole estimate recomputed from a
// typed character, then the window repainted, timed per keystroke with its worst case beside the
// 60 Hz frame.

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <algorithm>
#include <chrono>

#include "../core/six_section_chain.h"
#include "state/design_state.h"
#include "supply/supply_design.h"
#include "supply/supply_window_qt.h"

namespace {

// The GUI thread's own processor time, which a busy machine does not inflate.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One character typed at the end of the first choke's value, alternately added and taken back,
// so that every keystroke changes the chain; then the whole window painted into an image.
void SupplyWindowKeystrokeAndRepaint(benchmark::State& state) {
    kivet::DesignState record;
    kivet::SupplyDesign design;
    design.origin = kivet::SupplyTemplate::Empty;
    design.followsMainWindow = false;
    design.circuit = kivet::sixSections(kivet::RectifierModelKind::ValveLaw);
    const kivet::RatingsDesign ratings;
    kivet::SupplyWindow window(record, ratings, nullptr);
    window.useDesign(design, [] {});
    window.show();
    QApplication::processEvents();
    // The choke's section, so that its value field is shown.
    window.sectionList()->setCurrentRow(1);
    QLineEdit* field = window.field(QStringLiteral("L1.value"));
    if (field == nullptr) {
        state.SkipWithError("no L1 field");
        return;
    }
    field->setFocus();
    field->end(false);
    QImage image(window.size(), QImage::Format_RGB32);
    double worst = 0.0;
    double worstBusy = 0.0;
    bool add = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double busyStart = threadSeconds();
        QKeyEvent press(QEvent::KeyPress, add ? Qt::Key_5 : Qt::Key_Backspace, Qt::NoModifier,
                        add ? QStringLiteral("5") : QString());
        QApplication::sendEvent(field, &press);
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
    // The wall time's worst holds what a loaded machine made the thread wait for a core; the
    // thread's own processor time is the work of the keystroke itself.
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_cpu_ms"] = worstBusy * 1e3;
    state.counters["worst_cpu_percent_of_60Hz_frame"] = 100.0 * worstBusy / kFrame60Hz;
    state.counters["nodes"] = static_cast<double>(window.analysis().nodes.size());
}
BENCHMARK(SupplyWindowKeystrokeAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
