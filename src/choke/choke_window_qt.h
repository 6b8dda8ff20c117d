// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/control_ids.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"

namespace kivet {

class ActivationRefresh;
class InputBinder;

// The choke design window. Fifteen inputs, seven results that follow every keystroke, and the
// transfer of turns, resistance, voltage, core section and inductance into the main window's
// inputs. It keeps no values of its own: everything lives in the record, so closing and
// reopening shows the same design.
class Cchoke : public TemplateDialog {
    Q_OBJECT
public:
    explicit Cchoke(DesignState& state, QWidget* parent = nullptr);

    // Ends the window as every way of closing it does, with the deactivation refresh first.
    void done(int result) override;

    // Showing the window activates it: that refresh takes the main window's values, after the
    // dialog has put the focus into its first field.
    void setVisible(bool visible) override;

public slots:
    // Recalculates every result from the record and rewrites the seven output fields.
    void recompute();

signals:
    // The user asks for the choke's design curves; whoever opened this window opens them beside
    // it, as its child, so that this window's modal run leaves them usable.
    void curvesRequested();

protected:
    bool event(QEvent* event) override;

private:
    // Runs on activation and on deactivation alike: takes the main window's voltage and core
    // section over, rewrites every input from the record and recomputes.
    void OnActivate();
    void OnTransfer();

    DesignState& state_;
    InputBinder* binder_;
    ActivationRefresh* activation_ = nullptr;
};

}  // namespace kivet
