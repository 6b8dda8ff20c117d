// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_report_model_qt.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <utility>

#include "simulation/simulation_texts_qt.h"

namespace kivet {
namespace {

// Presents a vector of report rows as a read-only Qt table with one heading row slipped in before
// the first row marked simulationOnly. setRows() stores the rows and finds that place during a
// model reset; rowCount(), reportRow() and data() then share sectionRow_ to convert between table
// rows and vector indices. data() deals with the heading first and otherwise lets the row's mark
// and the column decide colours, font and tooltip.
const QColor kWarningBackground(255, 211, 200);
const QColor kWarningText(150, 0, 0);
const QColor kNotApplicableBackground(255, 236, 196);
const QColor kSectionBackground(234, 234, 234);

}  // namespace

SimulationReportModel::SimulationReportModel(QObject* parent) : QAbstractTableModel(parent) {}

void SimulationReportModel::setRows(std::vector<ReportRow> rows) {
    // Views drop their indexes and cached layout around a reset, so rows_ and sectionRow_ have to
    // change together between the two reset calls.
    beginResetModel();
    rows_ = std::move(rows);
    sectionRow_ = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].simulationOnly) {
            // The first marked row fixes the heading: with five rows and the first mark at index
            // 3, the table has six rows, the heading at 3 and that report row at 4.
            sectionRow_ = static_cast<int>(i);
            break;
        }
    }
    endResetModel();
}

int SimulationReportModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return static_cast<int>(rows_.size()) + (sectionRow_ >= 0 ? 1 : 0);
}

int SimulationReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

const ReportRow* SimulationReportModel::reportRow(int row) const {
    // Table row 4 becomes index 3 under a heading at 3. The heading itself would map to the row
    // before it, so data() answers it without coming here.
    if (sectionRow_ >= 0 && row >= sectionRow_) {
        --row;  // past the heading
    }
    // The pointer leads into rows_ and is good only until the next setRows().
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(row)]
                                                            : nullptr;
}

QVariant SimulationReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int column = index.column();
    // A valid index has a row of at least 0, so -1 (no heading) never matches.
    if (index.row() == sectionRow_) {
        switch (role) {
            case Qt::DisplayRole:
                return column == kQuantity ? tr("Только моделирование") : QString();
            case Qt::FontRole: {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            case Qt::BackgroundRole:
                return QBrush(kSectionBackground);
            default:
                return {};
        }
    }
    const ReportRow* row = reportRow(index.row());
    if (row == nullptr) {
        return {};
    }
    const bool result = column == kSimulated || column == kDifference;
    switch (role) {
        case Qt::DisplayRole: {
            // The order has to follow the Column enum, whose values index this array.
            const SimulationMessage* cells[] = {&row->quantity, &row->calculated, &row->simulated,
                                                &row->difference};
            return simulationText(*cells[column]);
        }
        case Qt::TextAlignmentRole:
            return column == kQuantity ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // Where the calculation does not apply, its value and the difference from it are
            // tinted; the simulated value stays plain.
            if (row->mark == ReportMark::NotApplicable &&
                (column == kCalculated || column == kDifference)) {
                return QBrush(kNotApplicableBackground);
            }
            if (row->mark == ReportMark::Warning && result) {
                return QBrush(kWarningBackground);
            }
            return {};
        case Qt::ForegroundRole:
            return row->mark == ReportMark::Warning && result ? QVariant(QBrush(kWarningText))
                                                              : QVariant();
        case Qt::FontRole:
            if (row->mark == ReportMark::NotSettled && result) {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
            return {};
        case Qt::ToolTipRole:
            if (row->mark == ReportMark::NotApplicable &&
                (column == kCalculated || column == kDifference)) {
                return tr("Ток дросселя прерывается: расчёт здесь неприменим");
            }
            if (row->mark == ReportMark::NotSettled && result) {
                return tr(
                    "Прогон не установился за отведённое время: значение ещё может "
                    "измениться");
            }
            return {};
        default:
            return {};
    }
}

QVariant SimulationReportModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case kQuantity:
            return tr("Величина");
        case kCalculated:
            return tr("Расчёт");
        case kSimulated:
            // The second argument is Qt's disambiguation, so the column heading can be translated
            // apart from other uses of the word.
            return tr("Моделирование", "table column");
        case kDifference:
            return tr("Разница");
        default:
            return {};
    }
}

}  // namespace kivet
