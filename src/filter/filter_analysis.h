#pragma once

#include <array>

#include "state/control_text.h"
#include "state/design_state.h"

namespace kivet {

// Output controls of the main window, in the order analyseFilter produces their texts.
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

inline constexpr const char* kTransientAperiodic = "апериодический (наилучший случай)";
inline constexpr const char* kTransientNonResonant = "нерезонансный (хороший случай)";
inline constexpr const char* kTransientResonant = "резонансный (наихудший случай)";
inline constexpr const char* kVerdictOk = "Без ошибок";
inline constexpr const char* kVerdictInputError = "Ошибка ввода";
inline constexpr const char* kVerdictCutOff =
    "Неудачные параметры (отсечка тока):   Уменьшите I1, увеличьте Io, C, R, L.";

using FilterTexts = std::array<ControlText, 10>;

// Analyses the rectifier and choke-input filter described by the record's nine main inputs and
// piValue, stores the six results (dcInduction, resonantFrequency, dcVoltage, maxInduction,
// minInduction, minInductance) and returns the ten texts of the main window in writing order.
// Never fails: infinities and NaN propagate into results and texts.
FilterTexts analyseFilter(DesignState& state);

}  // namespace kivet
