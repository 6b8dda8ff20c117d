#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/design_state.h"

namespace kivet {

// How one input edit field maps onto its record field: the text the window writes when it
// refreshes the field, and how a typed text is stored. Windows keep a table of these so that
// the edit cycle and the activation refresh are the same code for every field.
struct InputField {
    int controlId;
    // Exactly one of the two members is set.
    float DesignState::*floatField;
    std::int32_t DesignState::*intField;
    const char* refreshFormat;  // printf-style, as formatNumber takes it
    double displayScale;        // stored unit -> shown unit, multiplied in double; 1 for none
    double storeScale;          // typed unit -> stored unit, multiplied in double; 1 for none
};

constexpr InputField floatInput(int controlId, float DesignState::*field, const char* format,
                                double displayScale = 1.0, double storeScale = 1.0) {
    return {controlId, field, nullptr, format, displayScale, storeScale};
}

constexpr InputField intInput(int controlId, std::int32_t DesignState::*field, const char* format) {
    return {controlId, nullptr, field, format, 1.0, 1.0};
}

// The entry of a window's table bound to a control id, or nullptr.
const InputField* findInputField(std::span<const InputField> fields, int controlId);

// Stores a value given in the field's shown unit exactly as typing its text would: scaled to the
// stored unit and rounded into the record (float fields to the nearest float32, counts truncated
// with the INT32_MIN rule). The scale is applied only when it is not 1, so a plain field stores
// exactly the given value.
void storeInputValue(DesignState& state, const InputField& field, double shownValue);

// The stored value in the field's shown unit: widened to double and multiplied by the display
// scale when that is not 1; counts as exact doubles.
double inputShownValue(const DesignState& state, const InputField& field);

// The edit cycle's store step: parse the field text and store it with storeInputValue.
void storeInputText(DesignState& state, const InputField& field, std::string_view text);

// The text the activation refresh writes into the field.
std::string inputRefreshText(const DesignState& state, const InputField& field);

}  // namespace kivet
