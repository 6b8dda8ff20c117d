#include "state/input_field.h"

#include "state/field_text.h"

namespace kivet {

const InputField* findInputField(std::span<const InputField> fields, int controlId) {
    for (const InputField& field : fields) {
        if (field.controlId == controlId) {
            return &field;
        }
    }
    return nullptr;
}

void storeInputValue(DesignState& state, const InputField& field, double shownValue) {
    if (field.intField != nullptr) {
        state.*field.intField = toInt32(shownValue);
        return;
    }
    double value = shownValue;
    if (field.storeScale != 1.0) {
        value = value * field.storeScale;
    }
    state.*field.floatField = toFloat32(value);
}

double inputShownValue(const DesignState& state, const InputField& field) {
    if (field.intField != nullptr) {
        return static_cast<double>(state.*field.intField);
    }
    double value = static_cast<double>(state.*field.floatField);
    if (field.displayScale != 1.0) {
        value = value * field.displayScale;
    }
    return value;
}

void storeInputText(DesignState& state, const InputField& field, std::string_view text) {
    storeInputValue(state, field, parseFieldNumber(text));
}

std::string inputRefreshText(const DesignState& state, const InputField& field) {
    if (field.intField != nullptr) {
        return formatNumber(field.refreshFormat, state.*field.intField);
    }
    return formatNumber(field.refreshFormat, inputShownValue(state, field));
}

}  // namespace kivet
