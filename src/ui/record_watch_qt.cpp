// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/record_watch_qt.h"

#include <QCoreApplication>
#include <QPointer>

namespace kivet {

namespace {

// Parented to the application object, so that it goes with it rather than after it.
QPointer<RecordWatch>& hub() {
    static QPointer<RecordWatch> instance;
    return instance;
}

}  // namespace

RecordWatch& RecordWatch::instance() {
    if (hub().isNull()) {
        hub() = new RecordWatch(QCoreApplication::instance());
    }
    return *hub();
}

void RecordWatch::announce(const DesignState& record) {
    // Until some window listens there is no one to tell.
    if (!hub().isNull()) {
        emit hub()->changed(&record);
    }
}

}  // namespace kivet
