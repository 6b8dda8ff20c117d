// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesis window through its widgets: a wrong entry marked at its field and kept, a search
// whose best candidate meets every target by the analysis and by the simulation, applied to the
// supply window as one undoable step, and an infeasible target named with its bound.
#include "supply/synthesis_window_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <future>
#include <string>

#include "app/main_window_qt.h"
#include "simulation/simulation_runner_qt.h"
#include "supply/engine_pool.h"
#include "supply/supply_window_qt.h"
#include "supply/synthesis_design.h"
#include "test_engine_pool.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;
using test::typeInto;

// A search with its simulations takes seconds; the wait is on the window's state, not a clock.
constexpr int kSearchWait = 300000;

// Types into a cell of the node table as a user does.
QLineEdit* cell(QTableWidget* table, int row, int column) {
    return qobject_cast<QLineEdit*>(table->cellWidget(row, column));
}
void typeCell(QTableWidget* table, int row, int column, const QString& keys) {
    QLineEdit* edit = cell(table, row, column);
    ASSERT_NE(edit, nullptr);
    typeInto(edit, keys);
}

class SynthesisWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::activate(&main));
        main.command(MainCommand::Synthesis)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return main.synthesisWindow() != nullptr && main.synthesisWindow()->isVisible();
        }));
        window = static_cast<SynthesisWindow*>(main.synthesisWindow());
        window->setEngineOptions(test::poolOptions(3));
        ASSERT_TRUE(test::activate(window));
    }
    void TearDown() override {
        if (window != nullptr) {
            window->close();
        }
    }

    // Three nodes: the output stage, the screens and the driver, with room to be met.
    void typeTargets(const char* firstVoltage, const char* firstTolerance) {
        QTableWidget* nodes = window->nodeTable();
        const struct {
            const char* voltage;
            const char* current;
            const char* tolerance;
            const char* ripple;
        } rows[] = {{firstVoltage, "120", firstTolerance, "15000"},
                    {"380", "20", "40", "500"},
                    {"330", "5", "40", "200"}};
        for (int r = 0; r < 3; ++r) {
            typeCell(nodes, r, 1, QString::fromLatin1(rows[r].voltage));
            typeCell(nodes, r, 2, QString::fromLatin1(rows[r].current));
            typeCell(nodes, r, 3, QString::fromLatin1(rows[r].tolerance));
            typeCell(nodes, r, 4, QString::fromLatin1(rows[r].ripple));
        }
    }

    bool search() {
        QTest::mouseClick(window->searchButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return !window->searching(); }, kSearchWait);
    }

    DesignState state;
    CKivetDlg main{state};
    SynthesisWindow* window = nullptr;
};

TEST_F(SynthesisWindowTest, AWrongEntryIsMarkedAtItsFieldKeptAndNothingIsSearched) {
    QLineEdit* lowest = window->field(QStringLiteral("capacitors.lowest"));
    ASSERT_NE(lowest, nullptr);
    typeInto(lowest, QStringLiteral("1O"));
    EXPECT_EQ(lowest->text(), QStringLiteral("1O")) << "kept as typed";
    EXPECT_FALSE(lowest->toolTip().isEmpty());
    EXPECT_TRUE(window->problemLabel()->text().contains(text("диапазон ёмкостей")));
    EXPECT_FALSE(window->searchButton()->isEnabled());
    QTest::mouseClick(window->searchButton(), Qt::LeftButton);
    EXPECT_FALSE(window->searching());

    // A node's voltage above the one before it, with only passive parts between.
    typeInto(lowest, QStringLiteral("10"));
    EXPECT_TRUE(lowest->toolTip().isEmpty());
    typeCell(window->nodeTable(), 2, 1, QStringLiteral("500"));
    EXPECT_FALSE(cell(window->nodeTable(), 2, 1)->toolTip().isEmpty());
    EXPECT_EQ(cell(window->nodeTable(), 2, 1)->text(), QStringLiteral("500"));
    EXPECT_TRUE(window->problemLabel()->text().contains(QStringLiteral("B3")));
    EXPECT_FALSE(window->searchButton()->isEnabled());
    typeCell(window->nodeTable(), 2, 1, QStringLiteral("300"));
    EXPECT_TRUE(window->searchButton()->isEnabled());
    EXPECT_TRUE(window->problemLabel()->text().isEmpty());

    // A node with a voltage of its own cannot be a section the search leaves out: said at its
    // box, which stays ticked until the builder unticks it.
    auto* optional = qobject_cast<QCheckBox*>(window->nodeTable()->cellWidget(1, 10));
    ASSERT_NE(optional, nullptr);
    optional->setFocus();
    QTest::keyClick(optional, Qt::Key_Space);
    EXPECT_TRUE(optional->isChecked());
    EXPECT_FALSE(optional->toolTip().isEmpty());
    EXPECT_TRUE(main.sections().synthesis.entries.nodes.at(1).optional);
    EXPECT_FALSE(window->searchButton()->isEnabled());
    QTest::keyClick(optional, Qt::Key_Space);
    EXPECT_TRUE(optional->toolTip().isEmpty());
    EXPECT_TRUE(window->searchButton()->isEnabled());
}

TEST_F(SynthesisWindowTest, TheBestCandidateMeetsEveryTargetAndIsAppliedInOneUndoableStep) {
    typeTargets("420", "40");
    ASSERT_TRUE(search());
    QTableWidget* candidates = window->candidateTable();
    ASSERT_GT(candidates->rowCount(), 0) << window->statusLabel()->text().toStdString() << "\n"
                                         << window->shortfallLabel()->text().toStdString();
    EXPECT_EQ(candidates->item(0, 7)->text(), text("да")) << "met by the analysis";
    EXPECT_EQ(candidates->item(0, 8)->text(), text("да")) << "met by the simulation";
    QTableWidget* checks = window->checkTable();
    ASSERT_GT(checks->rowCount(), 0);
    int simulated = 0;
    for (int r = 0; r < checks->rowCount(); ++r) {
        EXPECT_EQ(checks->item(r, 7)->text(), text("да"))
            << checks->item(r, 0)->text().toStdString();
        // Beside it the simulation's own verdict of the same check, where the run judged it.
        if (!checks->item(r, 10)->text().isEmpty()) {
            ++simulated;
            EXPECT_EQ(checks->item(r, 10)->text(), text("да"))
                << checks->item(r, 0)->text().toStdString();
        }
    }
    EXPECT_GT(simulated, 0);

    ASSERT_TRUE(window->applyButton()->isEnabled());
    QTest::mouseClick(window->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main.supplyWindow() != nullptr && main.supplyWindow()->isVisible(); }));
    auto* supply = static_cast<SupplyWindow*>(main.supplyWindow());
    const auto& chain = supply->design().circuit.chain;
    const auto named = [&chain](const char* name) {
        return std::any_of(chain.begin(), chain.end(),
                           [name](const ChainElement& e) { return e.name == name; });
    };
    EXPECT_TRUE(named("CB1") && named("CB2") && named("CB3"));
    EXPECT_EQ(main.sections().supply.circuit, supply->design().circuit);
    // The nodes keep the targets' names, the rectifier its part (whose data the window offers).
    EXPECT_EQ(nodeLabel(supply->design(), "B2"), "B2");
    EXPECT_EQ(supply->design().rectifierPart, "5U4GB");
    ASSERT_TRUE(main.sections().synthesis.found.has_value());
    EXPECT_EQ(main.sections().synthesis.found->applied, 0U);
    EXPECT_TRUE(candidates->item(0, 0)->text().contains(text("применён")));
    ASSERT_EQ(supply->undoStack()->count(), 1);
    supply->undoStack()->undo();
    EXPECT_FALSE(named("CB1")) << "undo brings the previous design back";
    supply->close();
}

// What is typed and what a search finds are the design's: the document is modified by them, and
// a design that comes with targets and a kept search shows both, ready to apply, with no new
// search.
TEST_F(SynthesisWindowTest, TheTargetsAndTheLastSearchAreTheDesigns) {
    main.document().markSaved(QString());
    ASSERT_FALSE(main.isWindowModified());
    typeCell(window->nodeTable(), 0, 1, QStringLiteral("41O"));
    EXPECT_EQ(main.sections().synthesis.entries.nodes.at(0).voltage, "41O") << "kept as typed";
    EXPECT_TRUE(main.isWindowModified());
    typeTargets("420", "40");
    ASSERT_TRUE(search());
    ASSERT_TRUE(main.sections().synthesis.found.has_value());
    const SynthesisFound found = *main.sections().synthesis.found;
    ASSERT_FALSE(found.candidates.empty());
    EXPECT_EQ(found.searched, main.sections().synthesis.entries);

    // Another design (the start one), then this one again as a file brings it.
    SynthesisDesign kept = main.sections().synthesis;
    kept.entries.nodes.at(2).ripple = "250";
    main.sections().synthesis = SynthesisDesign{};
    main.document().announceLoaded();
    EXPECT_EQ(window->candidateTable()->rowCount(), 0);
    EXPECT_EQ(cell(window->nodeTable(), 2, 4)->text(), QStringLiteral("200"));
    main.sections().synthesis = kept;
    main.document().announceLoaded();
    EXPECT_EQ(cell(window->nodeTable(), 2, 4)->text(), QStringLiteral("250"));
    ASSERT_EQ(window->candidateTable()->rowCount(), static_cast<int>(found.candidates.size()));
    EXPECT_TRUE(window->statusLabel()->text().contains(text("Требования изменены")))
        << window->statusLabel()->text().toStdString();
    EXPECT_EQ(main.sections().synthesis, kept) << "showing a design changes nothing of it";
    ASSERT_TRUE(window->applyButton()->isEnabled());
    QTest::mouseClick(window->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main.supplyWindow() != nullptr && main.supplyWindow()->isVisible(); }));
    EXPECT_EQ(main.sections().supply.circuit, found.candidates.front().circuit);
    main.supplyWindow()->close();
}

// A part the design names that no parts file offers (a file from another machine) is shown,
// named as the problem, and kept until the builder unchecks it.
TEST_F(SynthesisWindowTest, APartNoFileOffersIsShownAndKept) {
    SynthesisDesign design;
    design.entries.rectifiers = {"5U4GB", "GZ99"};
    main.sections().synthesis = design;
    main.document().announceLoaded();
    QListWidget* list = window->rectifierList();
    QListWidgetItem* stranger = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(QStringLiteral("GZ99"))) {
            stranger = list->item(i);
        }
    }
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(stranger->checkState(), Qt::Checked);
    EXPECT_TRUE(window->problemLabel()->text().contains(QStringLiteral("GZ99")));
    EXPECT_FALSE(window->searchButton()->isEnabled());
    EXPECT_EQ(main.sections().synthesis.entries.rectifiers, design.entries.rectifiers);
    list->scrollToItem(stranger);
    const QRect shown = list->visualItemRect(stranger);
    // The check box sits at the item's left end.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(shown.left() + shown.height() / 2, shown.center().y()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stranger->checkState() == Qt::Unchecked; }));
    EXPECT_EQ(main.sections().synthesis.entries.rectifiers, std::vector<std::string>{"5U4GB"});
    EXPECT_TRUE(window->searchButton()->isEnabled());
}

TEST_F(SynthesisWindowTest, AnInfeasibleTargetIsNamedWithItsBound) {
    typeTargets("600", "5");
    ASSERT_TRUE(search());
    EXPECT_EQ(window->candidateTable()->rowCount(), 0);
    const QString words = window->shortfallLabel()->text();
    EXPECT_TRUE(words.contains(QStringLiteral("B1"))) << words.toStdString();
    EXPECT_TRUE(words.contains(text("595 В"))) << words.toStdString();
    EXPECT_FALSE(window->applyButton()->isEnabled());
}

// «Прервать» ends a long search: wide ranges make one that would run for a long while.
TEST_F(SynthesisWindowTest, CancelEndsASearchUnderWay) {
    typeTargets("420", "40");
    typeInto(window->field(QStringLiteral("capacitors.lowest")), QStringLiteral("1"));
    typeInto(window->field(QStringLiteral("capacitors.highest")), QStringLiteral("1000"));
    typeInto(window->field(QStringLiteral("resistors.lowest")), QStringLiteral("10"));
    typeInto(window->field(QStringLiteral("resistors.highest")), QStringLiteral("100000"));
    QTest::mouseClick(window->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(window->searching());
    EXPECT_FALSE(window->searchButton()->isEnabled());
    // The best so far by the screen, shown as the search goes, with nothing to apply yet.
    QTableWidget* candidates = window->candidateTable();
    ASSERT_TRUE(QTest::qWaitFor([&] { return candidates->rowCount() > 0 || !window->searching(); },
                                kSearchWait));
    ASSERT_TRUE(window->searching()) << "the wide search ended before it showed its best";
    EXPECT_EQ(candidates->item(0, 7)->text(), text("отбор"));
    candidates->setCurrentCell(0, 0);
    EXPECT_FALSE(window->applyButton()->isEnabled());
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->searching(); }, kSearchWait));
    EXPECT_TRUE(window->statusLabel()->text().startsWith(text("Поиск прерван")))
        << window->statusLabel()->text().toStdString();
    EXPECT_TRUE(window->searchButton()->isEnabled());
    EXPECT_FALSE(window->cancelButton()->isEnabled());
}

// The search simulates through engine processes of its own: while the design's runner holds the
// process's engine, a search runs to its end and confirms its best, and the runner's run is left
// alone.
TEST_F(SynthesisWindowTest, ASearchRunsWhileTheDesignsRunnerSimulates) {
    SimulationRunner* runner = main.simulationRunner();
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    runner->setSequence([released](DesignState, const SupplySimulationOptions&) {
        released.wait();
        return SupplySimulation{};
    });
    runner->start(state, {});
    ASSERT_TRUE(runner->running());
    typeTargets("420", "40");
    ASSERT_TRUE(search());
    QTableWidget* candidates = window->candidateTable();
    ASSERT_GT(candidates->rowCount(), 0) << window->statusLabel()->text().toStdString();
    EXPECT_EQ(candidates->item(0, 8)->text(), text("да")) << "confirmed by its simulation";
    EXPECT_TRUE(runner->running()) << "the design's run goes on";
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->running(); }));
}

// A worker that crashes on one candidate's run fails that candidate alone: it is shown as not
// simulated, after those whose runs confirmed them.
TEST_F(SynthesisWindowTest, ACrashedRunLeavesOneCandidateUnconfirmed) {
    window->setEngineOptions(test::poolOptions(2, "crash:0"));
    typeTargets("420", "40");
    ASSERT_TRUE(search());
    QTableWidget* candidates = window->candidateTable();
    const int rows = candidates->rowCount();
    ASSERT_GT(rows, 1) << window->statusLabel()->text().toStdString();
    EXPECT_EQ(candidates->item(rows - 1, 8)->text(), text("не моделировался"));
    for (int r = 0; r + 1 < rows; ++r) {
        EXPECT_EQ(candidates->item(r, 8)->text(), text("да")) << r;
    }
}

}  // namespace
}  // namespace kivet
