// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/rating_check.h"

#include <cmath>

#include "filter/filter_analysis.h"

namespace kivet {

// Computes the stresses on the rectifier, transformer, capacitor and choke from the record by
// formula, sets them beside the entered ratings and reports a margin and verdict per line.
// checkRatings drives it: it calls formulaStresses, appends lines in a fixed order, lets judge
// grade those that have both a value and a limit, and finally counts the verdicts into the
// summary. Simulated stresses take the same path when they are given. No state is kept between
// calls.
Verdict judge(double stress, double rating, double& margin) {
    // The margin is written whatever the verdict, so for NotChecked it may hold infinity or NaN
    // and must not be shown.
    margin = (rating - stress) / rating * 100.0;
    // A rating of zero divides by zero, and a NaN stress carries through; both end here instead of
    // getting a verdict.
    if (!std::isfinite(margin)) {
        return Verdict::NotChecked;
    }
    // A stress equal to its rating is not exceeded: the margin is 0, which gives Close.
    if (stress > rating) {
        return Verdict::Exceeded;
    }
    // With a rating of 400, a stress of 370 leaves 7.5 % and is Close, while 360 leaves exactly 10
    // % and is Within.
    return margin < kCloseMargin ? Verdict::Close : Verdict::Within;
}

FormulaStresses formulaStresses(const DesignState& record) {
    // The analysis gets a copy, so the caller's record keeps its values whatever happens to the
    // argument.
    DesignState copy = record;
    FilterQuantities quantities;
    analyseFilter(copy, quantities);
    const double u = record.voltage;
    const double io = record.quiescentCurrent;
    // Full-wave rectification makes two pulses per mains period, so the ripple runs at twice the
    // mains frequency.
    const double twiceMains = 2.0 * static_cast<double>(quantities.mainsAngularFrequency);
    // rippleRms is in mV.
    const double rippleCurrent =
        twiceMains * static_cast<double>(record.capacitance) * (quantities.rippleRms / 1000.0);
    // The ripple current is RMS, hence the factor sqrt 2 for its amplitude: 0.1 A with 0.03 A of
    // ripple peaks at about 0.142 A.
    const double chokePeak = io + rippleCurrent * std::sqrt(2.0);

    FormulaStresses s;
    s.reverseVoltage = 2.0 * std::sqrt(2.0) * u;
    s.peakAnodeCurrent = chokePeak;
    s.dcOutputCurrent = io;
    s.anodeAcVoltage = u;
    // Halving the mean square accounts for the half period without current: 0.1 A and 0.03 A give
    // sqrt(0.0109 / 2), about 0.074 A.
    s.secondaryRmsCurrent = std::sqrt((io * io + rippleCurrent * rippleCurrent) / 2.0);
    s.capacitorVoltage = std::sqrt(2.0) * u;
    s.capacitorRippleCurrent = rippleCurrent;
    s.chokeDcCurrent = io;
    s.chokePeakCurrent = chokePeak;
    return s;
}

// A null `simulated` gives the ten formula lines alone, otherwise ten more follow. A stress can
// occur once per source, so a line is identified by the pair of stress and source.
RatingReport checkRatings(const DesignState& record, const PartRatings& ratings,
                          const SimulatedStresses* simulated) {
    RatingReport report;
    const auto add = [&](StressId stress, StressSource source, RatingId rating,
                         std::optional<double> value) {
        StressLine line{
            stress, source, rating, value, std::nullopt, std::nullopt, Verdict::NotChecked};
        // Without a limit the choke's peak can't reach judge, so it stays NotChecked and is
        // counted as such, even with the DC rating entered.
        if (stress != StressId::ChokePeakCurrent) {
            line.limit = ratings[rating];
        }
        if (line.value && line.limit) {
            double margin = 0.0;
            line.verdict = judge(*line.value, *line.limit, margin);
            // The margin stays empty when judge could not grade the line, which keeps a non-finite
            // number out of the report.
            if (line.verdict != Verdict::NotChecked) {
                line.margin = margin;
            }
        }
        report.lines.push_back(line);
    };

    const FormulaStresses f = formulaStresses(record);
    const StressSource formula = StressSource::Formula;
    add(StressId::ReverseVoltage, formula, RatingId::PeakInverseVoltage, f.reverseVoltage);
    add(StressId::PeakAnodeCurrent, formula, RatingId::PeakAnodeCurrent, f.peakAnodeCurrent);
    // The formulas give no switch-on surge, but the line is kept, with its limit if entered, and
    // remains NotChecked.
    add(StressId::SurgeCurrent, formula, RatingId::SurgeCurrent, std::nullopt);
    add(StressId::DcOutputCurrent, formula, RatingId::DcOutputCurrent, f.dcOutputCurrent);
    add(StressId::AnodeAcVoltage, formula, RatingId::AnodeAcVoltage, f.anodeAcVoltage);
    add(StressId::SecondaryRmsCurrent, formula, RatingId::SecondaryRmsCurrent,
        f.secondaryRmsCurrent);
    add(StressId::CapacitorVoltage, formula, RatingId::CapacitorVoltage, f.capacitorVoltage);
    add(StressId::CapacitorRippleCurrent, formula, RatingId::CapacitorRippleCurrent,
        f.capacitorRippleCurrent);
    add(StressId::ChokeDcCurrent, formula, RatingId::ChokeDcCurrent, f.chokeDcCurrent);
    add(StressId::ChokePeakCurrent, formula, RatingId::ChokeDcCurrent, f.chokePeakCurrent);

    if (simulated != nullptr) {
        const SimulatedStresses& s = *simulated;
        const StressSource sim = StressSource::Simulation;
        // Each valve gets its own line against the one reverse voltage rating; element 0 is valve
        // A, element 1 valve B.
        add(StressId::ReverseVoltageA, sim, RatingId::PeakInverseVoltage, s.reverseVoltage[0]);
        add(StressId::ReverseVoltageB, sim, RatingId::PeakInverseVoltage, s.reverseVoltage[1]);
        add(StressId::PeakAnodeCurrent, sim, RatingId::PeakAnodeCurrent, s.peakAnodeCurrent);
        add(StressId::SurgeCurrent, sim, RatingId::SurgeCurrent, s.surgeCurrent);
        add(StressId::DcOutputCurrent, sim, RatingId::DcOutputCurrent, s.dcOutputCurrent);
        add(StressId::SecondaryRmsCurrent, sim, RatingId::SecondaryRmsCurrent,
            s.secondaryRmsCurrent);
        add(StressId::CapacitorVoltage, sim, RatingId::CapacitorVoltage, s.highestCapacitorVoltage);
        add(StressId::CapacitorRippleCurrent, sim, RatingId::CapacitorRippleCurrent,
            s.capacitorRippleCurrent);
        add(StressId::ChokeDcCurrent, sim, RatingId::ChokeDcCurrent, s.chokeDcCurrent);
        add(StressId::ChokePeakCurrent, sim, RatingId::ChokeDcCurrent, s.chokePeakCurrent);
    }

    RatingSummary& summary = report.summary;
    for (const StressLine& line : report.lines) {
        switch (line.verdict) {
            case Verdict::NotChecked:
                ++summary.notChecked;
                break;
            case Verdict::Within:
                ++summary.within;
                break;
            case Verdict::Close:
                ++summary.close;
                break;
            case Verdict::Exceeded:
                ++summary.exceeded;
                break;
        }
        // This relies on Verdict being declared from mildest to worst, with NotChecked lowest.
        // Within, NotChecked and Close together give Close; reordering the enum would break the
        // result.
        if (static_cast<int>(line.verdict) > static_cast<int>(summary.worst)) {
            summary.worst = line.verdict;
        }
    }
    return report;
}

}  // namespace kivet
