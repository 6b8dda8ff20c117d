// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <string>

#include "app/main_window_qt.h"
#include "choke/choke_window_qt.h"
#include "ui/activation_refresh_qt.h"

namespace kivet::test {

// Writes down, in order, which window ran its activation refresh (or the main window's load
// refresh): "main" or "choke", one word per refresh, separated by blanks. The choke window is made
// inside the main window's handler, so it is caught as it is shown, before its first refresh.
class RefreshLog : public QObject {
public:
    explicit RefreshLog(CKivetDlg& main) {
        watch(main, "main");
        QApplication::instance()->installEventFilter(this);
    }
    ~RefreshLog() override { QApplication::instance()->removeEventFilter(this); }
    RefreshLog(const RefreshLog&) = delete;
    RefreshLog& operator=(const RefreshLog&) = delete;

    // What has been written down since the last call, which clears it.
    std::string take() {
        std::string taken;
        taken.swap(log_);
        return taken;
    }

    // Runs `action` once, as soon as the next choke window has been shown: from the first turn of
    // its event loop, before the window system's activation of it is delivered.
    void onNextChokeShown(std::function<void(Cchoke&)> action) {
        onChokeShown_ = std::move(action);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* choke = qobject_cast<Cchoke*>(watched)) {
                watch(*choke, "choke");
                if (onChokeShown_) {
                    QMetaObject::invokeMethod(
                        choke,
                        [action = std::move(onChokeShown_), window = QPointer<Cchoke>(choke)] {
                            if (window != nullptr) {
                                action(*window);
                            }
                        },
                        Qt::QueuedConnection);
                    onChokeShown_ = nullptr;
                }
            }
        }
        return false;
    }

private:
    void watch(QWidget& window, const char* name) {
        auto* refresh = window.findChild<ActivationRefresh*>(QString(), Qt::FindDirectChildrenOnly);
        if (refresh == nullptr || refresh->property("kivetLogged").toBool()) {
            return;
        }
        refresh->setProperty("kivetLogged", true);
        connect(refresh, &ActivationRefresh::refreshed, this,
                [this, name] { log_ += log_.empty() ? name : std::string(" ") + name; });
    }

    std::string log_;
    std::function<void(Cchoke&)> onChokeShown_;
};

}  // namespace kivet::test
