// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis window's search and what it found (the targets' side is synthesis_window_qt.cpp).
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

#include "supply/circuit_analysis.h"
#include "supply/supply_schematic_qt.h"
#include "supply/synthesis_simulation.h"
#include "supply/synthesis_window_state_qt.h"

namespace kivet {

namespace {

// Builds the results side of the synthesis window, runs the search on a worker thread and shows
// what it found. startSearch fixes the entries and targets in state_ and starts the thread, which
// reaches the widgets through queued calls to showProgress and searchEnded. searchEnded files the
// result, passes it to the design in use and calls showFound, whose row selection leads on to
// showCandidate. done_ tells whether a search is under way, and searchId_ tells the current
// search's end from that of a dropped one.
QString num(double value) {
    return synthesisNumber(value);
}

// Starts with no rows. Selection is one whole row at a time, because showCandidate and
// applyCandidate take the row number as the candidate's index.
QTableWidget* readOnlyTable(const QStringList& headers, const char* name) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->setVisible(false);
    return table;
}

// The row must exist already, so callers set the row count first. The table owns the new items and
// deletes the ones they replace.
void setRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

}  // namespace

// The layouts and the splitter give the widgets their parents, but the panel itself is returned
// without one, so the caller must place it.
QWidget* SynthesisWindow::buildResults() {
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* buttons = new QHBoxLayout;
    search_ = new QPushButton(tr("&Искать"));
    search_->setObjectName(QStringLiteral("search"));
    cancel_ = new QPushButton(tr("Прервать"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setEnabled(false);
    apply_ = new QPushButton(tr("Применить"));
    apply_->setObjectName(QStringLiteral("apply"));
    apply_->setEnabled(false);
    connect(search_, &QPushButton::clicked, this, &SynthesisWindow::startSearch);
    connect(cancel_, &QPushButton::clicked, this, &SynthesisWindow::cancelSearch);
    connect(apply_, &QPushButton::clicked, this, &SynthesisWindow::applyCandidate);
    buttons->addWidget(search_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(apply_);
    column->addLayout(buttons);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    column->addWidget(status_);

    auto* split = new QSplitter(Qt::Vertical);
    candidates_ = readOnlyTable(
        {tr("№"), tr("Трансформатор"), tr("Кенотрон"), tr("Вход"), tr("Конденсаторы, мкФ"),
         tr("Между узлами"), tr("Мера"), tr("По расчёту"), tr("По моделированию")},
        "candidates");
    // Connected before numbers_ and checks_ are made, and showCandidate writes to both at once:
    // nothing between here and the end of this method may change the current row.
    connect(candidates_, &QTableWidget::currentCellChanged, this,
            [this](int row) { showCandidate(row); });
    split->addWidget(candidates_);
    shortfalls_ = new QLabel;
    shortfalls_->setObjectName(QStringLiteral("shortfalls"));
    shortfalls_->setWordWrap(true);
    shortfalls_->setStyleSheet(QStringLiteral("color: #b00000;"));
    shortfalls_->setVisible(false);
    split->addWidget(shortfalls_);
    schematic_ = new SupplySchematic(split);
    split->addWidget(schematic_);
    numbers_ = readOnlyTable({tr("Узел"), tr("U, В"), tr("Цель, В"), tr("Пульсации, мВ разм."),
                              tr("U моделир., В"), tr("Пульсации моделир., мВ")},
                             "numbers");
    split->addWidget(numbers_);
    checks_ = readOnlyTable({tr("Проверка"), tr("Где"), tr("Худший случай"), tr("Значение"),
                             tr("Граница"), tr("Запас, %"), tr("Нужен, %"), tr("Выполнено"),
                             tr("Моделирование: значение"), tr("запас, %"), tr("выполнено")},
                            "checks");
    split->addWidget(checks_);
    column->addWidget(split, 1);
    return panel;
}

// Keeps a pointer to the design, not a copy: the design must stay alive until another one is put
// in its place.
void SynthesisWindow::useDesign(SynthesisDesign& design, std::function<void()> changed) {
    // A search under way answers the targets the window showed before: its end is dropped.
    if (!done_) {
        // The thread is asked to stop but not joined, so the window does not wait for it. Raising
        // the id makes searchEnded ignore the end it still posts, and the next startSearch joins
        // it.
        worker_.request_stop();
        ++searchId_;
        done_ = true;
        cancel_->setEnabled(false);
    }
    // Both are cleared while the entries are being set, so nothing that runs meanwhile can write
    // into the old design or call its callback. They are set again once the entries and the found
    // result belong to the new design.
    design_ = nullptr;
    changed_ = {};
    setEntries(design.entries);
    state_->found = design.found;
    design_ = &design;
    changed_ = std::move(changed);
    showFound();
}

// Does nothing while a search is under way or while the entries have problems. The widgets are
// emptied here, but state_->found keeps the previous result until searchEnded replaces it.
void SynthesisWindow::startSearch() {
    if (!done_ || !problems().empty()) {
        return;
    }
    if (worker_.joinable()) {
        // A dropped search's thread, stopped already.
        worker_.join();
    }
    // The entries and the targets read from them are kept as a pair. The user may edit the fields
    // during the search; the result is still filed under what was searched, and showProgress looks
    // up rectifier names in the same list the search indexes.
    state_->searchedEntries = readEntries();
    state_->searched = readTargets(*state_->searchedEntries, state_->offered.parts);
    done_ = false;
    search_->setEnabled(false);
    cancel_->setEnabled(true);
    apply_->setEnabled(false);
    candidates_->setRowCount(0);
    numbers_->setRowCount(0);
    checks_->setRowCount(0);
    schematic_->setVisible(false);
    shortfalls_->setVisible(false);
    status_->setText(tr("Поиск…"));
    // Captured by value below, so the thread's end carries the number it started with even if
    // searchId_ has moved on.
    const std::uint64_t id = ++searchId_;
    EnginePoolOptions options = engineOptions_;
    // Zero workers means choose here: one per hardware thread, but no more than the default number
    // of best candidates, as more would have nothing to simulate. With a best of 5, 16 threads
    // give 5 workers; an unknown thread count is reported as 0 and gives 1.
    if (options.workers == 0) {
        options.workers = std::clamp(std::thread::hardware_concurrency(), 1U,
                                     static_cast<unsigned>(SynthesisOptions{}.best));
    }
    // The search's own engine processes, started as its simulations need them and ended with its
    // thread, so that none idles beside the window and none is reaped on the window's thread.
    worker_ =
        std::jthread([this, id, targets = *state_->searched, options](const std::stop_token& stop) {
            // Declared outside the block so that it outlives the pool. The pool is gone before the
            // end is posted, which keeps the join in searchEnded short.
            std::optional<SynthesisResult> result;
            {
                EnginePool pool(options);
                const SimulationBatch batch = poolBatch(pool);
                const auto progress = [this](const SynthesisProgress& p) {
                    {
                        const std::lock_guard lock(state_->progressMutex);
                        state_->progress = p;
                    }
                    // At most one showProgress waits in the event queue. If fifty reports come
                    // before the window gets to it, the first posts the call, the others just
                    // overwrite state_->progress, and the window draws the latest.
                    if (!state_->progressPosted.exchange(true)) {
                        QMetaObject::invokeMethod(
                            this, [this] { showProgress(); }, Qt::QueuedConnection);
                    }
                };
                result = runSynthesis(targets, {}, batch, progress, stop);
            }
            QMetaObject::invokeMethod(
                this, [this, id, found = std::move(*result)] { searchEnded(id, found); },
                Qt::QueuedConnection);
        });
}

void SynthesisWindow::setEngineOptions(EnginePoolOptions options) {
    // Blocks until the running search has stopped. Its id is still current, so the end it posted
    // is taken as usual afterwards; that is why searchEnded must check joinable() before it joins.
    // The new options count from the next search.
    cancelSearch();
    if (worker_.joinable()) {
        worker_.join();
    }
    engineOptions_ = std::move(options);
}

// Just asks the search to stop. done_ stays false until searchEnded receives the result, so a new
// search cannot start in between.
void SynthesisWindow::cancelSearch() {
    worker_.request_stop();
    cancel_->setEnabled(false);
}

void SynthesisWindow::showProgress() {
    // Cleared before the progress is read: a report written after the read then posts a call of
    // its own. Cleared afterwards, the flag could swallow that last report.
    state_->progressPosted = false;
    std::optional<SynthesisProgress> p;
    {
        const std::lock_guard lock(state_->progressMutex);
        p = state_->progress;
    }
    // A queued call can outlive its search. Once done_ is set, it must not draw over the final
    // results.
    if (!p || done_) {
        return;
    }
    QString text = p->phase == SynthesisPhase::Screening
                       ? tr("Отбор: проверено %1 вариантов, доля %2 из %3")
                             .arg(p->screened)
                             .arg(p->done)
                             .arg(p->total)
                       : tr("Моделирование лучших: %1 из %2").arg(p->done).arg(p->total);
    if (!p->bestMeasure.empty()) {
        text += tr("; лучший пока: %1").arg(num(p->bestMeasure.front()));
    }
    status_->setText(text);
    // The best so far by the screen, not yet confirmed: nothing to choose or apply until the
    // search ends.
    if (p->phase == SynthesisPhase::Screening) {
        // Rows are refilled during screening alone; while the best are simulated, the table keeps
        // the last screening list.
        candidates_->setRowCount(static_cast<int>(p->best.size()));
        for (std::size_t i = 0; i < p->best.size(); ++i) {
            const CandidateParts& parts = p->best[i];
            // The parts name the rectifier by its index in the searched targets. An index past the
            // end of that list leaves the cell blank.
            const QString rectifier =
                parts.rectifier < state_->searched->rectifiers.size()
                    ? QString::fromStdString(state_->searched->rectifiers[parts.rectifier].name)
                    : QString();
            setRow(candidates_, static_cast<int>(i),
                   QStringList{QString::number(i + 1)} + partsCells(parts, rectifier) +
                       QStringList{num(p->bestMeasure[i]), tr("отбор"), QString()});
        }
    }
}

// A candidate's parts in the candidates' table: transformer, rectifier, input, capacitors and
// the elements between the nodes.
QStringList SynthesisWindow::partsCells(const CandidateParts& p, const QString& rectifier) {
    // Gives five cells in column order. Callers put the rank before them and three cells after,
    // which makes the nine columns of the candidates' table. Capacitances are in farads and shown
    // in microfarads: 4.7e-5 becomes 47.
    QStringList caps;
    for (double f : p.capacitance) {
        caps << num(f * 1e6);
    }
    QStringList series;
    // The first entry of series is passed over; the input has its own column, filled from
    // chokeInput and inputChoke.
    for (std::size_t n = 1; n < p.series.size(); ++n) {
        series << (p.series[n].choke ? tr("%1 Гн").arg(num(p.series[n].value))
                                     : tr("%1 Ом").arg(num(p.series[n].value)));
    }
    // An empty name stands for a transformer made to order, described by its voltage alone.
    const QString transformer =
        p.transformer.empty()
            ? tr("на заказ, 2×%1 В").arg(num(p.halfWindingVoltage))
            : tr("%1, 2×%2 В")
                  .arg(QString::fromStdString(p.transformer), num(p.halfWindingVoltage));
    return {transformer, rectifier,
            p.chokeInput ? tr("дроссель %1 Гн").arg(num(p.inputChoke.value)) : tr("конденсатор"),
            caps.join(QStringLiteral(", ")), series.join(QStringLiteral(", "))};
}

void SynthesisWindow::searchEnded(std::uint64_t search, const SynthesisResult& result) {
    // Must come before the join: after a dropped search, worker_ may hold a newer one, and joining
    // that would freeze the window until it ended.
    if (search != searchId_) {
        return;
    }
    if (worker_.joinable()) {
        worker_.join();
    }
    done_ = true;
    cancel_->setEnabled(false);
    // Filed under the entries the search started from, not those in the fields now, so that
    // showFound can tell when they differ.
    state_->found = keepResult(*state_->searchedEntries, *state_->searched, result);
    if (design_ != nullptr) {
        design_->found = state_->found;
        if (changed_) {
            changed_();
        }
    }
    showFound();
}

// Redraws the results from state_->found alone, so it serves both a finished search and a design
// just opened. With nothing found yet, it leaves the panel empty.
void SynthesisWindow::showFound() {
    candidates_->setRowCount(0);
    numbers_->setRowCount(0);
    checks_->setRowCount(0);
    apply_->setEnabled(false);
    search_->setEnabled(done_ && problems().empty());
    if (!state_->found) {
        shortfalls_->setVisible(false);
        status_->clear();
        schematic_->setVisible(false);
        return;
    }
    const SynthesisFound& found = *state_->found;
    const auto& list = found.candidates;
    candidates_->setRowCount(static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const KeptCandidate& c = list[i];
        QStringList measures;
        for (double m : c.measures) {
            measures << num(m);
        }
        const QString sim = c.simulated == SimulatedOutcome::NotRun ? tr("не моделировался")
                            : c.simulated == SimulatedOutcome::Met ? tr("да")
                                                                   : tr("нет");
        QString rank = QString::number(i + 1);
        // applied is optional: while it is empty it equals no index, and no row is marked.
        if (found.applied == i) {
            rank += tr(" (применён)");
        }
        setRow(candidates_, static_cast<int>(i),
               QStringList{rank} + partsCells(c.parts, QString::fromStdString(c.rectifier)) +
                   QStringList{measures.join(QStringLiteral(" / ")), c.meets ? tr("да") : tr("нет"),
                               sim});
    }
    QStringList words;
    for (const Shortfall& shortfall : found.shortfalls) {
        words << shortfallText(shortfall);
    }
    shortfalls_->setText(words.join(QLatin1Char('\n')));
    shortfalls_->setVisible(!words.isEmpty());
    QString status =
        found.cancelled ? tr("Поиск прерван; проверено %1 вариантов.").arg(found.screened)
        : list.empty()
            ? tr("Ни один вариант не выполняет всех требований.")
            : tr("Проверено %1 вариантов, найдено %2.").arg(found.screened).arg(list.size());
    if (found.searched != readEntries()) {
        status += QLatin1Char(' ') + tr("Требования изменены после этого поиска.");
    }
    status_->setText(status);
    if (!list.empty()) {
        // Selecting the cell is what fills the lower tables and the schematic, through
        // currentCellChanged and showCandidate, so it comes after the rows are in place. An
        // applied index outside the list falls back to the first row.
        candidates_->setCurrentCell(
            found.applied && *found.applied < list.size() ? static_cast<int>(*found.applied) : 0,
            0);
    } else {
        schematic_->setVisible(false);
    }
}

namespace {

// The candidate as the supply window takes it: its nodes named as the targets name them and
// the rectifier by the part whose law it has.
SupplyDesign candidateDesign(const KeptCandidate& c) {
    SupplyDesign design;
    design.followsMainWindow = false;
    design.circuit = c.circuit;
    for (const std::string& node : c.nodes) {
        design.labels[node] = node;
    }
    design.rectifierPart = c.rectifier;
    return design;
}

}  // namespace

// Also called with row -1 when the candidates' table is emptied, which clears the details and
// disables applying. While done_ is false, the rows are screening results that have no entry in
// found, so they are turned away too.
void SynthesisWindow::showCandidate(int row) {
    numbers_->setRowCount(0);
    checks_->setRowCount(0);
    if (!done_ || !state_->found || row < 0 ||
        row >= static_cast<int>(state_->found->candidates.size())) {
        apply_->setEnabled(false);
        return;
    }
    const SynthesisFound& found = *state_->found;
    const KeptCandidate& c = found.candidates[static_cast<std::size_t>(row)];
    apply_->setEnabled(true);
    const bool ran = c.simulated != SimulatedOutcome::NotRun;
    numbers_->setRowCount(static_cast<int>(c.nodes.size()));
    for (std::size_t n = 0; n < c.nodes.size(); ++n) {
        // The target as it was typed for the search.
        QString target;
        // Names are compared with the typed spaces trimmed. An entry with a blank voltage sets no
        // target, so its cell stays empty.
        for (const NodeTargetEntry& entry : found.searched.nodes) {
            if (QString::fromStdString(entry.name).trimmed() ==
                    QString::fromStdString(c.nodes[n]) &&
                !QString::fromStdString(entry.voltage).trimmed().isEmpty()) {
                target = tr("%1 ± %2").arg(QString::fromStdString(entry.voltage).trimmed(),
                                           QString::fromStdString(entry.tolerance).trimmed());
            }
        }
        // A list shorter than the nodes gives blank cells. The scale turns volts into the column's
        // unit: a ripple of 0.012 V at 1e3 shows as 12 mV.
        const auto at = [n](const std::vector<double>& values, double scale) {
            return n < values.size() ? num(values[n] * scale) : QString();
        };
        setRow(numbers_, static_cast<int>(n),
               {QString::fromStdString(c.nodes[n]), at(c.dc, 1.0), target, at(c.peakToPeak, 1e3),
                ran ? at(c.simulatedDc, 1.0) : QString(),
                ran ? at(c.simulatedPeakToPeak, 1e3) : QString()});
    }
    checks_->setRowCount(static_cast<int>(c.checks.size()));
    for (std::size_t i = 0; i < c.checks.size(); ++i) {
        const CandidateCheck& k = c.checks[i];
        // The same check as the simulation judged it at the nominal mains, where it ran.
        const auto run = std::find_if(
            c.simulatedChecks.begin(), c.simulatedChecks.end(),
            [&k](const CandidateCheck& s) { return s.kind == k.kind && s.where == k.where; });
        const bool judged = run != c.simulatedChecks.end();
        // Headroom and the required margin are fractions here and percentages in the table: 0.15
        // shows as 15.
        setRow(checks_, static_cast<int>(i),
               {checkWord(k.kind), QString::fromStdString(k.where), cornerWord(k.corner),
                valueText(k.kind, k.value), valueText(k.kind, k.bound), num(k.headroom * 100.0),
                num(k.required * 100.0), k.met ? tr("да") : tr("нет"),
                judged ? valueText(run->kind, run->value) : QString(),
                judged ? num(run->headroom * 100.0) : QString(),
                judged ? (run->met ? tr("да") : tr("нет")) : QString()});
    }
    const SupplyDesign design = candidateDesign(c);
    schematic_->showDesign(design, analyseSupply(design.circuit));
    schematic_->setVisible(true);
}

// Records the choice in state_->found and in the design's copy, tells the design's owner, and then
// sends the candidate out as a supply design. The row is checked against found, not done_, so the
// button has to stay disabled during a search.
void SynthesisWindow::applyCandidate() {
    const int row = candidates_->currentRow();
    if (!state_->found || row < 0 || row >= static_cast<int>(state_->found->candidates.size())) {
        return;
    }
    const auto index = static_cast<std::size_t>(row);
    state_->found->applied = index;
    if (design_ != nullptr) {
        design_->found = state_->found;
        if (changed_) {
            changed_();
        }
    }
    const SupplyDesign candidate = candidateDesign(state_->found->candidates[index]);
    // The rank cells are rewritten in place instead of through showFound, which would rebuild the
    // table and its selection. Applying the second row marks its 2 and returns the other rows to
    // bare numbers.
    candidates_->item(row, 0)->setText(QString::number(row + 1) + tr(" (применён)"));
    for (int r = 0; r < candidates_->rowCount(); ++r) {
        if (r != row) {
            candidates_->item(r, 0)->setText(QString::number(r + 1));
        }
    }
    emit applyRequested(candidate);
}

}  // namespace kivet
