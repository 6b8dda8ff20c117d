// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter/filter_analysis.h"

#include <cmath>

#include "state/field_text.h"

namespace kivet {

namespace {

// Every step below computes in double; the results that the shown digits depend on are rounded
// to float32 exactly where noted, and later steps read the rounded value. Moving a rounding, or
// fusing a multiply-add, changes the last shown digit of some designs.

TransientCharacter transientCharacter(float naturalAngular, float damping) {
    // Strict tests, false for NaN: a tie or a NaN falls through to the next character down.
    if (naturalAngular < damping) {
        return TransientCharacter::Aperiodic;
    }
    // With omega0 = 100 and damping = 80, 70.7 < 80 gives NonResonant. Up to rounding, this is the
    // same limit at which analyseFilterNumbers clamps the dangerous frequency to 0.
    if (static_cast<double>(naturalAngular) / std::sqrt(2.0) < damping) {
        return TransientCharacter::NonResonant;
    }
    return TransientCharacter::Resonant;
}

FilterVerdict verdict(const DesignState& state, float residualCurrent, float minInduction,
                      float minInductance) {
    FilterVerdict found = FilterVerdict::Ok;
    // A NaN input is not "<= 0" and passes. The harmonic amplitude is deliberately not checked:
    // a load without a harmonic is a valid design.
    if (state.coreArea <= 0.0f || state.resistance <= 0.0f || state.turns <= 0 ||
        state.voltage <= 0.0f || state.inductance <= 0.0f || state.capacitance <= 0.0f ||
        state.mainsFrequency <= 0.0f || state.quiescentCurrent <= 0.0f) {
        found = FilterVerdict::InputError;
    }
    // Checked last so that a cut-off, the more useful advice, replaces an input error.
    if (residualCurrent < 0.0f || minInduction < 0.0f || minInductance > state.inductance) {
        // A negative residual current makes minInductance negative too, so the inductance test
        // alone would miss it. A residual of exactly 0 is caught there instead: with positive
        // voltage and frequency the quotient is +infinity, which exceeds any finite inductance.
        found = FilterVerdict::CutOff;
    }
    return found;
}

}  // namespace

const char* transientCharacterText(TransientCharacter character) {
    switch (character) {
        case TransientCharacter::Aperiodic:
            return kTransientAperiodic;
        case TransientCharacter::NonResonant:
            return kTransientNonResonant;
        case TransientCharacter::Resonant:
            return kTransientResonant;
    }
    // Reached just for a value outside the enumerators; it gives the least favourable character,
    // which is also the default in FilterAnalysis.
    return kTransientResonant;
}

const char* filterVerdictText(FilterVerdict verdict) {
    switch (verdict) {
        case FilterVerdict::Ok:
            return kVerdictOk;
        case FilterVerdict::InputError:
            return kVerdictInputError;
        case FilterVerdict::CutOff:
            return kVerdictCutOff;
    }
    return kVerdictOk;
}

// The quantities are dropped, but the six results are still written into the record.
FilterTexts analyseFilter(DesignState& state) {
    FilterQuantities quantities;
    return analyseFilter(state, quantities);
}

FilterTexts analyseFilter(DesignState& state, FilterQuantities& quantities) {
    const FilterAnalysis analysis = analyseFilterNumbers(state);
    quantities = analysis.quantities;
    return filterTexts(analysis, transientCharacterText(analysis.transient),
                       filterVerdictText(analysis.verdict));
}

// The inputs are widened to double first and the results stored as they are found; no stored
// result is read back, so a repeated call on unchanged inputs gives the same numbers. The examples
// below use L = 5 H, C = 0.0001 F, R = 50 ohm, U = 200 V, 50 Hz, Io = 0.1 A, I1 = 0.01 A, 10 cm^2
// and 1000 turns.
FilterAnalysis analyseFilterNumbers(DesignState& state) {
    FilterAnalysis analysis;
    FilterQuantities& quantities = analysis.quantities;
    const double turns = static_cast<double>(state.turns);
    const double resistance = state.resistance;
    const double voltage = state.voltage;
    const double coreArea = state.coreArea;
    const double capacitance = state.capacitance;
    const double harmonicAmplitude = state.harmonicAmplitude;
    const double quiescentCurrent = state.quiescentCurrent;
    const double inductance = state.inductance;
    const double mainsFrequency = state.mainsFrequency;
    const double pi = state.piValue;

    // DC operating point of the choke core; the area goes from cm^2 to m^2.
    const double coreTurns = (coreArea * 0.0001) * turns;
    // Bo = Io * L / (S * N): coreTurns is 10 * 0.0001 * 1000 = 1, so Bo = 0.1 * 5 / 1 = 0.5 T.
    const float dcInduction = toFloat32((quiescentCurrent * inductance) / coreTurns);
    state.dcInduction = dcInduction;

    const double twoPi = pi + pi;
    const float mainsAngular = toFloat32(twoPi * mainsFrequency);

    // omega0 = 1 / sqrt(LC), rounded at each stage: 0.0005, then 0.02236, then 44.72 rad/s, which
    // makes f0 about 7.12 Hz. Capacitance must be in farads here, not in the uF the window shows.
    const float lc = toFloat32(inductance * capacitance);
    const float rootLc = toFloat32(std::sqrt(static_cast<double>(lc)));
    const float naturalAngular = toFloat32(1.0 / static_cast<double>(rootLc));
    const float resonantFrequency = toFloat32(static_cast<double>(naturalAngular) / twoPi);
    state.resonantFrequency = resonantFrequency;

    const float damping = toFloat32(resistance / (inductance + inductance));

    // The load frequency that excites the filter most: f0 * sqrt(1 - 2 alpha^2 / omega0^2),
    // or 0 once the filter is damped past omega0 / sqrt(2).
    const double alpha = damping;
    const double omega0 = naturalAngular;
    // x * (x / 2) equals 2 alpha^2 / omega0^2. With alpha = 5, x = 0.2236 and y = 0.975, so s =
    // 0.987 and the dangerous frequency is about 7.03 Hz.
    const float x = toFloat32((alpha + alpha) / omega0);
    float y = toFloat32(1.0 - static_cast<double>(x) * (0.5 * static_cast<double>(x)));
    // Without the clamp a heavily damped filter would take the root of a negative number and
    // spread NaN through the harmonic results. A NaN already in y fails this test and stays.
    if (y < 0.0f) {
        y = 0.0f;
    }
    const float s = toFloat32(std::sqrt(static_cast<double>(y)));
    const double dangerousFrequency =
        static_cast<double>(s) * static_cast<double>(resonantFrequency);
    const float dangerousAngular = toFloat32(static_cast<double>(s) * omega0);

    const float dcVoltage = toFloat32(voltage * 0.9 - resistance * quiescentCurrent);
    state.dcVoltage = dcVoltage;

    analysis.transient = transientCharacter(naturalAngular, damping);

    // Ripple of the rectified voltage at twice the mains frequency.
    const double omega2 = static_cast<double>(mainsAngular) + static_cast<double>(mainsAngular);
    const double omega0Squared = omega0 * omega0;
    const float d1 = toFloat32(omega2 * omega2 - omega0Squared);
    const double fourAlphaSquared = alpha * (4.0 * alpha);
    // The squared modulus of (omega0^2 - w^2) + j * 2 * alpha * w at w = omega2. In the example
    // 628.3 rad/s gives a modulus of about 392834, dominated by d1 because the ripple lies far
    // above resonance.
    const float modulusSquared = toFloat32(omega2 * (fourAlphaSquared * omega2) +
                                           static_cast<double>(d1) * static_cast<double>(d1));
    const float modulus = toFloat32(std::sqrt(static_cast<double>(modulusSquared)));
    const double m = modulus;
    const double rippleAmplitude = voltage * 0.6;
    const float gain2f = toFloat32(omega2 / m);
    const float rippleInduction =
        toFloat32((rippleAmplitude * static_cast<double>(gain2f)) / coreTurns);

    // The load harmonic at its most dangerous frequency.
    const double omegaR = dangerousAngular;
    const float d2 = toFloat32(omega0Squared - omegaR * omegaR);
    // The same modulus at omegaR. When the clamp made omegaR 0, q is omega0^2 and the gain is 1:
    // the harmonic passes without a rise. In the example q is about 444 and the gain 4.5.
    const float qSquared = toFloat32(omegaR * (omegaR * fourAlphaSquared) +
                                     static_cast<double>(d2) * static_cast<double>(d2));
    const float q = toFloat32(std::sqrt(static_cast<double>(qSquared)));
    const float harmonicGain = toFloat32(omega0Squared / static_cast<double>(q));
    const float harmonicInduction = toFloat32(((harmonicAmplitude * inductance) / coreTurns) *
                                              static_cast<double>(harmonicGain));

    const double bo = dcInduction;
    const float maxInduction = toFloat32((bo + static_cast<double>(rippleInduction)) +
                                         static_cast<double>(harmonicInduction));
    // Worst case, both swings subtracted at their peaks: 0.5 - 0.192 - 0.225 = 0.083 T. With zero
    // turns and otherwise positive inputs Bo and the ripple are both infinite and this is NaN,
    // which the verdict's "< 0" test does not count as a cut-off.
    const float minInduction = toFloat32((bo - static_cast<double>(rippleInduction)) -
                                         static_cast<double>(harmonicInduction));
    state.maxInduction = maxInduction;
    state.minInduction = minInduction;

    const float residualCurrent =
        toFloat32(quiescentCurrent - static_cast<double>(harmonicGain) * harmonicAmplitude);
    // Twice the amplitude times mainsAngular equals the amplitude times omega2. The product is
    // divided by the modulus directly, not taken from the rounded gain2f. Example: 0.1919 / 0.055
    // A = 3.49 H, below the 5 H fitted, so the verdict is Ok.
    const float minInductance =
        toFloat32((((rippleAmplitude + rippleAmplitude) * static_cast<double>(mainsAngular)) / m) /
                  static_cast<double>(residualCurrent));
    state.minInductance = minInductance;

    // Needs the three rounded figures above, so it cannot move earlier; the input checks read the
    // record itself.
    analysis.verdict = verdict(state, residualCurrent, minInduction, minInductance);

    // The factor 1200 is the 0.6 of rippleAmplitude, doubled for peak to peak and times 1000 for
    // mV. The divisor is the unrounded product, not lc. Example: 240000 / 392834 / 0.0005 is about
    // 1222 mV.
    const float ripple = toFloat32(((voltage * 1200.0) / m) / (capacitance * inductance));
    // A sine's peak-to-peak value is 2 * sqrt(2) times its RMS value, so 1222 mV becomes about 432
    // mV.
    const double rippleRms = static_cast<double>(ripple) / (std::sqrt(2.0) + std::sqrt(2.0));

    quantities.mainsAngularFrequency = mainsAngular;
    quantities.naturalAngularFrequency = naturalAngular;
    quantities.damping = damping;
    quantities.dangerousAngularFrequency = dangerousAngular;
    quantities.rippleModulus = modulus;
    quantities.harmonicGain = harmonicGain;
    quantities.residualCurrent = residualCurrent;
    quantities.ripplePeakToPeak = ripple;
    quantities.dangerousFrequency = dangerousFrequency;
    quantities.rippleRms = rippleRms;

    // The same float32 values as stored in the record, so filterTexts can work from the analysis
    // alone.
    analysis.dcInduction = dcInduction;
    analysis.resonantFrequency = resonantFrequency;
    analysis.dcVoltage = dcVoltage;
    analysis.maxInduction = maxInduction;
    analysis.minInduction = minInduction;
    analysis.minInductance = minInductance;
    return analysis;
}

FilterTexts filterTexts(const FilterAnalysis& analysis, std::string_view transientWords,
                        std::string_view verdictWords) {
    const FilterQuantities& quantities = analysis.quantities;
    // The entries follow the order of FilterOutputId, and the spaces inside the formats are part
    // of the shown text. The dangerous frequency and the RMS ripple go in as unrounded doubles;
    // casting them to float could change a last digit.
    return FilterTexts{{
        {kDangerousFrequencyText, formatNumber("%4.2f", quantities.dangerousFrequency)},
        {kDcVoltageText, formatNumber(" %4.2f  ", static_cast<double>(analysis.dcVoltage))},
        {kTransientText, std::string(transientWords)},
        {kVerdictText, std::string(verdictWords)},
        {kMaxInductionText, formatNumber(" %7.3f  ", static_cast<double>(analysis.maxInduction))},
        {kMinInductionText, formatNumber(" %7.3f  ", static_cast<double>(analysis.minInduction))},
        {kDcInductionText, formatNumber(" %7.3f  ", static_cast<double>(analysis.dcInduction))},
        {kMinInductanceText, formatNumber("%4.2f", static_cast<double>(analysis.minInductance))},
        {kRippleText, formatNumber("%5.3f", static_cast<double>(quantities.ripplePeakToPeak))},
        {kRippleRmsText, formatNumber("%5.3f", quantities.rippleRms)},
    }};
}

}  // namespace kivet
