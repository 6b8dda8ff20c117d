// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/nested_modal_qt.h"

#include <QDialog>
#include <QWidget>

namespace kivet {

void runNestedStep(QWidget* owner, const std::function<void()>& step,
                   const std::function<void()>& ownerRefresh) {
    ownerRefresh();
    step();
    ownerRefresh();
    // Where no window manager hands the activation back, the owner would stay inactive.
    if (owner->isVisible()) {
        owner->activateWindow();
    }
}

int runNestedModal(QWidget* owner, QDialog& dialog, const std::function<void()>& ownerRefresh) {
    int result = 0;
    runNestedStep(
        owner, [&] { result = dialog.exec(); }, ownerRefresh);
    return result;
}

}  // namespace kivet
