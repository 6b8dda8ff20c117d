// SPDX-License-Identifier: GPL-3.0-or-later
// Recalculation costs of the choke design window: the activation refresh and one keystroke.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "choke/choke_window_qt.h"
#include "state/design_state.h"

namespace {

// One activation or deactivation: the two copies from the main window, fifteen field writes, each
// parsed back and recomputed, and the final recompute, with all seven output texts written each
// time. Delivered as the toolkit delivers it, through the window's event handling.
void ChokeActivationRefresh(benchmark::State& state) {
    kivet::DesignState design;
    kivet::Cchoke window(design);
    window.show();
    QApplication::processEvents();
    QEvent activation(QEvent::WindowActivate);
    for (auto _ : state) {
        QApplication::sendEvent(&window, &activation);
    }
}
BENCHMARK(ChokeActivationRefresh)->Unit(benchmark::kMicrosecond);

// One keystroke in the layer count: store and one recompute.
void ChokeKeystroke(benchmark::State& state) {
    kivet::DesignState design;
    kivet::Cchoke window(design);
    window.show();
    QApplication::processEvents();
    QLineEdit* layers = window.edit(1068);
    const QString texts[] = {QStringLiteral("2"), QStringLiteral("25")};
    std::size_t next = 0;
    for (auto _ : state) {
        layers->setText(texts[next]);
        next ^= 1u;
    }
}
BENCHMARK(ChokeKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
