// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "state/control_text.h"
#include "state/design_state.h"

namespace kivet {

// Output controls of the choke window, in the order the display step writes them.
enum ChokeOutputId : int {
    kTransformerResistanceText = 1050,
    kWindingThicknessText = 1065,
    kTurnsPerLayerText = 1067,
    kChokeTurnsText = 1037,
    kChokeResistanceText = 1052,
    kChokeTotalResistanceText = 1054,
    kChokeInductanceText = 1053,
};

using ChokeTexts = std::array<ControlText, 7>;

// The constructive calculation: reads the fifteen choke inputs, writes the seven choke results.
void computeChokeDesign(DesignState& state);

// The seven texts of the choke window's outputs, in writing order.
ChokeTexts chokeDisplayTexts(const DesignState& state);

// Carries turns, total resistance, voltage, core section and inductance into the main inputs.
void transferChokeResult(DesignState& state);

}  // namespace kivet
