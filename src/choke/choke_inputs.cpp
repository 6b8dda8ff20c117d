#include "choke/choke_inputs.h"

namespace kivet {

const InputField* findChokeInput(int controlId) {
    for (const auto& field : kChokeInputs) {
        if (field.controlId == controlId) {
            return &field;
        }
    }
    return nullptr;
}

void copyMainValuesIntoChoke(DesignState& state) {
    state.chokeVoltage = state.voltage;
    state.chokeCoreArea = state.coreArea;
}

}  // namespace kivet
