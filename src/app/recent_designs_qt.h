// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace kivet {

// The designs opened or saved last, newest first, kept between runs in the user's settings
// (QSettings, organisation and application "kivet"). Only paths are kept: nothing of a design
// is stored outside its file.
inline constexpr int kRecentDesignCount = 8;

QStringList recentDesigns();
// Puts `path` first, dropping an older entry of the same file and any past the eighth.
void rememberDesign(const QString& path);
void forgetDesign(const QString& path);

}  // namespace kivet
