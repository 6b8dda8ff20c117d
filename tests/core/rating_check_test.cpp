// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/rating_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "simulation/part_stresses.h"

namespace kivet {
namespace {

// The default design by hand: U = 400 V, Io = 0.2 A, R = 150 ohm, L = 7 H, C = 1600 uF, 50 Hz.
// The full-wave output's component at 100 Hz has the amplitude 4 sqrt 2 U / (3 pi) = 0.6 U; it
// drives R + jwL + 1/(jwC) in series (the load is a steady current), so the choke's ripple
// current has the amplitude 0.6 U / |Z| and the capacitor carries all of it.
double rippleAmplitude() {
    const double w = 2.0 * 2.0 * std::numbers::pi * 50.0;
    const std::complex<double> z(150.0, w * 7.0 - 1.0 / (w * 0.0016));
    return 0.6 * 400.0 / std::abs(z);
}

TEST(RatingCheck, FormulaStressesOfTheDefaultDesign) {
    const double ia = rippleAmplitude();  // about 54.5 mA
    const FormulaStresses s = formulaStresses(DesignState{});
    EXPECT_NEAR(s.reverseVoltage, 1131.3708, 1e-3);
    EXPECT_NEAR(s.anodeAcVoltage, 400.0, 1e-9);
    EXPECT_NEAR(s.capacitorVoltage, 565.6854, 1e-3);
    EXPECT_NEAR(s.dcOutputCurrent, 0.2, 1e-7);
    EXPECT_NEAR(s.chokeDcCurrent, 0.2, 1e-7);
    // The analysis rounds through float32 and takes pi one ulp short: 1e-4 relative.
    EXPECT_NEAR(s.capacitorRippleCurrent, ia / std::sqrt(2.0), 1e-4 * ia);
    EXPECT_NEAR(s.peakAnodeCurrent, 0.2 + ia, 1e-5);
    EXPECT_NEAR(s.chokePeakCurrent, 0.2 + ia, 1e-5);
    // A half-winding carries Io + ia cos for half the period: mean square (Io^2 + ia^2 / 2) / 2.
    EXPECT_NEAR(s.secondaryRmsCurrent, std::sqrt((0.04 + ia * ia / 2.0) / 2.0), 1e-6);
}

TEST(RatingCheck, JudgesAMarginAgainstTenPerCent) {
    struct Case {
        double stress;
        double rating;
        Verdict verdict;
        double margin;
    };
    const Case cases[] = {
        {90.0, 100.0, Verdict::Within, 10.0},  // exactly 10 % is no longer close
        {90.5, 100.0, Verdict::Close, 9.5},
        {100.0, 100.0, Verdict::Close, 0.0},  // at the rating, not above it
        {100.5, 100.0, Verdict::Exceeded, -0.5},
        {0.0, 5.0, Verdict::Within, 100.0},
    };
    for (const Case& c : cases) {
        double margin = 0.0;
        EXPECT_EQ(judge(c.stress, c.rating, margin), c.verdict) << c.stress << " / " << c.rating;
        EXPECT_NEAR(margin, c.margin, 1e-9);
    }
    double margin = 0.0;
    EXPECT_EQ(judge(std::numeric_limits<double>::quiet_NaN(), 1.0, margin), Verdict::NotChecked);
    EXPECT_EQ(judge(std::numeric_limits<double>::infinity(), 1.0, margin), Verdict::NotChecked);
}

// One design, every rating three times: the stress is the hand value above (or a simulated
// figure given here), the ratings chosen to leave more than 10 %, less than 10 % and less than
// nothing.
struct VerdictCase {
    RatingId rating;
    StressId stress;
    StressSource source;
    double within;
    double close;
    double exceeded;
};

const StressLine* find(const RatingReport& report, StressId stress, StressSource source) {
    for (const StressLine& line : report.lines) {
        if (line.stress == stress && line.source == source) {
            return &line;
        }
    }
    return nullptr;
}

TEST(RatingCheck, EachRatingWithinCloseAndExceeded) {
    SimulatedStresses simulated;
    simulated.reverseVoltage = {1120.0, 1125.0};
    simulated.valvePeakCurrent = {0.29, 0.31};  // the higher valve's is the row's
    simulated.surgeCurrent = 2.0;
    simulated.secondaryRmsCurrent = 0.145;
    simulated.capacitorRippleCurrent = 0.04;
    simulated.highestCapacitorVoltage = 600.0;
    simulated.dcOutputCurrent = 0.2;
    simulated.chokeDcCurrent = 0.2;
    simulated.chokePeakCurrent = 0.6;
    const CircuitStresses seedStresses = seedCircuitStresses(simulated);
    const StressSource formula = StressSource::Formula;
    const StressSource sim = StressSource::Simulation;
    const VerdictCase cases[] = {
        // 2 sqrt 2 * 400 = 1131.4 V
        {RatingId::PeakInverseVoltage, StressId::ReverseVoltage, formula, 1550, 1200, 1000},
        {RatingId::PeakInverseVoltage, StressId::ReverseVoltageB, sim, 1550, 1200, 1124},
        // Io + 54.5 mA = 254.5 mA
        {RatingId::PeakAnodeCurrent, StressId::PeakAnodeCurrent, formula, 1.0, 0.27, 0.25},
        {RatingId::PeakAnodeCurrent, StressId::PeakAnodeCurrent, sim, 1.0, 0.33, 0.3},
        {RatingId::SurgeCurrent, StressId::SurgeCurrent, sim, 4.6, 2.1, 1.5},
        {RatingId::DcOutputCurrent, StressId::DcOutputCurrent, formula, 0.265, 0.21, 0.15},
        {RatingId::AnodeAcVoltage, StressId::AnodeAcVoltage, formula, 550, 420, 350},
        // sqrt((0.04 + 0.0545^2 / 2) / 2) = 0.1440 A
        {RatingId::SecondaryRmsCurrent, StressId::SecondaryRmsCurrent, formula, 0.2, 0.15, 0.1},
        {RatingId::SecondaryRmsCurrent, StressId::SecondaryRmsCurrent, sim, 0.2, 0.15, 0.14},
        // U sqrt 2 = 565.7 V
        {RatingId::CapacitorVoltage, StressId::CapacitorVoltage, formula, 630, 600, 450},
        {RatingId::CapacitorVoltage, StressId::CapacitorVoltage, sim, 700, 630, 550},
        // 54.5 mA / sqrt 2 = 38.6 mA
        {RatingId::CapacitorRippleCurrent, StressId::CapacitorRippleCurrent, formula, 0.05, 0.04,
         0.03},
        {RatingId::CapacitorRippleCurrent, StressId::CapacitorRippleCurrent, sim, 0.05, 0.042,
         0.035},
        {RatingId::ChokeDcCurrent, StressId::ChokeDcCurrent, formula, 0.25, 0.21, 0.19},
        {RatingId::ChokeDcCurrent, StressId::ChokeDcCurrent, sim, 0.25, 0.21, 0.19},
    };
    for (const VerdictCase& c : cases) {
        const std::pair<double, Verdict> ratings[] = {{c.within, Verdict::Within},
                                                      {c.close, Verdict::Close},
                                                      {c.exceeded, Verdict::Exceeded}};
        for (const auto& [rating, verdict] : ratings) {
            PartRatings parts;
            parts[c.rating] = rating;
            const RatingReport report = checkRatings(DesignState{}, parts, &seedStresses);
            const StressLine* line = find(report, c.stress, c.source);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->verdict, verdict)
                << ratingInfo(c.rating).key << " at " << rating << ", stress " << *line->value;
            EXPECT_EQ(line->limit, rating);
            ASSERT_TRUE(line->margin);
            EXPECT_NEAR(*line->margin, (rating - *line->value) / rating * 100.0, 1e-9);
        }
    }
}

TEST(RatingCheck, EmptyRatingsAndMissingStressesAreNotChecked) {
    const RatingReport none = checkRatings(DesignState{}, PartRatings{}, nullptr);
    for (const StressLine& line : none.lines) {
        EXPECT_EQ(line.verdict, Verdict::NotChecked);
        EXPECT_EQ(line.source, StressSource::Formula);
        EXPECT_FALSE(line.margin);
    }
    EXPECT_EQ(none.summary.notChecked, static_cast<int>(none.lines.size()));
    EXPECT_EQ(none.summary.worst, Verdict::NotChecked);

    // The surge has no formula; the choke's peak is never judged against its DC rating.
    PartRatings parts;
    parts[RatingId::SurgeCurrent] = 1.0;
    parts[RatingId::ChokeDcCurrent] = 0.01;
    const RatingReport report = checkRatings(DesignState{}, parts, nullptr);
    EXPECT_EQ(find(report, StressId::SurgeCurrent, StressSource::Formula)->verdict,
              Verdict::NotChecked);
    const StressLine* peak = find(report, StressId::ChokePeakCurrent, StressSource::Formula);
    EXPECT_EQ(peak->verdict, Verdict::NotChecked);
    EXPECT_FALSE(peak->limit);
    EXPECT_EQ(find(report, StressId::ChokeDcCurrent, StressSource::Formula)->verdict,
              Verdict::Exceeded);
    EXPECT_EQ(report.summary.exceeded, 1);
    EXPECT_EQ(report.summary.worst, Verdict::Exceeded);

    // A simulation that measured nothing checks nothing.
    const CircuitStresses empty = seedCircuitStresses(SimulatedStresses{});
    const RatingReport simulated = checkRatings(DesignState{}, parts, &empty);
    EXPECT_EQ(find(simulated, StressId::SurgeCurrent, StressSource::Simulation)->verdict,
              Verdict::NotChecked);
}

TEST(RatingCheck, SummaryCountsAndWorst) {
    PartRatings parts;
    parts[RatingId::PeakInverseVoltage] = 1550.0;  // within
    parts[RatingId::AnodeAcVoltage] = 420.0;       // close
    parts[RatingId::CapacitorVoltage] = 630.0;     // within
    const RatingReport report = checkRatings(DesignState{}, parts, nullptr);
    EXPECT_EQ(report.summary.within, 2);
    EXPECT_EQ(report.summary.close, 1);
    EXPECT_EQ(report.summary.exceeded, 0);
    EXPECT_EQ(report.summary.worst, Verdict::Close);
    EXPECT_EQ(report.summary.notChecked, static_cast<int>(report.lines.size()) - 3);
}

}  // namespace
}  // namespace kivet
