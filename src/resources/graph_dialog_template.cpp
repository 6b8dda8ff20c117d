// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "resources/control_ids.h"
#include "resources/dialog_template.h"

namespace kivet {

namespace {

constexpr unsigned kFrequencyEditStyles = kBorder | kTabStop | kAutoHScroll;

// The plot is painted into the upper part of the client area; the controls sit below it.
constexpr std::array<ControlTemplate, 4> kGraphControls = {{
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("GraphDialog", "Частота тока через УМЗЧ, Гц:"), 20, 183, 105, 8,
     kGroup | kEndAligned},
    {ControlKind::Edit, kGraphFrequencyEdit, "", 133, 181, 33, 12, kFrequencyEditStyles},
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("GraphDialog", "Модуль сопротивления, Ом: "), 184, 183, 99, 8,
     kGroup | kEndAligned},
    {ControlKind::Edit, kGraphImpedanceEdit, "", 291, 181, 31, 12,
     kFrequencyEditStyles | kReadOnly},
}};

constexpr DialogTemplate kGraphDialog = {
    140,  // template id
    KIVET_TRANSLATE_NOOP("GraphDialog", "График модуля выходного сопротивления БП"),
    "MS Shell Dlg",
    8,
    365,
    207,
    kGraphControls,
    "GraphDialog",
};

}  // namespace

const DialogTemplate& graphDialogTemplate() {
    return kGraphDialog;
}

}  // namespace kivet
