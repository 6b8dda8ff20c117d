// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kivet {

// Swallows Enter and Escape before any widget of one window, or the window itself, sees them:
// in the calculating windows these keys would otherwise press the default button or close the
// window, and neither belongs to typing a number. Other keys, Alt+F4 among them, pass untouched.
class KeyboardFilter : public QObject {
    Q_OBJECT
public:
    // Filters the key events of `window` and its children for as long as both exist.
    explicit KeyboardFilter(QWidget* window);
    ~KeyboardFilter() override;

    static bool isSwallowedKey(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace kivet
