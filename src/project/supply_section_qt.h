// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include "supply/supply_design.h"

namespace kivet {

// The power supply window's design as the .kivet file's "supply" section. Every enum by its
// stable name (supply/supply_design.h), every double as the shortest text that reads back to
// the same bits, an empty optional as null. A design that follows the main window holds no
// circuit of its own: its chain is the record's, rebuilt when the window shows it, and the
// section then carries the names and frequencies only.
QJsonObject supplyToJson(const SupplyDesign& design);
bool supplyFromJson(const QJsonObject& object, SupplyDesign& design, QString& problem);

// A circuit as the sections keep it, the supply's and a design search's candidates alike. `path`
// is where the object lies in its section ("circuit"), which a problem names.
QJsonObject circuitToJson(const SupplyCircuit& circuit);
bool circuitFromJson(const QJsonObject& object, const QString& path, SupplyCircuit& circuit,
                     QString& problem);

// What a file written before the section existed means: the supply follows the main window.
QJsonObject supplySectionOfOlderFiles();

}  // namespace kivet
