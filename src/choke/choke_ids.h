// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kivet {

// The choke window's control ids, on their own so that its dialog template needs no calculation.

// The fifteen inputs.
enum ChokeInputId : int {
    kChokeCoreAreaEdit = 1004,
    kPermeabilityEdit = 1005,
    kPathLengthEdit = 1042,
    kAirGapEdit = 1043,
    kWireDiameterEdit = 1044,
    kMeanTurnLengthEdit = 1045,
    kPrimaryResistanceEdit = 1046,
    kSecondaryResistanceEdit = 1047,
    kMainsVoltageEdit = 1048,
    kRectifierResistanceEdit = 1049,
    kChokeVoltageEdit = 1056,
    kWireDiameterInsulatedEdit = 1058,
    kInterlayerInsulationEdit = 1059,
    kLayerWidthEdit = 1066,
    kLayerCountEdit = 1068,
};

// The seven outputs, in the order the display step writes them.
enum ChokeOutputId : int {
    kTransformerResistanceText = 1050,
    kWindingThicknessText = 1065,
    kTurnsPerLayerText = 1067,
    kChokeTurnsText = 1037,
    kChokeResistanceText = 1052,
    kChokeTotalResistanceText = 1054,
    kChokeInductanceText = 1053,
};

}  // namespace kivet
