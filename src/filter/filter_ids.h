// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kivet {

// The main window's input and output control ids, on their own so that its dialog template needs
// no calculation.

// The nine inputs.
enum MainInputId : int {
    kTurnsEdit = 1000,
    kResistanceEdit = 1003,
    kCoreAreaEdit = 1004,
    kVoltageEdit = 1005,
    kCapacitanceEdit = 1006,
    kHarmonicAmplitudeEdit = 1022,
    kQuiescentCurrentEdit = 1023,
    kInductanceEdit = 1024,
    kMainsFrequencyEdit = 1026,
};

// The ten outputs, in the order analyseFilter produces their texts.
enum FilterOutputId : int {
    kDangerousFrequencyText = 1031,
    kDcVoltageText = 1035,
    kTransientText = 1033,
    kVerdictText = 1049,
    kMaxInductionText = 1002,
    kMinInductionText = 1025,
    kDcInductionText = 1034,
    kMinInductanceText = 1027,
    kRippleText = 1069,
    kRippleRmsText = 1074,
};

}  // namespace kivet
