// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "supply/spice_engine.h"
#include "supply/synthesis_search.h"

namespace kivet {

// The design search's confirmation by the engine of this process: a quiescent run from
// switch-on for the loaded figures and what rings up on the way; the no-load voltages (every
// capacitor at the crest, each anode at twice it) need no run of their own. One engine runs one
// circuit at a time, so the search calls it for one candidate after the other.
SimulationConfirm engineConfirmation(SpiceEngine& engine = SpiceEngine::instance());

}  // namespace kivet
