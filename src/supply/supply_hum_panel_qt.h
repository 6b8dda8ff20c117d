// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "supply/supply_checks.h"
#include "supply/supply_hum.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace kivet {

// The hum at the speaker: per loaded node the rejection of the stage it feeds, the amplifier's
// rated power and load, and what reaches the output from each node and in all. It recomputes
// from the analysis it is given and from every entry as it is typed.
class SupplyHumPanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplyHumPanel(QWidget* parent = nullptr);

    // The chain's nodes that carry a load are the rows; the analysis gives their ripple.
    void setAnalysis(const SupplyCircuit& circuit, const SupplyAnalysis& analysis);
    // The hum's entries are those of `checks`; the panel keeps the rest as it is given them.
    void setChecks(const SupplyChecks& checks);
    const SupplyChecks& checks() const { return checks_; }
    // The builder's names of the nodes, by id, shown in place of the ids.
    void setNodeLabels(const std::map<std::string, std::string>& labels);
    // The entries read as numbers (NaN where a text is no number).
    HumInputs inputs() const;
    const HumResult& result() const { return result_; }

    QLineEdit* ratedPowerEdit() const { return ratedPower_; }
    QLineEdit* loadImpedanceEdit() const { return loadImpedance_; }
    QTableWidget* table() const { return table_; }
    QLabel* summaryLabel() const { return summary_; }

    // Columns of the table.
    enum Column { NodeColumn, RejectionColumn, RippleColumn, HumColumn, RelativeColumn };

signals:
    // The builder changed an entry.
    void checksChanged();

private:
    void recompute();
    void fillTable();
    void rejectionEdited(QTableWidgetItem* item);
    void fieldEdited();

    QLineEdit* ratedPower_;
    QLineEdit* loadImpedance_;
    QTableWidget* table_;
    QLabel* summary_;
    SupplyChecks checks_;
    std::map<std::string, std::string> labels_;
    std::vector<std::string> nodes_;
    SupplyAnalysis analysis_;
    HumResult result_;
    bool filling_ = false;
};

}  // namespace kivet
