// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/first_paint_exit_qt.h"

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kivet {

namespace {

class FirstPaintExit : public QObject {
public:
    FirstPaintExit(QObject* parent, QByteArray mapsPath)
        : QObject(parent), mapsPath_(std::move(mapsPath)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || done_) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow()) {
            return false;
        }
        done_ = true;
        const QSize size = widget->size();
        // Queued, so that the paint ends and reaches the screen before the process does.
        QMetaObject::invokeMethod(
            this, [this, size] { finish(size); }, Qt::QueuedConnection);
        return false;
    }

private:
    void finish(QSize size) const {
        if (!mapsPath_.isEmpty() && mapsPath_ != "1") {
            QFile maps(QStringLiteral("/proc/self/maps"));
            QFile copy(QString::fromLocal8Bit(mapsPath_));
            if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
                copy.write(maps.readAll());
            }
        }
        const std::string line = "first paint " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height()) + "\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        // What a measurement wants is the time to the first picture; tearing the windows down
        // is not part of it.
        std::_Exit(0);
    }

    QByteArray mapsPath_;
    bool done_ = false;
};

}  // namespace

void exitAtFirstPaintIfAsked(QObject* application) {
    if (!qEnvironmentVariableIsSet("KIVET_EXIT_AT_FIRST_PAINT")) {
        return;
    }
    application->installEventFilter(
        new FirstPaintExit(application, qgetenv("KIVET_EXIT_AT_FIRST_PAINT")));
}

}  // namespace kivet
