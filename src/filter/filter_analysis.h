// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "filter/filter_ids.h"
#include "state/control_text.h"
#include "state/design_state.h"
#include "state/translatable.h"

namespace kivet {

// What the analysis says of a design, as the core means it; a window turns each into its words
// (transientCharacterText and filterVerdictText name the words' source texts).
enum class TransientCharacter {
    Aperiodic,    // the filter is damped past its natural frequency
    NonResonant,  // damped past omega0 / sqrt(2): no resonant rise
    Resonant,     // a resonant rise at the most dangerous frequency
};

enum class FilterVerdict {
    Ok,
    InputError,  // an input that must be positive is not
    CutOff,      // the choke current stops: less I1, or more Io, C, R, L
};

// The Russian source texts of the words, marked for translation in the context "CoreText": the
// windows show them through the translation of that context, which under Russian is the text
// itself.
inline constexpr const char* kTransientAperiodic =
    KIVET_TRANSLATE_NOOP("CoreText", "апериодический (наилучший случай)");
inline constexpr const char* kTransientNonResonant =
    KIVET_TRANSLATE_NOOP("CoreText", "нерезонансный (хороший случай)");
inline constexpr const char* kTransientResonant =
    KIVET_TRANSLATE_NOOP("CoreText", "резонансный (наихудший случай)");
inline constexpr const char* kVerdictOk = KIVET_TRANSLATE_NOOP("CoreText", "Без ошибок");
inline constexpr const char* kVerdictInputError = KIVET_TRANSLATE_NOOP("CoreText", "Ошибка ввода");
inline constexpr const char* kVerdictCutOff = KIVET_TRANSLATE_NOOP(
    "CoreText", "Неудачные параметры (отсечка тока):   Уменьшите I1, увеличьте Io, C, R, L.");

const char* transientCharacterText(TransientCharacter character);
const char* filterVerdictText(FilterVerdict verdict);

using FilterTexts = std::array<ControlText, 10>;

// Quantities of one analysis that the record does not keep, exposed so that the arithmetic can be
// checked step by step and the shown numbers used without reading them back from the rounded
// texts.
struct FilterQuantities {
    float mainsAngularFrequency = 0.0f;      // omega_m, rad/s
    float naturalAngularFrequency = 0.0f;    // omega_0, rad/s
    float damping = 0.0f;                    // alpha = R / 2L, 1/s
    float dangerousAngularFrequency = 0.0f;  // omega_r, rad/s; 0 when alpha > omega_0 / sqrt(2)
    float rippleModulus = 0.0f;              // M, the modulus of the filter at twice the mains
    float harmonicGain = 0.0f;               // H, load harmonic to choke current at omega_r
    float residualCurrent = 0.0f;            // K = Io - H * I1, A
    float ripplePeakToPeak = 0.0f;           // P, mV, at I1 = 0; the number of the ripple text
    // The numbers of two shown texts that are not float32 results: the products are taken in
    // double and never rounded to float32.
    double dangerousFrequency = 0.0;  // s * f0, Hz
    double rippleRms = 0.0;           // P / (sqrt 2 + sqrt 2), mV
};

// Every number the analysis finds, and what it says of the design: what a window shows and a
// sweep records, before any text is made.
struct FilterAnalysis {
    // The six results the record keeps, as stored there.
    float dcInduction = 0.0f;        // Bo, T
    float resonantFrequency = 0.0f;  // f0, Hz
    float dcVoltage = 0.0f;          // Uo, V
    float maxInduction = 0.0f;       // Bmax, T
    float minInduction = 0.0f;       // Bmin, T
    float minInductance = 0.0f;      // Lmin, H
    FilterQuantities quantities;
    TransientCharacter transient = TransientCharacter::Resonant;
    FilterVerdict verdict = FilterVerdict::Ok;
};

// Analyses the rectifier and choke-input filter described by the record's nine main inputs and
// piValue, stores the six results (dcInduction, resonantFrequency, dcVoltage, maxInduction,
// minInduction, minInductance) and returns every number with the verdict. Makes no text. Never
// fails: infinities and NaN propagate into the results.
FilterAnalysis analyseFilterNumbers(DesignState& state);

// The ten texts of the main window in writing order: each number as the window writes it, and the
// given words for the character of the transients and for the verdict, in the window's language.
FilterTexts filterTexts(const FilterAnalysis& analysis, std::string_view transientWords,
                        std::string_view verdictWords);

// The analysis with its ten texts, the words in the sources' Russian (the source texts above).
FilterTexts analyseFilter(DesignState& state);
// The same analysis, also handing out its intermediate quantities.
FilterTexts analyseFilter(DesignState& state, FilterQuantities& quantities);

}  // namespace kivet
