// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis window on a keystroke in a target: the entries read and checked, the design's
// synthesis written and the document's modified state judged by the whole file's text (a kept
// search of five candidates in it), then the window repainted; the worst keystroke beside the
// 60 Hz frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include "keystroke_timing.h"
#include "project/design_document_qt.h"
#include "supply/synthesis_design.h"
#include "supply/synthesis_parts_qt.h"
#include "supply/synthesis_window_qt.h"

namespace {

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
    kivet::bench::timeKeystrokesAndRepaint(state, window, *field);
    state.counters["candidates"] = static_cast<double>(synthesis.found->candidates.size());
    state.counters["file_kB"] = static_cast<double>(document.snapshot().size()) / 1e3;
}

}  // namespace

BENCHMARK(SynthesisKeystrokeAndRepaint)->Unit(benchmark::kMillisecond);
