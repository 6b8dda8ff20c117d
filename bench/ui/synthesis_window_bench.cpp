// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis window on a keystroke in a target: the entries read and checked, the design's
// synthesis written and the document's modified state judged by the whole file's text (a kept
// search of five candidates in it), then the window repainted; the worst keystroke beside the
// 60 Hz frame.

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <algorithm>
#include <chrono>

#include "project/design_document_qt.h"
#include "supply/synthesis_design.h"
#include "supply/synthesis_parts_qt.h"
#include "supply/synthesis_window_qt.h"

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SynthesisKeystrokeAndRepaint(benchmark::State& state) {
    kivet::DesignDocument document;
    kivet::SynthesisDesign& synthesis = document.sections().synthesis;
    // The start targets searched without the engine: the candidates the design then keeps.
    const kivet::SynthesisTargets targets =
        kivet::readTargets(synthesis.entries, kivet::loadOfferedParts().parts);
    const kivet::SynthesisResult result = kivet::runSynthesis(targets, {});
    synthesis.found = kivet::keepResult(synthesis.entries, targets, result);
    // Saved as it is: each keystroke then compares the file's text with the saved one.
    document.markSaved(QString());
    kivet::SynthesisWindow window(nullptr);
    window.useDesign(synthesis, [&document] { document.sectionsEdited(); });
    window.show();
    QApplication::processEvents();
    auto* field = qobject_cast<QLineEdit*>(window.nodeTable()->cellWidget(1, 4));
    if (field == nullptr || result.candidates.empty()) {
        state.SkipWithError("no ripple field or no candidate");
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
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_cpu_ms"] = worstBusy * 1e3;
    state.counters["worst_cpu_percent_of_60Hz_frame"] = 100.0 * worstBusy / kFrame60Hz;
    state.counters["candidates"] = static_cast<double>(synthesis.found->candidates.size());
    state.counters["file_kB"] = static_cast<double>(document.snapshot().size()) / 1e3;
}

}  // namespace

BENCHMARK(SynthesisKeystrokeAndRepaint)->Unit(benchmark::kMillisecond);
