// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's tabs name the nodes as its estimate does, by the builder's names,
// through keys and clicks in the program: the simulation's table, curve choice and legend, the
// impedance's list and legend, the curves' lists, legend and axis. A rename typed in the window
// reaches every tab without a new run, and what a tab keeps by the node's id (a node taken off
// the impedance plot, a result and an input chosen for the curves) stays as it was.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_qt.h"
#include "project/project_commands_qt.h"
#include "simulation/circuit_simulation_panel_qt.h"
#include "simulation/simulation_runner_qt.h"
#include "supply/supply_impedance_panel_qt.h"
#include "supply/supply_window_qt.h"
#include "sweep/supply_curves_panel_qt.h"
#include "ui/chart_view_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::rowOf;
using test::text;
using test::toggleRow;

constexpr int kRunTimeout = 120000;  // ms; a loaded machine may be slow, a hang is not

class Answers : public ProjectDialogs {
public:
    QString saveFileName(QWidget*) override { return {}; }
    QString openFileName(QWidget*) override { return {}; }
    void showError(QWidget*, const QString&, const QString& message) override {
        ADD_FAILURE() << message.toStdString();
    }
    UnsavedChoice askToSave(QWidget*, const QString&) override { return UnsavedChoice::Discard; }
};

QString panelText(const char* context, const char* source) {
    return QCoreApplication::translate(context, source);
}

// What a chart's legend says, its visible entries in their order, and its horizontal axis.
QStringList legend(ChartView* view) {
    QStringList entries;
    for (QLegendMarker* marker : view->findChild<QChartView*>()->chart()->legend()->markers()) {
        if (marker->isVisible()) {
            entries.append(marker->label());
        }
    }
    return entries;
}

QString xAxisTitle(ChartView* view) {
    return view->findChild<QChartView*>()->chart()->axes(Qt::Horizontal).value(0)->titleText();
}

class SupplyTabNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.setProjectDialogs(&answers);
        ASSERT_TRUE(test::activate(&main));
        main.command(MainCommand::Supply)->trigger();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return main.supplyWindow() != nullptr && main.supplyWindow()->isVisible(); }));
        window = static_cast<SupplyWindow*>(main.supplyWindow());
        tabs = window->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        auto* box = window->findChild<QComboBox*>(QStringLiteral("supply.template"));
        box->setCurrentIndex(box->findData(static_cast<int>(SupplyTemplate::SiliconBridge)));
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == text("Начать с шаблона")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        ASSERT_EQ(window->design().origin, SupplyTemplate::SiliconBridge);
        simulation =
            window->findChild<CircuitSimulationPanel*>(QStringLiteral("supply.simulation"));
        impedance = window->findChild<SupplyImpedancePanel*>(QStringLiteral("supply.impedance"));
        curves = window->findChild<SupplyCurvesPanel*>(QStringLiteral("supply.curves"));
        ASSERT_TRUE(simulation != nullptr && impedance != nullptr && curves != nullptr);
    }
    void TearDown() override {
        if (window != nullptr) {
            window->close();
        }
    }

    void showTab(const char* title) {
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text(title)) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i);
                test::flushEvents();
                return;
            }
        }
        FAIL() << title;
    }

    // The node's name typed in its section's field, as the builder renames it.
    void rename(const std::string& node, const QString& name) {
        QListWidget* list = window->sectionList();
        const std::vector<ChainSection> sections = chainSections(window->design().circuit);
        for (std::size_t row = 0; row < sections.size(); ++row) {
            if (sections[row].node == node) {
                const QRect at = list->visualItemRect(list->item(static_cast<int>(row)));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
                break;
            }
        }
        QLineEdit* field = window->field(QString::fromStdString(node) + QStringLiteral(".name"));
        ASSERT_NE(field, nullptr) << node;
        test::typeInto(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(window->design().labels.at(node), name.toStdString());
    }

    // Every tab names each node of the chain (K, N1, N2) as `names` says, wherever it shows it.
    void expectNamed(const std::map<std::string, QString>& names) {
        const std::vector<std::string> nodes = {"K", "N1", "N2"};
        ASSERT_EQ(chainNodes(window->design().circuit), nodes);
        const char* sim = "kivet::CircuitSimulationPanel";
        showTab("Моделирование");
        QTableWidget* table = simulation->table();
        ASSERT_EQ(table->rowCount(), 3);
        QStringList voltages;
        for (int row = 0; row < 3; ++row) {
            const std::string& node = nodes[static_cast<std::size_t>(row)];
            EXPECT_EQ(table->item(row, 0)->text(), names.at(node)) << node;
            voltages.append(panelText(sim, "U(%1), В").arg(names.at(node)));
            EXPECT_EQ(simulation->traceChoice()->itemText(row + 1), voltages.back()) << node;
        }
        // «Все узлы»: every node's voltage in the legend.
        EXPECT_EQ(legend(simulation->chart()), voltages);

        showTab("Выходное сопротивление");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !impedance->impedances().empty(); }));
        QStringList shown;
        for (int row = 0; row < impedance->nodeList()->count(); ++row) {
            QListWidgetItem* item = impedance->nodeList()->item(row);
            const std::string node = item->data(Qt::UserRole).toString().toStdString();
            EXPECT_TRUE(item->text().startsWith(names.at(node) + QStringLiteral(": ")))
                << item->text().toStdString();
            if (item->checkState() == Qt::Checked) {
                shown.append(names.at(node));
            }
        }
        EXPECT_EQ(legend(impedance->chart()), shown);

        showTab("Графики");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->curves().empty(); }));
        for (const std::string& node : nodes) {
            const int row = rowOf(curves->resultList(),
                                  QString::fromStdString(node) + QStringLiteral(".dcVoltage"));
            ASSERT_GE(row, 0) << node;
            EXPECT_EQ(curves->resultList()->item(row)->text(), names.at(node) + text(": Uo, В"));
        }
        // The loads LD1 at N1 and LD2 at N2, each the one of its node, by their nodes' names.
        QComboBox* inputs = curves->inputBox();
        EXPECT_EQ(inputs->itemText(inputs->findData(QStringLiteral("LD1.quiescentCurrent"))),
                  names.at("N1") + text(": Io, мА"));
        QStringList plotted;
        for (const ChartCurve& curve : curves->curves()) {
            plotted.append(curve.title);
        }
        EXPECT_EQ(legend(curves->chart()), plotted);
        for (const QString& title : plotted) {
            EXPECT_TRUE(title.startsWith(names.at("N1") + QStringLiteral(": ")) ||
                        title.startsWith(names.at("N2") + QStringLiteral(": ")))
                << title.toStdString();
        }
    }

    Answers answers;
    DesignState state;
    CKivetDlg main{state};
    SupplyWindow* window = nullptr;
    QTabWidget* tabs = nullptr;
    CircuitSimulationPanel* simulation = nullptr;
    SupplyImpedancePanel* impedance = nullptr;
    SupplyCurvesPanel* curves = nullptr;
};

TEST_F(SupplyTabNamesTest, EveryTabNamesTheNodesAsTheWindowAndARenameNeedsNoNewRun) {
    showTab("Моделирование");
    QTest::mouseClick(simulation->simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(simulation->running()) << simulation->status()->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, kRunTimeout));
    ASSERT_EQ(simulation->runs().size(), 3u) << simulation->status()->text().toStdString();

    // The template's own names.
    expectNamed({{"K", QStringLiteral("B+0")},
                 {"N1", QStringLiteral("B+1")},
                 {"N2", QStringLiteral("B+2")}});

    // What the tabs keep by id: N1 off the impedance plot, its DC among the curves, swept
    // against the current of its load.
    showTab("Выходное сопротивление");
    int count = impedance->redrawCount();
    toggleRow(impedance->nodeList(), rowOf(impedance->nodeList(), QStringLiteral("N1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return impedance->redrawCount() > count; }));
    ASSERT_FALSE(impedance->nodeShown(QStringLiteral("N1")));
    showTab("Графики");
    count = curves->redrawCount();
    toggleRow(curves->resultList(), rowOf(curves->resultList(), QStringLiteral("N1.dcVoltage")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return curves->redrawCount() > count; }));
    curves->inputBox()->setFocus();
    const int load = curves->inputBox()->findData(QStringLiteral("LD1.quiescentCurrent"));
    while (curves->inputBox()->currentIndex() != load) {
        QTest::keyClick(curves->inputBox(),
                        curves->inputBox()->currentIndex() < load ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return curves->selectedInput() == QStringLiteral("LD1.quiescentCurrent") &&
               curves->sweep().input.name == "LD1";
    }));
    const std::vector<QString> results = curves->shownResults();
    ASSERT_EQ(results.size(), 3u);

    test::flushEvents();
    QSignalSpy started(main.simulationRunner(), &SimulationRunner::circuitStarted);
    const std::vector<std::shared_ptr<const CircuitRun>> runs = simulation->runs();
    const int impedanceDrawn = impedance->redrawCount();
    const int curvesDrawn = curves->redrawCount();

    // Renamed with the curves tab shown, the others hidden.
    rename("N1", QStringLiteral("Screen G2"));
    rename("N2", QStringLiteral("Driver"));
    test::flushEvents();
    const std::map<std::string, QString> renamed = {{"K", QStringLiteral("B+0")},
                                                    {"N1", QStringLiteral("Screen G2")},
                                                    {"N2", QStringLiteral("Driver")}};
    expectNamed(renamed);
    EXPECT_EQ(xAxisTitle(curves->chart()), renamed.at("N1") + text(": Io, мА"));

    // Nothing ran again: no simulation, no impedance, no sweep; the runs are still this chain's.
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(simulation->runs(), runs);
    EXPECT_EQ(impedance->redrawCount(), impedanceDrawn);
    EXPECT_EQ(curves->redrawCount(), curvesDrawn);
    const QString stale = panelText("kivet::CircuitSimulationPanel",
                                    "Цепь изменена после моделирования: моделирование относится "
                                    "к прежней цепи.");
    int staleLabels = 0;
    for (const QLabel* label : simulation->findChildren<QLabel*>()) {
        if (label->text() == stale) {
            ++staleLabels;
            EXPECT_TRUE(label->isHidden());
        }
    }
    EXPECT_EQ(staleLabels, 1);
    // ... and the choices kept by id stand.
    EXPECT_FALSE(impedance->nodeShown(QStringLiteral("N1")));
    EXPECT_EQ(impedance->nodeList()
                  ->item(rowOf(impedance->nodeList(), QStringLiteral("N1")))
                  ->checkState(),
              Qt::Unchecked);
    EXPECT_EQ(impedance->curves().size(), 2u);
    EXPECT_EQ(curves->shownResults(), results);
    EXPECT_EQ(curves->selectedInput(), QStringLiteral("LD1.quiescentCurrent"));
    // The table written from the curves is headed as the legend names them.
    const QString csv = QString::fromStdString(curves->csv());
    EXPECT_TRUE(
        csv.startsWith(QStringLiteral("\"") + xAxisTitle(curves->chart()) + QStringLiteral("\"")))
        << csv.left(80).toStdString();
    for (const ChartCurve& curve : curves->curves()) {
        EXPECT_TRUE(csv.section(QLatin1Char('\n'), 0, 0).contains(curve.title))
            << curve.title.toStdString();
    }

    // An edit of a value is what runs again.
    showTab("Выходное сопротивление");
    window->sectionList()->setCurrentRow(1);
    QLineEdit* r1 = window->field(QStringLiteral("R1.value"));
    ASSERT_NE(r1, nullptr);
    test::typeInto(r1, QStringLiteral("150"));
    QTest::keyClick(r1, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return impedance->redrawCount() > impedanceDrawn; }));
}

}  // namespace
}  // namespace kivet
