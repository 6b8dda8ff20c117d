// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

#include "project/project_io_qt.h"
#include "state/design_state.h"

class QWidget;

namespace kivet {

// The one filter the file dialogs offer, translated where it is shown. The extension is only
// offered, never enforced.
inline constexpr const char* kProjectFileFilter =
    QT_TRANSLATE_NOOP("ProjectCommands", "MORVA файлы (*.mrv)");

// The modal parts of the two commands: the file dialogs and the error box. The commands take them
// as an interface so that a test can answer the dialogs and read the error without a modal loop.
class ProjectDialogs {
public:
    virtual ~ProjectDialogs() = default;

    // The path the user chose, or an empty string when the dialog was cancelled or failed.
    virtual QString saveFileName(QWidget* owner) = 0;
    virtual QString openFileName(QWidget* owner) = 0;

    // Shows a failed transfer to the user.
    virtual void showError(QWidget* owner, const QString& title, const QString& message) = 0;
};

// The real dialogs: the toolkit's file dialogs with the project filter, no default suffix (a name
// typed without an extension is used as typed) and the overwrite confirmation; and a critical
// message box, which carries the stop icon.
class SystemProjectDialogs final : public ProjectDialogs {
public:
    QString saveFileName(QWidget* owner) override;
    QString openFileName(QWidget* owner) override;
    void showError(QWidget* owner, const QString& title, const QString& message) override;
};

// The one instance of the real dialogs, for windows that are given no others.
ProjectDialogs& systemProjectDialogs();

// Captions of the error boxes, the same words as the buttons that run the commands; translated
// where they are shown.
inline constexpr const char* kSaveProjectTitle =
    QT_TRANSLATE_NOOP("ProjectCommands", "Сохранить проект");
inline constexpr const char* kOpenProjectTitle =
    QT_TRANSLATE_NOOP("ProjectCommands", "Открыть проект");

// A text of this file in the current language.
QString projectCommandText(const char* russian);

// The "Сохранить проект" command: asks for a file and saves `state` into it. A cancelled dialog
// touches no file and shows nothing; a failure shows the error and leaves the window as it was.
// Returns whether a file was written.
bool runSaveProject(QWidget* owner, ProjectDialogs& dialogs, const DesignState& state);

// The "Открыть проект" command: asks for a file and loads it into `state`; after a successful
// load it runs `afterLoad`, which the main window uses to rewrite its inputs and recompute. A
// cancelled dialog or a failed load changes no field and does not run `afterLoad`. Returns
// whether a project was loaded.
bool runOpenProject(QWidget* owner, ProjectDialogs& dialogs, DesignState& state,
                    const std::function<void()>& afterLoad);

// The same command for a file already chosen (named on the command line, dropped on the
// window): the same load, error box and refresh.
bool openProjectPath(QWidget* owner, ProjectDialogs& dialogs, const QString& path,
                     DesignState& state, const std::function<void()>& afterLoad);

// Whether a drop names exactly one local project file; its path, or an empty string.
QString droppedProjectPath(const QList<QUrl>& urls);

}  // namespace kivet
