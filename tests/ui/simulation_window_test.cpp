// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_window_qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <future>
#include <memory>
#include <string>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "ratings/part_ratings_window_qt.h"
#include "resources/control_ids.h"
#include "simulation/simulation_runner_qt.h"
#include "state/field_text.h"
#include "supply/spice_engine.h"
#include "ui/chart_view_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// The simulation window driven the way a user drives it: opened from the main window, with the
// design typed into the main window's fields, and real simulations behind every run.

constexpr int kRunTimeout = 60000;  // ms; a loaded machine may be slow, a hang is not

struct Row {
    std::string calculated;
    std::string simulated;
    std::string difference;
};

class SimulationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.move(20, 20);
        ASSERT_TRUE(test::activate(&main));
    }

    // Opens the window with a real click on the main window's button.
    SimulationWindow* open() {
        QTest::mouseClick(main.button(kSimulationButton), Qt::LeftButton);
        auto* window = main.findChild<SimulationWindow*>();
        if (window != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }

    // Replaces a main-window field's text by typing, one keystroke at a time.
    void typeInMain(int id, const QString& keys) {
        QLineEdit* field = main.edit(id);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
    }

    static void typeIn(QLineEdit* field, const QString& keys) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
    }

    // Sets what is simulated: the time limit of each run and whether the no-load run is wanted.
    static void chooseRuns(SimulationWindow& window, const QString& limit, bool noLoad) {
        typeIn(window.timeLimitEdit(), limit);
        if (window.noLoadBox()->isChecked() != noLoad) {
            QTest::mouseClick(window.noLoadBox(), Qt::LeftButton, {},
                              QPoint(6, window.noLoadBox()->height() / 2));
        }
        ASSERT_EQ(window.noLoadBox()->isChecked(), noLoad);
    }

    static bool runToEnd(SimulationWindow& window) {
        QTest::mouseClick(window.runButton(), Qt::LeftButton);
        if (!window.running()) {
            return false;
        }
        return QTest::qWaitFor([&] { return !window.running(); }, kRunTimeout);
    }

    // The table's row whose quantity starts with `name`.
    static Row row(const SimulationWindow& window, const QString& name) {
        const QAbstractItemModel* table = window.table()->model();
        const auto cell = [table](int r, int column) {
            return table->index(r, column).data().toString().toStdString();
        };
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->index(r, 0).data().toString().startsWith(name)) {
                return {cell(r, 1), cell(r, 2), cell(r, 3)};
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }

    // Read the way the application reads numbers, whatever the locale.
    static double number(const std::string& text) { return parseFieldNumber(text); }

    DesignState state;
    CKivetDlg main{state};
};

TEST_F(SimulationWindowTest, OpensFromTheButtonAndTheWindowMenuBesideAUsableMainWindow) {
    // Nothing of it exists before it is first asked for.
    EXPECT_EQ(main.findChild<SimulationWindow*>(), nullptr);
    EXPECT_EQ(main.button(kSimulationButton)->text(), QStringLiteral("Моделирование"));

    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Моделирование"));
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), &main);
    // The main window still takes input, and what is typed there reaches the window.
    typeInMain(kInductanceEdit, QStringLiteral("8"));
    EXPECT_EQ(state.inductance, 8.0f);

    window->close();
    ASSERT_FALSE(window->isVisible());
#ifndef Q_OS_WIN
    const QList<QAction*> items = main.windowMenu()->actions();
    qsizetype at = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->text() == QStringLiteral("&Моделирование")) {
            at = i;
        }
    }
    ASSERT_GE(at, 0);
    // Before the separator that leads to the About item.
    ASSERT_LT(at + 1, items.size());
    EXPECT_TRUE(items[at + 1]->isSeparator());
    items[at]->trigger();
    EXPECT_TRUE(window->isVisible());
#endif
    // Opened again, it is the same window.
    QTest::mouseClick(main.button(kSimulationButton), Qt::LeftButton);
    EXPECT_EQ(main.findChildren<SimulationWindow*>().size(), 1);
}

TEST_F(SimulationWindowTest, TheHarmonicFrequencyIsTheMostDangerousOneUnlessThereIsNone) {
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    // The default design has no resonant rise: the frequency is the user's, 10 Hz to begin with.
    EXPECT_TRUE(window->dangerousFrequencyBox()->isChecked());
    EXPECT_FALSE(window->frequencyEdit()->isReadOnly());
    EXPECT_EQ(window->frequencyEdit()->text(), QStringLiteral("10"));
    typeIn(window->frequencyEdit(), QStringLiteral("12.5"));

    // An underdamped filter: the analysis finds 4.91 Hz, and the field follows the main window.
    typeInMain(kInductanceEdit, QStringLiteral("10"));
    typeInMain(kCapacitanceEdit, QStringLiteral("100"));
    typeInMain(kResistanceEdit, QStringLiteral("100"));
    ASSERT_EQ(main.edit(kDangerousFrequencyText)->text(), QStringLiteral("4.91"));
    EXPECT_EQ(window->frequencyEdit()->text(), QStringLiteral("4.91"));
    EXPECT_TRUE(window->frequencyEdit()->isReadOnly());

    // Unticked, the typed value is back.
    window->dangerousFrequencyBox()->click();
    EXPECT_EQ(window->frequencyEdit()->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(window->frequencyEdit()->isReadOnly());
}

// With C or L zero the analysis has no resonance to name: the field keeps the user's frequency
// and says why, never a frequency of "inf".
TEST_F(SimulationWindowTest, WithoutAResonanceTheFrequencyIsTheUsers) {
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    typeIn(window->frequencyEdit(), QStringLiteral("12.5"));
    for (const int field : {kCapacitanceEdit, kInductanceEdit}) {
        state = DesignState{};
        typeInMain(field, QStringLiteral("0"));
        EXPECT_EQ(window->frequencyEdit()->text(), QStringLiteral("12.5"));
        EXPECT_FALSE(window->frequencyEdit()->isReadOnly());
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("inf")))
                << label->text().toStdString();
        }
    }
}

// An engine that is slow to start its thread (it may take seconds when the library misbehaves)
// does not hold the window: «Прервать» ends the wait at once.
TEST_F(SimulationWindowTest, CancelEndsTheWaitForAnEngineThatIsStarting) {
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    window->runner()->setSequence([released](DesignState, const SupplySimulationOptions&) {
        released.wait();  // never heard from, like an engine whose thread has not started
        return SupplySimulation{};
    });
    QTest::mouseClick(window->runButton(), Qt::LeftButton);
    ASSERT_TRUE(window->running());
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    // Bounded well below the engine's own ten seconds, yet far above a busy machine's delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, 5000));
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Моделирование прервано."));
    EXPECT_TRUE(window->runButton()->isEnabled());
    EXPECT_FALSE(window->cancelButton()->isEnabled());
    release.set_value();
}

TEST_F(SimulationWindowTest, TheDefaultDesignConfirmsTheCalculatedUoAndRipple) {
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    chooseRuns(*window, QStringLiteral("20"), false);
    ASSERT_TRUE(runToEnd(*window));
    EXPECT_TRUE(window->statusLabel()->text().startsWith(QStringLiteral("Моделирование закончено")))
        << window->statusLabel()->text().toStdString();
    EXPECT_EQ(window->progressBar()->value(), window->progressBar()->maximum());
    EXPECT_TRUE(window->runButton()->isEnabled());
    EXPECT_FALSE(window->cancelButton()->isEnabled());

    const Row uo = row(*window, QStringLiteral("Uo, В"));
    EXPECT_EQ(uo.calculated, "330.00");
    EXPECT_NEAR(number(uo.simulated), 330.0, 0.5);
    EXPECT_EQ(uo.difference, "+0.03 %");
    const Row ripple = row(*window, QStringLiteral("Пульсации от пика"));
    EXPECT_EQ(ripple.calculated, "108.520");
    EXPECT_NEAR(number(ripple.simulated), 108.52, 0.02 * 108.52);
    const Row rms = row(*window, QStringLiteral("Пульсации, эффективное"));
    EXPECT_EQ(rms.calculated, "38.368");
    EXPECT_NEAR(number(rms.simulated), 38.368, 0.01 * 38.368);
    EXPECT_EQ(row(*window, QStringLiteral("Отсечка тока")).difference, "совпадает");
    // What only the time domain shows: the surge of charging the empty capacitor.
    EXPECT_GT(number(row(*window, QStringLiteral("Бросок тока вентиля")).simulated), 1000.0);
    EXPECT_FALSE(window->chokeCurrentLabel()->isVisible());
    EXPECT_FALSE(window->staleLabel()->isVisible());

    // Bmax and Bmin are compared at the run's own 10 Hz, like with like.
    for (const char* induction : {"Bmax", "Bmin"}) {
        const std::string difference = row(*window, QString::fromUtf8(induction)).difference;
        EXPECT_LT(std::fabs(number(difference.substr(0, difference.find(' ')))), 1.0)
            << induction << " " << difference;
    }

    // The plot shows the quiescent run from switch-on, reduced to what a screen can show.
    ChartView* chart = window->chart();
    ASSERT_EQ(chart->curveCount(), 2);
    EXPECT_EQ(chart->xRange().first, 0.0);
    EXPECT_GT(chart->xRange().second, 2.0);
    EXPECT_LT(chart->drawnPointCount(0), 20000);
    const std::vector<double> settled = chart->valuesAt(chart->xRange().second * 0.99);
    EXPECT_NEAR(settled[0], 330.0, 1.0);
    EXPECT_NEAR(settled[1], 200.0, 60.0);  // mA: Io and its ripple

    // The engine's own output is kept behind a fold.
    EXPECT_FALSE(window->log()->isVisible());
    QTest::mouseClick(window->logToggle(), Qt::LeftButton);
    EXPECT_TRUE(window->log()->isVisible());
    EXPECT_FALSE(window->log()->toPlainText().isEmpty());

    // A change of the record afterwards is pointed out, and the table keeps comparing the
    // simulation with the analysis of the data it was made of.
    typeInMain(kResistanceEdit, QStringLiteral("100"));
    ASSERT_EQ(main.edit(kDcVoltageText)->text(), QStringLiteral(" 340.00  "));
    EXPECT_TRUE(window->staleLabel()->isVisible());
    EXPECT_EQ(row(*window, QStringLiteral("Uo, В")).calculated, "330.00");
    typeInMain(kResistanceEdit, QStringLiteral("150"));
    EXPECT_FALSE(window->staleLabel()->isVisible());
}

TEST_F(SimulationWindowTest, WhereTheChokeCurrentStopsTheTableSaysTheCalculationDoesNotApply) {
    typeInMain(kInductanceEdit, QStringLiteral("0.5"));
    ASSERT_EQ(main.edit(kVerdictText)->text().toStdString(), kVerdictCutOff);
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    chooseRuns(*window, QStringLiteral("2"), false);
    ASSERT_TRUE(runToEnd(*window));

    const Row uo = row(*window, QStringLiteral("Uo, В"));
    EXPECT_EQ(uo.calculated, "330.00");
    EXPECT_GT(number(uo.simulated), 1.2 * 330.0);
    EXPECT_EQ(uo.difference, "расчёт неприменим");
    EXPECT_EQ(row(*window, QStringLiteral("Пульсации от пика")).difference, "расчёт неприменим");
    const Row cutOff = row(*window, QStringLiteral("Отсечка тока"));
    EXPECT_EQ(cutOff.calculated, "да");
    EXPECT_EQ(cutOff.simulated.rfind("да: при токе покоя", 0), 0u) << cutOff.simulated;
    EXPECT_EQ(cutOff.difference, "совпадает");
    EXPECT_TRUE(window->chokeCurrentLabel()->isVisible());
    EXPECT_TRUE(window->chokeCurrentLabel()->text().startsWith(
        QStringLiteral("Ток дросселя прерывается: расчётные значения здесь неприменимы")));
}

TEST_F(SimulationWindowTest, CancelEndsARunAndTheWindowIsReadyAgain) {
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    chooseRuns(*window, QStringLiteral("20"), true);
    QTest::mouseClick(window->runButton(), Qt::LeftButton);
    ASSERT_TRUE(window->running());
    EXPECT_FALSE(window->runButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->progressBar()->value() > 0; }, kRunTimeout));

    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, kRunTimeout));
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Моделирование прервано."));
    EXPECT_TRUE(window->runButton()->isEnabled());
    EXPECT_FALSE(window->cancelButton()->isEnabled());
    // What was computed up to then is still plotted.
    EXPECT_EQ(window->chart()->curveCount(), 2);

    // The next run works.
    chooseRuns(*window, QStringLiteral("0.3"), false);
    ASSERT_TRUE(runToEnd(*window));
    EXPECT_NE(row(*window, QStringLiteral("Uo, В")).simulated, "—");
}

// What the plot last put on the screen, against what painting it afresh gives now.
bool chartOnScreenIsCurrent(SimulationWindow& window) {
    QWidget* canvas = window.chart()->plotWidget();
    const QRect area(canvas->mapTo(&window, QPoint(0, 0)), canvas->size());
    const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage().copy(area);
    const QImage current = canvas->grab().toImage();
    return onScreen.convertToFormat(QImage::Format_RGB32) ==
           current.convertToFormat(QImage::Format_RGB32);
}

// The partial trace of a cancelled run arrives with nothing else that moves the layout: its
// vertical axes, which the plot draws beside the chart's own items, must still reach the screen.
TEST_F(SimulationWindowTest, ACancelledRunsTraceIsDrawnWithItsAxes) {
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    chooseRuns(*window, QStringLiteral("20"), true);
    QTest::mouseClick(window->runButton(), Qt::LeftButton);
    ASSERT_TRUE(window->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->progressBar()->value() > 0; }, kRunTimeout));
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, kRunTimeout));
    ASSERT_EQ(window->chart()->curveCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chartOnScreenIsCurrent(*window); }));
}

// The frequency and the time limit are fields of a window kivet adds: a text that is not a number
// as a whole is refused, never read up to where it stops being one ("7,5" as 7). A frequency the
// field accepts runs with the default limit.
TEST_F(SimulationWindowTest, TheFrequencyAndTheLimitMustBeNumbers) {
    const struct {
        const char* frequency;
        const char* limit;
        const char* message;  // empty: the run starts
    } cases[] = {
        {"7,5", "20", "Частота гармоники тока должна быть конечной и положительной"},
        {"7.5Hz", "20", "Частота гармоники тока должна быть конечной и положительной"},
        {"", "20", "Частота гармоники тока должна быть конечной и положительной"},
        {"7.5", "20,5", "Время моделирования должно быть конечным и положительным"},
        {"1e300", "20",
         "Частота гармоники тока слишком высока для моделирования: не более "
         "12500 Гц"},
        {" 7.5 ", "0.5", ""},
        {"50", "20", ""},
        {"5e3", "20", ""},
    };
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->dangerousFrequencyBox(), Qt::LeftButton, {},
                      QPoint(6, window->dangerousFrequencyBox()->height() / 2));
    ASSERT_FALSE(window->dangerousFrequencyBox()->isChecked());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        typeIn(window->frequencyEdit(), QString::fromUtf8(c.frequency));
        typeIn(window->timeLimitEdit(), QString::fromUtf8(c.limit));
        QTest::mouseClick(window->runButton(), Qt::LeftButton);
        if (*c.message != '\0') {
            EXPECT_FALSE(window->running());
            EXPECT_EQ(window->statusLabel()->text(),
                      QStringLiteral("Моделирование невозможно: ") + QString::fromUtf8(c.message));
            continue;
        }
        ASSERT_TRUE(window->running()) << window->statusLabel()->text().toStdString();
        // Where the steps end a run before its limit, the window says where.
        QString shown;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            shown += label->text() + QLatin1Char('\n');
        }
        EXPECT_EQ(shown.contains(QStringLiteral("Предел времени: прогон «с гармоникой 5000.00 Гц» "
                                                "идёт не дольше 0.25 с")),
                  std::string(c.frequency) == "5e3");
        EXPECT_EQ(shown.contains(QStringLiteral("Предел времени: ")),
                  std::string(c.frequency) == "5e3");
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, kRunTimeout));
    }
}

TEST_F(SimulationWindowTest, InputsThatCannotBeSimulatedGiveTheMessageAndNoRun) {
    struct Case {
        const char* name;
        int mainField;  // 0: none
        const char* mainText;
        const char* limit;
        const char* message;
    };
    const Case cases[] = {
        {"zero inductance", kInductanceEdit, "0", "20",
         "Индуктивность L должна быть конечной и положительной"},
        {"no time limit", 0, "", "abc", "Время моделирования должно быть конечным и положительным"},
        {"negative capacitance", kCapacitanceEdit, "-1600", "20",
         "Ёмкость C должна быть конечной и положительной"},
        {"no resistance", kResistanceEdit, "0", "20",
         "Сопротивление R слишком мало: с R меньше 0.001 Ом решатель не может сделать шаг. "
         "Задайте сопротивление обмотки, вентиля и дросселя"},
        {"a nanosecond", 0, "", "1e-9",
         "Предел времени слишком мал: не менее 0.1 с, пяти периодов сети"},
    };
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    const int loads = SpiceEngine::instance().loadCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = DesignState{};
        if (c.mainField != 0) {
            typeInMain(c.mainField, QString::fromUtf8(c.mainText));
        }
        typeIn(window->timeLimitEdit(), QString::fromUtf8(c.limit));
        QTest::mouseClick(window->runButton(), Qt::LeftButton);
        EXPECT_FALSE(window->running());
        EXPECT_EQ(window->statusLabel()->text(),
                  QStringLiteral("Моделирование невозможно: ") + QString::fromUtf8(c.message));
        EXPECT_TRUE(window->runButton()->isEnabled());
    }
    EXPECT_EQ(SpiceEngine::instance().loadCount(), loads);
}

TEST_F(SimulationWindowTest, AnEngineErrorGivesItsMessageAndTheNextRunWorks) {
    // Valid numbers, but 1e30 V makes ngspice give up at its first step.
    typeInMain(kVoltageEdit, QStringLiteral("1e30"));
    SimulationWindow* window = open();
    ASSERT_NE(window, nullptr);
    chooseRuns(*window, QStringLiteral("0.3"), false);
    ASSERT_TRUE(runToEnd(*window));
    // What happened and its likely cause in the user's words; the engine's own in its log.
    const QString status = window->statusLabel()->text();
    EXPECT_TRUE(status.startsWith(
        QStringLiteral("Ошибка моделирования (при токе покоя): ngspice остановил прогон на t = ")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Вероятная причина")));
    EXPECT_FALSE(status.contains(QStringLiteral("Timestep"), Qt::CaseInsensitive))
        << status.toStdString();
    EXPECT_TRUE(window->log()->toPlainText().contains(QStringLiteral("Timestep too small"),
                                                      Qt::CaseInsensitive));
    EXPECT_EQ(row(*window, QStringLiteral("Uo, В")).simulated, "—");
    EXPECT_TRUE(window->runButton()->isEnabled());

    typeInMain(kVoltageEdit, QStringLiteral("400"));
    ASSERT_TRUE(runToEnd(*window));
    EXPECT_TRUE(
        window->statusLabel()->text().startsWith(QStringLiteral("Моделирование закончено")));
    EXPECT_NE(row(*window, QStringLiteral("Uo, В")).simulated, "—");
}

TEST(SimulationWindowParts, ItsButtonOpensThePartRatingsWindowOfTheDesign) {
    DesignState state;
    auto main = std::make_unique<CKivetDlg>(state);
    ASSERT_TRUE(test::activate(main.get()));
    QTest::mouseClick(main->button(kSimulationButton), Qt::LeftButton);
    auto* window = main->findChild<SimulationWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(main->partRatingsWindow(), nullptr);
    QTest::mouseClick(window->ratingsButton(), Qt::LeftButton);
    ASSERT_NE(main->partRatingsWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->partRatingsWindow()->isVisible(); }));
    // The same window as the main window's menu opens.
    main->OnPartRatings();
    EXPECT_EQ(main->findChildren<PartRatingsWindow*>().size(), 1);
}

TEST(SimulationWindowLifetime, ClosingOrDestroyingItDuringARunNeitherHangsNorCrashes) {
    DesignState state;
    auto main = std::make_unique<CKivetDlg>(state);
    ASSERT_TRUE(test::activate(main.get()));
    QTest::mouseClick(main->button(kSimulationButton), Qt::LeftButton);
    auto* window = main->findChild<SimulationWindow*>();
    ASSERT_NE(window, nullptr);

    // Closing cancels.
    window->runButton()->click();
    ASSERT_TRUE(window->running());
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->running(); }, kRunTimeout));
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Моделирование прервано."));

    // The application ending while a run goes on: the main window and its children go at once.
    window->show();
    window->runButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->progressBar()->value() > 0; }, kRunTimeout));
    main.reset();
    EXPECT_FALSE(SpiceEngine::instance().running());
    test::flushEvents();
}

}  // namespace
}  // namespace kivet
