// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/circuit_simulation_panel_qt.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"
#include "supply/circuit_export.h"
#include "supply/circuit_netlist.h"
#include "supply/supply_estimate_qt.h"
#include "supply/supply_texts_qt.h"
#include "ui/chart_view_qt.h"

namespace kivet {
namespace {

// Sets a supply's simulated circuit beside its estimate by formula: a table compares the two node
// by node, and a chart draws the traces of a chosen run. simulate() hands a request to the runner,
// whose signals lead through runStarted, runEnded for each run, and finished. The runner can also
// be busy with other work, so asked_ marks its signals as answers to this panel's request, and the
// handlers ignore them without it. The estimate and the table's rows follow circuit_, the design
// as it is now; the curve list and its titles follow ran_, the request being run or last run. The
// two differ once the design is edited after a run.
enum Column {
    kNodeColumn,
    kCalculatedVoltage,
    kSimulatedVoltage,
    kVoltageDifference,
    kCalculatedRipple,
    kSimulatedRipple,
    kRippleDifference,
    kCalculatedSwing,
    kSimulatedSwing,
    kNoLoadVoltage,
    kColumnCount,
};

const QColor kWarningText(150, 0, 0);

// A value that is not finite becomes a dash, so callers pass NaN for a figure they do not have.
QString number(double value, int decimals) {
    if (!std::isfinite(value)) {
        return QStringLiteral("—");
    }
    return QString::fromStdString(formatNumber("%." + std::to_string(decimals) + "f", value));
}

// The estimate's difference from the run, in per cent of the run's figure.
QString difference(double calculated, double simulated) {
    // A simulated zero has no percentage to give and would divide by zero.
    if (!std::isfinite(calculated) || !std::isfinite(simulated) || simulated == 0.0) {
        return QStringLiteral("—");
    }
    // Calculated 294 against simulated 300 gives 100 * -6 / 300 = -2.0. Dividing by the magnitude
    // keeps the sign's meaning for negative voltages: -294 against -300 gives +2.0, the estimate
    // being the higher.
    const double percent = 100.0 * (calculated - simulated) / std::abs(simulated);
    // The sign always shown: which way the estimate errs.
    const std::string text = formatNumber("%.1f", percent);
    return QString::fromStdString(text.starts_with('-') ? text : "+" + text);
}

// The switch has no default, so a compiler can warn when a new kind is left out; NoLoad breaks to
// the return below it, which also gives every path a value.
QString runTitle(const SupplyRunRequest& request) {
    switch (request.kind) {
        case SupplyRunKind::Quiescent:
            return CircuitSimulationPanel::tr("при токе покоя");
        case SupplyRunKind::Harmonic:
            return CircuitSimulationPanel::tr("с гармоникой %1 Гц")
                .arg(number(request.harmonicFrequency, 2));
        case SupplyRunKind::NoLoad:
            break;
    }
    return CircuitSimulationPanel::tr("без нагрузки");
}

// Chain order for the inductors, then the first anode alone. front() needs the circuit to have at
// least one anode name.
std::vector<SavedVector> defaultCurrents(const SupplyCircuit& circuit) {
    std::vector<SavedVector> currents;
    for (const ChainElement& element : circuit.chain) {
        if (element.kind == ElementKind::SeriesInductor) {
            currents.push_back(elementCurrent(element));
        }
    }
    currents.push_back(anodeCurrent(anodeNames(circuit).front()));
    return currents;
}

}  // namespace

// The runner is passed in and not owned. It must outlive any request of this panel still under
// way, because the destructor calls it then.
CircuitSimulationPanel::CircuitSimulationPanel(SimulationRunner* runner, QWidget* parent)
    : QWidget(parent), runner_(runner) {
    simulate_ = new QPushButton(tr("Смоделировать"), this);
    cancel_ = new QPushButton(tr("Прервать"), this);
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    stale_ = new QLabel(tr("Цепь изменена после моделирования: моделирование относится к "
                           "прежней цепи."),
                        this);
    stale_->setWordWrap(true);
    stale_->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(simulate_);
    buttons->addWidget(cancel_);
    buttons->addWidget(progress_, 1);

    table_ = new QTableWidget(0, kColumnCount, this);
    // Labels are placed by position, so their order must follow Column, as must the array of texts
    // in updateTable.
    table_->setHorizontalHeaderLabels(
        {tr("Узел"), tr("U, расчёт, В"), tr("U, модель, В"), tr("Разница, %"),
         tr("Пульсации, расчёт, В п-п"), tr("Пульсации, модель, В п-п"), tr("Разница, %"),
         tr("Размах на f, расчёт, В"), tr("Размах на f, модель, В"), tr("U без нагрузки, В")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* note = new QLabel(tr("Расчёт — оценка по формулам, моделирование её проверяет; "
                               "разница — расчёт против моделирования при токе покоя."),
                            this);
    note->setWordWrap(true);

    runChoice_ = new QComboBox(this);
    traceChoice_ = new QComboBox(this);
    save_ = new QPushButton(tr("Сохранить netlist…"), this);
    save_->setEnabled(false);
    auto* traceRow = new QHBoxLayout;
    traceRow->addWidget(new QLabel(tr("Прогон:"), this));
    traceRow->addWidget(runChoice_, 1);
    traceRow->addWidget(new QLabel(tr("Кривые:"), this));
    traceRow->addWidget(traceChoice_, 1);
    traceRow->addWidget(save_);
    chart_ = new ChartView(this);
    chart_->setXAxis(tr("t, с"), ChartScale::Linear);

    auto* tablePane = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(table_, 1);
    tableLayout->addWidget(note);
    auto* plotPane = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plotPane);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addLayout(traceRow);
    plotLayout->addWidget(chart_, 1);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(tablePane);
    splitter->addWidget(plotPane);
    // Only the plot pane, index 1, is given a stretch factor, so spare height goes to the chart
    // rather than the table.
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addWidget(stale_);
    layout->addWidget(splitter, 1);

    connect(simulate_, &QPushButton::clicked, this, &CircuitSimulationPanel::simulate);
    connect(cancel_, &QPushButton::clicked, this, &CircuitSimulationPanel::cancel);
    connect(save_, &QPushButton::clicked, this, &CircuitSimulationPanel::chooseFile);
    // The new index is dropped because showTrace reads both lists itself.
    connect(runChoice_, &QComboBox::currentIndexChanged, this, [this] { showTrace(); });
    connect(traceChoice_, &QComboBox::currentIndexChanged, this, [this] { showTrace(); });
    connect(runner_, &SimulationRunner::circuitStarted, this, &CircuitSimulationPanel::runStarted);
    connect(runner_, &SimulationRunner::circuitProgressed, this,
            [this](int index, double percent, double) {
                if (!asked_ || !ran_) {
                    return;
                }
                // At least one, so that the division below is defined even if the options choose
                // no runs.
                const int runs =
                    std::max<int>(1, static_cast<int>(chosenCircuitRuns(ran_->options).size()));
                // Each run gets an equal share of the bar. With three runs, index 1 at 50 per cent
                // gives (100 + 50) / 3 = 50.
                progress_->setValue(static_cast<int>((100.0 * index + percent) / runs));
            });
    connect(runner_, &SimulationRunner::circuitRunEnded, this, &CircuitSimulationPanel::runEnded);
    connect(runner_, &SimulationRunner::circuitFinished, this, &CircuitSimulationPanel::finished);
}

// A request still under way has lost its audience, so it is cancelled. The asked_ test keeps the
// panel from stopping a simulation that it did not start.
CircuitSimulationPanel::~CircuitSimulationPanel() {
    if (asked_) {
        runner_->cancelCircuit();
    }
}

// The first call goes through even when the circuit equals the default one held so far, because
// hasCircuit_ is still false; comparing alone would skip its analysis.
void CircuitSimulationPanel::setCircuit(const SupplyCircuit& circuit) {
    // The window hands its circuit over on every change of its design, a rename as well: the
    // runs shown are of another circuit only when its values changed.
    if (hasCircuit_ && circuit == circuit_) {
        return;
    }
    circuit_ = circuit;
    hasCircuit_ = true;
    analyse();
}

// Labels change only wording, so the runs, the estimate and the stale notice are left alone and
// just the texts are made again.
void CircuitSimulationPanel::setNodeLabels(const std::map<std::string, std::string>& labels) {
    if (labels == labels_) {
        return;
    }
    labels_ = labels;
    updateTable();
    // The choice of curves keeps its place: its entries are the runs' traces in their order.
    if (ran_) {
        const std::vector<std::string> nodes = chainNodes(ran_->circuit);
        // Entry 0 stands for all nodes, so node i is entry i + 1; the count check keeps the loop
        // within the list.
        for (std::size_t i = 0; i < nodes.size() && static_cast<int>(i) + 1 < traceChoice_->count();
             ++i) {
            traceChoice_->setItemText(static_cast<int>(i + 1), traceTitle(nodeVoltage(nodes[i])));
        }
    }
    // Taken before showTrace replaces the curves and put back after, so that a rename leaves the
    // viewed stretch of time where it was.
    const std::pair<double, double> view = chart_->xRange();
    showTrace();
    if (chart_->curveCount() > 0) {
        chart_->setXRange(view.first, view.second);
    }
}

void CircuitSimulationPanel::analyse() {
    AnalysisOptions options;
    options.harmonicFrequency = harmonicFrequency_;
    analysis_ = analyseSupply(circuit_, options);
    // The default currents depend on the chain's inductors, so they are derived again for each
    // circuit until setTracedCurrents has given a list.
    if (!currentsChosen_) {
        currents_ = defaultCurrents(circuit_);
    }
    stale_->setVisible(!runs_.empty());
    updateTable();
}

void CircuitSimulationPanel::setRunOptions(double harmonicFrequency, double stopTime) {
    harmonicFrequency_ = harmonicFrequency;
    stopTime_ = stopTime;
    analyse();
}

// Once called, this list outlasts changes of circuit. It takes effect at the next simulate(),
// since a request already started holds its own copy.
void CircuitSimulationPanel::setTracedCurrents(std::vector<SavedVector> currents) {
    currents_ = std::move(currents);
    currentsChosen_ = true;
}

void CircuitSimulationPanel::setStatus(const QString& text, bool error) {
    status_->setText(text);
    QPalette palette = status_->palette();
    // The ordinary colour comes from the panel's palette, not the label's, which may still hold
    // the warning colour from an earlier error.
    palette.setColor(QPalette::WindowText,
                     error ? kWarningText : this->palette().color(QPalette::WindowText));
    status_->setPalette(palette);
}

void CircuitSimulationPanel::simulate() {
    if (running_) {
        return;
    }
    CircuitRequest request;
    request.circuit = circuit_;
    request.options.harmonicFrequency = harmonicFrequency_;
    request.options.stopTime = stopTime_;
    request.currents = currents_;
    // Set before the call, so that a circuitStarted emitted during it is already taken as this
    // panel's own. Both refusals below clear it again, or the panel would answer to signals of
    // someone else's simulation.
    asked_ = true;
    const CircuitRefusal refusal = runner_->startCircuit(std::move(request));
    if (refusal.busy) {
        asked_ = false;
        setStatus(tr("Идёт другое моделирование: дождитесь его конца."), true);
    } else if (!refusal.problems.empty()) {
        asked_ = false;
        QStringList reasons;
        for (const SupplyProblem& problem : refusal.problems) {
            reasons.append(supplyProblemText(problem));
        }
        setStatus(tr("Моделирование невозможно. %1").arg(reasons.join(QLatin1Char(' '))), true);
    }
}

// Only asks the runner to stop. The panel stays in its running state until finished() arrives, and
// the disabled button prevents a second request meanwhile.
void CircuitSimulationPanel::cancel() {
    if (!running_) {
        return;
    }
    cancel_->setEnabled(false);
    setStatus(tr("Прерывание…"), false);
    runner_->cancelCircuit();
}

void CircuitSimulationPanel::runStarted(const std::shared_ptr<const CircuitRequest>& request) {
    if (!asked_) {
        return;
    }
    // The request is kept as run, so titles and node order still fit the traces after circuit_ is
    // edited.
    ran_ = request;
    running_ = true;
    runs_.clear();
    runChoice_->clear();
    // Filling the list moves its current index, and each move would call showTrace while the
    // entries are incomplete.
    traceChoice_->blockSignals(true);
    traceChoice_->clear();
    traceChoice_->addItem(tr("Все узлы"));
    // The order matters: showTrace takes entry n as trace n - 1. With three nodes and two
    // currents, entries 1 to 3 are voltages and 4 and 5 are currents.
    for (const std::string& node : chainNodes(request->circuit)) {
        traceChoice_->addItem(traceTitle(nodeVoltage(node)));
    }
    for (const SavedVector& current : request->currents) {
        traceChoice_->addItem(traceTitle(current));
    }
    traceChoice_->blockSignals(false);
    chart_->setCurves({});
    stale_->hide();
    simulate_->setEnabled(false);
    cancel_->setEnabled(true);
    save_->setEnabled(false);
    progress_->setValue(0);
    setStatus(tr("Идёт моделирование…"), false);
    // runs_ is empty now, so the simulated columns fall back to dashes until runs end.
    updateTable();
}

void CircuitSimulationPanel::runEnded(const std::shared_ptr<const CircuitRun>& run) {
    if (!asked_) {
        return;
    }
    // runs_ and runChoice_ grow together, so an index in one serves for the other. The run goes in
    // first because adding the first item to an empty combo box selects it, which calls showTrace
    // at once.
    runs_.push_back(run);
    QString title = runTitle(run->request);
    // An unfinished run is still listed, so its traces can be viewed and its netlist saved, but
    // updateTable takes no figures from it.
    if (!run->measured()) {
        title = tr("%1 (не завершён)").arg(title);
    }
    runChoice_->addItem(title);
    save_->setEnabled(true);
    // Later runs are added without being selected, so the chart stays on the run the user is
    // viewing.
    if (runs_.size() == 1) {
        runChoice_->setCurrentIndex(0);
    }
    showTrace();
    updateTable();
}

void CircuitSimulationPanel::finished(bool cancelled) {
    if (!asked_) {
        return;
    }
    asked_ = false;
    running_ = false;
    simulate_->setEnabled(true);
    cancel_->setEnabled(false);
    QString failure;
    for (const auto& run : runs_) {
        // A cancelled run is no failure. When several runs fail, the last one's message is kept.
        if (!run->measured() && run->status != SpiceRunStatus::Cancelled) {
            // An empty message needs words of its own, because an empty failure text is read below
            // as success.
            failure = run->message.empty() ? tr("прогон не дал результата")
                                           : simulationText(run->message);
        }
    }
    // Cancelling is reported ahead of any failure, and only a full success moves the bar to 100.
    if (cancelled) {
        setStatus(tr("Моделирование прервано."), false);
    } else if (!failure.isEmpty()) {
        setStatus(tr("Моделирование не удалось: %1.").arg(failure), true);
    } else {
        progress_->setValue(100);
        setStatus(tr("Моделирование завершено."), false);
    }
    // Emitted last, so that a slot finds the buttons, flags and status already settled.
    emit simulationFinished(cancelled);
}

// Finds the title by comparing the vector with those built for each node, chain element and anode
// in turn; one that matches none is shown by its save text.
QString CircuitSimulationPanel::traceTitle(const SavedVector& vector) const {
    const SupplyCircuit& circuit = ran_ ? ran_->circuit : circuit_;
    if (vector.kind == VectorKind::Voltage) {
        for (const std::string& node : chainNodes(circuit)) {
            if (nodeVoltage(node) == vector) {
                return tr("U(%1), В").arg(nodeText(labels_, node));
            }
        }
    }
    for (const ChainElement& element : circuit.chain) {
        if (elementCurrent(element) == vector) {
            return tr("I(%1), мА").arg(QString::fromStdString(element.name));
        }
    }
    for (const std::string& anode : anodeNames(circuit)) {
        if (anodeCurrent(anode) == vector) {
            return tr("I(анод %1), мА").arg(QString::fromStdString(anode));
        }
    }
    return QString::fromStdString(saveText(vector));
}

void CircuitSimulationPanel::showTrace() {
    const int index = runChoice_->currentIndex();
    // The index is -1 while no run is listed, as after runStarted clears the list.
    if (index < 0 || static_cast<std::size_t>(index) >= runs_.size()) {
        return;
    }
    const CircuitRun& run = *runs_[static_cast<std::size_t>(index)];
    const std::size_t nodes = chainNodes(ran_->circuit).size();
    const int chosen = traceChoice_->currentIndex();
    std::vector<ChartCurve> curves;
    for (std::size_t t = 0; t < run.traces.size(); ++t) {
        // The first entry, or no choice, draws the node voltages only, leaving out currents, which
        // are in another unit. Otherwise entry 4 picks trace 3. This relies on traces being in the
        // order of the list: nodes, then currents.
        const bool wanted = chosen <= 0 ? t < nodes : static_cast<std::size_t>(chosen - 1) == t;
        if (!wanted) {
            continue;
        }
        const CircuitTrace& trace = run.traces[t];
        ChartCurve& curve = curves.emplace_back();
        curve.title = traceTitle(trace.vector);
        curve.x = trace.time;
        curve.y = trace.values;
        // Current titles are in mA, so the samples are scaled to match: 0.12 becomes 120.
        if (trace.vector.kind != VectorKind::Voltage) {
            for (double& y : curve.y) {
                y *= 1000.0;
            }
        }
        // The colour goes by the trace's place in the run, so a curve keeps it whether drawn alone
        // or among others.
        curve.color = curveColor(t);
    }
    chart_->setTitle(tr("От включения, %1").arg(runTitle(run.request)));
    chart_->setCurves(std::move(curves));
}

// Rows are the nodes of circuit_, while the simulated figures are looked up by node name in the
// runs. After an edit, a node that the runs do not have shows dashes there.
void CircuitSimulationPanel::updateTable() {
    const std::vector<std::string> nodes = chainNodes(circuit_);
    table_->setRowCount(static_cast<int>(nodes.size()));
    // An estimate with problems is left out whole rather than shown in part.
    const bool estimated = analysis_.problems.empty() && !analysis_.nodes.empty();
    // Gives the first measured run of a kind, or null, which leaves that run's columns dashed. The
    // pointer reaches into a run held by runs_, so it must not be kept past a change of that list.
    const auto measuredRun = [this](SupplyRunKind kind) -> const CircuitMeasurements* {
        for (const auto& run : runs_) {
            if (run->request.kind == kind && run->measured()) {
                return &run->measurements;
            }
        }
        return nullptr;
    };
    const CircuitMeasurements* quiescent = measuredRun(SupplyRunKind::Quiescent);
    const CircuitMeasurements* harmonic = measuredRun(SupplyRunKind::Harmonic);
    const CircuitMeasurements* noLoad = measuredRun(SupplyRunKind::NoLoad);
    const double nan = std::nan("");
    for (std::size_t row = 0; row < nodes.size(); ++row) {
        const std::string& name = nodes[row];
        const NodeAnalysis* calculated = estimated ? analysis_.node(name) : nullptr;
        const NodeMeasurement* simulated = quiescent != nullptr ? quiescent->node(name) : nullptr;
        const NodeMeasurement* swing = harmonic != nullptr ? harmonic->node(name) : nullptr;
        const NodeMeasurement* open = noLoad != nullptr ? noLoad->node(name) : nullptr;
        const double u = calculated != nullptr ? calculated->dcVoltage : nan;
        const double uSim = simulated != nullptr ? simulated->mean : nan;
        const double p = calculated != nullptr ? calculated->ripplePeakToPeak : nan;
        const double pSim = simulated != nullptr ? simulated->peakToPeak : nan;
        // The texts must stand in Column order. Both differences compare with the quiescent run:
        // 250 calculated against 245 simulated gives 100 * 5 / 245, shown as +2.0.
        const QString texts[kColumnCount] = {
            nodeText(labels_, name),
            number(u, 2),
            number(uSim, 2),
            difference(u, uSim),
            number(p, 4),
            number(pSim, 4),
            difference(p, pSim),
            number(calculated != nullptr ? calculated->loadSwing : nan, 4),
            number(swing != nullptr ? swing->swingAmplitude : nan, 4),
            number(open != nullptr ? open->highest : nan, 2),
        };
        for (int column = 0; column < kColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column != kNodeColumn) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                // The netlist a run saves names the node by its id.
                item->setToolTip(tr("В netlist: %1").arg(QString::fromStdString(name)));
            }
            // The table takes ownership of the item and deletes the one it replaces.
            table_->setItem(static_cast<int>(row), column, item);
        }
    }
}

// Writes the netlist held by the run itself, so later edits of the design do not alter what is
// saved.
bool CircuitSimulationPanel::saveNetlist(int index, const QString& path) {
    if (index < 0 || static_cast<std::size_t>(index) >= runs_.size()) {
        return false;
    }
    const std::string text = joinedLines(runs_[static_cast<std::size_t>(index)]->netlistFile);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The result is not tested here because QSaveFile remembers a write error and commit() then
    // returns false, leaving any existing file at that path as it was.
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

void CircuitSimulationPanel::chooseFile() {
    const int index = runChoice_->currentIndex();
    if (index < 0) {
        return;
    }
    const QString path = QFileDialog::getSaveFileName(this, tr("Сохранить netlist прогона"),
                                                      QStringLiteral("kivet-supply.cir"),
                                                      tr("Netlist SPICE (*.cir)"));
    // An empty path means that the dialog was dismissed, which is not an error, so the status
    // stays as it is.
    if (path.isEmpty()) {
        return;
    }
    if (!saveNetlist(index, path)) {
        setStatus(tr("Не удалось записать файл %1.").arg(path), true);
    }
}

}  // namespace kivet
