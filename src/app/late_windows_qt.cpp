// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/late_windows_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>

#include "ui/rendered_pictures_qt.h"

namespace kivet {

namespace {

struct LoadedModule {
    const LateWindows* table = nullptr;
    QString error;
    bool tried = false;
};

LoadedModule& loaded() {
    static LoadedModule module;
    return module;
}

using Entry = const LateWindows* (*)();

void load(LoadedModule& module) {
    // The build tree keeps the module beside the program; an installation keeps it in its
    // library folder, found from the program so that the installation can move.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList folders = {programDir,
                                 QDir(programDir).filePath(QStringLiteral(KIVET_LATE_WINDOWS_DIR))};
    QStringList errors;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QStringLiteral(KIVET_LATE_WINDOWS_FILE));
        if (!QFile::exists(path)) {
            continue;
        }
        // Every symbol bound at once, so that a module that does not fit this program fails
        // here, with a message, rather than when one of its windows first calls in. Never
        // unloaded: its windows live until the program ends.
        auto* library = new QLibrary(path);
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto entry = reinterpret_cast<Entry>(library->resolve(kLateWindowsEntry));
        const LateWindows* table = entry != nullptr ? entry() : nullptr;
        if (table != nullptr && table->version == kLateWindowsVersion) {
            module.table = table;
            return;
        }
        errors.append(table == nullptr
                          ? library->errorString()
                          : QStringLiteral("%1: a module of another version").arg(path));
        delete library;
    }
    if (errors.isEmpty()) {
        errors.append(
            QStringLiteral("%1 is in none of %2")
                .arg(QStringLiteral(KIVET_LATE_WINDOWS_FILE), folders.join(QStringLiteral(", "))));
    }
    module.error = errors.join(QLatin1Char('\n'));
}

QPixmap renderThroughModule(const QString& path, QSize size, qreal devicePixelRatio) {
    const LateWindows* windows = lateWindows();
    return windows != nullptr ? windows->renderSvg(path, size, devicePixelRatio) : QPixmap();
}

}  // namespace

const LateWindows* lateWindows() {
    LoadedModule& module = loaded();
    if (!module.tried) {
        module.tried = true;
        load(module);
    }
    return module.table;
}

QString lateWindowsError() {
    return loaded().error;
}

void useLateWindows(const LateWindows& windows) {
    LoadedModule& module = loaded();
    module.table = &windows;
    module.error.clear();
    module.tried = true;
}

void offerLateSvgRenderer() {
    setSvgRenderer(&renderThroughModule);
}

}  // namespace kivet
