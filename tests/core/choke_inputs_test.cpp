// SPDX-License-Identifier: GPL-3.0-or-later
#include "choke/choke_inputs.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "choke/choke_design.h"
#include "state/edit_cycle.h"

namespace kivet {
namespace {

// One input control and the exact text, spaces included, that a refresh must write into it.
struct RefreshText {
    int controlId;
    const char* text;
};

// What the first opening of the choke window writes into its inputs, in writing order.
constexpr RefreshText kFirstOpening[] = {
    {1068, " 25  "},     {1066, " 100.00  "},  {1059, " 0.10  "},  {1004, " 20.00  "},
    {1056, " 400.00  "}, {1005, " 2000.00  "}, {1042, " 25.00  "}, {1045, " 30.00  "},
    {1044, " 0.90  "},   {1058, " 0.95  "},    {1046, " 5.00  "},  {1047, " 15.00  "},
    {1048, " 220.00  "}, {1049, " 125.00  "},  {1043, " 1.00  "},
};

// The window's activation with the widgets taken away: the copies from the main window, then the
// core's refresh into fields that hold exactly what they are given, recomputing after each.
void runActivationRefresh(DesignState& state) {
    // Has to come before the refresh, whose texts are made from the choke's copies. The callback
    // hands each text back unaltered, like a field that keeps what it is given, and the value read
    // from that text ends up in the record. This is how 400.126 becomes 400.13.
    copyMainValuesIntoChoke(state);
    refreshInputs(
        state, kChokeInputs, [](const InputField&, const std::string& text) { return text; },
        [&state] { computeChokeDesign(state); });
    computeChokeDesign(state);
}

TEST(ChokeInputs, FirstOpeningWritesTheDefaultsInRefreshOrder) {
    const DesignState state;
    // Stops the test before the loop would index past the shorter of the two tables.
    ASSERT_EQ(kChokeInputs.size(), std::size(kFirstOpening));
    for (std::size_t i = 0; i < kChokeInputs.size(); ++i) {
        EXPECT_EQ(kChokeInputs[i].controlId, kFirstOpening[i].controlId) << "position " << i;
        // No main window copies are needed first, because the record starts with 400 and 20 in
        // both places. The layer count is the only text without decimals.
        EXPECT_EQ(inputRefreshText(state, kChokeInputs[i]), kFirstOpening[i].text)
            << "control " << kFirstOpening[i].controlId;
    }
}

TEST(ChokeInputs, FirstOpeningChangesNoValueAndShowsTheWorkedDesign) {
    DesignState state;
    // Computing first is what makes the comparison fair: the refresh computes too, and would
    // otherwise replace start values such as the thickness of 30 with 26.25.
    computeChokeDesign(state);
    const DesignState computed = state;

    runActivationRefresh(state);

    // Bit for bit, as the refresh must leave the record.
    using Bytes = std::array<unsigned char, sizeof(DesignState)>;
    // Holds because the default inputs have at most two decimals: 0.95 is written as " 0.95  " and
    // read back as the same float. An input with a third decimal would come back changed.
    EXPECT_EQ(std::bit_cast<Bytes>(state), std::bit_cast<Bytes>(computed));
    const ChokeTexts texts = chokeDisplayTexts(state);
    EXPECT_EQ(texts[0].text, " 31.53  ");
    EXPECT_EQ(texts[3].text, " 2625  ");
    EXPECT_EQ(texts[5].text, " 175.97  ");
}

TEST(ChokeInputs, EveryFieldWritesItsOwnRecordMember) {
    // A distinct value per member shows a field bound to the wrong member or with a wrong scale.
    struct Binding {
        // The id and the member it must reach are paired by hand here, independently of the input
        // table under test.
        int controlId;
        float DesignState::*member;
    };
    const Binding bindings[] = {
        {1004, &DesignState::chokeCoreArea},        {1005, &DesignState::permeability},
        {1042, &DesignState::pathLength},           {1043, &DesignState::airGap},
        {1044, &DesignState::wireDiameter},         {1058, &DesignState::wireDiameterInsulated},
        {1059, &DesignState::interlayerInsulation}, {1066, &DesignState::layerWidth},
        {1045, &DesignState::meanTurnLength},       {1046, &DesignState::primaryResistance},
        {1047, &DesignState::secondaryResistance},  {1048, &DesignState::mainsVoltage},
        {1056, &DesignState::chokeVoltage},         {1049, &DesignState::rectifierResistance},
    };
    // Gives 1.25, 11.25, 21.25 and so on up to 131.25. None of these is a start value, so a field
    // that writes elsewhere leaves its own member visibly wrong. A quarter is exact in binary and
    // has two decimals, so value and text match without rounding.
    int whole = 1;
    for (const auto& binding : bindings) {
        SCOPED_TRACE(binding.controlId);
        const InputField* field = findChokeInput(binding.controlId);
        ASSERT_NE(field, nullptr);
        const std::string typed = std::to_string(whole) + ".25";
        // Starts from the defaults for each field, so a value stored by an earlier field cannot
        // pass for this one's.
        DesignState state;
        storeInputText(state, *field, typed);
        EXPECT_EQ(state.*binding.member, static_cast<float>(whole) + 0.25f);
        EXPECT_EQ(inputRefreshText(state, *field), " " + typed + "  ");
        whole += 10;
    }

    // Checked apart from the others because the count is an int32 member, which a pointer to a
    // float member cannot name.
    const InputField* layers = findChokeInput(1068);
    ASSERT_NE(layers, nullptr);
    DesignState state;
    storeInputText(state, *layers, "7");
    EXPECT_EQ(state.layerCount, 7);
    // The lookup returns null for an id that is not a choke input, so a caller with an arbitrary
    // id has to test the result.
    EXPECT_EQ(findChokeInput(1067), nullptr);  // an output, not an input
    EXPECT_EQ(findChokeInput(1000), nullptr);  // a main-window input
}

TEST(ChokeInputs, TypedLayerCountsTruncate) {
    const struct {
        const char* text;
        // The fraction is dropped toward zero, so -2.9 gives -2 and not -3. A number beyond the
        // int32 range gives the lowest int32, and text without a number gives 0.
        std::int32_t stored;
        const char* refreshed;
    } cases[] = {
        {"2.9", 2, " 2  "},
        {"-2.9", -2, " -2  "},
        {"3e9", std::numeric_limits<std::int32_t>::min(), " -2147483648  "},
        {"abc", 0, " 0  "},
    };
    const InputField& field = *findChokeInput(kLayerCountEdit);
    for (const auto& c : cases) {
        DesignState state;
        storeInputText(state, field, c.text);
        EXPECT_EQ(state.layerCount, c.stored) << c.text;
        EXPECT_EQ(inputRefreshText(state, field), c.refreshed) << c.text;
    }
}

TEST(ChokeInputs, TypedValuesAreUsedAtOnceAndRoundedByTheNextRefresh) {
    // The columns follow the edit cycle, which reads better than the tightest packing.
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
    const struct {
        int controlId;
        float DesignState::*member;
        const char* typed;
        // The value right after typing, with the float's full precision; the calculation uses this
        // one until the next refresh.
        float storedAtOnce;
        const char* refreshed;
        // The value after the shown text has been read back. 0.315 lies just below its decimal as
        // a float and shows 0.31, while 0.125 is an exact tie and goes up to 0.13. Reading stops
        // at the comma of "0,95" and gives 0, and "inf" is not read as a number, so it also gives
        // 0.
        float storedAfterRefresh;
    } cases[] = {
        {1044, &DesignState::wireDiameter, "0.315", 0.315f, " 0.31  ", 0.31f},
        {1044, &DesignState::wireDiameter, "0.125", 0.125f, " 0.13  ", 0.13f},
        {1044, &DesignState::wireDiameter, "0.004", 0.004f, " 0.00  ", 0.0f},
        {1058, &DesignState::wireDiameterInsulated, "0,95", 0.0f, " 0.00  ", 0.0f},
        {1049, &DesignState::rectifierResistance, "1e39", std::numeric_limits<float>::infinity(),
         "  inf  ", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const InputField& field = *findChokeInput(c.controlId);
        DesignState state;
        storeInputText(state, field, c.typed);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(state.*c.member),
                  std::bit_cast<std::uint32_t>(c.storedAtOnce));
        const std::string shown = inputRefreshText(state, field);
        EXPECT_EQ(shown, c.refreshed);
        // Feeds the shown text back as a refresh does; this step is where precision is lost.
        storeInputText(state, field, shown);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(state.*c.member),
                  std::bit_cast<std::uint32_t>(c.storedAfterRefresh));
    }
}

TEST(ChokeInputs, CommaInTheInsulatedDiameterShowsTheIntMinTurns) {
    DesignState state;
    // The comma leaves a diameter of 0, so the turns per layer come from 100 / 0. Index 2 is
    // control 1067, the turns per layer.
    storeInputText(state, *findChokeInput(kWireDiameterInsulatedEdit), "0,95");
    computeChokeDesign(state);
    EXPECT_EQ(chokeDisplayTexts(state)[2].text, " -2147483648  ");
}

TEST(ChokeInputs, RefreshTakesTheMainWindowValuesUntilATransfer) {
    DesignState state;
    storeInputText(state, *findChokeInput(kChokeCoreAreaEdit), "25");
    computeChokeDesign(state);
    EXPECT_EQ(state.chokeCoreArea, 25.0f);

    // The activation copies the main window's core area of 20 over the typed 25, so an edit that
    // was not transferred is lost.
    runActivationRefresh(state);
    EXPECT_EQ(state.chokeCoreArea, 20.0f);
    EXPECT_EQ(inputRefreshText(state, *findChokeInput(kChokeCoreAreaEdit)), " 20.00  ");

    storeInputText(state, *findChokeInput(kChokeCoreAreaEdit), "25");
    computeChokeDesign(state);
    // Puts the 25 into the main window's own core area, so the copy made by the next activation
    // brings back the same value.
    transferChokeResult(state);
    runActivationRefresh(state);
    EXPECT_EQ(state.chokeCoreArea, 25.0f);
    EXPECT_EQ(state.coreArea, 25.0f);
}

TEST(ChokeInputs, RefreshRoundsTheMainWindowCopiesToTwoDecimals) {
    DesignState state;
    state.voltage = 400.126f;
    runActivationRefresh(state);
    // The copy is written as " 400.13  " and read back from that text, so the calculation works
    // with the rounded voltage while the main window keeps the third decimal.
    EXPECT_EQ(state.chokeVoltage, 400.13f);
    EXPECT_EQ(state.voltage, 400.126f);  // the main window's own value is not touched
}

}  // namespace
}  // namespace kivet
