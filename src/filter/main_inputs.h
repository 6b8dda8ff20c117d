// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "filter/filter_ids.h"
#include "state/input_field.h"

namespace kivet {

// The nine inputs in the order the activation refresh (and a project load) rewrites them.
// Capacitance is shown in uF and the currents in mA; the shown and the stored scale are separate
// double constants, not reciprocals of each other.
inline constexpr std::array<InputField, 9> kMainInputs = {
    floatInput(kCoreAreaEdit, &DesignState::coreArea, " %4.2f  "),
    floatInput(kResistanceEdit, &DesignState::resistance, " %4.2f  "),
    floatInput(kInductanceEdit, &DesignState::inductance, " %4.2f  "),
    intInput(kTurnsEdit, &DesignState::turns, "%i   "),
    floatInput(kVoltageEdit, &DesignState::voltage, " %4.2f  "),
    floatInput(kMainsFrequencyEdit, &DesignState::mainsFrequency, " %4.2f"),
    floatInput(kCapacitanceEdit, &DesignState::capacitance, " %4.2f  ", 1000000.0, 0.000001),
    floatInput(kQuiescentCurrentEdit, &DesignState::quiescentCurrent, " %4.2f  ", 1000.0, 0.001),
    floatInput(kHarmonicAmplitudeEdit, &DesignState::harmonicAmplitude, " %4.2f  ", 1000.0, 0.001),
};

// The input field bound to a control id, or nullptr.
inline const InputField* findMainInput(int controlId) {
    return findInputField(kMainInputs, controlId);
}

}  // namespace kivet
