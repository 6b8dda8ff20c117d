// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_corners_panel_qt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "ratings/rating_texts_qt.h"
#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"
#include "supply/supply_texts_qt.h"

namespace kivet {

namespace {

// Shows a power supply computed at each mains corner in three tables (nodes, stresses, calculated
// beside simulated) and runs the matching simulations on a worker thread. A new circuit, new
// checks or a typed target goes through recompute, which analyses the corners and then refills the
// tables from the stored result. simulate hands copies of its inputs to the worker, which touches
// the widgets only by calls queued to the panel's thread. Each run carries a generation number,
// and calls from a run that a new circuit has displaced are dropped by comparing it.
QString optionalNumber(const std::optional<double>& value, double scale, int decimals) {
    return value ? supplyNumber(*value * scale, decimals) : QStringLiteral("—");
}

}  // namespace

// Column 0 holds the node's name, so the corners' DC columns start at 1 in cornerIndex order. With
// four corners they are 1 to 4.
int SupplyCornersPanel::dcColumn(MainsCorner corner) {
    return 1 + static_cast<int>(cornerIndex(corner));
}

// The ripple block follows the whole DC block: with four corners it takes columns 5 to 8. The
// constructor appends its headers in the same two blocks, so a change here must be made there too.
int SupplyCornersPanel::rippleColumn(MainsCorner corner) {
    return 1 + static_cast<int>(kMainsCornerCount + cornerIndex(corner));
}

// Last column, after the name and two columns per corner: 1 + 2 * 4 = 9 with four corners. The
// constructor sizes the table as this plus one.
int SupplyCornersPanel::targetColumn() {
    return 1 + 2 * static_cast<int>(kMainsCornerCount);
}

SupplyCornersPanel::SupplyCornersPanel(QWidget* parent)
    : QWidget(parent),
      nodes_(new QTableWidget(0, targetColumn() + 1, this)),
      stresses_(new QTableWidget(0, 6, this)),
      summary_(new QLabel(this)),
      compare_(new QTableWidget(0, CompareColumnCount, this)),
      simulate_(new QPushButton(tr("Подтвердить моделированием"), this)),
      cancel_(new QPushButton(tr("Прервать"), this)),
      progress_(new QProgressBar(this)),
      simulationStatus_(new QLabel(this)) {
    QStringList nodeHeader{tr("Узел")};
    for (MainsCorner corner : kMainsCorners) {
        nodeHeader << tr("U при %1, В").arg(cornerText(corner));
    }
    for (MainsCorner corner : kMainsCorners) {
        nodeHeader << tr("Пульс. при %1, мВ").arg(cornerText(corner));
    }
    nodeHeader << tr("Не ниже, В");
    nodes_->setHorizontalHeaderLabels(nodeHeader);
    nodes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    nodes_->verticalHeader()->hide();
    nodes_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);

    stresses_->setHorizontalHeaderLabels({tr("Элемент"), tr("Величина"), tr("Наибольшее"),
                                          tr("При сети"), tr("Допустимо"), tr("Итог")});
    stresses_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    stresses_->horizontalHeader()->setStretchLastSection(true);
    stresses_->verticalHeader()->hide();
    stresses_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Узлы при отклонениях напряжения сети (EN 50160: ±10 % — "
                                    "обычная полоса, +10/−15 % — полная):"),
                                 this));
    layout->addWidget(nodes_, 1);
    layout->addWidget(new QLabel(tr("Нагрузки элементов при худшем напряжении сети:"), this));
    layout->addWidget(stresses_, 1);
    layout->addWidget(summary_);

    compare_->setObjectName(QStringLiteral("corners.compare"));
    compare_->setHorizontalHeaderLabels({tr("Узел"), tr("Сеть"), tr("U расчёт, В"),
                                         tr("U моделирование, В"), tr("Пульс. расчёт, мВ"),
                                         tr("Пульс. моделирование, мВ")});
    compare_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    compare_->verticalHeader()->hide();
    compare_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cancel_->setEnabled(false);
    // A range of 0 to 0 would make Qt show a busy indicator; 0 to 1 at value 0 shows an idle,
    // empty bar.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    simulationStatus_->setWordWrap(true);
    connect(simulate_, &QPushButton::clicked, this, &SupplyCornersPanel::simulate);
    connect(cancel_, &QPushButton::clicked, this, &SupplyCornersPanel::cancelSimulation);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(simulate_);
    buttons->addWidget(cancel_);
    buttons->addWidget(progress_, 1);
    layout->addWidget(new QLabel(tr("Расчёт рядом с моделированием:"), this));
    layout->addWidget(compare_, 1);
    layout->addLayout(buttons);
    layout->addWidget(simulationStatus_);
    // Connected before the first recompute, whose fill also changes items; filling_ keeps those
    // changes from being taken for the user's edits.
    connect(nodes_, &QTableWidget::itemChanged, this, &SupplyCornersPanel::targetEdited);
    recompute();
}

SupplyCornersPanel::~SupplyCornersPanel() {
    // The worker posts to this panel and uses its pool; both must be done before the panel goes.
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Blocks the calling thread until the worker has ended, because the worker uses the pool that is
// dropped here. The next simulate builds a pool from the new options. A run stopped this way still
// reports through its queued simulationEnded, and until that is delivered simulating_ stays true
// and simulate returns false.
void SupplyCornersPanel::setEngineOptions(EnginePoolOptions options) {
    cancelSimulation();
    if (worker_.joinable()) {
        worker_.join();
    }
    engineOptions_ = std::move(options);
    pool_.reset();
}

bool SupplyCornersPanel::simulate() {
    if (simulating_ || !validateSupply(circuit_).empty()) {
        return false;
    }
    // A worker that has finished stays joinable, and one displaced by setCircuit may still be
    // winding down. Joining before the new thread is created keeps two workers from using pool_ at
    // once.
    if (worker_.joinable()) {
        worker_.join();
    }
    simulating_ = true;
    // Captured by value below, so the run keeps its own number while generation_ may move on.
    const unsigned generation = ++generation_;
    simulate_->setEnabled(false);
    cancel_->setEnabled(true);
    progress_->setRange(0, static_cast<int>(kMainsCornerCount));
    progress_->setValue(0);
    simulationStatus_->setText(tr("Идёт моделирование углов сети…"));
    if (!pool_) {
        pool_ = std::make_shared<EnginePool>(engineOptions_);
    }
    // The worker gets its own copies of the circuit and ratings, since the window's thread may
    // change the members during the run. The ratings go as setCircuit received them, without the
    // targets typed in the table.
    worker_ = std::jthread([this, generation, pool = pool_, circuit = circuit_,
                            limits = ratings_](const std::stop_token& stop) {
        // Held by a shared pointer so that the queued call can carry the result to the panel's
        // thread without copying the tables.
        auto result = std::make_shared<SimulatedCorners>(simulateCorners(
            circuit, limits, *pool, {},
            [this, generation](std::size_t done, std::size_t total) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, done, total] {
                        // Tested when the queued call runs, not when it is posted: setCircuit may
                        // have displaced the run in between, and its progress must not move the
                        // reset bar.
                        if (generation == generation_) {
                            progress_->setRange(0, static_cast<int>(total));
                            progress_->setValue(static_cast<int>(done));
                        }
                    },
                    Qt::QueuedConnection);
            },
            stop));
        QMetaObject::invokeMethod(
            this, [this, result, generation] { simulationEnded(result, generation); },
            Qt::QueuedConnection);
    });
    return true;
}

// Only asks the worker to stop and returns at once. simulating_ stays true until simulationEnded
// arrives, so no second run can start meanwhile.
void SupplyCornersPanel::cancelSimulation() {
    if (!simulating_) {
        return;
    }
    // The pool kills the runs going on within milliseconds; the result comes back cancelled.
    worker_.request_stop();
    cancel_->setEnabled(false);
}

void SupplyCornersPanel::simulationEnded(const std::shared_ptr<SimulatedCorners>& result,
                                         unsigned generation) {
    // setCircuit has already reset the state and the widgets for a displaced run, so its result is
    // discarded and simulationFinished is not emitted.
    if (generation != generation_) {
        return;
    }
    simulating_ = false;
    simulated_ = std::move(*result);
    cancel_->setEnabled(false);
    // Needs no new validation: simulate checked this circuit, and a different one would have
    // changed the generation.
    simulate_->setEnabled(true);
    QStringList lines;
    if (simulated_->cancelled) {
        lines << tr("Моделирование прервано.");
    } else if (!simulated_->problems.empty()) {
        lines << tr("Схема не моделируется: исправьте её элементы.");
    }
    // Corners fail independently, so each failure adds its own line, also after a cancellation.
    // The success text appears only when nothing else was reported.
    for (const SimulatedCorner& corner : simulated_->corners) {
        if (corner.failure) {
            lines << tr("При %1 моделирование не удалось: %2")
                         .arg(cornerText(corner.corner), simulationText(corner.failure->message));
        }
    }
    if (lines.isEmpty()) {
        lines << tr("Смоделировано при каждом напряжении сети.");
    }
    simulationStatus_->setText(lines.join(QLatin1Char('\n')));
    // Filled before the signal, so that a listener finds both simulated() and the table up to
    // date.
    fillComparison();
    emit simulationFinished();
}

void SupplyCornersPanel::fillComparison() {
    const auto findNode = [](const std::vector<CornerNode>& nodes,
                             const std::string& name) -> const CornerNode* {
        for (const CornerNode& node : nodes) {
            if (node.node == name) {
                return &node;
            }
        }
        return nullptr;
    };
    // One row for each pair of node and corner, grouped by node: three nodes at four corners give
    // 12 rows.
    compare_->setRowCount(static_cast<int>(nodeNames_.size() * kMainsCornerCount));
    int row = 0;
    for (const std::string& name : nodeNames_) {
        const CornerNode* calculated = findNode(result_.nodes, name);
        // Without a simulation, or when it has no entry for this node, the pointer is null and the
        // simulated cells show a dash.
        const CornerNode* simulated =
            simulated_ ? findNode(simulated_->tables.nodes, name) : nullptr;
        for (MainsCorner corner : kMainsCorners) {
            const std::size_t index = cornerIndex(corner);
            const auto cell = [&](int column, const CornerNode* node, bool dc) {
                // A dash stands for a missing node as well as for a node without a figure at this
                // corner. Ripple is stored in volts and shown in millivolts: 0.0123 V becomes 12.3
                // mV.
                const QString text = node == nullptr
                                         ? QStringLiteral("—")
                                         : (dc ? optionalNumber(node->dcVoltage[index], 1.0, 1)
                                               : optionalNumber(node->rippleRms[index], 1e3, 3));
                tableCell(compare_, row, column, text);
            };
            tableCell(compare_, row, CompareNode, nodeText(labels_, name))
                ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            tableCell(compare_, row, CompareCorner, cornerText(corner));
            cell(CompareDc, calculated, true);
            cell(CompareSimulatedDc, simulated, true);
            cell(CompareRipple, calculated, false);
            cell(CompareSimulatedRipple, simulated, false);
            ++row;
        }
    }
}

void SupplyCornersPanel::setCircuit(const SupplyCircuit& circuit, const SupplyLimits& ratings) {
    // New ratings alone leave a running simulation and its results in place; only a changed
    // circuit discards them.
    if (!(circuit == circuit_)) {
        // A simulation of another circuit is no confirmation of this one.
        cancelSimulation();
        // Makes the old run's queued calls stale. As simulationEnded will then ignore that run,
        // simulating_ has to be cleared here; it must follow cancelSimulation, which does nothing
        // once the flag is false.
        ++generation_;
        simulating_ = false;
        simulated_.reset();
        simulationStatus_->clear();
        progress_->setRange(0, 1);
        progress_->setValue(0);
        cancel_->setEnabled(false);
    }
    circuit_ = circuit;
    ratings_ = ratings;
    // Rebuilt before recompute, since both node tables take their rows and order from this list.
    nodeNames_.clear();
    for (const std::string& node : chainNodes(circuit_)) {
        nodeNames_.push_back(node);
    }
    recompute();
}

void SupplyCornersPanel::setNodeLabels(const std::map<std::string, std::string>& labels) {
    // Labels change only what is displayed, so the tables are refilled from the stored results
    // without a new analysis.
    if (labels != labels_) {
        labels_ = labels;
        fill();
        fillComparison();
    }
}

// Emits no checksChanged, so an owner that answers that signal by calling this does not start a
// loop.
void SupplyCornersPanel::setChecks(const SupplyChecks& checks) {
    checks_ = checks;
    recompute();
}

void SupplyCornersPanel::targetEdited(QTableWidgetItem* item) {
    // Lets through only the user's edits of a target: fill's own writes and the other columns are
    // ignored, and the row must have a node.
    if (filling_ || item->column() != targetColumn() || item->row() >= int(nodeNames_.size())) {
        return;
    }
    // Kept as typed even when it is no valid number, so that fill can show the text again and mark
    // it.
    checks_.nodeTargets[nodeNames_[static_cast<std::size_t>(item->row())]] =
        item->text().toStdString();
    // The view is still committing the edit: the table is rewritten once it is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Recomputed before the signal, so that a listener reading result() sees the new
            // target judged.
            recompute();
            emit checksChanged();
        },
        Qt::QueuedConnection);
}

void SupplyCornersPanel::recompute() {
    SupplyLimits limits = ratings_;
    // The typed targets replace whatever targets came with the ratings.
    limits.nodeTargets.clear();
    for (const auto& [node, text] : checks_.nodeTargets) {
        const double value = readWholeFieldNumber(text);
        // Text that gives no finite positive number sets no target: after "0" or "-5" the node
        // goes unjudged, and fill marks the cell.
        if (std::isfinite(value) && value > 0.0) {
            limits.nodeTargets[node] = value;
        }
    }
    result_ = analyseCorners(circuit_, limits);
    fill();
    fillComparison();
    // A running simulation keeps the button disabled, even when a target is edited meanwhile.
    simulate_->setEnabled(!simulating_ && validateSupply(circuit_).empty());
}

void SupplyCornersPanel::fill() {
    // Writing items emits itemChanged. Without this flag targetEdited would store the cell's text
    // and queue another recompute, which would fill again without end. Nothing may return before
    // the flag is cleared below.
    filling_ = true;
    nodes_->setRowCount(static_cast<int>(nodeNames_.size()));
    for (std::size_t i = 0; i < nodeNames_.size(); ++i) {
        const int row = static_cast<int>(i);
        const std::string& name = nodeNames_[i];
        tableCell(nodes_, row, 0, nodeText(labels_, name))
            ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const CornerNode* node = nullptr;
        for (const CornerNode& candidate : result_.nodes) {
            if (candidate.node == name) {
                node = &candidate;
            }
        }
        for (MainsCorner corner : kMainsCorners) {
            const std::size_t index = cornerIndex(corner);
            tableCell(nodes_, row, dcColumn(corner),
                      node ? optionalNumber(node->dcVoltage[index], 1.0, 1) : QStringLiteral("—"));
            tableCell(nodes_, row, rippleColumn(corner),
                      node ? optionalNumber(node->rippleRms[index], 1e3, 3) : QStringLiteral("—"));
        }
        const auto typed = checks_.nodeTargets.find(name);
        const QString text =
            typed == checks_.nodeTargets.end() ? QString() : QString::fromStdString(typed->second);
        QTableWidgetItem* target = tableCell(nodes_, row, targetColumn(), text, true);
        const double value = readWholeFieldNumber(text.toStdString());
        // The same test as in recompute, except that an empty cell is valid and means no target.
        if (!text.trimmed().isEmpty() && !(std::isfinite(value) && value > 0.0)) {
            target->setBackground(QColor(255, 220, 220));
            target->setToolTip(
                tr("Наименьшее напряжение узла должно быть положительным "
                   "числом, В."));
        }
        QStringList below;
        // A node may fall short at several corners; each adds a line to the tooltip. For a target,
        // Exceeded means that the voltage is below it.
        for (const CornerTarget& judged : result_.targets) {
            if (judged.node == name && judged.verdict == LimitVerdict::Exceeded) {
                below << tr("при %1 узел ниже: %2 В")
                             .arg(cornerText(judged.corner),
                                  optionalNumber(judged.voltage, 1.0, 1));
            }
        }
        if (!below.isEmpty()) {
            target->setForeground(QColor(0xc0, 0, 0));
            target->setToolTip(below.join('\n'));
        }
    }

    stresses_->setRowCount(static_cast<int>(result_.stresses.size()));
    for (std::size_t i = 0; i < result_.stresses.size(); ++i) {
        const CornerStress& stress = result_.stresses[i];
        const int row = static_cast<int>(i);
        tableCell(stresses_, row, 0, RatingTexts::ratedName(stress.key.kind, stress.key.where))
            ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tableCell(stresses_, row, 1, RatingTexts::stressKindName(stress.key.kind))
            ->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tableCell(stresses_, row, 2, supplyNumber(stress.value, 3));
        tableCell(stresses_, row, 3, cornerText(stress.corner));
        tableCell(stresses_, row, 4, optionalNumber(stress.rating, 1.0, 3));
        QTableWidgetItem* verdict = tableCell(stresses_, row, 5, verdictText(stress.verdict));
        if (stress.verdict == LimitVerdict::Exceeded) {
            verdict->setForeground(QColor(0xc0, 0, 0));
        }
    }
    // Cleared before the summary is built, because the switch below can return early.
    filling_ = false;

    QStringList lines;
    for (MainsCorner corner : kMainsCorners) {
        const CornerAnalysis& at = result_.at(corner);
        switch (at.outcome) {
            case CornerOutcome::Computed:
                break;
            case CornerOutcome::ChokeBelowCritical:
                lines << tr("При %1 дроссель ниже критической индуктивности: напряжения — нижняя "
                            "граница.")
                             .arg(cornerText(corner));
                break;
            case CornerOutcome::Problems:
                lines << tr("При %1 схема не рассчитывается: проверьте её элементы.")
                             .arg(cornerText(corner));
                break;
            case CornerOutcome::Unsolved:
                lines << tr("При %1 блок питания не запускается: первый конденсатор разряжается "
                            "между импульсами.")
                             .arg(cornerText(corner));
                break;
            case CornerOutcome::NoFilterInput:
                // Having no filter input is a matter of the circuit, not of one mains voltage, so
                // this single message replaces the lines gathered so far and the closing note.
                summary_->setText(tr("В схеме нет ни конденсатора, ни дросселя."));
                return;
        }
    }
    lines << tr(
        "Обратное напряжение и напряжения конденсаторов взяты без нагрузки; оценка по "
        "расчёту схемы, моделирование её подтверждает.");
    summary_->setText(lines.join('\n'));
}

}  // namespace kivet
