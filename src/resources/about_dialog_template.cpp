// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "resources/control_ids.h"
#include "resources/dialog_template.h"

namespace kivet {

namespace {

// clang-format off
constexpr std::array<ControlTemplate, 3> kAboutControls = {{
    {ControlKind::Icon, kNoControlId, "", 11, 17, 20, 20, kNoStyle, kApplicationIcon},
    {ControlKind::Label, kNoControlId, "kivet Version 1.0", 40, 10, 119, 8, kNoStyle},
    {ControlKind::DefaultButton, kOkButton, "OK", 178, 7, 50, 14, kTabStop},
}};
// clang-format on

constexpr DialogTemplate kAboutDialog = {
    100, "About kivet", "MS Sans Serif", 8, 235, 55, kAboutControls, "AboutDialog",
};

}  // namespace

// The returned reference stays good for the whole run: the template and the control array its span
// points to are both constants of static storage, so a caller may keep it and must not free it.
const DialogTemplate& aboutDialogTemplate() {
    return kAboutDialog;
}

}  // namespace kivet
