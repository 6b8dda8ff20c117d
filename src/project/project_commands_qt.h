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

// The filters the file dialogs offer, translated where they are shown: the full project first,
// then the 152-byte one. The format follows the name: a name ending in .kivet is saved as the
// full project, any other name as the 152-byte one. The save dialog adds .kivet to a name typed
// without an extension while the full project's filter is chosen; with the 152-byte filter the
// name is used as typed.
inline constexpr const char* kProjectFileFilter =
    QT_TRANSLATE_NOOP("ProjectCommands", "MORVA файлы (*.mrv)");
inline constexpr const char* kKivetFileFilter =
    QT_TRANSLATE_NOOP("ProjectCommands", "Проекты kivet (*.kivet)");
inline constexpr const char* kAnyProjectFilter =
    QT_TRANSLATE_NOOP("ProjectCommands", "Все проекты (*.kivet *.mrv)");

// What to do with unsaved changes before they would be lost.
enum class UnsavedChoice { Save, Discard, Cancel };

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

    // Asks what to do with the unsaved changes of the design named `designName`: a warning box
    // with Save (the default), Discard and Cancel (also Escape and the window's close button).
    virtual UnsavedChoice askToSave(QWidget* owner, const QString& designName);
};

// A filter of a save dialog and the extension (without the dot) it adds to a name typed without
// one; an empty suffix leaves such a name as typed.
struct SaveFilter {
    QString name;
    QString suffix;
};

// The toolkit's save dialog over `filters`, the first chosen at the start, with the overwrite
// confirmation; the default suffix follows the filter the user chooses. The path chosen, or an
// empty string when the dialog was cancelled.
QString askSaveFileName(QWidget* owner, const QString& caption, const QString& folder,
                        const QList<SaveFilter>& filters);

// The real dialogs: the toolkit's file dialogs with the project filters (the save dialog's
// suffixes as above) and the overwrite confirmation; and a critical message box, which carries
// the stop icon.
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

// The folder a file dialog named `dialog` last chose a file in, kept between runs in the user's
// settings; empty before the first choice. rememberDialogFolder keeps the folder of `path`.
QString dialogFolder(const QString& dialog);
void rememberDialogFolder(const QString& dialog, const QString& path);

// A text of this file in the current language.
QString projectCommandText(const char* russian);

// The "Сохранить проект" command: asks for a file and saves `state` into it. A cancelled dialog
// touches no file and shows nothing; a failure shows the error and leaves the window as it was.
// Returns whether a file was written.
bool runSaveProject(QWidget* owner, ProjectDialogs& dialogs, const DesignState& state);

// The same with the design's sections: the format follows the chosen name (.kivet, any case,
// writes the full project; any other name the 152-byte one). Returns the path written, or an
// empty string.
QString runSaveProjectAs(QWidget* owner, ProjectDialogs& dialogs, const DesignState& state,
                         ProjectSections sections);
// Saves to a path already known (Ctrl+S), showing a failure as the command does.
bool saveProjectPath(QWidget* owner, ProjectDialogs& dialogs, const QString& path,
                     const DesignState& state, ProjectSections sections);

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

// The two with the design's sections, which a .kivet file also loads; the .mrv leaves them as
// they are. runOpenProjectPath returns the path loaded, or an empty string.
QString runOpenProjectPath(QWidget* owner, ProjectDialogs& dialogs, DesignState& state,
                           ProjectSections sections, const std::function<void()>& afterLoad);
bool openProjectPath(QWidget* owner, ProjectDialogs& dialogs, const QString& path,
                     DesignState& state, ProjectSections sections,
                     const std::function<void()>& afterLoad);

// Whether a drop names exactly one local project file (.kivet or .mrv); its path, or an empty
// string.
QString droppedProjectPath(const QList<QUrl>& urls);

}  // namespace kivet
