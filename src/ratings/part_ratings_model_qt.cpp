// SPDX-License-Identifier: GPL-3.0-or-later
// The rectifier model's part of the part ratings window: the model chosen for the simulation,
// its parameters and presets, and the split of R it implies.
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <limits>
#include <utility>

#include "ratings/part_ratings_window_qt.h"
#include "ratings/rating_texts_qt.h"
#include "ratings/ratings_widgets_qt.h"

namespace kivet {
namespace {

using namespace ratings_widgets;

// Builds the rectifier model's pane and keeps the design's model equal to what the pane says. A
// change by the user reaches modelEdited, which reads the whole pane into the design, refreshes
// the texts through updateModelInfo and drops simulation results that belong to another model.
// takeModelPreset and showModel go the other way: they fill the fields and then call modelEdited
// themselves, because checking a radio button from code emits no idClicked. The current of the
// drop point is held in amperes but edited in milliamperes.
QString modelError(RectifierModelError error) {
    switch (error) {
        case RectifierModelError::DropPoint:
            return PartRatingsWindow::tr(
                "Падение напряжения и ток точки должны быть конечными и положительными.");
        case RectifierModelError::DiodeParameters:
            return PartRatingsWindow::tr(
                "IS и N должны быть конечными и положительными, RS — неотрицательным.");
        case RectifierModelError::Share:
            return PartRatingsWindow::tr("R3 должно лежать между 0 и R.");
        case RectifierModelError::None:
            break;
    }
    return {};
}

}  // namespace

// Every field gets its first text before its signal is connected. modelEdited reads all the fields
// and writes to the labels, so a signal sent halfway through the building would reach widgets that
// do not exist yet.
QWidget* PartRatingsWindow::buildModelPane() {
    auto* group = new QGroupBox(tr("Выпрямитель в моделировании"), this);
    auto* layout = new QGridLayout(group);
    modelGroup_ = new QButtonGroup(group);
    const std::pair<RectifierModelKind, QString> kinds[] = {
        {RectifierModelKind::Ideal, tr("идеальный диод, всё R последовательно")},
        {RectifierModelKind::ValveLaw, tr("кенотрон по закону I = K·U^1.5 на анод")},
        {RectifierModelKind::Silicon, tr("кремниевый диод (модель SPICE D)")},
    };
    int row = 0;
    for (const auto& [kind, text] : kinds) {
        auto* button = new QRadioButton(text, group);
        // The button's id is the number of the kind, which modelEdited casts back from checkedId.
        modelGroup_->addButton(button, static_cast<int>(kind));
        layout->addWidget(button, row++, 0, 1, 4);
    }
    const RectifierModel& model = design_.rectifier;
    modelGroup_->button(static_cast<int>(model.kind))->setChecked(true);

    // Takes row by reference: two calls without a step of row between them put their fields side
    // by side, each label in the given column and its edit in the next.
    const auto field = [&](const QString& label, double value, int column) {
        auto* edit = new QLineEdit(numberText(value), group);
        edit->setFixedWidth(110);
        layout->addWidget(new QLabel(label, group), row, column);
        layout->addWidget(edit, row, column + 1);
        connect(edit, &QLineEdit::textChanged, this, &PartRatingsWindow::modelEdited);
        return edit;
    };
    dropVoltageEdit_ = field(tr("Падение на аноде, В:"), model.dropVoltage, 0);
    // Amperes to milliamperes: 0.25 is shown as 250, and modelEdited divides by 1000 again.
    dropCurrentEdit_ = field(tr("при токе, мА:"), model.dropCurrent * 1000.0, 2);
    ++row;
    saturationEdit_ = field(tr("IS, А:"), model.saturationCurrent, 0);
    emissionEdit_ = field(tr("N:"), model.emissionCoefficient, 2);
    ++row;
    ohmicEdit_ = field(tr("RS, Ом:"), model.ohmicResistance, 0);
    ++row;
    modelPresetBox_ = new QComboBox(group);
    // Without this policy the longest source text would set the width of the box and push the pane
    // wider. The width now follows the 24 characters below.
    modelPresetBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    modelPresetBox_->setMinimumContentsLength(24);
    takeModelButton_ = pushButton(tr("Взять"), group);
    layout->addWidget(new QLabel(tr("Модель из источника:"), group), row, 0);
    layout->addWidget(modelPresetBox_, row, 1, 1, 2);
    layout->addWidget(takeModelButton_, row, 3);
    ++row;
    splitInfo_ = wrappingLabel(group);
    layout->addWidget(splitInfo_, row++, 0, 1, 4);
    shareEdit_ = new QLineEdit(group);
    shareEdit_->setFixedWidth(110);
    // An empty field stands for an R3 that is not corrected, so nothing is written in that case.
    if (model.rectifierShare) {
        shareEdit_->setText(numberText(*model.rectifierShare));
    }
    layout->addWidget(new QLabel(tr("R3, заменяемое моделью, Ом:"), group), row, 0);
    layout->addWidget(shareEdit_, row, 1);
    ++row;
    modelInfo_ = wrappingLabel(group);
    layout->addWidget(modelInfo_, row, 0, 1, 4);
    layout->setColumnStretch(3, 1);

    // idClicked comes from the user's clicks only, not from setChecked, so code that checks a
    // button must call modelEdited afterwards.
    connect(modelGroup_, &QButtonGroup::idClicked, this, &PartRatingsWindow::modelEdited);
    connect(shareEdit_, &QLineEdit::textChanged, this, &PartRatingsWindow::modelEdited);
    connect(takeModelButton_, &QPushButton::clicked, this, &PartRatingsWindow::takeModelPreset);
    return group;
}

QRadioButton* PartRatingsWindow::modelButton(RectifierModelKind kind) const {
    // The cast holds because buildModelPane puts nothing but radio buttons in the group.
    return static_cast<QRadioButton*>(modelGroup_->button(static_cast<int>(kind)));
}

void PartRatingsWindow::takeModelPreset() {
    const RectifierPreset* preset = chosenPreset();
    const int at = modelPresetBox_->currentData().toInt();
    // An empty box has no data, which toInt turns into 0, the same as the first model's index. The
    // test of the current index tells the two apart.
    if (preset == nullptr || modelPresetBox_->currentIndex() < 0) {
        return;
    }
    // The entry with -1 is the preset's own drop point. presetChosen adds it only when the preset
    // has a drop voltage, and the current is taken to be there with it.
    if (at < 0) {
        dropVoltageEdit_->setText(numberText(preset->dropVoltage->value));
        dropCurrentEdit_->setText(numberText(preset->dropCurrent->value * 1000.0));
        modelButton(RectifierModelKind::ValveLaw)->setChecked(true);
    } else {
        // A model here holds either the constant of the valve law or diode parameters; the branch
        // without a constant reads the diode unchecked.
        const ModelPreset& model = preset->models[static_cast<std::size_t>(at)];
        if (model.valveConstant) {
            // K is the whole law: the drop point keeps the current typed and takes the drop
            // the law gives there.
            const double current = design_.rectifier.dropCurrent;
            // An unreadable or non-positive current falls back to 0.25 A, shown as 250. The point
            // is a local copy because the first setText below already runs modelEdited, which
            // rewrites the design's current.
            const double point = std::isfinite(current) && current > 0.0 ? current : 0.25;
            dropCurrentEdit_->setText(numberText(point * 1000.0));
            dropVoltageEdit_->setText(numberText(valveLawDrop(*model.valveConstant, point)));
            modelButton(RectifierModelKind::ValveLaw)->setChecked(true);
        } else {
            saturationEdit_->setText(numberText(model.diode->saturationCurrent));
            emissionEdit_->setText(numberText(model.diode->emissionCoefficient));
            ohmicEdit_->setText(numberText(model.diode->ohmicResistance));
            modelButton(RectifierModelKind::Silicon)->setChecked(true);
        }
    }
    // The texts set above may have run modelEdited while the old kind was still checked. This last
    // call stores the new kind, and it is also the only one when no text changed.
    modelEdited();
}

// The argument must not refer to the design's own model: the first setText that changes a field
// runs modelEdited, which overwrites that model with the fields not yet filled. showDesign passes
// a copy for this reason.
void PartRatingsWindow::showModel(const RectifierModel& model) {
    modelGroup_->button(static_cast<int>(model.kind))->setChecked(true);
    dropVoltageEdit_->setText(numberText(model.dropVoltage));
    dropCurrentEdit_->setText(numberText(model.dropCurrent * 1000.0));
    saturationEdit_->setText(numberText(model.saturationCurrent));
    emissionEdit_->setText(numberText(model.emissionCoefficient));
    ohmicEdit_->setText(numberText(model.ohmicResistance));
    shareEdit_->setText(model.rectifierShare ? numberText(*model.rectifierShare) : QString());
    modelEdited();
}

void PartRatingsWindow::modelEdited() {
    RectifierModel& model = design_.rectifier;
    model.kind = static_cast<RectifierModelKind>(modelGroup_->checkedId());
    const auto read = [](const QLineEdit* edit) {
        // A field that gives no value stores NaN instead of leaving the previous number, so the
        // design does not go on with a value that is no longer on the screen.
        return fieldValue(edit).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    model.dropVoltage = read(dropVoltageEdit_);
    model.dropCurrent = read(dropCurrentEdit_) / 1000.0;
    model.saturationCurrent = read(saturationEdit_);
    model.emissionCoefficient = read(emissionEdit_);
    // A resistance of 0 is valid here, unlike a rating of 0.
    const auto resistance = [](const QLineEdit* edit) {
        // parseRating reports 0 as an error without a value, so that error is turned back into
        // 0.0. "0" gives 0, while "-1" and an empty text give NaN.
        const RatingText text = parseRating(edit->text().toStdString());
        return text.error == RatingTextError::Zero
                   ? 0.0
                   : text.value.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    model.ohmicResistance = resistance(ohmicEdit_);
    // Blank has to be tested first, because the reader above would turn it into NaN, a wrong
    // correction, instead of no correction.
    if (shareEdit_->text().trimmed().isEmpty()) {
        model.rectifierShare.reset();
    } else {
        model.rectifierShare = resistance(shareEdit_);
    }
    updateModelInfo();
    // The values are compared, not the texts, so results survive a change from "5" to "5.0" in the
    // RS field.
    if (simulated_ && !(simulated_->rectifier == model)) {
        dropSimulation();
    }
}

// Also called when a rating that describes the transformer or the record changes, since the split
// of R and the texts depend on both.
void PartRatingsWindow::updateModelInfo() {
    const RectifierModel& model = design_.rectifier;
    const bool valve = model.kind == RectifierModelKind::ValveLaw;
    const bool silicon = model.kind == RectifierModelKind::Silicon;
    // A disabled field keeps its text and is still read by modelEdited, so switching between the
    // kinds loses no parameter.
    dropVoltageEdit_->setEnabled(valve);
    dropCurrentEdit_->setEnabled(valve);
    saturationEdit_->setEnabled(silicon);
    emissionEdit_->setEnabled(silicon);
    ohmicEdit_->setEnabled(silicon);
    // The ideal diode stands in for no part of R, so an R3 to replace has no meaning with it.
    shareEdit_->setEnabled(valve || silicon);
    // The grey text shows the R3 of the choke window, visible while the field is empty and no
    // correction applies.
    shareEdit_->setPlaceholderText(
        ratingValueText(static_cast<double>(record_.rectifierResistance), RatingUnit::Ohm));

    const auto ohms = [](double value) { return ratingValueText(value, RatingUnit::Ohm); };
    const HalfWinding winding = halfWinding(design_.ratings);
    QString split =
        tr("R = %1 Ом (главное окно). По окну дросселя: R1 трансформатора = %2 Ом, R2 дросселя "
           "= %3 Ом, R3 выпрямителя = %4 Ом.")
            .arg(ohms(record_.resistance), ohms(record_.transformerResistance),
                 ohms(record_.chokeResistance), ohms(record_.rectifierResistance));
    if (winding.resistance) {
        split +=
            QLatin1Char(' ') + tr("В моделировании R1 = %1 Ом в каждой полуобмотке: сопротивление "
                                  "трансформатора по его паспорту.")
                                   .arg(ohms(*winding.resistance));
    }
    splitInfo_->setText(split);
    QString info;
    // The checks come before any arithmetic on R, and only the first problem is shown: first the
    // model by itself, then the half-winding together with the model.
    if (const RectifierModelError error = checkRectifierModel(model, record_);
        error != RectifierModelError::None) {
        info = modelError(error);
    } else if (checkHalfWinding(winding, model, record_) != HalfWindingError::None) {
        info = model.kind == RectifierModelKind::Ideal
                   ? tr("R1 по окну дросселя должно лежать между 0 и R.")
                   : tr("R1 по окну дросселя и R3 вместе должны лежать между 0 и R.");
    } else {
        // What stays in series is R less the parts carried elsewhere: with R = 100, R1 = 20 and R3
        // = 30 the text speaks of 50. The ideal diode has no R3 to take off.
        const QString series = ohms(simulatedSeriesResistance(model, record_, winding));
        const bool ideal = model.kind == RectifierModelKind::Ideal;
        if (!winding.resistance) {
            info = ideal ? tr("В моделировании последовательно всё R = %1 Ом, как в расчёте.")
                               .arg(ohms(record_.resistance))
                         : tr("В моделировании последовательно R − R3 = %1 Ом; R3 = %2 Ом "
                              "заменяет модель.")
                               .arg(series, ohms(rectifierShare(model, record_)));
        } else {
            info = ideal ? tr("В моделировании последовательно R − R1 = %1 Ом; R1 заменяет "
                              "сопротивление полуобмотки %2 Ом.")
                               .arg(series, ohms(*winding.resistance))
                         : tr("В моделировании последовательно R − R1 − R3 = %1 Ом; R1 заменяет "
                              "сопротивление полуобмотки %2 Ом, R3 = %3 Ом — модель.")
                               .arg(series, ohms(*winding.resistance),
                                    ohms(rectifierShare(model, record_)));
        }
        if (winding.leakageInductance) {
            info += QLatin1Char(' ') + tr("В каждой полуобмотке индуктивность рассеяния %1 Гн.")
                                           .arg(numberText(*winding.leakageInductance));
        }
        if (valve) {
            // K follows from the drop point by I = K·U^1.5: 0.25 A at 25 V gives 0.25 / 125 =
            // 0.002. At 16 mA the same law then gives a drop of 8^(2/3) = 4 V.
            const double k = valveLawConstant(model);
            info += QLatin1Char(' ') +
                    tr("K = %1 А/В^1.5; падение при Io = %2 мА: %3 В.")
                        .arg(numberText(k))
                        .arg(fixed(static_cast<double>(record_.quiescentCurrent) * 1000.0, 1))
                        .arg(ratingValueText(valveLawDrop(k, record_.quiescentCurrent),
                                             RatingUnit::Volt));
        }
    }
    modelInfo_->setText(info);
}

}  // namespace kivet
