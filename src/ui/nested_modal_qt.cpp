// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/nested_modal_qt.h"

#include <QDialog>
#include <QWidget>

#include "ui/activation_refresh_qt.h"

namespace kivet {

void runNestedStep(ActivationRefresh& owner, const std::function<void()>& step) {
    owner.deactivate();
    {
        const ActivationRefresh::Hold hold(owner);
        step();
    }
    owner.activate();
    // Where no window manager hands the activation back, the owner would stay inactive.
    if (owner.window()->isVisible()) {
        owner.window()->activateWindow();
    }
}

int runNestedModal(ActivationRefresh& owner, QDialog& dialog) {
    int result = 0;
    runNestedStep(owner, [&] { result = dialog.exec(); });
    return result;
}

void showNonModal(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kivet
