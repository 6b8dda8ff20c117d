// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../core/supply_test_chains.h"
#include "supply/circuit_analysis.h"
#include "supply/node_impedance.h"
#include "supply/supply_impedance_panel_qt.h"
#include "sweep/chain_sweep.h"
#include "sweep/supply_curves_panel_qt.h"
#include "ui/chart_canvas_qt.h"
#include "ui/language_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::rowOf;
using test::text;
using test::toggleRow;
using test::typeInto;

// Where a test asks for pictures of the panels (scripts/screenshot-supply-panels.sh), each is
// saved there once it has drawn.
void savePicture(QWidget& panel, const char* name) {
    // An unset variable and an empty one both read as an empty byte array, so an ordinary run
    // skips the grab and writes nothing.
    const QByteArray folder = qgetenv("KIVET_PANEL_PICTURES");
    if (!folder.isEmpty()) {
        // The result of save is not looked at: a picture that cannot be written does not fail the
        // test that drew it.
        panel.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
    }
}

// Shows the panel before each test but gives it no circuit, so a test decides itself when the
// first redraw falls due. The panel has to be on screen, because a hidden one puts its redraw off.
class SupplyImpedancePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel_.resize(900, 520);
        panel_.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
    }
    // Runs the event loop until the redraw counter has passed the given count, or returns false on
    // timeout. Redraws are deferred, so read the count before the edit that should cause one; a
    // count read after the redraw would wait for another that never comes.
    bool redrawnAfter(int count) {
        return QTest::qWaitFor([&] { return panel_.redrawCount() > count; });
    }
    SupplyImpedancePanel panel_;
};

// The expected curves are computed here by the same core functions and compared with exact
// equality, so the panel has to plot the core's numbers as they are, without rounding or
// resampling.
TEST_F(SupplyImpedancePanelTest, ShowsEveryNodeByNameAndItsPeak) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    panel_.setCircuit(circuit);
    ASSERT_TRUE(redrawnAfter(0));
    const SupplyAnalysis analysis = analyseSupply(circuit);
    // Sizes are asserted, not merely expected, because the indexing below would run past the end
    // of a shorter vector.
    ASSERT_EQ(panel_.curves().size(), 3U);
    EXPECT_EQ(panel_.chart()->xScale(), ChartScale::Logarithmic);
    ASSERT_EQ(panel_.nodeList()->count(), 3);
    const std::vector<NodeImpedanceCurve> expected = nodeImpedances(analysis);
    // Curves, list rows and analysed nodes share one order, so a single index serves all three.
    for (std::size_t i = 0; i < 3; ++i) {
        const QString node = QString::fromStdString(analysis.nodes[i].node);
        EXPECT_EQ(panel_.curves()[i].title, node);
        EXPECT_EQ(panel_.curves()[i].y, expected[i].impedance);
        // Only the start is compared, since the entry goes on after the node's name with its peak.
        EXPECT_TRUE(panel_.nodeList()->item(static_cast<int>(i))->text().startsWith(node));
    }
    // B1's L-C resonance is what its entry names and its curve marks, not the rise towards DC.
    const NodeImpedanceCurve& b1 = expected[0];
    // Resonances are indices into the frequency vector, not frequencies, hence the double lookup
    // in the checks that follow.
    ASSERT_EQ(b1.resonances.size(), 1U);
    EXPECT_EQ(panel_.curves()[0].markerX, b1.frequency[b1.resonances[0]]);
    EXPECT_TRUE(
        panel_.nodeList()->item(0)->text().contains(chartText(b1.frequency[b1.resonances[0]])));

    // The pointer over the plot reads every node at its frequency.
    const QPointF at = panel_.chart()->positionOf(100.0, panel_.curves()[1].y[100], 1);
    // The position comes from chart coordinates: 100 on the frequency axis, and a height borrowed
    // from the second curve. The 100 inside y[100] is a sample index, so the pointer need not lie
    // on that curve; the readout goes by the frequency alone.
    QTest::mouseMove(panel_.chart()->plotWidget(), at.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_.readoutLabel()->text().isEmpty(); }));
    EXPECT_TRUE(panel_.readoutLabel()->text().contains(text("B2: ")));
    // One vertical scale for all: every node's curve on the same axis range.
    EXPECT_EQ(panel_.chart()->yRange(0), panel_.chart()->yRange(2));
    savePicture(panel_, "supply_impedance_panel.png");
}

// A node taken off loses its curve but keeps its row, so the list can bring it back. The panel
// gets a whole new circuit on an edit and must carry the tick over instead of starting with all
// nodes shown.
TEST_F(SupplyImpedancePanelTest, ANodeTakenOffStaysOffAcrossEdits) {
    SupplyCircuit circuit = capacitorInputTwoNodes();
    panel_.setCircuit(circuit);
    ASSERT_TRUE(redrawnAfter(0));
    int count = panel_.redrawCount();
    toggleRow(panel_.nodeList(), 0);
    ASSERT_TRUE(redrawnAfter(count));
    ASSERT_EQ(panel_.curves().size(), 2U);
    EXPECT_FALSE(panel_.nodeShown(QStringLiteral("B1")));

    // Element 1 of the chain is the inductor. Changing its value leaves the same three nodes, so
    // row 0 is still B1 afterwards.
    circuit.chain[1].value = 8.0;
    count = panel_.redrawCount();
    panel_.setCircuit(circuit);
    ASSERT_TRUE(redrawnAfter(count));
    EXPECT_EQ(panel_.curves().size(), 2U);
    EXPECT_EQ(panel_.nodeList()->item(0)->checkState(), Qt::Unchecked);
    count = panel_.redrawCount();
    toggleRow(panel_.nodeList(), 0);
    ASSERT_TRUE(redrawnAfter(count));
    EXPECT_EQ(panel_.curves().size(), 3U);
}

// Covers two things: several edits made before the event loop runs collapse into one redraw, and a
// circuit that cannot be analysed replaces the curves with a message until a valid one arrives.
TEST_F(SupplyImpedancePanelTest, ABurstOfEditsIsDrawnOnceAndAFaultSaysSo) {
    SupplyCircuit circuit = capacitorInputTwoNodes();
    const int before = panel_.redrawCount();
    // Nothing in this loop processes events, so all five circuits are set before the panel has a
    // chance to draw.
    for (const double inductance : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        circuit.chain[1].value = inductance;
        panel_.setCircuit(circuit);
    }
    ASSERT_TRUE(redrawnAfter(before));
    // The wait above ends at the first redraw. Flushing lets a second one that was still queued
    // run too, so the exact count below would catch it.
    test::flushEvents();
    EXPECT_EQ(panel_.redrawCount(), before + 1);
    // After the loop the circuit holds 5.0, the last value set, so equality here shows that the
    // single redraw used the newest circuit and not the first of the burst.
    EXPECT_EQ(panel_.impedances().at(1).impedance,
              nodeImpedances(analyseSupply(circuit)).at(1).impedance);

    // A negative inductance stands for a circuit with a fault. The wait is on the message and not
    // on the redraw counter, so the test does not depend on whether a failed redraw is counted.
    circuit.chain[1].value = -1.0;
    panel_.setCircuit(circuit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.messageLabel()->isVisible(); }));
    EXPECT_TRUE(panel_.curves().empty());
    EXPECT_EQ(panel_.chart()->curveCount(), 0);
    // Going back to a valid value must clear the message and bring back all three curves, with no
    // leftovers from the fault.
    circuit.chain[1].value = 5.0;
    panel_.setCircuit(circuit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_.messageLabel()->isVisible(); }));
    EXPECT_EQ(panel_.curves().size(), 3U);
}

// A panel on a tab not shown sweeps nothing until it shows, and then the circuit it has last.
TEST(SupplyChartPanelsHidden, RedrawWhenShownWithTheLastCircuit) {
    // Neither panel has a parent or has been shown yet, which stands in for a tab in the
    // background.
    SupplyImpedancePanel impedance;
    SupplyCurvesPanel curves;
    SupplyCircuit circuit = capacitorInputTwoNodes();
    // Two different values are set so that the check after showing can tell the last circuit from
    // an earlier one.
    for (const double inductance : {2.0, 3.0}) {
        circuit.chain[1].value = inductance;
        impedance.setCircuit(circuit);
        curves.setCircuit(circuit);
    }
    // Gives a redraw queued by mistake the chance to run; without this the zero counts would hold
    // simply because no events had been processed.
    test::flushEvents();
    EXPECT_EQ(impedance.redrawCount(), 0);
    EXPECT_EQ(curves.redrawCount(), 0);
    impedance.show();
    curves.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&curves));
    test::flushEvents();
    // Exactly one redraw each: the two edits made while hidden are not replayed, and showing the
    // panel does not add a second sweep.
    EXPECT_EQ(impedance.redrawCount(), 1);
    EXPECT_EQ(curves.redrawCount(), 1);
    EXPECT_EQ(impedance.impedances().at(1).impedance,
              nodeImpedances(analyseSupply(circuit)).at(1).impedance);
    EXPECT_EQ(curves.curves().size(), 2U);
}

// Unlike the impedance fixture, this one also sets the circuit and waits for the first sweep, so
// each test starts with curves already plotted and a redraw count above zero.
class SupplyCurvesPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel_.resize(1000, 560);
        panel_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
        panel_.setCircuit(circuit_);
        ASSERT_TRUE(redrawnAfter(0));
    }
    bool redrawnAfter(int count) {
        return QTest::qWaitFor([&] { return panel_.redrawCount() > count; });
    }
    // The tests' own working circuit. Editing it has an effect on the panel only through another
    // setCircuit call.
    SupplyCircuit circuit_ = capacitorInputTwoNodes();
    SupplyCurvesPanel panel_;
};

// The default range runs from a quarter of the present value to four times it: C1 is 40 µF, so 40
// / 4 = 10 and 40 * 4 = 160. With no choice made yet, the results are the DC voltage and the
// ripple of the last node, B3.
TEST_F(SupplyCurvesPanelTest, OpensOnTheFirstCapacitorAroundItsValue) {
    EXPECT_EQ(panel_.selectedInput(), QStringLiteral("C1.value"));
    EXPECT_EQ(panel_.fromEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(panel_.toEdit()->text(), QStringLiteral("160"));
    EXPECT_TRUE(panel_.logarithmicBox()->isChecked());
    ASSERT_EQ(panel_.curves().size(), 2U);
    EXPECT_EQ(panel_.curves()[0].title, text("B3: Uo, В"));
    const std::vector<ChainResultRef> results = {{ChainResult::DcVoltage, "B3"},
                                                 {ChainResult::RipplePeakToPeak, "B3"}};
    // The range is given in the units the panel shows, microfarads, and not in farads as the
    // circuit holds the value. The 50 logarithmic points have to match the panel's own defaults
    // for the rows to agree.
    const ChainSweep expected = sweepChain(circuit_, {ChainInputKind::ElementValue, "C1"},
                                           {10.0, 160.0, 50, SweepScale::Logarithmic}, results);
    ASSERT_EQ(panel_.curves()[0].y.size(), expected.rows.size());
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        // Results within a row follow the order of the request, DC voltage first and ripple
        // second, and the curves keep that order.
        EXPECT_EQ(panel_.curves()[0].y[i], expected.rows[i].results[0]);
        EXPECT_EQ(panel_.curves()[1].y[i], expected.rows[i].results[1]);
    }
    // The current design is marked where the analysis puts it.
    EXPECT_DOUBLE_EQ(panel_.curves()[0].markerX, 40.0);
    EXPECT_EQ(panel_.curves()[0].markerY, analyseSupply(circuit_).node("B3")->dcVoltage);
    savePicture(panel_, "supply_curves_panel.png");
}

TEST_F(SupplyCurvesPanelTest, TypedRangesAndChosenResultsAreSwept) {
    int count = panel_.redrawCount();
    typeInto(panel_.toEdit(), QStringLiteral("200"));
    // Waits for the sweep that really ends at 200, not just for any redraw. The test for empty
    // rows comes before back(), which is undefined on an empty vector.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return panel_.redrawCount() > count && !panel_.sweep().rows.empty() &&
               panel_.sweep().rows.back().value == 200.0;
    }));
    count = panel_.redrawCount();
    // The row is looked up by the result's key, so the test does not depend on where the list
    // places it; the assertion stops before toggling a row that was not found.
    const int row = rowOf(panel_.resultList(), QStringLiteral("L1.peakCurrent"));
    ASSERT_GE(row, 0);
    toggleRow(panel_.resultList(), row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.curves().size() == 3; }));
    EXPECT_EQ(panel_.curves()[2].title, text("L1: I наиб., мА"));

    // The choice of input goes through the box as the user makes it: the half-winding's
    // voltage, around its value.
    panel_.inputBox()->setFocus();
    const int input = panel_.inputBox()->findData(QStringLiteral("halfWindingVoltage"));
    ASSERT_GE(input, 0);
    // One key press moves one entry, and the direction is worked out anew each time, so the loop
    // arrives from either side. It ends only because the entry was asserted to exist.
    while (panel_.inputBox()->currentIndex() != input) {
        QTest::keyClick(panel_.inputBox(),
                        panel_.inputBox()->currentIndex() < input ? Qt::Key_Down : Qt::Key_Up);
    }
    // The range is reset around the new input by the same factor of four: 360 / 4 = 90 and 360 * 4
    // = 1440. The 200 typed for C1 is not carried over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.toEdit()->text() == QStringLiteral("1440"); }));
    EXPECT_EQ(panel_.fromEdit()->text(), QStringLiteral("90"));
    EXPECT_EQ(panel_.chart()->xScale(), ChartScale::Logarithmic);
}

// The swing a load's harmonic makes is read at the window's harmonic frequency.
TEST_F(SupplyCurvesPanelTest, TheWindowsAnalysisOptionsHold) {
    AnalysisOptions options;
    options.harmonicFrequency = 15.0;
    panel_.setAnalysisOptions(options);
    // Adds to the two results already shown, which is why three curves are awaited.
    panel_.showResult(QStringLiteral("B2.loadSwing"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.curves().size() == 3; }));
    const ChainSweep expected = sweepChain(circuit_, {ChainInputKind::ElementValue, "C1"},
                                           {10.0, 160.0, 50, SweepScale::Logarithmic},
                                           {{ChainResult::LoadSwing, "B2"}}, options);
    // The same sweep with default options, for contrast. The last check shows that the two
    // frequencies give different swings, so the equalities in the loop could not hold if the panel
    // ignored its options.
    const ChainSweep atTenHertz =
        sweepChain(circuit_, {ChainInputKind::ElementValue, "C1"},
                   {10.0, 160.0, 50, SweepScale::Logarithmic}, {{ChainResult::LoadSwing, "B2"}});
    const ChartCurve& swing = panel_.curves()[0];  // B2's results come before B3's
    ASSERT_EQ(swing.title, text("B2: I1·|Z|, В"));
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        EXPECT_EQ(swing.y[i], expected.rows[i].results[0]);
    }
    EXPECT_NE(swing.y[0], atTenHertz.rows[0].results[0]);
}

// A range that cannot be swept clears the curves and disables the export, so no old table can be
// saved under a new range. Valid fields bring both back.
TEST_F(SupplyCurvesPanelTest, ABadRangeSaysWhatIsWrongAndPlotsNothing) {
    struct Case {
        const char* from;
        const char* to;
        const char* points;
        SweepRangeError error;
    };
    // Each case breaks one rule and satisfies the rest. In the last, 0 is below 10 and so
    // correctly ordered; it fails only because the logarithmic box is still ticked, as it is when
    // the panel opens.
    const Case cases[] = {
        {"10", "abc", "50", SweepRangeError::NonFiniteBound},
        {"10", "160", "1", SweepRangeError::PointCount},
        {"160", "10", "50", SweepRangeError::FromNotBelowTo},
        {"0", "10", "50", SweepRangeError::NonPositiveLogBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        typeInto(panel_.fromEdit(), text(c.from));
        typeInto(panel_.toEdit(), text(c.to));
        typeInto(panel_.pointsEdit(), text(c.points));
        // The fields are typed one after another, so a mixture of two cases can be in force for a
        // moment: going from the second to the third, From is already 160 while To is still 160.
        // Waiting for the exact text skips such states.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return panel_.messageLabel()->text() == coreWord(sweepRangeErrorText(c.error));
        }));
        EXPECT_TRUE(panel_.messageLabel()->isVisible());
        EXPECT_TRUE(panel_.curves().empty());
        EXPECT_FALSE(panel_.csvButton()->isEnabled());
    }
    // The number of points is not retyped, since the last case left it at a valid 50.
    typeInto(panel_.fromEdit(), QStringLiteral("10"));
    typeInto(panel_.toEdit(), QStringLiteral("160"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_.messageLabel()->isVisible(); }));
    EXPECT_EQ(panel_.curves().size(), 2U);
    EXPECT_TRUE(panel_.csvButton()->isEnabled());
}

// Where the chain cannot be estimated, or the estimate is only a bound, the stretch says so.
TEST_F(SupplyCurvesPanelTest, StretchesWithoutAnEstimateAreShadedAndSayWhy) {
    SupplyCircuit chokeInput;
    chokeInput.mains = {400.0, 50.0};
    chokeInput.transformer.halfWinding.resistance = 10.0;
    // A chain that begins with a series inductor and has the single node B1, so the results chosen
    // for B3 have nothing to refer to here.
    chokeInput.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 20.0},
                        {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0}};
    chokeInput.loads = {{"OUT", "B1", 0.2, 0.0, std::nullopt, std::nullopt}};
    panel_.setCircuit(chokeInput);
    // The first chain's results are not this one's: it starts from this one's last node, as a
    // first chain does...
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_.curves().empty(); }));
    ASSERT_EQ(panel_.shownResults().size(), 2U);
    EXPECT_EQ(panel_.shownResults().front(), QStringLiteral("B1.dcVoltage"));
    // ... and with none chosen there is none to plot.
    for (const QString& shown : panel_.shownResults()) {
        panel_.showResult(shown, false);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel_.message().isEmpty(); }));
    // The expected text is looked up through the panel's own translation context, so the
    // comparison follows whichever language is in use.
    EXPECT_EQ(panel_.message(), QCoreApplication::translate("kivet::SupplyCurvesPanel",
                                                            "Отметьте хотя бы один результат"));
    panel_.showResult(QStringLiteral("B1.dcVoltage"), true);
    panel_.selectInput(QStringLiteral("L1.value"));
    // Has to be off before 0 is typed: a logarithmic range starting at zero is refused and would
    // not be swept.
    panel_.logarithmicBox()->setChecked(false);
    typeInto(panel_.fromEdit(), QStringLiteral("0"));
    typeInto(panel_.toEdit(), QStringLiteral("10"));
    // Eleven points from 0 to 10 on a linear scale give steps of 1, with rows at 0, 1, 2 and so on
    // up to 10.
    typeInto(panel_.pointsEdit(), QStringLiteral("11"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel_.sweep().rows.size() == 11 && panel_.sweep().rows[0].value == 0.0; }));
    const std::vector<ChainSweepRow>& rows = panel_.sweep().rows;
    EXPECT_FALSE(rows[0].problems.empty());  // no choke at all
    // Finds the first row whose estimate is only a bound, so the test does not fix the inductance
    // at which that happens.
    const auto cut = std::find_if(rows.begin(), rows.end(), [](const ChainSweepRow& row) {
        return row.status == EstimateStatus::ChokeBelowCritical;
    });
    // The iterator is dereferenced further down, so a search that found nothing must stop the test
    // here.
    ASSERT_NE(cut, rows.end());
    // With the end row valid, the sweep contains all three kinds of stretch: not calculable at 0,
    // approximate at the found row, and valid at 10, where no band and so no tooltip is expected.
    ASSERT_EQ(rows.back().status, EstimateStatus::Applies);
    ChartView* chart = panel_.chart();
    EXPECT_EQ(chart->bandToolTipAt(0.0),
              QCoreApplication::translate("kivet::SupplyCurvesPanel",
                                          "Схема с этим значением не рассчитывается"));
    EXPECT_EQ(chart->bandToolTipAt(cut->value),
              QCoreApplication::translate("kivet::SupplyCurvesPanel",
                                          "Оценка здесь приближенная: ток первого дросселя "
                                          "прерывается или выпрямитель не выходит на режим"));
    EXPECT_TRUE(chart->bandToolTipAt(10.0).isEmpty());
}

TEST_F(SupplyCurvesPanelTest, ExportsTheTableTheCoreWrites) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Takes the place of the file dialog, which would block the test. The path is returned without
    // a suffix, and the panel must add .csv itself, as the file name checked below shows.
    panel_.setSavePathAsker([&](QWidget*, const QString&, const QString&) {
        return folder.filePath(QStringLiteral("curves"));
    });
    QTest::mouseClick(panel_.csvButton(), Qt::LeftButton);
    QFile file(folder.filePath(QStringLiteral("curves.csv")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return file.exists(); }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the comparison covers the exact bytes, line
    // endings included. Headings go through coreWord, as in the panel.
    EXPECT_EQ(file.readAll().toStdString(), chainSweepCsv(panel_.sweep(), [](const char* w) {
                  return coreWord(w).toStdString();
              }));
    // The length counts UTF-8 bytes: two quotes, five ASCII characters and three Cyrillic letters
    // of two bytes each make 2 + 5 + 6 = 13 less nothing but the closing quote at byte 12.
    EXPECT_EQ(panel_.csv().substr(0, 12), "\"C1, мкФ\"");
}

// An edit to the chain keeps the input, the typed range and the scroll position while they still
// apply, and falls back to a default only for what has gone.
TEST_F(SupplyCurvesPanelTest, EditingTheChainKeepsTheChoiceWhereItStillMeansSomething) {
    typeInto(panel_.toEdit(), QStringLiteral("100"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.sweep().rows.back().value == 100.0; }));
    QScrollBar* scroll = panel_.resultList()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    const int bottom = scroll->value();
    // The list must be long enough to scroll; otherwise the later check of its position would
    // compare 0 with 0 and prove nothing.
    ASSERT_GT(bottom, 0);
    // C1 goes from 40 to 47 µF. A range reset around the new value would end at 47 * 4 = 188, so a
    // To field still at 100 shows that the typed bound was kept while the marker moved.
    circuit_.chain[0].value = 47e-6;
    int count = panel_.redrawCount();
    panel_.setCircuit(circuit_);
    ASSERT_TRUE(redrawnAfter(count));
    EXPECT_EQ(panel_.toEdit()->text(), QStringLiteral("100"));
    // A value typed leaves the user's place in the list of results.
    EXPECT_EQ(scroll->value(), bottom);
    EXPECT_DOUBLE_EQ(panel_.curves()[0].markerX, 47.0);

    // Without its capacitor the chain offers no C1: the panel takes the first capacitor left
    // and the results it can still read.
    SupplyCircuit chokeInput = circuit_;
    // Element 0 is C1, so what remains begins with the inductor and the swept input no longer
    // exists.
    chokeInput.chain.erase(chokeInput.chain.begin());
    count = panel_.redrawCount();
    panel_.setCircuit(chokeInput);
    ASSERT_TRUE(redrawnAfter(count));
    EXPECT_EQ(panel_.selectedInput(), QStringLiteral("C2.value"));
    EXPECT_EQ(panel_.curves().size(), 2U);
    // Losing the chosen input is not treated as a fault: the panel moves to C2 without a message.
    EXPECT_TRUE(panel_.message().isEmpty());
}

// A load's current is offered by its node's name, as the window shows a load; its own name only
// where another load shares the node. A node the builder has not named keeps its id.
TEST_F(SupplyCurvesPanelTest, ALoadsCurrentIsNamedByItsNode) {
    struct Case {
        bool sharedNode;
        std::vector<std::pair<QString, QString>> titles;  // input key, title
    };
    const Case cases[] = {
        {false,
         {{QStringLiteral("OUT.quiescentCurrent"), text("Output: Io, мА")},
          {QStringLiteral("PRE.quiescentCurrent"), text("B3: Io, мА")}}},
        {true,
         {{QStringLiteral("OUT.quiescentCurrent"), text("Output (OUT): Io, мА")},
          {QStringLiteral("AUX.quiescentCurrent"), text("Output (AUX): Io, мА")},
          {QStringLiteral("PRE.quiescentCurrent"), text("B3: Io, мА")}}},
    };
    // Only B2 is given a label, so the same cases also cover B3, which falls back to its id.
    panel_.setNodeLabels({{"B2", "Output"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sharedNode);
        SupplyCircuit circuit = circuit_;
        if (c.sharedNode) {
            // Puts a second load on the node that OUT already uses, which makes the node's name
            // alone ambiguous.
            circuit.loads.push_back({"AUX", "B2", 0.01, 0.0, std::nullopt, std::nullopt});
        }
        panel_.setCircuit(circuit);
        for (const auto& [key, title] : c.titles) {
            // The entries are read straight after setCircuit with no wait, so the input box has to
            // be refilled at once; only the sweep may be deferred.
            const int index = panel_.inputBox()->findData(key);
            ASSERT_GE(index, 0) << key.toStdString();
            EXPECT_EQ(panel_.inputBox()->itemText(index), title);
        }
    }
    // Swept, the table's first column says the same.
    panel_.selectInput(QStringLiteral("AUX.quiescentCurrent"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.sweep().input.name == "AUX"; }));
    // Counted in UTF-8 bytes: two quotes, 18 ASCII characters and two Cyrillic letters of two
    // bytes each give 2 + 18 + 4 = 24.
    EXPECT_EQ(panel_.csv().substr(0, 24), "\"Output (AUX): Io, мА\"");
}

// Under English nothing of either panel is left in Russian: its own texts, the core's words
// of the inputs and results, the axes and the legend.
TEST(SupplyChartPanelsInEnglish, SpeakEnglish) {
    // Set before the panels are built, so that texts fixed during construction are already in
    // English.
    useLanguage(Language::English);
    {
        SupplyImpedancePanel impedance;
        SupplyCurvesPanel curves;
        impedance.resize(900, 520);
        curves.resize(1000, 560);
        for (QWidget* panel : {static_cast<QWidget*>(&impedance), static_cast<QWidget*>(&curves)}) {
            panel->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        }
        impedance.setCircuit(capacitorInputTwoNodes());
        curves.setCircuit(capacitorInputTwoNodes());
        // Both panels must have drawn before texts are collected, or the titles and the table
        // would be missing from the check.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return impedance.redrawCount() > 0 && curves.redrawCount() > 0; }));
        std::vector<QString> shown;
        for (QWidget* panel : {static_cast<QWidget*>(&impedance), static_cast<QWidget*>(&curves)}) {
            // findChildren searches the whole widget tree and includes hidden labels, so a message
            // not currently displayed is checked as well.
            for (const QLabel* label : panel->findChildren<QLabel*>()) {
                shown.push_back(label->text());
            }
            // The common base class takes in both push buttons and check boxes.
            for (const QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
                shown.push_back(button->text());
                shown.push_back(button->toolTip());
            }
            for (const QListWidget* list : panel->findChildren<QListWidget*>()) {
                for (int i = 0; i < list->count(); ++i) {
                    shown.push_back(list->item(i)->text());
                    shown.push_back(list->item(i)->toolTip());
                }
                shown.push_back(list->toolTip());
            }
        }
        // Entries of a combo box are model data and not child widgets with text, so they are read
        // one by one.
        for (int i = 0; i < curves.inputBox()->count(); ++i) {
            shown.push_back(curves.inputBox()->itemText(i));
        }
        for (const std::vector<ChartCurve>* plotted : {&impedance.curves(), &curves.curves()}) {
            for (const ChartCurve& curve : *plotted) {
                shown.push_back(curve.title);
            }
        }
        shown.push_back(QString::fromStdString(curves.csv()));
        shown.push_back(impedance.chart()->sharedYAxis());
        for (const QString& words : shown) {
            // An expectation and not an assertion, so one run reports all the texts left in
            // Russian.
            EXPECT_FALSE(test::hasCyrillic(words)) << words.toStdString();
        }
        // An empty text would pass the search for Cyrillic, so one title is also compared in full.
        // Its V is Latin, where the Russian title has a Cyrillic letter.
        EXPECT_EQ(curves.curves().at(0).title, QStringLiteral("B3: Uo, V"));
        savePicture(impedance, "supply_impedance_panel_en.png");
        savePicture(curves, "supply_curves_panel_en.png");
    }
    // The panels are destroyed by now. Russian is put back because other tests in this program
    // compare Russian titles.
    useLanguage(Language::Russian);
}

}  // namespace
}  // namespace kivet
