// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <array>

#include "project/kivet_file_qt.h"

namespace kivet {

// How a file of an older version of the format becomes one of the current version: one step per
// version, each turning the root object of a file of version n into that of version n + 1, run in
// turn before the file is read as the current version, so that the reader knows one shape only.
// A step translates what its version wrote and leaves the rest alone: a value it cannot translate
// it refuses, naming the section, and a value that is missing it leaves for the reader, which
// refuses it as it refuses any missing value. A file is never written back in an older version.
using KivetMigration = bool (*)(QJsonObject& root, QString& problem);

// kKivetMigrations[n - 1] takes a file of version n to version n + 1.
extern const std::array<KivetMigration, kKivetFormatVersion - 1> kKivetMigrations;

// Brings the root object of a file of `version` (1 to kKivetFormatVersion) to the current
// version. On failure `problem` says, in a few words of the current language, what could not be
// translated; the root is then of no use.
bool migrateKivet(QJsonObject& root, int version, QString& problem);

}  // namespace kivet
