// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_commands_qt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "ui/language_qt.h"

namespace kivet {

// Carries the save and open commands from the choice of a path to the file functions. A command
// takes its path from a ProjectDialogs object, and an empty path ends it there with no error
// shown. The functions given the design's sections choose the format by the path's name, and a
// failed transfer is reported through the same dialogs object. When opening, the caller's refresh
// runs only after a load that succeeded. The real file dialogs start in a folder kept in the
// user's settings, with one key for saving and another for opening.
QString askSaveFileName(QWidget* owner, const QString& caption, const QString& folder,
                        const QList<SaveFilter>& filters) {
    QFileDialog dialog(owner, caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList names;
    for (const SaveFilter& filter : filters) {
        names << filter.name;
    }
    dialog.setNameFilters(names);
    // The dialog adds its default suffix to a name without a dot before it asks whether to
    // overwrite, so the question is about the file that will be written.
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.front().name);
        // The handler below answers only later choices by the user, so the first filter's suffix
        // has to be set here.
        dialog.setDefaultSuffix(filters.front().suffix);
    }
    // Capturing by reference is sound because both objects outlive the blocking exec() below.
    // Moving from a filter with suffix "kivet" to one with an empty suffix clears the default, so
    // "coil" then stays "coil" instead of becoming "coil.kivet".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters](const QString& chosen) {
                         for (const SaveFilter& filter : filters) {
                             if (filter.name == chosen) {
                                 dialog.setDefaultSuffix(filter.suffix);
                             }
                         }
                     });
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

QString SystemProjectDialogs::saveFileName(QWidget* owner) {
    useQtDialogTexts();
    // The format follows the name. With the full project's filter a name typed without an
    // extension gets .kivet, as the filter promises; with the 152-byte one it is used as typed,
    // as it always was. Overwriting asks first.
    const QString key = QStringLiteral("saveProject");
    QString path = askSaveFileName(owner, QString(), dialogFolder(key),
                                   {{projectCommandText(kKivetFileFilter), QStringLiteral("kivet")},
                                    {projectCommandText(kProjectFileFilter), QString()}});
    // Runs before anything is saved, so the folder is kept even if the write later fails. After a
    // cancel the path is empty and the earlier folder stays.
    rememberDialogFolder(key, path);
    return path;
}

QString SystemProjectDialogs::openFileName(QWidget* owner) {
    useQtDialogTexts();
    const QString key = QStringLiteral("openProject");
    // Qt splits the filter text at ";;" and starts with the first entry, so both formats are
    // listed until the user narrows the choice.
    QString path = QFileDialog::getOpenFileName(
        owner, QString(), dialogFolder(key),
        projectCommandText(kAnyProjectFilter) + QStringLiteral(";;") +
            projectCommandText(kKivetFileFilter) + QStringLiteral(";;") +
            projectCommandText(kProjectFileFilter));
    rememberDialogFolder(key, path);
    return path;
}

QString dialogFolder(const QString& dialog) {
    // Organization, application and the "folders/" prefix must match those in
    // rememberDialogFolder, or a stored folder would never be found.
    const QSettings settings(QSettings::UserScope, QStringLiteral("kivet"),
                             QStringLiteral("kivet"));
    const QString folder = settings.value(QStringLiteral("folders/") + dialog).toString();
    // A folder deleted or unmounted since the last run is dropped, which leaves the starting place
    // to Qt.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void rememberDialogFolder(const QString& dialog, const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    QSettings settings(QSettings::UserScope, QStringLiteral("kivet"), QStringLiteral("kivet"));
    // Only the folder is stored: "/work/coil.kivet" leaves "/work".
    settings.setValue(QStringLiteral("folders/") + dialog, QFileInfo(path).absolutePath());
}

void SystemProjectDialogs::showError(QWidget* owner, const QString& title, const QString& message) {
    useQtDialogTexts();
    QMessageBox::critical(owner, title, message);
}

// Has a body in the interface itself, so an implementation that overrides only the pure methods
// still shows this modal box.
UnsavedChoice ProjectDialogs::askToSave(QWidget* owner, const QString& designName) {
    useQtDialogTexts();
    QMessageBox box(
        QMessageBox::Warning,
        QCoreApplication::translate("ProjectCommands", "Несохранённые изменения"),
        QCoreApplication::translate("ProjectCommands", "Сохранить изменения в проекте «%1»?")
            .arg(designName),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setInformativeText(QCoreApplication::translate(
        "ProjectCommands", "Если не сохранить их, изменения будут потеряны."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedChoice::Save;
        case QMessageBox::Discard:
            return UnsavedChoice::Discard;
        // Whatever is not an explicit Save or Discard counts as Cancel, so dismissing the box
        // never discards changes.
        default:
            return UnsavedChoice::Cancel;
    }
}

QString projectCommandText(const char* russian) {
    // The context must equal the one in the header's QT_TRANSLATE_NOOP marks; with no translation
    // found, the Russian source text comes back.
    return QCoreApplication::translate("ProjectCommands", russian);
}

ProjectDialogs& systemProjectDialogs() {
    // Built on the first call and kept until the program ends, so windows may hold the reference.
    static SystemProjectDialogs dialogs;
    return dialogs;
}

bool runSaveProject(QWidget* owner, ProjectDialogs& dialogs, const DesignState& state) {
    const QString path = dialogs.saveFileName(owner);
    if (path.isEmpty()) {
        // A cancel and a failed save both give false; only the failure has shown a box.
        return false;
    }
    const ProjectResult result = saveProjectFile(path, state);
    if (!result.ok) {
        dialogs.showError(owner, projectCommandText(kSaveProjectTitle), result.message);
    }
    return result.ok;
}

QString runSaveProjectAs(QWidget* owner, ProjectDialogs& dialogs, const DesignState& state,
                         ProjectSections sections) {
    QString path = dialogs.saveFileName(owner);
    // saveProjectPath has already shown any error, so the caller need not report an empty result
    // again.
    if (path.isEmpty() || !saveProjectPath(owner, dialogs, path, state, sections)) {
        return {};
    }
    return path;
}

bool saveProjectPath(QWidget* owner, ProjectDialogs& dialogs, const QString& path,
                     const DesignState& state, ProjectSections sections) {
    const ProjectResult result =
        isKivetPath(path) ? saveKivetFile(path, state, sections) : saveProjectFile(path, state);
    if (!result.ok) {
        dialogs.showError(owner, projectCommandText(kSaveProjectTitle), result.message);
    }
    return result.ok;
}

QString runOpenProjectPath(QWidget* owner, ProjectDialogs& dialogs, DesignState& state,
                           ProjectSections sections, const std::function<void()>& afterLoad) {
    QString path = dialogs.openFileName(owner);
    if (path.isEmpty() || !openProjectPath(owner, dialogs, path, state, sections, afterLoad)) {
        return {};
    }
    return path;
}

bool openProjectPath(QWidget* owner, ProjectDialogs& dialogs, const QString& path,
                     DesignState& state, ProjectSections sections,
                     const std::function<void()>& afterLoad) {
    const ProjectResult result =
        isKivetPath(path) ? loadKivetFile(path, state, sections) : loadProjectFile(path, state);
    if (!result.ok) {
        dialogs.showError(owner, projectCommandText(kOpenProjectTitle), result.message);
        // Returning here keeps afterLoad from running on a design that was not loaded.
        return false;
    }
    // Calling an empty std::function throws, so a caller with nothing to refresh may pass one.
    if (afterLoad) {
        afterLoad();
    }
    return true;
}

bool runOpenProject(QWidget* owner, ProjectDialogs& dialogs, DesignState& state,
                    const std::function<void()>& afterLoad) {
    const QString path = dialogs.openFileName(owner);
    if (path.isEmpty()) {
        return false;
    }
    // Without a sections argument this picks the overload below, which reads the 152-byte format.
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
    // The size test comes first because front() on an empty list is invalid. Several files at
    // once, or a remote URL, give an empty string.
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString path = urls.front().toLocalFile();
    // Only the name is judged; whether the file exists and can be read is found out on loading. A
    // name such as "notes.txt" is turned away here.
    return path.endsWith(QStringLiteral(".mrv"), Qt::CaseInsensitive) || isKivetPath(path)
               ? path
               : QString();
}

}  // namespace kivet
