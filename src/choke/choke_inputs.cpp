// SPDX-License-Identifier: GPL-3.0-or-later
#include "choke/choke_inputs.h"

namespace kivet {

// Copies two main inputs over the choke's own; results stay stale until recomputed.
void copyMainValuesIntoChoke(DesignState& state) {
    state.chokeVoltage = state.voltage;
    state.chokeCoreArea = state.coreArea;
}

}  // namespace kivet
