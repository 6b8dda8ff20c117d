// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filter/filter_analysis.h"
#include "ratings/element_ratings.h"
#include "ratings/rating_check.h"
#include "ratings/ratings_design.h"
#include "simulation/simulation_report.h"
#include "simulation/spice_supply.h"
#include "state/design_state.h"
#include "supply/supply_design.h"
#include "supply/synthesis_design.h"
#include "sweep/curves_settings.h"

namespace kivet {

// What the report is painted from: the core's results of one design, gathered by the program
// and handed over whole, so that painting asks no window for anything.

// The traces of one simulation run, as the runner reduced them for plotting.
struct ReportRunTraces {
    SupplyRunKind kind = SupplyRunKind::Quiescent;
    std::vector<double> voltageTime;        // s
    std::vector<double> outputVoltage;      // V
    std::vector<double> currentTime;        // s
    std::vector<double> chokeMilliamperes;  // mA
};

struct ReportSimulation {
    SimulationReport table;             // the analysis beside what the runs measured
    SimulationMessage inputs;           // what the runs were made of, on one line
    double harmonicFrequency = 0.0;     // Hz, of the harmonic run
    std::vector<ReportRunTraces> runs;  // every run that was measured, in the order they ran
};

// One curve of the design curves: a result against the swept input.
struct ReportCurve {
    std::string name;  // the result's name and unit, in the report's language
    std::vector<double> inputs;
    std::vector<double> values;
};

struct ReportCurves {
    std::string inputName;  // the swept input's name and unit, in the report's language
    bool logarithmic = false;
    std::vector<ReportCurve> curves;
};

// The power supply window's design, when the report has pages of it: the chain, the builder's
// names and checks, and the ratings of its parts as typed. Every figure of those pages is computed
// from it at painting time by the core (the estimate, the hum, the corners, the tolerance run with
// the design's own N and seed, the switch-on), so that one design always reports alike.
// One run of the supply's chain as its window's simulation measured it, when the window has
// simulated the chain the design holds now: every node's voltage from switch-on.
struct ReportSupplyTrace {
    std::string node;
    std::vector<double> time;   // s
    std::vector<double> volts;  // V
};

struct ReportSupplyRun {
    SupplyRunKind kind = SupplyRunKind::Quiescent;
    double harmonicFrequency = 0.0;  // Hz, of a harmonic run
    std::vector<ReportSupplyTrace> nodes;
};

struct ReportSupply {
    SupplyDesign design;
    ElementRatings ratings;
    std::vector<ReportSupplyRun> runs;
};

struct ReportInput {
    std::string designName;  // the file's name, or the words for an unsaved design
    std::string version;
    std::string date;  // ISO 8601, alike in every language
    // The record after the analysis and the choke design, with what the analysis found.
    DesignState record;
    FilterAnalysis analysis;
    // The ratings as entered and the check against them (with the stresses of the ratings'
    // last simulation, when there is one).
    RatingsDesign ratings;
    RatingReport ratingReport;
    bool ratingsEntered = false;
    // When the simulation window has measured a run.
    std::optional<ReportSimulation> simulation;
    // When the design curves are open.
    std::optional<ReportCurves> curves;
    // When the design has a supply of its own, or one that follows the main window with checks
    // the builder entered.
    std::optional<ReportSupply> supply;
    // When the builder has typed targets of the synthesis or kept a search of them.
    std::optional<SynthesisDesign> synthesis;
};

// The design's synthesis as the report takes it: none while it is as a new design starts, so
// that a builder who never opened the synthesis gets no page of it.
inline std::optional<SynthesisDesign> reportSynthesis(const SynthesisDesign& design) {
    if (design == SynthesisDesign{}) {
        return std::nullopt;
    }
    return design;
}

}  // namespace kivet
