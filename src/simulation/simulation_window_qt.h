// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "simulation/simulation_runner_qt.h"
#include "simulation/simulation_settings.h"
#include "simulation/spice_supply.h"
#include "state/design_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace kivet {

class ChartView;
class SimulationReportModel;
struct SimulationRun;

// The «Моделирование» window: a circuit simulation of the supply from switch-on, set beside the
// analysis the main window shows. It stays open beside the main window, which keeps working.
//
// A run simulates a copy of the record taken when it starts, and its table sets the analysis of
// that same copy beside the measurements, so the comparison stays fair when the record changes
// during or after the run; the window then says so, and a new run takes the new record. The runs
// (simulateSupply decides which, in which order, and what ends them) go on the runner's thread,
// each shown as soon as it is measured: the quiescent load (Uo, ripple, valve currents), the load
// with its harmonic (swing, inductions), and, when chosen, no load (the capacitor's voltage).
class SimulationWindow : public QWidget {
    Q_OBJECT
public:
    // The window shows every sequence `runner` runs, whoever asked for it; without a runner it
    // makes one of its own.
    explicit SimulationWindow(DesignState& record, QWidget* owner = nullptr,
                              SimulationRunner* runner = nullptr);
    ~SimulationWindow() override;

    // Starts simulating a copy of the record. Inputs that cannot be simulated are reported in the
    // status line instead, and nothing runs. Does nothing while a run goes on.
    void run();
    // Asks the run going on to end and returns at once; the window is ready again once the
    // runner has handed back what was computed (at once while the engine is still starting).
    void cancel();
    bool running() const { return running_; }
    SimulationRunner* runner() const { return runner_; }
    // What the shown runs were made of, and each run by its kind (null where none is shown):
    // what a report takes of the window.
    bool hasRun() const { return hasRun_; }
    const DesignState& runRecord() const { return runRecord_; }
    double runFrequency() const { return runFrequency_; }
    const std::shared_ptr<const SimulationRun>& result(SupplyRunKind kind) const {
        return results_[static_cast<std::size_t>(kind)];
    }

    // Shows the design's settings and keeps them up to date as the user changes them, calling
    // `changed` after each change (simulation_window_settings_qt.cpp).
    void useSettings(SimulationSettings& settings, std::function<void()> changed);

    // The record has changed (announced through RecordWatch after each recalculation): the default
    // frequency follows the analysis, and a shown result is marked as made of older data.
    void recordChanged();

    QPushButton* runButton() const { return runButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* ratingsButton() const { return ratingsButton_; }
    QLineEdit* frequencyEdit() const { return frequencyEdit_; }
    QCheckBox* dangerousFrequencyBox() const { return dangerousBox_; }
    QLineEdit* timeLimitEdit() const { return limitEdit_; }
    QCheckBox* noLoadBox() const { return noLoadBox_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* staleLabel() const { return stale_; }
    QLabel* chokeCurrentLabel() const { return cutOff_; }
    QLabel* notesLabel() const { return notes_; }
    QTableView* table() const { return table_; }
    QComboBox* traceChoice() const { return traceChoice_; }
    // The plot of the run chosen in traceChoice(), and that of each run.
    ChartView* chart() const;
    ChartView* chart(SupplyRunKind kind) const { return charts_[static_cast<std::size_t>(kind)]; }
    QToolButton* logToggle() const { return logToggle_; }
    QPlainTextEdit* log() const { return log_; }

signals:
    // The runs have ended and everything they found is shown.
    void simulationEnded();
    // The user asks for the parts' ratings; the window that knows both opens them.
    void partRatingsRequested();

protected:
    // Closing the window cancels the runs it asked for; those another window asked for go on.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    QWidget* buildTablePane();
    void runStarted(const DesignState& copy, const SupplySimulationOptions& options);
    void showRun(const std::shared_ptr<const SimulationRun>& run);
    void showProgress(int index, double percent, double simulatedTime);
    void finishRun(bool cancelled);
    void updateTable();
    void plotRun(const SimulationRun& run);
    void plotPending();
    void showChosenPlot();
    void updateFrequency();
    void updateStale();
    void setStatus(const QString& message, bool error);
    double chosenFrequency(const DesignState& record) const;

    DesignState& record_;
    DesignState runRecord_;  // the copy the shown result was made of
    double runFrequency_ = 0.0;
    std::vector<double> runLimits_;  // of each run, as it runs (runStopTime)
    bool hasRun_ = false;
    bool running_ = false;
    bool asked_ = false;  // the runs going on are this window's
    bool failed_ = false;
    std::vector<SupplyRunKind> runKinds_;
    SupplyModel runModel_;  // the rectifier and transformer the shown runs simulated
    std::array<std::shared_ptr<const SimulationRun>, 3> results_;  // by SupplyRunKind
    SimulationRunner* runner_ = nullptr;
    QElapsedTimer clock_;
    QElapsedTimer progressClock_;
    QString userFrequency_;

    QLineEdit* frequencyEdit_ = nullptr;
    QCheckBox* dangerousBox_ = nullptr;
    QLabel* frequencyHint_ = nullptr;
    QLineEdit* limitEdit_ = nullptr;
    QCheckBox* noLoadBox_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* ratingsButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* inputs_ = nullptr;
    QLabel* stale_ = nullptr;
    QLabel* cutOff_ = nullptr;
    QLabel* notes_ = nullptr;
    QTableView* table_ = nullptr;
    SimulationReportModel* model_ = nullptr;
    QComboBox* traceChoice_ = nullptr;
    // One plot per run, each given its traces once: choosing another run only brings its plot
    // forward, so the long no-load trace is never copied or thinned anew on the GUI thread.
    QStackedWidget* plots_ = nullptr;
    std::array<ChartView*, 3> charts_{};
    QToolButton* logToggle_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    // Plotting a run costs about as much as painting the table it arrives with; each gets its own
    // turn of the event loop, so that neither waits for the other.
    QTimer* plotTimer_ = nullptr;
    std::vector<std::shared_ptr<const SimulationRun>> pendingPlots_;
    bool endPending_ = false;  // the runs have ended; finish once the plots are done
    bool endCancelled_ = false;
    void storeSettings();
    SimulationSettings* settings_ = nullptr;
    std::function<void()> settingsChanged_;
    bool applyingSettings_ = false;
};

}  // namespace kivet
