// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/control_ids.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"

namespace kivet {

class DesignCurvesWindow;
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

    // Opens the choke's design curves beside this window: a child of it, so that this window's
    // modal run leaves it usable, and gone with it.
    void OnDesignCurves();
    DesignCurvesWindow* designCurvesWindow() const { return designCurves_; }

public slots:
    // Recalculates every result from the record and rewrites the seven output fields.
    void recompute();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs on activation and on deactivation alike: takes the main window's voltage and core
    // section over, rewrites every input from the record and recomputes.
    void OnActivate();
    void OnTransfer();

    DesignState& state_;
    InputBinder* binder_;
    DesignCurvesWindow* designCurves_ = nullptr;
    // Set once closing has run the deactivation refresh, so that a deactivation the platform
    // delivers while hiding the window does not run it a second time.
    bool closingRefreshDone_ = false;
};

}  // namespace kivet
