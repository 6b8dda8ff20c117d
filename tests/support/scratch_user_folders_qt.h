// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace kivet {

// What the windows remember between runs, the parts the user keeps, caches and the runtime
// folder go to folders of the process's own, never to the user's: a test or benchmark run leaves
// the user's files as they were, and a run beside it never sees what this one wrote. Programs the
// process starts inherit the same folders. Make it before the application object, which reads
// them.
class ScratchUserFolders {
public:
    ScratchUserFolders() {
        for (const char* name : {"config", "data", "cache", "runtime"}) {
            QDir(root_.path()).mkdir(QString::fromLatin1(name));
        }
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path("cache")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path("runtime")));
    }

    // QSettings reads its folder once; call after the application object exists.
    void useForSettings() const {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path("config"));
    }

private:
    [[nodiscard]] QString path(const char* name) const {
        return root_.filePath(QString::fromLatin1(name));
    }

    QTemporaryDir root_;
};

}  // namespace kivet
