// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "supply/supply_corners_panel_qt.h"
#include "supply/supply_hum_panel_qt.h"
#include "supply/supply_tolerance_panel_qt.h"
#include "supply_test_chains.h"
#include "ui/chart_view_qt.h"

namespace kivet {
namespace {

// Types into a cell as the builder does: a double click opens its editor, the text replaces
// what it held, Enter commits it.
void typeIntoCell(QTableWidget* table, int row, int column, const QString& text) {
    // The rectangle is in viewport coordinates, so the mouse events are sent to the viewport.
    // There must already be an item in the cell.
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The editor of a cell edited before may linger hidden until it is deleted.
    const auto openEditor = [table]() -> QLineEdit* {
        for (QLineEdit* editor : table->viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible() && editor->hasFocus()) {
                return editor;
            }
        }
        return nullptr;
    };
    QLineEdit* editor = nullptr;
    // The wait both detects the editor and stores it for the keys that follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = openEditor()) != nullptr; }));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return is handled through queued calls in the delegate, so the text is sure to be in the
    // item only after the editor has closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openEditor() == nullptr; }));
}

// No Return is pressed: callers check the panel right afterwards, so it has to react to the text
// as it is typed. Selecting everything first makes the new text replace the old.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Gives the first row with this text in column 0, or -1. Every row up to the match needs an item
// in that column.
int rowOf(QTableWidget* table, const QString& node) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == node) {
            return row;
        }
    }
    return -1;
}

// The panel and the direct call to humAtSpeaker work from the same analysis, so their figures must
// agree to the last digit shown.
TEST(SupplyHumPanel, TypedRejectionsGiveTheHumOfEachStageAndAWrongOneIsMarkedAndKept) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const SupplyAnalysis analysis = analyseSupply(circuit);
    SupplyHumPanel panel;
    panel.setAnalysis(circuit, analysis);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // Only the loaded nodes are stages.
    QTableWidget* table = panel.table();
    ASSERT_EQ(table->rowCount(), 3);  // B2, B3 and the total
    const int b2 = rowOf(table, "B2");
    const int b3 = rowOf(table, "B3");
    ASSERT_GE(b2, 0);
    ASSERT_GE(b3, 0);
    // B1 carries no load, so it has no row.
    EXPECT_EQ(rowOf(table, "B1"), -1);

    typeInto(panel.ratedPowerEdit(), "40");
    typeInto(panel.loadImpedanceEdit(), "8");
    typeIntoCell(table, b2, SupplyHumPanel::RejectionColumn, "20");
    typeIntoCell(table, b3, SupplyHumPanel::RejectionColumn, "6");
    // Two nodes in the result mean that both rejections have been read as numbers and taken into
    // the sum.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.result().nodes.size() == 2; }));

    // What the panel shows is the hum of what was typed, whichever way it was entered.
    const HumResult expected = humAtSpeaker(analysis, {{{"B2", 20.0}, {"B3", 6.0}}, 40.0, 8.0});
    // The total comes after the stages, so with three rows it is row 2.
    const int total = table->rowCount() - 1;
    EXPECT_EQ(table->item(total, SupplyHumPanel::HumColumn)->text(),
              QString::number(expected.totalMillivoltsRms, 'f', 4));
    // The result lists the stages in circuit order: index 0 is B2 and index 1 is B3.
    EXPECT_EQ(table->item(b3, SupplyHumPanel::HumColumn)->text(),
              QString::number(expected.nodes[1].millivoltsRms, 'f', 4));
    const QString dominant = QString::fromStdString(expected.nodes[*expected.dominant].node);
    EXPECT_TRUE(panel.summaryLabel()->text().contains(dominant));

    // A rejection that is no number: the cell says so, keeps the text, and the other stage
    // still counts.
    typeIntoCell(table, b3, SupplyHumPanel::RejectionColumn, "6 dB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.result().nodes.size() == 1; }));
    EXPECT_EQ(table->item(b3, SupplyHumPanel::RejectionColumn)->text(), "6 dB");
    EXPECT_EQ(panel.checks().rejections.at("B3"), "6 dB");
    EXPECT_FALSE(table->item(b3, SupplyHumPanel::RejectionColumn)->toolTip().isEmpty());
    EXPECT_EQ(panel.result().nodes[0].node, "B2");

    // A rated power of zero is marked at its field; the hum in mV still shows.
    typeInto(panel.ratedPowerEdit(), "0");
    EXPECT_FALSE(panel.ratedPowerEdit()->toolTip().isEmpty());
    EXPECT_FALSE(table->item(total, SupplyHumPanel::HumColumn)->text().isEmpty());
    EXPECT_TRUE(table->item(total, SupplyHumPanel::RelativeColumn)->text().isEmpty());
}

TEST(SupplyCornersPanel, ATargetAboveTheLowCornersIsMarkedWithTheCornerAndAWrongTextKept) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    SupplyCornersPanel panel;
    panel.setCircuit(circuit);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTableWidget* nodes = panel.nodeTable();
    const int b2 = rowOf(nodes, "B2");
    ASSERT_GE(b2, 0);

    // The same row number is used as an index into expected.nodes, which holds because the table
    // lists the nodes in the order of the result.
    const CornerResult expected = analyseCorners(circuit);
    const double atMinus10 =
        *expected.nodes[static_cast<std::size_t>(b2)].dcVoltage[cornerIndex(MainsCorner::Minus10)];
    const double atNominal =
        *expected.nodes[static_cast<std::size_t>(b2)].dcVoltage[cornerIndex(MainsCorner::Nominal)];
    EXPECT_EQ(nodes->item(b2, SupplyCornersPanel::dcColumn(MainsCorner::Minus10))->text(),
              QString::number(atMinus10, 'f', 1));

    // A target between the -10 % and the nominal voltage fails at both low corners.
    const double target = std::round((atMinus10 + atNominal) / 2.0);
    typeIntoCell(nodes, b2, SupplyCornersPanel::targetColumn(), QString::number(target));
    // A single typed target gives two entries, one for each corner it is judged at.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.result().targets.size() == 2; }));
    for (const CornerTarget& judged : panel.result().targets) {
        EXPECT_EQ(judged.verdict, LimitVerdict::Exceeded);
    }
    // The tooltip names the corner with the typographic minus sign and not the ASCII hyphen, so
    // the search text has to use the same character.
    EXPECT_TRUE(nodes->item(b2, SupplyCornersPanel::targetColumn())
                    ->toolTip()
                    .contains(QString::fromUtf8("−")));

    typeIntoCell(nodes, b2, SupplyCornersPanel::targetColumn(), "lots");
    // Text that is no number withdraws the target, so the earlier verdicts have to disappear and
    // not linger.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.result().targets.empty(); }));
    EXPECT_EQ(nodes->item(b2, SupplyCornersPanel::targetColumn())->text(), "lots");
    EXPECT_FALSE(nodes->item(b2, SupplyCornersPanel::targetColumn())->toolTip().isEmpty());

    // Every stress says at which corner it was taken.
    QTableWidget* stresses = panel.stressTable();
    ASSERT_EQ(stresses->rowCount(), static_cast<int>(expected.stresses.size()));
    for (int row = 0; row < stresses->rowCount(); ++row) {
        EXPECT_FALSE(stresses->item(row, 3)->text().isEmpty());
    }
}

TEST(SupplyTolerancePanel, ZeroTolerancesGiveOneBinAtTheNominalVoltage) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    SupplyTolerancePanel panel;
    panel.setCircuit(circuit);
    SupplyChecks checks;
    // With no spread every sample is the same circuit as the nominal one.
    checks.tolerances = {"0", "0", "0", "0", "0"};
    checks.samples = "50";
    panel.setChecks(checks);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QTest::mouseClick(panel.runButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, 30000));
    const MonteCarloResult& result = panel.result();
    ASSERT_EQ(result.computed, 50u);
    const double nominal = analyseSupply(circuit).nodes[1].dcVoltage;
    for (double value : result.nodes[1].dcVoltage) {
        // Exact equality is meant: a zero tolerance must leave the part values untouched, so the
        // same calculation gives the same double.
        EXPECT_EQ(value, nominal);
    }
    // The bar counts samples and not per cent, so it ends at 50 here.
    EXPECT_EQ(panel.progressBar()->value(), 50);
    EXPECT_TRUE(panel.yieldLabel()->text().contains("50"));
    EXPECT_GE(panel.nodeChoice()->count(), 2 * static_cast<int>(result.nodes.size()));
    EXPECT_EQ(panel.chart()->curveCount(), 1);
}

TEST(SupplyTolerancePanel, WrongEntriesAreMarkedAndNothingRuns) {
    struct Case {
        std::size_t field;  // 0..4 the defaults, 5 samples, 6 seed
        QString text;
    };
    // Covers text, values out of range at either end, a fraction where a whole number is needed,
    // and a sample count of 2000000; the test below runs with 1000000, so the upper limit lies
    // between the two.
    const Case cases[] = {{0, "abc"}, {1, "120"},     {3, "-1"}, {4, "100"}, {5, "0"},
                          {5, "2.5"}, {5, "2000000"}, {6, "-3"}, {6, "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A new panel for each case, so that a bad entry from the case before cannot be what
        // disables the button.
        SupplyTolerancePanel panel;
        panel.setCircuit(capacitorInputTwoNodes());
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QLineEdit* edit = c.field < 5    ? panel.defaultEdits()[c.field]
                          : c.field == 5 ? panel.samplesEdit()
                                         : panel.seedEdit();
        typeInto(edit, c.text);
        EXPECT_FALSE(edit->toolTip().isEmpty());
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_FALSE(panel.runButton()->isEnabled());
        // run() refuses by itself as well, so a caller that does not go through the button cannot
        // start a run with a bad entry.
        EXPECT_FALSE(panel.run());
    }
}

TEST(SupplyTolerancePanel, CancelEndsALongRunEarly) {
    SupplyTolerancePanel panel;
    panel.setCircuit(capacitorInputTwoNodes());
    SupplyChecks checks;
    checks.samples = "1000000";
    panel.setChecks(checks);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.runButton(), Qt::LeftButton);
    ASSERT_TRUE(panel.running());
    // Waiting for the first progress makes the cancel arrive in the middle of the run and not
    // before any sample has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.progressBar()->value() > 0; }, 30000));
    QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, 30000));
    EXPECT_TRUE(panel.result().cancelled);
    // Computed and failed samples together are those that were handled; fewer than the million
    // asked for shows that the run really stopped early.
    EXPECT_LT(panel.result().computed + panel.result().failed, 1000000u);
    EXPECT_TRUE(panel.runButton()->isEnabled());
}

}  // namespace
}  // namespace kivet
