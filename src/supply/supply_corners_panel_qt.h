// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "supply/mains_corners.h"
#include "supply/supply_checks.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace kivet {

// The supply at the mains corners: each node's voltage and ripple at nominal mains, -15 %, -10 %
// and +10 %, each stress at its worst corner against its rating, and the nodes' lowest voltages
// the builder asks for, judged at the low corners. The targets are typed in the node table and
// kept as typed.
class SupplyCornersPanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplyCornersPanel(QWidget* parent = nullptr);

    // The circuit to analyse at the corners and the ratings its stresses are judged against.
    void setCircuit(const SupplyCircuit& circuit, const SupplyLimits& ratings = {});
    // The nodes' targets are those of `checks` (V by node, as typed; an empty text sets none);
    // the panel keeps the rest as it is given them.
    void setChecks(const SupplyChecks& checks);
    const SupplyChecks& checks() const { return checks_; }
    const CornerResult& result() const { return result_; }

    QTableWidget* nodeTable() const { return nodes_; }
    QTableWidget* stressTable() const { return stresses_; }
    QLabel* summaryLabel() const { return summary_; }

    // The node table: the node, its DC and ripple at every corner in kMainsCorners order, then
    // its target.
    static int dcColumn(MainsCorner corner);
    static int rippleColumn(MainsCorner corner);
    static int targetColumn();

signals:
    void checksChanged();

private:
    void recompute();
    void fill();
    void targetEdited(QTableWidgetItem* item);

    QTableWidget* nodes_;
    QTableWidget* stresses_;
    QLabel* summary_;
    SupplyCircuit circuit_;
    SupplyLimits ratings_;
    SupplyChecks checks_;
    std::vector<std::string> nodeNames_;
    CornerResult result_;
    bool filling_ = false;
};

}  // namespace kivet
