// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cmath>

#include "simulation/circuit_simulation_panel_qt.h"
#include "simulation/simulation_runner_qt.h"
#include "supply/circuit_analysis.h"
#include "ui/chart_view_qt.h"
#include "ui/language_qt.h"

namespace kivet {
namespace {

// The supply's simulation panel driven as a user drives it: the button, the run and trace
// choices, the table of the estimate beside the runs.

constexpr int kRunTimeout = 60000;  // ms; a loaded machine may be slow, a hang is not

// Fixture for every test here: a bridge rectifier feeds B1, C1 sits on B1, R1 leads from B1 to B2,
// and C2 and the load sit on B2. The order of the nodes matters, because the tests read B1 from
// table row 0 and B2 from row 1.
SupplyCircuit bridgeChain() {
    SupplyCircuit c;
    c.mains = {280.0, 50.0};
    c.transformer.halfWinding.resistance = 10.0;
    c.rectifier.arrangement = RectifierArrangement::Bridge;
    c.rectifier.model.kind = RectifierModelKind::Silicon;
    c.rectifierNode = "B1";
    c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0},
               {ElementKind::SeriesResistor, "R1", "B2", 470.0, 0.0},
               {ElementKind::ShuntCapacitor, "C2", "B2", 47e-6, 0.0}};
    c.loads = {{"AMP", "B2", 0.06, 0.005, std::nullopt, std::nullopt}};
    return c;
}

// A picture of the panel for a look at it, where a folder for one is given.
void saveScreenshot(QWidget& panel, const QString& language) {
    // Unset and empty read the same, so an ordinary run writes no picture.
    const QString folder = qEnvironmentVariable("KIVET_PANEL_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    // processEvents() does not carry out deleteLater(), so pending deletions are flushed by hand
    // first; otherwise discarded child widgets could still show in the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    panel.grab().save(folder + QStringLiteral("/circuit-simulation-panel-") + language +
                      QStringLiteral(".png"));
}

double cellNumber(const QTableWidget* table, int row, int column) {
    bool ok = false;
    const double value = table->item(row, column)->text().toDouble(&ok);
    return ok ? value : std::nan("");
}

TEST(CircuitSimulationPanel, SimulatesTheCircuitAndSetsTheEstimateBesideTheRuns) {
    SimulationRunner runner;
    // The panel keeps working through the runner it is given, so it is declared second and
    // destroyed first.
    CircuitSimulationPanel panel(&runner);
    const SupplyCircuit circuit = bridgeChain();
    panel.setRunOptions(10.0, 3.0);
    panel.setCircuit(circuit);
    panel.resize(1000, 700);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QTableWidget* table = panel.table();
    ASSERT_EQ(table->rowCount(), 2);
    // The estimate is there before any run.
    const SupplyAnalysis analysis = analyseSupply(circuit);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("B1"));
    // 0.005 is the most that rounding to two decimals can shift a value: 123.456 shown as 123.46
    // is off by 0.004.
    EXPECT_NEAR(cellNumber(table, 1, 1), analysis.node("B2")->dcVoltage, 0.005);
    EXPECT_TRUE(std::isnan(cellNumber(table, 1, 2)));

    QTest::mouseClick(panel.simulateButton(), Qt::LeftButton);
    // Checked with no wait in between: the click itself has to put the panel into its running
    // state and block a second start.
    ASSERT_TRUE(panel.running());
    EXPECT_FALSE(panel.simulateButton()->isEnabled());
    // qWaitFor keeps the event loop turning, which a plain blocking wait would not, so the panel
    // can hear of the run's end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, kRunTimeout));
    EXPECT_EQ(panel.runChoice()->count(), 3);
    ASSERT_EQ(panel.runs().size(), 3u);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const double simulated = cellNumber(table, row, 2);
        EXPECT_NEAR(simulated,
                    panel.runs()[0]->measurements.nodes[static_cast<std::size_t>(row)].mean, 0.005);
        // The difference column: within the 2 % the estimate is held to.
        const double difference = cellNumber(table, row, 3);
        // Checked apart from the limit so that a cell without a number stops the test and prints
        // its text.
        ASSERT_FALSE(std::isnan(difference)) << table->item(row, 3)->text().toStdString();
        EXPECT_LE(std::abs(difference), 2.0);
        EXPECT_GT(cellNumber(table, row, 9), 0.0);  // the no-load run's highest
    }
    // Every node at once, then one trace at a time.
    EXPECT_EQ(panel.chart()->curveCount(), 2);
    panel.traceChoice()->setFocus();
    QTest::keyClick(panel.traceChoice(), Qt::Key_Down);
    EXPECT_EQ(panel.traceChoice()->currentIndex(), 1);
    EXPECT_EQ(panel.chart()->curveCount(), 1);
    panel.runChoice()->setFocus();
    // End jumps to the last of the three runs, index 2. The curve count must stay at 1: a trace
    // choice thrown back to entry 0 would draw two again.
    QTest::keyClick(panel.runChoice(), Qt::Key_End);
    EXPECT_EQ(panel.runChoice()->currentIndex(), 2);
    EXPECT_EQ(panel.chart()->curveCount(), 1);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("run.cir"));
    // Run indices count from 0, so 2 is the no-load run, as the header checked below confirms, and
    // 3 is the first index to be refused.
    ASSERT_TRUE(panel.saveNetlist(2, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("* kivet supply, no load\n"));
    EXPECT_TRUE(text.contains("\n.print tran v(b1) v(b2)"));
    EXPECT_TRUE(text.endsWith(".end\n"));
    EXPECT_FALSE(panel.saveNetlist(3, path));

    saveScreenshot(panel, QStringLiteral("ru"));

    // An edit after the run: the table's estimate follows it, the runs are marked as older.
    SupplyCircuit edited = circuit;
    // Going from 0.06 to 0.08 adds 0.02 * 470 = 9.4 V of drop across R1 alone, far beyond the
    // 0.005 tolerance, so a stale estimate cannot pass.
    edited.loads[0].quiescentCurrent = 0.08;
    panel.setCircuit(edited);
    EXPECT_NEAR(cellNumber(table, 1, 1), analyseSupply(edited).node("B2")->dcVoltage, 0.005);
}

TEST(CircuitSimulationPanel, CancelsItsRunAndRefusesACircuitThatCannotRun) {
    SimulationRunner runner;
    // Atomic because the sequence sets it on another thread while the test polls it.
    std::atomic<bool> entered = false;
    runner.setCircuitSequence([&entered](const SupplyCircuit&, const CircuitSimulationOptions& o) {
        entered = true;
        while (!o.stopToken.stop_requested()) {
            std::this_thread::yield();
        }
        return CircuitSimulation{};
    });
    CircuitSimulationPanel panel(&runner);
    panel.setCircuit(bridgeChain());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.simulateButton(), Qt::LeftButton);
    // Cancelling only after the sequence has been entered makes sure a run in progress is
    // interrupted, not one still waiting to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.load(); }, kRunTimeout));
    ASSERT_TRUE(panel.cancelButton()->isEnabled());
    QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.running(); }, kRunTimeout));
    EXPECT_FALSE(runner.running());
    EXPECT_TRUE(panel.simulateButton()->isEnabled());
    EXPECT_EQ(panel.status()->text(), QStringLiteral("Моделирование прервано."));

    SupplyCircuit broken = bridgeChain();
    // The chain has only B1 and B2, so the load hangs on a node that does not exist. The refusal
    // comes within the click, which is why nothing is awaited before the checks.
    broken.loads[0].node = "B9";
    panel.setCircuit(broken);
    QTest::mouseClick(panel.simulateButton(), Qt::LeftButton);
    EXPECT_FALSE(runner.running());
    EXPECT_FALSE(panel.running());
    EXPECT_EQ(panel.status()->text(),
              QStringLiteral("Моделирование невозможно. Нагрузка AMP подключена к узлу, которого "
                             "нет."));
}

TEST(CircuitSimulationPanel, SpeaksEnglishUnderEnglish) {
    // The language outlives the panel and is shared by the whole process. It is set before the
    // panel is built, and the inner block destroys the panel before Russian, which the other
    // tests' texts rely on, is put back.
    useLanguage(Language::English);
    {
        SimulationRunner runner;
        CircuitSimulationPanel panel(&runner);
        panel.setCircuit(bridgeChain());
        panel.resize(1000, 700);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        EXPECT_EQ(panel.simulateButton()->text(), QStringLiteral("Simulate"));
        EXPECT_EQ(panel.saveNetlistButton()->text(), QStringLiteral("Save netlist…"));
        EXPECT_EQ(panel.table()->horizontalHeaderItem(0)->text(), QStringLiteral("Node"));
        saveScreenshot(panel, QStringLiteral("en"));
    }
    useLanguage(Language::Russian);
}

}  // namespace
}  // namespace kivet
