// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_designs_qt.h"

#include <QFileInfo>
#include <QSettings>

namespace kivet {

namespace {

// Keeps a short list of file paths in the user's settings, stored as one string list. Both changes
// read it through recentDesigns, edit it and write it back whole; paths are made absolute before
// they are compared, so a relative path matches the entry kept for its absolute form.
const QString kRecentKey = QStringLiteral("recentDesigns");

void store(const QStringList& paths) {
    QSettings stored(QSettings::UserScope, QStringLiteral("kivet"), QStringLiteral("kivet"));
    stored.setValue(kRecentKey, paths);
}

}  // namespace

QStringList recentDesigns() {
    const QSettings stored(QSettings::UserScope, QStringLiteral("kivet"), QStringLiteral("kivet"));
    QStringList paths = stored.value(kRecentKey).toStringList();
    // Empty entries go before the cut, so that they do not take up one of the places.
    paths.removeAll(QString());
    return paths.mid(0, kRecentDesignCount);
}

void rememberDesign(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList paths = recentDesigns();
    paths.removeAll(full);
    paths.prepend(full);
    store(paths.mid(0, kRecentDesignCount));
}

void forgetDesign(const QString& path) {
    QStringList paths = recentDesigns();
    paths.removeAll(QFileInfo(path).absoluteFilePath());
    store(paths);
}

}  // namespace kivet
