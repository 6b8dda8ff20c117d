// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "supply/engine_pool.h"
#include "supply/mains_corners.h"
#include "supply/simulated_supply.h"
#include "supply/supply_checks.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace kivet {

// The supply at the mains corners: each node's voltage and ripple at nominal mains, -15 %, -10 %
// and +10 %, each stress at its worst corner against its rating, and the nodes' lowest voltages
// the builder asks for, judged at the low corners. The targets are typed in the node table and
// kept as typed.
//
// On request each corner is simulated through the engine pool (one worker process per core), off
// the window's thread; the comparison table then shows each node's calculated figures beside the
// simulated ones at every corner.
class SupplyCornersPanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplyCornersPanel(QWidget* parent = nullptr);
    ~SupplyCornersPanel() override;

    // The circuit to analyse at the corners and the ratings its stresses are judged against.
    void setCircuit(const SupplyCircuit& circuit, const SupplyLimits& ratings = {});
    // The nodes' targets are those of `checks` (V by node, as typed; an empty text sets none);
    // the panel keeps the rest as it is given them.
    void setChecks(const SupplyChecks& checks);
    const SupplyChecks& checks() const { return checks_; }
    // The builder's names of the nodes, by id, shown in place of the ids.
    void setNodeLabels(const std::map<std::string, std::string>& labels);
    const CornerResult& result() const { return result_; }

    QTableWidget* nodeTable() const { return nodes_; }
    QTableWidget* stressTable() const { return stresses_; }
    QLabel* summaryLabel() const { return summary_; }

    // The node table: the node, its DC and ripple at every corner in kMainsCorners order, then
    // its target.
    static int dcColumn(MainsCorner corner);
    static int rippleColumn(MainsCorner corner);
    static int targetColumn();

    // The pool's options for the next simulation (the tests' worker program); a pool already
    // started is replaced.
    void setEngineOptions(EnginePoolOptions options);
    // Starts the corners' simulation in the background; false when the circuit cannot be run or
    // one is going.
    bool simulate();
    void cancelSimulation();
    bool simulating() const { return simulating_; }
    // The last simulation's; nothing before the first, or after a new circuit.
    const std::optional<SimulatedCorners>& simulated() const { return simulated_; }

    QPushButton* simulateButton() const { return simulate_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* simulationStatus() const { return simulationStatus_; }
    // Each node at each corner: calculated beside simulated.
    QTableWidget* compareTable() const { return compare_; }
    enum CompareColumn {
        CompareNode,
        CompareCorner,
        CompareDc,
        CompareSimulatedDc,
        CompareRipple,
        CompareSimulatedRipple,
        CompareColumnCount
    };

signals:
    void checksChanged();
    // A simulation ended, finished, failed or cancelled; simulated() holds it.
    void simulationFinished();

private:
    void recompute();
    void fill();
    void targetEdited(QTableWidgetItem* item);
    void fillComparison();
    void simulationEnded(const std::shared_ptr<SimulatedCorners>& result, unsigned generation);

    QTableWidget* nodes_;
    QTableWidget* stresses_;
    QLabel* summary_;
    SupplyCircuit circuit_;
    SupplyLimits ratings_;
    SupplyChecks checks_;
    std::map<std::string, std::string> labels_;
    std::vector<std::string> nodeNames_;
    CornerResult result_;
    bool filling_ = false;

    QTableWidget* compare_;
    QPushButton* simulate_;
    QPushButton* cancel_;
    QProgressBar* progress_;
    QLabel* simulationStatus_;
    EnginePoolOptions engineOptions_;
    // Started with the first simulation and kept for the next; used on the worker thread only.
    std::shared_ptr<EnginePool> pool_;
    std::optional<SimulatedCorners> simulated_;
    bool simulating_ = false;
    unsigned generation_ = 0;
    std::jthread worker_;
};

}  // namespace kivet
