// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_ratings_window_qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;
using test::typeInto;

class PartRatingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never the user's own parts file, nor one another test process writes at the same
        // time: a data folder of this test's own.
        ASSERT_TRUE(dataHome_.isValid());
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
        analyseFilter(record_);
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previousDataHome_); }

    QString cell(PartRatingsWindow& window, StressId stress, StressSource source, int column) {
        const int row = window.rowOf(stress, source);
        EXPECT_GE(row, 0);
        QTableWidgetItem* item = row >= 0 ? window.table()->item(row, column) : nullptr;
        return item != nullptr ? item->text() : QString();
    }

    QTemporaryDir dataHome_;
    QByteArray previousDataHome_;
    DesignState record_;
    RatingsDesign design_;
};

// The default design by hand (U = 400 V, Io = 0.2 A): 2 sqrt 2 U = 1131.4 V against the peak
// inverse voltage, U sqrt 2 = 565.7 V against the capacitor, Io against the DC currents, the
// choke's ripple of 54.5 mA peak: 254.5 mA peak anode current, 38.6 mA RMS in the capacitor,
// sqrt((Io^2 + 38.6 mA^2) / 2) = 144.0 mA in each half-winding.
TEST_F(PartRatingsWindowTest, TypedRatingsGiveTheVerdictsKnownByHand) {
    struct Case {
        RatingId rating;
        StressId stress;
        const char* typed;
        const char* verdict;
        const char* margin;
    };
    const Case cases[] = {
        {RatingId::PeakInverseVoltage, StressId::ReverseVoltage, "1550", "в пределах", "27.0"},
        {RatingId::PeakInverseVoltage, StressId::ReverseVoltage, "1200", "близко к пределу", "5.7"},
        {RatingId::PeakInverseVoltage, StressId::ReverseVoltage, "1000", "превышено", "-13.1"},
        {RatingId::PeakAnodeCurrent, StressId::PeakAnodeCurrent, "1", "в пределах", "74.5"},
        {RatingId::PeakAnodeCurrent, StressId::PeakAnodeCurrent, "0.27", "близко к пределу", "5.7"},
        {RatingId::PeakAnodeCurrent, StressId::PeakAnodeCurrent, "0.25", "превышено", "-1.8"},
        {RatingId::DcOutputCurrent, StressId::DcOutputCurrent, "0.265", "в пределах", "24.5"},
        {RatingId::DcOutputCurrent, StressId::DcOutputCurrent, "0.21", "близко к пределу", "4.8"},
        {RatingId::DcOutputCurrent, StressId::DcOutputCurrent, "0.15", "превышено", "-33.3"},
        {RatingId::AnodeAcVoltage, StressId::AnodeAcVoltage, "550", "в пределах", "27.3"},
        {RatingId::AnodeAcVoltage, StressId::AnodeAcVoltage, "420", "близко к пределу", "4.8"},
        {RatingId::AnodeAcVoltage, StressId::AnodeAcVoltage, "350", "превышено", "-14.3"},
        {RatingId::SecondaryRmsCurrent, StressId::SecondaryRmsCurrent, "0.2", "в пределах", "28.0"},
        {RatingId::SecondaryRmsCurrent, StressId::SecondaryRmsCurrent, "0.15", "близко к пределу",
         "4.0"},
        {RatingId::SecondaryRmsCurrent, StressId::SecondaryRmsCurrent, "0.1", "превышено", "-44.0"},
        {RatingId::CapacitorVoltage, StressId::CapacitorVoltage, "630", "в пределах", "10.2"},
        {RatingId::CapacitorVoltage, StressId::CapacitorVoltage, "600", "близко к пределу", "5.7"},
        {RatingId::CapacitorVoltage, StressId::CapacitorVoltage, "450", "превышено", "-25.7"},
        {RatingId::CapacitorRippleCurrent, StressId::CapacitorRippleCurrent, "0.05", "в пределах",
         "22.9"},
        {RatingId::CapacitorRippleCurrent, StressId::CapacitorRippleCurrent, "0.04",
         "близко к пределу", "3.6"},
        {RatingId::CapacitorRippleCurrent, StressId::CapacitorRippleCurrent, "0.03", "превышено",
         "-28.6"},
        {RatingId::ChokeDcCurrent, StressId::ChokeDcCurrent, "0.25", "в пределах", "20.0"},
        {RatingId::ChokeDcCurrent, StressId::ChokeDcCurrent, "0.21", "близко к пределу", "4.8"},
        {RatingId::ChokeDcCurrent, StressId::ChokeDcCurrent, "0.19", "превышено", "-5.3"},
    };
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(window.ratingEdit(c.rating), text(c.typed));
        const StressSource formula = StressSource::Formula;
        EXPECT_EQ(cell(window, c.stress, formula, 5), text(c.verdict));
        EXPECT_EQ(cell(window, c.stress, formula, 4), text(c.margin));
        const int row = window.rowOf(c.stress, formula);
        const QColor background = window.table()->item(row, 5)->background().color();
        if (text(c.verdict) == text("превышено")) {
            EXPECT_EQ(background, QColor(255, 211, 200));
        } else if (text(c.verdict) == text("близко к пределу")) {
            EXPECT_EQ(background, QColor(255, 236, 196));
        } else {
            EXPECT_EQ(window.table()->item(row, 5)->background().style(), Qt::NoBrush);
        }
        // Emptied again, the rating is simply not checked.
        typeInto(window.ratingEdit(c.rating), QString());
        EXPECT_EQ(cell(window, c.stress, formula, 5), text("не проверяется"));
        EXPECT_FALSE(design_.ratings[c.rating]);
    }
    EXPECT_TRUE(window.summaryLabel()->text().contains(text("Ничего не проверено")));
}

TEST_F(PartRatingsWindowTest, BadRatingsAreNamedAndNotChecked) {
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    const std::pair<const char*, const char*> cases[] = {
        {"-5", "отрицательное значение"},
        {"0", "нулевое значение"},
        {"abc", "не число"},
        {"0,5", "не число"},
        {"inf", "не конечное число"},
        {"1e400", "не конечное число"},
    };
    for (const auto& [typed, why] : cases) {
        SCOPED_TRACE(typed);
        typeInto(window.ratingEdit(RatingId::CapacitorVoltage), text(typed));
        EXPECT_TRUE(window.errorsLabel()->isVisible());
        EXPECT_TRUE(window.errorsLabel()->text().contains(text(why)));
        EXPECT_EQ(cell(window, StressId::CapacitorVoltage, StressSource::Formula, 5),
                  text("не проверяется"));
        EXPECT_FALSE(design_.ratings[RatingId::CapacitorVoltage]);
    }
    typeInto(window.ratingEdit(RatingId::CapacitorVoltage), text("630"));
    EXPECT_FALSE(window.errorsLabel()->isVisible());
    EXPECT_EQ(design_.ratings[RatingId::CapacitorVoltage], 630.0);
}

TEST_F(PartRatingsWindowTest, APresetOffersOnlySourcedValues) {
    // The user's own part comes after the shipped ones, marked as such.
    QDir().mkpath(QFileInfo(userPresetFile()).path());
    QFile user(userPresetFile());
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("part,piv_v,surge_a,source\nMYVALVE,1234,,my own sheet\n");
    user.close();

    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    typeInto(window.ratingEdit(RatingId::DcOutputCurrent), text("0.3"));
    QComboBox* presets = window.presetBox();
    const int at = presets->findText(text("5U4GB"));
    ASSERT_GT(at, 0);
    presets->setFocus();
    for (int i = presets->currentIndex(); i < at; ++i) {
        QTest::keyClick(presets, Qt::Key_Down);
    }
    ASSERT_EQ(presets->currentText(), text("5U4GB"));
    EXPECT_TRUE(window.presetValueLabel(RatingId::PeakInverseVoltage)
                    ->text()
                    .contains(text("1550 — GLuisF/LTspice:lib/sub/Valves.Lib")));
    // No source gives the 5U4GB's DC output current: nothing offered, nothing filled.
    EXPECT_FALSE(window.takeButton(RatingId::DcOutputCurrent)->isEnabled());
    EXPECT_TRUE(window.presetValueLabel(RatingId::DcOutputCurrent)->text().isEmpty());
    QTest::mouseClick(window.takeButton(RatingId::PeakInverseVoltage), Qt::LeftButton);
    EXPECT_EQ(window.ratingEdit(RatingId::PeakInverseVoltage)->text(), text("1550"));
    QTest::mouseClick(window.takeAllButton(), Qt::LeftButton);
    EXPECT_EQ(window.ratingEdit(RatingId::PeakAnodeCurrent)->text(), text("1"));
    EXPECT_EQ(window.ratingEdit(RatingId::SurgeCurrent)->text(), text("4.6"));
    EXPECT_EQ(window.ratingEdit(RatingId::DcOutputCurrent)->text(), text("0.3"));
    EXPECT_EQ(window.ratingEdit(RatingId::AnodeAcVoltage)->text(), QString());
    EXPECT_EQ(cell(window, StressId::ReverseVoltage, StressSource::Formula, 5), text("в пределах"));

    const int own = presets->findText(text("MYVALVE (свой файл)"));
    ASSERT_GT(own, at);
    presets->setCurrentIndex(own);
    EXPECT_TRUE(window.presetValueLabel(RatingId::PeakInverseVoltage)
                    ->text()
                    .contains(text("1234 — my own sheet")));
    EXPECT_FALSE(window.takeButton(RatingId::SurgeCurrent)->isEnabled());
}

TEST_F(PartRatingsWindowTest, TheValveLawRunShowsTheSimulatedStresses) {
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    window.modelButton(RectifierModelKind::ValveLaw)->setFocus();
    QTest::keyClick(window.modelButton(RectifierModelKind::ValveLaw), Qt::Key_Space);
    typeInto(window.dropVoltageEdit(), text("50"));
    typeInto(window.dropCurrentEdit(), text("275"));
    EXPECT_EQ(design_.rectifier.kind, RectifierModelKind::ValveLaw);
    EXPECT_EQ(design_.rectifier.dropCurrent, 0.275);
    // R - R3 = 150 - 125 ohm; the law's drop at Io = 200 mA is 40.4 V.
    EXPECT_TRUE(window.modelLabel()->text().contains(text("R − R3 = 25.0 Ом")));
    EXPECT_TRUE(window.modelLabel()->text().contains(text("40.4 В")));
    typeInto(window.ratingEdit(RatingId::PeakInverseVoltage), text("1200"));

    QTest::mouseClick(window.simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.hasSimulation(); }, 120000))
        << window.simulationStatus()->text().toStdString();
    // Without load the conducting valve's drop nearly vanishes: the blocked one sees almost the
    // whole winding, 2 sqrt 2 U = 1131 V, within 10 % of 1200 V.
    EXPECT_EQ(cell(window, StressId::ReverseVoltageA, StressSource::Simulation, 5),
              text("близко к пределу"));
    EXPECT_EQ(cell(window, StressId::ReverseVoltageB, StressSource::Simulation, 5),
              text("близко к пределу"));
    EXPECT_EQ(cell(window, StressId::ReverseVoltage, StressSource::Formula, 5),
              text("близко к пределу"));
    // The switch-on surge is known only from the run: ratings typed against it after the run
    // are judged at once, by the same margins as every other rating.
    const QString surgeText = cell(window, StressId::SurgeCurrent, StressSource::Simulation, 2);
    bool surgeRead = false;
    const double surge = surgeText.toDouble(&surgeRead);
    ASSERT_TRUE(surgeRead && surge > 0.0) << surgeText.toStdString();
    const struct {
        double rating;
        const char* verdict;
    } surgeCases[] = {{2.0 * surge, "в пределах"},
                      {surge / 0.95, "близко к пределу"},
                      {0.9 * surge, "превышено"}};
    for (const auto& c : surgeCases) {
        SCOPED_TRACE(c.verdict);
        typeInto(window.ratingEdit(RatingId::SurgeCurrent), QString::number(c.rating, 'f', 4));
        EXPECT_TRUE(window.hasSimulation());
        EXPECT_EQ(cell(window, StressId::SurgeCurrent, StressSource::Simulation, 5),
                  text(c.verdict));
    }
    EXPECT_TRUE(
        window.dropLabel()->text().contains(text("Падение на вентиле при 200.0 мА: 40.4 В")))
        << window.dropLabel()->text().toStdString();

    // A changed model leaves the run behind.
    typeInto(window.dropVoltageEdit(), text("44"));
    EXPECT_FALSE(window.hasSimulation());
    EXPECT_EQ(window.rowOf(StressId::ReverseVoltageA, StressSource::Simulation), -1);
}

// «Смоделировать» on filters whose no-load output the solver once spiked or whose overshoot the
// reverse voltage missed: what the table shows against each valve is the circuit's, 2 sqrt 2 U
// with the ideal diode, and the no-load output's 666.7 V plus the crest of 636.4 V with the valve
// law.
TEST_F(PartRatingsWindowTest, TheSimulatedReverseVoltageIsTheCircuits) {
    struct Case {
        const char* name;
        float voltage, resistance, inductance, capacitance, quiescent;
        bool valveLaw;
        const char* reverse;
    };
    const Case cases[] = {
        {"ideal diode", 350.0f, 200.0f, 10.0f, 50e-6f, 0.15f, false, "989.9"},
        {"valve law, 17 V at 250 mA", 450.0f, 250.0f, 12.0f, 40e-6f, 0.12f, true, "1303.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        record.voltage = c.voltage;
        record.resistance = c.resistance;
        record.inductance = c.inductance;
        record.capacitance = c.capacitance;
        record.quiescentCurrent = c.quiescent;
        record.rectifierResistance = 150.0f;
        analyseFilter(record);
        RatingsDesign design;
        PartRatingsWindow window(record, design, nullptr);
        ASSERT_TRUE(test::activate(&window));
        if (c.valveLaw) {
            window.modelButton(RectifierModelKind::ValveLaw)->setFocus();
            QTest::keyClick(window.modelButton(RectifierModelKind::ValveLaw), Qt::Key_Space);
            typeInto(window.dropVoltageEdit(), text("17"));
            typeInto(window.dropCurrentEdit(), text("250"));
        }
        typeInto(window.ratingEdit(RatingId::PeakInverseVoltage), text("1500"));
        QTest::mouseClick(window.simulateButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.hasSimulation(); }, 120000))
            << window.simulationStatus()->text().toStdString();
        for (const StressId valve : {StressId::ReverseVoltageA, StressId::ReverseVoltageB}) {
            EXPECT_EQ(cell(window, valve, StressSource::Simulation, 2), text(c.reverse));
            EXPECT_EQ(cell(window, valve, StressSource::Simulation, 5), text("в пределах"));
        }
    }
}

// The transformer's values go into the simulated circuit: the split says which R1 it used, the
// run's drop is the valve's own (here the ideal one's, nothing, where the winding's 50 ohm would
// show 10 V at 0.2 A), and a changed value leaves the run behind.
TEST_F(PartRatingsWindowTest, TheTransformersValuesGoIntoTheSimulation) {
    record_.transformerResistance = 30.0f;
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    EXPECT_FALSE(window.splitLabel()->text().contains(text("В моделировании R1")));
    EXPECT_TRUE(window.modelLabel()->text().contains(text("всё R = 150.0 Ом")));
    typeInto(window.ratingEdit(RatingId::SecondaryResistance), text("50"));
    typeInto(window.ratingEdit(RatingId::LeakageInductance), text("0.01"));
    EXPECT_EQ(design_.ratings[RatingId::SecondaryResistance], 50.0);
    EXPECT_EQ(design_.ratings[RatingId::LeakageInductance], 0.01);
    EXPECT_TRUE(window.splitLabel()->text().contains(text("R1 трансформатора = 30.0 Ом")));
    EXPECT_TRUE(window.splitLabel()->text().contains(
        text("В моделировании R1 = 50.0 Ом в каждой полуобмотке")))
        << window.splitLabel()->text().toStdString();
    EXPECT_TRUE(window.modelLabel()->text().contains(text("R − R1 = 120.0 Ом")))
        << window.modelLabel()->text().toStdString();
    EXPECT_TRUE(window.modelLabel()->text().contains(text("индуктивность рассеяния 0.01 Гн")));

    QTest::mouseClick(window.simulateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.hasSimulation(); }, 120000))
        << window.simulationStatus()->text().toStdString();
    EXPECT_EQ(window.simulationStatus()->text(), text("Моделирование закончено."));
    // Without them the run gives 330.1 V; the 20 ohm more at 0.2 A take 4 V, the inductance's
    // commutation 2 f L Io = 0.2 V, and the slower handover gives some 0.1 V back.
    EXPECT_TRUE(window.dropLabel()->text().contains(text("Uo по моделированию: 326.0 В")))
        << window.dropLabel()->text().toStdString();
    EXPECT_TRUE(window.dropLabel()->text().contains(text("мА: 0.0 В")))
        << window.dropLabel()->text().toStdString();

    // A zero is no value, as for every rating: named, and the circuit as without it.
    typeInto(window.ratingEdit(RatingId::LeakageInductance), text("0"));
    EXPECT_FALSE(window.hasSimulation());
    EXPECT_FALSE(design_.ratings[RatingId::LeakageInductance]);
    EXPECT_TRUE(window.errorsLabel()->text().contains(text("нулевое значение")));
    EXPECT_TRUE(window.errorsLabel()->text().contains(text("в моделировании не учитывается")));
    EXPECT_FALSE(window.modelLabel()->text().contains(text("индуктивность рассеяния")));
    // R1 and R3 together larger than R cannot be simulated.
    record_.transformerResistance = 140.0f;
    window.modelButton(RectifierModelKind::ValveLaw)->setFocus();
    QTest::keyClick(window.modelButton(RectifierModelKind::ValveLaw), Qt::Key_Space);
    EXPECT_TRUE(window.modelLabel()->text().contains(text("R1 по окну дросселя и R3 вместе")))
        << window.modelLabel()->text().toStdString();
}

TEST_F(PartRatingsWindowTest, ShowsADesignReplacedFromOutside) {
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    typeInto(window.ratingEdit(RatingId::ChokeDcCurrent), text("0.3"));
    // What a project file brings back.
    RatingsDesign loaded;
    loaded.ratings[RatingId::CapacitorVoltage] = 630.0;
    loaded.rectifier.kind = RectifierModelKind::ValveLaw;
    loaded.rectifier.dropVoltage = 58.0;
    loaded.rectifier.dropCurrent = 0.225;
    loaded.rectifier.rectifierShare = 0.0;
    design_ = loaded;
    window.showDesign();
    EXPECT_EQ(window.ratingEdit(RatingId::CapacitorVoltage)->text(), text("630"));
    EXPECT_EQ(window.ratingEdit(RatingId::ChokeDcCurrent)->text(), QString());
    EXPECT_TRUE(window.modelButton(RectifierModelKind::ValveLaw)->isChecked());
    EXPECT_EQ(window.dropVoltageEdit()->text(), text("58"));
    EXPECT_EQ(window.shareEdit()->text(), text("0"));
    EXPECT_TRUE(design_.ratings == loaded.ratings);
    EXPECT_TRUE(design_.rectifier == loaded.rectifier);
    EXPECT_EQ(cell(window, StressId::CapacitorVoltage, StressSource::Formula, 5),
              text("в пределах"));
    // R3 corrected to nothing: the law comes on top of the whole R of 150 ohm.
    EXPECT_TRUE(window.modelLabel()->text().contains(text("R − R3 = 150.0 Ом")));
}

TEST_F(PartRatingsWindowTest, OpensFromTheMainWindowsMenu) {
    CKivetDlg dialog(record_);
#ifndef Q_OS_WIN
    QAction* item = nullptr;
    for (QAction* action : dialog.windowMenu()->actions()) {
        if (action->text() == text("&Элементы и их допустимые значения")) {
            item = action;
        }
    }
    ASSERT_NE(item, nullptr);
    item->trigger();
#else
    dialog.OnPartRatings();
#endif
    PartRatingsWindow* window = dialog.partRatingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), text("Элементы и их допустимые значения"));
    window->close();
}

}  // namespace
}  // namespace kivet
