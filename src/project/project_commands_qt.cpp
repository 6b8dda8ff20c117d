// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_commands_qt.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ui/language_qt.h"

namespace kivet {

QString SystemProjectDialogs::saveFileName(QWidget* owner) {
    useQtDialogTexts();
    // No default suffix and no options: the name is used as typed, and overwriting asks first.
    return QFileDialog::getSaveFileName(owner, QString(), QString(),
                                        projectCommandText(kProjectFileFilter));
}

QString SystemProjectDialogs::openFileName(QWidget* owner) {
    useQtDialogTexts();
    return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                        projectCommandText(kProjectFileFilter));
}

void SystemProjectDialogs::showError(QWidget* owner, const QString& title, const QString& message) {
    useQtDialogTexts();
    QMessageBox::critical(owner, title, message);
}

QString projectCommandText(const char* russian) {
    return QCoreApplication::translate("ProjectCommands", russian);
}

ProjectDialogs& systemProjectDialogs() {
    static SystemProjectDialogs dialogs;
    return dialogs;
}

bool runSaveProject(QWidget* owner, ProjectDialogs& dialogs, const DesignState& state) {
    const QString path = dialogs.saveFileName(owner);
    if (path.isEmpty()) {
        return false;
    }
    const ProjectResult result = saveProjectFile(path, state);
    if (!result.ok) {
        dialogs.showError(owner, projectCommandText(kSaveProjectTitle), result.message);
    }
    return result.ok;
}

bool runOpenProject(QWidget* owner, ProjectDialogs& dialogs, DesignState& state,
                    const std::function<void()>& afterLoad) {
    const QString path = dialogs.openFileName(owner);
    if (path.isEmpty()) {
        return false;
    }
    return openProjectPath(owner, dialogs, path, state, afterLoad);
}

bool openProjectPath(QWidget* owner, ProjectDialogs& dialogs, const QString& path,
                     DesignState& state, const std::function<void()>& afterLoad) {
    const ProjectResult result = loadProjectFile(path, state);
    if (!result.ok) {
        dialogs.showError(owner, projectCommandText(kOpenProjectTitle), result.message);
        return false;
    }
    if (afterLoad) {
        afterLoad();
    }
    return true;
}

QString droppedProjectPath(const QList<QUrl>& urls) {
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString path = urls.front().toLocalFile();
    return path.endsWith(QStringLiteral(".mrv"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace kivet
