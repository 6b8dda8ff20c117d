// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "simulation/simulation_report.h"

namespace kivet {

// The simulation window's table: the rows of a SimulationReport in four columns (quantity,
// calculated, simulated, difference), with a heading row before the simulation's own
// quantities, in the current language.
class SimulationReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kQuantity, kCalculated, kSimulated, kDifference, kColumnCount };

    explicit SimulationReportModel(QObject* parent = nullptr);

    void setRows(std::vector<ReportRow> rows);
    // The heading row before the simulation's own quantities; -1 when there is none.
    int sectionRow() const { return sectionRow_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ReportRow* reportRow(int row) const;

    std::vector<ReportRow> rows_;
    int sectionRow_ = -1;
};

}  // namespace kivet
