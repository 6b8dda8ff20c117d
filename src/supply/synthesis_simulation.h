// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "supply/engine_pool.h"
#include "supply/spice_engine.h"
#include "supply/synthesis_search.h"

namespace kivet {

// The design search's confirmation by simulation: a quiescent run from switch-on for the loaded
// figures and what rings up on the way; the no-load voltages (every capacitor at the crest, each
// anode at twice it) need no run of their own. Both batches below make the same run of the same
// netlist and turn its measurements into numbers by the same steps.

// By the engine of this process. One engine runs one circuit at a time, so the search calls it
// for one candidate after the other (oneAtATime), and nothing else of the process may run that
// engine meanwhile.
SimulationConfirm engineConfirmation(SpiceEngine& engine = SpiceEngine::instance());

// Through a pool of engine processes: every job at once, as many running as the pool has
// workers, each measured as it comes back. A job whose circuit cannot be simulated, whose worker
// crashed, hung or answered nonsense, or whose run failed has no numbers; the others go on.
// `stop` ends the batch within milliseconds, the jobs still running left without numbers. The
// pool must outlive every call of the batch, and serves one batch at a time.
SimulationBatch poolBatch(EnginePool& pool);

}  // namespace kivet
