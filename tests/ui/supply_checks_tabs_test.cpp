// SPDX-License-Identifier: GPL-3.0-or-later
// The supply window's checks through its widgets: the tabs follow the window's edits, each
// committed entry is one step kept in the design and its file, the switch-on is simulated and
// cancelled from its buttons, and bad entries stay where they were typed with their message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <cmath>

#include "app/main_window_qt.h"
#include "project/design_sections_qt.h"
#include "project/project_commands_qt.h"
#include "project/project_io_qt.h"
#include "ratings/ratings_design.h"
#include "supply/supply_checks_tabs_qt.h"
#include "supply/supply_corners_panel_qt.h"
#include "supply/supply_hum_panel_qt.h"
#include "supply/supply_switch_on_panel_qt.h"
#include "supply/supply_texts_qt.h"
#include "supply/supply_tolerance_panel_qt.h"
#include "supply/supply_window_qt.h"
#include "supply_test_chains.h"
#include "test_engine_pool.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;

// A field typed into as the builder does: focus, the old text selected and replaced, Return.
void enter(QLineEdit* field, const QString& keys) {
    // Typed keys make the line edit emit its editing signals, as setText would not: that one skips
    // textEdited and editingFinished, so a panel listening for a user's entry would miss it.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Return);
}

// A cell typed into: a double click opens its editor, the text replaces what it held, Enter
// commits it.
void enterCell(QTableWidget* table, int row, int column, const QString& keys) {
    // visualItemRect answers in viewport coordinates, so the clicks below go to the viewport and
    // not to the table. The item must exist, and its cell must be scrolled into view for the click
    // to hit it.
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // A cell's editor is a child of the viewport and is deleted later than it is closed. Asking
    // for visibility and focus passes over one left from an earlier edit, whose keys would
    // otherwise go nowhere.
    const auto openEditor = [table]() -> QLineEdit* {
        for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible() && editor->hasFocus()) {
                return editor;
            }
        }
        return nullptr;
    };
    QLineEdit* editor = nullptr;
    // The predicate also stores the editor it found, so the pointer is set once the wait succeeds.
    // A failed ASSERT here returns from this helper alone; the calling test goes on to its own
    // checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = openEditor()) != nullptr; }));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate queues the commit and the closing of the editor instead of doing them inside
    // the key event. Once the editor is gone the text has been committed, so callers may read the
    // item straight away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() == nullptr; }));
}

// Finds the first row whose column 0 shows the given text, or -1 when none does. Callers check the
// answer is not negative before they use it, since item() gives null for row -1.
int rowOf(QTableWidget* table, const QString& node) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) != nullptr && table->item(row, 0)->text() == node) {
            return row;
        }
    }
    return -1;
}

// A supply window bound to a design section of the test's own, so that a test can compare what the
// window holds with what would be written to the project.
class SupplyChecksTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // From here on the window's edits land in sections.supply, and the callback counts how
        // often the window reported a change.
        window.useDesign(sections.supply, [this] { ++changes; });
        // Keyboard focus belongs to the active window. Without activation hasFocus() stays false
        // and enterCell would wait in vain for its editor.
        ASSERT_TRUE(test::activate(&window));
        ASSERT_NE(window.checksTabs(), nullptr);
    }
    SupplyChecksTabs& tabs() { return *window.checksTabs(); }
    // Brings a panel to the front before it is typed into. A page's direct parent is the tab
    // widget's inner stack, so the tab widget itself is found by climbing. The panel has to be a
    // page of its own: setCurrentWidget does nothing for a widget deeper inside a page, and the
    // wait would then time out.
    void showTab(QWidget* panel) {
        auto* bar = panel->parentWidget();
        while (bar != nullptr && qobject_cast<QTabWidget*>(bar) == nullptr) {
            bar = bar->parentWidget();
        }
        ASSERT_NE(bar, nullptr);
        // The cast needs no check, as the loop ends on a non-null pointer only when qobject_cast
        // has recognised it.
        static_cast<QTabWidget*>(bar)->setCurrentWidget(panel);
        ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->isVisible(); }));
    }

    // The window is constructed from record and sections, so they are declared before it; members
    // are destroyed in reverse order, and the window goes first.
    DesignState record;
    DesignSections sections;
    SupplyWindow window{record, sections.ratings, nullptr};
    // Tests compare this with a value taken just before an edit, since the number of reports per
    // edit is not fixed here.
    int changes = 0;
};

// One mains edit has to reach three panels; then two entries in different panels must each add one
// command to the same undo stack, and stepping through that stack must bring back the design, the
// field and the stored section together.
TEST_F(SupplyChecksTabsTest, TheTabsFollowTheWindowsEditAndEachEntryIsOneStep) {
    showTab(tabs().corners());
    // Reads the last node's nominal voltage afresh at each call, so the same lambda serves before
    // and after the edit. It gives nullopt when there are no nodes, because back() on an empty
    // vector is undefined.
    const auto nominal = [&] {
        const CornerResult& result = tabs().corners()->result();
        return result.nodes.empty()
                   ? std::nullopt
                   : result.nodes.back().dcVoltage[cornerIndex(MainsCorner::Nominal)];
    };
    const auto analysed = [&] { return window.analysis().nodes.back().dcVoltage; };
    ASSERT_TRUE(nominal().has_value());
    // The nominal corner is the window's own operating point, so the two figures must agree to
    // within rounding and not merely be close.
    EXPECT_DOUBLE_EQ(*nominal(), analysed());
    // The nodes are named as the window names them, not by their ids.
    const std::string last = window.analysis().nodes.back().node;
    const QString named = QString::fromStdString(nodeLabel(window.design(), last));
    // If the label were equal to the id, finding the row below would not show which of the two the
    // table uses.
    ASSERT_NE(named.toStdString(), last);
    EXPECT_GE(rowOf(tabs().corners()->nodeTable(), named), 0);
    const double before = analysed();
    QTableWidget* switchOn = tabs().switchOn()->table();
    ASSERT_GT(switchOn->rowCount(), 0);
    const QString coldBefore = switchOn->item(0, SupplySwitchOnPanel::EstimateColumn)->text();

    // The window's own field: the corners, the switch-on's estimate and the hum follow it.
    enter(window.field(QStringLiteral("mains.voltage")), QStringLiteral("300"));
    // Makes sure the edit really moved the voltage. Otherwise the equality after it would also
    // hold for a corners panel that had not recalculated.
    ASSERT_NE(analysed(), before);
    EXPECT_DOUBLE_EQ(*nominal(), analysed());
    EXPECT_NE(switchOn->item(0, SupplySwitchOnPanel::EstimateColumn)->text(), coldBefore);
    // The mains edit has its own place on the stack, so the panels' steps are counted from here.
    const int steps = window.undoStack()->count();

    // The hum's rated power: kept while typed, one step once returned, marked modified.
    showTab(tabs().hum());
    const int changesBefore = changes;
    enter(tabs().hum()->ratedPowerEdit(), QStringLiteral("40"));
    EXPECT_EQ(window.design().checks.ratedPower, "40");
    EXPECT_EQ(sections.supply.checks.ratedPower, "40");
    EXPECT_GT(changes, changesBefore);
    // Two digits were typed but the stack grew by one: the step is made per committed entry, not
    // per key.
    EXPECT_EQ(window.undoStack()->count(), steps + 1);

    // A tolerance typed and left: one step again, the other panels' entries untouched.
    showTab(tabs().tolerances());
    enter(tabs().tolerances()->defaultEdits()[0], QStringLiteral("10"));
    EXPECT_EQ(window.design().checks.tolerances[0], "10");
    EXPECT_EQ(window.design().checks.ratedPower, "40");
    EXPECT_EQ(window.undoStack()->count(), steps + 2);

    // Undone one by one, each panel shows what its step left.
    window.undoStack()->undo();
    // The text "20" is what the field held before "10" was typed, so undo restores the earlier
    // text and does not blank the field.
    EXPECT_EQ(window.design().checks.tolerances[0], "20");
    EXPECT_EQ(tabs().tolerances()->defaultEdits()[0]->text(), "20");
    EXPECT_EQ(window.design().checks.ratedPower, "40");
    // The stack is now back at its count after the mains edit. The rated power is empty again in
    // the window, in its field and in sections.supply, so an undo is stored just as an entry is.
    window.undoStack()->undo();
    EXPECT_EQ(window.design().checks.ratedPower, "");
    EXPECT_EQ(tabs().hum()->ratedPowerEdit()->text(), "");
    EXPECT_EQ(sections.supply.checks.ratedPower, "");
    // Redo moves forward by one step, which is the rated power; the tolerance step is still ahead
    // of it on the stack.
    window.undoStack()->redo();
    EXPECT_EQ(tabs().hum()->ratedPowerEdit()->text(), "40");
}

// Puts a bad entry into each of three panels in turn. The raw text goes into the design as typed,
// which is why the checks compare strings and not numbers.
TEST_F(SupplyChecksTabsTest, BadEntriesStayWithTheirMessageAndTheRestComputes) {
    showTab(tabs().hum());
    SupplyHumPanel* hum = tabs().hum();
    ASSERT_GE(hum->table()->rowCount(), 2);  // the loaded node and the total
    // These two are acceptable, which leaves the rejection typed next as the bad entry of this
    // panel.
    enter(hum->ratedPowerEdit(), QStringLiteral("40"));
    enter(hum->loadImpedanceEdit(), QStringLiteral("8"));
    enterCell(hum->table(), 0, SupplyHumPanel::RejectionColumn, QStringLiteral("abc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.design().checks.rejections.empty(); }));
    // It is the first rejection entered, so begin() is the entry of row 0. Taking the key from the
    // map avoids assuming that the table shows the node under its id.
    const std::string node = window.design().checks.rejections.begin()->first;
    EXPECT_EQ(window.design().checks.rejections.at(node), "abc");
    EXPECT_EQ(hum->table()->item(0, SupplyHumPanel::RejectionColumn)->text(), "abc");
    EXPECT_FALSE(hum->table()->item(0, SupplyHumPanel::RejectionColumn)->toolTip().isEmpty());

    showTab(tabs().tolerances());
    SupplyTolerancePanel* tolerances = tabs().tolerances();
    enter(tolerances->defaultEdits()[1], QStringLiteral("150"));
    enter(tolerances->samplesEdit(), QStringLiteral("0"));
    EXPECT_EQ(window.design().checks.tolerances[1], "150");
    EXPECT_EQ(window.design().checks.samples, "0");
    EXPECT_FALSE(tolerances->defaultEdits()[1]->toolTip().isEmpty());
    EXPECT_FALSE(tolerances->samplesEdit()->toolTip().isEmpty());
    // The button reflects the panel's entries as they stand, so a run cannot be started from it
    // with a tolerance of 150 and no samples.
    EXPECT_FALSE(tolerances->runButton()->isEnabled());

    showTab(tabs().switchOn());
    SupplySwitchOnPanel* switchOn = tabs().switchOn();
    enter(switchOn->offTimeEdit(), QStringLiteral("-1"));
    EXPECT_EQ(window.design().checks.offTime, "-1");
    EXPECT_EQ(switchOn->offTimeEdit()->text(), "-1");
    EXPECT_TRUE(switchOn->messagesLabel()->isVisible());
    EXPECT_FALSE(switchOn->offTimeEdit()->toolTip().isEmpty());
    EXPECT_FALSE(switchOn->runButton()->isEnabled());
    // The cold start's estimate does not need the off time.
    ASSERT_GT(switchOn->table()->rowCount(), 0);
    // A dash stands in a cell that has no figure, so anything else means the estimate was still
    // worked out.
    EXPECT_NE(switchOn->table()->item(0, SupplySwitchOnPanel::EstimateColumn)->text(),
              QStringLiteral("—"));

    // Mended, it runs again; the window's own estimate never stopped.
    enter(switchOn->offTimeEdit(), QStringLiteral("2"));
    // The rejection "abc", the tolerance "150" and the sample count "0" are still in the design at
    // this point. That the message goes and the button comes back shows that this panel judges its
    // own entries and is not held up by those of the others.
    EXPECT_FALSE(switchOn->messagesLabel()->isVisible());
    EXPECT_TRUE(switchOn->runButton()->isEnabled());
    EXPECT_TRUE(std::isfinite(window.analysis().nodes.back().dcVoltage));
}

// The switch-on panel of a small chain, its times typed.
class SwitchOnPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        circuit = capacitorInputTwoNodes();
        analysis = analyseSupply(circuit);
        // The analysis must be that of the same circuit. The third argument is the preset's
        // warm-up with the source it came from, which the last test of this fixture looks for on
        // screen.
        panel.setCircuit(circuit, analysis, SourcedValue{1.0, "a test's own"}, limits());
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    static SupplyLimits limits() {
        SupplyLimits limits;
        // A rating is looked up by the kind of stress together with the part's name, so this one
        // belongs to C1's cold start row and appears there as "450.0".
        limits.ratings[{StressKind::ColdStartCapacitorVoltage, "C1"}] = 450.0;
        return limits;
    }
    SupplyCircuit circuit;
    SupplyAnalysis analysis;
    SupplySwitchOnPanel panel;
};

// Runs a whole simulation from the button and compares the table with the figures the panel holds.
TEST_F(SwitchOnPanelTest, ASimulationFinishesAndShowsItsFigures) {
    enter(panel.amplifierWarmupEdit(), QStringLiteral("1.5"));
    enter(panel.offTimeEdit(), QStringLiteral("1"));
    ASSERT_TRUE(panel.runButton()->isEnabled()) << panel.messagesLabel()->text().toStdString();
    QTest::mouseClick(panel.runButton(), Qt::LeftButton);
    // The run has to be under way as soon as the click returns. If it were not, the wait below
    // would succeed at once without anything having been simulated.
    ASSERT_TRUE(panel.running());
    // The limit is in milliseconds, so five minutes. It is a ceiling and not a delay: qWaitFor
    // handles events while it waits and returns when the condition holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, 300000));
    ASSERT_TRUE(panel.simulation().has_value());
    // A cancelled run leaves a simulation too, but one without stresses, so it is the stresses
    // that tell a finished run. The status text is printed to explain a failure.
    ASSERT_TRUE(panel.simulation()->stresses.has_value())
        << panel.statusLabel()->text().toStdString();
    const SwitchOnStresses& stresses = *panel.simulation()->stresses;
    QTableWidget* table = panel.table();
    // The row is found by its caption, built through the panel's own tr() so that the lookup
    // follows the language in use. The "%1" becomes the capacitor's name.
    const int c1 = rowOf(table, panel.tr("%1: холодный пуск, до нагрузки, В").arg("C1"));
    ASSERT_GE(c1, 0);
    // The cell holds text, so the figure is formatted in the same way, fixed with one decimal,
    // before comparing.
    EXPECT_EQ(table->item(c1, SupplySwitchOnPanel::SimulatedColumn)->text(),
              QString::number(stresses.coldStartCapacitorVoltage.at("C1"), 'f', 1));
    EXPECT_EQ(table->item(c1, SupplySwitchOnPanel::RatingColumn)->text(), "450.0");
    const int restart = rowOf(table, panel.tr("%1: после повторного включения, В").arg("C1"));
    ASSERT_GE(restart, 0);
    EXPECT_NE(table->item(restart, SupplySwitchOnPanel::SimulatedColumn)->text(), "—");
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(stresses.restartAnodeSurge.empty());
    for (const auto& [anode, amperes] : stresses.restartAnodeSurge) {
        EXPECT_GT(amperes, 0.0) << anode;
    }
    EXPECT_TRUE(panel.runButton()->isEnabled());
}

TEST_F(SwitchOnPanelTest, CancelEndsTheRunAndLeavesTheEstimate) {
    // Much longer times than in the test before give the simulation more to work through, so that
    // it is still going when Cancel is clicked.
    enter(panel.amplifierWarmupEdit(), QStringLiteral("30"));
    enter(panel.offTimeEdit(), QStringLiteral("10"));
    ASSERT_TRUE(panel.runButton()->isEnabled()) << panel.messagesLabel()->text().toStdString();
    QTest::mouseClick(panel.runButton(), Qt::LeftButton);
    ASSERT_TRUE(panel.running());
    QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
    // Cancelling is a request: the panel goes on reporting a run until the work has really
    // stopped, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, 60000));
    ASSERT_TRUE(panel.simulation().has_value());
    EXPECT_FALSE(panel.simulation()->stresses.has_value());
    EXPECT_EQ(panel.statusLabel()->text(), panel.tr("Моделирование прервано."));
    EXPECT_TRUE(panel.runButton()->isEnabled());
    ASSERT_GT(panel.table()->rowCount(), 0);
    // The estimate comes from the circuit and the analysis and not from the run, so giving up the
    // run must not clear it.
    EXPECT_NE(panel.table()->item(0, SupplySwitchOnPanel::EstimateColumn)->text(), "—");
}

TEST_F(SwitchOnPanelTest, ThePresetsWarmupIsShownWithItsSourceAndADiodeHasNone) {
    // Nothing typed: the preset's warm-up is the one run, shown with its source.
    EXPECT_EQ(panel.rectifierWarmupEdit()->placeholderText(), "1.0");
    EXPECT_DOUBLE_EQ(panel.times().rectifierWarmup, 1.0);
    // The source may stand in whichever of the panel's labels, so they are searched together.
    bool sourceShown = false;
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        sourceShown = sourceShown || label->text().contains(QStringLiteral("a test's own"));
    }
    EXPECT_TRUE(sourceShown);

    // A warm-up typed for a silicon rectifier, which has no emission to warm up: said where
    // typed, the text kept, nothing to run, the estimate still there.
    SupplyCircuit silicon = circuit;
    silicon.rectifier.model.kind = RectifierModelKind::Silicon;
    panel.setCircuit(silicon, analyseSupply(silicon), std::nullopt, {});
    EXPECT_DOUBLE_EQ(panel.times().rectifierWarmup, 0.0) << "no preset, nothing typed";
    // An empty warm-up is no fault for a silicon rectifier: it counts as 0.0 and the run is
    // allowed. It is the typed value below that blocks it.
    EXPECT_TRUE(panel.runButton()->isEnabled());
    enter(panel.rectifierWarmupEdit(), QStringLiteral("2"));
    EXPECT_EQ(panel.checks().rectifierWarmup, "2");
    // Exactly one problem is expected, and the size is asserted first because the next line reads
    // element 0.
    ASSERT_EQ(panel.problems().size(), 1u);
    EXPECT_EQ(panel.problems()[0].kind, SwitchOnProblemKind::WarmupNeedsValveLaw);
    EXPECT_TRUE(panel.messagesLabel()->isVisible());
    EXPECT_FALSE(panel.rectifierWarmupEdit()->toolTip().isEmpty());
    EXPECT_FALSE(panel.runButton()->isEnabled());
    ASSERT_GT(panel.table()->rowCount(), 0);
    EXPECT_NE(panel.table()->item(0, SupplySwitchOnPanel::EstimateColumn)->text(), "—");
}

// Stands in for the project dialogs, which would otherwise wait for a user. Save and open share
// one path, so a project is read back from where it was written; an error message becomes a test
// failure.
class Answers : public ProjectDialogs {
public:
    QString path;
    QString saveFileName(QWidget*) override { return path; }
    QString openFileName(QWidget*) override { return path; }
    void showError(QWidget*, const QString&, const QString& message) override {
        ADD_FAILURE() << message.toStdString();
    }
    // Unsaved edits are given up if the program asks, so reopening can go on over them.
    UnsavedChoice askToSave(QWidget*, const QString&) override { return UnsavedChoice::Discard; }
};

// Saves one set of entries, types another over it and reopens the file; the saved set must then be
// back in the design and in the open panel.
TEST(SupplyChecksInTheProgram, HumEntriesAreKeptThroughSaveAndReopen) {
    // Declared first and so destroyed last: the folder and the file in it are removed after the
    // main window has gone.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Answers answers;
    answers.path = folder.filePath(QStringLiteral("hum.kivet"));
    DesignState state;
    CKivetDlg main(state);
    // The main window keeps a pointer to answers, which is declared earlier and therefore outlives
    // it.
    main.setProjectDialogs(&answers);
    ASSERT_TRUE(test::activate(&main));
    main.command(MainCommand::Supply)->trigger();
    // The supply window may not exist until its command has run, so the pointer is tested before
    // its visibility.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main.supplyWindow() != nullptr && main.supplyWindow()->isVisible(); }));
    auto* window = static_cast<SupplyWindow*>(main.supplyWindow());
    SupplyHumPanel* hum = window->checksTabs()->hum();
    auto* tabsWidget = hum->parentWidget();
    while (qobject_cast<QTabWidget*>(tabsWidget) == nullptr) {
        tabsWidget = tabsWidget->parentWidget();
    }
    static_cast<QTabWidget*>(tabsWidget)->setCurrentWidget(hum);
    ASSERT_TRUE(QTest::qWaitFor([hum] { return hum->isVisible(); }));

    // Opening the supply window and changing its tab are not edits. Checking this first gives the
    // later modified mark a meaning.
    EXPECT_FALSE(main.isWindowModified());
    enter(hum->ratedPowerEdit(), QStringLiteral("25"));
    enter(hum->loadImpedanceEdit(), QStringLiteral("8"));
    enterCell(hum->table(), 0, SupplyHumPanel::RejectionColumn, QStringLiteral("12"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.sections().supply.checks.rejections.empty(); }));
    EXPECT_TRUE(main.isWindowModified());
    // A copy and not a reference, so the entries typed after the save cannot change what the
    // reopened design is compared with.
    const SupplyChecks saved = main.sections().supply.checks;
    main.OnSaveProject();
    EXPECT_FALSE(main.isWindowModified());

    // Values unlike the saved ones: if the same were typed, a reopen that left the panel alone
    // would look right.
    enter(hum->ratedPowerEdit(), QStringLiteral("60"));
    enterCell(hum->table(), 0, SupplyHumPanel::RejectionColumn, QStringLiteral("3"));
    EXPECT_TRUE(main.isWindowModified());
    ASSERT_TRUE(main.openProject(answers.path));
    // The whole set is compared, which also covers the load impedance of 8 that has no check of
    // its own below. The window and panel pointers from before are used again, so the open window
    // must take over the loaded design in place.
    EXPECT_EQ(window->design().checks, saved);
    EXPECT_EQ(hum->ratedPowerEdit()->text(), "25");
    EXPECT_EQ(hum->table()->item(0, SupplyHumPanel::RejectionColumn)->text(), "12");
    EXPECT_EQ(hum->checks().rejections, saved.rejections);
    // Filling the fields from the file must not count as an edit.
    EXPECT_FALSE(main.isWindowModified());
    window->close();
}

// A silicon rectifier into C-R-C: it settles within a few mains periods, so that each corner's
// runs take a fraction of a second.
SupplyCircuit quickChain() {
    // R1 and C2 have a time constant of 1000 × 22e-6 = 22 ms, hardly more than one 20 ms period at
    // 50 Hz. B2 comes last in the chain, so nodes.back() in the tests below is B2.
    SupplyCircuit c;
    c.mains = {250.0, 50.0};
    c.transformer.halfWinding.resistance = 30.0;
    c.rectifier.model.kind = RectifierModelKind::Silicon;
    c.rectifierNode = "B1";
    c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.2},
               {ElementKind::SeriesResistor, "R1", "B2", 1000.0, 0.0},
               {ElementKind::ShuntCapacitor, "C2", "B2", 22e-6, 0.0}};
    c.loads = {{"OUT", "B1", 0.08, 0.0, std::nullopt, std::nullopt},
               {"PRE", "B2", 0.01, 0.0, 100e3, std::nullopt}};
    return c;
}

// The compare table has a row for each pair of node and corner, so both cells must match. It gives
// -1 when no row does.
int compareRow(QTableWidget* table, const QString& node, MainsCorner corner) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, SupplyCornersPanel::CompareNode)->text() == node &&
            table->item(row, SupplyCornersPanel::CompareCorner)->text() == cornerText(corner)) {
            return row;
        }
    }
    return -1;
}

TEST(SupplyCornersSimulation, TheSimulatedCornersSitBesideTheCalculatedOnes) {
    SupplyCornersPanel panel;
    // Set before the button is clicked, as the simulated corners are run by the engine these
    // options describe.
    panel.setEngineOptions(test::poolOptions(2));
    panel.setCircuit(quickChain());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTableWidget* compare = panel.compareTable();
    const int b2 = compareRow(compare, "B2", MainsCorner::Plus10);
    ASSERT_GE(b2, 0);
    // Kept as text, to show later that the simulation did not overwrite the calculated column.
    const QString calculated = compare->item(b2, SupplyCornersPanel::CompareDc)->text();
    EXPECT_EQ(compare->item(b2, SupplyCornersPanel::CompareSimulatedDc)->text(), "—");

    QTest::mouseClick(panel.simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(panel.simulating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.simulating(); }, 300000));
    ASSERT_TRUE(panel.simulated().has_value());
    for (const SimulatedCorner& corner : panel.simulated()->corners) {
        EXPECT_TRUE(corner.computed) << cornerText(corner.corner).toStdString();
    }
    // The analysis' figure stays; the simulation's stands beside it and agrees with it.
    EXPECT_EQ(compare->item(b2, SupplyCornersPanel::CompareDc)->text(), calculated);
    const QString simulated = compare->item(b2, SupplyCornersPanel::CompareSimulatedDc)->text();
    ASSERT_NE(simulated, "—");
    // Five per cent either way: a calculated 300 V would allow 285 to 315 V. A run left at the
    // nominal mains would come out at roughly 1/1.1 of the figure, about 9 % low, and fail.
    EXPECT_NEAR(simulated.toDouble(), calculated.toDouble(), 0.05 * calculated.toDouble());
    // If this corner had no voltage the fallback would be formatted as "0.0", which would not
    // match the calculated text below.
    const double plus10 =
        panel.result().nodes.back().dcVoltage[cornerIndex(MainsCorner::Plus10)].value_or(0.0);
    const double nominal =
        panel.result().nodes.back().dcVoltage[cornerIndex(MainsCorner::Nominal)].value_or(0.0);
    EXPECT_GT(simulated.toDouble(), nominal) << "the +10 % run is above the nominal figure";
    EXPECT_EQ(calculated, QString::number(plus10, 'f', 1));
    EXPECT_TRUE(panel.simulateButton()->isEnabled());
}

TEST(SupplyCornersSimulation, CancelEndsTheRunsAndANewCircuitDropsThem) {
    SupplyCornersPanel panel;
    // A hanging engine job cannot finish before Cancel is clicked, so the outcome does not depend
    // on how fast the machine is.
    panel.setEngineOptions(test::poolOptions(1, "hang:0"));
    panel.setCircuit(quickChain());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(panel.simulating());
    QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.simulating(); }, 60000));
    // A cancelled run still leaves a result, marked as cancelled, so having a value does not by
    // itself mean that the corners were computed.
    ASSERT_TRUE(panel.simulated().has_value());
    EXPECT_TRUE(panel.simulated()->cancelled);
    EXPECT_TRUE(panel.simulationStatus()->text().contains(panel.tr("Моделирование прервано.")));
    SupplyCircuit other = quickChain();
    // Changing the voltage from 250 to 260 is enough to make it another circuit, and figures
    // simulated for the old one must not stay beside its results.
    other.mains.halfWindingVoltage = 260.0;
    panel.setCircuit(other);
    EXPECT_FALSE(panel.simulated().has_value());
}

// One engine job is made to crash, and the run must go on to its end with that sample counted as
// failed.
TEST(SupplyToleranceSimulation, AFailedSampleShowsItsMessageAndTheOthersFinish) {
    SupplyTolerancePanel panel;
    panel.setEngineOptions(test::poolOptions(2, "crash:7"));
    panel.setCircuit(quickChain());
    SupplyChecks checks;
    // Each sample takes two jobs, with load and without, so five samples are jobs 0 to 9. Job 7 =
    // 2 × 3 + 1 is the second job of sample 3, counting samples from zero.
    checks.samples = "5";
    panel.setChecks(checks);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(panel.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, 300000));
    // Job 7 is sample 3's run with no load.
    ASSERT_EQ(panel.failures().size(), 1u);
    EXPECT_EQ(panel.failures()[0].sample, 3u);
    // Four computed and one failed make up the five asked for: a sample that lost one of its two
    // runs is not counted as computed.
    EXPECT_EQ(panel.result().computed, 4u);
    EXPECT_EQ(panel.result().failed, 1u);
    EXPECT_TRUE(panel.failuresLabel()->isVisible());
    // The text counts samples from one, so index 3 is shown as 4.
    EXPECT_TRUE(panel.failuresLabel()->text().contains(QStringLiteral("4")));
    EXPECT_TRUE(panel.simulateButton()->isEnabled());
}

}  // namespace
}  // namespace kivet
