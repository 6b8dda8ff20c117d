// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_hum_panel_qt.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "state/field_text.h"
#include "supply/supply_texts_qt.h"

namespace kivet {

namespace {

// Shows and edits the hum figures, keeping the entries as the texts that were typed. Setters and
// edits update the stored texts, labels, nodes or analysis, then recompute() reads the texts as
// numbers, runs humAtSpeaker, marks wrong amplifier fields and rewrites the table and summary.
// Table rows follow the order of the loaded nodes, which is also how an edited row finds its node.
// Since rewriting cells raises the same signal as typing in them, a flag tells the two apart.
double entryNumber(const std::string& text) {
    return readWholeFieldNumber(text);
}

// Spaces alone count as blank. The callers use this to tell an entry not yet given from one that
// is wrong, since both may fail to read as a usable number.
bool blank(const std::string& text) {
    return QString::fromStdString(text).trimmed().isEmpty();
}

QString humProblemText(const HumProblem& problem) {
    const QString node = QString::fromStdString(problem.node);
    switch (problem.kind) {
        case HumProblemKind::AnalysisFailed:
            return SupplyHumPanel::tr("Пульсации не рассчитаны: схема не рассчитывается.");
        case HumProblemKind::Rejection:
            return SupplyHumPanel::tr("Узел %1: подавление пульсаций должно быть числом, дБ.")
                .arg(node);
        case HumProblemKind::UnknownNode:
            return SupplyHumPanel::tr("Узла %1 в схеме нет.").arg(node);
        case HumProblemKind::DuplicateNode:
            return SupplyHumPanel::tr("Узел %1 указан дважды.").arg(node);
        case HumProblemKind::RatedPower:
            return SupplyHumPanel::tr("Номинальная мощность должна быть положительным числом, Вт.");
        case HumProblemKind::LoadImpedance:
            return SupplyHumPanel::tr(
                "Сопротивление нагрузки должно быть положительным числом, Ом.");
    }
    return {};
}

// Kind and node must both match; the default empty node finds the problems that belong to no node.
bool hasProblem(const HumResult& result, HumProblemKind kind, const std::string& node = {}) {
    return std::any_of(result.problems.begin(), result.problems.end(),
                       [&](const HumProblem& p) { return p.kind == kind && p.node == node; });
}

// Called with both outcomes on every recompute: a field that has become valid loses its border and
// tooltip again.
void markField(QLineEdit* edit, bool bad, const QString& why) {
    edit->setStyleSheet(bad ? QStringLiteral("QLineEdit { border: 1px solid #c00000; }")
                            : QString());
    edit->setToolTip(bad ? why : QString());
}

}  // namespace

SupplyHumPanel::SupplyHumPanel(QWidget* parent)
    : QWidget(parent),
      ratedPower_(new QLineEdit(this)),
      loadImpedance_(new QLineEdit(this)),
      table_(new QTableWidget(0, 5, this)),
      summary_(new QLabel(this)) {
    auto* form = new QFormLayout;
    form->addRow(tr("Номинальная мощность усилителя, Вт:"), ratedPower_);
    form->addRow(tr("Сопротивление нагрузки, Ом:"), loadImpedance_);

    table_->setHorizontalHeaderLabels({tr("Узел"), tr("Подавление каскадом, дБ"),
                                       tr("Пульсации в узле, мВ"), tr("Фон на выходе, мВ"),
                                       tr("Фон отн. номинала, дБ")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setToolTip(
        tr("Подавление пульсаций питания каскадом, который питает узел; пустая "
           "ячейка — узел не учитывается."));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(table_, 1);
    layout->addWidget(summary_);

    // textEdited comes only from the user's typing, not from setText, so setChecks can fill the
    // fields without being answered by fieldEdited. The table's itemChanged makes no such
    // distinction, which is why rejectionEdited tests filling_.
    connect(ratedPower_, &QLineEdit::textEdited, this, &SupplyHumPanel::fieldEdited);
    connect(loadImpedance_, &QLineEdit::textEdited, this, &SupplyHumPanel::fieldEdited);
    connect(table_, &QTableWidget::itemChanged, this, &SupplyHumPanel::rejectionEdited);
    // Fills the table and summary at once, so the total row exists before any analysis is set.
    recompute();
}

// Rebuilds the rows in chain order, keeping only nodes that some load names. The typed rejections
// stay in checks_ under their node's id, so a node that loses its load and later regains it shows
// its old entry again. nodes_ and analysis_ must both be replaced before recompute(), which reads
// them together.
void SupplyHumPanel::setAnalysis(const SupplyCircuit& circuit, const SupplyAnalysis& analysis) {
    nodes_.clear();
    for (const std::string& node : chainNodes(circuit)) {
        const bool loaded = std::any_of(circuit.loads.begin(), circuit.loads.end(),
                                        [&](const NodeLoad& load) { return load.node == node; });
        if (loaded) {
            nodes_.push_back(node);
        }
    }
    analysis_ = analysis;
    recompute();
}

// Replaces all the entries without emitting checksChanged, which is kept for the user's own edits;
// an owner that answers the signal by calling this does not start a loop.
void SupplyHumPanel::setChecks(const SupplyChecks& checks) {
    checks_ = checks;
    ratedPower_->setText(QString::fromStdString(checks_.ratedPower));
    loadImpedance_->setText(QString::fromStdString(checks_.loadImpedance));
    recompute();
}

void SupplyHumPanel::setNodeLabels(const std::map<std::string, std::string>& labels) {
    if (labels != labels_) {
        labels_ = labels;
        recompute();
    }
}

// Walks nodes_ rather than the stored rejections, so entries kept for nodes that are not rows take
// no part. A blank entry leaves its node out altogether, whereas a typed 0 includes it with a gain
// of 1. Text that is no number goes through as NaN, which humAtSpeaker reports as a Rejection
// problem.
HumInputs SupplyHumPanel::inputs() const {
    HumInputs inputs;
    inputs.ratedPower = entryNumber(checks_.ratedPower);
    inputs.loadImpedance = entryNumber(checks_.loadImpedance);
    for (const std::string& node : nodes_) {
        const auto found = checks_.rejections.find(node);
        if (found == checks_.rejections.end() || blank(found->second)) {
            continue;
        }
        inputs.stages.push_back({node, entryNumber(found->second)});
    }
    return inputs;
}

// Both texts are copied whichever field changed. The result is recomputed before the signal, so a
// listener that calls result() gets figures matching the new entries.
void SupplyHumPanel::fieldEdited() {
    checks_.ratedPower = ratedPower_->text().toStdString();
    checks_.loadImpedance = loadImpedance_->text().toStdString();
    recompute();
    emit checksChanged();
}

void SupplyHumPanel::rejectionEdited(QTableWidgetItem* item) {
    // Ignores the panel's own writes, other columns and the total row, whose index equals
    // nodes_.size() and so has no node to look up.
    if (filling_ || item->column() != RejectionColumn || item->row() >= int(nodes_.size())) {
        return;
    }
    // Stored at once, while the row still matches nodes_; the queued call then needs no item
    // pointer, which the rewrite could have made stale. A cleared cell stores an empty text, and
    // inputs() skips it.
    checks_.rejections[nodes_[static_cast<std::size_t>(item->row())]] = item->text().toStdString();
    // The view is still committing the edit: the table is rewritten once it is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            recompute();
            emit checksChanged();
        },
        Qt::QueuedConnection);
}

// The one path from entries to display: each change ends here, so result_, the field marks and the
// table come from the same inputs.
void SupplyHumPanel::recompute() {
    const HumInputs in = inputs();
    result_ = humAtSpeaker(analysis_, in);
    // The amplifier's own fields are judged whether or not any stage is given yet, so that a
    // wrong figure shows where it was typed at once.
    const bool badPower =
        !blank(checks_.ratedPower) && !(std::isfinite(in.ratedPower) && in.ratedPower > 0.0);
    const bool badLoad = !blank(checks_.loadImpedance) &&
                         !(std::isfinite(in.loadImpedance) && in.loadImpedance > 0.0);
    markField(ratedPower_, badPower, humProblemText({HumProblemKind::RatedPower, {}}));
    markField(loadImpedance_, badLoad, humProblemText({HumProblemKind::LoadImpedance, {}}));
    fillTable();
}

// Rewrites every row from nodes_, result_ and analysis_. Rows come from nodes_ and not from
// result_.nodes, because a node without a usable rejection has no hum but must keep its row for
// the entry to be typed in.
void SupplyHumPanel::fillTable() {
    filling_ = true;
    // One row more than the nodes, for the total: with two nodes, rows 0 and 1 are theirs and row
    // 2 is the total.
    table_->setRowCount(static_cast<int>(nodes_.size()) + 1);
    const auto nodeHum = [&](const std::string& node) -> const NodeHum* {
        for (const NodeHum& hum : result_.nodes) {
            if (hum.node == node) {
                return &hum;
            }
        }
        return nullptr;
    };
    // Read from the analysis rather than the hum result, so the ripple can be shown before a
    // rejection is entered. The factor turns volts into millivolts: 0.012 V becomes 12.
    const auto nodeRipple = [&](const std::string& node) {
        for (const NodeAnalysis& analysed : analysis_.nodes) {
            if (analysed.node == node) {
                return analysed.rippleRms * 1e3;
            }
        }
        return std::numeric_limits<double>::quiet_NaN();
    };
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const int row = static_cast<int>(i);
        const std::string& node = nodes_[i];
        tableCell(table_, row, NodeColumn, nodeText(labels_, node))
            ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Shows the text as typed, even when it is no number, so that the user can correct it in
        // place.
        const auto typed = checks_.rejections.find(node);
        QTableWidgetItem* rejection = tableCell(
            table_, row, RejectionColumn,
            typed == checks_.rejections.end() ? QString() : QString::fromStdString(typed->second),
            true);
        if (hasProblem(result_, HumProblemKind::Rejection, node)) {
            rejection->setBackground(QColor(255, 220, 220));
            rejection->setToolTip(humProblemText({HumProblemKind::Rejection, node}));
        }
        tableCell(table_, row, RippleColumn, supplyNumber(nodeRipple(node), 3));
        const NodeHum* hum = nodeHum(node);
        tableCell(table_, row, HumColumn, hum ? supplyNumber(hum->millivoltsRms, 4) : QString());
        tableCell(table_, row, RelativeColumn,
                  hum && hum->relativeToRated ? supplyNumber(*hum->relativeToRated, 1) : QString());
        // result_.dominant indexes result_.nodes, which may be shorter than nodes_, so the
        // comparison is by node id and not by row.
        const bool dominant =
            hum && result_.dominant && result_.nodes[*result_.dominant].node == node;
        for (int column = 0; column < table_->columnCount(); ++column) {
            QFont font = table_->item(row, column)->font();
            // Set for false as well as true, so the bold type leaves a row that no longer gives
            // the largest share.
            font.setBold(dominant);
            table_->item(row, column)->setFont(font);
        }
    }
    const int total = static_cast<int>(nodes_.size());
    tableCell(table_, total, NodeColumn, tr("Всего"))
        ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tableCell(table_, total, RejectionColumn, {});
    tableCell(table_, total, RippleColumn, {});
    // Blank when no stage was computed, since the total is then a plain 0 that would read as a
    // supply without hum.
    tableCell(table_, total, HumColumn,
              result_.nodes.empty() ? QString() : supplyNumber(result_.totalMillivoltsRms, 4));
    tableCell(
        table_, total, RelativeColumn,
        result_.totalRelativeToRated ? supplyNumber(*result_.totalRelativeToRated, 1) : QString());
    // Cleared only after the last cell is written; any write to the table added below this would
    // be taken for a user's edit.
    filling_ = false;

    QStringList lines;
    for (const HumProblem& problem : result_.problems) {
        if (problem.kind == HumProblemKind::Rejection ||
            problem.kind == HumProblemKind::RatedPower ||
            problem.kind == HumProblemKind::LoadImpedance) {
            continue;  // shown where it was typed
        }
        lines << humProblemText(problem);
    }
    // The dominant index is set exactly when result_.nodes has an entry, so the other branches
    // cover the cases with nothing computed.
    if (result_.dominant) {
        lines << tr("Больше всего фона даёт узел %1.")
                     .arg(nodeText(labels_, result_.nodes[*result_.dominant].node));
    } else if (nodes_.empty()) {
        lines << tr("Ни один узел не нагружен.");
    } else {
        lines << tr("Введите подавление пульсаций каскадов, чтобы рассчитать фон.");
    }
    lines << tr("Гармоники пульсаций складываются по мощности; оценка по расчёту схемы.");
    summary_->setText(lines.join('\n'));
}

}  // namespace kivet
