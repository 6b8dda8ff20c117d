// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window on a keystroke: a six-section chain's whole estimate recomputed from a
// typed character, then the window repainted, timed per keystroke with its worst case beside the
// 60 Hz frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include "../core/six_section_chain.h"
#include "keystroke_timing.h"
#include "state/design_state.h"
#include "supply/supply_design.h"
#include "supply/supply_window_qt.h"

namespace {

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
    kivet::bench::timeKeystrokesAndRepaint(state, window, *field);
    state.counters["nodes"] = static_cast<double>(window.analysis().nodes.size());
}
BENCHMARK(SupplyWindowKeystrokeAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
