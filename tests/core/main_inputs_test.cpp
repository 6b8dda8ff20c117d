// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter/main_inputs.h"

#include <gtest/gtest.h>

#include <bit>

#include <array>

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "filter/filter_analysis.h"
#include "state/edit_cycle.h"
#include "state/input_field.h"

namespace kivet {
namespace {

// The record as its bytes: every field is four bytes without padding, so equal bytes are equal
// bits of every field, NaN payloads included.
std::array<unsigned char, sizeof(DesignState)> bytes(const DesignState& state) {
    // Unlike comparing fields with ==, this also tells -0 from 0. bit_cast requires both types to
    // have the same size and be trivially copyable.
    return std::bit_cast<std::array<unsigned char, sizeof(DesignState)>>(state);
}

// What a number too large for a 32-bit count turns into when it is stored as turns.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

const std::string kInputError = "Ошибка ввода";
const std::string kCutOff =
    "Неудачные параметры (отсечка тока):   Уменьшите I1, увеличьте Io, C, R, L.";

// The main window's edit cycle with the window taken away: an edit stores its field and
// reruns the analysis; the activation refresh is the core's own, writing into a field that holds
// exactly what it is given, and finishes with one more analysis.
class MainWindowCycle {
public:
    // Plays one edit: the field shows the text exactly as typed, the record takes the parsed
    // number, and the outputs follow at once. The text isn't reformatted until activate() runs.
    void type(int controlId, std::string_view text) {
        const InputField* field = findMainInput(controlId);
        // ASSERT returns from this function only, so after an unknown id the calling test
        // continues with nothing typed.
        ASSERT_NE(field, nullptr) << controlId;
        shown_[controlId] = std::string(text);
        writes_.push_back(controlId);
        storeInputText(state_, *field, text);
        recompute();
    }

    // Plays the window being activated. Each input is rewritten from the record in its display
    // format and read back, so digits the format drops are lost from the record as well.
    void activate() {
        refreshInputs(
            state_, kMainInputs,
            [this](const InputField& field, const std::string& text) {
                shown_[field.controlId] = text;
                writes_.push_back(field.controlId);
                // The callback reports what the field holds after the write. Here that is the text
                // unchanged, as no real control can alter it.
                return text;
            },
            [this] { recompute(); });
        recompute();
    }

    void recompute() { outputs_ = analyseFilter(state_); }

    // Returns an empty string for an id without an output. Call it after type() or activate(),
    // which fill the outputs.
    const std::string& output(int controlId) const {
        for (const auto& text : outputs_) {
            if (text.controlId == controlId) {
                return text.text;
            }
        }
        static const std::string none;
        return none;
    }

    DesignState& state() { return state_; }
    // Not const, because operator[] on the map inserts an empty string for a field that was never
    // written.
    const std::string& shown(int controlId) { return shown_[controlId]; }
    const std::vector<int>& writes() const { return writes_; }

private:
    DesignState state_;
    FilterTexts outputs_{};
    std::map<int, std::string> shown_;
    // Typed and refreshed fields share this list in order of writing, so a test of the refresh
    // order must not type first.
    std::vector<int> writes_;
};

TEST(MainInputs, DefaultsAreShownWithTheirFormats) {
    const DesignState state;
    const struct {
        int controlId;
        const char* text;
    } cases[] = {
        {1000, "3000   "},   {1003, " 150.00  "},  {1004, " 20.00  "},
        {1005, " 400.00  "}, {1006, " 1600.00  "}, {1022, " 100.00  "},
        {1023, " 200.00  "}, {1024, " 7.00  "},    {1026, " 50.00"},
    };
    for (const auto& c : cases) {
        const InputField* field = findMainInput(c.controlId);
        ASSERT_NE(field, nullptr) << c.controlId;
        // Some fields show a scaled unit: the stored capacitance 0.0016 appears as 1600.00 and the
        // current 0.2 as 200.00. The spaces around the number are part of the format.
        EXPECT_EQ(inputRefreshText(state, *field), c.text) << c.controlId;
    }
    EXPECT_EQ(findMainInput(1002), nullptr);  // an output field
}

TEST(MainInputs, ActivationRewritesTheNineInputsInOrder) {
    MainWindowCycle window;
    window.activate();
    // The refresh follows the order of kMainInputs, not that of the ids, and writes each field
    // once.
    EXPECT_EQ(window.writes(),
              (std::vector<int>{1004, 1003, 1024, 1000, 1005, 1026, 1006, 1023, 1022}));
    // The first activation fills the outputs with the default design's results.
    EXPECT_EQ(window.output(1049), "Без ошибок");
    EXPECT_EQ(window.output(1002), "   0.414  ");
    EXPECT_EQ(window.output(1069), "108.520");
}

// Every default is a value its own field text reads back exactly, so activations change
// nothing, however many there are.
TEST(MainInputs, DefaultsSurviveTheRefreshRoundTripBitForBit) {
    MainWindowCycle window;
    DesignState expected;
    // Activation leaves the six results in the record, so the expected record needs one analysis
    // too. Further analyses of the same inputs give the same bytes.
    analyseFilter(expected);
    // Repeating the activation catches a default that drifts a little with each round trip, which
    // a single pass might not show.
    for (int activation = 0; activation < 3; ++activation) {
        window.activate();
        EXPECT_EQ(bytes(window.state()), bytes(expected)) << activation;
    }
}

TEST(MainInputs, TurnsAreTruncatedToA32BitCount) {
    // Fractions are cut toward zero, so 3000.9 gives 3000 and -0.5 gives 0. Text that doesn't
    // start with a number counts as 0, and a value beyond 32 bits gives kIntMin.
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"3000.9", 3000}, {"-0.5", 0}, {"1e3", 1000},     {"витки", 0},
        {"abc", 0},       {"", 0},     {"1e10", kIntMin},
    };
    for (const auto& c : cases) {
        MainWindowCycle window;
        window.type(kTurnsEdit, c.text);
        EXPECT_EQ(window.state().turns, c.expected) << '"' << c.text << '"';
    }
}

TEST(MainInputs, TurnsOutOfRangeBecomeIntMinAndCutTheCurrentOff) {
    MainWindowCycle window;
    window.type(kTurnsEdit, "1e10");
    window.activate();
    EXPECT_EQ(window.shown(kTurnsEdit), "-2147483648   ");
    EXPECT_EQ(window.state().turns, kIntMin);
    // A negative count isn't an input error. It turns Bmin negative, and that selects the cut-off.
    EXPECT_EQ(window.output(1049), kCutOff);
    // The inductions are tiny negative numbers after division by about -2.1e9. Three decimals
    // round them to zero but keep the minus sign.
    EXPECT_EQ(window.output(1002), "  -0.000  ");
    EXPECT_EQ(window.output(1025), "  -0.000  ");
    EXPECT_EQ(window.output(1034), "  -0.000  ");
}

TEST(MainInputs, ExtraDigitsLastUntilTheNextRefresh) {
    MainWindowCycle window;
    window.type(kInductanceEdit, "7.125");
    EXPECT_EQ(window.state().inductance, 7.125f);
    window.activate();
    // Exactly halfway: the shown value rounds away from zero.
    EXPECT_EQ(window.shown(kInductanceEdit), " 7.13  ");
    // The rounded text was read back, so the record now holds 7.13 and the typed value is gone.
    // The second activation shows that the loss happens once: 7.13 prints and reads back as
    // itself.
    EXPECT_EQ(window.state().inductance, 7.13f);
    window.activate();
    EXPECT_EQ(window.shown(kInductanceEdit), " 7.13  ");
    EXPECT_EQ(window.state().inductance, 7.13f);
}

TEST(MainInputs, TinyCapacitanceIsLostAtTheNextRefresh) {
    MainWindowCycle window;
    window.type(kCapacitanceEdit, "0.0047");
    // The product is formed in double and rounded to float32 once. Scaling in float would round
    // more than once and could end in a different last bit.
    EXPECT_EQ(window.state().capacitance, static_cast<float>(0.0047 * 0.000001));
    EXPECT_NE(window.output(1049), kInputError);
    window.activate();
    EXPECT_EQ(window.shown(kCapacitanceEdit), " 0.00  ");
    EXPECT_EQ(window.state().capacitance, 0.0f);
    // The refresh showed 0.00, which reads back as exactly 0, and a zero capacitance is an input
    // error. The same design was accepted before the activation.
    EXPECT_EQ(window.output(1049), kInputError);
}

TEST(MainInputs, TypedValuesAreScaledAndRoundedToFloat32) {
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a case table reads in this order
    const struct {
        int controlId;
        const char* text;
        float DesignState::*field;
        float expected;
    } cases[] = {
        {kCapacitanceEdit, "100", &DesignState::capacitance, 0.0001f},
        {kCapacitanceEdit, "1600", &DesignState::capacitance, 0.0016f},
        {kQuiescentCurrentEdit, "200", &DesignState::quiescentCurrent, 0.2f},
        {kHarmonicAmplitudeEdit, "20", &DesignState::harmonicAmplitude, 0.02f},
        {kInductanceEdit, "0,5", &DesignState::inductance, 0.0f},  // the comma ends the number
        {kInductanceEdit, "10", &DesignState::inductance, 10.0f},
        {kResistanceEdit, " 120.00  ", &DesignState::resistance, 120.0f},
        {kCoreAreaEdit, "12.5", &DesignState::coreArea, 12.5f},
        {kVoltageEdit, "1e39", &DesignState::voltage, std::numeric_limits<float>::infinity()},
        {kMainsFrequencyEdit, "60", &DesignState::mainsFrequency, 60.0f},
    };
    for (const auto& c : cases) {
        MainWindowCycle window;
        window.type(c.controlId, c.text);
        // The member pointer picks the field to compare, so one loop serves all rows. Equality is
        // exact: "1e39" is beyond float32 and must become infinity, and the spaces around " 120.00
        // " must not affect the number.
        EXPECT_EQ(window.state().*c.field, c.expected) << c.controlId << " \"" << c.text << '"';
    }
}

TEST(MainInputs, AnEditStoresOnlyItsOwnField) {
    MainWindowCycle window;
    window.type(kCapacitanceEdit, "100");
    DesignState expected;
    // The one input expected to differ. The analysis below adds the matching results, so the byte
    // comparison fails if typing changed any other field.
    expected.capacitance = 0.0001f;
    analyseFilter(expected);
    EXPECT_EQ(bytes(window.state()), bytes(expected));
    // w0 is now 1 / sqrt(7 * 0.0001) = 37.8 with damping still 10.71, so the peak is at
    // sqrt(37.8^2 - 2 * 10.71^2) / (2 * pi) = 5.51. The default capacitor makes that difference
    // negative, and 0.00 is shown.
    EXPECT_EQ(window.output(1031), "5.51");  // the smaller capacitor makes the filter resonant
}

}  // namespace
}  // namespace kivet
