// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "simulation/simulation_texts.h"

namespace kivet {

// A message of the simulation in the current language: its form translated (context
// "CoreText", where lupdate finds the forms of simulation/simulation_texts.h), its places filled
// with QString::arg, word arguments translated alike, numbers as the core wrote them.
QString simulationText(const SimulationMessage& message);

}  // namespace kivet
