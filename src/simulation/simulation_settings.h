// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kivet {

// The simulation's settings of a design: the window reads them when it opens and writes them as
// the user changes them; they live as long as the record, and the project file carries them.
struct SimulationSettings {
    // The harmonic's frequency follows the analysis's most dangerous one unless the user unticks
    // that; `frequency` is then the text the user typed (empty: the window's start text).
    bool dangerousFrequency = true;
    std::string frequency;
    // The time limit of a run in seconds, as typed.
    std::string timeLimit = "20";
    // Whether the no-load run follows the two loaded ones.
    bool noLoadRun = true;

    bool operator==(const SimulationSettings&) const = default;
};

}  // namespace kivet
