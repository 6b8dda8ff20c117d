// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "filter/filter_analysis.h"
#include "simulation_text_support.h"

namespace kivet {
namespace {

// The table of the simulation window, from made-up measurements whose texts are known.

const ReportRow& row(const SimulationReport& report, const std::string& quantityStart) {
    for (const ReportRow& r : report.rows) {
        if (russian(r.quantity).starts_with(quantityStart)) {
            return r;
        }
    }
    static const ReportRow none;
    ADD_FAILURE() << "no row " << quantityStart;
    return none;
}

// A settled quiescent run of the default design, close to what the simulation measures.
SupplyMeasurements defaultQuiescent() {
    SupplyMeasurements m;
    m.settled = true;
    m.simulatedTime = 2.8;
    m.tailStart = 2.72;
    m.tailEnd = 2.8;
    m.outputVoltage = 330.12;
    m.peakToPeak = 0.109792;
    m.rippleRms = 0.0384251;
    m.meanChokeCurrent = 0.2;
    m.lowestChokeCurrent = 0.146;
    m.highestChokeCurrent = 0.254;
    m.valves = {ValveCurrents{0.253869, 0.144052}, ValveCurrents{0.25, 0.1441}};
    m.switchOnSurge = 1.94001;
    m.highestOutputVoltage = 330.178;
    m.highestOutputVoltageTime = 2.79996;
    return m;
}

TEST(SimulationReport, BeforeAnyRunShowsTheAnalysisAlone) {
    const SimulationReport report = buildSimulationReport({DesignState{}, 10.0});
    // The numbers of the main window, in its decimals.
    EXPECT_EQ(row(report, "Uo, В").calculated, "330.00");
    EXPECT_EQ(row(report, "Пульсации от пика").calculated, "108.520");
    EXPECT_EQ(row(report, "Пульсации, эффективное").calculated, "38.368");
    EXPECT_EQ(row(report, "Bo").calculated, "0.233");
    // Bmax and Bmin of the harmonic at the run's 10 Hz, where the filter passes 2 % of it to the
    // choke, not the main window's 0.414 and 0.053 at its most dangerous frequency (0 Hz here):
    // Bo ± (ripple + I1 L / (N S) · ω0² / |ω0² − ω² + j 2αω|).
    EXPECT_EQ(row(report, "Bmax").calculated, "0.300");
    EXPECT_EQ(row(report, "Bmin").calculated, "0.167");
    // I1 |Z(10 Hz)| = 0.1 A * 10.15 ohm.
    EXPECT_EQ(row(report, "Амплитуда Uo на f = 10.00 Гц").calculated, "1.015");
    EXPECT_EQ(row(report, "Отсечка тока").calculated, "нет");
    EXPECT_EQ(row(report, "Переходный процесс").calculated, "апериодический");
    for (const ReportRow& r : report.rows) {
        EXPECT_EQ(r.simulated, "—") << r.quantity;
        EXPECT_EQ(r.difference, "") << r.quantity;
        EXPECT_EQ(r.mark, ReportMark::None) << r.quantity;
        EXPECT_EQ(r.calculated.empty(), r.simulationOnly) << r.quantity;
    }
    EXPECT_FALSE(report.chokeCurrentStops);
    EXPECT_TRUE(report.chokeCurrentNotice.empty());
    EXPECT_TRUE(report.notes.empty());
}

TEST(SimulationReport, SetsEachMeasuredValueBesideItsCalculatedOne) {
    const SupplyMeasurements quiescent = defaultQuiescent();
    SupplyMeasurements harmonic = quiescent;
    harmonic.swingAmplitude = 1.01526;
    harmonic.highestChokeCurrent = 0.298682 / 0.233333 * 0.2;
    harmonic.lowestChokeCurrent = 0.167362 / 0.233333 * 0.2;
    SimulationReportInput input{DesignState{}, 10.0, &quiescent, &harmonic, nullptr};
    const SimulationReport report = buildSimulationReport(input);

    const ReportRow& uo = row(report, "Uo, В");
    EXPECT_EQ(uo.simulated, "330.12");
    EXPECT_EQ(uo.difference, "+0.04 %");
    EXPECT_EQ(uo.mark, ReportMark::None);
    EXPECT_EQ(row(report, "Пульсации от пика").simulated, "109.792");
    EXPECT_EQ(row(report, "Пульсации от пика").difference, "+1.17 %");
    EXPECT_EQ(row(report, "Пульсации, эффективное").simulated, "38.425");
    // Bo from the mean choke current: L Io / (N S) = 7 * 0.2 / (3000 * 0.002).
    EXPECT_EQ(row(report, "Bo").simulated, "0.233");
    EXPECT_EQ(row(report, "Bo").difference, "+0.00 %");
    EXPECT_EQ(row(report, "Bmax").simulated, "0.299");
    EXPECT_EQ(row(report, "Bmin").simulated, "0.167");
    EXPECT_EQ(row(report, "Амплитуда Uo").simulated, "1.015");
    const ReportRow& cutOff = row(report, "Отсечка тока");
    EXPECT_EQ(cutOff.simulated, "нет");
    EXPECT_EQ(cutOff.difference, "совпадает");
    // The highest output, 330.178 V, is the top of the settled ripple, not an overshoot.
    EXPECT_EQ(row(report, "Переходный процесс").simulated, "без выброса");

    EXPECT_EQ(row(report, "Наибольшее Uo после включения").simulated, "330.18 при t = 2.800 с");
    EXPECT_EQ(row(report, "Бросок тока вентиля").simulated, "1940.0");
    EXPECT_EQ(row(report, "Ток вентиля пиковый").simulated, "253.9");
    EXPECT_EQ(row(report, "Ток вентиля действующий").simulated, "144.1");
    EXPECT_EQ(row(report, "Наименьший ток дросселя (ток покоя)").simulated, "146.0");
    EXPECT_EQ(row(report, "Установление (ток покоя)").simulated, "за 2.720 с");
    // The no-load run has not been measured yet.
    EXPECT_EQ(row(report, "Напряжение конденсатора").simulated, "—");
    EXPECT_EQ(row(report, "Установление (без нагрузки)").simulated, "—");

    // Like is compared with like: Bmax and Bmin at the simulated 10 Hz.
    EXPECT_EQ(row(report, "Bmax").difference, "-0.28 %");
    EXPECT_EQ(row(report, "Bmin").difference, "+0.13 %");
    EXPECT_TRUE(report.notes.empty());
}

// The calculated inductions of a harmonic at any frequency: at the most dangerous one they are
// the main window's, bit for bit; elsewhere they follow the filter's current transfer.
TEST(SimulationReport, InductionsAtAnyFrequencyAgreeWithTheAnalysis) {
    DesignState record;
    record.inductance = 10.0f;
    record.capacitance = 100e-6f;
    record.resistance = 100.0f;
    FilterQuantities quantities;
    analyseFilter(record, quantities);
    ASSERT_GT(quantities.dangerousFrequency, 0.0);
    const InductionExtremes dangerous =
        inductionExtremesAt(record, quantities, quantities.dangerousFrequency);
    EXPECT_EQ(dangerous.highest, static_cast<double>(record.maxInduction));
    EXPECT_EQ(dangerous.lowest, static_cast<double>(record.minInduction));

    const double coreTurns = static_cast<double>(record.coreArea) * 1e-4 * record.turns;
    const double perAmpere = static_cast<double>(record.inductance) / coreTurns;
    const double bo = static_cast<double>(record.quiescentCurrent) * perAmpere;
    const double ripple = 0.5 * (dangerous.highest - dangerous.lowest) -
                          static_cast<double>(record.harmonicAmplitude) * perAmpere *
                              static_cast<double>(quantities.harmonicGain);
    const double omega0 = 1.0 / std::sqrt(static_cast<double>(record.inductance) *
                                          static_cast<double>(record.capacitance));
    const double alpha = static_cast<double>(record.resistance) / (2.0 * record.inductance);
    for (const double f : {0.5, 3.0, 10.0, 100.0}) {
        SCOPED_TRACE(f);
        const double omega = 2.0 * std::numbers::pi * f;
        const double gain =
            omega0 * omega0 / std::hypot(omega0 * omega0 - omega * omega, 2.0 * alpha * omega);
        const double harmonic = static_cast<double>(record.harmonicAmplitude) * perAmpere * gain;
        const InductionExtremes at = inductionExtremesAt(record, quantities, f);
        EXPECT_NEAR(at.highest, bo + ripple + harmonic, 1e-6);
        EXPECT_NEAR(at.lowest, bo - ripple - harmonic, 1e-6);
    }
}

TEST(SimulationReport, WhereTheChokeCurrentStopsTheCalculatedValuesDoNotApply) {
    DesignState record;
    record.inductance = 0.5f;
    SupplyMeasurements quiescent = defaultQuiescent();
    quiescent.outputVoltage = 414.42;
    quiescent.peakToPeak = 0.609647;
    quiescent.lowestChokeCurrent = -2e-10;
    quiescent.chokeCurrentStops = true;
    quiescent.settled = false;
    const SimulationReport report =
        buildSimulationReport({record, 10.0, &quiescent, nullptr, nullptr});

    for (const char* name : {"Uo, В", "Пульсации от пика", "Пульсации, эффективное"}) {
        const ReportRow& r = row(report, name);
        EXPECT_EQ(r.mark, ReportMark::NotApplicable) << name;
        EXPECT_EQ(r.difference, "расчёт неприменим") << name;
    }
    EXPECT_EQ(row(report, "Uo, В").simulated, "414.42");
    // The mean current still magnetises the core as calculated; the run did not settle.
    EXPECT_EQ(row(report, "Bo").mark, ReportMark::NotSettled);
    EXPECT_EQ(row(report, "Отсечка тока").calculated, "да");
    EXPECT_EQ(row(report, "Отсечка тока").simulated, "да: при токе покоя");
    EXPECT_EQ(row(report, "Отсечка тока").difference, "совпадает");
    // No current is no current, not a negative one.
    EXPECT_EQ(row(report, "Наименьший ток дросселя (ток покоя)").simulated, "0.0");
    EXPECT_EQ(row(report, "Установление (ток покоя)").simulated, "не установился за 2.800 с");
    EXPECT_EQ(row(report, "Установление (ток покоя)").mark, ReportMark::NotSettled);

    EXPECT_TRUE(report.chokeCurrentStops);
    EXPECT_EQ(report.chokeCurrentNotice,
              "Ток дросселя прерывается: расчётные значения здесь неприменимы, верны значения "
              "моделирования. Uo выше расчётного на 26 %.");
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(russian(report.notes[0]).find("не установился"), std::string::npos);
}

TEST(SimulationReport, AResonantFilterOvershootsAtSwitchOn) {
    // L = 10 H, C = 100 uF, R = 100 ohm: the output rings up to 549 V before settling at 340 V.
    DesignState record;
    record.inductance = 10.0f;
    record.capacitance = 100e-6f;
    record.resistance = 100.0f;
    SupplyMeasurements quiescent = defaultQuiescent();
    quiescent.outputVoltage = 340.122;
    quiescent.peakToPeak = 1.23276;
    quiescent.highestOutputVoltage = 549.389;
    const SimulationReport report =
        buildSimulationReport({record, 4.9, &quiescent, nullptr, nullptr});
    const ReportRow& transient = row(report, "Переходный процесс");
    EXPECT_EQ(transient.calculated, "резонансный");
    // (549.389 - 340.122 - 0.616) / 340.122
    EXPECT_EQ(transient.simulated, "выброс Uo на 61.3 %");
    EXPECT_EQ(transient.difference, "");
}

TEST(SimulationReport, TheCapacitorRatingIsHeldAgainstTheWorkingVoltage) {
    struct Case {
        const char* name;
        double workingUo;  // simulated; 0 for a quiescent run not measured
        double rating;
        CapacitorRatingBasis basis;
        ReportMark mark;
        const char* simulated;
        const char* difference;
    };
    const Case cases[] = {
        {"crest far above Uo", 330.12, 565.685425, CapacitorRatingBasis::Crest, ReportMark::Warning,
         "565.69 (амплитуда U√2)", "+71.36 % к рабочему Uo"},
        {"just within the margin", 520.0, 571.9, CapacitorRatingBasis::Overshoot, ReportMark::None,
         "571.90 (выброс при t = 0.108 с)", "+9.98 % к рабочему Uo"},
        // Without a measured quiescent run the calculated 330 V is the working voltage.
        {"against the calculated Uo", 0.0, 565.685425, CapacitorRatingBasis::Crest,
         ReportMark::Warning, "565.69 (амплитуда U√2)", "+71.42 % к рабочему Uo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyMeasurements quiescent = defaultQuiescent();
        quiescent.outputVoltage = c.workingUo;
        SupplyMeasurements noLoad;
        noLoad.capacitorRating = c.rating;
        noLoad.ratingBasis = c.basis;
        noLoad.highestOutputVoltageTime = 0.108058;
        noLoad.simulatedTime = 20.0;
        const SimulationReport report = buildSimulationReport(
            {DesignState{}, 10.0, c.workingUo > 0.0 ? &quiescent : nullptr, nullptr, &noLoad});
        const ReportRow& r = row(report, "Напряжение конденсатора");
        EXPECT_EQ(r.mark, c.mark);
        EXPECT_EQ(r.simulated, c.simulated);
        EXPECT_EQ(r.difference, c.difference);
        EXPECT_EQ(report.notes.size(), c.mark == ReportMark::Warning ? 1u : 0u);
        // The no-load output creeps towards the crest and is not expected to settle.
        EXPECT_EQ(row(report, "Установление (без нагрузки)").mark, ReportMark::None);
        EXPECT_EQ(row(report, "Установление (без нагрузки)").simulated,
                  "не установился за 20.00 с");
    }
}

TEST(SimulationReport, TheNoLoadRowSaysWhyTheRunEnded) {
    struct Case {
        RunEnd end;
        bool settled;
        double simulatedTime;
        const char* shown;
    };
    const Case cases[] = {
        {RunEnd::TimeLimit, false, 20.0, "не установился за 20.00 с"},
        {RunEnd::Settled, true, 3.2, "за 3.000 с"},
        {RunEnd::RatingKnown, false, 0.0633711, "закончен за 0.063 с: напряжение уже известно"},
        {RunEnd::RatingKnown, false, 5e-05, "закончен за 0.00005 с: напряжение уже известно"},
    };
    for (const Case& c : cases) {
        SupplyMeasurements noLoad;
        noLoad.end = c.end;
        noLoad.settled = c.settled;
        noLoad.simulatedTime = c.simulatedTime;
        noLoad.tailStart = 3.0;
        noLoad.capacitorRating = 565.685425;
        const SimulationReport report =
            buildSimulationReport({DesignState{}, 10.0, nullptr, nullptr, &noLoad});
        EXPECT_EQ(row(report, "Установление (без нагрузки)").simulated, c.shown);
    }
}

TEST(SimulationReport, DifferencesAndInputsAreWrittenWithoutTheLocale) {
    EXPECT_EQ(relativeDifference(330.0, 330.12, 2), "+0.04 %");
    EXPECT_EQ(relativeDifference(330.0, 329.88, 2), "-0.04 %");
    EXPECT_EQ(relativeDifference(330.0, 329.99999, 2), "+0.00 %");
    EXPECT_EQ(relativeDifference(0.0, 0.0012, 3), "+0.001");
    EXPECT_EQ(relativeDifference(-0.0493, 0.0, 3), "+100.00 %");
    EXPECT_EQ(relativeDifference(330.0, std::numeric_limits<double>::quiet_NaN(), 2), "—");

    EXPECT_EQ(describeSimulatedInputs(DesignState{}, 10.0),
              "U = 400.00 В, R = 150.00 Ом, L = 7.00 Гн, C = 1600.00 мкФ, сеть 50.00 Гц, "
              "Io = 200.00 мА, I1 = 100.00 мА на f = 10.00 Гц");
}

}  // namespace
}  // namespace kivet
