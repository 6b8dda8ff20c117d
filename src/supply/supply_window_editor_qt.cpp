// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's editor: the transformer's and the rectifier's groups, and the
// filter's input, its sections and the buttons that edit them.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "supply/supply_window_qt.h"

namespace kivet {

namespace {

// Builds the editing side of the supply window as three group boxes whose widgets work on design_.
// Number inputs go through addField with a getter and a setter in the unit shown to the user, so
// unit conversion sits here and checking sits in fieldEdited. Combo boxes, menu entries and
// buttons hand a change to edit() instead, which applies it to a copy of the design and makes it
// an undo step. The section list relies on refreshing_ to tell rows set by code from rows the user
// picks. The builders need presets_ loaded and must run before the first refresh.
const QColor kWarningText(150, 0, 0);

// The parallel capacitor leaves the switch and takes the return below it, so a value outside the
// enumeration also gets a text. With no default label, a compiler can warn when a new kind is not
// handled here.
QString sectionKindText(SectionKind kind) {
    switch (kind) {
        case SectionKind::InductorCapacitor:
            return SupplyWindow::tr("L–C");
        case SectionKind::ResistorCapacitor:
            return SupplyWindow::tr("R–C");
        case SectionKind::Resistor:
            return SupplyWindow::tr("последовательный R");
        case SectionKind::Inductor:
            return SupplyWindow::tr("последовательный L");
        case SectionKind::Capacitor:
            break;
    }
    return SupplyWindow::tr("параллельный C");
}

}  // namespace

// The label starts hidden, with no text. updateMessages later fills it with the problems of the
// fields that were given this label, and hides it again once none is left.
QLabel* supplyMessageLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // The colour is set on a copy of the palette that is then put back, because palette() returns
    // a const reference.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kWarningText);
    label->setPalette(palette);
    label->hide();
    return label;
}

// Lays the fields out in rows 0 to 4, label in column 0, input in column 1 and unit in column 2.
// The rows below span all three columns.
QGroupBox* SupplyWindow::buildTransformer() {
    auto* box = new QGroupBox(tr("Трансформатор и сеть"), this);
    auto* grid = new QGridLayout(box);
    transformerMessages_ = supplyMessageLabel(box);
    // A bridge takes the whole winding's voltage and resistance (refreshRectifier renames them).
    addField(
        grid, 0, QStringLiteral("mains.voltage"), tr("Напряжение половины обмотки"), tr("В"),
        [this] { return std::optional(design_.circuit.mains.halfWindingVoltage); },
        [this](std::optional<double> v) { design_.circuit.mains.halfWindingVoltage = *v; }, false,
        false, transformerMessages_);
    // An optional field: blank text reaches the setter as nullopt and means that no resistance is
    // given, which differs from a typed 0, allowed here as a value of its own.
    addField(
        grid, 1, QStringLiteral("transformer.resistance"), tr("Сопротивление половины обмотки"),
        tr("Ом"), [this] { return design_.circuit.transformer.halfWinding.resistance; },
        [this](std::optional<double> v) { design_.circuit.transformer.halfWinding.resistance = v; },
        true, true, transformerMessages_);
    // Shown in millihenries and stored in henries: a typed 5 is stored as 0.005, and 0.005 is
    // shown as 5. An absent value passes through both directions as nullopt instead of turning
    // into 0.
    addField(
        grid, 2, QStringLiteral("transformer.leakage"), tr("Индуктивность рассеяния"), tr("мГн"),
        [this]() -> std::optional<double> {
            const auto& value = design_.circuit.transformer.halfWinding.leakageInductance;
            return value ? std::optional(*value * 1e3) : std::nullopt;
        },
        [this](std::optional<double> v) {
            design_.circuit.transformer.halfWinding.leakageInductance =
                v ? std::optional(*v / 1e3) : std::nullopt;
        },
        true, true, transformerMessages_);
    // Shown in milliamperes and stored in amperes, so 150 becomes 0.15. Blank means that no rating
    // is known; a typed 0 is refused, since allowZero is false.
    addField(
        grid, 3, QStringLiteral("transformer.current"), tr("Номинальный ток обмотки"), tr("мА"),
        [this]() -> std::optional<double> {
            const auto& value = design_.circuit.transformer.ratedRmsCurrent;
            return value ? std::optional(*value * 1e3) : std::nullopt;
        },
        [this](std::optional<double> v) {
            design_.circuit.transformer.ratedRmsCurrent =
                v ? std::optional(*v / 1e3) : std::nullopt;
        },
        true, false, transformerMessages_);
    // The setter dereferences its argument without a test. That holds because fieldEdited rejects
    // blank text for a field that is not optional, before it calls set.
    addField(
        grid, 4, QStringLiteral("mains.frequency"), tr("Частота сети"), tr("Гц"),
        [this] { return std::optional(design_.circuit.mains.frequency); },
        [this](std::optional<double> v) { design_.circuit.mains.frequency = *v; }, false, false,
        transformerMessages_);
    auto* pick = new QPushButton(tr("Из каталога…"), box);
    pick->setObjectName(QStringLiteral("transformer.catalogue"));
    connect(pick, &QPushButton::clicked, this, &SupplyWindow::pickTransformer);
    transformerSource_ = new QLabel(box);
    transformerSource_->setWordWrap(true);
    // The source text can be selected with the mouse, so that it can be copied.
    transformerSource_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    transformerSource_->hide();
    grid->addWidget(pick, 5, 0, 1, 3, Qt::AlignLeft);
    grid->addWidget(transformerSource_, 6, 0, 1, 3);
    grid->addWidget(transformerMessages_, 7, 0, 1, 3);
    // addField returns the input and not its caption, so the captions are fetched back from column
    // 0 of the grid. The positions must follow the rows given to the first two addField calls
    // above; moving those rows means changing these lines too.
    voltageLabel_ = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
    resistanceLabel_ = qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget());
    return box;
}

// The two combo boxes stay in place for every model, while the valve fields and the silicon fields
// sit in container widgets of their own, so a group can be shown or hidden as a whole.
QGroupBox* SupplyWindow::buildRectifier() {
    auto* box = new QGroupBox(tr("Выпрямитель"), this);
    auto* grid = new QGridLayout(box);
    rectifierMessages_ = supplyMessageLabel(box);
    // The enumeration value travels as item data, so the entries can be reordered or reworded
    // without touching the handler.
    arrangementBox_ = new QComboBox(box);
    arrangementBox_->addItem(tr("двухполупериодный со средней точкой"),
                             static_cast<int>(RectifierArrangement::FullWaveCentreTap));
    arrangementBox_->addItem(tr("мостовой"), static_cast<int>(RectifierArrangement::Bridge));
    arrangementBox_->addItem(tr("однополупериодный"),
                             static_cast<int>(RectifierArrangement::HalfWave));
    arrangementBox_->setObjectName(QStringLiteral("rectifier.arrangement"));
    // activated is sent when the user chooses an entry and not when code sets the index, so
    // showing another design in the box does not come back as an edit.
    connect(arrangementBox_, &QComboBox::activated, this, [this](int index) {
        const auto value =
            static_cast<RectifierArrangement>(arrangementBox_->itemData(index).toInt());
        // The value is captured by copy, because the change is a function that must not depend on
        // where the box stands when it runs.
        edit(tr("схема выпрямителя"),
             [value](SupplyDesign& d) { d.circuit.rectifier.arrangement = value; });
    });
    modelBox_ = new QComboBox(box);
    modelBox_->addItem(tr("идеальный диод с сопротивлением"),
                       static_cast<int>(RectifierModelKind::Ideal));
    modelBox_->addItem(tr("закон кенотрона I = K·U^1,5"),
                       static_cast<int>(RectifierModelKind::ValveLaw));
    modelBox_->addItem(tr("кремниевый диод"), static_cast<int>(RectifierModelKind::Silicon));
    modelBox_->setObjectName(QStringLiteral("rectifier.model"));
    connect(modelBox_, &QComboBox::activated, this, [this](int index) {
        const auto value = static_cast<RectifierModelKind>(modelBox_->itemData(index).toInt());
        edit(tr("модель выпрямителя"), [value](SupplyDesign& d) {
            d.circuit.rectifier.model.kind = value;
            // A valve's part name has no meaning for the other two models, so it goes in the same
            // undo step as the change of model. Choosing the valve law leaves the name as it is.
            if (value != RectifierModelKind::ValveLaw) {
                d.rectifierPart.clear();
            }
        });
    });
    grid->addWidget(new QLabel(tr("Схема"), box), 0, 0);
    grid->addWidget(arrangementBox_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Модель"), box), 1, 0);
    grid->addWidget(modelBox_, 1, 1, 1, 2);

    // The grid inside has zero margins, because the box around it already has its own.
    valveLawRow_ = new QWidget(box);
    auto* valveGrid = new QGridLayout(valveLawRow_);
    valveGrid->setContentsMargins(0, 0, 0, 0);
    presetBox_ = new QComboBox(valveLawRow_);
    presetBox_->setObjectName(QStringLiteral("rectifier.preset"));
    // The data -1 marks the entry for typed values; choosePreset tests for a negative number
    // before it uses the data as an index.
    presetBox_->addItem(tr("свои значения"), -1);
    // The list is filtered, so a row of the box is not an index into the presets, and the index is
    // kept as item data. If presets 0 and 2 qualify and preset 1 does not, rows 1 and 2 carry 0
    // and 2.
    for (std::size_t i = 0; i < presets_.table.presets.size(); ++i) {
        const RectifierPreset& preset = presets_.table.presets[i];
        // A preset qualifies with a stated drop or with at least one model that has a valve
        // constant, the two sources from which choosePreset takes its numbers.
        const bool law =
            preset.dropVoltage || std::any_of(preset.models.begin(), preset.models.end(),
                                              [](const ModelPreset& m) { return m.valveConstant; });
        if (law) {
            presetBox_->addItem(QString::fromStdString(preset.part), static_cast<int>(i));
        }
    }
    connect(presetBox_, &QComboBox::activated, this, &SupplyWindow::choosePreset);
    valveGrid->addWidget(new QLabel(tr("Кенотрон"), valveLawRow_), 0, 0);
    valveGrid->addWidget(presetBox_, 0, 1, 1, 2);
    // The preset's name describes its own pair of numbers. The setter runs as soon as a typed
    // value is accepted, so the name is dropped with the first valid keystroke and not at commit.
    addField(
        valveGrid, 1, QStringLiteral("rectifier.dropVoltage"), tr("Падение напряжения"), tr("В"),
        [this] { return std::optional(design_.circuit.rectifier.model.dropVoltage); },
        [this](std::optional<double> v) {
            design_.circuit.rectifier.model.dropVoltage = *v;
            design_.rectifierPart.clear();
        },
        false, false, rectifierMessages_);
    // The current half of the pair, shown in milliamperes: 250 in the field is 0.25 A in the
    // model. Together with the voltage above it gives one point of the valve's law.
    addField(
        valveGrid, 2, QStringLiteral("rectifier.dropCurrent"), tr("при токе анода"), tr("мА"),
        [this] { return std::optional(design_.circuit.rectifier.model.dropCurrent * 1e3); },
        [this](std::optional<double> v) {
            design_.circuit.rectifier.model.dropCurrent = *v / 1e3;
            design_.rectifierPart.clear();
        },
        false, false, rectifierMessages_);
    presetSource_ = new QLabel(valveLawRow_);
    presetSource_->setWordWrap(true);
    presetSource_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    valveGrid->addWidget(presetSource_, 3, 0, 1, 3);
    grid->addWidget(valveLawRow_, 2, 0, 1, 3);

    siliconRow_ = new QWidget(box);
    auto* siliconGrid = new QGridLayout(siliconRow_);
    siliconGrid->setContentsMargins(0, 0, 0, 0);
    // Saturation current is entered in amperes without scaling, as in a diode model card. Zero is
    // refused here and for the emission coefficient below, while the series resistance may be
    // zero.
    addField(
        siliconGrid, 0, QStringLiteral("rectifier.is"), tr("Ток насыщения IS"), tr("А"),
        [this] { return std::optional(design_.circuit.rectifier.model.saturationCurrent); },
        [this](std::optional<double> v) { design_.circuit.rectifier.model.saturationCurrent = *v; },
        false, false, rectifierMessages_);
    // A ratio has no unit; the empty string still puts a label in column 2, so the row is built
    // like the others.
    addField(
        siliconGrid, 1, QStringLiteral("rectifier.n"), tr("Коэффициент эмиссии N"), QString(),
        [this] { return std::optional(design_.circuit.rectifier.model.emissionCoefficient); },
        [this](std::optional<double> v) {
            design_.circuit.rectifier.model.emissionCoefficient = *v;
        },
        false, false, rectifierMessages_);
    addField(
        siliconGrid, 2, QStringLiteral("rectifier.rs"), tr("Сопротивление RS"), tr("Ом"),
        [this] { return std::optional(design_.circuit.rectifier.model.ohmicResistance); },
        [this](std::optional<double> v) { design_.circuit.rectifier.model.ohmicResistance = *v; },
        false, true, rectifierMessages_);
    grid->addWidget(siliconRow_, 3, 0, 1, 3);
    addField(
        grid, 4, QStringLiteral("rectifier.anodeResistance"), tr("Сопротивление в цепи анода"),
        tr("Ом"), [this] { return std::optional(design_.circuit.rectifier.anodeResistance); },
        [this](std::optional<double> v) { design_.circuit.rectifier.anodeResistance = *v; }, false,
        true, rectifierMessages_);
    // One label serves the valve fields, the silicon fields and the anode resistance; their
    // problems appear in it as separate lines.
    grid->addWidget(rectifierMessages_, 5, 0, 1, 3);
    return box;
}

// Holds the filter's input, the list of sections with its buttons, and below them a box for the
// fields of the selected section.
QGroupBox* SupplyWindow::buildChain() {
    auto* box = new QGroupBox(tr("Фильтр"), this);
    auto* layout = new QVBoxLayout(box);
    inputBox_ = new QComboBox(box);
    inputBox_->setObjectName(QStringLiteral("chain.input"));
    inputBox_->addItem(tr("ёмкостный (первым — конденсатор)"),
                       static_cast<int>(FilterInput::Capacitor));
    inputBox_->addItem(tr("дроссельный (первым — дроссель)"), static_cast<int>(FilterInput::Choke));
    // The choice goes to setChainInput inside edit(), so whatever it changes in the chain is
    // undone as a single step.
    connect(inputBox_, &QComboBox::activated, this, [this](int index) {
        const auto input = static_cast<FilterInput>(inputBox_->itemData(index).toInt());
        edit(tr("вход фильтра"), [input](SupplyDesign& d) { setChainInput(d, input); });
    });
    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(new QLabel(tr("Вход"), box));
    inputRow->addWidget(inputBox_, 1);
    layout->addLayout(inputRow);

    sectionList_ = new QListWidget(box);
    sectionList_->setObjectName(QStringLiteral("chain.sections"));
    sectionList_->setMinimumHeight(90);
    sectionList_->setMaximumHeight(150);
    // Code that sets the row raises refreshing_ first and rebuilds the fields itself afterwards.
    // Without the test the fields would be rebuilt twice, the first time possibly in the middle of
    // a refresh.
    connect(sectionList_, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing_) {
            rebuildSectionFields();
        }
    });
    addButton_ = new QToolButton(box);
    addButton_->setText(tr("Добавить"));
    addButton_->setPopupMode(QToolButton::InstantPopup);
    auto* addMenu = new QMenu(addButton_);
    // The order of this list is the order of the menu. The kind is captured by value, since the
    // loop variable is gone by the time an action is triggered.
    for (const SectionKind kind :
         {SectionKind::InductorCapacitor, SectionKind::ResistorCapacitor, SectionKind::Resistor,
          SectionKind::Inductor, SectionKind::Capacitor}) {
        QAction* action = addMenu->addAction(sectionKindText(kind));
        connect(action, &QAction::triggered, this, [this, kind] {
            // The new section goes right behind the selected one, or to the end when none is
            // selected. With row 1 selected the position is 2; with three sections and no
            // selection it is 3. It is worked out before edit(), which refreshes the list.
            const std::size_t at =
                selectedSection() ? *selectedSection() + 1 : chainSections(design_.circuit).size();
            edit(tr("добавление звена"),
                 [at, kind](SupplyDesign& d) { insertSection(d, at, kind); });
            // edit() ends in setDesign, which puts the selection back on the old row, so the new
            // section is selected here, after it. The flag keeps the row change silent and the
            // fields are then rebuilt once.
            refreshing_ = true;
            sectionList_->setCurrentRow(static_cast<int>(at));
            refreshing_ = false;
            rebuildSectionFields();
        });
    }
    addButton_->setMenu(addMenu);
    removeButton_ = new QToolButton(box);
    removeButton_->setText(tr("Удалить"));
    upButton_ = new QToolButton(box);
    upButton_->setText(tr("Выше"));
    downButton_ = new QToolButton(box);
    downButton_->setText(tr("Ниже"));
    connect(removeButton_, &QToolButton::clicked, this, [this] {
        if (const auto index = selectedSection()) {
            // setDesign restores the same row number after the removal, so the section that moved
            // up becomes the selected one. When the last row was removed that number is out of
            // range and is not restored.
            edit(tr("удаление звена"), [i = *index](SupplyDesign& d) { removeSection(d, i); });
        }
    });
    // Both buttons share one handler that differs in its step: -1 moves the section towards the
    // rectifier end of the list, 1 away from it.
    for (const auto& [button, step] : {std::pair{upButton_, -1}, std::pair{downButton_, 1}}) {
        connect(button, &QToolButton::clicked, this, [this, step = step] {
            const auto index = selectedSection();
            if (!index) {
                return;
            }
            // The move is tried on a copy first. If moveSection refuses it, the handler stops
            // before edit(), and the design, the undo stack and the selected row stay as they
            // were.
            SupplyDesign moved = design_;
            if (!moveSection(moved, *index, step)) {
                return;
            }
            edit(tr("перемещение звена"),
                 [i = *index, step](SupplyDesign& d) { moveSection(d, i, step); });
            // The selection follows the section: row 2 moved by -1 is selected as row 1. The row
            // is capped at the last one, in case the list is shorter than expected.
            const int row = static_cast<int>(*index) + step;
            refreshing_ = true;
            sectionList_->setCurrentRow(std::min(row, sectionList_->count() - 1));
            refreshing_ = false;
            rebuildSectionFields();
        });
    }
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {addButton_, removeButton_, upButton_, downButton_}) {
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addWidget(sectionList_);
    layout->addLayout(buttons);
    chainMessages_ = supplyMessageLabel(box);
    layout->addWidget(chainMessages_);

    sectionBox_ = new QGroupBox(box);
    auto* sectionLayout = new QVBoxLayout(sectionBox_);
    // The container for the selected section's inputs. field() also searches it by object name,
    // for inputs that are not in fields_. The message label is its sibling and not its child.
    sectionFields_ = new QWidget(sectionBox_);
    sectionLayout->addWidget(sectionFields_);
    sectionMessages_ = supplyMessageLabel(sectionBox_);
    sectionLayout->addWidget(sectionMessages_);
    layout->addWidget(sectionBox_);
    return box;
}

}  // namespace kivet
