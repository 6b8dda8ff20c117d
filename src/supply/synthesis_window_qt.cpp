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
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "state/field_text.h"
#include "supply/synthesis_window_state_qt.h"

namespace kivet {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
    kNodeColumns
};

double number(const QString& text) {
    return readWholeFieldNumber(text.toStdString());
}

std::optional<double> optionalNumber(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return number(text);
}

// A list of values one can buy, "350 450 500" or "350; 450": a word that is no number stays as
// a NaN, which the targets' checks name.
std::vector<double> numberList(const QString& text, double scale = 1.0) {
    std::vector<double> values;
    const QStringList words =
        text.split(QRegularExpression(QStringLiteral("[\\s;,]+")), Qt::SkipEmptyParts);
    values.reserve(static_cast<std::size_t>(words.size()));
    for (const QString& word : words) {
        values.push_back(number(word) * scale);
    }
    return values;
}

void markProblem(QWidget* widget, const QString& text) {
    widget->setStyleSheet(text.isEmpty() ? QString()
                                         : QStringLiteral("background-color: #ffd6d6;"));
    widget->setToolTip(text);
}

}  // namespace

SynthesisWindow::SynthesisWindow(std::function<bool()> engineBusy, QWidget* owner)
    : QWidget(owner, Qt::Window),
      engineBusy_(std::move(engineBusy)),
      state_(std::make_unique<State>()) {
    state_->offered = loadOfferedParts();
    setWindowTitle(tr("Синтез блока питания"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* scroll = new QScrollArea(splitter);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildTargets());
    splitter->addWidget(scroll);
    splitter->addWidget(buildResults());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({600, 680});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(1280, 800);
    checkEntries();
}

SynthesisWindow::~SynthesisWindow() {
    // The worker's queued calls name this window: it is stopped and joined before the window's
    // members go.
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

QLineEdit* SynthesisWindow::addEdit(const QString& key, const QString& text) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(key);
    connect(edit, &QLineEdit::textChanged, this, &SynthesisWindow::checkEntries);
    edits_.push_back(edit);
    return edit;
}

QLineEdit* SynthesisWindow::field(const QString& key) const {
    for (QLineEdit* edit : edits_) {
        if (edit->objectName() == key) {
            return edit;
        }
    }
    return nullptr;
}

void SynthesisWindow::addNodeRow(const QStringList& cells) {
    const int row = nodes_->rowCount();
    nodes_->insertRow(row);
    // Each cell an edit field of its own, so that what is typed stays as typed, a wrong entry
    // included, and is marked where it stands.
    for (int c = 0; c < kSeries; ++c) {
        auto* edit = new QLineEdit(c < cells.size() ? cells[c] : QString());
        edit->setFrame(false);
        connect(edit, &QLineEdit::textChanged, this, &SynthesisWindow::checkEntries);
        nodes_->setCellWidget(row, c, edit);
    }
    auto* series = new QComboBox;
    series->addItems({tr("резистор"), tr("дроссель"), tr("любой")});
    connect(series, &QComboBox::currentIndexChanged, this, &SynthesisWindow::checkEntries);
    nodes_->setCellWidget(row, kSeries, series);
}

QWidget* SynthesisWindow::buildTargets() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* mains = new QGroupBox(tr("Сеть"));
    auto* mainsForm = new QFormLayout(mains);
    frequency_ = addEdit(QStringLiteral("mains.frequency"), QStringLiteral("50"));
    mainsForm->addRow(tr("Частота, Гц"), frequency_);
    band_ = new QComboBox;
    band_->addItems(
        {tr("номинальное напряжение"), tr("все отклонения сети (−15 %, −10 %, +10 %)")});
    mainsForm->addRow(tr("Расчёт для"), band_);
    column->addWidget(mains);

    auto* nodeBox = new QGroupBox(tr("Узлы, от выпрямителя"));
    auto* nodeLayout = new QVBoxLayout(nodeBox);
    nodes_ = new QTableWidget(0, kNodeColumns);
    nodes_->setObjectName(QStringLiteral("nodes"));
    nodes_->setHorizontalHeaderLabels(
        {tr("Узел"), tr("U, В"), tr("I, мА"), tr("±, В"), tr("Пульсации, мВ разм."), tr("Фон, мВ"),
         tr("Подавление, дБ"), tr("Частоты нагрузки от, Гц"), tr("до, Гц"), tr("Перед узлом")});
    nodes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    nodes_->setMinimumHeight(150);
    // A three-node amplifier's supply the search meets with the 5U4GB and a free winding.
    addNodeRow({QStringLiteral("B1"), QStringLiteral("420"), QStringLiteral("120"),
                QStringLiteral("40"), QStringLiteral("15000")});
    addNodeRow({QStringLiteral("B2"), QStringLiteral("380"), QStringLiteral("20"),
                QStringLiteral("40"), QStringLiteral("500")});
    addNodeRow({QStringLiteral("B3"), QStringLiteral("330"), QStringLiteral("5"),
                QStringLiteral("40"), QStringLiteral("200")});
    nodeLayout->addWidget(nodes_);
    auto* rowButtons = new QHBoxLayout;
    auto* addRow = new QPushButton(tr("Добавить узел"));
    auto* removeRow = new QPushButton(tr("Убрать узел"));
    connect(addRow, &QPushButton::clicked, this, [this] {
        addNodeRow({QStringLiteral("B%1").arg(nodes_->rowCount() + 1)});
        checkEntries();
    });
    connect(removeRow, &QPushButton::clicked, this, [this] {
        if (nodes_->rowCount() > 0) {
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
    for (const OfferedRectifier& r : state_->offered.rectifiers) {
        auto* item = new QListWidgetItem(
            tr("%1 — %2").arg(QString::fromStdString(r.name), QString::fromStdString(r.source)));
        item->setCheckState(r.name == "5U4GB" ? Qt::Checked : Qt::Unchecked);
        rectifiers_->addItem(item);
    }
    rectifiers_->setMaximumHeight(110);
    connect(rectifiers_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    rectLayout->addWidget(rectifiers_);
    auto* inputRow = new QFormLayout;
    input_ = new QComboBox;
    input_->addItems({tr("емкостной"), tr("дроссельный"), tr("любой")});
    inputRow->addRow(tr("Вход фильтра"), input_);
    rectLayout->addLayout(inputRow);
    column->addWidget(rectBox);

    const QStringList series{QStringLiteral("E6"), QStringLiteral("E12"), QStringLiteral("E24")};
    auto* partsBox = new QGroupBox(tr("Конденсаторы и резисторы"));
    auto* parts = new QFormLayout(partsBox);
    capacitorSeries_ = new QComboBox;
    capacitorSeries_->addItems(series);
    capacitorSeries_->setCurrentIndex(1);
    parts->addRow(tr("Ряд ёмкостей"), capacitorSeries_);
    parts->addRow(tr("Ёмкость от, мкФ"), addEdit(QStringLiteral("capacitors.lowest"), "10"));
    parts->addRow(tr("до, мкФ"), addEdit(QStringLiteral("capacitors.highest"), "100"));
    parts->addRow(tr("Рабочие напряжения, В"),
                  addEdit(QStringLiteral("capacitors.voltages"), "350 450 500 600"));
    resistorSeries_ = new QComboBox;
    resistorSeries_->addItems(series);
    resistorSeries_->setCurrentIndex(1);
    parts->addRow(tr("Ряд сопротивлений"), resistorSeries_);
    parts->addRow(tr("Сопротивление от, Ом"), addEdit(QStringLiteral("resistors.lowest"), "100"));
    parts->addRow(tr("до, Ом"), addEdit(QStringLiteral("resistors.highest"), "10000"));
    parts->addRow(tr("Мощности, Вт"),
                  addEdit(QStringLiteral("resistors.powers"), "0.5 1 2 3 5 10"));
    column->addWidget(partsBox);

    auto* chokeBox = new QGroupBox(tr("Дроссели"));
    auto* chokeLayout = new QFormLayout(chokeBox);
    chokes_ = new QListWidget;
    chokes_->setObjectName(QStringLiteral("chokes"));
    for (const OfferedChoke& c : state_->offered.chokes) {
        auto* item = new QListWidgetItem(tr("%1: %2 Гн, %3 Ом — %4")
                                             .arg(QString::fromStdString(c.name))
                                             .arg(c.inductance)
                                             .arg(c.resistance)
                                             .arg(QString::fromStdString(c.source)));
        item->setCheckState(Qt::Unchecked);
        chokes_->addItem(item);
    }
    chokes_->setMaximumHeight(110);
    connect(chokes_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    chokeLayout->addRow(chokes_);
    auto* freeChokes = new QCheckBox(tr("или на заказ:"));
    freeChokes->setObjectName(QStringLiteral("chokes.free"));
    connect(freeChokes, &QCheckBox::toggled, this, &SynthesisWindow::checkEntries);
    freeChokeSeries_ = new QComboBox;
    freeChokeSeries_->addItems(series);
    freeChokeSeries_->setCurrentIndex(1);
    chokeLayout->addRow(freeChokes, freeChokeSeries_);
    chokeLayout->addRow(tr("Индуктивность от, Гн"), addEdit(QStringLiteral("chokes.lowest"), "1"));
    chokeLayout->addRow(tr("до, Гн"), addEdit(QStringLiteral("chokes.highest"), "20"));
    chokeLayout->addRow(tr("Сопротивление, Ом/Гн"),
                        addEdit(QStringLiteral("chokes.ohmPerHenry"), "10"));
    column->addWidget(chokeBox);

    auto* trBox = new QGroupBox(tr("Трансформатор"));
    auto* trLayout = new QFormLayout(trBox);
    transformers_ = new QListWidget;
    transformers_->setObjectName(QStringLiteral("transformers"));
    for (const OfferedTransformer& t : state_->offered.transformers) {
        auto* item = new QListWidgetItem(tr("%1: 2×%2 В, %3 Ом — %4")
                                             .arg(QString::fromStdString(t.name))
                                             .arg(t.halfWindingVoltage)
                                             .arg(t.resistance)
                                             .arg(QString::fromStdString(t.source)));
        item->setCheckState(Qt::Unchecked);
        transformers_->addItem(item);
    }
    transformers_->setMaximumHeight(110);
    connect(transformers_, &QListWidget::itemChanged, this, &SynthesisWindow::checkEntries);
    trLayout->addRow(transformers_);
    auto* freeWinding = new QCheckBox(tr("или на заказ, половина обмотки:"));
    freeWinding->setObjectName(QStringLiteral("winding.free"));
    freeWinding->setChecked(true);
    connect(freeWinding, &QCheckBox::toggled, this, &SynthesisWindow::checkEntries);
    trLayout->addRow(freeWinding);
    trLayout->addRow(tr("от, В"), addEdit(QStringLiteral("winding.lowest"), "300"));
    trLayout->addRow(tr("до, В"), addEdit(QStringLiteral("winding.highest"), "375"));
    trLayout->addRow(tr("шаг, В"), addEdit(QStringLiteral("winding.step"), "25"));
    trLayout->addRow(tr("сопротивление половины, Ом"),
                     addEdit(QStringLiteral("winding.resistance"), "60"));
    column->addWidget(trBox);

    auto* marginBox = new QGroupBox(tr("Запасы и мера"));
    auto* margins = new QFormLayout(marginBox);
    margins->addRow(tr("Запас каждого номинала, %"),
                    addEdit(QStringLiteral("margins.rating"), "10"));
    margins->addRow(tr("Запас над критической индуктивностью, %"),
                    addEdit(QStringLiteral("margins.critical"), "10"));
    measures_ = new QListWidget;
    measures_->setObjectName(QStringLiteral("measures"));
    for (const QString& m : {tr("энергия конденсаторов ½·C·U²"), tr("дроссели L·I²"),
                             tr("мощность трансформатора, В·А"), tr("число элементов")}) {
        auto* item = new QListWidgetItem(m);
        item->setCheckState(measures_->count() == 0 ? Qt::Checked : Qt::Unchecked);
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
    column->addStretch();
    return panel;
}

SynthesisTargets SynthesisWindow::targets() const {
    SynthesisTargets t;
    t.mains.frequency = number(frequency_->text());
    t.band = band_->currentIndex() == 1 ? SynthesisBand::EveryCorner : SynthesisBand::Nominal;
    const auto cell = [this](int row, int column) {
        const auto* edit = qobject_cast<const QLineEdit*>(nodes_->cellWidget(row, column));
        return edit != nullptr ? edit->text() : QString();
    };
    for (int row = 0; row < nodes_->rowCount(); ++row) {
        NodeTarget node;
        node.node = cell(row, kName).trimmed().toStdString();
        node.voltage = optionalNumber(cell(row, kVoltage));
        node.current = optionalNumber(cell(row, kCurrent)).value_or(0.0) * 1e-3;
        node.tolerance = optionalNumber(cell(row, kTolerance)).value_or(0.0);
        if (auto ripple = optionalNumber(cell(row, kRipple))) {
            node.ripple = *ripple * 1e-3;
        }
        if (auto hum = optionalNumber(cell(row, kHum))) {
            node.hum = *hum * 1e-3;
        }
        node.rejection = optionalNumber(cell(row, kRejection)).value_or(0.0);
        const auto from = optionalNumber(cell(row, kClearFrom));
        const auto to = optionalNumber(cell(row, kClearTo));
        if (from || to) {
            node.clearOf = FrequencyRange{from.value_or(kNaN), to.value_or(kNaN)};
        }
        const auto* series = qobject_cast<const QComboBox*>(nodes_->cellWidget(row, kSeries));
        const int choice = series != nullptr ? series->currentIndex() : 0;
        node.series = choice == 1   ? SeriesChoice::Choke
                      : choice == 2 ? SeriesChoice::Either
                                    : SeriesChoice::Resistor;
        t.nodes.push_back(std::move(node));
    }
    for (int i = 0; i < rectifiers_->count(); ++i) {
        if (rectifiers_->item(i)->checkState() != Qt::Checked) {
            continue;
        }
        const OfferedRectifier& r = state_->offered.rectifiers[static_cast<std::size_t>(i)];
        RectifierPart part;
        part.name = r.name;
        part.source = r.source;
        part.model = r.model;
        part.reverseVoltage = r.reverseVoltage;
        part.peakCurrent = r.peakCurrent;
        part.capacitorInputCurrent = r.capacitorInputCurrent;
        part.chokeInputCurrent = r.chokeInputCurrent;
        part.largestInputCapacitor = r.largestInputCapacitor;
        part.smallestSupplyResistance = r.smallestSupplyResistance;
        t.rectifiers.push_back(std::move(part));
    }
    const int input = input_->currentIndex();
    t.input = input == 1   ? InputChoice::Choke
              : input == 2 ? InputChoice::Either
                           : InputChoice::Capacitor;
    const auto seriesOf = [](const QComboBox* box) {
        return box->currentIndex() == 0   ? ESeries::E6
               : box->currentIndex() == 2 ? ESeries::E24
                                          : ESeries::E12;
    };
    const auto value = [this](const char* key) {
        return number(field(QLatin1String(key))->text());
    };
    t.capacitors.series = seriesOf(capacitorSeries_);
    t.capacitors.lowest = value("capacitors.lowest") * 1e-6;
    t.capacitors.highest = value("capacitors.highest") * 1e-6;
    t.capacitors.voltages = numberList(field(QStringLiteral("capacitors.voltages"))->text());
    t.resistors.series = seriesOf(resistorSeries_);
    t.resistors.lowest = value("resistors.lowest");
    t.resistors.highest = value("resistors.highest");
    t.resistors.powers = numberList(field(QStringLiteral("resistors.powers"))->text());
    for (int i = 0; i < chokes_->count(); ++i) {
        if (chokes_->item(i)->checkState() == Qt::Checked) {
            const OfferedChoke& c = state_->offered.chokes[static_cast<std::size_t>(i)];
            t.chokes.parts.push_back(
                {c.name, c.source, c.inductance, c.resistance, c.ratedCurrent});
        }
    }
    if (findChild<QCheckBox*>(QStringLiteral("chokes.free"))->isChecked()) {
        t.chokes.free = FreeChokes{seriesOf(freeChokeSeries_), value("chokes.lowest"),
                                   value("chokes.highest"), value("chokes.ohmPerHenry")};
    }
    for (int i = 0; i < transformers_->count(); ++i) {
        if (transformers_->item(i)->checkState() == Qt::Checked) {
            const OfferedTransformer& o = state_->offered.transformers[static_cast<std::size_t>(i)];
            t.transformers.parts.push_back({o.name, o.source, o.halfWindingVoltage, o.resistance,
                                            std::nullopt, o.voltAmperes});
        }
    }
    if (findChild<QCheckBox*>(QStringLiteral("winding.free"))->isChecked()) {
        t.transformers.free = FreeWinding{value("winding.lowest"), value("winding.highest"),
                                          value("winding.step"), value("winding.resistance")};
    }
    t.margins.rating = value("margins.rating") / 100.0;
    t.margins.criticalInductance = value("margins.critical") / 100.0;
    t.minimise.clear();
    constexpr SynthesisMeasure kMeasures[] = {
        SynthesisMeasure::CapacitorEnergy, SynthesisMeasure::ChokeEnergy,
        SynthesisMeasure::TransformerVoltAmperes, SynthesisMeasure::PartCount};
    for (int i = 0; i < measures_->count(); ++i) {
        if (measures_->item(i)->checkState() == Qt::Checked) {
            t.minimise.push_back(kMeasures[i]);
        }
    }
    return t;
}

std::vector<SynthesisProblem> SynthesisWindow::problems() const {
    return validateTargets(targets());
}

void SynthesisWindow::checkEntries() {
    const std::vector<SynthesisProblem> found = problems();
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
    for (int row = 0; row < nodes_->rowCount(); ++row) {
        for (int c = 0; c < kSeries; ++c) {
            if (QLineEdit* edit = cellEdit(row, c)) {
                markProblem(edit, {});
            }
        }
    }
    QStringList lines;
    for (const SynthesisProblem& p : found) {
        const QString text = synthesisProblemText(p);
        lines << text;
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
                        default:
                            return {kName};
                    }
                }();
                for (int row = 0; row < nodes_->rowCount(); ++row) {
                    const QLineEdit* name = cellEdit(row, kName);
                    if (name == nullptr || name->text().trimmed().toStdString() != p.target) {
                        continue;
                    }
                    for (int c : columns) {
                        if (QLineEdit* edit = cellEdit(row, c)) {
                            markProblem(edit, text);
                        }
                    }
                }
            }
        }
    }
    problems_->setText(lines.join(QLatin1Char('\n')));
    if (search_ != nullptr) {
        search_->setEnabled(found.empty() && done_);
    }
}

}  // namespace kivet
