// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "filter/filter_analysis.h"
#include "simulation/supply_measurements.h"
#include "state/design_state.h"
#include "supply/simulation_texts.h"

namespace kivet {

// The simulation window's table: the analysis of one copy of the record beside what the
// simulation of that same copy measured, and what only the simulation can tell. Every cell is a
// message (supply/simulation_texts.h): a form with its numbers, written the way the main
// window writes them, which the window translates and fills.

// A capacitor rated less than this much above the working output voltage has little margin for
// the no-load voltage; the row is marked as a warning.
inline constexpr double kCapacitorRatingMargin = 1.1;

struct SimulationReportInput {
    DesignState record;              // the copy the runs were made of; analysed here
    double harmonicFrequency = 0.0;  // Hz, of the harmonic run
    // Null for a run not (yet) measured.
    const SupplyMeasurements* quiescent = nullptr;
    const SupplyMeasurements* harmonic = nullptr;
    const SupplyMeasurements* noLoad = nullptr;
};

enum class ReportMark {
    None,
    NotApplicable,  // the choke current stops in the run: the calculated value does not hold
    NotSettled,     // the run hit its time limit before it settled
    Warning,        // the capacitor's rating exceeds the working Uo by more than the margin
};

struct ReportRow {
    SimulationMessage quantity;
    SimulationMessage calculated;  // empty for the simulation's own quantities
    SimulationMessage simulated;   // "—" while the run that measures it has not been measured
    SimulationMessage difference;  // relative, or what the comparison shows
    ReportMark mark = ReportMark::None;
    bool simulationOnly = false;
};

struct SimulationReport {
    std::vector<ReportRow> rows;  // the compared quantities first, then the simulation's own
    // The choke current stops in a loaded run, so the analysis's formulas do not apply.
    bool chokeCurrentStops = false;
    SimulationMessage chokeCurrentNotice;  // what the window says of it; empty when it does not
    std::vector<SimulationMessage> notes;  // further remarks under the table
};

SimulationReport buildSimulationReport(const SimulationReportInput& input);

// The calculated Bmax and Bmin, T, of the harmonic at `frequency` rather than at the most
// dangerous frequency: what a run at that frequency is compared with. At the most dangerous
// frequency they are the main window's figures, bit for bit.
struct InductionExtremes {
    double highest = 0.0;
    double lowest = 0.0;
};
InductionExtremes inductionExtremesAt(const DesignState& analysed,
                                      const FilterQuantities& quantities, double frequency);

// The inputs a run was made of, on one line: "U = 400.00 В, R = 150.00 Ом, ...".
SimulationMessage describeSimulatedInputs(const DesignState& record, double harmonicFrequency);

// The relative difference of `simulated` from `calculated` in per cent with its sign and two
// decimals ("+0.04 %"); the absolute difference with `decimals` decimals where the calculated
// value is zero or not finite.
std::string relativeDifference(double calculated, double simulated, int decimals);

}  // namespace kivet
