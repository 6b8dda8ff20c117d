// SPDX-License-Identifier: GPL-3.0-or-later
#include "choke/choke_ids.h"
#include "resources/control_ids.h"
#include "resources/dialog_template.h"

namespace kivet {

namespace {

// Every label starts a group; inputs take the tab; outputs are read-only and skipped by Tab;
// neither button is the default, so no key but Space presses them.
constexpr unsigned kLabel = kGroup;
// The labels of the fields were drawn to end at their fields.
constexpr unsigned kEndLabel = kLabel | kEndAligned;
// kTabStop is what puts a field in the Tab round, and the row order sets its place there. After
// kRectifierResistanceEdit (row 28, y 210) Tab reaches the transfer button (row 33), then goes
// back up to kChokeVoltageEdit (row 35, y 196) and kWireDiameterInsulatedEdit (row 40, y 89).
// Moving a row in the table therefore changes the keyboard order even when its position on the
// screen stays the same.
constexpr unsigned kInputEdit = kBorder | kTabStop | kAutoHScroll;
// Without kTabStop a result field is passed over whatever its row, so results may stand between
// inputs in the table: row 2 is a result, yet the first Tab stop is the core area in row 4. The
// result fields are narrower than the inputs but share their centre line: 235 + 28 / 2 and 231 +
// 36 / 2 both give 249. Keep that when a width changes, or the two columns no longer line up.
constexpr unsigned kOutputEdit = kBorder | kReadOnly | kAutoHScroll;
// The buttons take their turn by row like the fields: the transfer button comes up in the middle
// of the inputs, while the close button and the curves button follow the last input,
// kLayerCountEdit in row 48.
constexpr unsigned kPushButton = kTabStop;

// In template order, which is also the tab order: the form was drawn field by field, so the tab
// order does not follow the screen from top to bottom.
constexpr ControlTemplate kChokeControls[] = {
    /*  1 */ {ControlKind::Label, kNoControlId,
              KIVET_TRANSLATE_NOOP("ChokeDialog", "N - Общее число витков  в дросселе "), 101, 255,
              126, 8, kEndLabel},
    /*  2 */ {ControlKind::Edit, kChokeTurnsText, "", 235, 253, 28, 12, kOutputEdit},
    /*  3 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "S - Сечение сердечника дросселя, кв.см."), 86, 18, 139, 8,
     kEndLabel},
    /*  4 */ {ControlKind::Edit, kChokeCoreAreaEdit, "", 231, 17, 36, 12, kInputEdit},
    /*  5 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Магнитная проницаемость железа в рабочей точке"), 47, 33,
     179, 10, kEndLabel},
    /*  6 */ {ControlKind::Edit, kPermeabilityEdit, "", 231, 32, 36, 12, kInputEdit},
    /*  7 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Сопротивление первички трасформатора, Ом"), 65, 160, 161,
     8, kEndLabel},
    /*  8 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Сопротивление вторички трансформатора, Ом"), 62, 172, 162,
     8, kEndLabel},
    /*  9 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Lc -  Длина магнитной линии в сердечнике дросселя, см"),
     29, 49, 197, 8, kEndLabel},
    /* 10 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Xв - Воздушный зазор в дросселе, мм"), 94, 63, 132, 8,
     kEndLabel},
    /* 11 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Диаметр провода в дросселе без изоляции, мм"), 59, 77,
     167, 8, kEndLabel},
    /* 12 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Lv - Средняя длина витка в катушке дросселя, см"), 48,
     145, 178, 8, kEndLabel},
    /* 13 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog",
                          " R3 - Сопротивл. выпрямительного элемента  (кенотрона), Ом"),
     8, 213, 212, 8, kEndLabel},
    /* 14 */
    {ControlKind::GroupBox, kNoControlId, KIVET_TRANSLATE_NOOP("ChokeDialog", "Входные данные"), 7,
     7, 266, 219, kNoStyle},
    /* 15 */
    {ControlKind::GroupBox, kNoControlId, KIVET_TRANSLATE_NOOP("ChokeDialog", "Результат"), 7, 230,
     266, 110, kNoStyle},
    /* 16 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "R1 - Сопротивление трансформатора, ом"), 81, 282, 140, 8,
     kEndLabel},
    /* 17 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", " R2 - Сопротивление дросселя, Ом"), 107, 295, 125, 8,
     kEndLabel},
    /* 18 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "R=R1+R2+R3 - Суммарное актив. сопр. , ом"), 83, 324, 151,
     8, kEndLabel},
    /* 19 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "L - Индуктивность дросселя, Гн"), 117, 310, 113, 8,
     kEndLabel},
    /* 20 */
    {ControlKind::Picture, kNoControlId, "", 281, 12, 112, 105, kNoStyle, kChokeFigure1Bitmap},
    /* 21 */ {ControlKind::Edit, kPathLengthEdit, "", 231, 47, 36, 12, kInputEdit},
    /* 22 */ {ControlKind::Edit, kAirGapEdit, "", 231, 61, 36, 12, kInputEdit},
    /* 23 */ {ControlKind::Edit, kWireDiameterEdit, "", 231, 75, 36, 12, kInputEdit},
    /* 24 */ {ControlKind::Edit, kMeanTurnLengthEdit, "", 231, 143, 36, 12, kInputEdit},
    /* 25 */ {ControlKind::Edit, kPrimaryResistanceEdit, "", 231, 156, 36, 12, kInputEdit},
    /* 26 */ {ControlKind::Edit, kSecondaryResistanceEdit, "", 231, 169, 36, 12, kInputEdit},
    /* 27 */ {ControlKind::Edit, kMainsVoltageEdit, "", 231, 183, 36, 12, kInputEdit},
    /* 28 */ {ControlKind::Edit, kRectifierResistanceEdit, "", 231, 210, 36, 12, kInputEdit},
    /* 29 */ {ControlKind::Edit, kTransformerResistanceText, "", 235, 279, 28, 12, kOutputEdit},
    /* 30 */ {ControlKind::Edit, kChokeResistanceText, "", 235, 294, 28, 12, kOutputEdit},
    /* 31 */ {ControlKind::Edit, kChokeInductanceText, "", 235, 308, 28, 12, kOutputEdit},
    /* 32 */ {ControlKind::Edit, kChokeTotalResistanceText, "", 235, 322, 28, 12, kOutputEdit},
    /* 33 */
    {ControlKind::Button, kTransferButton,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Перенести результат в гл. меню"), 275, 290, 123, 14,
     kPushButton},
    /* 34 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Uef - Напряжение хол. хода вторички тр-ра, В"), 68, 199,
     154, 8, kEndLabel},
    /* 35 */ {ControlKind::Edit, kChokeVoltageEdit, "", 231, 196, 36, 12, kInputEdit},
    /* 36 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP(
         "ChokeDialog", "Рис. 1 Средние длины силовой линии, витка, и величина водушного зазора  "),
     291, 118, 97, 31, kLabel},
    /* 37 */
    {ControlKind::Picture, kNoControlId, "", 280, 148, 112, 105, kNoStyle, kChokeFigure2Bitmap},
    /* 38 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Диаметр провода в дросселе с изоляцией, мм"), 58, 90, 164,
     8, kEndLabel},
    /* 39 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Толщина межслойной изоляции, мм"), 93, 103, 127, 8,
     kEndLabel},
    /* 40 */ {ControlKind::Edit, kWireDiameterInsulatedEdit, "", 231, 89, 36, 12, kInputEdit},
    /* 41 */ {ControlKind::Edit, kInterlayerInsulationEdit, "", 231, 103, 36, 12, kInputEdit},
    /* 42 */
    {ControlKind::Label, kNoControlId, KIVET_TRANSLATE_NOOP("ChokeDialog", "Напряжение сети, В"),
     151, 185, 71, 8, kEndLabel},
    /* 43 */ {ControlKind::Edit, kWindingThicknessText, "", 235, 266, 28, 12, kOutputEdit},
    /* 44 */ {ControlKind::Edit, kLayerWidthEdit, "", 231, 116, 36, 12, kInputEdit},
    /* 45 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Ширина слоя намотки (на рис. по горизонтали), мм"), 45,
     116, 177, 8, kEndLabel},
    /* 46 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Общая толшина слоев намотки, мм"), 103, 268, 124, 8,
     kEndLabel},
    /* 47 */ {ControlKind::Edit, kTurnsPerLayerText, "", 235, 239, 28, 12, kOutputEdit},
    /* 48 */ {ControlKind::Edit, kLayerCountEdit, "", 231, 129, 36, 12, kInputEdit},
    /* 49 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "n- Число витков в одном слое"), 121, 242, 111, 8,
     kEndLabel},
    /* 50 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "m - Число слоев провода в катушке дросселя"), 62, 130,
     160, 8, kEndLabel},
    /* 51 */
    {ControlKind::Label, kNoControlId,
     KIVET_TRANSLATE_NOOP("ChokeDialog", "Рис.2 Послойная намотка катушки дросселя"), 289, 262, 97,
     21, kLabel},
    /* 52 */
    {ControlKind::Button, kCloseButton, KIVET_TRANSLATE_NOOP("ChokeDialog", "Закрыть"), 317, 316,
     50, 15, kPushButton},
    /* 53 */
    {ControlKind::Button, kChokeCurvesButton, KIVET_TRANSLATE_NOOP("ChokeDialog", "Графики"), 275,
     316, 38, 15, kPushButton},
};

// The span takes its length from kChokeControls, so a row can be added or removed with no count to
// update here. The size must still enclose every row: the transfer button reaches furthest right,
// to 275 + 123 = 398 of 407, and the result frame furthest down, to 230 + 110 = 340 of 347. The
// last field has to be the same context string that the KIVET_TRANSLATE_NOOP marks use, since a
// translation is filed under its context. Dialog units are measured from the dialog's font, so
// another family or point size rescales the whole form.
constexpr DialogTemplate kChokeDialog = {
    136,
    KIVET_TRANSLATE_NOOP("ChokeDialog", "Конструктивный расчет"),
    "MS Sans Serif",
    8,
    407,
    347,
    kChokeControls,
    "ChokeDialog",
};

}  // namespace

// kChokeDialog has internal linkage, so other files reach the template through this function. Both
// it and its control array are constexpr, hence ready before any dynamic initialization: the
// function can be called from another file's static initializer without an order problem. Control
// ids in the table need to be distinct only within this window: kChokeCurvesButton is 1075 here,
// and so is kDesignCurvesButton in the main window, so a lookup by id has to start from the right
// dialog.
const DialogTemplate& chokeDialogTemplate() {
    // Returning a reference leaves one template for all callers. Even a copied DialogTemplate
    // would share the rows, because its span refers to kChokeControls and does not own them; that
    // is why the array stands at namespace scope and not inside a function as a local.
    return kChokeDialog;
}

}  // namespace kivet
