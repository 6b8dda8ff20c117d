// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/input_field.h"

#include <gtest/gtest.h>

#include <variant>

#include <array>
#include <bit>
#include <span>
#include <string>

#include "choke/choke_inputs.h"
#include "filter/main_inputs.h"
#include "state/field_text.h"

namespace kivet {
namespace {

// Storing a number must be indistinguishable from typing it, for every field of both windows,
// including the values where float32 rounding, scaling and the count truncation bite.
TEST(StoreInputValue, StoresWhatTypingTheNumberStores) {
    const char* texts[] = {"0",     "-0",         "0.1",         "100",  "-3.7",   "3000.9", "1e39",
                           "1e-46", "2147483648", "-2147483649", "1600", "0.0047", "1e400"};
    for (const std::span<const InputField> fields :
         {std::span<const InputField>(kMainInputs), std::span<const InputField>(kChokeInputs)}) {
        for (const InputField& field : fields) {
            for (const char* text : texts) {
                DesignState typed;
                DesignState stored;
                storeInputText(typed, field, text);
                storeInputValue(stored, field, parseFieldNumber(text));
                // Bit for bit: a -0 stored as 0 would be a fault.
                using Bytes = std::array<unsigned char, sizeof(DesignState)>;
                EXPECT_EQ(std::bit_cast<Bytes>(typed), std::bit_cast<Bytes>(stored))
                    << "control " << field.controlId << ", " << text;
            }
        }
    }
}

TEST(InputShownValue, IsTheStoredValueInTheShownUnit) {
    DesignState state;
    EXPECT_EQ(inputShownValue(state, *findMainInput(kTurnsEdit)), 3000.0);
    EXPECT_EQ(inputShownValue(state, *findMainInput(kVoltageEdit)), 400.0);
    // The stored float32s, widened and scaled in double, with their rounding error kept.
    EXPECT_EQ(inputShownValue(state, *findMainInput(kCapacitanceEdit)), 1599.9999595806003);
    EXPECT_EQ(inputShownValue(state, *findMainInput(kHarmonicAmplitudeEdit)), 100.00000149011612);
    EXPECT_EQ(inputShownValue(state, *findChokeInput(kWireDiameterEdit)), 0.8999999761581421);
    EXPECT_EQ(inputShownValue(state, *findChokeInput(kLayerCountEdit)), 25.0);

    state.turns = -7;
    EXPECT_EQ(inputShownValue(state, *findMainInput(kTurnsEdit)), -7.0);
    // What a refresh writes is that value under the field's format.
    for (const InputField& field : kMainInputs) {
        if (const auto* input = std::get_if<FloatInput>(&field.kind)) {
            EXPECT_EQ(inputRefreshText(state, field),
                      formatNumber(input->refreshFormat, inputShownValue(state, field)));
        }
    }
}

}  // namespace
}  // namespace kivet
