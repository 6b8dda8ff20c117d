// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "supply/simulation_texts.h"

namespace kivet {

// A message of the simulation in the current language: its form translated (context
// "CoreText", where lupdate finds the forms of supply/simulation_texts.h), its places filled
// with QString::arg, word arguments translated alike, numbers as the core wrote them.
QString simulationText(const SimulationMessage& message);

// The engine's account of a run, as its log shows it: the message, then after a colon one line
// for each of the details behind it.
QString simulationAccount(const SimulationMessage& message,
                          const std::vector<SimulationMessage>& details);

}  // namespace kivet
