#pragma once

#include <QString>
#include <functional>

#include "state/design_state.h"

class QWidget;

namespace kivet {

// The one filter the file dialogs offer. The extension is only offered, never enforced.
inline constexpr char16_t kProjectFileFilter[] = u"MORVA файлы (*.mrv)";

// The outcome of one file transfer. On failure `message` is the whole text of the error box: it
// names the file by its full path and says what failed, in Russian.
struct ProjectResult {
    bool ok = false;
    QString message;
};

// Writes the 152-byte image of `state` to `path`. The bytes go to a temporary file beside the
// target, which replaces the target only once every byte is written, so a failure part way
// leaves a file that was there before exactly as it was and leaves no partial file behind.
ProjectResult saveProjectFile(const QString& path, const DesignState& state);

// Loads the first 152 bytes of `path` into `state`. A file shorter than that, or one that cannot
// be read to its 152nd byte, is refused as a whole: no field of `state` changes. Bytes past the
// 152nd are ignored, and the content is not judged: any bit pattern loads.
ProjectResult loadProjectFile(const QString& path, DesignState& state);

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

// Captions of the error boxes, the same words as the buttons that run the commands.
inline constexpr char16_t kSaveProjectTitle[] = u"Сохранить проект";
inline constexpr char16_t kOpenProjectTitle[] = u"Открыть проект";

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

}  // namespace kivet
