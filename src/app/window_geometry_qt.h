// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace kivet {

// The position and size of a resizable window, kept between runs in the user's settings under
// `key`. A kept place that no screen shows any more (a monitor unplugged, a smaller screen) is
// moved back onto the nearest screen and shrunk to fit it.
void saveWindowGeometry(const QWidget& window, const QString& key);
// Returns whether a kept geometry was applied.
bool restoreWindowGeometry(QWidget& window, const QString& key);

}  // namespace kivet
