// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/node_impedance.h"
#include "supply/supply_circuit.h"
#include "ui/chart_view_qt.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace kivet {

// The output impedance of every node of a supply over 1 Hz to 10 kHz, on logarithmic frequency,
// one curve per node named by it, each node's peak in the list beside the plot, where the nodes
// shown are chosen. A panel for a window that owns the circuit: it reads what setCircuit hands
// it and redraws once the event loop is next idle, so a burst of edits is drawn once; the same
// circuit handed again costs nothing.
class SupplyImpedancePanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplyImpedancePanel(QWidget* parent = nullptr);
    ~SupplyImpedancePanel() override;

    void setCircuit(const SupplyCircuit& circuit);
    // The builder's names of the nodes, by id, shown in the list and the legend in place of the
    // ids; a rename relabels what is drawn without analysing again.
    void setNodeLabels(const std::map<std::string, std::string>& labels);
    // The window's own analysis options (the loads' harmonic frequency, which the swing is
    // read at); the analysis' defaults until then.
    void setAnalysisOptions(const AnalysisOptions& options);
    // Analyses and redraws now.
    void redraw();
    int redrawCount() const { return redrawCount_; }

    // Every node's curve of the last redraw, shown or not; none while the supply cannot be
    // analysed.
    const std::vector<NodeImpedanceCurve>& impedances() const { return impedances_; }
    // What the plot shows: the chosen nodes' curves.
    const std::vector<ChartCurve>& curves() const { return curves_; }

    // A node stays chosen, or not, by its id across circuits and renames; a new node is shown.
    void showNode(const QString& node, bool shown);
    bool nodeShown(const QString& node) const;

    QListWidget* nodeList() const { return nodeList_; }
    QLabel* messageLabel() const { return messageLabel_; }
    QLabel* readoutLabel() const { return readoutLabel_; }
    QPushButton* resetViewButton() const { return resetViewButton_; }
    ChartView* chart() const { return chart_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRedraw();
    void plot();

    SupplyCircuit circuit_;
    AnalysisOptions options_;
    bool hasCircuit_ = false;
    std::map<std::string, std::string> labels_;
    std::vector<NodeImpedanceCurve> impedances_;
    std::vector<ChartCurve> curves_;
    std::vector<QString> hiddenNodes_;
    int redrawCount_ = 0;
    // Set while the panel is hidden (another tab of its window) and the circuit has changed: it
    // redraws when shown again rather than on every edit nobody sees.
    bool stale_ = false;
    std::optional<std::pair<double, double>> fittedView_;
    bool filling_ = false;

    QListWidget* nodeList_;
    QLabel* messageLabel_;
    QLabel* readoutLabel_;
    QPushButton* resetViewButton_;
    ChartView* chart_;
    QTimer* redrawTimer_;
};

}  // namespace kivet
