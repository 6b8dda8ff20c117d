// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kivet::test {

// Runs `action` on the first window that `find` returns, as soon as it is visible, from inside
// whatever event loop is running then (a modal window's, a menu's). If none shows up in time,
// `action` gets nullptr.
inline void onNextShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, find, action] {
        QWidget* shown = find();
        const bool found = shown != nullptr && shown->isVisible();
        if (!found && clock->elapsed() < 5000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
        action(found ? shown : nullptr);
    });
    poll->start(10);
}

// Runs `action` on the modal window that the next blocking call opens, from inside that
// window's own event loop. If no modal window shows up in time, `action` gets nullptr.
inline void onNextModal(std::function<void(QWidget*)> action, QWidget* notThis = nullptr) {
    onNextShown(
        [notThis]() -> QWidget* {
            QWidget* modal = QApplication::activeModalWidget();
            return modal != notThis ? modal : nullptr;
        },
        std::move(action));
}

// The same for the next popup menu.
inline void onNextPopup(std::function<void(QWidget*)> action) {
    onNextShown([] { return QApplication::activePopupWidget(); }, std::move(action));
}

// Delivers every event already posted, so that a test can tell that nothing more follows.
inline void flushEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Makes `window` the active window and waits until the toolkit says so.
inline bool activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A literal of the sources, which are UTF-8.
inline QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Replaces a field's text the way a user does: select all, delete, one keystroke per character.
inline void typeInto(QLineEdit* field, const QString& keys) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, keys);
}

// Whether `text` has a Russian letter in it: a text left untranslated under English.
inline bool hasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) {
            return true;
        }
    }
    return false;
}

// The row of a list whose item holds `key` as its data (a node's or result's id), -1 if none.
inline int rowOf(QListWidget* list, const QString& key) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == key) {
            return i;
        }
    }
    return -1;
}

// Space on the list's current item toggles it, as a user checks a box from the keyboard.
inline void toggleRow(QListWidget* list, int row) {
    list->setFocus();
    list->setCurrentRow(row);
    QTest::keyClick(list->viewport(), Qt::Key_Space);
}

}  // namespace kivet::test
