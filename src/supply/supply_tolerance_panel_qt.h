// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <thread>

#include "supply/engine_pool.h"
#include "supply/simulated_supply.h"
#include "supply/supply_checks.h"
#include "supply/supply_tolerances.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kivet {

class ChartView;

// The tolerance runs of a supply: every element's value and the mains drawn within their
// tolerances, N samples through the analysis on every core, with progress and cancel; the yield
// against the ratings and targets, and the distributions of each node's voltage and ripple and
// of the worst stress.
class SupplyTolerancePanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplyTolerancePanel(QWidget* parent = nullptr);
    ~SupplyTolerancePanel() override;

    // A new circuit or new limits end a run that is going and clear its results.
    void setCircuit(const SupplyCircuit& circuit, const SupplyLimits& limits = {});
    // The run's entries are those of `checks`; the panel keeps the rest as it is given them.
    void setChecks(const SupplyChecks& checks);
    const SupplyChecks& checks() const { return checks_; }
    // The builder's names of the nodes, by id, shown in place of the ids.
    void setNodeLabels(const std::map<std::string, std::string>& labels);
    // The run's inputs read from the entries, and what is wrong with them.
    ToleranceTable table() const;
    MonteCarloOptions options() const;
    std::vector<MonteCarloProblem> problems() const;

    // Starts a run in the background; false (and the fields say why) when the entries or the
    // circuit cannot be run.
    bool run();
    // The same samples through the simulation: the engine pool's workers, one per core, each
    // sample's circuit in a process of its own; a sample whose engine fails is listed with its
    // message and the others go on.
    bool simulate();
    // The pool's options for the next simulated run (the tests' worker program).
    void setEngineOptions(EnginePoolOptions options);
    void cancel();
    bool running() const { return running_; }
    // The last run's result; empty outcomes before the first.
    const MonteCarloResult& result() const { return result_; }
    // The samples the last simulated run could not compute, each with its account.
    const std::vector<SimulatedSampleFailure>& failures() const { return failures_; }

    std::array<QLineEdit*, 5> defaultEdits() const { return defaultEdits_; }
    QLineEdit* samplesEdit() const { return samples_; }
    QLineEdit* seedEdit() const { return seed_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* simulateButton() const { return simulate_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* failuresLabel() const { return failuresLabel_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* yieldLabel() const { return yield_; }
    QComboBox* nodeChoice() const { return node_; }
    ChartView* chart() const { return chart_; }

signals:
    void checksChanged();
    // A run ended, finished or cancelled; result() holds it.
    void finished();

private:
    void entryEdited();
    void markEntries();
    void showResult();
    void showHistograms();
    void progressed(std::size_t done, std::size_t total);
    void ended(const std::shared_ptr<MonteCarloResult>& result, unsigned generation);
    bool start(bool simulated);

    std::array<QLineEdit*, 5> defaultEdits_{};
    QLineEdit* samples_;
    QLineEdit* seed_;
    QPushButton* run_;
    QPushButton* cancel_;
    QPushButton* simulate_;
    QLabel* failuresLabel_;
    QProgressBar* progress_;
    QLabel* yield_;
    QComboBox* node_;
    ChartView* chart_;
    SupplyChecks checks_;
    std::map<std::string, std::string> labels_;
    SupplyCircuit circuit_;
    SupplyLimits limits_;
    MonteCarloResult result_;
    std::vector<SimulatedSampleFailure> failures_;
    EnginePoolOptions engineOptions_;
    // Started with the first simulated run and kept for the next; used on the worker thread only.
    std::shared_ptr<EnginePool> pool_;
    bool running_ = false;
    // Which run a report from a worker belongs to: one that was cancelled by a new circuit must
    // not land on the next.
    unsigned generation_ = 0;
    std::jthread worker_;
};

}  // namespace kivet
