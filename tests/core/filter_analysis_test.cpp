// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter/filter_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "state/field_text.h"

namespace kivet {
namespace {

// Runs the filter analysis on designs with known answers and checks what it stores, returns and
// prints. A design is a default DesignState altered by a setUp function; the analysis then writes
// six results into that record, fills a FilterQuantities with intermediate values and returns ten
// texts. Worked examples check almost all of that output exactly, while edge cases check both
// selected texts and whatever else their row lists. Later tests compare the entry points with each
// other and place designs exactly on the limits where a text changes. The tables are const and the
// tests build their own records, so the order of the tests doesn't matter.
constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares unequal even to itself, so this constant serves as an input or as a mark in the
// tables, not as an operand of EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A record as its bytes, to compare two records bit for bit.
using RecordBytes = std::array<unsigned char, sizeof(DesignState)>;

// The main window writes the texts in this order; the ids are the template's, spelt out here
// rather than taken from the enum so that a wrong enum value shows.
constexpr std::array<int, 10> kOutputOrder = {1031, 1035, 1033, 1049, 1002,
                                              1025, 1034, 1027, 1069, 1074};

// The wording is spelt out rather than fetched from the tested functions, so a changed letter or
// space fails. The three transient texts run from best case to worst.
const std::string kAperiodic = "апериодический (наилучший случай)";
const std::string kNonResonant = "нерезонансный (хороший случай)";
const std::string kResonant = "резонансный (наихудший случай)";
const std::string kOk = "Без ошибок";
const std::string kInputError = "Ошибка ввода";
const std::string kCutOff =
    "Неудачные параметры (отсечка тока):   Уменьшите I1, увеличьте Io, C, R, L.";

// Pairs each text with the id at the same position, so a row's texts must follow kOutputOrder.
FilterTexts expectedTexts(const std::array<std::string, 10>& texts) {
    FilterTexts result;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        result[i] = ControlText{kOutputOrder[i], texts[i]};
    }
    return result;
}

// Returns the first text with this id. A missing id records a failure without ending the test, and
// the caller goes on with an empty string.
const std::string& textOf(const FilterTexts& texts, int controlId) {
    for (const auto& text : texts) {
        if (text.controlId == controlId) {
            return text.text;
        }
    }
    ADD_FAILURE() << "no text for control " << controlId;
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    return none;
}

// Float results are compared bit for bit. The decimals below are the results written with
// nine significant digits and trailing zeros dropped, which names exactly one float32 each.
struct WorkedExample {
    const char* name;
    // A plain function pointer, which lambdas without captures and resonantDesign both convert to.
    // It receives a default record, so inputs it doesn't set keep their defaults.
    void (*setUp)(DesignState&);
    // Intermediate quantities.
    float mainsAngular;
    // 1 / sqrt(L * C): the default 7 and 0.0016 give 1 / sqrt(0.0112) = 9.449.
    float naturalAngular;
    // R / (2 * L): 150 / 14 = 10.714 by default. Its size relative to naturalAngular decides the
    // transient text.
    float damping;
    // Agrees with sqrt((w0^2 - (2w)^2)^2 + (2 * damping * 2w)^2). By default the two terms are
    // about 394695 and 13464, which give 394924.
    float modulus;
    // Stays at 1 when twice the squared damping exceeds w0^2, as in the first two rows. With w0^2
    // = 1000 and damping 5 it is 1000 / (2 * 5 * sqrt(1000 - 25)) = 3.2026.
    float gain;
    // Stored results.
    float dcInduction;
    // naturalAngular / (2 * pi). It is stored as 1.50 even where the text under 1031 reads 0.00,
    // because that text shows the frequency of the peak, which a well damped filter lacks.
    float resonantFrequency;
    // 0.9 * U - R * Io: 360 - 150 * 0.2 = 330 by default.
    float dcVoltage;
    // Maximum and minimum lie equally far from dcInduction: (0.41364 + 0.05303) / 2 = 0.23333. The
    // distance grows with I1 * gain and with the mains ripple.
    float maxInduction;
    float minInduction;
    // Has the residual current Io - I1 * gain as its divisor, so it turns negative with it. A
    // negative value is below any positive L, which is why comparing it with L can't reveal a
    // cut-off by itself.
    float minInductance;
    std::array<std::string, 10> texts;
};

// Light damping: w0 = 1 / sqrt(10 * 0.0001) = 31.6 against R / (2 * L) = 5. Voltage, mains
// frequency, turns, core area and quiescent current keep their defaults.
void resonantDesign(DesignState& state) {
    state.inductance = 10.0f;
    state.capacitance = toFloat32(0.0001);
    state.resistance = 100.0f;
    state.harmonicAmplitude = toFloat32(0.02);
}

// The rows cover the three transient texts and two of the verdicts. Their order matters, since a
// later test takes the cut-off row by its index 3.
const WorkedExample kWorkedExamples[] = {
    {"defaults",
     [](DesignState&) {},
     314.159241f,
     9.44911194f,
     10.7142859f,
     394924.406f,
     1.0f,
     0.233333334f,
     1.50387299f,
     330.0f,
     0.413639367f,
     0.053027302f,
     3.818362f,
     {"0.00", " 330.00  ", kAperiodic, kOk, "   0.414  ", "   0.053  ", "   0.233  ", "3.82",
      "108.520", "38.368"}},
    {"R = 120",
     [](DesignState& state) { state.resistance = 120.0f; },
     314.159241f,
     9.44911194f,
     8.5714283f,
     394841.781f,
     1.0f,
     0.233333334f,
     1.50387299f,
     336.0f,
     0.413652688f,
     0.0530139804f,
     3.81916094f,
     {"0.00", " 336.00  ", kNonResonant, kOk, "   0.414  ", "   0.053  ", "   0.233  ", "3.82",
      "108.543", "38.376"}},
    {"L = 10, C = 100 uF, R = 100, I1 = 0.02",
     resonantDesign,
     314.159241f,
     31.6227779f,
     5.0f,
     393834.25f,
     3.20256329f,
     0.333333343f,
     5.03292179f,
     340.0f,
     0.503901005f,
     0.162765712f,
     2.8164525f,
     {"4.91", " 340.00  ", kResonant, kOk, "   0.504  ", "   0.163  ", "   0.333  ", "2.82",
      "1218.787", "430.906"}},
    {"as before but I1 = 0.1",
     [](DesignState& state) {
         // Must come first: it sets I1 to 0.02 itself and would overwrite the value assigned
         // below.
         resonantDesign(state);
         // I1 * gain is now 0.1 * 3.2026 = 0.32, more than the quiescent 0.2, so the current would
         // have to go below zero. Gain and damping don't depend on I1 and match the row above.
         state.harmonicAmplitude = toFloat32(0.1);
     },
     314.159241f,
     31.6227779f,
     5.0f,
     393834.25f,
     3.20256329f,
     0.333333343f,
     5.03292179f,
     340.0f,
     0.930909395f,
     -0.264242738f,
     -3.18397498f,
     {"4.91", " 340.00  ", kResonant, kCutOff, "   0.931  ", "  -0.264  ", "   0.333  ", "-3.18",
      "1218.787", "430.906"}},
};

TEST(AnalyseFilter, WorkedExamplesMatchBitForBit) {
    for (const auto& example : kWorkedExamples) {
        SCOPED_TRACE(example.name);
        // A fresh record for each row, because setUp states differences from the defaults and the
        // analysis writes into the record.
        DesignState state;
        example.setUp(state);
        FilterQuantities quantities;
        const FilterTexts texts = analyseFilter(state, quantities);

        // EXPECT_EQ on floats is exact equality with no tolerance, so a changed order of
        // operations or an intermediate kept in another precision can fail here.
        EXPECT_EQ(quantities.mainsAngularFrequency, example.mainsAngular);
        EXPECT_EQ(quantities.naturalAngularFrequency, example.naturalAngular);
        EXPECT_EQ(quantities.damping, example.damping);
        EXPECT_EQ(quantities.rippleModulus, example.modulus);
        EXPECT_EQ(quantities.harmonicGain, example.gain);

        EXPECT_EQ(state.dcInduction, example.dcInduction);
        EXPECT_EQ(state.resonantFrequency, example.resonantFrequency);
        EXPECT_EQ(state.dcVoltage, example.dcVoltage);
        EXPECT_EQ(state.maxInduction, example.maxInduction);
        EXPECT_EQ(state.minInduction, example.minInduction);
        EXPECT_EQ(state.minInductance, example.minInductance);

        // Compares ids, order and text together, padding spaces included.
        EXPECT_EQ(texts, expectedTexts(example.texts));
    }
}

TEST(AnalyseFilter, CutOffExampleIsSelectedByTheNegativeResidualCurrent) {
    DesignState state;
    kWorkedExamples[3].setUp(state);
    FilterQuantities quantities;
    analyseFilter(state, quantities);
    // Io - I1 * gain = 0.2 - 0.1 * 3.20256 = -0.120256. Lmin is -3.18 in this design and passes
    // the comparison with L, so the verdict has to come from a sign.
    EXPECT_EQ(quantities.residualCurrent, -0.120256327f);
}

// The one-argument form is what the main window calls; it must be the same analysis.
TEST(AnalyseFilter, BothFormsGiveTheSameTextsAndResults) {
    // Two records are needed because the analysis writes into the one it is given; sharing one
    // would compare a record with itself.
    DesignState withQuantities;
    DesignState plain;
    resonantDesign(withQuantities);
    resonantDesign(plain);
    FilterQuantities quantities;
    EXPECT_EQ(analyseFilter(withQuantities, quantities), analyseFilter(plain));
    EXPECT_EQ(std::bit_cast<RecordBytes>(withQuantities), std::bit_cast<RecordBytes>(plain));
}

// Only the six results change; inputs, piValue, spare and the choke fields stay as they were.
TEST(AnalyseFilter, WritesOnlyItsSixResults) {
    DesignState state;
    // A value the analysis can't produce from the defaults, so a leftover is recognisable at the
    // end.
    state.maxInduction = 123.0f;
    const DesignState before = state;
    analyseFilter(state);
    // Start from the snapshot and take over just the six results. Any other field the analysis
    // touched then differs from its earlier value and breaks the byte comparison.
    DesignState expected = before;
    expected.dcInduction = state.dcInduction;
    expected.resonantFrequency = state.resonantFrequency;
    expected.dcVoltage = state.dcVoltage;
    expected.maxInduction = state.maxInduction;
    expected.minInduction = state.minInduction;
    expected.minInductance = state.minInductance;
    // Padding bytes have no defined value, so comparing bytes is meaningful only while the record
    // is exactly 39 four-byte fields. A new field has to be counted here too.
    static_assert(sizeof(DesignState) == std::size_t{39} * 4,
                  "the record has no padding to compare");
    EXPECT_EQ(std::bit_cast<RecordBytes>(state), std::bit_cast<RecordBytes>(expected));
    // Without this an analysis that wrote nothing would pass, since the results above are copied
    // from the record under test.
    EXPECT_NE(state.maxInduction, 123.0f);
}

// Lets a table row name a number that lives either in the record or in the quantities. valueOf
// finds it and valueName labels it; a new enumerator needs an entry in both, at the same position
// in the name list.
enum class Value {
    kDcInduction,
    kResonantFrequency,
    kMaxInduction,
    kMinInduction,
    kMinInductance,
    kNaturalAngular,
    kModulus,
    kGain,
    kResidual,
    kRipple,
};

struct ValueCheck {
    Value value;
    float expected;  // NaN: any NaN
};

struct TextCheck {
    int controlId;
    const char* text;
};

// One unusual design and what must come of it. Empty lists are allowed and add no checks.
struct EdgeCase {
    const char* name;
    void (*setUp)(DesignState&);
    std::string transient;  // empty: not checked
    std::string verdict;
    std::vector<TextCheck> texts;
    std::vector<ValueCheck> values;
};

float valueOf(Value value, const DesignState& state, const FilterQuantities& quantities) {
    switch (value) {
        case Value::kDcInduction:
            return state.dcInduction;
        case Value::kResonantFrequency:
            return state.resonantFrequency;
        case Value::kMaxInduction:
            return state.maxInduction;
        case Value::kMinInduction:
            return state.minInduction;
        case Value::kMinInductance:
            return state.minInductance;
        case Value::kNaturalAngular:
            return quantities.naturalAngularFrequency;
        case Value::kModulus:
            return quantities.rippleModulus;
        case Value::kGain:
            return quantities.harmonicGain;
        case Value::kResidual:
            return quantities.residualCurrent;
        case Value::kRipple:
            return quantities.ripplePeakToPeak;
    }
    // Not reached for the enumerators above; it gives the function a return value on the path
    // after the switch.
    return 0.0f;
}

const char* valueName(Value value) {
    constexpr const char* kNames[] = {"Bo",     "f0", "Bmax", "Bmin", "Lmin",
                                      "omega0", "M",  "H",    "K",    "P"};
    // The enumerator's number is the index, so kNames must keep the order of Value.
    return kNames[static_cast<int>(value)];
}

// The infinities and NaNs follow IEEE arithmetic and must pass through to the texts. With N = 0
// the division makes Bo and the swing around it infinite, so Bmax is inf + inf = inf while Bmin is
// inf - inf = NaN. Lmin doesn't involve the turns and still prints 3.82. The rows also fix which
// inputs count as errors: zero turns do, but -3000 turns give a cut-off through the negative Bmin.
const EdgeCase kEdgeCases[] = {
    {"C = 0",
     [](DesignState& s) { s.capacitance = 0.0f; },
     kResonant,
     kInputError,
     {{1031, " inf"},
      {1034, "   0.233  "},
      {1002, "     nan  "},
      {1025, "     nan  "},
      {1027, " nan"},
      {1069, "  nan"},
      {1074, "  nan"}},
     {{Value::kNaturalAngular, kInf},
      {Value::kResonantFrequency, kInf},
      {Value::kModulus, kInf},
      {Value::kGain, kNaN},
      {Value::kMaxInduction, kNaN},
      {Value::kMinInduction, kNaN},
      {Value::kResidual, kNaN},
      {Value::kMinInductance, kNaN},
      {Value::kRipple, kNaN}}},
    {"R = 0",
     [](DesignState& s) { s.resistance = 0.0f; },
     kResonant,
     kCutOff,
     {{1031, "1.50"},
      {1035, " 360.00  "},
      {1002, "     inf  "},
      {1025, "    -inf  "},
      {1027, "-0.00"}},
     {{Value::kGain, kInf},
      {Value::kMaxInduction, kInf},
      {Value::kMinInduction, -kInf},
      {Value::kResidual, -kInf},
      {Value::kMinInductance, -0.0f}}},
    {"R = 0 and I1 = 0",
     [](DesignState& s) {
         // With R = 0 the gain is infinite, and multiplied by I1 = 0 it gives NaN. In the row
         // above I1 is 0.1, so the product is infinite, the residual current is -inf and the
         // verdict is the cut-off.
         s.resistance = 0.0f;
         s.harmonicAmplitude = 0.0f;
     },
     kResonant,
     kInputError,
     {},
     {{Value::kMaxInduction, kNaN},
      {Value::kMinInduction, kNaN},
      {Value::kResidual, kNaN},
      {Value::kMinInductance, kNaN}}},
    {"L = 0",
     [](DesignState& s) { s.inductance = 0.0f; },
     kResonant,
     kInputError,
     {{1031, " nan"}, {1034, "   0.000  "}},
     {{Value::kMaxInduction, kNaN},
      {Value::kMinInduction, kNaN},
      {Value::kResidual, kNaN},
      {Value::kMinInductance, kNaN}}},
    {"N = 0",
     [](DesignState& s) { s.turns = 0; },
     kAperiodic,
     kInputError,
     {{1002, "     inf  "}, {1025, "     nan  "}, {1034, "     inf  "}, {1027, "3.82"}},
     {{Value::kDcInduction, kInf}, {Value::kMaxInduction, kInf}, {Value::kMinInduction, kNaN}}},
    {"S = 0",
     [](DesignState& s) { s.coreArea = 0.0f; },
     kAperiodic,
     kInputError,
     {{1002, "     inf  "}, {1025, "     nan  "}, {1034, "     inf  "}, {1027, "3.82"}},
     {{Value::kDcInduction, kInf}, {Value::kMaxInduction, kInf}, {Value::kMinInduction, kNaN}}},
    {"f = 0",
     [](DesignState& s) { s.mainsFrequency = 0.0f; },
     kAperiodic,
     kInputError,
     {{1002, "   0.350  "},
      {1025, "   0.117  "},
      {1027, "0.00"},
      {1069, "480000.031"},
      {1074, "169705.639"}},
     {{Value::kMinInductance, 0.0f}}},
    {"U = 0",
     [](DesignState& s) { s.voltage = 0.0f; },
     kAperiodic,
     kInputError,
     {{1035, " -30.00  "}, {1027, "0.00"}, {1069, "0.000"}, {1074, "0.000"}},
     {{Value::kMinInductance, 0.0f}}},
    {"Io = 0",
     [](DesignState& s) { s.quiescentCurrent = 0.0f; },
     kAperiodic,
     kCutOff,
     {{1034, "   0.000  "}},
     {}},
    {"I1 = 0",
     [](DesignState& s) { s.harmonicAmplitude = 0.0f; },
     kAperiodic,
     kOk,
     {{1002, "   0.297  "}, {1025, "   0.170  "}, {1027, "1.91"}},
     {}},
    {"I1 < 0 is not an input error",
     [](DesignState& s) { s.harmonicAmplitude = -0.1f; },
     kAperiodic,
     kOk,
     {},
     {}},
    {"N = -3000",
     [](DesignState& s) { s.turns = -3000; },
     kAperiodic,
     kCutOff,
     {{1002, "  -0.414  "}, {1025, "  -0.053  "}, {1034, "  -0.233  "}},
     {}},
    {"C < 0",
     [](DesignState& s) { s.capacitance = -0.0016f; },
     kResonant,
     kInputError,
     {},
     {{Value::kNaturalAngular, kNaN}, {Value::kResonantFrequency, kNaN}}},
    {"L < 0",
     [](DesignState& s) { s.inductance = -7.0f; },
     kResonant,
     kInputError,
     {{1034, "  -0.233  "}},
     {{Value::kNaturalAngular, kNaN}, {Value::kResonantFrequency, kNaN}}},
    {"R = -10",
     [](DesignState& s) { s.resistance = -10.0f; },
     kResonant,
     kCutOff,
     {{1035, " 362.00  "}, {1025, "  -0.604  "}, {1027, "-0.82"}},
     {}},
    // A NaN input is not "<= 0", and every cut-off comparison with the NaNs it spreads is false.
    // A NaN damping must stay NaN through the clamp of 1 - x^2/2 rather than become 0.
    {"R = NaN",
     [](DesignState& s) { s.resistance = kNaN; },
     kResonant,
     kOk,
     {{1031, " nan"}, {1035, "  nan  "}},
     {{Value::kGain, kNaN}, {Value::kMinInduction, kNaN}}},
    {"Io = NaN",
     [](DesignState& s) { s.quiescentCurrent = kNaN; },
     kAperiodic,
     kOk,
     {{1034, "     nan  "}},
     {{Value::kResidual, kNaN}, {Value::kMinInduction, kNaN}, {Value::kMinInductance, kNaN}}},
};

TEST(AnalyseFilter, EdgeCases) {
    for (const auto& edge : kEdgeCases) {
        SCOPED_TRACE(edge.name);
        DesignState state;
        edge.setUp(state);
        FilterQuantities quantities;
        const FilterTexts texts = analyseFilter(state, quantities);

        // Order and ids must hold for degenerate designs as well, not just for the worked
        // examples.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].controlId, kOutputOrder[i]);
        }
        // The transient and the verdict are compared for each row; the other texts only where the
        // row lists them.
        EXPECT_EQ(textOf(texts, 1033), edge.transient);
        EXPECT_EQ(textOf(texts, 1049), edge.verdict);
        for (const auto& check : edge.texts) {
            EXPECT_EQ(textOf(texts, check.controlId), check.text) << "control " << check.controlId;
        }
        for (const auto& check : edge.values) {
            const float actual = valueOf(check.value, state, quantities);
            // Equality can't test for NaN, and neither the sign nor the payload of the NaN is
            // specified.
            if (std::isnan(check.expected)) {
                EXPECT_TRUE(std::isnan(actual)) << valueName(check.value) << " = " << actual;
            } else {
                EXPECT_EQ(actual, check.expected) << valueName(check.value);
                // -0.0 == 0.0 is true, so the sign needs its own check. In the row R = 0, Lmin is
                // a finite value divided by -inf, hence -0.0, which prints as "-0.00".
                EXPECT_EQ(std::signbit(actual), std::signbit(check.expected))
                    << valueName(check.value);
            }
        }
    }
}

// The windows and the sweeps take the numbers-only analysis and make the texts themselves: over
// every worked example and edge case it stores the same results, finds the same quantities, says
// the same as the texts, and its texts are the analysis's with the words the window gives.
TEST(AnalyseFilter, TheNumbersOnlyAnalysisSaysWhatTheTextsSay) {
    // The worked examples go in first and the edge cases after them, so trace index 4 is the first
    // edge case, "C = 0".
    std::vector<void (*)(DesignState&)> designs;
    for (const auto& example : kWorkedExamples) {
        designs.push_back(example.setUp);
    }
    for (const auto& edge : kEdgeCases) {
        designs.push_back(edge.setUp);
    }
    for (std::size_t i = 0; i < designs.size(); ++i) {
        SCOPED_TRACE(i);
        DesignState numbersState;
        DesignState textsState;
        // The same setUp runs on both records, so a difference afterwards comes from the two
        // analyses.
        designs[i](numbersState);
        designs[i](textsState);
        const FilterAnalysis analysis = analyseFilterNumbers(numbersState);
        FilterQuantities quantities;
        const FilterTexts texts = analyseFilter(textsState, quantities);
        // Bit for bit, NaN and the sign of zero included.
        const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
        const auto wideBits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        // The analysis result carries its own dcVoltage and minInductance, so these two are
        // checked twice: once as stored in the record and once as returned.
        const std::pair<float, float> stored[] = {
            {numbersState.dcInduction, textsState.dcInduction},
            {numbersState.resonantFrequency, textsState.resonantFrequency},
            {numbersState.dcVoltage, textsState.dcVoltage},
            {numbersState.maxInduction, textsState.maxInduction},
            {numbersState.minInduction, textsState.minInduction},
            {numbersState.minInductance, textsState.minInductance},
            {analysis.dcVoltage, textsState.dcVoltage},
            {analysis.minInductance, textsState.minInductance},
            {analysis.quantities.damping, quantities.damping},
            {analysis.quantities.harmonicGain, quantities.harmonicGain},
            {analysis.quantities.residualCurrent, quantities.residualCurrent},
            {analysis.quantities.ripplePeakToPeak, quantities.ripplePeakToPeak},
        };
        // Comparing bit patterns makes identical NaNs equal and tells -0 from 0, neither of which
        // == does.
        for (const auto& [fromNumbers, fromTexts] : stored) {
            EXPECT_EQ(bits(fromNumbers), bits(fromTexts));
        }
        // These two quantities are doubles. Passing them through the float list would round them
        // and could hide a difference.
        EXPECT_EQ(wideBits(analysis.quantities.dangerousFrequency),
                  wideBits(quantities.dangerousFrequency));
        EXPECT_EQ(wideBits(analysis.quantities.rippleRms), wideBits(quantities.rippleRms));
        EXPECT_EQ(transientCharacterText(analysis.transient), textOf(texts, kTransientText));
        EXPECT_EQ(filterVerdictText(analysis.verdict), textOf(texts, kVerdictText));

        // Words the analysis itself never uses show that filterTexts prints what it is handed
        // instead of looking up its own.
        const FilterTexts shown = filterTexts(analysis, "transient words", "verdict words");
        for (std::size_t t = 0; t < shown.size(); ++t) {
            EXPECT_EQ(shown[t].controlId, texts[t].controlId);
            if (shown[t].controlId == kTransientText) {
                EXPECT_EQ(shown[t].text, "transient words");
            } else if (shown[t].controlId == kVerdictText) {
                EXPECT_EQ(shown[t].text, "verdict words");
            } else {
                // Apart from the two worded texts, the output must equal what analyseFilter
                // returns, formatting included.
                EXPECT_EQ(shown[t].text, texts[t].text);
            }
        }
    }
}

TEST(AnalyseFilter, NegativeDampingAmplifiesTheHarmonic) {
    DesignState state;
    // Damping is -10 / 14 = -0.714, against w0 = 9.449. The gain depends on its size and comes out
    // as about 6.63, so I1 * gain is 0.663 and the residual current 0.2 - 0.663 is negative.
    state.resistance = -10.0f;
    FilterQuantities quantities;
    analyseFilter(state, quantities);
    EXPECT_EQ(formatNumber("%4.2f", static_cast<double>(quantities.harmonicGain)), "6.63");
    EXPECT_LT(quantities.residualCurrent, 0.0f);
}

// The cut-off tests are strict. The voltages below were found by stepping U one float32 at a
// time until the compared quantity landed exactly on its limit; the preconditions are asserted
// so that the verdict is judged on the intended tie.
TEST(AnalyseFilter, CutOffTestsAreStrict) {
    {
        SCOPED_TRACE("Bmin exactly 0, Lmin below L");
        DesignState state;
        // The gain is 1 here, so the residual current is 0.2 - 0.1 = 0.1 and Bmin reaches 0 when
        // half the ripple current is also 0.1. Lmin would then equal L but for rounding, which
        // leaves it just below.
        state.voltage = 733.298706f;
        FilterQuantities quantities;
        const FilterTexts texts = analyseFilter(state, quantities);
        // ASSERT ends the test if rounding no longer hits the limit, since the verdict below would
        // then say nothing about the tie.
        ASSERT_EQ(state.minInduction, 0.0f);
        ASSERT_LT(state.minInductance, state.inductance);
        ASSERT_GT(quantities.residualCurrent, 0.0f);
        EXPECT_EQ(textOf(texts, 1049), kOk);
    }
    {
        SCOPED_TRACE("Lmin exactly L");
        DesignState state;
        state.inductance = 4.0f;
        // With L = 4 the damping is 18.75 and w0 is 12.5, so the gain is again 1 and the residual
        // current 0.1. This voltage brings Lmin to exactly 4.
        state.voltage = 419.458893f;
        FilterQuantities quantities;
        const FilterTexts texts = analyseFilter(state, quantities);
        ASSERT_EQ(state.minInductance, state.inductance);
        ASSERT_GE(state.minInduction, 0.0f);
        ASSERT_GT(quantities.residualCurrent, 0.0f);
        EXPECT_EQ(textOf(texts, 1049), kOk);
    }
    {
        // K can only reach 0 with Lmin finite when the ripple numerator vanishes, so U = 0 and
        // the verdict to expect is the input error, not the cut-off.
        SCOPED_TRACE("K exactly 0");
        DesignState state;
        state.voltage = 0.0f;
        // The default design has gain 1, so equal currents make Io - I1 * gain exactly 0.
        state.harmonicAmplitude = state.quiescentCurrent;
        FilterQuantities quantities;
        const FilterTexts texts = analyseFilter(state, quantities);
        ASSERT_EQ(quantities.harmonicGain, 1.0f);
        ASSERT_EQ(quantities.residualCurrent, 0.0f);
        // Written as a negated comparison because that also holds for NaN, where ASSERT_GE would
        // fail.
        ASSERT_FALSE(state.minInduction < 0.0f);
        ASSERT_FALSE(state.minInductance > state.inductance);
        EXPECT_EQ(textOf(texts, 1049), kInputError);
    }
}

// A tie in the transient tests selects the next text down: alpha == omega0 is non-resonant,
// one float32 step of R further it is aperiodic.
TEST(AnalyseFilter, TransientTieFallsToTheNextText) {
    DesignState state;
    state.resistance = 132.287567f;  // 14 * omega0 of the default L and C
    FilterQuantities quantities;
    FilterTexts texts = analyseFilter(state, quantities);
    ASSERT_EQ(quantities.damping, quantities.naturalAngularFrequency);
    EXPECT_EQ(textOf(texts, 1033), kNonResonant);

    // The smallest possible increase of R. Divided by 14 it is about 1.09e-6, still more than the
    // float32 spacing of about 0.95e-6 near 9.45, so the damping moves too.
    state.resistance = std::nextafter(state.resistance, kInf);
    // The record can be reused because the analysis leaves the inputs alone and writes its results
    // anew.
    texts = analyseFilter(state, quantities);
    ASSERT_GT(quantities.damping, quantities.naturalAngularFrequency);
    EXPECT_EQ(textOf(texts, 1033), kAperiodic);
}

}  // namespace
}  // namespace kivet
