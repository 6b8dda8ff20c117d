// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <optional>

#include "app/main_window_qt.h"
#include "filter/filter_ids.h"
#include "ratings/part_ratings_window_qt.h"
#include "ratings/ratings_design.h"
#include "resources/control_ids.h"
#include "simulation/simulation_runner_qt.h"
#include "simulation/simulation_window_qt.h"
#include "supply/spice_engine.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// The simulation and ratings windows of one design, opened the way a user opens them, show
// the results of the same runs, whichever of them asked for the runs.

constexpr int kRunTimeout = 60000;  // ms; a loaded machine may be slow, a hang is not

struct Design {
    const char* name;
    const char* inductance;  // typed into the main window; nullptr keeps the default
    RectifierModelKind model;
    bool transformer;  // the transformer's resistance and leakage typed into the ratings
};

// Uo as the ratings window states it from its simulation, or nothing.
std::optional<double> ratingsUo(const PartRatingsWindow& window) {
    static const QRegularExpression uo(QStringLiteral("Uo по моделированию: ([0-9.]+)"));
    const QRegularExpressionMatch match = uo.match(window.dropLabel()->text());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toDouble();
}

class SharedSimulationTest : public ::testing::TestWithParam<Design> {};

TEST_P(SharedSimulationTest, BothWindowsShowTheNumbersOfOneSetOfRuns) {
    const Design& design = GetParam();
    DesignState state;
    CKivetDlg main{state};
    ASSERT_TRUE(test::activate(&main));
    if (design.inductance != nullptr) {
        QLineEdit* field = main.edit(kInductanceEdit);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromUtf8(design.inductance));
    }
    QTest::mouseClick(main.button(kSimulationButton), Qt::LeftButton);
    auto* simulation = main.findChild<SimulationWindow*>();
    ASSERT_NE(simulation, nullptr);
    QTest::mouseClick(simulation->ratingsButton(), Qt::LeftButton);
    PartRatingsWindow* ratings = main.partRatingsWindow();
    ASSERT_NE(ratings, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ratings->isVisible(); }));
    ASSERT_TRUE(test::activate(ratings));
    // The one runner: neither window has one of its own.
    ASSERT_EQ(simulation->runner(), ratings->runner());

    QRadioButton* model = ratings->modelButton(design.model);
    model->setFocus();
    QTest::keyClick(model, Qt::Key_Space);
    ASSERT_EQ(main.document().ratings().rectifier.kind, design.model);
    if (design.transformer) {
        test::typeInto(ratings->ratingEdit(RatingId::SecondaryResistance), QStringLiteral("40"));
        test::typeInto(ratings->ratingEdit(RatingId::LeakageInductance), QStringLiteral("0.02"));
        ASSERT_FALSE(halfWinding(main.document().ratings().ratings).empty());
    }

    // Asked for from either window, one sequence serves both.
    for (QPushButton* asking : {ratings->simulateButton(), simulation->runButton()}) {
        SCOPED_TRACE(asking == ratings->simulateButton() ? "ratings asked" : "simulation asked");
        if (ratings->hasSimulation()) {
            // Another R and back drops the last run's stresses: what the ratings show next
            // comes of the next run.
            QLineEdit* resistance = main.edit(kResistanceEdit);
            const QString typed = resistance->text();
            for (const QString& keys : {QStringLiteral("151"), typed}) {
                resistance->setFocus();
                QTest::keyClick(resistance, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(resistance, Qt::Key_Delete);
                QTest::keyClicks(resistance, keys);
            }
            ASSERT_FALSE(ratings->hasSimulation());
        }
        const int before = SpiceEngine::runCount();
        QTest::mouseClick(asking, Qt::LeftButton);
        ASSERT_TRUE(simulation->running());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, kRunTimeout));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ratings->simulationRunning(); }, kRunTimeout));
        ASSERT_TRUE(ratings->hasSimulation()) << ratings->simulationStatus()->text().toStdString();
        const auto& quiescent = simulation->result(SupplyRunKind::Quiescent);
        ASSERT_NE(quiescent, nullptr);
        ASSERT_TRUE(quiescent->measured());
        // Each run of the sequence ran once: none for the other window.
        SupplySimulationOptions asked;
        if (asking == simulation->runButton()) {
            asked.noLoad = simulation->noLoadBox()->isChecked();
        }
        EXPECT_EQ(SpiceEngine::runCount() - before, static_cast<int>(chosenRuns(asked).size()));
        // The same Uo, and the ratings' stated Uo is the simulation window's, to its digits.
        const std::optional<double> uo = ratingsUo(*ratings);
        ASSERT_TRUE(uo.has_value()) << ratings->dropLabel()->text().toStdString();
        EXPECT_NEAR(*uo, quiescent->measurements.outputVoltage, 0.05);
        // Uo is the one number both windows state of the same run. The valve currents only
        // look alike: the ratings take the highest over the runs (the peak anode current of the
        // harmonic run, say), the simulation window the quiescent run's own.
        // Both ran the design's model: the simulation window says the calculation differs.
        const bool exact = design.model == RectifierModelKind::Ideal && !design.transformer;
        EXPECT_EQ(simulation->notesLabel()->text().contains(QStringLiteral("всё R")), !exact)
            << simulation->notesLabel()->text().toStdString();
        EXPECT_TRUE(simulation->notesLabel()->text().contains(QStringLiteral("«Расчёт»")));
    }
}

// Closing the simulation window ends the runs it asked for, not those the ratings asked for.
TEST_F(SharedSimulationTest, ClosingTheSimulationWindowLeavesTheRatingsRunsGoing) {
    DesignState state;
    CKivetDlg main{state};
    ASSERT_TRUE(test::activate(&main));
    QTest::mouseClick(main.button(kSimulationButton), Qt::LeftButton);
    auto* simulation = main.findChild<SimulationWindow*>();
    ASSERT_NE(simulation, nullptr);
    QTest::mouseClick(simulation->ratingsButton(), Qt::LeftButton);
    PartRatingsWindow* ratings = main.partRatingsWindow();
    ASSERT_NE(ratings, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ratings->isVisible(); }));

    QTest::mouseClick(ratings->simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(ratings->simulationRunning());
    ASSERT_TRUE(simulation->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ratings->simulationRunning(); }, kRunTimeout));
    EXPECT_TRUE(ratings->hasSimulation()) << ratings->simulationStatus()->text().toStdString();

    // Its own runs end with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, kRunTimeout));
    ASSERT_FALSE(simulation->isVisible());
    main.OnSimulation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return simulation->isVisible(); }));
    QTest::mouseClick(simulation->runButton(), Qt::LeftButton);
    ASSERT_TRUE(simulation->running());
    ASSERT_TRUE(simulation->close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !simulation->running(); }, kRunTimeout));
    EXPECT_FALSE(ratings->simulationRunning());
    EXPECT_TRUE(simulation->statusLabel()->text().contains(QStringLiteral("прервано")))
        << simulation->statusLabel()->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SharedSimulationTest,
    ::testing::Values(Design{"Default", nullptr, RectifierModelKind::Ideal, false},
                      Design{"CutOff", "0.5", RectifierModelKind::Ideal, false},
                      Design{"IdealWithTransformer", nullptr, RectifierModelKind::Ideal, true},
                      Design{"ValveLaw", nullptr, RectifierModelKind::ValveLaw, false},
                      Design{"ValveLawWithTransformer", nullptr, RectifierModelKind::ValveLaw,
                             true},
                      Design{"Silicon", nullptr, RectifierModelKind::Silicon, true}),
    [](const ::testing::TestParamInfo<Design>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kivet
