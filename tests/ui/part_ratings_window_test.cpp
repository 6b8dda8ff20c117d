// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_ratings_window_qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "project/design_sections_qt.h"
#include "project/project_io_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;
using test::typeInto;

// Gives each test its own filter record, ratings design and data folder. A test builds a window on
// the record and the design, types into it or clicks, and then checks both the window's table and
// labels and the design that the window writes to. The window is local to the test body, so it is
// gone before TearDown and before the members it refers to.
class PartRatingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never the user's own parts file, nor one another test process writes at the same
        // time: a data folder of this test's own.
        ASSERT_TRUE(dataHome_.isValid());
        // Kept so that TearDown can put it back for tests that run later in the same process.
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
        // Run before a window is built, so that the stresses are judged against an analysed
        // default filter.
        analyseFilter(record_);
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previousDataHome_); }

    // Text of one table cell, found by stress and by source, formula or simulation. The tests read
    // column 2 for the stress, 4 for the margin in percent and 5 for the verdict.
    QString cell(PartRatingsWindow& window, StressId stress, StressSource source, int column) {
        const int row = window.rowOf(stress, source);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. That is why the row is tested again below: rowOf gives -1 when there is
        // no such row.
        EXPECT_GE(row, 0);
        QTableWidgetItem* item = row >= 0 ? window.table()->item(row, column) : nullptr;
        // QTableWidget returns null for a cell that was never given an item; it reads as empty
        // text here.
        return item != nullptr ? item->text() : QString();
    }

    // The folder and the files a test puts there are deleted together with the fixture.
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
    // The rating that is typed and the stress it is held against are separate ids, for example
    // PeakInverseVoltage against ReverseVoltage.
    struct Case {
        RatingId rating;
        StressId stress;
        const char* typed;
        const char* verdict;
        const char* margin;
    };
    // Three cases for each rating: within the limit, close to it and exceeded. The margin is
    // (rating - stress) / rating in percent: (1550 - 1131.4) / 1550 gives 27.0, and (1000 -
    // 1131.4) / 1000 gives -13.1. A negative margin means exceeded and a small positive one close;
    // 630 V for the capacitor, at 10.2 %, is already within.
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
        // Formula rows need no simulation run, so they can be judged as soon as a rating is typed.
        const StressSource formula = StressSource::Formula;
        EXPECT_EQ(cell(window, c.stress, formula, 5), text(c.verdict));
        EXPECT_EQ(cell(window, c.stress, formula, 4), text(c.margin));
        const int row = window.rowOf(c.stress, formula);
        const QColor background = window.table()->item(row, 5)->background().color();
        // The verdict cell is coloured only for the two verdicts that call for attention. Within
        // the limit it has no brush at all, rather than a white one.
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
        // The design holds no value for an empty field, which is different from a rating of zero.
        EXPECT_FALSE(design_.ratings[c.rating]);
    }
    // Holds because each case emptied its field again, so no rating is left by the end of the
    // loop.
    EXPECT_TRUE(window.summaryLabel()->text().contains(text("Ничего не проверено")));
}

// A text that is no rating marks its own field, a frame in the warning colour and a tooltip
// that says why, and the table says why its line is not checked. The design keeps the text as
// typed, so that a saved file shows it again.
TEST_F(PartRatingsWindowTest, BadRatingsAreMarkedWhereTheyAreTyped) {
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    QLineEdit* field = window.ratingEdit(RatingId::CapacitorVoltage);
    const auto leftEdge = [field] {
        const QImage picture = field->grab().toImage();
        return picture.pixelColor(1, picture.height() / 2);
    };
    // The edge of the field holding a rating, with the focus, as every case below has it.
    typeInto(field, text("630"));
    const QColor plainEdge = leftEdge();
    ASSERT_NE(plainEdge, QColor(150, 0, 0));
    const std::pair<const char*, const char*> cases[] = {
        {"450,5", "не число"},
        {"abc", "не число"},
        {"0", "нулевое значение"},
        {"-0.2", "отрицательное значение"},
        {"-5", "отрицательное значение"},
        {"0,5", "не число"},
        {"inf", "не конечное число"},
        {"1e400", "не конечное число"},
    };
    for (const auto& [typed, why] : cases) {
        SCOPED_TRACE(typed);
        typeInto(field, text(typed));
        const QString problem = text(why) + text(", не проверяется");
        EXPECT_EQ(field->toolTip(), problem);
        EXPECT_EQ(leftEdge(), QColor(150, 0, 0));
        // Marked, not written in another font than its neighbours.
        EXPECT_EQ(field->fontInfo().pointSizeF(),
                  window.ratingEdit(RatingId::ChokeDcCurrent)->fontInfo().pointSizeF());
        EXPECT_TRUE(window.errorsLabel()->isVisible());
        EXPECT_TRUE(window.errorsLabel()->text().contains(problem));
        EXPECT_EQ(cell(window, StressId::CapacitorVoltage, StressSource::Formula, 5),
                  text("неверно введено"));
        EXPECT_FALSE(design_.ratings[RatingId::CapacitorVoltage]);
        EXPECT_EQ(design_.ratings.text(RatingId::CapacitorVoltage), typed);
    }
    typeInto(field, text("630"));
    EXPECT_FALSE(window.errorsLabel()->isVisible());
    EXPECT_EQ(field->toolTip(), QString());
    EXPECT_EQ(leftEdge(), plainEdge);
    EXPECT_EQ(design_.ratings[RatingId::CapacitorVoltage], 630.0);
    EXPECT_EQ(cell(window, StressId::CapacitorVoltage, StressSource::Formula, 5),
              text("в пределах"));
}

TEST_F(PartRatingsWindowTest, APresetOffersOnlySourcedValues) {
    // The user's own part comes after the shipped ones, marked as such.
    QDir().mkpath(QFileInfo(userPresetFile()).path());
    // QFile creates the file but not its folder, which is why the path is made first in the fresh
    // data folder.
    QFile user(userPresetFile());
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    // The nothing between the two commas after 1234 is the surge rating: this part has none.
    user.write("part,piv_v,surge_a,source\nMYVALVE,1234,,my own sheet\n");
    // Closing flushes the row to disk before the window is built and the list of parts is
    // examined.
    user.close();

    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    // Typed by hand beforehand, to show further down that taking the preset's values leaves alone
    // a rating for which the preset has none.
    typeInto(window.ratingEdit(RatingId::DcOutputCurrent), text("0.3"));
    QComboBox* presets = window.presetBox();
    const int at = presets->findText(text("5U4GB"));
    // findText gives -1 for an unknown name; index 0 is ruled out too, since the part must not be
    // the first entry.
    ASSERT_GT(at, 0);
    presets->setFocus();
    // One Down key for each entry between the current one and the wanted one, as a user would step
    // through the list. The check after the loop confirms the arrival.
    for (int i = presets->currentIndex(); i < at; ++i) {
        QTest::keyClick(presets, Qt::Key_Down);
    }
    ASSERT_EQ(presets->currentText(), text("5U4GB"));
    // Choosing a part only displays its values, each with its source. The rating fields change
    // when a take button is clicked.
    EXPECT_TRUE(window.presetValueLabel(RatingId::PeakInverseVoltage)
                    ->text()
                    .contains(text("1550 — GLuisF/LTspice:lib/sub/Valves.Lib")));
    // No source gives the 5U4GB's DC output current: nothing offered, nothing filled.
    EXPECT_FALSE(window.takeButton(RatingId::DcOutputCurrent)->isEnabled());
    EXPECT_TRUE(window.presetValueLabel(RatingId::DcOutputCurrent)->text().isEmpty());
    QTest::mouseClick(window.takeButton(RatingId::PeakInverseVoltage), Qt::LeftButton);
    EXPECT_EQ(window.ratingEdit(RatingId::PeakInverseVoltage)->text(), text("1550"));
    // Fills the fields for which the part has a sourced value. The DC current keeps the typed 0.3
    // and the anode voltage stays empty.
    QTest::mouseClick(window.takeAllButton(), Qt::LeftButton);
    EXPECT_EQ(window.ratingEdit(RatingId::PeakAnodeCurrent)->text(), text("1"));
    EXPECT_EQ(window.ratingEdit(RatingId::SurgeCurrent)->text(), text("4.6"));
    EXPECT_EQ(window.ratingEdit(RatingId::DcOutputCurrent)->text(), text("0.3"));
    EXPECT_EQ(window.ratingEdit(RatingId::AnodeAcVoltage)->text(), QString());
    // 1550 V against 1131.4 V leaves 27 %, so the taken value is judged just like a typed one.
    EXPECT_EQ(cell(window, StressId::ReverseVoltage, StressSource::Formula, 5), text("в пределах"));

    // Found by its name with the suffix for the user's own file, and at a higher index than the
    // shipped part.
    const int own = presets->findText(text("MYVALVE (свой файл)"));
    ASSERT_GT(own, at);
    presets->setCurrentIndex(own);
    EXPECT_TRUE(window.presetValueLabel(RatingId::PeakInverseVoltage)
                    ->text()
                    .contains(text("1234 — my own sheet")));
    // The blank column in the file turns into a disabled button, not into a rating of zero.
    EXPECT_FALSE(window.takeButton(RatingId::SurgeCurrent)->isEnabled());
}

TEST_F(PartRatingsWindowTest, TheValveLawRunShowsTheSimulatedStresses) {
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    window.modelButton(RectifierModelKind::ValveLaw)->setFocus();
    QTest::keyClick(window.modelButton(RectifierModelKind::ValveLaw), Qt::Key_Space);
    typeInto(window.dropVoltageEdit(), text("50"));
    // The current is typed in milliamperes and stored in amperes: 275 becomes 0.275.
    typeInto(window.dropCurrentEdit(), text("275"));
    EXPECT_EQ(design_.rectifier.kind, RectifierModelKind::ValveLaw);
    EXPECT_EQ(design_.rectifier.dropCurrent, 0.275);
    // R - R3 = 150 - 125 ohm; the law's drop at Io = 200 mA is 40.4 V.
    EXPECT_TRUE(window.modelLabel()->text().contains(text("R − R3 = 25.0 Ом")));
    // The current grows with the 3/2 power of the voltage, so the drop at 200 mA is 50 V times
    // (200 / 275) to the power 2/3, which gives 40.4 V.
    EXPECT_TRUE(window.modelLabel()->text().contains(text("40.4 В")));
    typeInto(window.ratingEdit(RatingId::PeakInverseVoltage), text("1200"));

    // The click only starts the run. qWaitFor keeps the event loop going until the result is
    // there, for at most 120 seconds, and on a timeout the status text is printed.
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
    // The ratings below are computed from this number, so it must have been read and be positive
    // before they mean anything.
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
        // This rating is only compared with the result and is not part of the circuit, so typing
        // it keeps the run.
        EXPECT_TRUE(window.hasSimulation());
        EXPECT_EQ(cell(window, StressId::SurgeCurrent, StressSource::Simulation, 5),
                  text(c.verdict));
    }
    // The drop found by the run agrees with the one the law gave before it.
    EXPECT_TRUE(
        window.dropLabel()->text().contains(text("Падение на вентиле при 200.0 мА: 40.4 В")))
        << window.dropLabel()->text().toStdString();

    // A changed model leaves the run behind.
    typeInto(window.dropVoltageEdit(), text("44"));
    // With 44 V in place of 50 V the old results no longer belong to the model, so the run is
    // dropped and its rows leave the table; rowOf then gives -1.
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
    // Set before the window is built, so its first texts already know this R1.
    record_.transformerResistance = 30.0f;
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    EXPECT_FALSE(window.splitLabel()->text().contains(text("В моделировании R1")));
    // Without a winding resistance typed in, the ideal rectifier leaves the whole 150 ohm in the
    // circuit.
    EXPECT_TRUE(window.modelLabel()->text().contains(text("всё R = 150.0 Ом")));
    typeInto(window.ratingEdit(RatingId::SecondaryResistance), text("50"));
    typeInto(window.ratingEdit(RatingId::LeakageInductance), text("0.01"));
    EXPECT_EQ(design_.ratings[RatingId::SecondaryResistance], 50.0);
    EXPECT_EQ(design_.ratings[RatingId::LeakageInductance], 0.01);
    EXPECT_TRUE(window.splitLabel()->text().contains(text("R1 трансформатора = 30.0 Ом")));
    EXPECT_TRUE(window.splitLabel()->text().contains(
        text("В моделировании R1 = 50.0 Ом в каждой полуобмотке")))
        << window.splitLabel()->text().toStdString();
    // What is taken out of R is the record's R1, 150 - 30 = 120 ohm, while the simulated winding
    // has the typed 50 ohm. The total is therefore 170 ohm, 20 more than R.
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
    // Unlike the surge rating, the leakage inductance belongs to the circuit, so a change to it
    // discards the run.
    EXPECT_FALSE(window.hasSimulation());
    EXPECT_FALSE(design_.ratings[RatingId::LeakageInductance]);
    EXPECT_TRUE(window.errorsLabel()->text().contains(text("нулевое значение")));
    // The message names the fault and also says that the simulation leaves the value out; the
    // model text accordingly no longer mentions the inductance.
    EXPECT_TRUE(window.errorsLabel()->text().contains(text("в моделировании не учитывается")));
    EXPECT_FALSE(window.modelLabel()->text().contains(text("индуктивность рассеяния")));
    // R1 and R3 together larger than R cannot be simulated.
    record_.transformerResistance = 140.0f;
    // The record was changed without telling the window; switching the model makes it work out its
    // text anew. 140 ohm leaves only 10 of the 150 for R3, which counts under the valve law.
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
    loaded.ratings.setText(RatingId::PeakAnodeCurrent, "1,0");
    loaded.ratings.preset = ChosenPreset{"5U4GB", PresetOrigin::Shipped};
    design_ = loaded;
    window.showDesign();
    EXPECT_EQ(window.presetBox()->currentText(), text("5U4GB"));
    EXPECT_EQ(window.ratingEdit(RatingId::PeakAnodeCurrent)->text(), text("1,0"));
    EXPECT_EQ(window.ratingEdit(RatingId::PeakAnodeCurrent)->toolTip(),
              text("не число, не проверяется"));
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
    // A design without a preset shows none again.
    design_ = RatingsDesign{};
    window.showDesign();
    EXPECT_EQ(window.presetBox()->currentIndex(), 0);
    EXPECT_EQ(window.ratingEdit(RatingId::PeakAnodeCurrent)->toolTip(), QString());
    EXPECT_FALSE(design_.ratings.preset);
}

// What the user typed and chose, through a saved design file and back: each text exactly as
// typed (a text that is no rating marked again where it is shown), the chosen preset by its
// part's name, a shipped part and the user's own of the same name told apart.
TEST_F(PartRatingsWindowTest, TypedTextsAndThePresetComeBackFromTheFile) {
    QDir().mkpath(QFileInfo(userPresetFile()).path());
    QFile user(userPresetFile());
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("part,piv_v,source\n5U4GB,1234,my own sheet\n");
    user.close();
    const struct {
        const char* key;
        const char* typed;
        RatingId rating;
        bool marked;
    } typed[] = {
        {"rating.piv_v", "450,5", RatingId::PeakInverseVoltage, true},
        {"rating.peak_anode_a", "abc", RatingId::PeakAnodeCurrent, true},
        {"rating.surge_a", "0", RatingId::SurgeCurrent, true},
        {"rating.dc_out_choke_input_a", "-0.2", RatingId::DcOutputCurrent, true},
        {"rating.leakage_h", "1e-3x", RatingId::LeakageInductance, true},
        {"rating.capacitor_v", "630.0", RatingId::CapacitorVoltage, false},
        {"rating.choke_dc_a", "0.25", RatingId::ChokeDcCurrent, false},
    };
    const struct {
        const char* shown;
        const char* origin;
    } presets[] = {{"5U4GB", "shipped"}, {"5U4GB (свой файл)", "user"}};
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("typed.kivet"));
    DesignSections sections;
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.shown);
        sections.ratings = {};
        {
            PartRatingsWindow window(record_, sections.ratings, nullptr);
            ASSERT_TRUE(test::activate(&window));
            QComboBox* box = window.presetBox();
            const int at = box->findText(text(preset.shown));
            ASSERT_GT(at, 0);
            box->setFocus();
            for (int i = box->currentIndex(); i < at; ++i) {
                QTest::keyClick(box, Qt::Key_Down);
            }
            for (const auto& t : typed) {
                typeInto(window.ratingEdit(t.rating), text(t.typed));
            }
            ASSERT_TRUE(saveKivetFile(path, record_, sections.all()).ok);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll())
                                      .object()
                                      .value(QStringLiteral("sections"))
                                      .toObject()
                                      .value(QStringLiteral("ratings"))
                                      .toObject();
        file.close();
        for (const auto& t : typed) {
            EXPECT_EQ(saved.value(QString::fromLatin1(t.key)).toString(), text(t.typed)) << t.key;
        }
        EXPECT_EQ(saved.value(QStringLiteral("preset.part")).toString(), text("5U4GB"));
        EXPECT_EQ(saved.value(QStringLiteral("preset.origin")).toString(),
                  QString::fromLatin1(preset.origin));

        sections.ratings = {};
        DesignState state;
        ASSERT_TRUE(loadKivetFile(path, state, sections.all()).ok);
        PartRatingsWindow window(record_, sections.ratings, nullptr);
        ASSERT_TRUE(test::activate(&window));
        EXPECT_EQ(window.presetBox()->currentText(), text(preset.shown));
        for (const auto& t : typed) {
            SCOPED_TRACE(t.typed);
            EXPECT_EQ(window.ratingEdit(t.rating)->text(), text(t.typed));
            EXPECT_EQ(window.ratingEdit(t.rating)->toolTip().isEmpty(), !t.marked);
        }
        EXPECT_EQ(sections.ratings.ratings[RatingId::CapacitorVoltage], 630.0);
        EXPECT_EQ(cell(window, StressId::ReverseVoltage, StressSource::Formula, 5),
                  text("неверно введено"));
    }
    sections.ratings = {};
}

// The file keeps a typed text only up to a length; the field takes no more, so that whatever it
// holds opens again.
TEST_F(PartRatingsWindowTest, AFieldTakesNoLongerTextThanTheFileKeeps) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.kivet"));
    DesignSections sections;
    sections.ratings = {};
    const QString typed(kRatingTextLimit + 16, QLatin1Char('7'));
    {
        PartRatingsWindow window(record_, sections.ratings, nullptr);
        ASSERT_TRUE(test::activate(&window));
        QLineEdit* field = window.ratingEdit(RatingId::CapacitorVoltage);
        field->setFocus();
        QTest::keyClicks(field, typed);
        EXPECT_EQ(field->text(), typed.left(kRatingTextLimit));
        ASSERT_TRUE(saveKivetFile(path, record_, sections.all()).ok);
    }
    sections.ratings = {};
    DesignState state;
    const ProjectResult loaded = loadKivetFile(path, state, sections.all());
    EXPECT_TRUE(loaded.ok) << loaded.message.toStdString();
    EXPECT_EQ(sections.ratings.ratings.text(RatingId::CapacitorVoltage),
              typed.left(kRatingTextLimit).toStdString());
    sections.ratings = {};
}

// A model field that holds no number leaves the model unusable, and says so, but the design
// file it is saved in opens again: the model as it was, the field empty of a number.
TEST_F(PartRatingsWindowTest, AModelFieldTypedWrongStillOpens) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("model.kivet"));
    DesignSections sections;
    sections.ratings = {};
    {
        PartRatingsWindow window(record_, sections.ratings, nullptr);
        ASSERT_TRUE(test::activate(&window));
        window.modelButton(RectifierModelKind::ValveLaw)->setFocus();
        QTest::keyClick(window.modelButton(RectifierModelKind::ValveLaw), Qt::Key_Space);
        typeInto(window.dropVoltageEdit(), text("abc"));
        typeInto(window.shareEdit(), text("-"));
        ASSERT_TRUE(window.modelLabel()->text().contains(text("должны быть конечными")));
        ASSERT_TRUE(saveKivetFile(path, record_, sections.all()).ok);
    }
    sections.ratings = {};
    DesignState state;
    const ProjectResult loaded = loadKivetFile(path, state, sections.all());
    ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
    EXPECT_EQ(sections.ratings.rectifier.kind, RectifierModelKind::ValveLaw);
    EXPECT_TRUE(std::isnan(sections.ratings.rectifier.dropVoltage));
    PartRatingsWindow window(record_, sections.ratings, nullptr);
    ASSERT_TRUE(test::activate(&window));
    EXPECT_TRUE(window.modelLabel()->text().contains(text("должны быть конечными")));
    sections.ratings = {};
}

// A preset that no presets file here has: the design opens as any other, its values as they
// were, the window shows no preset, and the design keeps the name for the machine that has it.
TEST_F(PartRatingsWindowTest, AnUnknownPresetOpensWithItsValuesAndNoPreset) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("elsewhere.kivet"));
    DesignSections sections;
    sections.ratings = {};
    sections.ratings.ratings.setText(RatingId::PeakInverseVoltage, "1550");
    sections.ratings.ratings.preset = ChosenPreset{"NOSUCHPART", PresetOrigin::User};
    ASSERT_TRUE(saveKivetFile(path, record_, sections.all()).ok);
    sections.ratings = {};
    DesignState state;
    const ProjectResult loaded = loadKivetFile(path, state, sections.all());
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.message, QString());
    PartRatingsWindow window(record_, sections.ratings, nullptr);
    ASSERT_TRUE(test::activate(&window));
    EXPECT_EQ(window.presetBox()->currentIndex(), 0);
    EXPECT_EQ(window.presetBox()->currentText(), text("— нет —"));
    EXPECT_EQ(window.ratingEdit(RatingId::PeakInverseVoltage)->text(), text("1550"));
    EXPECT_EQ(sections.ratings.ratings[RatingId::PeakInverseVoltage], 1550.0);
    EXPECT_EQ(sections.ratings.ratings.preset,
              std::optional(ChosenPreset{"NOSUCHPART", PresetOrigin::User}));
    sections.ratings = {};
}

// Every number of kivet is written with a full stop, the valve law's exponent too.
TEST_F(PartRatingsWindowTest, WritesNoDecimalComma) {
    PartRatingsWindow window(record_, design_, nullptr);
    ASSERT_TRUE(test::activate(&window));
    window.modelButton(RectifierModelKind::ValveLaw)->setFocus();
    QTest::keyClick(window.modelButton(RectifierModelKind::ValveLaw), Qt::Key_Space);
    ASSERT_TRUE(window.modelLabel()->text().contains(text("K = ")));
    const QRegularExpression decimalComma(QStringLiteral("\\d,\\d"));
    int texts = 0;
    const auto check = [&](const QString& shown, const QObject* where) {
        ++texts;
        EXPECT_FALSE(shown.contains(decimalComma))
            << where->metaObject()->className() << ": " << shown.toStdString();
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        check(label->text(), label);
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        check(button->text(), button);
    }
    EXPECT_GT(texts, 40);
    EXPECT_TRUE(window.modelButton(RectifierModelKind::ValveLaw)->text().contains(text("U^1.5")));
    EXPECT_TRUE(window.modelLabel()->text().contains(text("А/В^1.5")));
}

// On the screen this process has, opened from a main window at the top left and at the bottom
// right: the whole window, its frame too, lies on the part of the screen windows may take. With
// KIVET_SCREEN_HEIGHT set, the screen must be that high, so that the parent run below knows its
// screen was the one it configured.
TEST_F(PartRatingsWindowTest, OpensWhollyOnTheScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    if (const QByteArray height = qgetenv("KIVET_SCREEN_HEIGHT"); !height.isEmpty()) {
        ASSERT_EQ(screen->geometry().height(), height.toInt());
    }
    for (const bool bottomRight : {false, true}) {
        SCOPED_TRACE(bottomRight ? "bottom right" : "top left");
        CKivetDlg dialog(record_);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (bottomRight) {
            dialog.move(area.right() - dialog.frameGeometry().width(),
                        area.bottom() - dialog.frameGeometry().height());
        }
        dialog.OnPartRatings();
        PartRatingsWindow* window = dialog.partRatingsWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << "window " << window->frameGeometry().x() << ',' << window->frameGeometry().y() << ' '
            << window->frameGeometry().width() << 'x' << window->frameGeometry().height() << " on "
            << area.width() << 'x' << area.height();
        window->close();
    }
}

// The same on a screen 1000 pixels high: this test program again, under the headless platform
// configured with such a screen.
TEST_F(PartRatingsWindowTest, OpensWhollyOnAScreen1000PixelsHigh) {
    if (!qEnvironmentVariableIsEmpty("KIVET_SCREEN_HEIGHT")) {
        GTEST_SKIP() << "the run this one starts";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "tall", "x": 0, "y": 0, "width": 1280, "height": 1000,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config.fileName());
    environment.insert(QStringLiteral("KIVET_SCREEN_HEIGHT"), QStringLiteral("1000"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PartRatingsWindowTest.OpensWhollyOnTheScreen")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST_F(PartRatingsWindowTest, OpensFromTheMainWindowsMenu) {
    // Built on the same record, so the ratings window opens for the filter that the main window
    // shows.
    CKivetDlg dialog(record_);
#ifndef Q_OS_WIN
    QAction* item = nullptr;
    for (QAction* action : dialog.windowMenu()->actions()) {
        if (action->text() == text("&Элементы и их допустимые значения")) {
            item = action;
        }
    }
    // The item is searched by its text, and a missing one stops the test before it is triggered.
    ASSERT_NE(item, nullptr);
    item->trigger();
#else
    // On Windows the command's handler is called directly instead of going through a menu item.
    dialog.OnPartRatings();
#endif
    PartRatingsWindow* window = dialog.partRatingsWindow();
    ASSERT_NE(window, nullptr);
    // Checked right after the command has returned, so the ratings window stays open beside the
    // main one and does not block it as the About box does.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), text("Элементы и их допустимые значения"));
    window->close();
}

}  // namespace
}  // namespace kivet
