// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "filter/filter_ids.h"
#include "kivet/version.h"
#include "resources/control_ids.h"
#include "resources/dialog_template.h"

namespace kivet {

namespace {

// The main window, one row per control in template order (also the tab order). Positions and
// sizes are in dialog units. All edits scroll long text sideways.
// clang-format off
constexpr std::array<ControlTemplate, 53> kMainControls = {{
    /*  1 */ {ControlKind::Edit, kTurnsEdit, "", 142, 35, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /*  2 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "N - число витков в дросселе"), 27, 38, 100, 8, kEndAligned},
    /*  3 */ {ControlKind::Edit, kMaxInductionText, "", 143, 226, 37, 12, kReadOnly | kBorder | kDigitsOnly | kAutoHScroll},
    /*  4 */ {ControlKind::Edit, kResistanceEdit, "", 142, 89, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /*  5 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "R-  сумма всех акт. сопрот. Ом"), 21, 90, 112, 8, kEndAligned},
    /*  6 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "S - Сечение сердечника кв.см."), 26, 50, 105, 8, kEndAligned},
    /*  7 */ {ControlKind::Edit, kCoreAreaEdit, "", 142, 49, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /*  8 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "U -эфф. напряжение тр-ра, В "), 31, 63, 105, 8, kEndAligned},
    /*  9 */ {ControlKind::Edit, kVoltageEdit, "", 142, 62, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /* 10 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "C, мкф"), 108, 103, 25, 8, kEndAligned},
    /* 11 */ {ControlKind::Edit, kCapacitanceEdit, "", 142, 101, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /* 12 */ {ControlKind::Edit, kHarmonicAmplitudeEdit, "", 300, 125, 38, 12, kBorder | kTabStop | kAutoHScroll},
    /* 13 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "I1 -  Амплитуда гармоники, mA"), 191, 126, 107, 8, kEndAligned},
    /* 14 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Гц"), 170, 194, 11, 8, kNoStyle},
    /* 15 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Io - Полный ток покоя, mA"), 193, 111, 94, 8, kEndAligned},
    /* 16 */ {ControlKind::Edit, kQuiescentCurrentEdit, "", 300, 109, 37, 12, kBorder | kTabStop | kAutoHScroll},
    /* 17 */ {ControlKind::GroupBox, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Входные данные"), 7, 21, 426, 127, kNoStyle},
    /* 18 */ {ControlKind::GroupBox, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Электромагнитные параметры"), 7, 154, 426, 107, kNoStyle},
    /* 19 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", " L, Гн"), 112, 77, 24, 8, kEndAligned},
    /* 20 */ {ControlKind::Edit, kInductanceEdit, "", 142, 75, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /* 21 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Bmax, Тл="), 104, 229, 35, 8, kEndAligned},
    /* 22 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Bmin, Тл="), 20, 229, 32, 8, kEndAligned},
    /* 23 */ {ControlKind::Edit, kMinInductionText, "", 57, 226, 37, 12, kReadOnly | kBorder | kDigitsOnly | kAutoHScroll},
    /* 24 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Частота сети, Гц"), 67, 115, 65, 8, kEndAligned},
    /* 25 */ {ControlKind::Edit, kMainsFrequencyEdit, "", 142, 114, 32, 12, kBorder | kTabStop | kAutoHScroll},
    /* 26 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Критерий индуктивного характера нагрузки:     L> Lmin ="), 186, 229, 189, 8, kEndAligned},
    /* 27 */ {ControlKind::Edit, kMinInductanceText, "", 376, 226, 22, 12, kReadOnly | kBorder | kDigitsOnly | kAutoHScroll},
    /* 28 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Bo - Индукция постоянного подмагничивания , Тл ="), 184, 166, 174, 8, kEndAligned},
    /* 29 */ {ControlKind::GroupBox, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Переменное потребление тока в УМЗЧ"), 185, 97, 243, 48, kNoStyle},
    /* 30 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Наиболее опасная частота  f ="), 17, 194, 111, 9, kEndAligned},
    /* 31 */ {ControlKind::Edit, kDangerousFrequencyText, "", 139, 193, 25, 12, kReadOnly | kBorder | kDigitsOnly | kAutoHScroll},
    /* 32 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Индукция в дросселе на наиболее опасной частоте:"), 284, 207, 134, 15, kNoStyle},
    /* 33 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Характер переходных процессов"), 15, 210, 118, 8, kEndAligned},
    /* 34 */ {ControlKind::Edit, kTransientText, "", 135, 209, 136, 12, kReadOnly | kBorder | kAutoHScroll},
    /* 35 */ {ControlKind::Edit, kDcInductionText, "", 360, 165, 33, 12, kReadOnly | kBorder | kDigitsOnly | kAutoHScroll},
    /* 36 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Гн"), 403, 229, 9, 8, kNoStyle},
    /* 37 */ {ControlKind::Edit, kDcVoltageText, "", 138, 165, 33, 12, kReadOnly | kBorder | kDigitsOnly | kTransparent | kAutoHScroll},
    /* 38 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", " Uo - Пост. составл. напряжения, В"), 13, 166, 122, 8, kEndAligned},
    /* 39 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "f - частота гармоники тока"), 354, 126, 71, 8, kNoStyle},
    /* 40 */ {ControlKind::Picture, kNoControlId, "", 194, 29, 225, 65, kNoStyle, kSchematicBitmap},
    /* 41 */ {ControlKind::GroupBox, kNoControlId, "", 15, 30, 166, 115, kNoStyle},
    /* 42 */ {ControlKind::Button, kChokeDesignButton, KIVET_TRANSLATE_NOOP("MainDialog", "Конструктивный расчет"), 29, 127, 90, 14, kNoStyle},
    /* 43 */ {ControlKind::Edit, kVerdictText, "", 121, 245, 298, 12, kReadOnly | kAutoHScroll},
    /* 44 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Проверка исходных данных:"), 17, 245, 100, 8, kEndAligned},
    /* 45 */ {ControlKind::Edit, kRippleText, "", 286, 178, 40, 12, kReadOnly | kBorder | kAutoHScroll},
    /* 46 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Амплитуда пульсаций выходного напряжения от пика до пика (при I1=0), мВ:"), 15, 181, 265, 8, kEndAligned},
    /* 47 */ {ControlKind::Button, kOutputImpedanceButton, KIVET_TRANSLATE_NOOP("MainDialog", "Вых. сопротивление"), 345, 195, 80, 12, kTabStop},
    /* 48 */ {ControlKind::Button, kSaveProjectButton, KIVET_TRANSLATE_NOOP("MainDialog", "Сохранить проект"), 84, 7, 69, 11, kTabStop},
    /* 49 */ {ControlKind::DefaultButton, kOpenProjectButton, KIVET_TRANSLATE_NOOP("MainDialog", "Открыть проект"), 7, 7, 67, 11, kTabStop},
    /* 50 */ {ControlKind::Edit, kRippleRmsText, "", 386, 178, 40, 12, kReadOnly | kBorder | kTabStop | kAutoHScroll},
    /* 51 */ {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("MainDialog", "Эффект. мВ:"), 339, 181, 44, 8, kEndAligned},
    /* 52 */ {ControlKind::Button, kDesignCurvesButton, KIVET_TRANSLATE_NOOP("MainDialog", "Графики зависимостей"), 163, 7, 80, 11, kTabStop},
    /* 53 */ {ControlKind::Button, kSimulationButton, KIVET_TRANSLATE_NOOP("MainDialog", "Моделирование"), 253, 7, 62, 11, kTabStop},
}};
// clang-format on

constexpr DialogTemplate kMainDialog = {
    102,
    "Расчет выпрямителя с Г-фильтром"
    "             "  // 13 blanks
    "Версия " KIVET_VERSION_STRING,
    "Arial",
    8,
    437,
    267,
    kMainControls,
    "MainDialog",
};

}  // namespace

// Unlike the choke table, the main table states its length, 53, in its type. A row too many fails
// to compile, but a row too few compiles: the missing one is filled in as a Label with id 0, a
// null text and no size. Change the count together with the rows. The group boxes come after many
// of the controls they surround, as in row 17 around the field of row 1, so creation order here is
// not from the outside in. The inner frame of row 41 ends at 15 + 166 = 181 and 30 + 115 = 145,
// within the outer one's 433 and 148.
const DialogTemplate& mainDialogTemplate() {
    // Tab goes through the rows marked kTabStop in table order: the nine input fields first, from
    // the turns in row 1 to the mains frequency in row 25, then the buttons from row 47 on,
    // although three of those stand at the top of the window. Two rows depart from the pattern:
    // kRippleRmsText is read-only yet a tab stop, and kChokeDesignButton is a button without the
    // mark. The caption is joined to the version at compile time, so KIVET_VERSION_STRING must
    // expand to a string literal. The outer frames end at 433 of 437 across and 261 of 267 down.
    return kMainDialog;
}

}  // namespace kivet
