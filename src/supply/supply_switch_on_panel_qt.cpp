// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_switch_on_panel_qt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <utility>

#include "ratings/rating_texts_qt.h"
#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"
#include "supply/supply_texts_qt.h"

namespace kivet {

namespace {

// Takes the switch-on times from the user, checks them, shows a quick estimate beside a simulated
// result, and marks values above their rating. Typed text is kept in the checks, and each change
// of it or of the circuit goes through one recompute, which refreshes the messages, the estimate,
// the run button and the table. A simulation runs on a worker thread with its own copies of the
// input and hands its result back through the event loop. A generation number ties a result to the
// run that asked for it, so one made for an earlier circuit is dropped.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// A blank entry gives NaN, which keeps "not given" apart from a typed 0; callers that have a
// default for a blank test for it first.
double entrySeconds(const std::string& text) {
    return blank(text) ? std::numeric_limits<double>::quiet_NaN() : readWholeFieldNumber(text);
}

void markField(QLineEdit* field, const QString& problem) {
    field->setToolTip(problem);
    // An empty problem clears both the tooltip and the red text, so calling this for each field on
    // every recompute also removes old marks.
    field->setStyleSheet(problem.isEmpty() ? QString()
                                           : QStringLiteral("QLineEdit { color: rgb(150,0,0); }"));
}

QString problemText(const SwitchOnProblem& problem) {
    const QString where = QString::fromStdString(problem.where);
    switch (problem.kind) {
        case SwitchOnProblemKind::RectifierWarmup:
            return SupplySwitchOnPanel::tr("Разогрев кенотрона — число секунд от 0 до %1.")
                .arg(kLongestWarmup);
        case SwitchOnProblemKind::WarmupNeedsValveLaw:
            return SupplySwitchOnPanel::tr(
                "Разогрев есть только у кенотрона с законом трёх вторых: выберите его модель "
                "или оставьте разогрев пустым.");
        case SwitchOnProblemKind::LoadWarmup:
            return SupplySwitchOnPanel::tr("Разогрев усилителя — число секунд от 0 до %1.")
                .arg(kLongestWarmup);
        case SwitchOnProblemKind::UnknownLoad:
            return SupplySwitchOnPanel::tr("Нет нагрузки %1.").arg(where);
        case SwitchOnProblemKind::OffTime:
            return SupplySwitchOnPanel::tr(
                       "Время без сети — положительное число секунд, не больше %1.")
                .arg(kLongestOffTime);
        // Both kinds share one text, which is why the message list is cleared of duplicates later.
        case SwitchOnProblemKind::SettleLimit:
        case SwitchOnProblemKind::RunTooLong:
            return SupplySwitchOnPanel::tr(
                "Включение слишком долгое для моделирования: уменьшите времена разогрева.");
    }
    return {};
}

}  // namespace

SupplySwitchOnPanel::SupplySwitchOnPanel(QWidget* parent) : QWidget(parent) {
    rectifierWarmup_ = new QLineEdit(this);
    rectifierWarmup_->setObjectName(QStringLiteral("switchOn.rectifierWarmup"));
    warmupSource_ = new QLabel(this);
    warmupSource_->setWordWrap(true);
    amplifierWarmup_ = new QLineEdit(this);
    amplifierWarmup_->setObjectName(QStringLiteral("switchOn.amplifierWarmup"));
    offTime_ = new QLineEdit(this);
    offTime_->setObjectName(QStringLiteral("switchOn.offTime"));
    for (QLineEdit* edit : {rectifierWarmup_, amplifierWarmup_, offTime_}) {
        // textEdited comes only from the user's typing, not from setText, so filling the fields
        // from stored checks does not come back here or report a change.
        connect(edit, &QLineEdit::textEdited, this, &SupplySwitchOnPanel::entryEdited);
    }
    auto* form = new QFormLayout;
    form->addRow(tr("Разогрев кенотрона, с:"), rectifierWarmup_);
    form->addRow(QString(), warmupSource_);
    form->addRow(tr("Разогрев ламп усилителя (нагрузка не потребляет), с:"), amplifierWarmup_);
    form->addRow(tr("Повторное включение горячим: сеть отключена на, с:"), offTime_);

    messages_ = new QLabel(this);
    messages_->setWordWrap(true);
    messages_->setStyleSheet(QStringLiteral("color: rgb(150,0,0);"));
    messages_->setVisible(false);

    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("switchOn.table"));
    table_->setHorizontalHeaderLabels(
        {tr("Величина"), tr("Оценка"), tr("Моделирование"), tr("Допустимо")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    run_ = new QPushButton(tr("Смоделировать включение"), this);
    cancel_ = new QPushButton(tr("Прервать"), this);
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(this);
    // A range of 0 to 1 at value 0 is the idle bar; a range of 0 to 0 makes it show endless
    // activity during a run.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    connect(run_, &QPushButton::clicked, this, &SupplySwitchOnPanel::run);
    connect(cancel_, &QPushButton::clicked, this, &SupplySwitchOnPanel::cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_);
    buttons->addWidget(cancel_);
    buttons->addWidget(progress_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(messages_);
    layout->addWidget(new QLabel(
        tr("Оценка — без модели: холодный пуск — пик без нагрузки, повторное включение — "
           "граница броска тока через анод."),
        this));
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    // This must stay last: it recomputes, which writes to the fields, the messages, the table and
    // the run button, so they all have to exist by now.
    setChecks(checks_);
}

SupplySwitchOnPanel::~SupplySwitchOnPanel() {
    // The worker posts to this panel; it must be done before the panel goes.
    worker_.request_stop();
    // A panel that never ran a simulation has no thread, and joining one that is not joinable
    // throws.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void SupplySwitchOnPanel::setCircuit(const SupplyCircuit& circuit, const SupplyAnalysis& analysis,
                                     const std::optional<SourcedValue>& warmup,
                                     const SupplyLimits& limits) {
    // Only a different circuit throws the simulation away. The same circuit with a new analysis,
    // warm-up or limits keeps it, and the table is just filled again.
    if (!(circuit == circuit_)) {
        // The cancel has to come before the running flag is cleared, since it does nothing when no
        // run is marked as going.
        cancel();
        // The cancelled worker may still post its result; the new number makes ended() ignore it.
        ++generation_;
        running_ = false;
        simulation_.reset();
        status_->clear();
    }
    circuit_ = circuit;
    analysis_ = analysis;
    presetWarmup_ = warmup;
    limits_ = limits;
    recompute();
}

void SupplySwitchOnPanel::setChecks(const SupplyChecks& checks) {
    // Stored first, because the recompute reads the times from the checks and not from the fields.
    // No change signal is sent for values set from outside.
    checks_ = checks;
    rectifierWarmup_->setText(QString::fromStdString(checks_.rectifierWarmup));
    amplifierWarmup_->setText(QString::fromStdString(checks_.amplifierWarmup));
    offTime_->setText(QString::fromStdString(checks_.offTime));
    recompute();
}

// Turns the entries into times. A typed rectifier warm-up wins; a blank one takes the preset, but
// only for a valve-law model, and otherwise stays at the type's default. With a preset of 11, a
// blank gives 11 and a typed 20 gives 20. Text that is not blank is passed on as read, so that the
// check can report it.
SwitchOnTimes SupplySwitchOnPanel::times() const {
    SwitchOnTimes times;
    if (!blank(checks_.rectifierWarmup)) {
        times.rectifierWarmup = entrySeconds(checks_.rectifierWarmup);
    } else if (presetWarmup_ && circuit_.rectifier.model.kind == RectifierModelKind::ValveLaw) {
        times.rectifierWarmup = presetWarmup_->value;
    }
    // A blank here means no delay, while a blank off time below stays NaN.
    times.amplifierWarmup =
        blank(checks_.amplifierWarmup) ? 0.0 : entrySeconds(checks_.amplifierWarmup);
    times.offTime = entrySeconds(checks_.offTime);
    return times;
}

std::vector<SwitchOnProblem> SupplySwitchOnPanel::problems() const {
    return checkSwitchOnTimes(circuit_, times());
}

void SupplySwitchOnPanel::entryEdited() {
    // The checks are updated before the recompute, and the signal comes last, so a listener finds
    // the checks, messages and estimate already in step.
    checks_.rectifierWarmup = rectifierWarmup_->text().toStdString();
    checks_.amplifierWarmup = amplifierWarmup_->text().toStdString();
    checks_.offTime = offTime_->text().toStdString();
    recompute();
    emit checksChanged();
}

// Brings everything shown into line with the current circuit, checks and run state. It keeps no
// partial state, so callers store their change first and then call it.
void SupplySwitchOnPanel::recompute() {
    if (presetWarmup_) {
        const QString value = supplyNumber(presetWarmup_->value, 1);
        rectifierWarmup_->setPlaceholderText(value);
        warmupSource_->setText(
            presetWarmup_->source.empty()
                ? tr("Пусто — разогрев кенотрона по справочнику: %1 с.").arg(value)
                : tr("Пусто — разогрев кенотрона по справочнику: %1 с (%2).")
                      .arg(value, QString::fromStdString(presetWarmup_->source)));
    } else {
        rectifierWarmup_->setPlaceholderText(QStringLiteral("0"));
        warmupSource_->setText(tr("Справочник не даёт разогрева этого кенотрона: введите его."));
    }
    const std::vector<SwitchOnProblem> found = problems();
    QStringList lines;
    QString rectifierWhy;
    QString amplifierWhy;
    QString offWhy;
    for (const SwitchOnProblem& problem : found) {
        const QString line = problemText(problem);
        lines.append(line);
        // Problems tied to one field also mark that field; the remaining kinds appear only in the
        // message list. If a field has several problems, its tooltip shows the last, while the
        // list holds them all.
        switch (problem.kind) {
            case SwitchOnProblemKind::RectifierWarmup:
            case SwitchOnProblemKind::WarmupNeedsValveLaw:
                rectifierWhy = line;
                break;
            case SwitchOnProblemKind::LoadWarmup:
                amplifierWhy = line;
                break;
            case SwitchOnProblemKind::OffTime:
                offWhy = line;
                break;
            default:
                break;
        }
    }
    lines.removeDuplicates();
    markField(rectifierWarmup_, rectifierWhy);
    markField(amplifierWarmup_, amplifierWhy);
    markField(offTime_, offWhy);
    messages_->setText(lines.join(QLatin1Char('\n')));
    messages_->setVisible(!lines.isEmpty());
    // The estimate needs only the times it uses; a bad one leaves its own figures out.
    SwitchOnTimes usable = times();
    // An off time of NaN, 0 or -2 is replaced by 3 seconds for the estimate alone. The stored
    // entry is untouched, and a simulation gets the times as entered.
    if (!std::isfinite(usable.offTime) || usable.offTime <= 0.0) {
        usable.offTime = 3.0;
    }
    // An analysis with problems gives no basis for an estimate, so the default one replaces any
    // figures from before.
    estimate_ = analysis_.problems.empty() ? estimateSwitchOn(circuit_, analysis_, usable)
                                           : SwitchOnEstimate{};
    // The same three conditions are tested again in run(), which can also be called without the
    // button.
    run_->setEnabled(found.empty() && analysis_.problems.empty() && !running_);
    fill();
}

// Rebuilds the table from the estimate, the last simulation and the limits. NaN stands for a
// figure that one of the two sources does not give, so each row can be filled from either or both.
void SupplySwitchOnPanel::fill() {
    struct Row {
        QString name;
        double estimate = std::numeric_limits<double>::quiet_NaN();
        double simulated = std::numeric_limits<double>::quiet_NaN();
        StressKey key;
        int decimals = 0;
    };
    std::vector<Row> rows;
    // Null until a simulation has ended with stresses; the rows below then carry only estimates.
    const auto* stresses = simulation_ && simulation_->stresses ? &*simulation_->stresses : nullptr;
    const auto value = [](const std::map<std::string, double>& from, const std::string& key) {
        const auto found = from.find(key);
        return found == from.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    };
    // The estimate decides which capacitors get a row, and the simulated value is looked up by the
    // same name.
    for (const auto& [capacitor, volts] : estimate_.coldCapacitorVoltage) {
        rows.push_back(
            {tr("%1: холодный пуск, до нагрузки, В").arg(QString::fromStdString(capacitor)),
             volts,
             stresses ? value(stresses->coldStartCapacitorVoltage, capacitor)
                      : std::numeric_limits<double>::quiet_NaN(),
             {StressKind::ColdStartCapacitorVoltage, capacitor},
             1});
    }
    // There is no estimate for the voltage after a re-start, so these rows exist only once a
    // simulation has given them.
    if (stresses) {
        for (const auto& [capacitor, volts] : stresses->restartCapacitorVoltage) {
            rows.push_back(
                {tr("%1: после повторного включения, В").arg(QString::fromStdString(capacitor)),
                 std::numeric_limits<double>::quiet_NaN(),
                 volts,
                 {StressKind::RestartCapacitorVoltage, capacitor},
                 1});
        }
    }
    for (const auto& [anode, amperes] : estimate_.restartSurgeBound) {
        rows.push_back({tr("%1: бросок тока при повторном включении, А (оценка — граница)")
                            .arg(QString::fromStdString(anode)),
                        amperes,
                        stresses ? value(stresses->restartAnodeSurge, anode)
                                 : std::numeric_limits<double>::quiet_NaN(),
                        {StressKind::RestartAnodeSurge, anode},
                        3});
    }
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const int r = static_cast<int>(i);
        tableCell(table_, r, NameColumn, row.name)
            ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tableCell(table_, r, EstimateColumn, supplyNumber(row.estimate, row.decimals));
        tableCell(table_, r, SimulatedColumn, supplyNumber(row.simulated, row.decimals));
        // A rating for this very part comes first; failing that, one stored for the same kind with
        // an empty name applies to each part of that kind.
        auto rating = limits_.ratings.find(row.key);
        if (rating == limits_.ratings.end()) {
            rating = limits_.ratings.find(StressKey{row.key.kind, {}});
        }
        QTableWidgetItem* cell =
            tableCell(table_, r, RatingColumn,
                      rating == limits_.ratings.end() ? QString()
                                                      : supplyNumber(rating->second, row.decimals));
        // A simulated value takes precedence over the estimate, even a lower one. With an
        // estimated bound of 5 A, a simulated 3.2 A and a rating of 4 A, the row is not marked;
        // before the simulation it would be.
        const double worst = std::isfinite(row.simulated) ? row.simulated : row.estimate;
        // The test against end() guards the access to the rating after it. If both figures are NaN
        // the verdict is not checked, and the colour stays normal.
        const bool exceeded = rating != limits_.ratings.end() &&
                              judgeStress(worst, rating->second) == LimitVerdict::Exceeded;
        cell->setForeground(exceeded ? QColor(150, 0, 0) : palette().color(QPalette::Text));
    }
    table_->resizeColumnsToContents();
}

// Starts a simulation and returns at once; false means that the times or the analysis have
// problems, or that a run is already going. The outcome arrives later in ended().
bool SupplySwitchOnPanel::run() {
    recompute();
    if (!problems().empty() || !analysis_.problems.empty() || running_) {
        return false;
    }
    // An earlier thread stays joinable after its work is done. After a change of circuit it may
    // also still be stopping, and then this call waits for it.
    if (worker_.joinable()) {
        worker_.join();
    }
    running_ = true;
    // Taken after the increment and captured by the worker, so the number matches until the next
    // run or a new circuit.
    const unsigned generation = ++generation_;
    run_->setEnabled(false);
    cancel_->setEnabled(true);
    // Two runs whose lengths depend on when the chain settles: the bar shows that it is going.
    progress_->setRange(0, 0);
    status_->setText(tr("Идёт моделирование холодного пуска и повторного включения…"));
    // The circuit and times are copied into the thread, so edits made during the run cannot change
    // its input. The panel pointer serves only to post the result, and the stop token is the one
    // that request_stop() signals.
    worker_ = std::jthread([this, generation, circuit = circuit_,
                            times = times()](std::stop_token stop) {
        SwitchOnSimulationOptions options;
        options.stopToken = std::move(stop);
        auto result =
            std::make_shared<SwitchOnSimulation>(simulateSwitchOn(circuit, times, options));
        // The queued call runs ended() on the panel's own thread, where widgets may be touched;
        // the shared pointer keeps the result alive until then.
        QMetaObject::invokeMethod(
            this, [this, result, generation] { ended(result, generation); }, Qt::QueuedConnection);
    });
    return true;
}

// Only asks the worker to stop and does not wait. The run counts as going until ended() receives
// its result, and until then no new one can start.
void SupplySwitchOnPanel::cancel() {
    if (!running_) {
        return;
    }
    worker_.request_stop();
    cancel_->setEnabled(false);
}

void SupplySwitchOnPanel::ended(const std::shared_ptr<SwitchOnSimulation>& result,
                                unsigned generation) {
    // If a run took number 1 and a new circuit raised it to 2, the late result is dropped here
    // before it can touch the flags or the table.
    if (generation != generation_) {
        return;
    }
    running_ = false;
    simulation_ = std::move(*result);
    cancel_->setEnabled(false);
    progress_->setRange(0, 1);
    progress_->setValue(simulation_->stresses ? 1 : 0);
    // A cold result means that the first run came through, so the reason for a failure lies in the
    // re-start; without one it lies in the cold run.
    const SwitchOnRun& failedRun =
        simulation_->cold ? simulation_->restartRun : simulation_->coldRun;
    if (simulation_->stresses) {
        // Stresses are taken to imply that both the cold and the hot result are present, as both
        // are read without a test.
        status_->setText(simulation_->cold->settled && simulation_->hot->settled
                             ? tr("Смоделировано: холодный пуск и повторное включение.")
                             : tr("Смоделировано; схема не успокоилась к концу прогона."));
    } else if (failedRun.status == SpiceRunStatus::Cancelled) {
        // Cancelling is tested before the other failures, so a stopped run is reported as such and
        // not with an engine message.
        status_->setText(tr("Моделирование прервано."));
    } else if (!simulation_->supplyProblems.empty() || !simulation_->problems.empty()) {
        status_->setText(tr("Схема не моделируется: исправьте её или времена включения."));
    } else {
        status_->setText(simulationText(failedRun.engineMessage));
    }
    // The running flag is already cleared and the result stored, so this can enable the button
    // again and fill the simulated column before listeners hear of the end.
    recompute();
    emit finished();
}

}  // namespace kivet
