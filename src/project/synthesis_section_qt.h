// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include "supply/synthesis_design.h"

namespace kivet {

// The design search's targets and its last search as the .kivet file's "synthesis" section.
// The targets are the texts as typed, a wrong one included; every enum by its stable name
// (supply/synthesis_design.h), parts by their names whether or not this machine's parts files
// offer them, every computed double as the shortest text that reads back to the same bits.
// Ranked candidates, nodes and per-node values are arrays in their order; nothing else hangs on
// an index. Reading is strict: a missing key, a wrong type, an unknown name, a per-node list of
// another length than the candidate's nodes or an applied candidate the search does not hold
// refuses the section, naming the value.
QJsonObject synthesisToJson(const SynthesisDesign& design);
bool synthesisFromJson(const QJsonObject& object, SynthesisDesign& design, QString& problem);

}  // namespace kivet
