// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_window_qt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "filter/filter_analysis.h"
#include "resources/dialog_template.h"
#include "simulation/simulation_report.h"
#include "simulation/supply_netlist.h"
#include "state/field_text.h"
#include "ui/chart_view_qt.h"
#include "ui/dialog_builder_qt.h"
#include "ui/language_qt.h"
#include "ui/record_watch_qt.h"

namespace kivet {

// What the worker leaves for the window. The engine calls back on its own threads, up to a
// hundred times a run and once per line it prints; the window looks at the progress and the log
// at most every kPollInterval, so that a busy engine cannot flood the event loop. A measured run
// and the end of the worker are announced at once with a queued signal.
struct SimulationWindow::Channel {
    std::mutex mutex;
    std::size_t runIndex = 0;  // of the run the progress belongs to
    double percent = 0.0;
    double simulatedTime = 0.0;
    bool progressChanged = false;
    std::string log;
    std::vector<std::shared_ptr<RunResult>> results;  // not yet shown, in the order of the runs
    bool ended = false;                               // the worker has nothing more to hand over
};

// One run as the worker hands it over. The traces are the full vectors in the units shown, each
// curve with its own copy of the time axis, made on the worker: the plot takes them over as they
// are, without a copy on the GUI thread.
struct SimulationWindow::RunResult {
    SupplyRunKind kind = SupplyRunKind::Quiescent;
    SpiceRunStatus status = SpiceRunStatus::Failed;
    std::string message;
    SupplyMeasurements measurements;
    std::vector<double> voltageTime;        // s
    std::vector<double> outputVoltage;      // V
    std::vector<double> currentTime;        // s
    std::vector<double> chokeMilliamperes;  // mA

    bool measured() const {
        return status == SpiceRunStatus::Finished || status == SpiceRunStatus::Stopped;
    }
};

namespace {

constexpr int kPollInterval = 33;     // ms: the progress is redrawn at most 30 times a second
constexpr int kProgressSteps = 1000;  // of the whole sequence of runs

const QColor kWarningBackground(255, 211, 200);
const QColor kWarningText(150, 0, 0);
const QColor kNotApplicableBackground(255, 236, 196);
const QColor kSectionBackground(234, 234, 234);

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A text of the core in the current language.
QString shown(const std::string& russian) {
    return coreText(russian);
}

QString fixedText(double value, int decimals) {
    return text(formatNumber("%." + std::to_string(decimals) + "f", value));
}

std::size_t indexOf(SupplyRunKind kind) {
    return static_cast<std::size_t>(kind);
}

QString runName(SupplyRunKind kind, double frequency) {
    switch (kind) {
        case SupplyRunKind::Quiescent:
            return SimulationWindow::tr("при токе покоя");
        case SupplyRunKind::Harmonic:
            return SimulationWindow::tr("с гармоникой %1 Гц").arg(fixedText(frequency, 2));
        case SupplyRunKind::NoLoad:
            break;
    }
    return SimulationWindow::tr("без нагрузки");
}

// The nine inputs the runs and the analysis depend on, compared bit for bit so that a NaN
// typed into a field counts as unchanged while it stays.
bool sameInputs(const DesignState& a, const DesignState& b) {
    const auto same = [](auto x, auto y) {
        using Bits = std::conditional_t<sizeof x == 4, std::uint32_t, std::uint64_t>;
        return std::bit_cast<Bits>(x) == std::bit_cast<Bits>(y);
    };
    return same(a.turns, b.turns) && same(a.resistance, b.resistance) &&
           same(a.voltage, b.voltage) && same(a.coreArea, b.coreArea) &&
           same(a.capacitance, b.capacitance) && same(a.harmonicAmplitude, b.harmonicAmplitude) &&
           same(a.quiescentCurrent, b.quiescentCurrent) && same(a.inductance, b.inductance) &&
           same(a.mainsFrequency, b.mainsFrequency);
}

double dangerousFrequencyOf(DesignState record) {
    FilterQuantities quantities;
    analyseFilter(record, quantities);
    return quantities.dangerousFrequency;
}

QLabel* noticeLabel(QWidget* parent, const QColor& background, const QColor& foreground) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setMargin(4);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, foreground);
    label->setPalette(palette);
    label->hide();
    return label;
}

}  // namespace

SimulationWindow::SimulationWindow(DesignState& record, QWidget* owner)
    : QWidget(owner, Qt::Window), record_(record), runRecord_(record) {
    setWindowTitle(tr("Моделирование"));
    const DialogTemplate& mainTemplate = mainDialogTemplate();
    setFont(templateFont(mainTemplate.fontFamily, mainTemplate.fontPointSize));
    buildLayout();
    updateFrequency();
    updateTable();
    connect(&RecordWatch::instance(), &RecordWatch::changed, this,
            [this](const DesignState* changed) {
                if (changed == &record_) {
                    recordChanged();
                }
            });
    setStatus(tr("«Запустить» моделирует схему от момента включения и сравнивает результат с "
                 "расчётом."),
              false);
    // Wide enough for the plot and the whole table side by side, on screens that have room.
    const QRect screenArea = screen()->availableGeometry();
    resize(std::min(1180, screenArea.width() - 40), std::min(720, screenArea.height() - 40));
}

SimulationWindow::~SimulationWindow() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void SimulationWindow::buildLayout() {
    frequencyEdit_ = new QLineEdit(this);
    frequencyEdit_->setText(QStringLiteral("10"));
    frequencyEdit_->setMaximumWidth(90);
    userFrequency_ = frequencyEdit_->text();
    dangerousBox_ = new QCheckBox(tr("наиболее опасная по расчёту"), this);
    dangerousBox_->setChecked(true);
    frequencyHint_ = new QLabel(this);
    limitEdit_ = new QLineEdit(QStringLiteral("20"), this);
    limitEdit_->setMaximumWidth(90);
    noLoadBox_ = new QCheckBox(tr("прогон без нагрузки (напряжение конденсатора)"), this);
    noLoadBox_->setChecked(true);

    auto* settings = new QGridLayout;
    settings->addWidget(new QLabel(tr("Частота гармоники тока f, Гц:"), this), 0, 0);
    settings->addWidget(frequencyEdit_, 0, 1);
    settings->addWidget(dangerousBox_, 0, 2);
    settings->addWidget(frequencyHint_, 0, 3);
    settings->addWidget(new QLabel(tr("Предел времени каждого прогона, с:"), this), 1, 0);
    settings->addWidget(limitEdit_, 1, 1);
    settings->addWidget(noLoadBox_, 1, 2, 1, 2);
    settings->setColumnStretch(3, 1);

    runButton_ = new QPushButton(tr("Запустить"), this);
    runButton_->setDefault(true);
    cancelButton_ = new QPushButton(tr("Прервать"), this);
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    auto* commands = new QHBoxLayout;
    commands->addWidget(runButton_);
    commands->addWidget(cancelButton_);
    commands->addWidget(progress_, 1);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inputs_ = new QLabel(this);
    inputs_->setWordWrap(true);
    inputs_->hide();
    stale_ = noticeLabel(this, kNotApplicableBackground, QColor(Qt::black));
    stale_->setText(
        tr("Данные изменились после запуска: таблица и графики относятся к данным прогона. "
           "Нажмите «Запустить», чтобы смоделировать новые."));

    traceChoice_ = new QComboBox(this);
    traceChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    plots_ = new QStackedWidget(this);
    for (const SupplyRunKind kind :
         {SupplyRunKind::Quiescent, SupplyRunKind::Harmonic, SupplyRunKind::NoLoad}) {
        auto* chart = new ChartView(plots_);
        chart->setXAxis(tr("t, с"), ChartScale::Linear);
        chart->setTitle(tr("Uo и ток дросселя от включения"));
        chart->setMinimumSize(280, 260);
        plots_->addWidget(chart);
        charts_[indexOf(kind)] = chart;
        traceChoice_->addItem(runName(kind, chosenFrequency(record_)), static_cast<int>(kind));
    }
    auto* traceRow = new QHBoxLayout;
    traceRow->addWidget(new QLabel(tr("От включения, прогон:"), this));
    traceRow->addWidget(traceChoice_);
    traceRow->addStretch(1);
    auto* plotPane = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plotPane);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addLayout(traceRow);
    plotLayout->addWidget(plots_, 1);

    cutOff_ = noticeLabel(this, kWarningBackground, kWarningText);
    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels(
        {tr("Величина"), tr("Расчёт"), tr("Моделирование", "table column"), tr("Разница")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setWordWrap(false);
    table_->verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_ = new QLabel(this);
    notes_->setWordWrap(true);
    auto* tablePane = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(cutOff_);
    tableLayout->addWidget(table_, 1);
    tableLayout->addWidget(notes_);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(plotPane);
    splitter->addWidget(tablePane);
    // The table keeps the width its texts need; the plot takes the rest.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);

    logToggle_ = new QToolButton(this);
    logToggle_->setText(tr("Вывод ngspice"));
    logToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    logToggle_->setArrowType(Qt::RightArrow);
    logToggle_->setCheckable(true);
    logToggle_->setAutoRaise(true);
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    log_->setMaximumBlockCount(20000);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    log_->setMinimumHeight(120);
    log_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addLayout(commands);
    layout->addWidget(status_);
    layout->addWidget(inputs_);
    layout->addWidget(stale_);
    layout->addWidget(splitter, 1);
    layout->addWidget(logToggle_, 0, Qt::AlignLeft);
    layout->addWidget(log_);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollInterval);
    plotTimer_ = new QTimer(this);
    plotTimer_->setSingleShot(true);
    plotTimer_->setInterval(0);

    connect(runButton_, &QPushButton::clicked, this, &SimulationWindow::run);
    connect(cancelButton_, &QPushButton::clicked, this, &SimulationWindow::cancel);
    connect(frequencyEdit_, &QLineEdit::returnPressed, this, &SimulationWindow::run);
    connect(limitEdit_, &QLineEdit::returnPressed, this, &SimulationWindow::run);
    connect(frequencyEdit_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { userFrequency_ = typed; });
    connect(dangerousBox_, &QCheckBox::toggled, this, [this] { updateFrequency(); });
    connect(traceChoice_, &QComboBox::currentIndexChanged, this, [this] { showChosenPlot(); });
    connect(logToggle_, &QToolButton::toggled, this, [this](bool open) {
        log_->setVisible(open);
        logToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    connect(poll_, &QTimer::timeout, this, &SimulationWindow::drainChannel);
    connect(plotTimer_, &QTimer::timeout, this, &SimulationWindow::plotPending);
    connect(this, &SimulationWindow::workerDelivered, this, &SimulationWindow::drainChannel,
            Qt::QueuedConnection);
}

double SimulationWindow::chosenFrequency(const DesignState& record) const {
    if (dangerousBox_->isChecked()) {
        const double dangerous = dangerousFrequencyOf(record);
        if (dangerous > 0.0) {
            return dangerous;
        }
    }
    return parseFieldNumber(userFrequency_.left(kFieldReadLimit).toStdString());
}

void SimulationWindow::updateFrequency() {
    const double dangerous = dangerousFrequencyOf(record_);
    const bool automatic = dangerousBox_->isChecked() && dangerous > 0.0;
    frequencyEdit_->setReadOnly(automatic);
    frequencyEdit_->setText(automatic ? fixedText(dangerous, 2) : userFrequency_);
    frequencyHint_->setText(dangerous > 0.0
                                ? tr("по расчёту %1 Гц").arg(fixedText(dangerous, 2))
                                : tr("по расчёту резонансного подъёма нет: частота задаётся "
                                     "здесь"));
}

void SimulationWindow::recordChanged() {
    updateFrequency();
    updateStale();
}

void SimulationWindow::updateStale() {
    stale_->setVisible(hasRun_ && !sameInputs(record_, runRecord_));
}

void SimulationWindow::setStatus(const QString& message, bool error) {
    status_->setText(message);
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText,
                     error ? kWarningText : this->palette().color(QPalette::WindowText));
    status_->setPalette(palette);
}

void SimulationWindow::run() {
    if (running_) {
        return;
    }
    const DesignState copy = record_;
    const double frequency = chosenFrequency(copy);
    const double limit = parseFieldNumber(limitEdit_->text().left(kFieldReadLimit).toStdString());
    std::vector<SupplyRunKind> kinds = {SupplyRunKind::Quiescent, SupplyRunKind::Harmonic};
    if (noLoadBox_->isChecked()) {
        kinds.push_back(SupplyRunKind::NoLoad);
    }
    for (const SupplyRunKind kind : kinds) {
        const std::string problem =
            validateSimulationInputs(copy, SupplyRunRequest{kind, frequency, limit});
        if (!problem.empty()) {
            setStatus(tr("Моделирование невозможно: %1").arg(shown(problem)), true);
            return;
        }
    }

    runRecord_ = copy;
    runFrequency_ = frequency;
    runLimit_ = limit;
    runKinds_ = kinds;
    hasRun_ = true;
    running_ = true;
    failed_ = false;
    results_ = {};
    pendingPlots_.clear();
    endPending_ = false;
    channel_ = std::make_shared<Channel>();
    log_->clear();
    inputs_->setText(
        tr("Данные прогона: %1.").arg(shown(describeSimulatedInputs(copy, frequency))));
    inputs_->show();
    updateStale();
    {
        const QSignalBlocker quiet(traceChoice_);
        const int shown = std::max(traceChoice_->currentIndex(), 0);
        traceChoice_->clear();
        for (const SupplyRunKind kind : kinds) {
            traceChoice_->addItem(runName(kind, frequency), static_cast<int>(kind));
        }
        traceChoice_->setCurrentIndex(std::min(shown, traceChoice_->count() - 1));
    }
    for (ChartView* chart : charts_) {
        chart->setTitle(tr("Прогон ещё не выполнен"));
        chart->setCurves({});
    }
    showChosenPlot();
    updateTable();
    progress_->setValue(0);
    progress_->setFormat(QString());
    progress_->setTextVisible(true);
    runButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    setStatus(tr("Идёт моделирование…"), false);
    clock_.start();
    poll_->start();

    // The worker owns copies of everything it reads; it reaches the window only through the
    // channel and a queued signal, which the window's destructor makes safe by joining the worker
    // first.
    worker_ = std::jthread(
        [this, channel = channel_, copy, kinds, frequency, limit](const std::stop_token& stop) {
            for (std::size_t i = 0; i < kinds.size(); ++i) {
                SupplySimulationOptions options;
                options.quiescent = kinds[i] == SupplyRunKind::Quiescent;
                options.harmonic = kinds[i] == SupplyRunKind::Harmonic;
                options.noLoad = kinds[i] == SupplyRunKind::NoLoad;
                options.harmonicFrequency = frequency;
                options.stopTime = limit;
                options.stopToken = stop;
                options.progress = [&channel, i](SupplyRunKind, const SpiceProgress& progress) {
                    const std::lock_guard lock(channel->mutex);
                    channel->runIndex = i;
                    channel->percent = progress.percent;
                    channel->simulatedTime = progress.simulatedTime;
                    channel->progressChanged = true;
                };
                options.log = [&channel](std::string_view line) {
                    // The engine marks which of its streams a line came from; the ordinary one
                    // needs no mark.
                    constexpr std::string_view kOrdinary = "stdout ";
                    if (line.starts_with(kOrdinary)) {
                        line.remove_prefix(kOrdinary.size());
                    }
                    const std::lock_guard lock(channel->mutex);
                    channel->log.append(line);
                    channel->log.push_back('\n');
                };
                SupplySimulation simulation = simulateSupply(copy, options);

                auto result = std::make_shared<RunResult>();
                result->kind = kinds[i];
                if (simulation.runs.empty()) {
                    result->message = std::move(simulation.message);
                } else {
                    SupplyRunOutcome& outcome = simulation.runs.front();
                    result->status = outcome.status;
                    result->message = std::move(outcome.message);
                    result->measurements = outcome.measurements;
                    result->voltageTime = outcome.time;
                    result->currentTime = std::move(outcome.time);
                    result->outputVoltage = std::move(outcome.outputVoltage);
                    result->chokeMilliamperes = std::move(outcome.chokeCurrent);
                    for (double& current : result->chokeMilliamperes) {
                        current *= 1000.0;
                    }
                }
                const bool goOn = result->measured();
                {
                    const std::lock_guard lock(channel->mutex);
                    channel->results.push_back(std::move(result));
                }
                emit workerDelivered();
                if (!goOn) {
                    break;
                }
            }
            {
                const std::lock_guard lock(channel->mutex);
                channel->ended = true;
            }
            emit workerDelivered();
        });
}

void SimulationWindow::cancel() {
    if (!running_) {
        return;
    }
    worker_.request_stop();
    cancelButton_->setEnabled(false);
    setStatus(tr("Прерывание…"), false);
}

void SimulationWindow::closeEvent(QCloseEvent* event) {
    cancel();
    QWidget::closeEvent(event);
}

void SimulationWindow::drainChannel() {
    if (!channel_) {
        return;
    }
    std::string lines;
    std::size_t runIndex = 0;
    double percent = 0.0;
    double simulatedTime = 0.0;
    bool progressChanged = false;
    std::vector<std::shared_ptr<RunResult>> results;
    bool ended = false;
    {
        const std::lock_guard lock(channel_->mutex);
        lines.swap(channel_->log);
        runIndex = channel_->runIndex;
        percent = channel_->percent;
        simulatedTime = channel_->simulatedTime;
        progressChanged = std::exchange(channel_->progressChanged, false);
        results.swap(channel_->results);
        ended = std::exchange(channel_->ended, false);
    }
    if (!lines.empty()) {
        QString shown = text(lines);
        if (shown.endsWith(QLatin1Char('\n'))) {
            shown.chop(1);
        }
        log_->appendPlainText(shown);
    }
    if (progressChanged && running_ && runIndex < runKinds_.size()) {
        const double whole = (static_cast<double>(runIndex) + percent / 100.0) /
                             static_cast<double>(runKinds_.size());
        progress_->setValue(static_cast<int>(whole * kProgressSteps));
        // Written on the bar itself: a new text there repaints the bar alone, where a label that
        // may wrap would lay the whole window out again.
        progress_->setFormat(tr("прогон %1 из %2, %3: t = %4 с из %5 с")
                                 .arg(QString::number(runIndex + 1),
                                      QString::number(runKinds_.size()),
                                      runName(runKinds_[runIndex], runFrequency_),
                                      fixedText(simulatedTime, 2), fixedText(runLimit_, 2)));
    }
    for (const std::shared_ptr<RunResult>& result : results) {
        showRun(result);
        pendingPlots_.push_back(result);
    }
    endPending_ = endPending_ || ended;
    if (!pendingPlots_.empty() || endPending_) {
        plotTimer_->start();
    }
}

void SimulationWindow::plotPending() {
    if (!pendingPlots_.empty()) {
        const std::shared_ptr<RunResult> result = pendingPlots_.front();
        pendingPlots_.erase(pendingPlots_.begin());
        plotRun(*result);
    }
    if (!pendingPlots_.empty()) {
        plotTimer_->start();
    } else if (std::exchange(endPending_, false)) {
        finishRun();
    }
}

void SimulationWindow::showRun(const std::shared_ptr<RunResult>& result) {
    results_[indexOf(result->kind)] = result;
    if (!result->measured()) {
        failed_ = true;
        if (result->status == SpiceRunStatus::Cancelled) {
            setStatus(tr("Моделирование прервано."), false);
        } else {
            setStatus(tr("Ошибка моделирования (%1): %2")
                          .arg(runName(result->kind, runFrequency_), shown(result->message)),
                      true);
        }
    }
    updateTable();
}

void SimulationWindow::finishRun() {
    poll_->stop();
    running_ = false;
    progress_->setTextVisible(false);
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    if (!failed_) {
        progress_->setValue(kProgressSteps);
        setStatus(tr("Моделирование закончено за %1 с.")
                      .arg(fixedText(static_cast<double>(clock_.elapsed()) / 1000.0, 1)),
                  false);
    }
    emit simulationEnded();
}

void SimulationWindow::updateTable() {
    const auto measured = [this](SupplyRunKind kind) -> const SupplyMeasurements* {
        const std::shared_ptr<RunResult>& result = results_[indexOf(kind)];
        return result && result->measured() ? &result->measurements : nullptr;
    };
    SimulationReportInput input;
    input.record = runRecord_;
    input.harmonicFrequency = hasRun_ ? runFrequency_ : chosenFrequency(record_);
    input.quiescent = measured(SupplyRunKind::Quiescent);
    input.harmonic = measured(SupplyRunKind::Harmonic);
    input.noLoad = measured(SupplyRunKind::NoLoad);
    const SimulationReport report = buildSimulationReport(input);

    table_->setUpdatesEnabled(false);
    table_->clearSpans();
    table_->setRowCount(0);
    bool ownSection = false;
    for (const ReportRow& row : report.rows) {
        if (row.simulationOnly && !ownSection) {
            ownSection = true;
            const int at = table_->rowCount();
            table_->insertRow(at);
            auto* section = new QTableWidgetItem(tr("Только моделирование"));
            QFont bold = section->font();
            bold.setBold(true);
            section->setFont(bold);
            section->setBackground(kSectionBackground);
            table_->setItem(at, 0, section);
            table_->setSpan(at, 0, 1, 4);
        }
        const int at = table_->rowCount();
        table_->insertRow(at);
        const QString cells[] = {shown(row.quantity), shown(row.calculated), shown(row.simulated),
                                 shown(row.difference)};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            switch (row.mark) {
                case ReportMark::NotApplicable:
                    if (column == 1 || column == 3) {
                        item->setBackground(kNotApplicableBackground);
                        item->setToolTip(tr("Ток дросселя прерывается: расчёт здесь неприменим"));
                    }
                    break;
                case ReportMark::Warning:
                    if (column >= 2) {
                        item->setBackground(kWarningBackground);
                        item->setForeground(kWarningText);
                    }
                    break;
                case ReportMark::NotSettled:
                    if (column >= 2) {
                        QFont italic = item->font();
                        italic.setItalic(true);
                        item->setFont(italic);
                        item->setToolTip(
                            tr("Прогон не установился за отведённое время: значение ещё может "
                               "измениться"));
                    }
                    break;
                case ReportMark::None:
                    break;
            }
            table_->setItem(at, column, item);
        }
    }
    // The whole table stays in view: its columns fit their texts and the pane is kept as wide.
    table_->resizeColumnsToContents();
    int width = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table_->columnCount(); ++column) {
        width += table_->horizontalHeader()->sectionSize(column);
    }
    table_->setMinimumWidth(width);
    table_->setUpdatesEnabled(true);

    cutOff_->setText(shown(report.chokeCurrentNotice));
    cutOff_->setVisible(!report.chokeCurrentNotice.empty());
    QStringList notes;
    for (const std::string& note : report.notes) {
        notes.append(shown(note));
    }
    notes_->setText(notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());
}

ChartView* SimulationWindow::chart() const {
    return static_cast<ChartView*>(plots_->currentWidget());
}

void SimulationWindow::showChosenPlot() {
    const int kind = traceChoice_->currentData().toInt();
    if (kind >= 0 && kind < static_cast<int>(charts_.size())) {
        plots_->setCurrentWidget(charts_[static_cast<std::size_t>(kind)]);
    }
}

void SimulationWindow::plotRun(RunResult& result) {
    ChartView* chart = charts_[indexOf(result.kind)];
    if (result.voltageTime.size() < 2) {
        chart->setTitle(tr("Прогон не дал данных"));
        return;
    }
    chart->setTitle(
        tr("Uo и ток дросселя от включения, %1").arg(runName(result.kind, runFrequency_)));
    // The widget keeps the full traces and thins them per pixel column for each view, so that
    // zooming in shows every solver point; the readout reads the full traces too.
    std::vector<ChartCurve> curves(2);
    curves[0].title = tr("Uo, В");
    curves[0].x = std::move(result.voltageTime);
    curves[0].y = std::move(result.outputVoltage);
    curves[1].title = tr("Ток дросселя, мА");
    curves[1].x = std::move(result.currentTime);
    curves[1].y = std::move(result.chokeMilliamperes);
    chart->setCurves(std::move(curves));
}

}  // namespace kivet
