// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "state/design_state.h"

namespace kivet {

// The record has no change signal of its own, and the calculating windows write it from many
// places (each keystroke, every activation refresh, a project load, a transfer). Each window
// announces here once its recompute has rewritten the record, and windows that only show the
// record (the design curves) listen. A burst of announcements is the listener's to coalesce: an
// activation refresh alone makes ten.
class RecordWatch : public QObject {
    Q_OBJECT
public:
    // The application's one hub, made when the first listener asks for it and owned by the
    // application object.
    static RecordWatch& instance();

    // Says that `record` now holds new values; costs nothing while no one listens.
    static void announce(const DesignState& record);

signals:
    // The record's address tells listeners whether it is the record they show.
    void changed(const kivet::DesignState* record);

private:
    using QObject::QObject;
};

}  // namespace kivet
