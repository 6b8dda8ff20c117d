// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/control_ids.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"

class QEvent;
class QKeyEvent;
class QPaintEvent;

namespace kivet {

// The output impedance window: a plot of |Z| over 1..100 Hz, repainted from the record on every
// paint, and the spot value at a typed frequency. It reads the record and never writes it. Enter
// closes it as accepted and Escape as rejected: unlike the calculating windows, it has no
// keyboard filter.
class CGraph : public TemplateDialog {
    Q_OBJECT
public:
    explicit CGraph(const DesignState& state, QWidget* parent = nullptr);

    // Shows |Z| at the frequency in edit 1049 in edit 1004; runs on every change of 1049.
    void OnChangeFrequency();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnPaint();

    const DesignState& state_;
};

}  // namespace kivet
