// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string>

#include "state/design_state.h"
#include "state/input_field.h"

namespace kivet {

// Writes `text` into the field's control and returns the text the control then holds (what the
// window's change handling would read back).
using WriteFieldText = std::function<std::string(const InputField& field, const std::string& text)>;

// The activation refresh of a calculating window: every input of `fields`, in table order, gets
// its refresh text written, and what its control then holds is parsed back and stored before the
// next field is written, as the control's change notification would; `afterStore` runs after each
// store (the window recomputes there). Afterwards every stored input equals what its field shows,
// rounded to the field's display.
void refreshInputs(DesignState& state, std::span<const InputField> fields,
                   const WriteFieldText& write, const std::function<void()>& afterStore);

}  // namespace kivet
