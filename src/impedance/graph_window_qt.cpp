// SPDX-License-Identifier: GPL-3.0-or-later
#include "impedance/graph_window_qt.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "impedance/output_impedance.h"
#include "impedance/plot_geometry.h"
#include "impedance/plot_painter_qt.h"
#include "resources/dialog_template.h"
#include "state/field_text.h"

namespace kivet {

CGraph::CGraph(const DesignState& state, QWidget* parent)
    : TemplateDialog(graphDialogTemplate(), parent), state_(state) {
    connect(edit(kGraphFrequencyEdit), &QLineEdit::textChanged, this, &CGraph::OnChangeFrequency);
}

void CGraph::OnChangeFrequency() {
    const QString text = edit(kGraphFrequencyEdit)->text();
    const double typed =
        parseFieldNumber(text.left(static_cast<qsizetype>(kFieldReadLimit)).toStdString());
    // The typed frequency is held as a float32, so the spot value is that of the float32.
    const float frequency = toFloat32(typed);
    const double impedance =
        outputImpedance(frequency, state_.resistance, state_.inductance, state_.capacitance);
    QLineEdit* shown = edit(kGraphImpedanceEdit);
    shown->setText(QString::fromStdString(formatNumber(" %4.2f  ", impedance)));
    shown->setCursorPosition(0);
}

void CGraph::paintEvent(QPaintEvent* /*event*/) {
    OnPaint();
}

void CGraph::OnPaint() {
    // Rebuilt from the record on every paint and never cached: a whole plot costs a small
    // fraction of a frame, whatever the record holds.
    const ImpedancePlot plot =
        buildImpedancePlot(state_.resistance, state_.inductance, state_.capacitance);
    QPainter painter(this);
    paintImpedancePlot(painter, plot);
}

void CGraph::changeEvent(QEvent* event) {
    // The main window rounds its inputs into the record when this window takes the activation
    // from it. Where the windowing system reports that only after this window's first paint,
    // the plot on screen would be of the record as it was a moment before; paint it again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        update();
    }
    TemplateDialog::changeEvent(event);
}

void CGraph::keyPressEvent(QKeyEvent* event) {
    // Without a default button a Qt dialog ignores Enter; this window closes on it as accepted.
    // Escape keeps the dialog's own handling, which rejects.
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

}  // namespace kivet
