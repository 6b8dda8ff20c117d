// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard_filter_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kivet {

KeyboardFilter::KeyboardFilter(QWidget* window) : QObject(window), window_(window) {
    // Key events reach the focused child first, and the dialog only when the child passes them
    // on; watching at the application level catches them before either.
    qApp->installEventFilter(this);
}

KeyboardFilter::~KeyboardFilter() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool KeyboardFilter::isSwallowedKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && window_ != nullptr && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == window_ || window_->isAncestorOf(widget)) {
            if (isSwallowedKey(static_cast<QKeyEvent*>(event)->key())) {
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kivet
