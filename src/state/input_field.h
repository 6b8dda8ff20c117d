// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "state/design_state.h"

namespace kivet {

// A float32 input: shown as the stored value times displayScale, stored as the typed value times
// storeScale. The two scales are separate double constants, not reciprocals of each other, and
// each is applied only when it is not 1, so a plain field stores exactly the parsed value.
struct FloatInput {
    float DesignState::*field;
    const char* refreshFormat;  // printf-style, as formatNumber takes it
    double displayScale = 1.0;
    double storeScale = 1.0;
};

// A count: shown as is, stored truncated with the INT32_MIN rule of toInt32.
struct IntInput {
    std::int32_t DesignState::*field;
    const char* refreshFormat;
};

// How one input edit field maps onto its record field: the text the window writes when it
// refreshes the field, and how a typed text is stored. Windows keep a table of these so that
// the edit cycle and the activation refresh are the same code for every field.
struct InputField {
    int controlId;
    std::variant<FloatInput, IntInput> kind;
};

constexpr InputField floatInput(int controlId, float DesignState::*field, const char* format,
                                double displayScale = 1.0, double storeScale = 1.0) {
    return {controlId, FloatInput{field, format, displayScale, storeScale}};
}

constexpr InputField intInput(int controlId, std::int32_t DesignState::*field, const char* format) {
    return {controlId, IntInput{field, format}};
}

// The entry of a window's table bound to a control id, or nullptr.
const InputField* findInputField(std::span<const InputField> fields, int controlId);

// Stores a value given in the field's shown unit exactly as typing it would: scaled, then
// rounded into the record (float fields to the nearest float32, counts truncated).
void storeInputValue(DesignState& state, const InputField& field, double shownValue);

// The stored value in the field's shown unit.
double inputShownValue(const DesignState& state, const InputField& field);

// The edit cycle's store step: parse the field text and store its value.
void storeInputText(DesignState& state, const InputField& field, std::string_view text);

// The text the activation refresh writes into the field.
std::string inputRefreshText(const DesignState& state, const InputField& field);

}  // namespace kivet
