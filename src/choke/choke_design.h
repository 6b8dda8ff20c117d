// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "choke/choke_ids.h"
#include "state/control_text.h"
#include "state/design_state.h"

namespace kivet {

using ChokeTexts = std::array<ControlText, 7>;

// The constructive calculation: reads the fifteen choke inputs, writes the seven choke results.
void computeChokeDesign(DesignState& state);

// The seven texts of the choke window's outputs, in writing order.
ChokeTexts chokeDisplayTexts(const DesignState& state);

// Carries turns, total resistance, voltage, core section and inductance into the main inputs.
void transferChokeResult(DesignState& state);

}  // namespace kivet
