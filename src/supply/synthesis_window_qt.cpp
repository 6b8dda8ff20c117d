// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_window_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <string>

#include "supply/synthesis_window_state_qt.h"

namespace kivet {

namespace {

// Builds the form in which a supply design search is set up, and carries its contents between the
// widgets and a SynthesisEntries value. The constructor loads the offered parts, builds both panes
// and fills in default entries through setEntries. After that a change in a widget leads to
// checkEntries, which reads the form back with readEntries, stores it in the current design if it
// differs, and marks the fields that entryProblems complains about. Constant tables tie widgets to
// entry members, so the order of columns, list rows and combo items must match them. The loading_
// flag holds checkEntries back while setEntries is filling the form.
enum NodeColumn {
    kName,
    kVoltage,
    kCurrent,
    kTolerance,
    kRipple,
    kHum,
    kRejection,
    kClearFrom,
    kClearTo,
    kSeries,
    kOptional,
    kNodeColumns
};

// The typed texts by the key of their field, one table for both ways.
struct TextEntry {
    // Also the object name that addEdit gives the line edit, by which field finds it again.
    const char* key;
    // A pointer to member, so one row serves setEntries for writing the text out and readEntries
    // for taking it back.
    std::string SynthesisEntries::*member;
};
// Each key here needs an addEdit call with the same spelling in buildTargets: setEntries and
// readEntries use what field returns without testing it for null. A new text field therefore takes
// a member, a row here and an edit in the form.
constexpr TextEntry kTextEntries[] = {
    {"mains.frequency", &SynthesisEntries::frequency},
    {"capacitors.lowest", &SynthesisEntries::capacitorLowest},
    {"capacitors.highest", &SynthesisEntries::capacitorHighest},
    {"capacitors.voltages", &SynthesisEntries::capacitorVoltages},
    {"resistors.lowest", &SynthesisEntries::resistorLowest},
    {"resistors.highest", &SynthesisEntries::resistorHighest},
    {"resistors.powers", &SynthesisEntries::resistorPowers},
    {"chokes.lowest", &SynthesisEntries::chokeLowest},
    {"chokes.highest", &SynthesisEntries::chokeHighest},
    {"chokes.ohmPerHenry", &SynthesisEntries::chokeOhmPerHenry},
    {"winding.lowest", &SynthesisEntries::windingLowest},
    {"winding.highest", &SynthesisEntries::windingHighest},
    {"winding.step", &SynthesisEntries::windingStep},
    {"winding.resistance", &SynthesisEntries::windingResistance},
    {"margins.rating", &SynthesisEntries::ratingMargin},
    {"margins.critical", &SynthesisEntries::criticalMargin},
};

// The node table's cells, in its columns' order.
constexpr std::string NodeTargetEntry::*kNodeCells[] = {
    &NodeTargetEntry::name,      &NodeTargetEntry::voltage,   &NodeTargetEntry::current,
    &NodeTargetEntry::tolerance, &NodeTargetEntry::ripple,    &NodeTargetEntry::hum,
    &NodeTargetEntry::rejection, &NodeTargetEntry::clearFrom, &NodeTargetEntry::clearTo,
};
// The text columns must come first in NodeColumn, because a column number below kSeries is used
// directly as an index here. Nine cells match kSeries, which is 9. Only the count is checked, so
// two swapped entries would compile and put texts in the wrong columns.
static_assert(std::size(kNodeCells) == kSeries);

// In the order of the rows of measures_, whose items carry no data of their own: row 2, for
// instance, stands for TransformerVoltAmperes. A row added to the list needs its entry here, or
// the index would run past the end.
constexpr SynthesisMeasure kMeasures[] = {
    SynthesisMeasure::CapacitorEnergy, SynthesisMeasure::ChokeEnergy,
    SynthesisMeasure::TransformerVoltAmperes, SynthesisMeasure::PartCount};
// In the order of the E6, E12, E24 items that the three series boxes share.
constexpr ESeries kSeriesChoices[] = {ESeries::E6, ESeries::E12, ESeries::E24};
// In the order of the items addNodeRow puts into each row's series box.
constexpr SeriesChoice kElementChoices[] = {SeriesChoice::Resistor, SeriesChoice::Choke,
                                            SeriesChoice::Either};
// In the order of the items of input_.
constexpr InputChoice kInputChoices[] = {InputChoice::Capacitor, InputChoice::Choke,
                                         InputChoice::Either};

// Finds the combo index that shows a value: SeriesChoice::Choke in kElementChoices gives 1. A
// value not in the table gives 0, so the box shows its first item instead of going blank. The
// array's length is deduced, so a longer table needs no change here.
template <typename Enum, std::size_t N>
int indexOf(const Enum (&choices)[N], Enum value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (choices[i] == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The way back from indexOf: index 2 in kSeriesChoices gives E24. A null box, or the -1 a combo
// box reports with nothing selected, gives the first choice. The null case matters for node rows,
// where the box comes from a qobject_cast.
template <typename Enum, std::size_t N>
Enum choiceAt(const Enum (&choices)[N], const QComboBox* box) {
    const int index = box != nullptr ? box->currentIndex() : 0;
    return choices[index >= 0 && index < static_cast<int>(N) ? index : 0];
}

// Checks the parts named, by the name each item holds; a name no item holds gets an item of its
// own, marked as offered by no parts file, so that it is seen and kept until unchecked.
void checkNames(QListWidget* list, const std::vector<std::string>& names) {
    // Items added for unknown names by an earlier call go first, or they would pile up from one
    // load to the next. The loop runs backwards because taking a row out shifts the rows after it.
    for (int i = list->count() - 1; i >= 0; --i) {
        // Items made by namedItem never set this role, and its missing value reads as false, so
        // they stay.
        if (list->item(i)->data(Qt::UserRole + 1).toBool()) {
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete list->takeItem(i);
        }
    }
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const std::string name = item->data(Qt::UserRole).toString().toStdString();
        const bool named = std::find(names.begin(), names.end(), name) != names.end();
        // Written for both outcomes, so that checks left from the entries shown before are cleared
        // as well.
        item->setCheckState(named ? Qt::Checked : Qt::Unchecked);
    }
    // The list is searched afresh for each name, items just added included, so an unknown name
    // given twice still gets a single item.
    for (const std::string& name : names) {
        bool found = false;
        for (int i = 0; i < list->count() && !found; ++i) {
            found = list->item(i)->data(Qt::UserRole).toString().toStdString() == name;
        }
        if (!found) {
            auto* item = new QListWidgetItem(
                SynthesisWindow::tr("%1 — нет в файлах деталей").arg(QString::fromStdString(name)));
            item->setData(Qt::UserRole, QString::fromStdString(name));
            item->setData(Qt::UserRole + 1, true);
            // Checked from the start, so that checkedNames returns the name and it survives
            // loading and reading back.
            item->setCheckState(Qt::Checked);
            list->addItem(item);
        }
    }
}

// Takes the name from the item's data, not from its visible text, which also holds the source or
// ratings. The names come in the order of the list, whatever order checkNames was given.
std::vector<std::string> checkedNames(const QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) {
            names.push_back(list->item(i)->data(Qt::UserRole).toString().toStdString());
        }
    }
    return names;
}

// The item belongs to nobody until the caller adds it to a list. Setting a check state is what
// makes the list draw a check box, and doing so before the item is added sends no itemChanged.
QListWidgetItem* namedItem(const QString& text, const std::string& name) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QString::fromStdString(name));
    item->setCheckState(Qt::Unchecked);
    return item;
}

// Sets or clears a mark with the same call: an empty text removes both the colour and the tooltip.
// The style has no selector, so it also reaches child widgets, and a mark on the node table tints
// its cells too. Neither setter changes the widget's contents, so marking from within checkEntries
// does not call it again.
void markProblem(QWidget* widget, const QString& text) {
    widget->setStyleSheet(text.isEmpty() ? QString()
                                         : QStringLiteral("background-color: #ffd6d6;"));
    widget->setToolTip(text);
}

}  // namespace

SynthesisWindow::SynthesisWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), state_(std::make_unique<State>()) {
    // Must come before buildTargets, which fills its part lists from what is loaded here.
    state_->offered = loadOfferedParts();
    setWindowTitle(tr("Синтез блока питания"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildTargets());
    splitter->addWidget(scroll);
    splitter->addWidget(buildResults());
    splitter->setStretchFactor(1, 1);
    // The two widths add up to the window's 1280. With the stretch factor above, extra width goes
    // to the results.
    splitter->setSizes({600, 680});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(1280, 800);
    // Only possible once both panes stand in the window, since setEntries looks up two check boxes
    // with findChild, which searches the window's children. It also runs the first check, so a
    // fresh window already shows its problems.
    setEntries(SynthesisEntries{});
    showFound();
}

SynthesisWindow::~SynthesisWindow() {
    // The worker's queued calls name this window: it is stopped and joined before the window's
    // members go.
    worker_.request_stop();
    // If no thread is held there is nothing to wait for, and join would throw.
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Makes a line edit that is known by its key and checked at every change. It has no parent yet;
// the form layout that receives it gives it one. Keys must differ, as field returns the first
// match.
QLineEdit* SynthesisWindow::addEdit(const QString& key) {
    auto* edit = new QLineEdit;
    edit->setMaxLength(kSynthesisTextLimit);
    edit->setObjectName(key);
    connect(edit, &QLineEdit::textChanged, this, &SynthesisWindow::checkEntries);
    // The list does not own the edits. It holds those of the fixed form only; node cells are
    // reached through the table, so removing a row leaves no stale pointer here.
    edits_.push_back(edit);
    return edit;
}

// Searches by object name and returns null for an unknown key. Callers go on to use the result
// untested, so they may only pass keys that were given to addEdit.
QLineEdit* SynthesisWindow::field(const QString& key) const {
    for (QLineEdit* edit : edits_) {
        if (edit->objectName() == key) {
            return edit;
        }
    }
    return nullptr;
}

// Appends a row and fills it from the entry. Each widget gets its value before its signal is
// connected, so building a row sends no checkEntries while some of its cells are still missing;
// the caller runs the check when the row is complete.
void SynthesisWindow::addNodeRow(const NodeTargetEntry& entry) {
    const int row = nodes_->rowCount();
    nodes_->insertRow(row);
    // Each cell an edit field of its own, so that what is typed stays as typed, a wrong entry
    // included, and is marked where it stands.
    for (int c = 0; c < kSeries; ++c) {
        // The column number picks the member through kNodeCells, the same table readEntries uses
        // on the way back.
        auto* edit = new QLineEdit(QString::fromStdString(entry.*kNodeCells[c]));
        edit->setMaxLength(kSynthesisTextLimit);
        edit->setFrame(false);
        connect(edit, &QLineEdit::textChanged, this, &SynthesisWindow::checkEntries);
        // The table takes ownership of the widget and deletes it along with the row.
        nodes_->setCellWidget(row, c, edit);
    }
    auto* series = new QComboBox;
    series->addItems({tr("резистор"), tr("дроссель"), tr("любой")});
    series->setCurrentIndex(indexOf(kElementChoices, entry.series));
    connect(series, &QComboBox::currentIndexChanged, this, &SynthesisWindow::checkEntries);
    // A filter section the search may leave out, so that it chooses the number of sections.
    auto* optional = new QCheckBox;
    optional->setChecked(entry.optional);
    connect(optional, &QCheckBox::toggled, this, &SynthesisWindow::checkEntries);
    nodes_->setCellWidget(row, kOptional, optional);
    nodes_->setCellWidget(row, kSeries, series);
}

// Builds the left pane and sets the member pointers that setEntries, readEntries and checkEntries
// rely on. Boxes and lists are filled before their signals are connected: the first item added to
// a combo box changes its index, and checkEntries would then read widgets that do not exist yet.
// Keep that order when adding a field.
QWidget* SynthesisWindow::buildTargets() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* mains = new QGroupBox(tr("Сеть"));
    auto* mainsForm = new QFormLayout(mains);
    frequency_ = addEdit(QStringLiteral("mains.frequency"));
    mainsForm->addRow(tr("Частота, Гц"), frequency_);
    band_ = new QComboBox;
    // setEntries and readEntries count on this order: index 1 means every corner and index 0 the
    // nominal mains.
    band_->addItems(
        {tr("номинальное напряжение"), tr("все отклонения сети (−15 %, −10 %, +10 %)")});
    connect(band_, &QComboBox::currentIndexChanged, this, &SynthesisWindow::checkEntries);
    mainsForm->addRow(tr("Расчёт для"), band_);
    column->addWidget(mains);

    auto* nodeBox = new QGroupBox(tr("Узлы, от выпрямителя"));
    auto* nodeLayout = new QVBoxLayout(nodeBox);
    // Starts without rows, which come from addNodeRow. The column count is the last enumerator, so
    // the header labels below must number the same, eleven.
    nodes_ = new QTableWidget(0, kNodeColumns);
    nodes_->setObjectName(QStringLiteral("nodes"));
    nodes_->setHorizontalHeaderLabels({tr("Узел"), tr("U, В"), tr("I, мА"), tr("±, В"),
                                       tr("Пульсации, мВ разм."), tr("Фон, мВ"),
                                       tr("Подавление, дБ"), tr("Частоты нагрузки от, Гц"),
                                       tr("до, Гц"), tr("Перед узлом"), tr("Можно опустить")});
    nodes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    nodes_->setMinimumHeight(150);
    nodeLayout->addWidget(nodes_);
    auto* rowButtons = new QHBoxLayout;
    auto* addRow = new QPushButton(tr("Добавить узел"));
    auto* removeRow = new QPushButton(tr("Убрать узел"));
    // With two rows present the new node is named B3. The check is called by hand, because neither
    // inserting a row nor filling its cells sends a signal connected to it.
    connect(addRow, &QPushButton::clicked, this, [this] {
        NodeTargetEntry entry;
        entry.name = "B" + std::to_string(nodes_->rowCount() + 1);
        addNodeRow(entry);
        checkEntries();
    });
    connect(removeRow, &QPushButton::clicked, this, [this] {
        if (nodes_->rowCount() > 0) {
            // currentRow is -1 when the table has no current cell, and the last row goes then. The
            // test above keeps an empty table from reaching this with a row of -1.
            nodes_->removeRow(nodes_->currentRow() >= 0 ? nodes_->currentRow()
                                                        : nodes_->rowCount() - 1);
            checkEntries();
        }
    });
    rowButtons->addWidget(addRow);
    rowButtons->addWidget(removeRow);
    rowButtons->addStretch();
    nodeLayout->addLayout(rowButtons);
    column->addWidget(nodeBox);

    auto* rectBox = new QGroupBox(tr("Кенотроны, которые можно взять"));
    auto* rectLayout = new QVBoxLayout(rectBox);
    rectifiers_ = new QListWidget;
    rectifiers_->setObjectName(QStringLiteral("rectifiers"));
    // The text shows name and source for the reader, while the bare name is stored apart for
    // checkNames and checkedNames.
    for (const RectifierPart& r : state_->offered.parts.rectifiers) {
        rectifiers_->addItem(namedItem(
            tr("%1 — %2").arg(QString::fromStdString(r.name), QString::fromStdString(r.source)),
            r.name));
    }
    rectifiers_->setMaximumHeight(110);
    connect(rectifiers_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    rectLayout->addWidget(rectifiers_);
    auto* inputRow = new QFormLayout;
    input_ = new QComboBox;
    input_->addItems({tr("емкостной"), tr("дроссельный"), tr("любой")});
    connect(input_, &QComboBox::currentIndexChanged, this, &SynthesisWindow::checkEntries);
    inputRow->addRow(tr("Вход фильтра"), input_);
    rectLayout->addLayout(inputRow);
    column->addWidget(rectBox);

    // One list for the capacitor, resistor and free choke boxes, so that a single table,
    // kSeriesChoices, can decode all three.
    const QStringList series{QStringLiteral("E6"), QStringLiteral("E12"), QStringLiteral("E24")};
    auto* partsBox = new QGroupBox(tr("Конденсаторы и резисторы"));
    auto* parts = new QFormLayout(partsBox);
    capacitorSeries_ = new QComboBox;
    capacitorSeries_->addItems(series);
    connect(capacitorSeries_, &QComboBox::currentIndexChanged, this,
            &SynthesisWindow::checkEntries);
    parts->addRow(tr("Ряд ёмкостей"), capacitorSeries_);
    parts->addRow(tr("Ёмкость от, мкФ"), addEdit(QStringLiteral("capacitors.lowest")));
    parts->addRow(tr("до, мкФ"), addEdit(QStringLiteral("capacitors.highest")));
    parts->addRow(tr("Рабочие напряжения, В"), addEdit(QStringLiteral("capacitors.voltages")));
    resistorSeries_ = new QComboBox;
    resistorSeries_->addItems(series);
    connect(resistorSeries_, &QComboBox::currentIndexChanged, this, &SynthesisWindow::checkEntries);
    parts->addRow(tr("Ряд сопротивлений"), resistorSeries_);
    parts->addRow(tr("Сопротивление от, Ом"), addEdit(QStringLiteral("resistors.lowest")));
    parts->addRow(tr("до, Ом"), addEdit(QStringLiteral("resistors.highest")));
    parts->addRow(tr("Мощности, Вт"), addEdit(QStringLiteral("resistors.powers")));
    column->addWidget(partsBox);

    auto* chokeBox = new QGroupBox(tr("Дроссели"));
    auto* chokeLayout = new QFormLayout(chokeBox);
    chokes_ = new QListWidget;
    chokes_->setObjectName(QStringLiteral("chokes"));
    for (const SynthesisChoke& c : state_->offered.parts.chokes) {
        chokes_->addItem(namedItem(tr("%1: %2 Гн, %3 Ом — %4")
                                       .arg(QString::fromStdString(c.name))
                                       .arg(c.inductance)
                                       .arg(c.resistance)
                                       .arg(QString::fromStdString(c.source)),
                                   c.name));
    }
    chokes_->setMaximumHeight(110);
    connect(chokes_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    chokeLayout->addRow(chokes_);
    auto* freeChokes = new QCheckBox(tr("или на заказ:"));
    // The box is kept in no member: setEntries and readEntries find it by this name, so the
    // spelling must be the same in all three places.
    freeChokes->setObjectName(QStringLiteral("chokes.free"));
    connect(freeChokes, &QCheckBox::toggled, this, &SynthesisWindow::checkEntries);
    freeChokeSeries_ = new QComboBox;
    freeChokeSeries_->addItems(series);
    connect(freeChokeSeries_, &QComboBox::currentIndexChanged, this,
            &SynthesisWindow::checkEntries);
    chokeLayout->addRow(freeChokes, freeChokeSeries_);
    chokeLayout->addRow(tr("Индуктивность от, Гн"), addEdit(QStringLiteral("chokes.lowest")));
    chokeLayout->addRow(tr("до, Гн"), addEdit(QStringLiteral("chokes.highest")));
    chokeLayout->addRow(tr("Сопротивление, Ом/Гн"), addEdit(QStringLiteral("chokes.ohmPerHenry")));
    column->addWidget(chokeBox);

    auto* trBox = new QGroupBox(tr("Трансформатор"));
    auto* trLayout = new QFormLayout(trBox);
    transformers_ = new QListWidget;
    transformers_->setObjectName(QStringLiteral("transformers"));
    // The voltage shown is that of one half-winding, hence the 2× before it: a value of 300 reads
    // "2×300 В".
    for (const SynthesisTransformer& t : state_->offered.parts.transformers) {
        transformers_->addItem(namedItem(tr("%1: 2×%2 В, %3 Ом — %4")
                                             .arg(QString::fromStdString(t.name))
                                             .arg(t.halfWindingVoltage)
                                             .arg(t.resistance)
                                             .arg(QString::fromStdString(t.source)),
                                         t.name));
    }
    transformers_->setMaximumHeight(110);
    connect(transformers_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    trLayout->addRow(transformers_);
    auto* freeWinding = new QCheckBox(tr("или на заказ, половина обмотки:"));
    // Looked up by this name, in the same way as the check box for free chokes.
    freeWinding->setObjectName(QStringLiteral("winding.free"));
    connect(freeWinding, &QCheckBox::toggled, this, &SynthesisWindow::checkEntries);
    trLayout->addRow(freeWinding);
    trLayout->addRow(tr("от, В"), addEdit(QStringLiteral("winding.lowest")));
    trLayout->addRow(tr("до, В"), addEdit(QStringLiteral("winding.highest")));
    trLayout->addRow(tr("шаг, В"), addEdit(QStringLiteral("winding.step")));
    trLayout->addRow(tr("сопротивление половины, Ом"),
                     addEdit(QStringLiteral("winding.resistance")));
    column->addWidget(trBox);

    auto* marginBox = new QGroupBox(tr("Запасы и мера"));
    auto* margins = new QFormLayout(marginBox);
    margins->addRow(tr("Запас каждого номинала, %"), addEdit(QStringLiteral("margins.rating")));
    margins->addRow(tr("Запас над критической индуктивностью, %"),
                    addEdit(QStringLiteral("margins.critical")));
    measures_ = new QListWidget;
    measures_->setObjectName(QStringLiteral("measures"));
    // These labels follow the order of kMeasures, since a row's number is the only thing that
    // tells which measure it stands for.
    for (const QString& m : {tr("энергия конденсаторов ½·C·U²"), tr("дроссели L·I²"),
                             tr("мощность трансформатора, В·А"), tr("число элементов")}) {
        auto* item = new QListWidgetItem(m);
        item->setCheckState(Qt::Unchecked);
        measures_->addItem(item);
    }
    measures_->setMaximumHeight(90);
    connect(measures_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    margins->addRow(tr("Наименьшее по"), measures_);
    column->addWidget(marginBox);

    problems_ = new QLabel;
    problems_->setObjectName(QStringLiteral("problems"));
    problems_->setWordWrap(true);
    problems_->setStyleSheet(QStringLiteral("color: #b00000;"));
    column->addWidget(problems_);
    // Takes up the spare height, so that the groups stay together at the top.
    column->addStretch();
    return panel;
}

// Replaces the whole form with the given entries. Almost every setter below fires checkEntries,
// which would read a half-filled form and store the mixture in the current design, so loading_
// blocks it until everything is in place. Widgets left out here would keep the values of the
// entries shown before.
void SynthesisWindow::setEntries(const SynthesisEntries& entries) {
    loading_ = true;
    for (const TextEntry& entry : kTextEntries) {
        field(QLatin1String(entry.key))->setText(QString::fromStdString(entries.*entry.member));
    }
    band_->setCurrentIndex(entries.band == SynthesisBand::EveryCorner ? 1 : 0);
    // Dropping all rows also deletes their cell widgets, so the rows are built anew rather than
    // reused.
    nodes_->setRowCount(0);
    for (const NodeTargetEntry& node : entries.nodes) {
        addNodeRow(node);
    }
    checkNames(rectifiers_, entries.rectifiers);
    input_->setCurrentIndex(indexOf(kInputChoices, entries.input));
    capacitorSeries_->setCurrentIndex(indexOf(kSeriesChoices, entries.capacitorSeries));
    resistorSeries_->setCurrentIndex(indexOf(kSeriesChoices, entries.resistorSeries));
    checkNames(chokes_, entries.chokes);
    findChild<QCheckBox*>(QStringLiteral("chokes.free"))->setChecked(entries.freeChokes);
    freeChokeSeries_->setCurrentIndex(indexOf(kSeriesChoices, entries.freeChokeSeries));
    checkNames(transformers_, entries.transformers);
    findChild<QCheckBox*>(QStringLiteral("winding.free"))->setChecked(entries.freeWinding);
    for (int i = 0; i < measures_->count(); ++i) {
        // Only membership counts here, so the order in which the entries list their measures is
        // not shown.
        const bool chosen = std::find(entries.minimise.begin(), entries.minimise.end(),
                                      kMeasures[i]) != entries.minimise.end();
        measures_->item(i)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    // The flag must be lowered first, or the check that follows would return at once. This one
    // call stands for all those held back.
    loading_ = false;
    checkEntries();
}

// Gathers the form as typed, without parsing a number or trimming a text, so that wrong entries
// are kept and can be judged by entryProblems. It mirrors setEntries: a widget added to one needs
// its counterpart in the other, or its value is lost in reading back.
SynthesisEntries SynthesisWindow::readEntries() const {
    SynthesisEntries e;
    for (const TextEntry& entry : kTextEntries) {
        e.*entry.member = field(QLatin1String(entry.key))->text().toStdString();
    }
    e.band = band_->currentIndex() == 1 ? SynthesisBand::EveryCorner : SynthesisBand::Nominal;
    // The rows come from the table alone, whatever nodes a newly made SynthesisEntries starts
    // with.
    e.nodes.clear();
    for (int row = 0; row < nodes_->rowCount(); ++row) {
        NodeTargetEntry node;
        for (int c = 0; c < kSeries; ++c) {
            const auto* edit = qobject_cast<const QLineEdit*>(nodes_->cellWidget(row, c));
            // A cell that holds no line edit reads as an empty text.
            node.*kNodeCells[c] = edit != nullptr ? edit->text().toStdString() : std::string();
        }
        node.series = choiceAt(kElementChoices,
                               qobject_cast<const QComboBox*>(nodes_->cellWidget(row, kSeries)));
        const auto* optional = qobject_cast<const QCheckBox*>(nodes_->cellWidget(row, kOptional));
        node.optional = optional != nullptr && optional->isChecked();
        e.nodes.push_back(std::move(node));
    }
    e.rectifiers = checkedNames(rectifiers_);
    e.input = choiceAt(kInputChoices, input_);
    e.capacitorSeries = choiceAt(kSeriesChoices, capacitorSeries_);
    e.resistorSeries = choiceAt(kSeriesChoices, resistorSeries_);
    e.chokes = checkedNames(chokes_);
    e.freeChokes = findChild<QCheckBox*>(QStringLiteral("chokes.free"))->isChecked();
    e.freeChokeSeries = choiceAt(kSeriesChoices, freeChokeSeries_);
    e.transformers = checkedNames(transformers_);
    e.freeWinding = findChild<QCheckBox*>(QStringLiteral("winding.free"))->isChecked();
    // As with the nodes, cleared so that only the checked rows count. The measures are then added
    // in the order of kMeasures.
    e.minimise.clear();
    for (int i = 0; i < measures_->count(); ++i) {
        if (measures_->item(i)->checkState() == Qt::Checked) {
            e.minimise.push_back(kMeasures[i]);
        }
    }
    return e;
}

// Parses the form as it stands at the moment of the call; nothing is cached between calls.
SynthesisTargets SynthesisWindow::targets() const {
    return readTargets(readEntries(), state_->offered.parts);
}

// Asks the same function about the same form as checkEntries does, so the answer agrees with the
// marks on screen.
std::vector<SynthesisProblem> SynthesisWindow::problems() const {
    return entryProblems(readEntries(), state_->offered.parts);
}

// Runs after every change and works the whole form through again, not just the widget that
// changed, since one entry can make another wrong: a voltage, for example, is compared with the
// node before it. Its steps are to store the entries, clear the old marks, set the new ones, and
// then update the list of problems and the search button.
void SynthesisWindow::checkEntries() {
    if (loading_) {
        return;
    }
    const SynthesisEntries entries = readEntries();
    // Entries equal to those of the design are not stored, so showing a design does not by itself
    // report a change. Wrong entries are stored too, before they are checked, so that unfinished
    // typing is kept. Without a design the form is still checked.
    if (design_ != nullptr && design_->entries != entries) {
        design_->entries = entries;
        // Calling an empty std::function would throw, so the callback is optional.
        if (changed_) {
            changed_();
        }
    }
    const std::vector<SynthesisProblem> found = entryProblems(entries, state_->offered.parts);
    // All marks are taken off first, because a problem that has been solved no longer appears in
    // what was found and nothing else would remove its mark.
    for (QLineEdit* edit : edits_) {
        markProblem(edit, {});
    }
    for (QWidget* w : std::initializer_list<QWidget*>{nodes_, rectifiers_, chokes_, transformers_,
                                                      measures_, frequency_}) {
        markProblem(w, {});
    }
    const auto cellEdit = [this](int row, int column) {
        return qobject_cast<QLineEdit*>(nodes_->cellWidget(row, column));
    };
    // Cell widgets are not in edits_, so they need a pass of their own over all columns, the
    // series and optional ones included.
    for (int row = 0; row < nodes_->rowCount(); ++row) {
        for (int c = 0; c < kNodeColumns; ++c) {
            if (QWidget* cellWidget = nodes_->cellWidget(row, c)) {
                markProblem(cellWidget, {});
            }
        }
    }
    QStringList lines;
    // Where two problems fall on the same widget the later one sets its tooltip, while the label
    // at the bottom lists both.
    for (const SynthesisProblem& p : found) {
        const QString text = synthesisProblemText(p);
        lines << text;
        // Marks a group of fields together, for problems that concern a range as a whole: with an
        // empty capacitor range, both its lowest and its highest edit turn red. The text is
        // captured by reference and lives as long as this turn of the loop.
        const auto edits = [this, &text](std::initializer_list<const char*> keys) {
            for (const char* key : keys) {
                markProblem(field(QLatin1String(key)), text);
            }
        };
        switch (p.field) {
            case SynthesisField::Nodes:
                markProblem(nodes_, text);
                break;
            case SynthesisField::MainsFrequency:
                markProblem(frequency_, text);
                break;
            case SynthesisField::Rectifiers:
                markProblem(rectifiers_, text);
                break;
            case SynthesisField::CapacitorRange:
                edits({"capacitors.lowest", "capacitors.highest"});
                break;
            case SynthesisField::CapacitorVoltages:
                edits({"capacitors.voltages"});
                break;
            case SynthesisField::ResistorRange:
                edits({"resistors.lowest", "resistors.highest"});
                break;
            case SynthesisField::ResistorPowers:
                edits({"resistors.powers"});
                break;
            case SynthesisField::ChokeParts:
                markProblem(chokes_, text);
                break;
            case SynthesisField::FreeChokeRange:
                edits({"chokes.lowest", "chokes.highest", "chokes.ohmPerHenry"});
                break;
            case SynthesisField::Transformers:
                markProblem(transformers_, text);
                break;
            case SynthesisField::FreeWindingRange:
                edits({"winding.lowest", "winding.highest", "winding.step", "winding.resistance"});
                break;
            case SynthesisField::Margins:
                edits({"margins.rating", "margins.critical"});
                break;
            case SynthesisField::Measures:
                markProblem(measures_, text);
                break;
            default: {
                // A node's own field: every row of that name, in the column of the field.
                const std::vector<int> columns = [&p]() -> std::vector<int> {
                    switch (p.field) {
                        case SynthesisField::NodeName:
                            return {kName};
                        case SynthesisField::Voltage:
                            return {kVoltage};
                        case SynthesisField::Current:
                            return {kCurrent};
                        case SynthesisField::Tolerance:
                            return {kTolerance};
                        case SynthesisField::Ripple:
                            return {kRipple};
                        case SynthesisField::Hum:
                            return {kHum};
                        case SynthesisField::Rejection:
                            return {kRejection};
                        case SynthesisField::ClearOf:
                            return {kClearFrom, kClearTo};
                        case SynthesisField::Optional:
                            return {kOptional};
                        // A field without a case of its own is marked at the node's name, so that
                        // the problem still shows in the table.
                        default:
                            return {kName};
                    }
                }();
                for (int row = 0; row < nodes_->rowCount(); ++row) {
                    const QLineEdit* name = cellEdit(row, kName);
                    // The cell's text is trimmed for the comparison, so " B1 " is found for the
                    // target B1. The loop goes on after a match, and so a name used twice is
                    // marked in both rows.
                    if (name == nullptr || name->text().trimmed().toStdString() != p.target) {
                        continue;
                    }
                    for (int c : columns) {
                        if (QWidget* cellWidget = nodes_->cellWidget(row, c)) {
                            markProblem(cellWidget, text);
                        }
                    }
                }
            }
        }
    }
    // One line for each problem, in the order they were found. Without problems the joined text is
    // empty and clears the label.
    problems_->setText(lines.join(QLatin1Char('\n')));
    // The check also runs from setEntries, so the button is tested for null before use. It is
    // enabled only if no problem was found and done_ is set; either condition alone keeps it off.
    if (search_ != nullptr) {
        search_->setEnabled(found.empty() && done_);
    }
}

}  // namespace kivet
