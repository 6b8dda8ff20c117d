// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "ratings/part_ratings.h"
#include "simulation/part_stresses.h"
#include "state/design_state.h"

namespace kivet {

// The stresses a rating limits.
enum class StressId {
    ReverseVoltage,       // formula: 2 sqrt 2 U
    ReverseVoltageA,      // simulated, valve A
    ReverseVoltageB,      // simulated, valve B
    PeakAnodeCurrent,     // formula: Io + the choke's ripple amplitude
    SurgeCurrent,         // simulated only
    DcOutputCurrent,      // formula: Io
    AnodeAcVoltage,       // U
    SecondaryRmsCurrent,  // per half-winding
    CapacitorVoltage,     // formula: the crest U sqrt 2, which the unloaded output nears
    CapacitorRippleCurrent,
    ChokeDcCurrent,
    ChokePeakCurrent,  // against the choke's DC rating only as information: never judged
};

enum class StressSource { Formula, Simulation };

enum class Verdict {
    NotChecked,  // no rating, or no stress to compare
    Within,      // margin of at least kCloseMargin
    Close,       // margin from 0 below kCloseMargin
    Exceeded,    // the stress is above the rating
};

// Below this margin, in per cent of the rating, a stress is close to its rating.
inline constexpr double kCloseMargin = 10.0;

struct StressLine {
    StressId stress;
    StressSource source;
    RatingId rating;
    std::optional<double> value;   // the stress, in the rating's unit
    std::optional<double> limit;   // the rating, when entered (never for ChokePeakCurrent)
    std::optional<double> margin;  // (rating - stress) / rating in %, when both are known
    Verdict verdict = Verdict::NotChecked;
};

struct RatingSummary {
    int within = 0;
    int close = 0;
    int exceeded = 0;
    int notChecked = 0;
    Verdict worst = Verdict::NotChecked;  // of the checked lines
};

struct RatingReport {
    std::vector<StressLine> lines;
    RatingSummary summary;
};

// The margin and the verdict of one stress against one rating.
Verdict judge(double stress, double rating, double& margin);

// The stresses from formulas of the ideal choke-input full-wave rectifier at the record's
// operating point. The choke's ripple current at twice the mains is the capacitor's, since the
// load draws a steady Io: the analysis gives the ripple voltage Ur (RMS) across C, so
// Ic = 2 omega C Ur. Each half-winding carries the choke current i = Io + Ic sqrt 2 cos(...)
// for one half of the period and nothing in the other, so its RMS is sqrt((Io^2 + Ic^2) / 2),
// and the peak of either is Io + Ic sqrt 2. Without a load the output climbs to the crest
// U sqrt 2; each valve sees the whole winding, 2 U sqrt 2, while the other conducts.
struct FormulaStresses {
    double reverseVoltage = 0.0;
    double peakAnodeCurrent = 0.0;
    double dcOutputCurrent = 0.0;
    double anodeAcVoltage = 0.0;
    double secondaryRmsCurrent = 0.0;
    double capacitorVoltage = 0.0;
    double capacitorRippleCurrent = 0.0;
    double chokeDcCurrent = 0.0;
    double chokePeakCurrent = 0.0;
};
FormulaStresses formulaStresses(const DesignState& record);

// Every stress line, formula lines first, then those of the simulation when one is given.
RatingReport checkRatings(const DesignState& record, const PartRatings& ratings,
                          const SimulatedStresses* simulated);

}  // namespace kivet
