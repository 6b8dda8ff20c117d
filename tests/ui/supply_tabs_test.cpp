// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's tabs as the program makes them, through keys and clicks: each tab
// follows an edit of the chain; a simulation from its tab sets the runs beside the estimate and
// its stresses beside the estimate's on the ratings; a rating typed is one undoable step and
// comes back from the file bit for bit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <cmath>

#include "app/design_report_qt.h"
#include "app/main_window_qt.h"
#include "project/kivet_file_qt.h"
#include "project/project_commands_qt.h"
#include "ratings/element_ratings_model_qt.h"
#include "ratings/preset_library_qt.h"
#include "report_test_support.h"
#include "simulation/circuit_simulation_panel_qt.h"
#include "supply/supply_impedance_panel_qt.h"
#include "supply/supply_window_qt.h"
#include "sweep/supply_curves_panel_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;

// Passed to qWaitFor, which returns as soon as its condition holds, so a quick simulation never
// costs the full 120 s.
constexpr int kRunTimeout = 120000;  // ms; a loaded machine may be slow, a hang is not

// Answers the project dialogs without opening a window, so a save or an open in a test cannot
// stall on a modal dialog. An error the program reports becomes a test failure.
class Answers : public ProjectDialogs {
public:
    // One path serves both saving and opening, so a test that saves and then opens reads back its
    // own file. SetUp fills it before the dialogs are handed to the main window.
    QString path;
    QString saveFileName(QWidget*) override { return path; }
    QString openFileName(QWidget*) override { return path; }
    void showError(QWidget*, const QString&, const QString& message) override {
        ADD_FAILURE() << message.toStdString();
    }
    // If the program asks about unsaved changes, they are dropped, so a rating typed after a save
    // cannot reach the file that is about to be reopened.
    UnsavedChoice askToSave(QWidget*, const QString&) override { return UnsavedChoice::Discard; }
};

// Gives every test a fresh main window with its supply window open. An ASSERT inside a helper ends
// only that helper, not the test that called it, so the helpers check their own results and the
// failure is recorded there.
class SupplyTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        answers.path = folder.filePath(QStringLiteral("tabs.kivet"));
        main.setProjectDialogs(&answers);
        ASSERT_TRUE(test::activate(&main));
        main.command(MainCommand::Supply)->trigger();
        // The pointer is tested before isVisible(), because the window may not exist yet while the
        // wait is polling.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return main.supplyWindow() != nullptr && main.supplyWindow()->isVisible(); }));
        // The cast is unchecked and relies on the main window making its supply window as a
        // SupplyWindow. The fixture only borrows the pointer and never deletes it.
        window = static_cast<SupplyWindow*>(main.supplyWindow());
        tabs = window->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped at a failed ASSERT, and then the window may never
        // have been set.
        if (window != nullptr) {
            window->close();
        }
    }

    // A template from the box, by the button beside it.
    void start(SupplyTemplate which) {
        auto* box = window->findChild<QComboBox*>(QStringLiteral("supply.template"));
        // The template is looked up by its enum value, kept as the item's data, so neither the
        // order nor the language of the entries matters.
        box->setCurrentIndex(box->findData(static_cast<int>(which)));
        // The button is found by its translated caption. Choosing in the box is not taken to start
        // the template by itself; the click does that, and the check of origin after the loop
        // confirms the result.
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == text("Начать с шаблона")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        ASSERT_EQ(window->design().origin, which);
    }

    // The tab of that title, by a click on it.
    void showTab(const char* title) {
        // tabRect() is in the tab bar's own coordinates, so the click goes to the bar and not to
        // the tab widget. Returning from inside the loop leaves the FAIL() below for a title that
        // no tab has.
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text(title)) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i);
                return;
            }
        }
        FAIL() << title;
    }

    // Rows follow the sections of the chain: the tests use row 0 to reach C1 and row 1 to reach R1
    // or L1. Call it before typing into an element's field, so that the section holding that field
    // is the one shown.
    void selectSection(int row) {
        QListWidget* list = window->sectionList();
        const QRect at = list->visualItemRect(list->item(row));
        // visualItemRect() is in viewport coordinates, and an item view takes its mouse events
        // there, so the click is sent to the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_EQ(list->currentRow(), row);
    }

    // The key is the element and its property, such as "C1.value", and the text is in the field's
    // own unit: "20" typed there becomes 20e-6 in the circuit. Return commits the edit. The field
    // is looked up on each call, since a pointer kept from earlier may belong to a section that
    // was rebuilt.
    void type(const char* key, const char* keys) {
        QLineEdit* field = window->field(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        test::typeInto(field, QString::fromLatin1(keys));
        QTest::keyClick(field, Qt::Key_Return);
    }

    // ASSERT cannot be used in a function that returns a value, so a missing panel is recorded
    // with EXPECT and comes back as null. Callers have to test the pointer before using it.
    template <typename Panel>
    Panel* panel(const char* name) {
        auto* found = window->findChild<Panel*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    ElementRatingsView* ratingsView() { return window->ratingsView(); }
    ElementRatingsModel& ratings() { return *window->ratingsView()->ratingsModel(); }

    // Types a rating into its cell as a user does: the cell chosen, F2, the text, Enter.
    void typeRating(int row, const QString& keys) {
        ElementRatingsView* view = ratingsView();
        view->setFocus();
        // F2 opens an editor for the current cell of the view, so the test waits until the view
        // really has the focus before going on.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }));
        view->setCurrentIndex(view->model()->index(row, ElementRatingsModel::kRating));
        QTest::keyClick(view, Qt::Key_F2);
        QWidget* editor = nullptr;
        // The table makes its cell editor on demand and gives the test no handle to it, so the
        // editor is recognised as the widget that took the focus away from the view.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            editor = QApplication::focusWidget();
            return editor != nullptr && editor != view;
        }));
        // Select all first, so the typed text replaces a rating already in the cell instead of
        // being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, keys);
        // The view may delete the editor once the edit is committed. QPointer turns null when that
        // happens, where a plain pointer would dangle; a hidden editor counts as closed too,
        // because its deletion can come later.
        const QPointer<QWidget> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&open] { return open.isNull() || !open->isVisible(); }));
    }

    // Empty in two cases: the table has no such row, or the row is there without a value. The row
    // number of the model is also the index into lines(), which is why rowOf's result can be used
    // for both.
    std::optional<double> lineValue(StressKind kind, const char* where, StressSource source) {
        const int row = ratings().rowOf(kind, where, source);
        if (row < 0) {
            return std::nullopt;
        }
        return ratings().lines().at(static_cast<std::size_t>(row)).value;
    }

    QTemporaryDir folder;
    // The dialogs and the state are declared ahead of main on purpose. Members are built in this
    // order and destroyed in reverse, so both exist before the main window is given them and
    // outlive it.
    Answers answers;
    DesignState state;
    CKivetDlg main{state};
    SupplyWindow* window = nullptr;
    QTabWidget* tabs = nullptr;
};

double cellNumber(const QTableWidget* table, int row, int column) {
    bool ok = false;
    const double value = table->item(row, column)->text().toDouble(&ok);
    return ok ? value : std::nan("");
}

TEST_F(SupplyTabsTest, EveryTabFollowsAnEditOfTheChain) {
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) {
        titles.append(tabs->tabText(i));
    }
    for (const char* title :
         {"Оценка", "Элементы", "Моделирование", "Выходное сопротивление", "Графики"}) {
        EXPECT_TRUE(titles.contains(text(title))) << title;
    }
    start(SupplyTemplate::CapacitorInput5U4GB);
    auto* impedance = panel<SupplyImpedancePanel>("supply.impedance");
    auto* curves = panel<SupplyCurvesPanel>("supply.curves");
    auto* simulation = panel<CircuitSimulationPanel>("supply.simulation");
    ASSERT_TRUE(impedance != nullptr && curves != nullptr && simulation != nullptr);

    // The tab has to be shown before its figures are read, since a panel does its work when it is
    // on view. The peak taken here is the one to compare with after the edit.
    showTab("Выходное сопротивление");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !impedance->impedances().empty(); }));
    const double peakBefore = impedance->impedances().front().peak;
    showTab("Графики");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !curves->curves().empty(); }));
    EXPECT_EQ(curves->selectedInput(), QStringLiteral("C1.value"));
    // The marker stands at the design's present value of the swept input, in microfarads as in the
    // field: 40 here and 20 after the edit, while the circuit itself holds farads.
    EXPECT_DOUBLE_EQ(curves->curves().front().markerX, 40.0);
    const std::optional<double> c1Before =
        lineValue(StressKind::CapacitorRippleCurrent, "C1", StressSource::Formula);
    ASSERT_TRUE(c1Before.has_value());

    // The first capacitor halved: a higher impedance at the rectifier's node, more ripple
    // current in it, another estimate of every node.
    selectSection(0);
    type("C1.value", "20");
    ASSERT_EQ(window->design().circuit.chain.front().value, 20e-6);

    // The shown tab redraws once idle; the others when they are shown again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !curves->curves().empty() &&
               std::abs(curves->curves().front().markerX - 20.0) < 1e-9;
    }));
    showTab("Выходное сопротивление");
    // The old impedances may still be there when the tab comes up, so waiting for a non-empty list
    // would not be enough. The wait ends only when the peak differs from the one before the edit.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !impedance->impedances().empty() &&
               impedance->impedances().front().peak != peakBefore;
    }));
    EXPECT_EQ(impedance->impedances().front().node, window->design().circuit.rectifierNode);
    EXPECT_GT(impedance->impedances().front().peak, peakBefore);

    showTab("Моделирование");
    QTableWidget* table = simulation->table();
    ASSERT_EQ(table->rowCount(), static_cast<int>(window->analysis().nodes.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        SCOPED_TRACE(row);
        // 0.005 is the most that rounding to two decimals can move a value: 412.346 shown as
        // 412.35 is off by 0.004. A table left from before the edit would miss by more wherever
        // the voltage really moved.
        EXPECT_NEAR(cellNumber(table, row, 1),
                    window->analysis().nodes[static_cast<std::size_t>(row)].dcVoltage, 0.005);
    }

    showTab("Элементы");
    const std::optional<double> c1After =
        lineValue(StressKind::CapacitorRippleCurrent, "C1", StressSource::Formula);
    ASSERT_TRUE(c1After.has_value());
    // Compared exactly, because the table's line must carry the analysis's own number, neither
    // rounded nor worked out a second time. The next check shows that it is not the number from
    // before the edit.
    EXPECT_EQ(*c1After, *window->analysis().stresses.elements.at("C1").rippleCurrent);
    EXPECT_NE(*c1After, *c1Before);
}

TEST_F(SupplyTabsTest, ASimulationFromItsTabSetsTheRunsBesideTheEstimate) {
    start(SupplyTemplate::SiliconBridge);
    showTab("Моделирование");
    auto* simulation = panel<CircuitSimulationPanel>("supply.simulation");
    ASSERT_NE(simulation, nullptr);
    QTest::mouseClick(simulation->simulateButton(), Qt::LeftButton);
    // Checked straight after the click: if the simulation had not started, the wait below for it
    // to stop would succeed at once and prove nothing.
    ASSERT_TRUE(simulation->running()) << simulation->status()->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, kRunTimeout));
    ASSERT_EQ(simulation->runs().size(), 3u) << simulation->status()->text().toStdString();

    QTableWidget* table = simulation->table();
    ASSERT_EQ(table->rowCount(), 3);
    for (int row = 0; row < table->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const double calculated = cellNumber(table, row, 1);
        const double simulated = cellNumber(table, row, 2);
        const double difference = cellNumber(table, row, 3);
        ASSERT_FALSE(std::isnan(simulated));
        ASSERT_FALSE(std::isnan(difference)) << table->item(row, 3)->text().toStdString();
        // The difference is a percentage of the simulated value, with the estimate's sign: 303 V
        // calculated against 300 V simulated gives +1.0. The margin of 0.1 leaves room for the
        // rounding of the three cells.
        EXPECT_NEAR(difference, (calculated - simulated) / simulated * 100.0, 0.1);
        // Beyond the arithmetic of the column, the estimate itself has to agree with the
        // simulation within 2 % at each node, on either side.
        EXPECT_LE(std::abs(difference), 2.0);
    }

    // The runs' stresses stand beside the estimate's on the ratings tab...
    showTab("Элементы");
    const std::optional<double> simulated =
        lineValue(StressKind::CapacitorVoltage, "C1", StressSource::Simulation);
    ASSERT_TRUE(simulated.has_value());
    EXPECT_GT(*simulated, 0.0);
    ASSERT_TRUE(lineValue(StressKind::CapacitorVoltage, "C1", StressSource::Formula).has_value());

    // ... until the chain changes: they were of another circuit.
    selectSection(1);
    type("R1.value", "150");
    // rowOf() is negative for a line that is not there. Only the simulated line goes with the
    // edit; the estimate is worked out again for the new chain, so its line stays.
    EXPECT_LT(ratings().rowOf(StressKind::CapacitorVoltage, "C1", StressSource::Simulation), 0);
    EXPECT_GE(ratings().rowOf(StressKind::CapacitorVoltage, "C1", StressSource::Formula), 0);
}

// The report takes the supply window's runs of the chain the design holds: a plot of every
// node's voltage for each run, the nodes by the builder's names; a run of another chain is left
// out.
TEST_F(SupplyTabsTest, TheReportPlotsTheRunsOfTheChainTheDesignHolds) {
    start(SupplyTemplate::SiliconBridge);
    showTab("Моделирование");
    auto* simulation = panel<CircuitSimulationPanel>("supply.simulation");
    ASSERT_NE(simulation, nullptr);
    QTest::mouseClick(simulation->simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, kRunTimeout));
    ASSERT_EQ(simulation->runs().size(), 3u);

    // Gathered from the main window, not from the panel, so this also covers the way the runs
    // travel from the supply window to the report.
    const ReportInput input = gatherReportInput(main);
    ASSERT_TRUE(input.supply.has_value());
    ASSERT_EQ(input.supply->runs.size(), 3u);
    const std::vector<std::string> nodes = chainNodes(window->design().circuit);
    for (const ReportSupplyRun& run : input.supply->runs) {
        ASSERT_EQ(run.nodes.size(), nodes.size());
        // The nodes of a run must come in the order of the chain, and each needs as many times as
        // voltages, because the two lists are paired by index when plotted.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(run.nodes[i].node, nodes[i]);
            EXPECT_FALSE(run.nodes[i].volts.empty());
            EXPECT_EQ(run.nodes[i].time.size(), run.nodes[i].volts.size());
        }
    }
    // An if and not a skip: without the PDF tools the checks on the gathered input, before and
    // after this block, still run.
    if (test::havePdfTools()) {
        const QString pdf = folder.filePath(QStringLiteral("runs.pdf"));
        {
            // The writer has its own block so that it is destroyed, and the file finished, before
            // the text is read back from it.
            QPdfWriter writer(pdf);
            ASSERT_TRUE(paintDesignReport(writer, main));
        }
        const QString report = test::pdfText(pdf);
        EXPECT_TRUE(report.contains(text("Моделирование блока питания")));
        EXPECT_TRUE(report.contains(text("Напряжения узлов от включения, при токе покоя")));
        EXPECT_TRUE(report.contains(text("без нагрузки")));
        for (const std::string& node : nodes) {
            EXPECT_TRUE(report.contains(QString::fromStdString(nodeLabel(window->design(), node))))
                << node;
        }
    }

    // An edit makes them the runs of another chain.
    selectSection(1);
    type("R1.value", "150");
    // Only the runs are left out. The supply itself is still expected in the input, and reading
    // through the optional relies on that.
    EXPECT_TRUE(gatherReportInput(main).supply->runs.empty());
}

TEST_F(SupplyTabsTest, ARatingTypedIsOneStepAndComesBackFromTheFileBitForBit) {
    start(SupplyTemplate::CapacitorInput5U4GB);
    showTab("Элементы");
    const StressKey c1{StressKind::CapacitorVoltage, "C1"};
    const int row = ratings().rowOf(c1.kind, c1.where, StressSource::Formula);
    ASSERT_GE(row, 0);
    const int steps = window->undoStack()->count();
    typeRating(row, QStringLiteral("450.5"));
    ASSERT_EQ(window->design().ratings.count(c1), 1u);
    EXPECT_EQ(window->design().ratings.at(c1), "450.5");
    // The main window's sections must already hold the rating, since they are what gets encoded
    // into the file.
    EXPECT_EQ(main.sections().supply.ratings, window->design().ratings);
    EXPECT_TRUE(main.isWindowModified());
    // The whole edit, from F2 to Return, must be one entry on the undo stack and not one for each
    // key.
    EXPECT_EQ(window->undoStack()->count(), steps + 1);
    // Finds the row anew on each call and returns a copy, so the checks after an undo or a redo
    // see the table as it is then and hold no reference into a list that may have been rebuilt.
    const auto line = [&] {
        return ratings().lines().at(
            static_cast<std::size_t>(ratings().rowOf(c1.kind, c1.where, StressSource::Formula)));
    };
    ASSERT_TRUE(line().limit.has_value());
    EXPECT_EQ(*line().limit, 450.5);

    // Undone and redone by the keys, in the table.
    ratingsView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ratingsView()->hasFocus(); }));
    QTest::keyClick(ratingsView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window->design().ratings.empty());
    EXPECT_FALSE(line().limit.has_value());
    QTest::keyClick(ratingsView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->design().ratings.at(c1), "450.5");

    // A rating of the rectifier, shared by its anodes, as typed although it reads as no number.
    const int anode = ratings().rowOf(StressKind::AnodePeakCurrent, "A", StressSource::Formula);
    ASSERT_GE(anode, 0);
    typeRating(anode, QStringLiteral("0,8 A"));
    const SupplyDesign typed = window->design();
    // The cell was found under anode "A", but the rating is filed under an empty place, which
    // stands for the rectifier as a whole. The comma and the unit are kept just as typed.
    EXPECT_EQ(typed.ratings.at({StressKind::AnodePeakCurrent, ""}), "0,8 A");

    main.OnSaveProject();
    ASSERT_FALSE(main.isWindowModified());
    QFile file(answers.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    // Another rating typed, then the file opened again: the file's ratings, the same bytes.
    typeRating(row, QStringLiteral("500"));
    // Opening must put "450.5" back in place of the "500" typed since the save. Encoding the
    // reopened design then has to give the saved bytes again, which would show up any field lost
    // or reformatted on the way.
    ASSERT_TRUE(main.openProject(answers.path));
    EXPECT_EQ(window->design().ratings, typed.ratings);
    EXPECT_EQ(window->design().circuit, typed.circuit);
    EXPECT_EQ(ratings().ratings().find(c1)->text, "450.5");
    EXPECT_EQ(encodeKivet(state, main.sections().all()), bytes);
}

// The rectifier's limits for a capacitor input, at the field they are about, with the source
// of the preset; a limit the preset leaves empty says nothing.
class SupplyLimitsTest : public SupplyTabsTest {
protected:
    // The rectifier's part from its box, by the arrow keys.
    void choosePart(const char* part) {
        auto* box = window->findChild<QComboBox*>(QStringLiteral("rectifier.preset"));
        ASSERT_NE(box, nullptr);
        const int index = box->findText(QString::fromLatin1(part));
        ASSERT_GE(index, 0) << part;
        box->setFocus();
        // One key press moves the choice by one entry, up or down towards the target. The check
        // that the index moved ends the loop if a key has no effect, where it would otherwise spin
        // for ever.
        while (box->currentIndex() != index) {
            const int before = box->currentIndex();
            QTest::keyClick(box, index > before ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(box->currentIndex(), before);
        }
        ASSERT_EQ(window->design().rectifierPart, part);
    }
    // Returns a reference into the fixture's library, good for as long as the test runs. An
    // unknown part is recorded as a failure and the first preset stands in for it, so the table
    // must not be empty.
    const RectifierPreset& preset(const char* part) {
        for (const RectifierPreset& each : library.table.presets) {
            if (each.part == part) {
                return each;
            }
        }
        ADD_FAILURE() << part;
        return library.table.presets.front();
    }
    // The chain's messages, as the window shows them.
    QString chainMessages() {
        QStringList shown;
        // A limit's message is known by the word for its source, which is part of its text, and
        // only visible labels count. An empty result therefore means that no such message is on
        // view.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(text("источник"))) {
                shown.append(label->text());
            }
        }
        return shown.join('\n');
    }

    // Loaded by the test itself, so the limits and sources shown in the window are compared with
    // the preset data and not with the window's own copy.
    PresetLibrary library = loadPresetLibrary();
};

TEST_F(SupplyLimitsTest, AFirstCapacitorPastTheRectifiersLimitIsMarkedWithItsSource) {
    start(SupplyTemplate::CapacitorInput5U4GB);
    selectSection(0);
    QLineEdit* c1 = window->field(QStringLiteral("C1.value"));
    ASSERT_NE(c1, nullptr);
    // 5U4GB's sources give no largest first capacitor: nothing is said.
    ASSERT_FALSE(preset("5U4GB").maxInputCapacitance.has_value());
    type("C1.value", "100");
    EXPECT_TRUE(chainMessages().isEmpty()) << chainMessages().toStdString();
    EXPECT_TRUE(c1->toolTip().isEmpty());

    const RectifierPreset& limited = preset("5U4G");
    ASSERT_TRUE(limited.maxInputCapacitance.has_value());
    ASSERT_EQ(limited.maxInputCapacitance->value, 40.0);
    choosePart("5U4G");
    selectSection(0);
    // Looked up again after the part was changed and the section chosen anew, since the field's
    // earlier widget may have been replaced.
    c1 = window->field(QStringLiteral("C1.value"));
    const QString source = QString::fromStdString(limited.maxInputCapacitance->source);
    ASSERT_FALSE(source.isEmpty());
    // The message and the tooltip must each name the element, the value typed, the limit and the
    // source: here C1, 100, 40 and the preset's text.
    for (const QString& shown : {chainMessages(), c1->toolTip()}) {
        EXPECT_TRUE(shown.contains(QStringLiteral("C1"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("100"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("40"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(source)) << shown.toStdString();
    }
    // The rest still computes, and what was typed stays.
    EXPECT_TRUE(window->analysis().problems.empty());
    EXPECT_FALSE(window->analysis().nodes.empty());
    EXPECT_EQ(c1->text(), QStringLiteral("100"));

    // At the limit is within it.
    type("C1.value", "40");
    // The limit is inclusive: 40 typed against a limit of 40 clears both the message and the
    // tooltip.
    EXPECT_TRUE(chainMessages().isEmpty()) << chainMessages().toStdString();
    EXPECT_TRUE(c1->toolTip().isEmpty());
}

TEST_F(SupplyLimitsTest, AChargingPathBelowTheLeastResistanceIsMarkedAtTheWinding) {
    start(SupplyTemplate::CapacitorInput5U4GB);
    const RectifierPreset& limited = preset("5R4GY");
    ASSERT_TRUE(limited.minSupplyResistance.has_value());
    ASSERT_EQ(limited.minSupplyResistance->value, 250.0);
    // 90 ohm of winding and none at the anode, against the 250 the part asks for; and 40 uF
    // against its 4.
    choosePart("5R4GY");
    QLineEdit* winding = window->field(QStringLiteral("transformer.resistance"));
    const QString source = QString::fromStdString(limited.minSupplyResistance->source);
    const QString said = winding->toolTip();
    EXPECT_TRUE(said.contains(QStringLiteral("250"))) << said.toStdString();
    EXPECT_TRUE(said.contains(source)) << said.toStdString();
    // The chain's messages have to repeat the field's tooltip word for word, which lets the same
    // text be used below to check that the message has gone.
    EXPECT_TRUE(chainMessages().contains(said));
    EXPECT_TRUE(chainMessages().contains(QStringLiteral("C1:")));
    EXPECT_FALSE(window->analysis().nodes.empty());

    // 260 ohm of winding is above the 250 asked for, so that mark goes. C1 keeps its own, as 40 uF
    // is still over 4: the two limits are judged apart from each other.
    type("transformer.resistance", "260");
    EXPECT_TRUE(winding->toolTip().isEmpty()) << winding->toolTip().toStdString();
    EXPECT_FALSE(chainMessages().contains(said)) << chainMessages().toStdString();
    EXPECT_TRUE(chainMessages().contains(QStringLiteral("C1:")));
}

// The rectifier's preset values taken into the ratings at once, each with its source; one step,
// and the sources come back from the file.
TEST_F(SupplyLimitsTest, ThePresetsRatingsAreTakenWithTheirSources) {
    start(SupplyTemplate::CapacitorInput5U4GB);
    choosePart("5R4GY");
    showTab("Элементы");
    auto* take = window->findChild<QPushButton*>(QStringLiteral("supply.takePreset"));
    ASSERT_NE(take, nullptr);
    ASSERT_TRUE(take->isEnabled());
    const int steps = window->undoStack()->count();
    QTest::mouseClick(take, Qt::LeftButton);
    // However many ratings the preset gives, taking them is a single step, so one undo further
    // down removes them all along with their origins.
    EXPECT_EQ(window->undoStack()->count(), steps + 1);
    const StressKey input{StressKind::InputCapacitance, ""};
    const StressKey supply{StressKind::AnodeSupplyResistance, ""};
    ASSERT_EQ(window->design().ratings.count(input), 1U);
    EXPECT_EQ(window->design().ratings.at(input), "4");
    EXPECT_EQ(window->design().ratings.at(supply), "250");
    const RectifierPreset& limited = preset("5R4GY");
    ASSERT_EQ(window->design().ratingOrigins.count(input), 1U);
    EXPECT_EQ(window->design().ratingOrigins.at(input).source, limited.maxInputCapacitance->source);
    // The table shows where the value came from, and judges the 40 uF against it.
    const int row = ratings().rowOf(StressKind::InputCapacitance, "", StressSource::Formula);
    ASSERT_GE(row, 0);
    const QString from =
        ratings().data(ratings().index(row, ElementRatingsModel::kFrom)).toString();
    EXPECT_TRUE(from.contains(QStringLiteral("5R4GY"))) << from.toStdString();
    // The template's first capacitor is 40 uF and the rating just taken is 4, so the line is
    // judged exceeded without another edit.
    EXPECT_EQ(ratings().lines().at(static_cast<std::size_t>(row)).verdict, Verdict::Exceeded);

    const SupplyDesign taken = window->design();
    ratingsView()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ratingsView()->hasFocus(); }));
    QTest::keyClick(ratingsView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window->design().ratingOrigins.empty());
    EXPECT_TRUE(window->design().ratings.empty());
    QTest::keyClick(ratingsView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->design(), taken);

    main.OnSaveProject();
    // Another template is loaded between saving and opening, so the ratings and origins checked
    // below can only have come from the file.
    start(SupplyTemplate::ChokeInputGZ34);
    ASSERT_TRUE(main.openProject(answers.path));
    EXPECT_EQ(window->design().ratings, taken.ratings);
    EXPECT_EQ(window->design().ratingOrigins, taken.ratingOrigins);
    ASSERT_NE(ratings().ratings().find(input), nullptr);
    ASSERT_TRUE(ratings().ratings().find(input)->from.has_value());
    EXPECT_EQ(ratings().ratings().find(input)->from->part, "5R4GY");
}

// A part from the catalogue, by keys in its list: each value the row gives replaces the builder's,
// each it leaves empty stays; its source is shown; one step, undone by the keys.
class SupplyCatalogueTest : public SupplyTabsTest {
protected:
    // Clicks `button` and takes the row whose part is `part` in the list it opens, by keys.
    void pick(QPushButton* button, const char* part) {
        ASSERT_NE(button, nullptr);
        bool taken = false;
        // Set up before the click, because a modal dialog runs its own event loop and the click
        // may not return until it is closed. An ASSERT in here leaves only the callback: `taken`
        // then stays false and the wait at the end fails.
        test::onNextModal([&](QWidget* dialog) {
            ASSERT_NE(dialog, nullptr);
            auto* table = dialog->findChild<QTableWidget*>();
            ASSERT_NE(table, nullptr);
            int target = -1;
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 0)->text() == QString::fromLatin1(part)) {
                    target = row;
                }
            }
            ASSERT_GE(target, 0) << part;
            table->setFocus();
            // Only Down is pressed, so the wanted part must lie at or below the row the list opens
            // on. The check on the row stops the loop at the end of the list.
            while (table->currentRow() != target) {
                const int before = table->currentRow();
                QTest::keyClick(table, Qt::Key_Down);
                ASSERT_NE(table->currentRow(), before);
            }
            QTest::keyClick(table, Qt::Key_Return);
            taken = true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return taken; }));
    }
    // The keys go to the mains voltage field, which does not belong to the part being picked.
    // Nothing has been typed in it, so Ctrl+Z there has to undo the window's last step and not
    // text of the field.
    void undoByKey() {
        QTest::keyClick(window->field(QStringLiteral("mains.voltage")), Qt::Key_Z,
                        Qt::ControlModifier);
    }
    void redoByKey() {
        QTest::keyClick(window->field(QStringLiteral("mains.voltage")), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Null when no visible label holds the words. The tests use it both ways, to see that a source
    // is shown and that it has gone.
    QLabel* labelWith(const QString& words) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(words)) {
                return label;
            }
        }
        return nullptr;
    }
};

TEST_F(SupplyCatalogueTest, ATransformerFillsWhatItsRowGivesAndKeepsTheRest) {
    start(SupplyTemplate::CapacitorInput5U4GB);
    const SupplyDesign before = window->design();
    const int steps = window->undoStack()->count();
    pick(window->findChild<QPushButton*>(QStringLiteral("transformer.catalogue")), "XPWR057");
    EXPECT_EQ(window->undoStack()->count(), steps + 1);
    const SupplyCircuit& circuit = window->design().circuit;
    // "420 CT" does not say whether per half: the half-winding stays the builder's, as does the
    // resistance the row leaves empty.
    EXPECT_EQ(circuit.mains.halfWindingVoltage, before.circuit.mains.halfWindingVoltage);
    EXPECT_EQ(circuit.transformer.halfWinding.resistance,
              before.circuit.transformer.halfWinding.resistance);
    // The circuit holds amperes and the field shows milliamperes: 0.12 in the design reads as 120
    // in the window.
    EXPECT_EQ(circuit.transformer.ratedRmsCurrent, 0.12);
    EXPECT_EQ(window->field(QStringLiteral("transformer.current"))->text(), QStringLiteral("120"));
    ASSERT_EQ(circuit.transformer.heaters.size(), 2U);
    EXPECT_EQ(circuit.transformer.heaters[1].voltage, 6.3);
    EXPECT_EQ(circuit.transformer.heaters[1].current, 4.0);
    EXPECT_NE(labelWith(QStringLiteral("voretaq7/theremin:BOM.txt")), nullptr);

    undoByKey();
    EXPECT_EQ(window->design(), before);
    EXPECT_EQ(labelWith(QStringLiteral("voretaq7/theremin:BOM.txt")), nullptr);
    redoByKey();
    EXPECT_EQ(window->design().circuit.transformer.ratedRmsCurrent, 0.12);
    EXPECT_NE(labelWith(QStringLiteral("XPWR057")), nullptr);

    // The file keeps which row it was: reopened, the source is shown again.
    const SupplyDesign picked = window->design();
    main.OnSaveProject();
    start(SupplyTemplate::ChokeInputGZ34);
    // With another template loaded the source must be gone, so its return after the file is opened
    // shows that the choice of row was saved.
    EXPECT_EQ(labelWith(QStringLiteral("voretaq7/theremin:BOM.txt")), nullptr);
    ASSERT_TRUE(main.openProject(answers.path));
    EXPECT_EQ(window->design().transformerPart, picked.transformerPart);
    EXPECT_NE(labelWith(QStringLiteral("voretaq7/theremin:BOM.txt")), nullptr);
}

TEST_F(SupplyCatalogueTest, AChokeFillsItsInductanceResistanceAndRatedCurrent) {
    start(SupplyTemplate::CapacitorInput5U4GB);
    selectSection(1);
    const SupplyDesign before = window->design();
    pick(window->findChild<QPushButton*>(QStringLiteral("L1.catalogue")), "159P");
    // A reference into the design as it stands after the pick. It is not used past the undo below,
    // which may replace the chain it points into.
    const ChainElement& l1 = window->design().circuit.chain[1];
    ASSERT_EQ(l1.name, "L1");
    EXPECT_EQ(l1.value, 10.0);
    EXPECT_EQ(l1.resistance, 155.0);
    EXPECT_EQ(window->field(QStringLiteral("L1.resistance"))->text(), QStringLiteral("155"));
    const StressKey rated{StressKind::ChokeDcCurrent, "L1"};
    // The choke's rated current goes among the ratings, as text under the stress and the element's
    // name, while its inductance and resistance go into the element itself.
    ASSERT_EQ(window->design().ratings.count(rated), 1U);
    EXPECT_EQ(window->design().ratings.at(rated), "0.125");
    EXPECT_EQ(ratings().ratings().find(rated)->text, "0.125");
    QLabel* source = window->findChild<QLabel*>(QStringLiteral("L1.source"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->text().contains(QStringLiteral("159P")));
    EXPECT_TRUE(source->text().contains(QStringLiteral("joaocolombari/Sonya")));

    undoByKey();
    EXPECT_EQ(window->design(), before);
    // The field is looked up again and must show the template's 150 ohm in place of the
    // catalogue's 155, so the undo has reached the window as well as the design.
    EXPECT_EQ(window->field(QStringLiteral("L1.resistance"))->text(), QStringLiteral("150"));
    // The section's old fields go once the event loop is idle.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->findChild<QLabel*>(QStringLiteral("L1.source")) == nullptr; }));
}

}  // namespace
}  // namespace kivet
