// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "ratings/part_presets.h"

namespace kivet {

// The rectifier presets the window offers: the data shipped inside the program, then the user's
// own parts from the application data folder (rectifiers.csv and rectifier_spice_models.csv of
// the same columns), each read where it is present.
struct PresetLibrary {
    PresetTable table;
    QStringList problems;  // in words, one per problem, with the file named
};

// The user's own parts file: <application data folder>/rectifiers.csv.
QString userPresetFile();
QString userModelFile();

PresetLibrary loadPresetLibrary();

}  // namespace kivet
