// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_texts_qt.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "simulation/simulation_report.h"
#include "simulation/supply_measurements.h"
#include "simulation_text_support.h"
#include "ui/language_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::hasCyrillic;

// The simulation's typed messages as the window shows them: under Russian exactly the texts of
// the sources, under English their translations, numbers as the core wrote them.

class SimulationTextTest : public ::testing::Test {
protected:
    // The chosen language outlives a test, and the tests here leave it English, so each one starts
    // from Russian and hands Russian on even when an assertion ends it early.
    void SetUp() override { useLanguage(Language::Russian); }
    void TearDown() override { useLanguage(Language::Russian); }
};

// Each message is built once, while Russian is in force, and then shown under both languages. The
// English pass therefore also proves that a message carries a form and its arguments, not finished
// Russian words.
TEST_F(SimulationTextTest, FormsAreTranslatedAndFilled) {
    using T = SimulationText;
    const struct {
        SimulationMessage message;
        const char* russian;
        const char* english;
    } cases[] = {
        {verbatim("108.520"), "108.520", "108.520"},
        {verbatim("—"), "—", "—"},
        {{}, "", ""},
        {simulationMessage(T::InputHarmonicFrequencyTooHigh, {"12500"}),
         "Частота гармоники тока слишком высока для моделирования: не более 12500 Гц",
         "The current harmonic's frequency is too high to simulate: at most 12500 Hz"},
        {simulationMessage(T::Swing, {"4.90"}), "Амплитуда Uo на f = 4.90 Гц, В",
         "Uo amplitude at f = 4.90 Hz, V"},
        // Word arguments are translated too.
        {{T::YesIn, {{T::WithHarmonic, {}}}}, "да: с гармоникой", "yes: with the harmonic"},
        {{T::YesInBoth, {{T::AtQuiescent, {}}, {T::WithHarmonic, {}}}},
         "да: при токе покоя, с гармоникой",
         "yes: at the quiescent current, with the harmonic"},
        {simulationMessage(T::RatingOvershoot, {"571.90", "0.108"}),
         "571.90 (выброс при t = 0.108 с)", "571.90 (overshoot at t = 0.108 s)"},
        // A per cent sign in an argument stays as it is.
        {simulationMessage(T::ToWorking, {"+71.36 %"}), "+71.36 % к рабочему Uo",
         "+71.36 % of the working Uo"},
        {{T::VoltageAbove, {{T::ChokeCurrentStops, {}}, {T::None, "26"}}},
         "Ток дросселя прерывается: расчётные значения здесь неприменимы, верны значения "
         "моделирования. Uo выше расчётного на 26 %.",
         "The choke current is cut off: the calculated values do not apply here, the simulated "
         "ones hold. Uo is 26 % above the calculated value."},
        {describeSimulatedInputs(DesignState{}, 4.9),
         "U = 400.00 В, R = 150.00 Ом, L = 7.00 Гн, C = 1600.00 мкФ, сеть 50.00 Гц, Io = 200.00 "
         "мА, I1 = 100.00 мА на f = 4.90 Гц",
         "U = 400.00 V, R = 150.00 Ω, L = 7.00 H, C = 1600.00 µF, mains 50.00 Hz, Io = 200.00 mA, "
         "I1 = 100.00 mA at f = 4.90 Hz"},
    };
    // Relies on SetUp() having chosen Russian; this pass has to come before the switch below.
    for (const auto& c : cases) {
        EXPECT_EQ(simulationText(c.message), QString::fromUtf8(c.russian)) << c.russian;
    }
    useLanguage(Language::English);
    // The Russian text labels a failure here too, so that the case can be found in the table by
    // the same string.
    for (const auto& c : cases) {
        EXPECT_EQ(simulationText(c.message), QString::fromUtf8(c.english)) << c.russian;
    }
}

// Every form the simulation can say has its English.
TEST_F(SimulationTextTest, EveryFormHasItsEnglish) {
    useLanguage(Language::English);
    // Walks the enumeration by value, so InputVoltage and Inputs must stay its first and last
    // forms; one placed outside them would go unchecked.
    for (int form = static_cast<int>(SimulationText::InputVoltage);
         form <= static_cast<int>(SimulationText::Inputs); ++form) {
        const auto text = static_cast<SimulationText>(form);
        // A form without a source text ends the test here and prints its number, before the next
        // line uses that text.
        ASSERT_NE(simulationSourceText(text), nullptr) << form;
        // No arguments are given, so only the form's own wording is judged: a Russian word left in
        // it shows up as Cyrillic.
        EXPECT_FALSE(hasCyrillic(simulationText({text, {}}))) << simulationSourceText(text);
    }
}

// Every text the simulation table can show, from runs that give each of its remarks, has its
// English, and under Russian is shown exactly as the forms fill.
TEST_F(SimulationTextTest, EveryTextOfTheSimulationTableIsTranslated) {
    // The steady run the others are copied from. Its peak of 330.18 V is only 0.06 V over the
    // mean, about half the 0.11 V swing, so it has no overshoot.
    SupplyMeasurements settled;
    settled.settled = true;
    settled.simulatedTime = 2.8;
    settled.tailStart = 2.72;
    settled.outputVoltage = 330.12;
    settled.peakToPeak = 0.11;
    settled.rippleRms = 0.038;
    settled.meanChokeCurrent = 0.2;
    settled.lowestChokeCurrent = 0.146;
    settled.highestChokeCurrent = 0.254;
    settled.highestOutputVoltage = 330.18;
    settled.highestOutputVoltageTime = 2.8;
    SupplyMeasurements cutOff = settled;
    cutOff.settled = false;
    cutOff.chokeCurrentStops = true;
    cutOff.outputVoltage = 414.42;
    cutOff.lowestChokeCurrent = 0.0;
    // Only the peak changes: 549.4 V against a mean of 330.12 V is about 66 % above it.
    SupplyMeasurements overshooting = settled;
    overshooting.highestOutputVoltage = 549.4;
    SupplyMeasurements crest;
    // The crest of the default 400 V: 400 × √2 = 565.69.
    crest.capacitorRating = 565.69;
    crest.ratingBasis = CapacitorRatingBasis::Crest;
    crest.simulatedTime = 20.0;
    SupplyMeasurements overshootRating = crest;
    overshootRating.ratingBasis = CapacitorRatingBasis::Overshoot;
    overshootRating.highestOutputVoltageTime = 0.108;
    // 10 H with 100 µF resonates near 1 / (2π√(LC)) = 5.03 Hz, close to the 4.9 Hz this design is
    // run at below.
    DesignState resonant;
    resonant.inductance = 10.0f;
    resonant.capacitance = 1e-4f;
    resonant.resistance = 100.0f;
    resonant.harmonicAmplitude = 0.02f;
    DesignState choked;
    choked.inductance = 0.5f;

    // The inputs point at the measurements above, which must outlive the loop. Pointers left out
    // stand for runs that were not made, as in the first case.
    const struct {
        const char* name;
        SimulationReportInput input;
    } runs[] = {
        {"nothing measured", {DesignState{}, 10.0}},
        {"settled, crest rating", {DesignState{}, 10.0, &settled, &settled, &crest}},
        {"cut off in both runs", {choked, 10.0, &cutOff, &cutOff, &overshootRating}},
        {"resonant, overshooting", {resonant, 4.9, &overshooting, &cutOff, nullptr}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const SimulationReport report = buildSimulationReport(run.input);
        std::vector<SimulationMessage> texts = report.notes;
        // Added whether or not there is a notice: an empty message is shown as an empty text,
        // which passes both checks.
        texts.push_back(report.chokeCurrentNotice);
        texts.push_back(describeSimulatedInputs(run.input.record, run.input.harmonicFrequency));
        // All four cells of a row are collected; a text added to the report needs adding here to
        // be covered.
        for (const ReportRow& r : report.rows) {
            texts.insert(texts.end(), {r.quantity, r.calculated, r.simulated, r.difference});
        }
        // Needed on each turn, since the previous one ended in English.
        useLanguage(Language::Russian);
        for (const SimulationMessage& text : texts) {
            EXPECT_EQ(simulationText(text), QString::fromStdString(russian(text)));
        }
        useLanguage(Language::English);
        for (const SimulationMessage& text : texts) {
            // Shows only that no Russian is left; the English wording itself is compared in the
            // first test.
            EXPECT_FALSE(hasCyrillic(simulationText(text))) << text;
        }
    }
}

}  // namespace
}  // namespace kivet
