// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simulation/simulation_runner_qt.h"
#include "supply/circuit_analysis.h"
#include "supply/supply_circuit.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kivet {

class ChartView;

// The simulation of a whole supply, for embedding in the window that edits it: «Смоделировать»
// runs the circuit's quiescent, harmonic and no-load runs through the design's one runner; a
// table per node sets the estimate (analyseSupply) beside what the runs measured, with their
// difference; the traces of every node's voltage and of the chosen currents are plotted run by
// run; each run's netlist can be saved as a .cir file. The nodes are shown by the builder's names,
// the netlist keeps their ids.
class CircuitSimulationPanel : public QWidget {
    Q_OBJECT
public:
    explicit CircuitSimulationPanel(SimulationRunner* runner, QWidget* parent = nullptr);
    ~CircuitSimulationPanel() override;

    // The circuit the next run simulates and the estimate compares; what ran stays shown,
    // marked as of another circuit, until the next run. The same circuit handed again changes
    // nothing.
    void setCircuit(const SupplyCircuit& circuit);
    // The builder's names of the nodes, by id, shown in the table, the choice of curves and the
    // legend in place of the ids; a rename relabels what the runs gave without running again.
    void setNodeLabels(const std::map<std::string, std::string>& labels);
    // The runs' frequency of the loads' harmonic and their limit; the defaults are the seed's.
    void setRunOptions(double harmonicFrequency, double stopTime);
    // Currents traced besides the node voltages (elementCurrent, anodeCurrent); by default every
    // inductor's and the first anode's.
    void setTracedCurrents(std::vector<SavedVector> currents);

    // Writes the netlist of run `index` as shown (the run choice's order) to `path` through a
    // QSaveFile; false if there is no such run or the file could not be written.
    bool saveNetlist(int index, const QString& path);

    QPushButton* simulateButton() const { return simulate_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveNetlistButton() const { return save_; }
    QComboBox* runChoice() const { return runChoice_; }
    QComboBox* traceChoice() const { return traceChoice_; }
    QTableWidget* table() const { return table_; }
    ChartView* chart() const { return chart_; }
    QLabel* status() const { return status_; }
    bool running() const { return running_; }
    const std::vector<std::shared_ptr<const CircuitRun>>& runs() const { return runs_; }
    // What the runs shown were asked for (their circuit), or nullptr before the first.
    const std::shared_ptr<const CircuitRequest>& ranRequest() const { return ran_; }

signals:
    // A sequence of this panel's has ended (cancelled or not).
    void simulationFinished(bool cancelled);

private:
    void simulate();
    void cancel();
    void chooseFile();
    void runStarted(const std::shared_ptr<const CircuitRequest>& request);
    void runEnded(const std::shared_ptr<const CircuitRun>& run);
    void finished(bool cancelled);
    void showTrace();
    void updateTable();
    // The circuit's estimate with the run options as they are, and the table from it.
    void analyse();
    void setStatus(const QString& text, bool error);
    QString traceTitle(const SavedVector& vector) const;

    SimulationRunner* runner_;
    SupplyCircuit circuit_;
    bool hasCircuit_ = false;
    std::map<std::string, std::string> labels_;
    SupplyAnalysis analysis_;
    double harmonicFrequency_ = 10.0;
    double stopTime_ = 20.0;
    std::vector<SavedVector> currents_;
    bool currentsChosen_ = false;
    bool asked_ = false;  // the sequence under way is this panel's
    bool running_ = false;
    std::shared_ptr<const CircuitRequest> ran_;
    std::vector<std::shared_ptr<const CircuitRun>> runs_;

    QPushButton* simulate_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* stale_ = nullptr;
    QComboBox* runChoice_ = nullptr;
    QComboBox* traceChoice_ = nullptr;
    QPushButton* save_ = nullptr;
    QTableWidget* table_ = nullptr;
    ChartView* chart_ = nullptr;
};

}  // namespace kivet
