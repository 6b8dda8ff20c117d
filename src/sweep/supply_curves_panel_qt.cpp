// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/supply_curves_panel_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "supply/circuit_analysis.h"
#include "supply/supply_texts_qt.h"
#include "sweep/sweep_bounds.h"
#include "ui/language_qt.h"

namespace kivet {

namespace {

// Lets the user step one input of a supply circuit over a typed range and plots the chosen results
// as curves, with the present design marked and doubtful stretches shaded. Changes to the circuit,
// range, results or analysis options go through scheduleRedraw, which waits for the event loop or,
// while the panel is hidden, for showEvent. redraw then runs the sweep and fills sweep_ and
// curves_, which relabel, message and csv read afterwards. The chosen input and results are held
// as text keys, so they outlast a change of circuit, while node labels affect only what is
// displayed.
constexpr int kDefaultPoints = 50;
const QColor kNoEstimateBandColor(120, 120, 120, 60);

// Adapts the Qt translation to the lookup the core title and CSV functions take, so charts, lists
// and tables share the same words.
std::string shownWord(const char* russian) {
    return coreWord(russian).toStdString();
}

// The key identifies an input independently of its translated or renamed title. It is the combo
// box's item data, and chainInputByKey turns it back into an input.
QString key(const ChainInput& input) {
    return QString::fromStdString(chainInputKey(input));
}

QString key(const ChainResultRef& result) {
    return QString::fromStdString(chainResultKey(result));
}

// Six significant digits: a default bound reads as a round number.
QString boundText(double value) {
    // Six significant digits need at most 13 characters, as in "-1.23457e-308", so the buffer
    // cannot run out and the error code is not looked at. to_chars writes a full stop in every
    // locale.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

double midway(double a, double b, bool logarithmic) {
    // On a logarithmic axis the middle is the geometric mean: between 1 and 100 it is 10, where
    // the linear middle is 50.5. Multiplying two roots avoids the overflow a * b would have for
    // very large bounds. The logarithmic case needs both values to be positive.
    return logarithmic ? std::sqrt(a) * std::sqrt(b) : a + (b - a) / 2.0;
}

// Every result the circuit offers, node by node down the chain, then element by element, then
// the supply's own: the order of the list, and each result's colour by its place in it.
std::vector<ChainResultRef> offeredResults(const SupplyCircuit& circuit) {
    std::vector<ChainResultRef> results;
    for (const std::string& node : chainNodes(circuit)) {
        for (const ChainResultQuantity& q : kChainResults) {
            if (q.place == ChainResultPlace::Node) {
                results.push_back({q.result, node});
            }
        }
    }
    for (const ChainElement& element : circuit.chain) {
        for (const ChainResultQuantity& q : kChainResults) {
            // A capacitor carries no DC.
            if (q.place == ChainResultPlace::Element &&
                (isSeries(element.kind) || q.result != ChainResult::ElementDcCurrent)) {
                results.push_back({q.result, element.name});
            }
        }
    }
    for (const ChainResultQuantity& q : kChainResults) {
        if (q.place == ChainResultPlace::Supply) {
            // A result of the whole supply belongs to no node or element, so its place name stays
            // empty.
            results.push_back({q.result, {}});
        }
    }
    return results;
}

// Runs a modal save dialog and returns the chosen path. An empty string means the user cancelled,
// which the CSV button's handler takes as a reason to stop quietly.
QString defaultSavePath(QWidget* owner, const QString& caption, const QString& filter) {
    useQtDialogTexts();
    QFileDialog dialog(owner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QPushButton* pushButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Enter in a range field must not press a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Builds the widgets, lays them out and connects their signals. The lists stay empty until
// setCircuit supplies a circuit. Widgets are created with a parent, which deletes them, so the
// panel does not delete them itself.
SupplyCurvesPanel::SupplyCurvesPanel(QWidget* parent)
    : QWidget(parent),
      askSavePath_(defaultSavePath),
      inputBox_(new QComboBox(this)),
      fromEdit_(new QLineEdit(this)),
      toEdit_(new QLineEdit(this)),
      pointsEdit_(new QLineEdit(this)),
      logarithmicBox_(new QCheckBox(tr("логарифмическая шкала"), this)),
      resultList_(new QListWidget(this)),
      defaultRangeButton_(pushButton(tr("Вокруг текущего значения"), this)),
      resetViewButton_(pushButton(tr("Весь график"), this)),
      csvButton_(pushButton(tr("Сохранить таблицу CSV..."), this)),
      messageLabel_(new QLabel(this)),
      chart_(new ChartView(this)),
      redrawTimer_(new QTimer(this)) {
    for (QLineEdit* bound : {fromEdit_, toEdit_, pointsEdit_}) {
        bound->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    }
    pointsEdit_->setText(boundText(kDefaultPoints));
    defaultRangeButton_->setToolTip(
        tr("От четверти до учетверенного текущего значения, логарифмическая шкала; при нулевом "
           "значении от 0 до 1, линейная шкала"));
    inputBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(inputBox_);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(new QLabel(tr("от"), this));
    rangeRow->addWidget(fromEdit_);
    rangeRow->addWidget(new QLabel(tr("до"), this));
    rangeRow->addWidget(toEdit_);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(new QLabel(tr("точек"), this));
    rangeRow->addWidget(pointsEdit_);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(logarithmicBox_);
    rangeRow->addWidget(defaultRangeButton_);
    rangeRow->addStretch();

    auto* sweepBox = new QGroupBox(tr("Изменяемая величина"), this);
    sweepBox->setLayout(rangeRow);

    auto* resultsBox = new QGroupBox(tr("Результаты"), this);
    auto* resultsLayout = new QVBoxLayout(resultsBox);
    resultsLayout->addWidget(resultList_);
    resultList_->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("B+1: Пульсации эфф., мВ")) + 40);

    messageLabel_->setWordWrap(true);
    messageLabel_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    messageLabel_->hide();

    auto* plotColumn = new QVBoxLayout;
    plotColumn->addWidget(messageLabel_);
    plotColumn->addWidget(chart_, 1);
    chart_->setMinimumSize(420, 280);

    auto* middle = new QHBoxLayout;
    middle->addWidget(resultsBox);
    middle->addLayout(plotColumn, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetViewButton_);
    buttons->addWidget(csvButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sweepBox);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // With a zero interval the timer fires once control returns to the event loop, and starting it
    // again while it runs only restarts it. Several changes made in one handler, such as the two
    // bounds and the scale in setDefaultRange, thus cost one sweep.
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(0);
    connect(redrawTimer_, &QTimer::timeout, this, [this] { redraw(); });
    // activated comes only from the user's choice, not from setCurrentIndex or clear, so refilling
    // the box in fillChoices neither changes the input nor overwrites the typed range.
    connect(inputBox_, &QComboBox::activated, this, [this] {
        inputKey_ = inputBox_->currentData().toString();
        setDefaultRange();
    });
    // textEdited is silent when code calls setText, so setDefaultRange has to ask for the redraw
    // itself.
    for (QLineEdit* edit : {fromEdit_, toEdit_, pointsEdit_}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { scheduleRedraw(); });
    }
    connect(logarithmicBox_, &QCheckBox::toggled, this, [this] { scheduleRedraw(); });
    connect(defaultRangeButton_, &QPushButton::clicked, this, [this] { setDefaultRange(); });
    connect(resetViewButton_, &QPushButton::clicked, chart_, &ChartView::resetView);
    connect(resultList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged is also emitted when code changes an item's text, data or check mark.
        // Without this guard, filling the list would be taken for the user's clicks and alter
        // shownResults_.
        if (!filling_) {
            showResult(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
        }
    });
    connect(csvButton_, &QPushButton::clicked, this, [this] {
        const QString caption = tr("Сохранить таблицу");
        QString path = askSavePath_(this, caption, QStringLiteral("CSV (*.csv)"));
        if (path.isEmpty()) {
            return;
        }
        // The path may come from an asker set through setSavePathAsker, which need not add a
        // suffix. "report" becomes "report.csv", while "report.txt" is left as it is.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".csv");
        }
        if (!exportCsv(path)) {
            useQtDialogTexts();
            QMessageBox::critical(
                this, caption,
                tr("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(path)));
        }
    });
}

SupplyCurvesPanel::~SupplyCurvesPanel() = default;

// Takes over a new circuit while keeping as much of the user's choice as still fits. inputKey_ and
// shownResults_ must be settled before fillChoices, which selects and ticks entries from them. If
// the input is kept, so is the typed range, even when the input's own value has changed. The
// circuit must offer at least one input and one node, because front() and back() are taken
// unchecked.
void SupplyCurvesPanel::setCircuit(const SupplyCircuit& circuit) {
    // The window hands its circuit over on every change of its design, a rename or a check's
    // entry as well: only a circuit of other values is swept again.
    if (hasCircuit_ && circuit == circuit_) {
        return;
    }
    const bool first = !hasCircuit_;
    circuit_ = circuit;
    hasCircuit_ = true;
    const std::vector<ChainInput> inputs = chainInputs(circuit_);
    // Inputs are compared by key, so the selection survives a change of value or of the input's
    // position in the list.
    const bool kept = std::any_of(inputs.begin(), inputs.end(), [this](const ChainInput& input) {
        return key(input) == inputKey_;
    });
    if (!kept) {
        // The first capacitor: what a builder asks first, what it buys in ripple and costs in
        // voltage.
        const auto capacitor = std::find_if(
            circuit_.chain.begin(), circuit_.chain.end(),
            [](const ChainElement& e) { return e.kind == ElementKind::ShuntCapacitor; });
        inputKey_ = capacitor != circuit_.chain.end()
                        ? key(ChainInput{ChainInputKind::ElementValue, capacitor->name})
                        : key(inputs.front());
    }
    // A chain of other nodes altogether (another template) keeps none of the results chosen:
    // it starts from the same choice as a first circuit.
    const std::vector<ChainResultRef> offered = offeredResults(circuit_);
    const bool anyKept =
        std::any_of(offered.begin(), offered.end(), [this](const ChainResultRef& result) {
            return std::find(shownResults_.begin(), shownResults_.end(), key(result)) !=
                   shownResults_.end();
        });
    // An empty choice on a later circuit is respected: a user who cleared every box does not get
    // the defaults back. Where at least one chosen result is still offered, the whole choice
    // stays, including keys this circuit lacks, and those take effect again if a later circuit
    // offers them.
    if (first || (!shownResults_.empty() && !anyKept)) {
        const std::vector<std::string> nodes = chainNodes(circuit_);
        shownResults_ = {key(ChainResultRef{ChainResult::DcVoltage, nodes.back()}),
                         key(ChainResultRef{ChainResult::RipplePeakToPeak, nodes.back()})};
    }
    fillChoices();
    // A newly picked input needs bounds of its own, since the old ones belonged to another
    // quantity.
    if (!kept) {
        setDefaultRange();
    }
    scheduleRedraw();
}

// Names a load by its node's label, adding the load's name in brackets only when the node carries
// several. With loads "a" and "b" on a node labelled "B+1", the first reads "B+1 (a)"; alone there
// it would read "B+1". A name the circuit does not have is returned unchanged.
std::string SupplyCurvesPanel::loadSymbol(const std::string& load) const {
    const auto found = std::find_if(circuit_.loads.begin(), circuit_.loads.end(),
                                    [&](const NodeLoad& l) { return l.name == load; });
    if (found == circuit_.loads.end()) {
        return load;
    }
    // The window shows a load as its node's: the load's own name only tells apart two on one.
    const std::string node = nodeText(labels_, found->node).toStdString();
    const auto onNode = std::count_if(circuit_.loads.begin(), circuit_.loads.end(),
                                      [&](const NodeLoad& l) { return l.node == found->node; });
    return onNode == 1 ? node : node + " (" + load + ")";
}

// Gives the input's title for the combo box and the axis, or an empty string when the circuit has
// no such input. The load's symbol is replaced in a local copy of the quantity.
QString SupplyCurvesPanel::inputTitle(const ChainInput& input) const {
    std::optional<ChainInputQuantity> quantity = chainInputQuantity(circuit_, input);
    if (!quantity) {
        return {};
    }
    if (input.kind == ChainInputKind::LoadCurrent) {
        quantity->symbol = loadSymbol(input.name);
    }
    return QString::fromStdString(chainInputTitle(*quantity, shownWord));
}

// Puts the node's label into a copy, so the reference passed in keeps the node's id, on which its
// key depends.
QString SupplyCurvesPanel::resultTitle(const ChainResultRef& result) const {
    ChainResultRef shown = result;
    if (chainResultQuantity(result.result).place == ChainResultPlace::Node) {
        shown.where = nodeText(labels_, result.where).toStdString();
    }
    return QString::fromStdString(chainResultTitle(shown, shownWord));
}

// Brings both lists into line with circuit_, labels_, inputKey_ and shownResults_. It changes none
// of these, and filling_ is held for the whole run so that the list's signals are ignored.
void SupplyCurvesPanel::fillChoices() {
    filling_ = true;
    // Most edits change a value, not the chain's parts: the lists then stay as they are, with
    // the user's place in them, and a rename only retitles their entries.
    QStringList inputs;
    QStringList inputTitles;
    for (const ChainInput& input : chainInputs(circuit_)) {
        inputs.append(key(input));
        inputTitles.append(inputTitle(input));
    }
    // The keys decide whether to rebuild, not the titles. A renamed node leaves the keys equal and
    // takes the branch that only sets new texts.
    if (inputs != listedInputs_) {
        listedInputs_ = inputs;
        inputBox_->clear();
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            inputBox_->addItem(inputTitles[i], inputs[i]);
        }
        inputBox_->setMaxVisibleItems(std::min(inputBox_->count(), 30));
    } else {
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            inputBox_->setItemText(static_cast<int>(i), inputTitles[i]);
        }
    }
    // findData gives -1 for a key that is not listed; the first entry is then selected, although
    // inputKey_ itself is not changed here.
    inputBox_->setCurrentIndex(std::max(0, inputBox_->findData(inputKey_)));

    const std::vector<ChainResultRef> offered = offeredResults(circuit_);
    QStringList results;
    for (const ChainResultRef& result : offered) {
        results.append(key(result));
    }
    if (results == listedResults_) {
        for (int i = 0; i < resultList_->count(); ++i) {
            // Equal key lists mean that row i of the list and offered[i] are the same result, so
            // the index can be used directly.
            resultList_->item(i)->setText(resultTitle(offered[static_cast<std::size_t>(i)]));
        }
    } else {
        listedResults_ = results;
        // clear() loses the current row and the scroll position, so both are read first and put
        // back once the items exist. The new list may be shorter: the row is checked against its
        // count, and the scroll bar limits its value to its own range.
        const int row = resultList_->currentRow();
        const int scroll = resultList_->verticalScrollBar()->value();
        resultList_->clear();
        for (const ChainResultRef& result : offered) {
            // Passing the list as parent appends the item at once, so the settings below already
            // emit itemChanged and depend on filling_ being set.
            auto* item = new QListWidgetItem(resultTitle(result), resultList_);
            const QString name = key(result);
            item->setData(Qt::UserRole, name);
            item->setToolTip(coreWord(chainResultQuantity(result.result).shown.name));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool shown =
                std::find(shownResults_.begin(), shownResults_.end(), name) != shownResults_.end();
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        }
        if (row >= 0 && row < resultList_->count()) {
            resultList_->setCurrentRow(row);
        }
        resultList_->verticalScrollBar()->setValue(scroll);
    }
    filling_ = false;
}

// New labels change words but no numbers, so the lists and curves are retitled without another
// sweep. Labels that arrive before the first circuit are only stored, and setCircuit uses them
// when it fills the lists.
void SupplyCurvesPanel::setNodeLabels(const std::map<std::string, std::string>& labels) {
    if (labels == labels_) {
        return;
    }
    labels_ = labels;
    if (hasCircuit_) {
        fillChoices();
        // A redraw to come names its curves itself.
        if (!stale_ && !redrawTimer_->isActive()) {
            relabel();
        }
    }
}

// Renames the curves already drawn. redraw adds curves in the order of sweep_.results, so the same
// index names the same result. After a sweep with problems curves_ is empty, and the loop ends at
// once.
void SupplyCurvesPanel::relabel() {
    for (std::size_t k = 0; k < curves_.size() && k < sweep_.results.size(); ++k) {
        curves_[k].title = resultTitle(sweep_.results[k]);
    }
    // The view the user zoomed to stays: the curves are the same, only their names are not.
    const std::pair<double, double> view = chart_->xRange();
    if (sweep_.quantity) {
        const QString axis = inputTitle(sweep_.input);
        if (axis != plottedAxis_) {
            chart_->setXAxis(axis, chart_->xScale());
            plottedAxis_ = axis;
        }
    }
    chart_->setCurves(curves_);
    // Without curves there is no zoomed view worth restoring.
    if (!curves_.empty()) {
        chart_->setXRange(view.first, view.second);
    }
}

// Selects an input from code. setCurrentIndex does not emit activated, so the steps of that
// handler are repeated here: the key is stored and the default range set. A key that is not in the
// box is ignored, as any key is before the first circuit.
void SupplyCurvesPanel::selectInput(const QString& inputKey) {
    const int index = inputBox_->findData(inputKey);
    if (index < 0) {
        return;
    }
    inputBox_->setCurrentIndex(index);
    inputKey_ = inputKey;
    setDefaultRange();
}

QString SupplyCurvesPanel::selectedInput() const {
    return inputKey_;
}

// Sets a range around the input's present value. For 100 it runs from 25 to 400 on a logarithmic
// scale, which puts 100 in the middle because 25 * 400 = 100 * 100. A zero, negative, infinite or
// NaN value, or a missing design row, gives 0 to 1 on a linear scale, as a logarithmic range needs
// positive bounds.
void SupplyCurvesPanel::setDefaultRange() {
    const std::optional<ChainInput> input = chainInputByKey(inputKey_.toStdString());
    if (!input) {
        return;
    }
    // Only the row's input value is used here; the single voltage result is requested to have
    // something to ask for.
    const std::optional<ChainSweepRow> design =
        chainDesignRow(circuit_, *input, {{ChainResult::DcVoltage, circuit_.rectifierNode}});
    const double value = design ? design->value : 0.0;
    const bool positive = value > 0.0 && std::isfinite(value);
    fromEdit_->setText(boundText(positive ? value / 4.0 : 0.0));
    toEdit_->setText(boundText(positive ? value * 4.0 : 1.0));
    logarithmicBox_->setChecked(positive);
    // setChecked emits toggled only when the state really changes, so the redraw is requested
    // explicitly for the case where just the bounds differ.
    scheduleRedraw();
}

// Adds or removes one result, whether the call comes from a click in the list or from code. It
// does nothing when the state is already as asked, so a key appears in shownResults_ at most once.
// The order of that vector does not matter, because chosenResults sorts by the list.
void SupplyCurvesPanel::showResult(const QString& resultKey, bool shown) {
    const auto at = std::find(shownResults_.begin(), shownResults_.end(), resultKey);
    if (shown == (at != shownResults_.end())) {
        return;
    }
    if (shown) {
        shownResults_.push_back(resultKey);
    } else {
        shownResults_.erase(at);
    }
    // Setting the check mark emits itemChanged, which would otherwise call back into this method.
    filling_ = true;
    for (int i = 0; i < resultList_->count(); ++i) {
        QListWidgetItem* item = resultList_->item(i);
        if (item->data(Qt::UserRole).toString() == resultKey) {
            item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        }
    }
    filling_ = false;
    scheduleRedraw();
}

// Equal options return early, so a caller may pass them repeatedly without causing a sweep.
void SupplyCurvesPanel::setAnalysisOptions(const AnalysisOptions& options) {
    if (options == options_) {
        return;
    }
    options_ = options;
    scheduleRedraw();
}

// The common way to ask for a new sweep. A panel that is not visible, for instance on a tab that
// is not in front, only notes that it is out of date and spends no time on analysis.
void SupplyCurvesPanel::scheduleRedraw() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    redrawTimer_->start();
}

// Catches up on changes made while the panel was hidden. It redraws directly instead of through
// the timer, and a panel that is shown again with nothing changed keeps its curves.
void SupplyCurvesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        redraw();
    }
}

// Bad input is not rejected here. The range goes on to sweepChain, whose range problem comes back
// through sweep_.problems and is shown above the chart.
SweepRange SupplyCurvesPanel::typedRange() const {
    return typedSweepRange(fromEdit_->text().toStdString(), toEdit_->text().toStdString(),
                           pointsEdit_->text().toStdString(), logarithmicBox_->isChecked());
}

// Chosen keys that the present circuit does not offer drop out here, but remain in shownResults_.
std::vector<ChainResultRef> SupplyCurvesPanel::chosenResults() const {
    // In the list's order, so that the curves and the table's columns read as the list does.
    std::vector<ChainResultRef> results;
    for (const ChainResultRef& result : offeredResults(circuit_)) {
        if (std::find(shownResults_.begin(), shownResults_.end(), key(result)) !=
            shownResults_.end()) {
            results.push_back(result);
        }
    }
    return results;
}

// Range messages are core texts and go through coreWord, while the others belong to this panel and
// use tr. The return after the switch covers a value outside the enum.
QString SupplyCurvesPanel::problemText(const ChainSweepProblem& problem) const {
    switch (problem.kind) {
        case ChainSweepProblemKind::Range:
            return coreWord(sweepRangeErrorText(problem.range));
        case ChainSweepProblemKind::UnknownInput:
            return tr("В схеме нет изменяемой величины %1")
                .arg(QString::fromStdString(problem.name));
        case ChainSweepProblemKind::UnknownResult:
            return tr("В схеме нет результата %1").arg(QString::fromStdString(problem.name));
        case ChainSweepProblemKind::NoResults:
            return tr("Отметьте хотя бы один результат");
    }
    return {};
}

// One line per problem of the last sweep; empty when there are none, and redraw then hides the
// label.
QString SupplyCurvesPanel::message() const {
    QStringList lines;
    for (const ChainSweepProblem& problem : sweep_.problems) {
        lines.append(problemText(problem));
    }
    return lines.join(QLatin1Char('\n'));
}

// Runs the sweep and rebuilds the chart, message and CSV button from it. The timer is stopped
// first, so a call from showEvent is not followed by a second, identical run. Curves and sweep are
// cleared before anything else, so without a circuit or a valid input no old data remains for the
// chart or the export.
void SupplyCurvesPanel::redraw() {
    redrawTimer_->stop();
    stale_ = false;
    ++redrawCount_;
    curves_.clear();
    std::vector<ChartBand> bands;
    sweep_ = {};
    const std::optional<ChainInput> input = chainInputByKey(inputKey_.toStdString());
    if (hasCircuit_ && input) {
        const SweepRange range = typedRange();
        const std::vector<ChainResultRef> results = chosenResults();
        // One worker per core: fifty analyses of a long chain fit a frame only so.
        sweep_ = sweepChain(circuit_, *input, range, results, options_, 0);
        // The design row is asked for with the same results and options as the sweep, so
        // design->results[k] belongs to curve k and the marker matches the curve's calculation.
        const std::optional<ChainSweepRow> design =
            chainDesignRow(circuit_, *input, results, options_);
        const std::vector<ChainResultRef> offered = offeredResults(circuit_);
        // A sweep with any problem draws no curves at all; the message takes their place.
        for (std::size_t k = 0; k < sweep_.results.size() && sweep_.problems.empty(); ++k) {
            ChartCurve curve;
            curve.title = resultTitle(sweep_.results[k]);
            const auto place = std::find(offered.begin(), offered.end(), sweep_.results[k]);
            // The colour follows the result's place among all offered results, not among the
            // ticked ones, so ticking another result does not recolour the curves already shown.
            curve.color = curveColor(static_cast<std::size_t>(place - offered.begin()));
            for (const ChainSweepRow& row : sweep_.rows) {
                curve.x.push_back(row.value);
                curve.y.push_back(row.results[k]);
            }
            if (design) {
                curve.markerX = design->value;
                curve.markerY = design->results[k];
            }
            curves_.push_back(std::move(curve));
        }
        // Where the estimate does not hold as it stands, the stretch is shaded and says why.
        const std::vector<ChainSweepRow>& rows = sweep_.rows;
        const bool logarithmic = range.scale == SweepScale::Logarithmic;
        // Sorts a row into 0 for an estimate that applies, 1 for a circuit that could not be
        // calculated and 2 for an approximate estimate. Problems are tested first, so a row with
        // both counts as 1.
        const auto kindOf = [](const ChainSweepRow& row) {
            return !row.problems.empty() ? 1 : row.status != EstimateStatus::Applies ? 2 : 0;
        };
        // Joins neighbouring rows of the same kind into one band. With values 10, 20, 40, 80 on a
        // logarithmic scale and kinds 0, 2, 2, 0, the band runs from about 14.1 to 56.6, halfway
        // to the neighbour on each side. At either end of the range there is no neighbour, so the
        // band stops at the row's own value.
        for (std::size_t first = 0; first < rows.size();) {
            std::size_t last = first;
            while (last + 1 < rows.size() && kindOf(rows[last + 1]) == kindOf(rows[first])) {
                ++last;
            }
            if (kindOf(rows[first]) != 0) {
                ChartBand band;
                band.from = first == 0
                                ? rows[first].value
                                : midway(rows[first - 1].value, rows[first].value, logarithmic);
                band.to = last + 1 == rows.size()
                              ? rows[last].value
                              : midway(rows[last].value, rows[last + 1].value, logarithmic);
                if (kindOf(rows[first]) == 1) {
                    band.toolTip = tr("Схема с этим значением не рассчитывается");
                    band.color = kNoEstimateBandColor;
                } else {
                    band.toolTip =
                        tr("Оценка здесь приближенная: ток первого дросселя "
                           "прерывается или выпрямитель не выходит на режим");
                }
                bands.push_back(band);
            }
            // last is never below first, so every pass moves on by at least one row and the loop
            // ends.
            first = last + 1;
        }
        if (sweep_.quantity) {
            const QString axis = inputTitle(sweep_.input);
            const ChartScale scale = logarithmic ? ChartScale::Logarithmic : ChartScale::Linear;
            // The axis is set only when its title or scale differs from what is plotted, so a
            // redraw after another kind of change leaves it alone.
            if (axis != plottedAxis_ || scale != chart_->xScale()) {
                chart_->setXAxis(axis, scale);
                plottedAxis_ = axis;
            }
        }
    }
    const QString text = message();
    messageLabel_->setText(text);
    messageLabel_->setVisible(!text.isEmpty());
    // Export is offered only for a sweep that has rows and no problems.
    csvButton_->setEnabled(sweep_.problems.empty() && !sweep_.rows.empty());
    // curves_ stays with the panel because relabel passes it to the chart again; the bands are not
    // needed afterwards and are moved.
    chart_->setCurves(curves_);
    chart_->setBands(std::move(bands));
}

// Makes the table from the last sweep, without recalculating. Labels go into a copy, because
// sweep_ must keep the node ids that relabel turns into titles later.
std::string SupplyCurvesPanel::csv() const {
    // The sweep keeps its results by id; its table is headed by the names the legend shows.
    ChainSweep shown = sweep_;
    for (ChainResultRef& result : shown.results) {
        if (chainResultQuantity(result.result).place == ChainResultPlace::Node) {
            result.where = nodeText(labels_, result.where).toStdString();
        }
    }
    if (shown.quantity && shown.input.kind == ChainInputKind::LoadCurrent) {
        shown.quantity->symbol = loadSymbol(shown.input.name);
    }
    return chainSweepCsv(shown, shownWord);
}

// Writes the table and returns false when it is empty or when opening, writing or committing
// fails.
bool SupplyCurvesPanel::exportCsv(const QString& path) const {
    const std::string bytes = csv();
    if (bytes.empty()) {
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure on
    // the way leaves an existing file as it was. Opening without the Text flag keeps the line ends
    // exactly as the table has them.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    // commit is reached only after every byte was accepted, so a short write never replaces the
    // target.
    return file.write(bytes.data(), size) == size && file.commit();
}

// Replaces the way the CSV button gets its path, for example with a function that opens no dialog.
// An empty asker restores the standard dialog, so askSavePath_ can be called without a check.
void SupplyCurvesPanel::setSavePathAsker(SavePathAsker asker) {
    askSavePath_ = asker ? std::move(asker) : SavePathAsker(defaultSavePath);
}

}  // namespace kivet
