#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kivet::test {

// Runs `action` on the modal window that the next blocking call opens, from inside that
// window's own event loop. If no modal window shows up in time, `action` gets nullptr.
inline void onNextModal(std::function<void(QWidget*)> action, QWidget* notThis = nullptr) {
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action, notThis] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal != nullptr && modal != notThis && modal->isVisible();
        if (!found && clock->elapsed() < 5000) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
        action(found ? modal : nullptr);
    });
    poll->start(10);
}

// Makes `window` the active window and waits until the toolkit says so.
inline bool activate(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace kivet::test
