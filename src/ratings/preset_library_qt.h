// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "ratings/part_catalogue.h"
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

// The transformers and chokes offered: the shipped catalogues, then the user's own files of the
// same columns beside the rectifiers' (transformers.csv, chokes.csv), whose rows replace the
// shipped rows of the same part and maker.
struct CatalogueLibrary {
    PartCatalogue catalogue;
    QStringList problems;  // in words, one per problem, with the file named
};

QString userTransformerFile();
QString userChokeFile();

CatalogueLibrary loadCatalogueLibrary();

}  // namespace kivet
