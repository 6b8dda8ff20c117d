// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_tolerance_panel_qt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <limits>

#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"
#include "supply/supply_texts_qt.h"
#include "ui/chart_view_qt.h"

namespace kivet {

namespace {

// The defaults' fields, in ToleranceEntries order, by the name a problem gives them.
constexpr std::array<const char*, 5> kDefaultFields{"electrolytic", "film", "resistor", "choke",
                                                    "mains"};

double entryNumber(const std::string& text) {
    return readWholeFieldNumber(text);
}

// An empty reason clears both the red border and the tooltip, so a caller passes the outcome for a
// valid field as well as a bad one and needs no separate reset.
void markField(QLineEdit* edit, const QString& why) {
    edit->setStyleSheet(why.isEmpty() ? QString()
                                      : QStringLiteral("QLineEdit { border: 1px solid #c00000; }"));
    edit->setToolTip(why);
}

// A histogram as a step curve: each bin's count held across its width.
ChartCurve histogramCurve(const Histogram& histogram, double scale, const QString& title) {
    ChartCurve curve;
    curve.title = title;
    const std::size_t bins = histogram.counts.size();
    // No bins gives a titled curve without points, and the division for the width below is never
    // made by zero.
    if (bins == 0) {
        return curve;
    }
    const double width = (histogram.highest - histogram.lowest) / double(bins);
    // Closed at both ends, so that the count axis starts at zero.
    curve.x.push_back(histogram.lowest * scale);
    curve.y.push_back(0.0);
    for (std::size_t i = 0; i < bins; ++i) {
        // The edges are computed from the index rather than by adding up widths, so one bin's
        // right edge and the next bin's left edge come from the same expression and the step
        // between them is exactly vertical.
        const double from = (histogram.lowest + width * double(i)) * scale;
        const double to = (histogram.lowest + width * double(i + 1)) * scale;
        const double count = double(histogram.counts[i]);
        curve.x.insert(curve.x.end(), {from, to});
        curve.y.insert(curve.y.end(), {count, count});
    }
    curve.x.push_back(histogram.highest * scale);
    curve.y.push_back(0.0);
    return curve;
}

}  // namespace

SupplyTolerancePanel::SupplyTolerancePanel(QWidget* parent)
    : QWidget(parent),
      samples_(new QLineEdit(this)),
      seed_(new QLineEdit(this)),
      run_(new QPushButton(tr("Рассчитать разброс"), this)),
      cancel_(new QPushButton(tr("Остановить"), this)),
      simulate_(new QPushButton(tr("Моделировать выборку"), this)),
      failuresLabel_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      yield_(new QLabel(this)),
      node_(new QComboBox(this)),
      chart_(new ChartView(this)) {
    auto* form = new QFormLayout;
    // The order is shared by position with defaultEdits_, checks_.tolerances, kDefaultFields and
    // the sides in table(). A kind added or moved in one of them has to be moved in all, or a
    // number typed for one part is applied to another.
    const std::array<QString, 5> labels{tr("Электролитические конденсаторы, ±%:"),
                                        tr("Плёночные конденсаторы, ±%:"), tr("Резисторы, ±%:"),
                                        tr("Дроссели, ±%:"), tr("Напряжение сети, ±%:")};
    for (std::size_t i = 0; i < defaultEdits_.size(); ++i) {
        defaultEdits_[i] = new QLineEdit(QString::fromStdString(checks_.tolerances[i]), this);
        form->addRow(labels[i], defaultEdits_[i]);
        // textEdited fires for the user's typing only, not for setText(). That lets setChecks()
        // fill the fields without coming back through entryEdited() and announcing a change nobody
        // made.
        connect(defaultEdits_[i], &QLineEdit::textEdited, this, &SupplyTolerancePanel::entryEdited);
    }
    samples_->setText(QString::fromStdString(checks_.samples));
    seed_->setText(QString::fromStdString(checks_.seed));
    form->addRow(tr("Число испытаний:"), samples_);
    form->addRow(tr("Начальное число (seed):"), seed_);
    connect(samples_, &QLineEdit::textEdited, this, &SupplyTolerancePanel::entryEdited);
    connect(seed_, &QLineEdit::textEdited, this, &SupplyTolerancePanel::entryEdited);

    // In a dialog a push button is an auto-default one, and Enter pressed in an entry could then
    // click it and start a run.
    run_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    cancel_->setEnabled(false);
    // A range of 0 to 0 would show Qt's moving busy bar; 0 to 1 with the value 0 shows an empty
    // one while nothing runs.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(simulate_);
    buttons->addWidget(cancel_);
    buttons->addWidget(progress_, 1);

    yield_->setWordWrap(true);
    yield_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(tr("Распределение:"), this));
    choice->addWidget(node_, 1);
    chart_->setMinimumHeight(220);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(yield_);
    failuresLabel_->setWordWrap(true);
    failuresLabel_->setStyleSheet(QStringLiteral("color: rgb(150,0,0);"));
    failuresLabel_->setVisible(false);
    layout->addWidget(failuresLabel_);
    layout->addLayout(choice);
    layout->addWidget(chart_, 1);

    connect(run_, &QPushButton::clicked, this, &SupplyTolerancePanel::run);
    simulate_->setAutoDefault(false);
    connect(simulate_, &QPushButton::clicked, this, &SupplyTolerancePanel::simulate);
    connect(cancel_, &QPushButton::clicked, this, &SupplyTolerancePanel::cancel);
    connect(node_, &QComboBox::currentIndexChanged, this, &SupplyTolerancePanel::showHistograms);
    showResult();
}

SupplyTolerancePanel::~SupplyTolerancePanel() {
    // The worker posts to this panel; it must be done before the panel goes.
    worker_.request_stop();
    // join() throws on a thread that was never started or is already joined. Calls the worker has
    // queued to the panel and that are still waiting are dropped by Qt together with their
    // receiver.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void SupplyTolerancePanel::setCircuit(const SupplyCircuit& circuit, const SupplyLimits& limits) {
    cancel();
    circuit_ = circuit;
    limits_ = limits;
    result_ = {};
    markEntries();
    showResult();
}

void SupplyTolerancePanel::setNodeLabels(const std::map<std::string, std::string>& labels) {
    // Labels change only what is shown, so the lists are rebuilt without a new calculation, and
    // not at all when the labels are the same. The choice in the box survives a renaming because
    // its items are keyed by node id.
    if (labels != labels_) {
        labels_ = labels;
        showResult();
    }
}

void SupplyTolerancePanel::setChecks(const SupplyChecks& checks) {
    // checks_ is replaced before markEntries(), which judges these stored texts and not the
    // fields. checksChanged() is not emitted here, since the caller already has the values.
    checks_ = checks;
    for (std::size_t i = 0; i < defaultEdits_.size(); ++i) {
        defaultEdits_[i]->setText(QString::fromStdString(checks_.tolerances[i]));
    }
    samples_->setText(QString::fromStdString(checks_.samples));
    seed_->setText(QString::fromStdString(checks_.seed));
    markEntries();
}

// One typed number serves as both sides of the tolerance: "5" gives {5, 5}. Texts are not judged
// here; the numbers go on as read, and checkMonteCarlo() reports the bad ones through problems().
ToleranceTable SupplyTolerancePanel::table() const {
    ToleranceTable table;
    std::array<Tolerance*, 5> sides{&table.defaults.electrolytic, &table.defaults.film,
                                    &table.defaults.resistor, &table.defaults.choke,
                                    &table.defaults.mains};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const double value = entryNumber(checks_.tolerances[i]);
        *sides[i] = {value, value};
    }
    return table;
}

MonteCarloOptions SupplyTolerancePanel::options() const {
    MonteCarloOptions options;
    options.samples = checkedSampleCount(checks_.samples);
    // A seed that cannot be read becomes 0 here, so problems() cannot tell it from a typed 0. For
    // that reason markEntries() and start() test checkedSeed() themselves beside the list of
    // problems.
    options.seed = checkedSeed(checks_.seed).value_or(0);
    return options;
}

std::vector<MonteCarloProblem> SupplyTolerancePanel::problems() const {
    return checkMonteCarlo(circuit_, table(), options());
}

void SupplyTolerancePanel::entryEdited() {
    // Whichever field was edited, all are read back, so checks_ is complete before it is judged
    // and before listeners of checksChanged() fetch it.
    for (std::size_t i = 0; i < defaultEdits_.size(); ++i) {
        checks_.tolerances[i] = defaultEdits_[i]->text().toStdString();
    }
    checks_.samples = samples_->text().toStdString();
    checks_.seed = seed_->text().toStdString();
    markEntries();
    emit checksChanged();
}

void SupplyTolerancePanel::markEntries() {
    const std::vector<MonteCarloProblem> found = problems();
    for (std::size_t i = 0; i < defaultEdits_.size(); ++i) {
        QString why;
        // The search goes on after a match, so with several problems for one field the last one
        // gives the tooltip. Problems that belong to no default field are passed over and still
        // keep the run buttons disabled below.
        for (const MonteCarloProblem& problem : found) {
            if (problem.field != kDefaultFields[i]) {
                continue;
            }
            why = problem.kind == MonteCarloProblemKind::MinusReachesZero
                      ? tr("Допуск 100 % доводит значение до нуля.")
                      : tr("Допуск должен быть числом от 0 до 100 %.");
        }
        markField(defaultEdits_[i], why);
    }
    markField(samples_, checkedSampleCount(checks_.samples) == 0
                            ? tr("Число испытаний — целое от 1 до %1.").arg(kMaxSamples)
                            : QString());
    markField(seed_, checkedSeed(checks_.seed)
                         ? QString()
                         : tr("Начальное число — целое неотрицательное число."));
    const bool circuitBad = std::any_of(found.begin(), found.end(), [](const auto& problem) {
        return problem.kind == MonteCarloProblemKind::CircuitProblems;
    });
    // The buttons depend on both the entries and running_, so this has to be called again whenever
    // either changes; ended() does so after clearing running_.
    const bool runnable = found.empty() && checkedSeed(checks_.seed).has_value();
    run_->setEnabled(runnable && !running_);
    simulate_->setEnabled(runnable && !running_);
    run_->setToolTip(circuitBad ? tr("Схема не рассчитывается: исправьте её элементы.")
                                : QString());
}

bool SupplyTolerancePanel::run() {
    return start(false);
}

bool SupplyTolerancePanel::simulate() {
    return start(true);
}

void SupplyTolerancePanel::setEngineOptions(EnginePoolOptions options) {
    // cancel() only asks the worker to stop, so the join holds the calling thread until the run
    // has really ended. Only then is the pool dropped, and the next simulated run builds one with
    // the new options.
    cancel();
    if (worker_.joinable()) {
        worker_.join();
    }
    engineOptions_ = std::move(options);
    pool_.reset();
}

bool SupplyTolerancePanel::start(bool simulated) {
    // The fields are marked even if the start is then refused, so that a caller other than the
    // buttons also leaves the reason visible.
    markEntries();
    if (!problems().empty() || !checkedSeed(checks_.seed) || running_) {
        return false;
    }
    // A thread whose function has returned stays joinable until joined. With running_ false its
    // last queued call has already been handled, so this wait is short.
    if (worker_.joinable()) {
        worker_.join();
    }
    running_ = true;
    // Each queued call carries the number of its run and compares it with generation_ on the
    // panel's own thread, so the worker never reads the member and a call from an earlier run is
    // ignored.
    const unsigned generation = ++generation_;
    run_->setEnabled(false);
    simulate_->setEnabled(false);
    cancel_->setEnabled(true);
    const MonteCarloOptions opts = options();
    progress_->setRange(0, static_cast<int>(opts.samples));
    progress_->setValue(0);
    yield_->setText(simulated ? tr("Идёт моделирование…") : tr("Идёт расчёт…"));
    failures_.clear();
    failuresLabel_->clear();
    failuresLabel_->setVisible(false);
    std::shared_ptr<EnginePool> pool;
    if (simulated) {
        // The pool is built on the first simulated run and kept for later ones. The worker holds a
        // shared pointer of its own; for a plain run that pointer is null, which is how the worker
        // picks its calculation.
        if (!pool_) {
            pool_ = std::make_shared<EnginePool>(engineOptions_);
        }
        pool = pool_;
    }
    // The circuit, limits, tolerances and options are copied into the worker, so edits made during
    // the run neither race with it nor change its figures. The panel itself is used there only as
    // the receiver of queued calls.
    worker_ = std::jthread([this, generation, circuit = circuit_, table = table(), limits = limits_,
                            opts, pool](const std::stop_token& stop) {
        // This is called from the calculation, where widgets must not be touched; the queued call
        // moves the update to the panel's thread.
        const auto progress = [this, generation](std::size_t done, std::size_t total) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, done, total] {
                    if (generation == generation_) {
                        progressed(done, total);
                    }
                },
                Qt::QueuedConnection);
        };
        std::shared_ptr<MonteCarloResult> result;
        if (pool) {
            SimulatedMonteCarlo through =
                simulateMonteCarlo(circuit, table, limits, opts, *pool, {}, progress, stop);
            result = std::make_shared<MonteCarloResult>(std::move(through.result));
            // Queued before the result on purpose: Qt delivers calls from one thread to one
            // receiver in order, so ended() finds failures_ already filled when it lists them.
            QMetaObject::invokeMethod(
                this,
                [this, generation, failures = std::move(through.failures)] {
                    if (generation == generation_) {
                        failures_ = failures;
                    }
                },
                Qt::QueuedConnection);
        } else {
            result = std::make_shared<MonteCarloResult>(
                runMonteCarlo(circuit, table, limits, opts, progress, stop));
        }
        QMetaObject::invokeMethod(
            this, [this, result, generation] { ended(result, generation); }, Qt::QueuedConnection);
    });
    return true;
}

void SupplyTolerancePanel::cancel() {
    if (!running_) {
        return;
    }
    // running_ stays true until ended() arrives, so in between start() refuses and the run buttons
    // stay disabled.
    worker_.request_stop();
    // The run ends within one sample; its result comes back as a cancelled one.
    cancel_->setEnabled(false);
}

void SupplyTolerancePanel::progressed(std::size_t done, std::size_t total) {
    progress_->setRange(0, static_cast<int>(total));
    progress_->setValue(static_cast<int>(done));
}

void SupplyTolerancePanel::ended(const std::shared_ptr<MonteCarloResult>& result,
                                 unsigned generation) {
    if (generation != generation_) {
        return;
    }
    // Cleared before markEntries(), which would otherwise leave the run buttons disabled, and
    // before finished(), so that a listener may start the next run.
    running_ = false;
    result_ = std::move(*result);
    cancel_->setEnabled(false);
    QStringList lines;
    for (const SimulatedSampleFailure& failed : failures_) {
        // Samples are counted from zero, so sample 0 is shown as trial 1. The message is put in
        // last, so a percent sign followed by a digit inside it is not taken for a placeholder.
        lines << tr("Испытание %1 не смоделировано: %2")
                     .arg(failed.sample + 1)
                     .arg(simulationText(failed.failure.message));
    }
    failuresLabel_->setText(lines.join(QLatin1Char('\n')));
    failuresLabel_->setVisible(!lines.isEmpty());
    markEntries();
    showResult();
    // Emitted last, when the result, the labels and the chart all belong to the run that ended.
    emit finished();
}

void SupplyTolerancePanel::showResult() {
    const QString current = node_->currentData().toString();
    // Clearing and refilling the box changes its current index several times. With signals blocked
    // the chart is not redrawn for each half-filled state, but once by the call at the end.
    node_->blockSignals(true);
    node_->clear();
    for (const NodeSamples& node : result_.nodes) {
        const QString name = QString::fromStdString(node.node);
        const QString shown = nodeText(labels_, node.node);
        node_->addItem(tr("Узел %1: U, В").arg(shown), QStringLiteral("dc:") + name);
        node_->addItem(tr("Узел %1: пульсации, мВ").arg(shown), QStringLiteral("ripple:") + name);
    }
    if (!result_.worstUtilisation.empty()) {
        node_->addItem(tr("Наибольшая нагрузка относительно допустимой"),
                       QStringLiteral("utilisation"));
    }
    // The earlier choice is found again by its key, not its position; if that node is gone, the
    // first item is taken.
    const int keep = node_->findData(current);
    node_->setCurrentIndex(keep >= 0 ? keep : 0);
    node_->blockSignals(false);

    // No outcomes means either that nothing has run for this result or that the run was stopped
    // before its first sample, and the cancelled flag tells the two apart. A run stopped later
    // still shows the yield of what it computed.
    if (result_.outcomes.empty()) {
        yield_->setText(result_.cancelled ? tr("Расчёт остановлен.")
                                          : tr("Разброс ещё не рассчитан."));
    } else {
        const QString yieldText = std::isfinite(result_.yield)
                                      ? supplyNumber(100.0 * result_.yield, 1)
                                      : QStringLiteral("—");
        QString text = tr("Выход годных: %1 % (рассчитано %2 из %3, не рассчитались %4).")
                           .arg(yieldText)
                           .arg(result_.computed)
                           .arg(result_.requested)
                           .arg(result_.failed);
        if (result_.cancelled) {
            text += ' ' + tr("Расчёт остановлен до конца.");
        }
        yield_->setText(text);
    }
    showHistograms();
}

void SupplyTolerancePanel::showHistograms() {
    // The key is a prefix and the node id, as showResult() stored it, so a node's voltage and
    // ripple stay distinct. With an empty box nothing matches, and the chart is given no curves
    // and an empty axis title, which clears the previous picture.
    const QString chosen = node_->currentData().toString();
    std::vector<ChartCurve> curves;
    QString axis;
    if (chosen == QStringLiteral("utilisation")) {
        curves.push_back(histogramCurve(result_.utilisationHistogram, 1.0, tr("Испытаний")));
        axis = tr("Наибольшая нагрузка / допустимая");
    }
    for (const NodeSamples& node : result_.nodes) {
        const QString name = QString::fromStdString(node.node);
        if (chosen == QStringLiteral("dc:") + name) {
            curves.push_back(histogramCurve(node.dcHistogram, 1.0, tr("Испытаний")));
            axis = tr("U узла %1, В").arg(nodeText(labels_, node.node));
        } else if (chosen == QStringLiteral("ripple:") + name) {
            // The factor 1e3 fits the values to the millivolt axis: 0.012 is drawn at 12.
            curves.push_back(histogramCurve(node.rippleHistogram, 1e3, tr("Испытаний")));
            axis = tr("Пульсации узла %1, мВ").arg(nodeText(labels_, node.node));
        }
    }
    chart_->setXAxis(axis, ChartScale::Linear);
    chart_->setCurves(std::move(curves));
}

}  // namespace kivet
