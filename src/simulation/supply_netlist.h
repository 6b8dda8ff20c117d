// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seed's runs: the checks of its record's inputs, its netlist and the steps its record sets.

#include <string>
#include <vector>

#include "state/design_state.h"
#include "supply/rectifier_model.h"
#include "supply/simulation_texts.h"
#include "supply/spice_run.h"

namespace kivet {

// The smallest R a run accepts, ohm. With too small an R ngspice cannot take its first step
// ("Timestep too small" at t = 0). Where that happens depends on the design, as tried with the
// engine: the default design (U = 400 V, L = 7 H, C = 1600 uF) fails at 1e-4 ohm and runs at
// 2e-4; at 400 V with 0.1 H and 10 uF the failure reaches 1e-3 ohm, at 2 kV 0.1 ohm, at 5 kV with
// 10 mH and 1 uF 10 ohm. No formula found fits all of them, so the bound is one no real supply
// comes near (a winding, a valve and a choke always add up to more); a run that still fails at
// its first step is reported with too small an R as its likely cause.
inline constexpr double kSmallestResistance = 1e-3;

// Checks the inputs a run of this kind depends on. Returns an empty message when they can be
// simulated, otherwise the message to show, and then no run may start.
SimulationMessage validateSimulationInputs(const DesignState& record,
                                           const SupplyRunRequest& request,
                                           const RectifierModel& rectifier = {},
                                           const HalfWinding& winding = {});

// The netlist of the supply, one card a line, title first and ".end" last: the seed's circuit
// (seedCircuit) drawn as every chain is, with the record's largest step. The record must have
// passed validateSimulationInputs. Numbers are written so that reading them back gives the same
// double, whatever the locale.
std::vector<std::string> buildSupplyNetlist(const DesignState& record,
                                            const SupplyRunRequest& request,
                                            const RectifierModel& rectifier = {},
                                            const HalfWinding& winding = {});

// Whether the netlist puts anything between a winding and its valve, so that the anodes are
// nodes of their own.
bool windingInAnodePath(const HalfWinding& winding);

// The largest solver step of a run: a mains period over kStepsPerPeriod, or in a harmonic run the
// harmonic's period over kStepsPerHarmonicPeriod if that is shorter, and over as few as
// kFewestStepsPerHarmonicPeriod where the run's limit would otherwise take more than
// kMaximumSteps.
double maximumStep(const DesignState& record, const SupplyRunRequest& request);

// The longest a run of this kind may go on within kMaximumSteps, s.
double longestStopTime(const DesignState& record, const SupplyRunRequest& request);
// The run's limit as it runs: the request's, or longestStopTime where that is shorter. A limit is
// a bound, not a length, and a run ends as soon as it has settled; so rather than refuse a limit
// the steps cannot reach (the default one at a harmonic above some 62 Hz), the run ends there,
// and the window says so.
double runStopTime(const DesignState& record, const SupplyRunRequest& request);
// The highest harmonic frequency a run can take, Hz: above it even the shortest limit the inputs
// check accepts, kShortestRunPeriods mains periods, would take more than kMaximumSteps.
double highestHarmonicFrequency(const DesignState& record);

}  // namespace kivet
