// SPDX-License-Identifier: GPL-3.0-or-later
#include "choke/choke_design.h"

#include <gtest/gtest.h>

#include <array>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kivet {
namespace {

// The record as its bytes: every field is four bytes without padding, so equal bytes are equal
// bits of every field, NaN payloads included.
std::array<unsigned char, sizeof(DesignState)> bytes(const DesignState& state) {
    // The cast compiles only while the record is trivially copyable and as large as the array.
    // Comparing the floats with == instead would call equal NaNs different and would not tell -0
    // from 0.
    return std::bit_cast<std::array<unsigned char, sizeof(DesignState)>>(state);
}

// The turns per layer expected wherever layer width over insulated diameter has no int32 value:
// 100 / 0 is infinite and 0 / 0 is NaN, and both cases below end at this number.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Expected results are written as the shortest decimals of their floats. Before comparing bit
// for bit, make sure the decimal really singles out one float: it must lie strictly closer to
// its float than to either neighbour, or the literal would not pin the result down.
void expectStoredAs(float actual, double decimal, const char* what) {
    // Rounds the literal to the float it has to name; the checks below need a finite decimal,
    // since an infinity or NaN makes the distance NaN and fails the first assertion.
    const float expected = static_cast<float>(decimal);
    const double distance = std::fabs(decimal - static_cast<double>(expected));
    const float below = std::nextafter(expected, -std::numeric_limits<float>::infinity());
    const float above = std::nextafter(expected, std::numeric_limits<float>::infinity());
    // A failed ASSERT returns from this helper only, so the calling test goes on with its next
    // value. The strict comparison also rejects a decimal halfway between two floats, which would
    // name neither of them clearly.
    ASSERT_LT(distance, std::fabs(decimal - static_cast<double>(below))) << what;
    ASSERT_LT(distance, std::fabs(decimal - static_cast<double>(above))) << what;
    // Comparing the bits keeps -0 apart from 0 and accepts no rounding difference, not even one
    // unit in the last place.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
        << what << ": " << actual << " instead of " << decimal;
}

TEST(ComputeChokeDesign, DefaultDesignStoresTheExactFloats) {
    DesignState state;
    computeChokeDesign(state);

    // 100 / 0.95 is 105.26, and the fraction of a turn is dropped; 25 layers of 105 turns then
    // make 2625.
    EXPECT_EQ(state.turnsPerLayer, 105);
    EXPECT_EQ(state.chokeTurns, 2625);
    // 25 layers of 0.95 wire plus 0.10 insulation, so 25 * 1.05 = 26.25.
    expectStoredAs(state.windingThickness, 26.25, "windingThickness");
    // The primary resistance goes through the squared voltage ratio before the secondary is added:
    // 5 * (400 / 220)^2 + 15 = 31.5289.
    expectStoredAs(state.transformerResistance, 31.528925, "transformerResistance");
    expectStoredAs(state.chokeInductance, 8.149661, "chokeInductance");
    expectStoredAs(state.chokeResistance, 19.444445, "chokeResistance");
    // The sum of choke, transformer and rectifier resistance: 19.444445 + 31.528925 + 125 =
    // 175.97337.
    expectStoredAs(state.chokeTotalResistance, 175.97337, "chokeTotalResistance");
}

TEST(ComputeChokeDesign, ChangesNoInput) {
    DesignState state;
    // These two edits drive the results to -105 turns per layer and a resistance of -inf, so the
    // inputs are shown to survive a run that clamps nothing. The copy is taken after the edits,
    // because the edited values are what must be preserved.
    state.layerWidth = -100.0f;
    state.wireDiameter = 0.0f;
    DesignState before = state;
    computeChokeDesign(state);

    // Put the seven results back; everything else must be byte for byte what it was.
    state.turnsPerLayer = before.turnsPerLayer;
    state.windingThickness = before.windingThickness;
    state.chokeTurns = before.chokeTurns;
    state.transformerResistance = before.transformerResistance;
    state.chokeInductance = before.chokeInductance;
    state.chokeResistance = before.chokeResistance;
    state.chokeTotalResistance = before.chokeTotalResistance;
    EXPECT_EQ(bytes(state), bytes(before));
}

TEST(ChokeDisplayTexts, DefaultDesignInWritingOrder) {
    DesignState state;
    computeChokeDesign(state);
    // The order is part of the expectation, as the whole array is compared: transformer
    // resistance, thickness, turns per layer, total turns, choke resistance, total resistance,
    // inductance. Counts carry no decimals, the other values two, and the text has one space
    // before and two after.
    const ChokeTexts expected = {{
        {1050, " 31.53  "},
        {1065, " 26.25  "},
        {1067, " 105  "},
        {1037, " 2625  "},
        {1052, " 19.44  "},
        {1054, " 175.97  "},
        {1053, " 8.15  "},
    }};
    EXPECT_EQ(chokeDisplayTexts(state), expected);
}

TEST(ChokeDisplayTexts, ShowWhatTheRecordHoldsEvenBeforeAnyComputation) {
    // The start values: the copies of the main window and 30 for the winding thickness.
    const DesignState state;
    // The record is const and never computed here, so a text function that ran the calculation
    // itself would show 26.25 and 2625 where 30.00 and 3000 are expected.
    const ChokeTexts texts = chokeDisplayTexts(state);
    EXPECT_EQ(texts[1].text, " 30.00  ");
    EXPECT_EQ(texts[2].text, " 0  ");
    EXPECT_EQ(texts[3].text, " 3000  ");
    EXPECT_EQ(texts[5].text, " 150.00  ");
    EXPECT_EQ(texts[6].text, " 7.00  ");
}

// One run of the calculation: an edit applied to a fresh default record, the two turn counts it
// must give as integers, and the seven texts it must show.
struct ChokeCase {
    const char* name;
    // Names only the inputs that differ from the defaults, so a row's results can be worked out
    // from the defaults plus this edit.
    std::function<void(DesignState&)> change;
    std::int32_t turnsPerLayer;
    std::int32_t chokeTurns;
    // 1050, 1065, 1067, 1037, 1052, 1054, 1053
    std::vector<std::string> texts;
};

// Results of extreme inputs, all others at their defaults. The texts follow from the steps of
// the calculation worked by hand; infinities and NaN keep our spellings.
TEST(ComputeChokeDesign, ExtremeInputsGiveWhatTheArithmeticGives) {
    // Turns are cut toward zero and their total keeps the low 32 bits. 0.1 as a float lies
    // slightly above 0.1, so 100 / 0.1f falls just short of 1000 and gives 999, while 0.5 is exact
    // and gives 200. In the wrapping row 100000000 * 25 = 2500000000, less 4294967296, gives
    // -1794967296.
    const ChokeCase cases[] = {
        {"insulated diameter 0, odd layer count",
         [](DesignState& s) { s.wireDiameterInsulated = 0.0f; },
         kIntMin,
         kIntMin,
         {" 31.53  ", " 2.50  ", " -2147483648  ", " -2147483648  ", " -15907287.00  ",
          " -15907130.00  ", " 5454320631808.00  "}},
        {"insulated diameter 0, even layer count",
         [](DesignState& s) {
             s.wireDiameterInsulated = 0.0f;
             // -2^31 times an even count is a multiple of 2^32, so the low 32 bits are 0 and no
             // turns remain. The default of 25 is odd and leaves -2^31 itself. The thickness is 24
             // * 0.10 = 2.40, from insulation alone.
             s.layerCount = 24;
         },
         kIntMin,
         0,
         {" 31.53  ", " 2.40  ", " -2147483648  ", " 0  ", " 0.00  ", " 156.53  ", " 0.00  "}},
        {"layer width and insulated diameter 0",
         [](DesignState& s) {
             s.wireDiameterInsulated = 0.0f;
             // 0 / 0 is NaN rather than infinity, yet the expected turns and texts are the same as
             // with the insulated diameter alone at 0.
             s.layerWidth = 0.0f;
         },
         kIntMin,
         kIntMin,
         {" 31.53  ", " 2.50  ", " -2147483648  ", " -2147483648  ", " -15907287.00  ",
          " -15907130.00  ", " 5454320631808.00  "}},
        {"layer width 0",
         [](DesignState& s) { s.layerWidth = 0.0f; },
         0,
         0,
         {" 31.53  ", " 26.25  ", " 0  ", " 0  ", " 0.00  ", " 156.53  ", " 0.00  "}},
        {"float storage of 0.1 costs a turn",
         [](DesignState& s) { s.wireDiameterInsulated = 0.1f; },
         999,
         24975,
         {" 31.53  ", " 5.00  ", " 999  ", " 24975  ", " 185.00  ", " 341.53  ", " 737.72  "}},
        {"float storage of 0.2 costs a turn",
         [](DesignState& s) { s.wireDiameterInsulated = 0.2f; },
         499,
         12475,
         {" 31.53  ", " 7.50  ", " 499  ", " 12475  ", " 92.41  ", " 248.94  ", " 184.06  "}},
        {"0.5 divides exactly",
         [](DesignState& s) { s.wireDiameterInsulated = 0.5f; },
         200,
         5000,
         {" 31.53  ", " 15.00  ", " 200  ", " 5000  ", " 37.04  ", " 193.57  ", " 29.57  "}},
        {"negative layer width",
         [](DesignState& s) { s.layerWidth = -100.0f; },
         -105,
         -2625,
         {" 31.53  ", " 26.25  ", " -105  ", " -2625  ", " -19.44  ", " 137.08  ", " 8.15  "}},
        {"no layers",
         [](DesignState& s) { s.layerCount = 0; },
         105,
         0,
         {" 31.53  ", " 0.00  ", " 105  ", " 0  ", " 0.00  ", " 156.53  ", " 0.00  "}},
        {"negative layer count",
         [](DesignState& s) { s.layerCount = -3; },
         105,
         -315,
         {" 31.53  ", " -3.15  ", " 105  ", " -315  ", " -2.33  ", " 154.20  ", " 0.12  "}},
        {"total turns wrap",
         [](DesignState& s) { s.wireDiameterInsulated = 0.000001f; },
         100000000,
         -1794967296,
         {" 31.53  ", " 2.50  ", " 100000000  ", " -1794967296  ", " -13296055.00  ",
          " -13295898.00  ", " 3810605662208.00  "}},
        {"mains voltage 0",
         [](DesignState& s) { s.mainsVoltage = 0.0f; },
         105,
         2625,
         {"  inf  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", "  inf  ", " 8.15  "}},
        {"mains and secondary voltage 0",
         [](DesignState& s) {
             s.mainsVoltage = 0.0f;
             // With only the mains voltage at 0 the ratio 400 / 0 is infinite; here 0 / 0 makes it
             // NaN, which carries on into the total resistance. Both "inf" and "nan" show with a
             // second leading space, which "-inf" lacks.
             s.chokeVoltage = 0.0f;
         },
         105,
         2625,
         {"  nan  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", "  nan  ", " 8.15  "}},
        {"mains voltage and primary resistance 0",
         [](DesignState& s) {
             s.mainsVoltage = 0.0f;
             // The voltage ratio is infinite and is multiplied by a resistance of 0, which gives
             // NaN where a resistance of 5 would give infinity.
             s.primaryResistance = 0.0f;
         },
         105,
         2625,
         {"  nan  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", "  nan  ", " 8.15  "}},
        {"bare wire diameter 0",
         [](DesignState& s) { s.wireDiameter = 0.0f; },
         105,
         2625,
         {" 31.53  ", " 26.25  ", " 105  ", " 2625  ", "  inf  ", "  inf  ", " 8.15  "}},
        {"bare wire diameter 0, negative turns",
         [](DesignState& s) {
             s.wireDiameter = 0.0f;
             // A negative wire length over a cross-section of 0 gives -inf. The inductance stays
             // at 8.15 because the turns enter it squared.
             s.layerWidth = -100.0f;
         },
         -105,
         -2625,
         {" 31.53  ", " 26.25  ", " -105  ", " -2625  ", " -inf  ", " -inf  ", " 8.15  "}},
        {"bare wire diameter 0, no turns",
         [](DesignState& s) {
             s.wireDiameter = 0.0f;
             // No turns mean no wire length, so the choke resistance is 0 / 0 and becomes NaN, as
             // does the total that contains it.
             s.layerWidth = 0.0f;
         },
         0,
         0,
         {" 31.53  ", " 26.25  ", " 0  ", " 0  ", "  nan  ", "  nan  ", " 0.00  "}},
        {"permeability 0",
         [](DesignState& s) { s.permeability = 0.0f; },
         105,
         2625,
         {" 31.53  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", " 175.97  ", " 0.00  "}},
        {"permeability and path length 0",
         [](DesignState& s) {
             s.permeability = 0.0f;
             // Path length over permeability is 0 / 0 here, so the inductance is NaN. With the
             // permeability alone at 0 the quotient is infinite and sits in the divisor, which
             // brings the inductance to 0.
             s.pathLength = 0.0f;
         },
         105,
         2625,
         {" 31.53  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", " 175.97  ", "  nan  "}},
        {"air gap and path length 0",
         [](DesignState& s) {
             s.airGap = 0.0f;
             // Air gap and path length are the two terms of the inductance's divisor; with both at
             // 0 it divides by 0 and becomes infinite.
             s.pathLength = 0.0f;
         },
         105,
         2625,
         {" 31.53  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", " 175.97  ", "  inf  "}},
        {"only the rectifier resistance changes",
         [](DesignState& s) { s.rectifierResistance = 200.0f; },
         105,
         2625,
         {" 31.53  ", " 26.25  ", " 105  ", " 2625  ", " 19.44  ", " 250.97  ", " 8.15  "}},
    };
    // Must keep the order in which the rows above list their texts, since both are read with the
    // same index.
    constexpr int kIds[] = {1050, 1065, 1067, 1037, 1052, 1054, 1053};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so that no edit or result leaks into the next one.
        DesignState state;
        c.change(state);
        computeChokeDesign(state);
        EXPECT_EQ(state.turnsPerLayer, c.turnsPerLayer);
        EXPECT_EQ(state.chokeTurns, c.chokeTurns);
        const ChokeTexts texts = chokeDisplayTexts(state);
        // Guards the indexing below: a row with too few texts would be read past its end. A
        // failure here ends the whole test, so later cases do not run.
        ASSERT_EQ(c.texts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].controlId, kIds[i]);
            EXPECT_EQ(texts[i].text, c.texts[i]) << "control " << kIds[i];
        }
    }
}

TEST(ComputeChokeDesign, TurnsOfMinusTwoToTheThirtyOneGiveExactResults) {
    DesignState state;
    state.wireDiameterInsulated = 0.0f;
    computeChokeDesign(state);
    EXPECT_EQ(state.windingThickness, 2.5f);  // the insulation of 25 layers alone
    // Floats of this size lie 524288 apart, and the literal is exactly one of them. The squared
    // turns make the value positive although the turn count is negative.
    expectStoredAs(state.chokeInductance, 5454320631808.0, "chokeInductance");
    expectStoredAs(state.chokeResistance, -15907287.0, "chokeResistance");
    // Between 2^23 and 2^24 floats are whole numbers, so -15907287 + 156.53 = -15907130.47 is
    // stored as -15907130.
    expectStoredAs(state.chokeTotalResistance, -15907130.0, "chokeTotalResistance");
}

TEST(ComputeChokeDesign, InvariantsHoldAfterEveryRun) {
    // These inputs have no worked results; the loop checks only how the stored results relate to
    // each other. They cover the default, wrapping totals, a negative count, a width beyond the
    // int32 range and resistances that make the sum round.
    const std::function<void(DesignState&)> changes[] = {
        [](DesignState&) {},
        [](DesignState& s) { s.wireDiameterInsulated = 0.000001f; },
        [](DesignState& s) { s.layerCount = -7; },
        [](DesignState& s) { s.layerCount = std::numeric_limits<std::int32_t>::max(); },
        [](DesignState& s) { s.layerWidth = 3e9f; },
        [](DesignState& s) { s.rectifierResistance = 1e-3f; },
        [](DesignState& s) { s.secondaryResistance = 123.456f; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        DesignState state;
        changes[i](state);
        computeChokeDesign(state);
        // Needs 64 bits: 105 turns on 2147483647 layers are 225485782935, whose low 32 bits are
        // 2147483543. Multiplying in int32 would overflow, which is undefined.
        const std::int64_t product =
            static_cast<std::int64_t>(state.turnsPerLayer) * state.layerCount;
        EXPECT_EQ(static_cast<std::uint32_t>(state.chokeTurns),
                  static_cast<std::uint32_t>(product & 0xFFFFFFFF));
        // Order and precision matter for a bit-exact match: the choke and transformer resistances
        // are added first, in double, and the sum is rounded to float once. Adding in float could
        // round at each step.
        const float sum = static_cast<float>((static_cast<double>(state.chokeResistance) +
                                              static_cast<double>(state.transformerResistance)) +
                                             static_cast<double>(state.rectifierResistance));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(state.chokeTotalResistance),
                  std::bit_cast<std::uint32_t>(sum));
    }
}

TEST(ComputeChokeDesign, UsesTheChokeCopiesNotTheMainWindowValues) {
    DesignState state;
    // Voltage and core area exist twice in the record. Only the main window's pair is changed, and
    // the choke's own 400 and 20 must still give the default results.
    state.voltage = 1000.0f;
    state.coreArea = 1.0f;
    computeChokeDesign(state);
    expectStoredAs(state.transformerResistance, 31.528925, "transformerResistance");
    expectStoredAs(state.chokeInductance, 8.149661, "chokeInductance");
}

TEST(TransferChokeResult, CopiesTheFiveValuesAndNothingElse) {
    DesignState state;
    computeChokeDesign(state);
    // Copied after the computation, so it differs from the state only in the five assignments
    // below. Voltage and core area already hold 400 and 20 at the start; the next test shows that
    // these two are really copied.
    DesignState expected = state;
    expected.turns = 2625;
    expected.resistance = state.chokeTotalResistance;
    expected.voltage = 400.0f;
    expected.coreArea = 20.0f;
    expected.inductance = state.chokeInductance;

    transferChokeResult(state);

    expectStoredAs(state.resistance, 175.97337, "resistance");
    expectStoredAs(state.inductance, 8.149661, "inductance");
    EXPECT_EQ(bytes(state), bytes(expected));
}

TEST(TransferChokeResult, CarriesEditedCopiesAndBitPatternsUnchanged) {
    DesignState state;
    state.chokeVoltage = 25.0f;
    // A NaN never equals itself, so its bits are compared below; arithmetic or a conversion on the
    // way could also change the payload.
    state.chokeCoreArea = std::bit_cast<float>(0x7FC00123u);  // NaN with a payload
    state.chokeTurns = std::numeric_limits<std::int32_t>::min();
    // As floats -0 and 0 compare equal; only the sign bit, 0x80000000, shows that the zero arrived
    // unchanged.
    state.chokeTotalResistance = -0.0f;
    transferChokeResult(state);
    EXPECT_EQ(state.voltage, 25.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.coreArea), 0x7FC00123u);
    EXPECT_EQ(state.turns, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.resistance), 0x80000000u);
}

}  // namespace
}  // namespace kivet
