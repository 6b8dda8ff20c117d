// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "choke/choke_ids.h"
#include "state/design_state.h"
#include "state/input_field.h"

namespace kivet {

// The fifteen inputs in the order the activation refresh rewrites them. Every field is shown in
// the unit it is stored in, so none is scaled.
inline constexpr std::array<InputField, 15> kChokeInputs = {
    intInput(kLayerCountEdit, &DesignState::layerCount, " %i  "),
    floatInput(kLayerWidthEdit, &DesignState::layerWidth, " %4.2f  "),
    floatInput(kInterlayerInsulationEdit, &DesignState::interlayerInsulation, " %4.2f  "),
    floatInput(kChokeCoreAreaEdit, &DesignState::chokeCoreArea, " %4.2f  "),
    floatInput(kChokeVoltageEdit, &DesignState::chokeVoltage, " %4.2f  "),
    floatInput(kPermeabilityEdit, &DesignState::permeability, " %4.2f  "),
    floatInput(kPathLengthEdit, &DesignState::pathLength, " %4.2f  "),
    floatInput(kMeanTurnLengthEdit, &DesignState::meanTurnLength, " %4.2f  "),
    floatInput(kWireDiameterEdit, &DesignState::wireDiameter, " %4.2f  "),
    floatInput(kWireDiameterInsulatedEdit, &DesignState::wireDiameterInsulated, " %4.2f  "),
    floatInput(kPrimaryResistanceEdit, &DesignState::primaryResistance, " %4.2f  "),
    floatInput(kSecondaryResistanceEdit, &DesignState::secondaryResistance, " %4.2f  "),
    floatInput(kMainsVoltageEdit, &DesignState::mainsVoltage, " %4.2f  "),
    floatInput(kRectifierResistanceEdit, &DesignState::rectifierResistance, " %4.2f  "),
    floatInput(kAirGapEdit, &DesignState::airGap, " %4.2f  "),
};

// The input field bound to a control id, or nullptr.
inline const InputField* findChokeInput(int controlId) {
    return findInputField(kChokeInputs, controlId);
}

// The choke window's activation takes the transformer voltage and the core section over from
// the main window each time, so edits of its own copies last only until a transfer.
void copyMainValuesIntoChoke(DesignState& state);

}  // namespace kivet
