// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_geometry_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace kivet {

namespace {

// Stores a window's rectangle in the user's settings and puts it back fitted to a screen that
// exists now. Saving and restoring build the entry's name through the same helper, so a window
// must pass the same key to both.
QString settingsKey(const QString& key) {
    return QStringLiteral("windows/") + key;
}

}  // namespace

void saveWindowGeometry(const QWidget& window, const QString& key) {
    QSettings settings(QSettings::UserScope, QStringLiteral("kivet"), QStringLiteral("kivet"));
    settings.setValue(settingsKey(key), window.geometry());
}

bool restoreWindowGeometry(QWidget& window, const QString& key) {
    const QSettings settings(QSettings::UserScope, QStringLiteral("kivet"),
                             QStringLiteral("kivet"));
    const QRect kept = settings.value(settingsKey(key)).toRect();
    // A missing entry reads as a null rectangle, which is not valid, so the window is left as it
    // was.
    if (!kept.isValid()) {
        return false;
    }
    QScreen* screen = QGuiApplication::screenAt(kept.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return false;
    }
    const QRect area = screen->availableGeometry();
    const QSize size(std::min(kept.width(), area.width()), std::min(kept.height(), area.height()));
    // right() is the last pixel inside the area, hence the + 1. The size was cut to the area
    // first, so the upper bound cannot fall below the lower one, as std::clamp requires. An area
    // of 0..1919 and a width of 800 allow x from 0 to 1120.
    const int x = std::clamp(kept.x(), area.left(), area.right() + 1 - size.width());
    const int y = std::clamp(kept.y(), area.top(), area.bottom() + 1 - size.height());
    window.setGeometry(QRect(QPoint(x, y), size));
    return true;
}

}  // namespace kivet
