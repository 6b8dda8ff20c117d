// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <thread>

#include "ratings/part_presets.h"
#include "supply/circuit_analysis.h"
#include "supply/supply_checks.h"
#include "supply/supply_circuit.h"
#include "supply/supply_limits.h"
#include "supply/switch_on_simulation.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kivet {

// Switching the supply on: the rectifier's and the amplifier's warm-ups and the off time of a hot
// re-start, as typed; the estimate of both on every keystroke, and on request the cold start and
// the re-start simulated on a thread of their own, with what the capacitors and the anodes take
// beside their ratings.
//
// The runs go to the process's one engine (SpiceEngine::instance()), which the design's runner
// uses too and which refuses a second run while one goes on: the simulation is two runs, the
// re-start starting from the cold run's last state, which the pool's one-netlist jobs cannot
// carry, and the window has no runner of its own to ask.
class SupplySwitchOnPanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplySwitchOnPanel(QWidget* parent = nullptr);
    ~SupplySwitchOnPanel() override;

    // A new circuit ends a run that is going and clears its figures; `warmup` is the rectifier
    // preset's, shown where the builder types none.
    void setCircuit(const SupplyCircuit& circuit, const SupplyAnalysis& analysis,
                    const std::optional<SourcedValue>& warmup, const SupplyLimits& limits);
    void setChecks(const SupplyChecks& checks);
    const SupplyChecks& checks() const { return checks_; }
    // The times the entries give (NaN where a text is no number) and what is wrong with them.
    SwitchOnTimes times() const;
    std::vector<SwitchOnProblem> problems() const;

    bool run();
    void cancel();
    bool running() const { return running_; }
    // The last run's; nothing before the first or after a new circuit.
    const std::optional<SwitchOnSimulation>& simulation() const { return simulation_; }

    QLineEdit* rectifierWarmupEdit() const { return rectifierWarmup_; }
    QLineEdit* amplifierWarmupEdit() const { return amplifierWarmup_; }
    QLineEdit* offTimeEdit() const { return offTime_; }
    QLabel* messagesLabel() const { return messages_; }
    QTableWidget* table() const { return table_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* statusLabel() const { return status_; }

    // Columns of the table: what, the estimate, the simulation, the rating.
    enum Column { NameColumn, EstimateColumn, SimulatedColumn, RatingColumn };

signals:
    void checksChanged();
    // A run ended, finished, failed or cancelled; simulation() holds it.
    void finished();

private:
    void entryEdited();
    void recompute();
    void fill();
    void ended(const std::shared_ptr<SwitchOnSimulation>& result, unsigned generation);

    QLineEdit* rectifierWarmup_;
    QLabel* warmupSource_;
    QLineEdit* amplifierWarmup_;
    QLineEdit* offTime_;
    QLabel* messages_;
    QTableWidget* table_;
    QPushButton* run_;
    QPushButton* cancel_;
    QProgressBar* progress_;
    QLabel* status_;
    SupplyChecks checks_;
    SupplyCircuit circuit_;
    SupplyAnalysis analysis_;
    std::optional<SourcedValue> presetWarmup_;
    SupplyLimits limits_;
    SwitchOnEstimate estimate_;
    std::optional<SwitchOnSimulation> simulation_;
    bool running_ = false;
    unsigned generation_ = 0;
    std::jthread worker_;
};

}  // namespace kivet
