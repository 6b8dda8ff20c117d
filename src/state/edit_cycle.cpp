// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/edit_cycle.h"

namespace kivet {

// Formats each text only at its field's turn, so it shows whatever an earlier `afterStore` changed
// in the record; an empty `afterStore` is skipped.
void refreshInputs(DesignState& state, std::span<const InputField> fields,
                   const WriteFieldText& write, const std::function<void()>& afterStore) {
    for (const InputField& field : fields) {
        const std::string held = write(field, inputRefreshText(state, field));
        storeInputText(state, field, held);
        if (afterStore) {
            afterStore();
        }
    }
}

}  // namespace kivet
