// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kivet {

// Ids of the controls the code addresses that are neither inputs nor results: the inputs are
// named beside their tables (filter/main_inputs.h, choke/choke_inputs.h), the results beside
// their calculations (filter/filter_analysis.h, choke/choke_design.h).

// The dialog's standard command buttons.
enum StandardButtonId : int {
    kOkButton = 1,
    kCancelButton = 2,
};

enum MainButtonId : int {
    kChokeDesignButton = 1041,
    kOutputImpedanceButton = 1070,
    kSaveProjectButton = 1072,
    kOpenProjectButton = 1073,
    kDesignCurvesButton = 1075,
    kSimulationButton = 1076,
};

enum ChokeButtonId : int {
    kCloseButton = kCancelButton,  // rejects, as Cancel does
    kTransferButton = 1055,
    kChokeCurvesButton = 1075,
};

enum GraphControlId : int {
    kGraphFrequencyEdit = 1049,
    kGraphImpedanceEdit = 1004,
};

}  // namespace kivet
