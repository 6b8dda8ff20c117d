// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "ratings/element_ratings.h"
#include "ratings/part_presets.h"
#include "ratings/part_ratings.h"
#include "state/design_state.h"
#include "supply/circuit_stresses.h"
#include "supply/supply_circuit.h"

namespace kivet {

// The seed design's ratings window, drawn from the ratings keyed by element name over the seed's
// circuit (supply/seed_circuit.h): its rows, the ratings' flat keys of the project file, and the
// formulas of its calculated column.

// The rows of the window: the stresses a rating limits.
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

// The rating of the seed's circuit that each limit of PartRatings is, keyed by the seed's element
// names (empty for the transformer's description, which the circuit holds itself). The project
// file's `rating.<key>` stays what it always was; this table is what it means.
std::optional<StressKey> seedRatingKey(RatingId id);

// The ratings of the seed's circuit with the texts of `ratings` in them. A text that is the
// value the chosen preset of `presets` gives is that preset's, with its source: the file keeps
// the preset's name, not where each value came from.
ElementRatings seedElementRatings(const PartRatings& ratings, const SupplyCircuit& seed,
                                  const PresetTable* presets = nullptr);

// The formulas' stresses as the seed's circuit names its parts: both anodes alike.
CircuitStresses formulaCircuitStresses(const DesignState& record);

// Every stress line, formula lines first, then those of the simulation when one is given (the
// stresses of a run of the seed's circuit, keyed by its names).
RatingReport checkRatings(const DesignState& record, const PartRatings& ratings,
                          const CircuitStresses* simulated);

}  // namespace kivet
