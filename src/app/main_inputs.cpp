/*
 * Scans kMainInputs in order for a control id; the first match wins, nullptr if none.
 */
#include "app/main_inputs.h"

namespace kivet {

const InputField* findMainInput(int controlId) {
    for (const auto& field : kMainInputs) {
        if (field.controlId == controlId) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace kivet
