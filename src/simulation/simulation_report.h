// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "simulation/supply_measurements.h"
#include "state/design_state.h"

namespace kivet {

// The simulation window's table: the analysis of one copy of the record beside what the
// simulation of that same copy measured, and what only the simulation can tell. Texts are for
// the user, in Russian, with numbers written the way the main window writes them; the words are
// the texts of simulation/simulation_texts.h, filled in with the numbers, which the window shows
// translated.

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
    std::string quantity;
    std::string calculated;  // empty for the simulation's own quantities
    std::string simulated;   // "—" while the run that measures it has not been measured
    std::string difference;  // relative, or what the comparison shows
    ReportMark mark = ReportMark::None;
    bool simulationOnly = false;
};

struct SimulationReport {
    std::vector<ReportRow> rows;  // the compared quantities first, then the simulation's own
    // The choke current stops in a loaded run, so the analysis's formulas do not apply.
    bool chokeCurrentStops = false;
    std::string chokeCurrentNotice;  // what the window says about it; empty when it does not stop
    std::vector<std::string> notes;  // further remarks under the table
};

SimulationReport buildSimulationReport(const SimulationReportInput& input);

// The inputs a run was made of, on one line: "U = 400.00 В, R = 150.00 Ом, ...".
std::string describeSimulatedInputs(const DesignState& record, double harmonicFrequency);

// The relative difference of `simulated` from `calculated` in per cent with its sign and two
// decimals ("+0.04 %"); the absolute difference with `decimals` decimals where the calculated
// value is zero or not finite.
std::string relativeDifference(double calculated, double simulated, int decimals);

}  // namespace kivet
