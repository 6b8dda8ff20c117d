// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's views of its design: the fields rewritten from it, the sections'
// list and the selected section's fields, and the estimate on every change.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "ratings/element_ratings.h"
#include "ratings/part_ratings.h"
#include "supply/supply_estimate_qt.h"
#include "supply/supply_schematic_qt.h"
#include "supply/supply_window_qt.h"

namespace kivet {

namespace {

QString valueText(double value) {
    return supplyValueText(value);
}

// The chain holds values in SI units, so only the capacitor's is scaled: 0.000047 F is shown as 47
// мкФ. Its case leaves the switch for the last return, which gives the function a result on every
// path.
QString elementValueText(const ChainElement& element) {
    switch (element.kind) {
        case ElementKind::SeriesInductor:
            return SupplyWindow::tr("%1 Гн").arg(valueText(element.value));
        case ElementKind::SeriesResistor:
            return SupplyWindow::tr("%1 Ом").arg(valueText(element.value));
        case ElementKind::ShuntCapacitor:
            break;
    }
    return SupplyWindow::tr("%1 мкФ").arg(valueText(element.value * 1e6));
}

// The pointer reaches into the design's own chain, so it holds only until the chain is changed or
// the design replaced. Callers look the element up afresh each time and handle null, the answer
// for a name the chain no longer has.
ChainElement* findElement(SupplyDesign& design, const std::string& name) {
    for (ChainElement& element : design.circuit.chain) {
        if (element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

// Items are found by the enum value kept as their data, not by their place in the box. A value
// with no item selects the first one.
void selectData(QComboBox* box, int data) {
    const int index = box->findData(data);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

}  // namespace

// The order matters: the section list is filled before the section's fields, which are built for
// its current row, and recompute comes last, so that the rectifier's limits are marked on the
// fields just built.
void SupplyWindow::refreshAll() {
    refreshing_ = true;
    for (const auto& field : fields_) {
        // The selected section's fields are thrown away and built again by rebuildSectionFields
        // below, which fills them itself.
        if (field->section) {
            continue;
        }
        const std::optional<double> value = field->get();
        field->edit->setText(value ? valueText(*value) : QString());
        // The text now comes from the design, so a complaint about what was typed before no longer
        // applies; its style and tooltip go with it.
        field->problem.clear();
        field->edit->setStyleSheet(QString());
        field->edit->setToolTip(QString());
    }
    updateMessages(transformerMessages_);
    const QString picked = catalogueSource(design_.transformerPart);
    transformerSource_->setText(picked);
    transformerSource_->setVisible(!picked.isEmpty());
    refreshRectifier();
    const std::optional<FilterInput> input = chainInput(design_.circuit);
    // An empty optional equals no value, so a chain for which chainInput gives nothing shows item
    // 0 as well.
    inputBox_->setCurrentIndex(input == FilterInput::Choke ? 1 : 0);
    // Lowered here because refreshSectionList raises and lowers the same flag itself; a call from
    // inside the guarded part would end the guard early.
    refreshing_ = false;
    refreshSectionList();
    rebuildSectionFields();
    recompute();
}

void SupplyWindow::refreshRectifier() {
    const Rectifier& rectifier = design_.circuit.rectifier;
    selectData(arrangementBox_, static_cast<int>(rectifier.arrangement));
    const bool bridge = rectifier.arrangement == RectifierArrangement::Bridge;
    voltageLabel_->setText(bridge ? tr("Напряжение обмотки") : tr("Напряжение половины обмотки"));
    resistanceLabel_->setText(bridge ? tr("Сопротивление обмотки")
                                     : tr("Сопротивление половины обмотки"));
    // The two fields keep their keys while their names change with the arrangement: the whole
    // winding for a bridge, half of it otherwise.
    for (const auto& field : fields_) {
        if (field->edit->objectName() == QStringLiteral("mains.voltage")) {
            field->name = voltageLabel_->text();
        } else if (field->edit->objectName() == QStringLiteral("transformer.resistance")) {
            field->name = resistanceLabel_->text();
        }
    }
    selectData(modelBox_, static_cast<int>(rectifier.model.kind));
    // Each row belongs to one kind of model; for a kind that is neither of the two, both are
    // hidden.
    valveLawRow_->setVisible(rectifier.model.kind == RectifierModelKind::ValveLaw);
    siliconRow_->setVisible(rectifier.model.kind == RectifierModelKind::Silicon);
    // Item 0 stands for no preset and stays chosen, with an empty source, when no part matches.
    // The items after it carry an index into the preset table as their data, so the loop starts at
    // 1.
    presetBox_->setCurrentIndex(0);
    presetSource_->clear();
    for (int i = 1; i < presetBox_->count(); ++i) {
        const RectifierPreset& preset =
            presets_.table.presets.at(static_cast<std::size_t>(presetBox_->itemData(i).toInt()));
        if (preset.part != design_.rectifierPart) {
            continue;
        }
        presetBox_->setCurrentIndex(i);
        // Where the law comes from: the preset's drop point or the model whose law it is, as
        // long as the values are still that source's.
        const RectifierModel& law = rectifier.model;
        const double constant = valveLawConstant(law);
        // The tolerance is relative to the preset's number: against 50 a difference up to 5e-8
        // still counts as the same. It absorbs rounding but not an edit of the value; against zero
        // only an exact match passes.
        const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
        QString source;
        // The drop point is tried first and needs both its voltage and its current to match. The
        // models are asked only while no source is found, so the first model whose constant
        // matches gives the text.
        if (preset.dropVoltage && preset.dropCurrent &&
            same(law.dropVoltage, preset.dropVoltage->value) &&
            same(law.dropCurrent, preset.dropCurrent->value)) {
            source = QString::fromStdString(preset.dropVoltage->source);
        }
        for (const ModelPreset& model : preset.models) {
            if (source.isEmpty() && model.valveConstant && same(constant, *model.valveConstant)) {
                source =
                    tr("K = %1 — %2")
                        .arg(valueText(*model.valveConstant), QString::fromStdString(model.source));
            }
        }
        // The part stays selected in the box even when its law has been edited by hand; only the
        // source line remains blank, as the values are no longer the preset's.
        if (source.isEmpty()) {
            continue;
        }
        presetSource_->setText(tr("Источник: %1").arg(source));
        presetSource_->setToolTip(QString::fromStdString(preset.notes));
    }
    updateMessages(rectifierMessages_);
}

// Clearing the list loses the current row, so it is read first and put back within the new bounds.
// With row 2 chosen of three and one section removed, clamp(2, 0, 1) selects row 1; with nothing
// chosen before, the first row is taken, and an empty list gets -1. The flag is up meanwhile
// because clearing and selecting both emit the list's signals.
void SupplyWindow::refreshSectionList() {
    const std::vector<ChainSection> sections = chainSections(design_.circuit);
    const int row = sectionList_->currentRow();
    refreshing_ = true;
    sectionList_->clear();
    for (const ChainSection& section : sections) {
        QStringList parts;
        // A section is a run of neighbouring elements, given by its first index and count. Its
        // line reads like "L1 10 Гн, C1 47 мкФ → N1", the last part being the node's label.
        for (std::size_t e = section.first; e < section.first + section.count; ++e) {
            const ChainElement& element = design_.circuit.chain[e];
            parts.append(
                tr("%1 %2").arg(QString::fromStdString(element.name), elementValueText(element)));
        }
        sectionList_->addItem(
            tr("%1 → %2").arg(parts.join(QStringLiteral(", ")),
                              QString::fromStdString(nodeLabel(design_, section.node))));
    }
    const int count = sectionList_->count();
    sectionList_->setCurrentRow(count == 0 ? -1 : std::clamp(row, 0, count - 1));
    refreshing_ = false;
    const bool chosen = sectionList_->currentRow() >= 0;
    removeButton_->setEnabled(chosen);
    upButton_->setEnabled(chosen && sectionList_->currentRow() > 0);
    downButton_->setEnabled(chosen && sectionList_->currentRow() + 1 < count);
}

// Takes two grid rows, the button's and the one below for the source, which is filled only when
// the design has a pick recorded for this choke. The caller must step over both rows in either
// case. The element's name is captured by value, since the click comes long after this call
// returns.
void SupplyWindow::addChokePicker(QGridLayout* grid, int row, const std::string& element) {
    const QString shown = QString::fromStdString(element);
    auto* pick = new QPushButton(tr("%1 из каталога…").arg(shown), sectionFields_);
    pick->setObjectName(shown + QStringLiteral(".catalogue"));
    connect(pick, &QPushButton::clicked, this, [this, element] { pickChoke(element); });
    grid->addWidget(pick, row, 0, 1, 3, Qt::AlignLeft);
    const auto known = design_.chokeParts.find(element);
    if (known != design_.chokeParts.end()) {
        auto* source = new QLabel(catalogueSource(known->second), sectionFields_);
        source->setObjectName(shown + QStringLiteral(".source"));
        source->setWordWrap(true);
        source->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(source, row + 1, 0, 1, 3);
    }
}

void SupplyWindow::rebuildSectionFields() {
    // The old fields go first, disconnected, so that nothing they still send reaches them.
    std::erase_if(fields_, [this](const std::unique_ptr<Field>& field) {
        // Erasing a Field frees the record only; its line edit is a child of sectionFields_ and
        // lives until that widget is deleted.
        if (field->section) {
            field->edit->disconnect(this);
            field->edit->removeEventFilter(this);
        }
        return field->section;
    });
    sectionFields_->hide();
    // Deletion waits for the event loop, so a rebuild set off by a signal of one of these widgets
    // does not destroy the sender while it is still emitting. Hiding keeps the old fields from
    // showing beside the new ones until then.
    sectionFields_->deleteLater();
    sectionFields_ = new QWidget(sectionBox_);
    // The new widget takes the old one's place at the top of the box. The cast is unchecked, so
    // the box's layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(sectionBox_->layout())->insertWidget(0, sectionFields_);
    auto* grid = new QGridLayout(sectionFields_);
    grid->setContentsMargins(0, 0, 0, 0);

    const std::vector<ChainSection> sections = chainSections(design_.circuit);
    const std::optional<std::size_t> index = selectedSection();
    // The row comes from the list and the sections from the design, so the index is checked
    // against the sections before it is used.
    const bool chosen = index && *index < sections.size();
    removeButton_->setEnabled(chosen);
    upButton_->setEnabled(chosen && *index > 0);
    downButton_->setEnabled(chosen && *index + 1 < sections.size());
    if (!chosen) {
        sectionBox_->setTitle(tr("Звено не выбрано"));
        updateMessages(sectionMessages_);
        return;
    }
    const ChainSection& section = sections[*index];
    sectionBox_->setTitle(tr("Звено %1").arg(*index + 1));
    int row = 0;
    // addField appends to fields_, so back() is the field just made. The section flag makes
    // refreshAll pass it over and the next rebuild remove it, which is why its first text is set
    // here.
    const auto add = [&](const QString& key, const QString& label, const QString& unit,
                         std::function<std::optional<double>()> get,
                         std::function<void(std::optional<double>)> set, bool optional,
                         bool allowZero) {
        addField(grid, row++, key, label, unit, std::move(get), std::move(set), optional, allowZero,
                 sectionMessages_);
        fields_.back()->section = true;
        const std::optional<double> value = fields_.back()->get();
        fields_.back()->edit->setText(value ? valueText(*value) : QString());
    };
    for (std::size_t e = section.first; e < section.first + section.count; ++e) {
        // The element is copied and the closures below keep only its name: they outlive this call,
        // and the design may be replaced under them.
        const ChainElement element = design_.circuit.chain[e];
        const std::string name = element.name;
        const QString shown = QString::fromStdString(name);
        // The getter multiplies by the scale and the setter divides by it, so 47 typed in мкФ is
        // stored as 47 / 1e6 = 0.000047 F. The flag chooses between the element's resistance and
        // its value.
        const auto get = [this, name](double scale, bool resistance) {
            return [this, name, scale, resistance]() -> std::optional<double> {
                ChainElement* found = findElement(design_, name);
                if (found == nullptr) {
                    return std::nullopt;
                }
                return (resistance ? found->resistance : found->value) * scale;
            };
        };
        const auto set = [this, name](double scale, bool resistance) {
            return [this, name, scale, resistance](std::optional<double> v) {
                // The typed value is read without a check for an empty one, so this setter suits
                // only fields added as not optional, as those of the elements below are. An
                // element that has left the chain is passed over.
                if (ChainElement* found = findElement(design_, name)) {
                    (resistance ? found->resistance : found->value) = *v / scale;
                }
            };
        };
        switch (element.kind) {
            // The last two arguments of add say whether the field may be empty and whether it may
            // be zero. An inductance or a capacitance may be neither; a resistance may be zero.
            case ElementKind::SeriesInductor:
                add(shown + QStringLiteral(".value"), tr("%1, индуктивность").arg(shown), tr("Гн"),
                    get(1.0, false), set(1.0, false), false, false);
                add(shown + QStringLiteral(".resistance"), tr("%1, сопротивление").arg(shown),
                    tr("Ом"), get(1.0, true), set(1.0, true), false, true);
                addChokePicker(grid, row, name);
                row += 2;
                break;
            case ElementKind::SeriesResistor:
                add(shown + QStringLiteral(".value"), tr("%1, сопротивление").arg(shown), tr("Ом"),
                    get(1.0, false), set(1.0, false), false, true);
                break;
            case ElementKind::ShuntCapacitor:
                add(shown + QStringLiteral(".value"), tr("%1, ёмкость").arg(shown), tr("мкФ"),
                    get(1e6, false), set(1e6, false), false, false);
                add(shown + QStringLiteral(".resistance"), tr("%1, ЭПС").arg(shown), tr("Ом"),
                    get(1.0, true), set(1.0, true), false, true);
                break;
        }
    }

    // The node the section ends at: its name and what it feeds.
    const std::string node = section.node;
    // Keys are built from the node's own name, not its label, so they stay the same while the
    // label is being edited.
    const QString nodeKey = QString::fromStdString(node);
    // The name is text, not a number, so it has no entry in fields_ and is wired by hand below.
    auto* nameEdit =
        new QLineEdit(QString::fromStdString(nodeLabel(design_, node)), sectionFields_);
    nameEdit->setObjectName(nodeKey + QStringLiteral(".name"));
    nameEdit->setMaximumWidth(110);
    nameEdit->installEventFilter(this);
    grid->addWidget(new QLabel(tr("Узел %1, название").arg(nodeKey), sectionFields_), row, 0);
    grid->addWidget(nameEdit, row++, 1);
    connect(nameEdit, &QLineEdit::textEdited, this, [this, node](const QString& text) {
        // Only the first keystroke takes the snapshot, so it holds the design from before the
        // whole entry, while design_ follows each letter.
        if (!editStart_) {
            editStart_ = design_;
        }
        // Names are the window's own, kept beside the main window's design too.
        if (text.trimmed().isEmpty()) {
            // A blank name removes the entry instead of storing an empty label.
            design_.labels.erase(node);
        } else {
            // The cut counts UTF-16 units, not bytes: 64 Cyrillic letters are kept whole and
            // become 128 bytes of UTF-8.
            design_.labels[node] = text.trimmed().left(64).toStdString();
        }
        // Only the calculation and the views are renewed; setting this field's text again would
        // move the cursor to its end.
        recompute();
    });
    connect(nameEdit, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field is left untouched, and then there is no
        // snapshot and nothing to commit. The blank Field merely fills the parameter, as no
        // numeric field is involved.
        if (editStart_) {
            Field none;
            fieldCommitted(none);
        }
    });
    // The member pointer picks which of the node's values the field shows, and the scale turns it
    // into the field's unit: 0.05 A becomes 50 мА.
    const auto loadGet = [this, node](double NodeLoadValues::*member, double scale) {
        return [this, node, member, scale]() -> std::optional<double> {
            return nodeLoadValues(design_, node).*member * scale;
        };
    };
    const auto loadSet = [this, node](double NodeLoadValues::*member, double scale) {
        // The node's values are read, changed in one member and stored together, so the other
        // entries survive. An empty field stores zero.
        return [this, node, member, scale](std::optional<double> v) {
            NodeLoadValues values = nodeLoadValues(design_, node);
            values.*member = v ? *v / scale : 0.0;
            setNodeLoad(design_, node, values);
        };
    };
    add(nodeKey + QStringLiteral(".load"), tr("Ток нагрузки Io"), tr("мА"),
        loadGet(&NodeLoadValues::quiescentCurrent, 1e3),
        loadSet(&NodeLoadValues::quiescentCurrent, 1e3), true, true);
    add(nodeKey + QStringLiteral(".harmonic"), tr("Гармоника тока I1"), tr("мА"),
        loadGet(&NodeLoadValues::harmonicAmplitude, 1e3),
        loadSet(&NodeLoadValues::harmonicAmplitude, 1e3), true, true);
    // Unlike the two currents above, which may be left empty or zero, the frequency must be given
    // and be above nothing.
    add(nodeKey + QStringLiteral(".frequency"), tr("Частота гармоники f"), tr("Гц"),
        loadGet(&NodeLoadValues::frequency, 1.0), loadSet(&NodeLoadValues::frequency, 1.0), false,
        false);
    // The bleeder is itself optional, so it has its own pair of closures: an empty field means no
    // resistor, not one of 0 Ом, and zero is not allowed. 100 кОм is stored as 100000.
    add(
        nodeKey + QStringLiteral(".bleeder"), tr("Резистор утечки"), tr("кОм"),
        [this, node]() -> std::optional<double> {
            const std::optional<double> bleeder = nodeLoadValues(design_, node).bleeder;
            return bleeder ? std::optional(*bleeder / 1e3) : std::nullopt;
        },
        [this, node](std::optional<double> v) {
            NodeLoadValues values = nodeLoadValues(design_, node);
            values.bleeder = v ? std::optional(*v * 1e3) : std::nullopt;
            setNodeLoad(design_, node, values);
        },
        true, false);
    updateMessages(sectionMessages_);
    // The new fields carry the rectifier's limits as the old ones did.
    rectifierLimitMessages();
}

// Judges by analysis_.stresses, so recompute calls it after the analysis and shows the list it
// returns. rebuildSectionFields calls it for the marks alone and drops the list.
QStringList SupplyWindow::rectifierLimitMessages() {
    // The fields the last limits marked are unmarked first, unless a problem of their own marks
    // them.
    for (const auto& field : fields_) {
        // The "limit" property records that the mark was set here. A field with a problem of its
        // own keeps its style and tooltip, and only the property is reset.
        if (field->problem.isEmpty() && field->edit->property("limit").toBool()) {
            field->edit->setStyleSheet(QString());
            field->edit->setToolTip(QString());
        }
        field->edit->setProperty("limit", false);
    }
    QStringList messages;
    const RectifierPreset* preset = rectifierPreset();
    const std::optional<std::size_t> first = inputCapacitor(design_.circuit);
    // Returning after the loop above means that marks also vanish when the preset is dropped or
    // the chain no longer starts with a capacitor.
    if (preset == nullptr || !first) {
        return messages;
    }
    // Only the capacitor input's two limits, as the preset gives them; a cell left empty says
    // nothing.
    ElementRatings limits = ratingsOf(design_.circuit);
    // The limits start from the circuit alone, so ratings typed by the builder on «Элементы» play
    // no part in these messages.
    for (const ElementRating& rating : limits.ratings) {
        if (rating.key.kind == StressKind::InputCapacitance ||
            rating.key.kind == StressKind::AnodeSupplyResistance) {
            if (const std::optional<SourcedValue> value =
                    presetRating(*preset, rating.key.kind, true)) {
                limits.setText(rating.key, ratingText(value->value));
            }
        }
    }
    const QString part = QString::fromStdString(preset->part);
    const auto mark = [this](const QString& key, const QString& message) {
        // The field may not be on screen, as only the selected section's elements have one.
        // Nothing is marked then, but the message is still listed.
        for (const auto& field : fields_) {
            if (field->edit->objectName() == key && field->problem.isEmpty()) {
                field->edit->setStyleSheet(
                    QStringLiteral("QLineEdit { border: 2px solid rgb(150, 0, 0); }"));
                field->edit->setToolTip(message);
                field->edit->setProperty("limit", true);
            }
        }
    };
    bool supplyMarked = false;
    for (const RatingLine& line :
         checkElementRatings(design_.circuit, limits, analysis_.stresses, StressSource::Formula)) {
        // Both numbers are dereferenced in the messages below, so a line lacking either is skipped
        // along with those within their limits.
        if (line.verdict != Verdict::Exceeded || !line.value || !line.limit) {
            continue;
        }
        // Only the number went into the limits, so the preset is asked again for the source to
        // quote.
        const std::optional<SourcedValue> value = presetRating(*preset, line.rating.kind, true);
        const QString source = QString::fromStdString(value ? value->source : std::string());
        if (line.rating.kind == StressKind::InputCapacitance) {
            const QString element = QString::fromStdString(design_.circuit.chain[*first].name);
            const QString message =
                tr("%1: %2 мкФ — больше, чем %3 допускает первым конденсатором (не больше %4 мкФ; "
                   "источник: %5)")
                    .arg(element, valueText(*line.value), part, valueText(*line.limit), source);
            messages.append(message);
            mark(element + QStringLiteral(".value"), message);
        } else if (line.rating.kind == StressKind::AnodeSupplyResistance && !supplyMarked) {
            // The anodes share the winding's and the anode resistance: one message says it.
            supplyMarked = true;
            const QString message =
                tr("Сопротивление в цепи заряда %1 Ом на анод меньше, чем требует %2 (не меньше "
                   "%3 Ом; источник: %4)")
                    .arg(valueText(*line.value), part, valueText(*line.limit), source);
            messages.append(message);
            mark(QStringLiteral("transformer.resistance"), message);
        }
    }
    return messages;
}

// Runs on every keystroke and leaves the fields' texts alone. The analysis comes first because the
// limits, the views and the ratings tab all read it; the signal comes last, so its listeners find
// the new analysis in place and the design already written back.
void SupplyWindow::recompute() {
    AnalysisOptions options;
    // The analysis takes a single harmonic frequency, that of the first load. With no loads the
    // options keep their default.
    if (!design_.circuit.loads.empty()) {
        options.harmonicFrequency = loadFrequency(design_, design_.circuit.loads.front().name);
    }
    // Kept because refreshRatings compares its frequency with the one the table was last filled
    // for, and renews the stresses when they differ.
    options_ = options;
    analysis_ = analyseSupply(design_.circuit, options);
    QStringList problems;
    for (const SupplyProblem& problem : analysis_.problems) {
        problems.append(supplyProblemText(problem));
    }
    // A circuit without a load is still analysed and drawn; this only adds a message. An empty
    // chain is not reported here.
    if (!design_.circuit.chain.empty() && !hasAnyLoad(design_.circuit)) {
        problems.append(tr("Схема ничего не питает: задайте ток нагрузки хотя бы одного узла."));
    }
    problems.append(rectifierLimitMessages());
    chainMessages_->setText(problems.join(QLatin1Char('\n')));
    chainMessages_->setVisible(!problems.isEmpty());
    followLabel_->setText(design_.followsMainWindow
                              ? tr("Следует за главным окном: изменения там видны здесь")
                              : tr("Своя схема"));
    estimate_->showEstimate(design_, analysis_);
    schematic_->showDesign(design_, analysis_);
    refreshRatings();
    writeBack();
    emit designChanged();
}

}  // namespace kivet
