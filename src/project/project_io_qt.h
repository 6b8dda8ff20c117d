// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "project/kivet_file_qt.h"
#include "state/design_state.h"

namespace kivet {

// The outcome of one file transfer. On failure `message` is the whole text of the error box: it
// names the file by its full path and says what failed, in the language of the installed
// translation (Russian, the language it is written in, without one).
struct ProjectResult {
    bool ok = false;
    QString message;
};

// The reason behind a failed system call as the messages say it: in the user's words where the
// code (an errno value) is one a user can act on, else the system's own text, else "unknown".
QString fileErrorReason(int errorCode, const QString& systemText);

// Writes the 152-byte image of `state` to `path`. The bytes go to a temporary file beside the
// target, which replaces the target only once every byte is written, so a failure part way
// leaves a file that was there before exactly as it was and leaves no partial file behind.
ProjectResult saveProjectFile(const QString& path, const DesignState& state);

// Loads the first 152 bytes of `path` into `state`. A file shorter than that, or one that cannot
// be read to its 152nd byte, is refused as a whole: no field of `state` changes. Bytes past the
// 152nd are ignored, and the content is not judged: any bit pattern loads.
ProjectResult loadProjectFile(const QString& path, DesignState& state);

// The .kivet counterparts of the two: the same atomic save and the same messages for faults of
// the path and the disk. Opening reads the whole file (refused past kKivetFileSizeLimit) and
// changes nothing unless every part of it is right; a file of another format, version or shape
// gives one message saying what is wrong.
ProjectResult saveKivetFile(const QString& path, const DesignState& state,
                            ProjectSections sections);
ProjectResult loadKivetFile(const QString& path, DesignState& state, ProjectSections sections);

}  // namespace kivet
