// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_window_qt.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ratings/ratings_design.h"
#include "resources/dialog_template.h"
#include "state/field_text.h"
#include "supply/seed_circuit.h"
#include "supply/supply_checks_tabs_qt.h"
#include "supply/supply_estimate_qt.h"
#include "supply/supply_schematic_qt.h"
#include "ui/dialog_builder_qt.h"
#include "ui/done_edit_step_qt.h"
#include "ui/record_watch_qt.h"

namespace kivet {

namespace {

// Runs the supply window: it keeps design_, turns input into undo steps and keeps the design in
// line with the main window's record. Typing goes through fieldEdited, which changes design_ at
// once, and fieldCommitted, which makes one step of the whole typing; other changes go through
// edit() and setDesign. While followsMainWindow is set, the circuit is drawn from record_, and
// fields linked to the record write to it. editStart_, recordStart_ and checksStart_ hold the
// state before an uncommitted change and are dropped whenever setDesign installs a design.
// writeBack copies the result to the design given to useDesign.
const QColor kWarningText(150, 0, 0);

// The empty template leaves the switch for the return at the end, which also serves a value
// outside the enumeration.
QString templateText(SupplyTemplate which) {
    switch (which) {
        case SupplyTemplate::MainWindow:
            return SupplyWindow::tr("Из главного окна");
        case SupplyTemplate::CapacitorInput5U4GB:
            return SupplyWindow::tr("5U4GB, ёмкостный вход: C–L–C и два R–C");
        case SupplyTemplate::ChokeInputGZ34:
            return SupplyWindow::tr("GZ34, дроссельный вход: L–C и два R–C");
        case SupplyTemplate::SiliconBridge:
            return SupplyWindow::tr("Кремниевый мост: C–R–C–R–C");
        case SupplyTemplate::Empty:
            break;
    }
    return SupplyWindow::tr("Пустая схема");
}

// Sets the order of the template box. The box stores the enumeration value with the text, so the
// order here can change freely.
constexpr SupplyTemplate kTemplates[] = {
    SupplyTemplate::MainWindow,     SupplyTemplate::CapacitorInput5U4GB,
    SupplyTemplate::ChokeInputGZ34, SupplyTemplate::SiliconBridge,
    SupplyTemplate::Empty,
};

// The fields of the main window's design that are the record's own values, with the factor from
// the field's unit to the record's: an edit of one of them, while the design follows the main
// window, is an edit of the record.
struct RecordLink {
    const char* element;  // the seed's part, or nullptr for the mains
    const char* value;    // the field's key after the element's name
    // A pointer to member lets one loop read, compare or restore the linked floats of whichever
    // DesignState it is given.
    float DesignState::*member;
    // Multiplies the typed number: 47 in a field with the scale 1e-6 becomes 0.000047 in the
    // record.
    double scale;
};
// fieldCommitted and restoreRecord walk this same table, so a field added here is also compared
// and undone. A field that writes to the record without a row here would be left out of undo.
constexpr RecordLink kRecordLinks[] = {
    {nullptr, "mains.voltage", &DesignState::voltage, 1.0},
    {nullptr, "mains.frequency", &DesignState::mainsFrequency, 1.0},
    {kSeedChoke, ".value", &DesignState::inductance, 1.0},
    {kSeedCapacitor, ".value", &DesignState::capacitance, 1e-6},
    {kSeedOutputNode, ".load", &DesignState::quiescentCurrent, 1e-3},
    {kSeedOutputNode, ".harmonic", &DesignState::harmonicAmplitude, 1e-3},
};

// The key is the object name that addField gave the input, put together here from the element's
// name and the suffix. A null result means the field belongs to the design alone.
const RecordLink* recordLink(const QString& key) {
    for (const RecordLink& link : kRecordLinks) {
        const QString name = link.element != nullptr
                                 ? QString::fromLatin1(link.element) + QLatin1String(link.value)
                                 : QString::fromLatin1(link.value);
        if (name == key) {
            return &link;
        }
    }
    return nullptr;
}

}  // namespace

// The order matters: the presets are loaded before buildLayout, which lists them, and the undo
// stack exists before its actions are made. refreshAll needs the widgets, and the checks tabs are
// built last, on a window that is already filled.
SupplyWindow::SupplyWindow(DesignState& record, const RatingsDesign& ratings, QWidget* owner)
    : QWidget(owner, Qt::Window),
      record_(record),
      ratings_(ratings),
      presets_(loadPresetLibrary()),
      catalogue_(loadCatalogueLibrary()) {
    setWindowTitle(tr("Блок питания"));
    const DialogTemplate& mainTemplate = mainDialogTemplate();
    setFont(templateFont(mainTemplate.fontFamily, mainTemplate.fontPointSize));
    undo_ = new QUndoStack(this);
    design_ = supplyTemplate(SupplyTemplate::MainWindow, record_, ratings_.rectifier,
                             halfWinding(ratings_.ratings));
    buildLayout();
    connect(&RecordWatch::instance(), &RecordWatch::changed, this,
            [this](const DesignState* changed) {
                // The signal is shared between records, so the address decides whether the change
                // concerns this window.
                if (changed == &record_) {
                    recordChanged();
                }
            });
    refreshAll();
    checksTabs_ = new SupplyChecksTabs(*this);
    const QRect screenArea = screen()->availableGeometry();
    // The preferred size is cut to the screen less 40 pixels each way. With 1280 by 720 available,
    // the window opens at 1240 by 680.
    resize(std::min(1240, screenArea.width() - 40), std::min(760, screenArea.height() - 40));
}

// The fields go after this window's own part is gone; what they send on their way out (a focus
// lost ends an edit) must not reach it.
SupplyWindow::~SupplyWindow() {
    // Built from this window, so it is deleted while the window's members still exist.
    delete checksTabs_;
    // The child widgets are deleted by the QWidget base, after fields_ and the other members are
    // destroyed. The connected lambdas hold raw Field pointers, so a late editingFinished would
    // otherwise reach freed memory.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->disconnect(this);
        edit->removeEventFilter(this);
    }
}

// Creates the widgets and their connections without filling in values. The undo actions come from
// undo_, which must exist by now.
void SupplyWindow::buildLayout() {
    templateBox_ = new QComboBox(this);
    templateBox_->setObjectName(QStringLiteral("supply.template"));
    for (const SupplyTemplate which : kTemplates) {
        templateBox_->addItem(templateText(which), static_cast<int>(which));
    }
    auto* startButton = new QPushButton(tr("Начать с шаблона"), this);
    connect(startButton, &QPushButton::clicked, this, &SupplyWindow::applyTemplate);
    followLabel_ = new QLabel(this);
    QAction* undoAction = undo_->createUndoAction(this, tr("Отменить"));
    undoAction->setShortcuts(QKeySequence::Undo);
    QAction* redoAction = undo_->createRedoAction(this, tr("Повторить"));
    // Ctrl+Shift+Z is listed beside the platform's own redo keys; eventFilter accepts the same
    // combination.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
    // The actions are added to the window itself, so that their shortcuts work without a menu.
    addAction(undoAction);
    addAction(redoAction);
    auto* undoButton = new QToolButton(this);
    undoButton->setDefaultAction(undoAction);
    auto* redoButton = new QToolButton(this);
    redoButton->setDefaultAction(redoAction);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Шаблон:"), this));
    top->addWidget(templateBox_);
    top->addWidget(startButton);
    top->addWidget(followLabel_, 1);
    top->addWidget(undoButton);
    top->addWidget(redoButton);

    auto* editor = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->addWidget(buildTransformer());
    editorLayout->addWidget(buildRectifier());
    editorLayout->addWidget(buildChain());
    editorLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(editor);
    scroll->setWidgetResizable(true);
    // The size hint is read after the three groups are in the layout; earlier it would not include
    // them.
    scroll->setMinimumWidth(editor->sizeHint().width() + 24);

    schematic_ = new SupplySchematic(this);
    connect(schematic_, &SupplySchematic::elementClicked, this, &SupplyWindow::selectElement);
    estimate_ = new SupplyEstimateView(this);
    panels_ = new QTabWidget(this);
    panels_->addTab(estimate_, tr("Оценка"));
    panels_->addTab(buildRatings(), tr("Элементы"));
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(schematic_);
    right->addWidget(panels_);
    // Extra height goes to the panels, and below, extra width goes to the right-hand side.
    right->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(scroll);
    split->addWidget(right);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
}

// Ties an input to a getter and a setter and records the rules fieldEdited checks. The widget
// belongs to the grid's parent and the Field to fields_. The key becomes the object name, by which
// field() and recordLink find the input, so it should be unique. The input is left blank here.
QLineEdit* SupplyWindow::addField(QGridLayout* grid, int row, const QString& key,
                                  const QString& label, const QString& unit,
                                  std::function<std::optional<double>()> get,
                                  std::function<void(std::optional<double>)> set, bool optional,
                                  bool allowZero, QLabel* messages) {
    auto field = std::make_unique<Field>();
    // The grid must already be installed on a widget, or there is no parent for the input and its
    // labels.
    QWidget* parent = grid->parentWidget();
    field->edit = new QLineEdit(parent);
    field->edit->setObjectName(key);
    field->edit->setMaximumWidth(110);
    // Lets eventFilter take the undo and redo keys before the line edit handles them as its own
    // text undo.
    field->edit->installEventFilter(this);
    if (optional) {
        field->edit->setPlaceholderText(tr("нет"));
    }
    field->name = label;
    field->get = std::move(get);
    field->set = std::move(set);
    field->optional = optional;
    field->allowZero = allowZero;
    field->messages = messages;
    // The lambdas keep this raw pointer. It stays valid when fields_ grows, because the vector
    // moves the unique_ptr and not the Field it owns.
    Field* raw = field.get();
    // textEdited is sent for the user's typing and not for setText, so a refresh that writes the
    // text does not count as an edit.
    connect(field->edit, &QLineEdit::textEdited, this, [this, raw] { fieldEdited(*raw); });
    connect(field->edit, &QLineEdit::editingFinished, this, [this, raw] { fieldCommitted(*raw); });
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(field->edit, row, 1);
    grid->addWidget(new QLabel(unit, parent), row, 2);
    QLineEdit* edit = field->edit;
    fields_.push_back(std::move(field));
    return edit;
}

// Checks the text at every keystroke and, if it is valid, puts it into the design at once. No undo
// step is made here; the state before the first accepted keystroke is kept for fieldCommitted.
void SupplyWindow::fieldEdited(Field& field) {
    const QString text = field.edit->text().trimmed();
    std::optional<double> value;
    QString problem;
    if (text.isEmpty()) {
        if (!field.optional) {
            problem = tr("нужно значение");
        }
    } else {
        const double number = readWholeFieldNumber(text.toStdString());
        // A result that is not finite stands for text that could not be read, so infinity is
        // refused along with it.
        if (!std::isfinite(number)) {
            problem = tr("«%1» — не число").arg(text);
        } else if (number < 0.0 || (number == 0.0 && !field.allowZero)) {
            problem =
                field.allowZero ? tr("не может быть отрицательным") : tr("должно быть больше нуля");
        } else {
            value = number;
        }
    }
    // Called with an empty problem too, which removes the mark left by an earlier keystroke.
    showFieldProblem(field, problem);
    // A refused text leaves the last accepted value in place: after 5 and then 5x the design still
    // holds 5.
    if (!problem.isEmpty()) {
        return;
    }
    // Taken once per typing and before set runs, so that typing 120 gives one step back to the old
    // value and not to 1 or 12. The record is kept as well, since a linked field changes it.
    if (!editStart_) {
        editStart_ = design_;
        recordStart_ = record_;
    }
    field.set(value);
    // The link counts only while the design follows the main window. In a design of its own, the
    // same key changes the design alone.
    const RecordLink* link =
        design_.followsMainWindow ? recordLink(field.edit->objectName()) : nullptr;
    if (link != nullptr) {
        // The main window's design stays the main window's: the record takes the value, as a
        // float as it keeps it, and the chain is drawn from the record again.
        record_.*link->member = toFloat32(value.value_or(0.0) * link->scale);
        // Only the circuit is replaced, so the checks and labels stay. This also overwrites what
        // set stored as a double with the record's value, rounded to float.
        design_.circuit = supplyTemplate(SupplyTemplate::MainWindow, record_, ratings_.rectifier,
                                         halfWinding(ratings_.ratings))
                              .circuit;
    } else {
        // A value the record cannot hold makes the design independent; otherwise the next change
        // of the record would draw over it.
        design_.followsMainWindow = false;
    }
    recompute();
}

// Copies the linked members alone, so undoing a step here does not take back other changes made to
// the record meanwhile.
void SupplyWindow::restoreRecord(const DesignState& from) {
    for (const RecordLink& link : kRecordLinks) {
        record_.*link.member = from.*link.member;
    }
}

// Makes one undo step of the typing since editStart_ was taken. Without a pending start it does
// nothing, so pressing Enter and then leaving the field, or passing through it with Tab, adds no
// step.
void SupplyWindow::fieldCommitted(Field& /*field*/) {
    if (!editStart_) {
        return;
    }
    // Copied out before the resets, since the undo step needs both states after the members are
    // cleared.
    const SupplyDesign before = *editStart_;
    const DesignState recordBefore = recordStart_.value_or(record_);
    editStart_.reset();
    recordStart_.reset();
    bool recordEdited = false;
    // The bits are compared and not the numbers: a NaN that has not changed counts as equal, and a
    // change from 0 to -0 counts as a change.
    for (const RecordLink& link : kRecordLinks) {
        recordEdited = recordEdited || std::bit_cast<std::uint32_t>(recordBefore.*link.member) !=
                                           std::bit_cast<std::uint32_t>(record_.*link.member);
    }
    // Typing a value and then the old one again ends here without a step.
    if (before == design_ && !recordEdited) {
        return;
    }
    const SupplyDesign after = design_;
    const DesignState recordAfter = record_;
    const auto selected = selectedSection();
    undo_->push(new DoneEditStep(
        tr("изменение значения"),
        [this, before, recordBefore, recordEdited, selected] {
            // The record goes back before setDesign runs, because setDesign draws a following
            // design's circuit from record_. In the other order it would draw the values being
            // undone.
            if (recordEdited) {
                restoreRecord(recordBefore);
            }
            setDesign(before, selected);
        },
        [this, after, recordAfter, recordEdited, selected] {
            if (recordEdited) {
                restoreRecord(recordAfter);
            }
            setDesign(after, selected);
        }));
    // Typing changed design_ without going through setDesign, so the section list is brought up to
    // date here.
    refreshSectionList();
}

void SupplyWindow::showFieldProblem(Field& field, const QString& problem) {
    // The text is stored in the field because updateMessages gathers it from there.
    field.problem = problem;
    if (problem.isEmpty()) {
        field.edit->setStyleSheet(QString());
        field.edit->setToolTip(QString());
    } else {
        // name() gives the colour as #960000, the form a style sheet takes.
        field.edit->setStyleSheet(
            QStringLiteral("QLineEdit { border: 2px solid %1; }").arg(kWarningText.name()));
        field.edit->setToolTip(problem);
    }
    updateMessages(field.messages);
}

// Builds the text anew from the fields that share the label, so correcting one of two bad values
// leaves the other's line standing.
void SupplyWindow::updateMessages(QLabel* messages) {
    QStringList lines;
    for (const auto& field : fields_) {
        if (field->messages == messages && !field->problem.isEmpty()) {
            lines.append(tr("%1: %2").arg(field->name, field->problem));
        }
    }
    messages->setText(lines.join(QLatin1Char('\n')));
    messages->setVisible(!lines.isEmpty());
}

bool SupplyWindow::eventFilter(QObject* watched, QEvent* event) {
    // Both event types are delivered as a QKeyEvent, which makes the cast below valid.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool isUndo = key->matches(QKeySequence::Undo);
        const bool isRedo =
            key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
        if (isUndo || isRedo) {
            // Accepting the override tells Qt to send the key as an ordinary KeyPress instead of
            // firing the window's shortcut. The key then comes back to this filter and is handled
            // below.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // What is being typed is committed first, so that it is the step undone.
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                for (const auto& field : fields_) {
                    if (field->edit == edit) {
                        // A field with nothing pending is left unchanged by this call, so undo
                        // then takes the previous step.
                        fieldCommitted(*field);
                    }
                }
            }
            if (isRedo) {
                undo_->redo();
            } else {
                undo_->undo();
            }
            // Stops the key here, so the line edit does not also undo its own text.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The common way for a change that is not typed into a number field. The change works on a copy,
// and design_ is replaced only when the copy differs. It is called before edit() returns, so
// callers may capture locals by reference.
void SupplyWindow::edit(const QString& text, const std::function<void(SupplyDesign&)>& change) {
    if (editStart_) {
        // A field typed in and not yet committed is its own step before this one.
        for (const auto& field : fields_) {
            if (field->edit->hasFocus()) {
                fieldCommitted(*field);
            }
        }
        // fieldCommitted clears these itself; the reset covers the case that no field had the
        // focus, so an old start cannot leak into a later step.
        editStart_.reset();
        recordStart_.reset();
    }
    // Read after the pending field is committed, so this step starts from the typed value.
    const SupplyDesign before = design_;
    SupplyDesign after = design_;
    change(after);
    // The change is the window's own, so the circuit must no longer be drawn from the record;
    // setDesign would otherwise replace it at once.
    after.followsMainWindow = false;
    if (after == before) {
        return;
    }
    const auto selected = selectedSection();
    undo_->push(new DoneEditStep(
        text, [this, before, selected] { setDesign(before, selected); },
        [this, after, selected] { setDesign(after, selected); }));
    setDesign(after, selected);
}

// Takes the checks as they are typed. Calls without committed update the design and keep the first
// state; the committed call makes one step of them, so three keystrokes and a commit are undone
// together. followsMainWindow stays as it was, since the circuit is not touched.
void SupplyWindow::editChecks(const SupplyChecks& checks, bool committed) {
    if (!checksStart_ && checks == design_.checks) {
        // A field left with nothing typed in it (a focus moving on, also while another design
        // is being opened) has nothing to write.
        return;
    }
    if (!checksStart_) {
        checksStart_ = design_;
    }
    design_.checks = checks;
    if (committed) {
        const SupplyDesign before = *checksStart_;
        checksStart_.reset();
        if (!(before == design_)) {
            const SupplyDesign after = design_;
            const auto selected = selectedSection();
            undo_->push(new DoneEditStep(
                tr("проверки"), [this, before, selected] { setDesign(before, selected); },
                [this, after, selected] { setDesign(after, selected); }));
        }
    }
    // Runs for uncommitted typing too, so the design given to useDesign keeps up with the input.
    writeBack();
}

// Installs a whole design; undo, redo, templates and opened designs come through here. Pending
// typing is dropped, because its start belongs to the design being replaced.
void SupplyWindow::setDesign(const SupplyDesign& design, std::optional<std::size_t> selected) {
    editStart_.reset();
    checksStart_.reset();
    recordStart_.reset();
    design_ = design;
    // A stored design may carry a circuit drawn from an older record, so it is drawn again from
    // the present one. The other parts of the design are kept.
    if (design_.followsMainWindow) {
        const SupplyDesign seed = supplyTemplate(SupplyTemplate::MainWindow, record_,
                                                 ratings_.rectifier, halfWinding(ratings_.ratings));
        design_.circuit = seed.circuit;
    }
    refreshAll();
    // The new chain may be shorter than the row remembered: row 3 is not restored in a list of
    // three.
    if (selected && static_cast<int>(*selected) < sectionList_->count()) {
        refreshing_ = true;
        sectionList_->setCurrentRow(static_cast<int>(*selected));
        refreshing_ = false;
        rebuildSectionFields();
    }
}

// Does not use edit(), which would clear followsMainWindow on the chosen design. No row is
// restored, because rows of the old chain mean nothing in the new one.
void SupplyWindow::applyTemplate() {
    const auto which = static_cast<SupplyTemplate>(templateBox_->currentData().toInt());
    SupplyDesign chosen =
        supplyTemplate(which, record_, ratings_.rectifier, halfWinding(ratings_.ratings));
    const SupplyDesign before = design_;
    if (chosen == before) {
        return;
    }
    undo_->push(new DoneEditStep(
        tr("шаблон"), [this, before] { setDesign(before, std::nullopt); },
        [this, chosen] { setDesign(chosen, std::nullopt); }));
    setDesign(chosen, std::nullopt);
}

void SupplyWindow::choosePreset(int index) {
    const int presetIndex = presetBox_->itemData(index).toInt();
    if (presetIndex < 0) {
        // Going back to typed values drops the part's name and keeps its numbers as a starting
        // point.
        edit(tr("кенотрон"), [](SupplyDesign& d) { d.rectifierPart.clear(); });
        return;
    }
    // at() throws for an index outside the table instead of reading past its end.
    const RectifierPreset& preset =
        presets_.table.presets.at(static_cast<std::size_t>(presetIndex));
    double voltage = 0.0;
    double current = 0.0;
    // A stated drop at a stated current is preferred; the valve constant is used when either is
    // absent.
    if (preset.dropVoltage && preset.dropCurrent) {
        voltage = preset.dropVoltage->value;
        current = preset.dropCurrent->value;
    } else {
        // The part's law as its drop at a typical anode current.
        for (const ModelPreset& model : preset.models) {
            if (model.valveConstant) {
                current = 0.25;
                // Turns the constant into the pair the model stores. By the law I = K·U^1.5, a
                // constant of 0.002 at 0.25 A gives 125^(2/3) = 25 V. The first model with a
                // constant decides.
                voltage = valveLawDrop(*model.valveConstant, current);
                break;
            }
        }
    }
    // The model kind, both numbers and the name change in one step, so undo cannot leave the name
    // beside another part's numbers.
    edit(tr("кенотрон"), [&](SupplyDesign& d) {
        d.circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
        d.circuit.rectifier.model.dropVoltage = voltage;
        d.circuit.rectifier.model.dropCurrent = current;
        d.rectifierPart = preset.part;
    });
}

// The window works on its own copy and keeps a pointer to the caller's design for writeBack, so
// that object must live as long as the window uses it. The undo steps hold states of the former
// design and are cleared before the new one is installed.
void SupplyWindow::useDesign(SupplyDesign& design, std::function<void()> changed) {
    settings_ = &design;
    changed_ = std::move(changed);
    undo_->clear();
    setDesign(design, std::nullopt);
}

void SupplyWindow::applyCandidate(const SupplyDesign& candidate) {
    // The candidate's checks are not taken over: the user's own stay in force for the new circuit.
    edit(tr("синтезированная схема"), [&candidate](SupplyDesign& d) {
        d.circuit = candidate.circuit;
        d.labels = candidate.labels;
        d.rectifierPart = candidate.rectifierPart;
    });
}

void SupplyWindow::addPanel(QWidget* panel, const QString& title) {
    panels_->addTab(panel, title);
}

// Searches the number fields by object name first, then the section's container; returns null when
// neither has the key.
QLineEdit* SupplyWindow::field(const QString& key) const {
    for (const auto& each : fields_) {
        if (each->edit->objectName() == key) {
            return each->edit;
        }
    }
    // The node's name is no number field, but a field of the section all the same.
    const QList<QLineEdit*> named = sectionFields_->findChildren<QLineEdit*>(key);
    return named.isEmpty() ? nullptr : named.front();
}

std::optional<std::size_t> SupplyWindow::selectedSection() const {
    const int row = sectionList_->currentRow();
    // Qt gives -1 for no current row, which becomes nullopt and not a huge unsigned index.
    return row >= 0 ? std::optional(static_cast<std::size_t>(row)) : std::nullopt;
}

// Finds the section that holds the named element, selects it and puts the cursor in the element's
// value. A name that is not in the chain changes nothing.
void SupplyWindow::selectElement(const QString& name) {
    const std::vector<ChainSection> sections = chainSections(design_.circuit);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // A section covers a run of chain elements: with first 2 and count 2 it holds elements 2
        // and 3.
        for (std::size_t e = sections[i].first; e < sections[i].first + sections[i].count; ++e) {
            if (QString::fromStdString(design_.circuit.chain[e].name) == name) {
                // A changed row makes currentRowChanged rebuild the section's fields at once, so
                // the value input looked up next exists. It must therefore come before field().
                sectionList_->setCurrentRow(static_cast<int>(i));
                if (QLineEdit* value = field(name + QStringLiteral(".value"))) {
                    value->setFocus(Qt::MouseFocusReason);
                    value->selectAll();
                }
                return;
            }
        }
    }
}

// An independent design ignores the record.
void SupplyWindow::recordChanged() {
    if (design_.followsMainWindow) {
        // The section holds what the window last wrote, unless a design file has just been read
        // into it (its record first, then its sections): then the file's checks and names are
        // the ones to keep, not the design this window showed before.
        setDesign(settings_ != nullptr ? *settings_ : design_, selectedSection());
    }
}

void SupplyWindow::writeBack() {
    // Null until useDesign is called; before that there is no place to write to. The copy is made
    // before changed_ runs, so the listener sees the new values.
    if (settings_ != nullptr) {
        *settings_ = design_;
        if (changed_) {
            changed_();
        }
    }
}

}  // namespace kivet
