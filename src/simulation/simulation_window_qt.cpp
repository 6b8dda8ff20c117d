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
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "filter/filter_analysis.h"
#include "resources/dialog_template.h"
#include "simulation/simulation_report.h"
#include "simulation/simulation_report_model_qt.h"
#include "simulation/simulation_runner_qt.h"
#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"
#include "ui/chart_view_qt.h"
#include "ui/dialog_builder_qt.h"
#include "ui/record_watch_qt.h"

namespace kivet {

namespace {

// Shows one design's simulation next to its calculation: it reads the inputs, hands a copy of the
// record to the runner, and turns the runner's signals into progress, a table, plots and a log.
// The signal that a sequence has started resets the display, whoever asked for it. A run that has
// ended fills the table at once, while its plot and the end of the sequence wait for a
// zero-interval timer, so that the end is handled after the last plot. The record as simulated is
// kept apart from the live one, which lets the window tell when its results no longer match the
// design.
constexpr int kProgressInterval = 33;  // ms: the progress is redrawn at most 30 times a second
constexpr int kProgressSteps = 1000;   // of the whole sequence of runs

const QColor kWarningBackground(255, 211, 200);
const QColor kWarningText(150, 0, 0);
const QColor kNotApplicableBackground(255, 236, 196);

QString fixedText(double value, int decimals) {
    return QString::fromStdString(formatNumber("%." + std::to_string(decimals) + "f", value));
}

// The value of the kind is its place in results_ and charts_ and the data of its entry in the
// choice of plots, so the enumerators have to stay small and contiguous from zero.
std::size_t indexOf(SupplyRunKind kind) {
    return static_cast<std::size_t>(kind);
}

QString runName(SupplyRunKind kind, double frequency) {
    switch (kind) {
        case SupplyRunKind::Quiescent:
            return SimulationWindow::tr("при токе покоя");
        case SupplyRunKind::Harmonic:
            return SimulationWindow::tr("с гармоникой %1 Гц").arg(fixedText(frequency, 2));
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the enumeration. The frequency matters to the harmonic run's name alone.
        case SupplyRunKind::NoLoad:
            break;
    }
    return SimulationWindow::tr("без нагрузки");
}

// The nine inputs the runs and the analysis depend on, compared bit for bit so that a NaN
// typed into a field counts as unchanged while it stays.
bool sameInputs(const DesignState& a, const DesignState& b) {
    // bit_cast needs an integer of the operand's own size, hence the choice by sizeof. Comparing
    // bits also makes 0.0 and -0.0 different, so going from one to the other counts as a change.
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

// The analysis's most dangerous frequency of the harmonic, or 0 when it names none that a run
// could use: no resonant rise, or no finite frequency at all (C or L zero puts the filter's
// resonance at infinity).
double dangerousFrequencyOf(DesignState record) {
    // A NaN fails isfinite and a negative value fails the comparison, so callers can test the
    // result with a plain "> 0".
    const double dangerous = analyseFilterNumbers(record).quantities.dangerousFrequency;
    return std::isfinite(dangerous) && dangerous > 0.0 ? dangerous : 0.0;
}

// Why the analysis names no frequency.
bool resonanceUndefined(DesignState record) {
    return !std::isfinite(analyseFilterNumbers(record).quantities.dangerousFrequency);
}

// Makes a coloured notice that starts hidden; the caller shows it when its condition holds.
// Without the automatic fill the label would not paint the background set in its palette.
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

// A runner passed in keeps its own parent and may serve other windows, so sequences this window
// did not ask for arrive here too. Without one, the window creates a runner as its child, which is
// destroyed with it.
SimulationWindow::SimulationWindow(DesignState& record, QWidget* owner, SimulationRunner* runner)
    : QWidget(owner, Qt::Window),
      record_(record),
      runRecord_(record),
      runner_(runner != nullptr ? runner : new SimulationRunner(this)) {
    setWindowTitle(tr("Моделирование"));
    const DialogTemplate& mainTemplate = mainDialogTemplate();
    setFont(templateFont(mainTemplate.fontFamily, mainTemplate.fontPointSize));
    // The layout comes first: the two updates after it write to widgets it creates.
    buildLayout();
    updateFrequency();
    updateTable();
    connect(&RecordWatch::instance(), &RecordWatch::changed, this,
            [this](const DesignState* changed) {
                // The watch is shared and names the changed record by its address; changes to
                // other records are ignored.
                if (changed == &record_) {
                    recordChanged();
                }
            });
    setStatus(tr("«Запустить» моделирует схему от момента включения и сравнивает результат с "
                 "расчётом."),
              false);
    // Wide enough for the plot and the whole table side by side, on screens that have room.
    const QRect screenArea = screen()->availableGeometry();
    // On an available area of 1024 by 768 this gives 984 by 720: the width is cut to leave 40
    // pixels, the height fits as it is.
    resize(std::min(1180, screenArea.width() - 40), std::min(720, screenArea.height() - 40));
}

// The runner, a child, stops the runs and waits for its threads.
SimulationWindow::~SimulationWindow() = default;

void SimulationWindow::buildLayout() {
    frequencyEdit_ = new QLineEdit(this);
    frequencyEdit_->setText(QStringLiteral("10"));
    frequencyEdit_->setMaximumWidth(90);
    // The user's text is kept apart from the field, because the field shows the calculated
    // frequency while that one is in use. Unticking the box brings this text back.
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
    ratingsButton_ = new QPushButton(tr("Элементы и их допустимые значения..."), this);
    commands->addWidget(ratingsButton_);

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
        // One chart is made for each kind, whether or not a sequence will run it. Charts are
        // reached by kind through charts_, so a sequence without the no-load run needs no change
        // to the pages.
        auto* chart = new ChartView(plots_);
        chart->setXAxis(tr("t, с"), ChartScale::Linear);
        chart->setTitle(tr("Uo и ток дросселя от включения"));
        chart->setMinimumSize(280, 260);
        plots_->addWidget(chart);
        charts_[indexOf(kind)] = chart;
        // The entry carries its kind as data, since its position depends on which runs were
        // chosen. Naming it reads dangerousBox_ and userFrequency_, which therefore have to be set
        // up before this loop. The choice is not connected yet, so filling it triggers nothing.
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

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(plotPane);
    splitter->addWidget(buildTablePane());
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
    // Beyond this many lines the oldest are dropped, which bounds the memory a talkative engine
    // can take.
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

    // With an interval of zero the timer fires once the events already waiting are handled, so the
    // table and the status can appear before a plot is prepared. Being single-shot, it has to be
    // started again for each further plot.
    plotTimer_ = new QTimer(this);
    plotTimer_->setSingleShot(true);
    plotTimer_->setInterval(0);

    connect(runButton_, &QPushButton::clicked, this, &SimulationWindow::run);
    connect(cancelButton_, &QPushButton::clicked, this, &SimulationWindow::cancel);
    connect(ratingsButton_, &QPushButton::clicked, this, &SimulationWindow::partRatingsRequested);
    // Enter in either field starts a run as the button does, and it still arrives while the button
    // is disabled; run() guards against that.
    connect(frequencyEdit_, &QLineEdit::returnPressed, this, &SimulationWindow::run);
    connect(limitEdit_, &QLineEdit::returnPressed, this, &SimulationWindow::run);
    // textEdited reports typing but not setText, so the calculated frequency written by
    // updateFrequency() does not overwrite what the user typed.
    connect(frequencyEdit_, &QLineEdit::textEdited, this,
            [this](const QString& typed) { userFrequency_ = typed; });
    connect(dangerousBox_, &QCheckBox::toggled, this, [this] { updateFrequency(); });
    connect(traceChoice_, &QComboBox::currentIndexChanged, this, [this] { showChosenPlot(); });
    connect(logToggle_, &QToolButton::toggled, this, [this](bool open) {
        log_->setVisible(open);
        logToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    connect(plotTimer_, &QTimer::timeout, this, &SimulationWindow::plotPending);
    connect(runner_, &SimulationRunner::started, this, &SimulationWindow::runStarted);
    connect(runner_, &SimulationRunner::progressed, this, &SimulationWindow::showProgress);
    connect(runner_, &SimulationRunner::logged, log_, &QPlainTextEdit::appendPlainText);
    // The table takes the result immediately; the plot joins a queue that plotPending() works
    // through. The shared pointer in the queue keeps the run alive until then.
    connect(runner_, &SimulationRunner::runEnded, this, [this](const auto& run) {
        showRun(run);
        pendingPlots_.push_back(run);
        plotTimer_->start();
    });
    // The end is noted rather than handled here, because plots of earlier runs may still be
    // queued. plotPending() calls finishRun() when the queue is empty.
    connect(runner_, &SimulationRunner::finished, this, [this](bool cancelled) {
        endPending_ = true;
        endCancelled_ = cancelled;
        plotTimer_->start();
    });
}

QWidget* SimulationWindow::buildTablePane() {
    cutOff_ = noticeLabel(this, kWarningBackground, kWarningText);
    model_ = new SimulationReportModel(this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setWordWrap(false);
    table_->verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 4);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // No horizontal scroll bar is needed because updateTable() keeps the table at least as wide as
    // its columns. Removing that width calculation would leave columns out of reach.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_ = new QLabel(this);
    notes_->setWordWrap(true);
    auto* tablePane = new QWidget(this);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(cutOff_);
    tableLayout->addWidget(table_, 1);
    tableLayout->addWidget(notes_);
    return tablePane;
}

// The calculated frequency wins if the box is ticked and there is one; otherwise the user's text
// counts, even with the box ticked. With no resonant rise and "10" typed, the result is 10. The
// number is not checked here: the runner's start() refuses inputs it cannot use.
double SimulationWindow::chosenFrequency(const DesignState& record) const {
    if (dangerousBox_->isChecked()) {
        const double dangerous = dangerousFrequencyOf(record);
        if (dangerous > 0.0) {
            return dangerous;
        }
    }
    // Read from the kept text and not from the field, which may be showing the calculated value
    // rounded to two decimals.
    return readWholeFieldNumber(userFrequency_.toStdString());
}

void SimulationWindow::updateFrequency() {
    const double dangerous = dangerousFrequencyOf(record_);
    // Both conditions are needed: a ticked box without a calculated frequency has to leave the
    // field open, or the user could not give one.
    const bool automatic = dangerousBox_->isChecked() && dangerous > 0.0;
    frequencyEdit_->setReadOnly(automatic);
    frequencyEdit_->setText(automatic ? fixedText(dangerous, 2) : userFrequency_);
    // The hint depends on the calculation and not on the box, so the calculated value stays
    // visible beside a frequency of the user's own. The other two texts tell apart the two reasons
    // for a result of 0.
    if (dangerous > 0.0) {
        frequencyHint_->setText(tr("по расчёту %1 Гц").arg(fixedText(dangerous, 2)));
    } else if (resonanceUndefined(record_)) {
        frequencyHint_->setText(
            tr("при C или L, равных нулю, расчёт частоты не даёт: частота задаётся здесь"));
    } else {
        frequencyHint_->setText(tr("по расчёту резонансного подъёма нет: частота задаётся здесь"));
    }
}

void SimulationWindow::recordChanged() {
    updateFrequency();
    updateStale();
}

void SimulationWindow::updateStale() {
    // The notice follows the values and not the fact of a change: typing the old value back hides
    // it again. Before the first sequence there are no results that could be out of date.
    stale_->setVisible(hasRun_ && !sameInputs(record_, runRecord_));
}

void SimulationWindow::setStatus(const QString& message, bool error) {
    status_->setText(message);
    QPalette palette = status_->palette();
    // The normal colour comes from the window's palette, since the label's own may still hold the
    // red of an earlier error. The explicit this-> is needed because the local variable hides the
    // method.
    palette.setColor(QPalette::WindowText,
                     error ? kWarningText : this->palette().color(QPalette::WindowText));
    status_->setPalette(palette);
}

// Reads the inputs and asks the runner to start; the display is reset in runStarted(), not here. A
// refusal therefore leaves the earlier table and plots as they were and changes the status line
// alone.
void SimulationWindow::run() {
    if (running_) {
        return;
    }
    // The frequency is worked out from the same copy that is handed to the runner, so both belong
    // to one state of the design.
    const DesignState copy = record_;
    const double frequency = chosenFrequency(copy);
    const double limit = readWholeFieldNumber(limitEdit_->text().toStdString());
    SupplySimulationOptions options;
    options.noLoad = noLoadBox_->isChecked();
    options.harmonicFrequency = frequency;
    options.stopTime = limit;
    if (const SimulationMessage refused = runner_->start(copy, options); !refused.empty()) {
        setStatus(tr("Моделирование невозможно: %1").arg(simulationText(refused)), true);
        return;
    }
    // Marks the sequence as this window's own, which closeEvent() needs to know. It is set after
    // the refusal check, so that a refused start leaves no claim on a sequence someone else is
    // running.
    asked_ = true;
}

// Takes over the record and options the runner really uses, including the rectifier and winding it
// put in, and clears what the last sequence left. Nothing is read from the input fields, as
// another window may have asked for the runs.
void SimulationWindow::runStarted(const DesignState& copy, const SupplySimulationOptions& options) {
    const double frequency = options.harmonicFrequency;
    const double limit = options.stopTime;
    const std::vector<SupplyRunRequest> requests = chosenRuns(options);
    runModel_ = {options.rectifier, options.winding};
    runRecord_ = copy;
    runFrequency_ = frequency;
    runKinds_.clear();
    runLimits_.clear();
    QStringList shortened;
    for (const SupplyRunRequest& request : requests) {
        // Kinds and limits grow together: the index that comes with the progress selects from
        // both.
        runKinds_.push_back(request.kind);
        runLimits_.push_back(runStopTime(copy, request));
        // If 20 s were asked for and runStopTime() gives 12 for a run, the user is told that this
        // run goes on for 12.00 s at most.
        if (runLimits_.back() < limit) {
            shortened.append(
                tr("прогон «%1» идёт не дольше %2 с: больше шагов решателя не "
                   "уместится в память")
                    .arg(runName(request.kind, frequency), fixedText(runLimits_.back(), 2)));
        }
    }
    hasRun_ = true;
    running_ = true;
    failed_ = false;
    results_ = {};
    // Plots and an end still waiting from the last sequence are dropped. Left in place, they would
    // draw old traces into the cleared charts, or finishRun() would declare the new sequence over.
    pendingPlots_.clear();
    endPending_ = false;
    log_->clear();
    QString inputs =
        tr("Данные прогона: %1.").arg(simulationText(describeSimulatedInputs(copy, frequency)));
    for (const QString& note : shortened) {
        inputs += QLatin1Char('\n') + tr("Предел времени: %1.").arg(note);
    }
    inputs_->setText(inputs);
    inputs_->show();
    updateStale();
    {
        // Clearing and refilling the choice would otherwise switch plots at every step;
        // showChosenPlot() is called once below instead.
        const QSignalBlocker quiet(traceChoice_);
        // The position shown is kept where possible. If the third entry was chosen and the new
        // sequence has two runs, min(2, 1) selects the second; with nothing chosen, -1 becomes 0.
        const int shown = std::max(traceChoice_->currentIndex(), 0);
        traceChoice_->clear();
        for (const SupplyRunKind kind : runKinds_) {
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
    // An invalid clock lets the first progress report through without waiting for the interval.
    progressClock_.invalidate();
}

// Only asks for the end: running_ stays set until the runner's finished signal has come through
// the plot queue. Disabling the button shows that the request was taken.
void SimulationWindow::cancel() {
    if (!running_) {
        return;
    }
    cancelButton_->setEnabled(false);
    setStatus(tr("Прерывание…"), false);
    runner_->cancel();
}

void SimulationWindow::closeEvent(QCloseEvent* event) {
    // Closing the window ends a sequence it asked for itself; one that another window started goes
    // on.
    if (asked_) {
        cancel();
    }
    QWidget::closeEvent(event);
}

void SimulationWindow::showProgress(int index, double percent, double simulatedTime) {
    const auto at = static_cast<std::size_t>(index);
    // A report is dropped if it comes too soon after the last one shown, or if its index has no
    // entry in runKinds_, which is also what protects the accesses below.
    if (!running_ || at >= runKinds_.size() ||
        (progressClock_.isValid() && progressClock_.elapsed() < kProgressInterval)) {
        return;
    }
    progressClock_.start();
    // Each run counts as an equal share, whatever its time limit. Half of the second of three runs
    // gives (1 + 50 / 100) / 3 = 0.5, so the bar stands at 500 of 1000.
    const double whole =
        (static_cast<double>(at) + percent / 100.0) / static_cast<double>(runKinds_.size());
    progress_->setValue(static_cast<int>(whole * kProgressSteps));
    // Written on the bar itself: a new text there repaints the bar alone, where a label that
    // may wrap would lay the whole window out again.
    progress_->setFormat(tr("прогон %1 из %2, %3: t = %4 с из %5 с")
                             .arg(QString::number(index + 1), QString::number(runKinds_.size()),
                                  runName(runKinds_[at], runFrequency_),
                                  fixedText(simulatedTime, 2), fixedText(runLimits_[at], 2)));
}

// Draws at most one run per timeout and then returns to the event loop, which keeps the window
// responsive between plots. With three runs and the end waiting, the third timeout draws the last
// plot and also finishes the sequence.
void SimulationWindow::plotPending() {
    if (!pendingPlots_.empty()) {
        // The pointer is copied because erasing the front entry would leave a reference to it
        // invalid.
        const std::shared_ptr<const SimulationRun> run = pendingPlots_.front();
        pendingPlots_.erase(pendingPlots_.begin());
        plotRun(*run);
    }
    if (!pendingPlots_.empty()) {
        plotTimer_->start();
    } else if (std::exchange(endPending_, false)) {
        // exchange() has already cleared the flag, so a later timeout cannot finish the same
        // sequence twice.
        finishRun(endCancelled_);
    }
}

void SimulationWindow::showRun(const std::shared_ptr<const SimulationRun>& run) {
    results_[indexOf(run->kind)] = run;
    // A run that was stopped early still counts as measured, so it reaches the table like a
    // finished one. For the others failed_ is set, which makes finishRun() leave the message
    // written here in place.
    if (!run->measured()) {
        failed_ = true;
        if (run->status == SpiceRunStatus::Cancelled) {
            setStatus(tr("Моделирование прервано."), false);
        } else {
            setStatus(tr("Ошибка моделирования (%1): %2")
                          .arg(runName(run->kind, runFrequency_), simulationText(run->message)),
                      true);
        }
    }
    updateTable();
}

void SimulationWindow::finishRun(bool cancelled) {
    running_ = false;
    asked_ = false;
    // Setting the flag skips the report of success below, so the bar stays where it was
    // interrupted.
    if (cancelled && !failed_) {
        // Ended before the run going on had anything to hand back.
        failed_ = true;
        setStatus(tr("Моделирование прервано."), false);
    }
    progress_->setTextVisible(false);
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    if (!failed_) {
        progress_->setValue(kProgressSteps);
        // The time runs from runStarted() and includes the wait for the last plot; 12340 ms is
        // shown as 12.3 s.
        setStatus(tr("Моделирование закончено за %1 с.")
                      .arg(fixedText(static_cast<double>(clock_.elapsed()) / 1000.0, 1)),
                  false);
    }
    // Emitted last, when running_ is cleared and the buttons are restored, so receivers find the
    // window ready for another run.
    emit simulationEnded();
}

void SimulationWindow::updateTable() {
    // Gives a null pointer for a kind that has not run or has no measurements. The pointers lead
    // into runs held by results_, which is not changed while the report is built.
    const auto measured = [this](SupplyRunKind kind) -> const SupplyMeasurements* {
        const std::shared_ptr<const SimulationRun>& run = results_[indexOf(kind)];
        return run && run->measured() ? &run->measurements : nullptr;
    };
    SimulationReportInput input;
    input.record = runRecord_;
    // After a start the frequency belongs to the sequence shown; before one it is what a run would
    // use now.
    input.harmonicFrequency = hasRun_ ? runFrequency_ : chosenFrequency(record_);
    input.quiescent = measured(SupplyRunKind::Quiescent);
    input.harmonic = measured(SupplyRunKind::Harmonic);
    input.noLoad = measured(SupplyRunKind::NoLoad);
    SimulationReport report = buildSimulationReport(input);

    // Painting is held back so that the table does not flicker through half-finished layouts; it
    // has to be switched on again below.
    table_->setUpdatesEnabled(false);
    // The section row may move or vanish with the new rows, so its old span has to go before they
    // are set.
    table_->clearSpans();
    model_->setRows(std::move(report.rows));
    if (model_->sectionRow() >= 0) {
        table_->setSpan(model_->sectionRow(), 0, 1, SimulationReportModel::kColumnCount);
    }
    // The whole table stays in view: its columns fit their texts and the pane is kept as wide.
    table_->resizeColumnsToContents();
    // Room for the vertical scroll bar is included whether it shows or not, so its appearance
    // hides no column. A frame of 1, a bar of 16 and columns of 600 in total give 618.
    int width = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < model_->columnCount(); ++column) {
        width += table_->horizontalHeader()->sectionSize(column);
    }
    table_->setMinimumWidth(width);
    table_->setUpdatesEnabled(true);

    cutOff_->setText(simulationText(report.chokeCurrentNotice));
    cutOff_->setVisible(!report.chokeCurrentNotice.empty());
    QStringList notes;
    for (const SimulationMessage& note : report.notes) {
        notes.append(simulationText(note));
    }
    // The analysis column is the seed's calculation, of one choke-input section only.
    notes.append(
        tr("Столбец «Расчёт» относится только к одному Г-образному LC-звену с дросселем "
           "на входе."));
    // The note applies when the model used differs from the calculation's assumption: a rectifier
    // that is not ideal, or transformer data present. Before a sequence has started there is no
    // model to speak of.
    if (hasRun_ &&
        (runModel_.rectifier.kind != RectifierModelKind::Ideal || !runModel_.winding.empty())) {
        notes.append(
            tr("Расчёт принимает всё R последовательно; моделирование идёт с выбранной "
               "моделью выпрямителя и данными трансформатора."));
    }
    notes_->setText(notes.join(QLatin1Char('\n')));
    notes_->setVisible(!notes.isEmpty());
}

ChartView* SimulationWindow::chart() const {
    // The cast holds because buildLayout() puts nothing but ChartView pages into plots_.
    return static_cast<ChartView*>(plots_->currentWidget());
}

void SimulationWindow::showChosenPlot() {
    // The kind comes from the entry's data, not its position. An empty choice yields an invalid
    // value that reads as 0, and the range check keeps other values from indexing past charts_.
    const int kind = traceChoice_->currentData().toInt();
    if (kind >= 0 && kind < static_cast<int>(charts_.size())) {
        plots_->setCurrentWidget(charts_[static_cast<std::size_t>(kind)]);
    }
}

void SimulationWindow::plotRun(const SimulationRun& run) {
    ChartView* chart = charts_[indexOf(run.kind)];
    // One sample makes no line. The curves were already emptied in runStarted(), so changing the
    // title is enough.
    if (run.voltageTime.size() < 2) {
        chart->setTitle(tr("Прогон не дал данных"));
        return;
    }
    chart->setTitle(tr("Uo и ток дросселя от включения, %1").arg(runName(run.kind, runFrequency_)));
    // The runner reduced the traces to the lowest and highest value of each of a few thousand
    // columns: every ripple shows as its band at any width a screen has.
    std::vector<ChartCurve> curves(2);
    curves[0].title = tr("Uo, В");
    // Each curve brings its own times: the two traces are reduced separately, so their samples
    // need not match in number or position. Pairing one trace's times with the other's values
    // would distort it.
    curves[0].x = run.voltageTime;
    curves[0].y = run.outputVoltage;
    curves[1].title = tr("Ток дросселя, мА");
    curves[1].x = run.currentTime;
    curves[1].y = run.chokeMilliamperes;
    chart->setCurves(std::move(curves));
}

}  // namespace kivet
