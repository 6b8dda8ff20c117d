// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/spice_engine.h"
#include "supply/synthesis_search.h"

namespace kivet {

// The design search's confirmation by the engine of this process: a quiescent run for the
// loaded figures and a no-load run for the highest voltages, each from switch-on. One engine
// runs one circuit at a time, so the search calls it for one candidate after the other.
SimulationConfirm engineConfirmation(SpiceEngine& engine = SpiceEngine::instance());

}  // namespace kivet
