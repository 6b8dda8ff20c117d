// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "simulation/supply_measurements.h"
#include "simulation/supply_netlist.h"
#include "state/design_state.h"
#include "supply/circuit_stresses.h"

namespace kivet {

// One finished run as the part checks read it: its request, its measurements and its full
// traces from switch-on.
struct PartStressRun {
    SupplyRunRequest request;
    SupplyMeasurements measurements;
    std::span<const double> time;
    std::span<const double> chokeCurrent;
    std::span<const double> cathodeVoltage;  // may be empty: no reverse voltage then
    std::span<const double> outputVoltage;   // where no current flows, the cathode's voltage
    // Each valve's anode, sample for sample; empty when the anode is its winding's source.
    std::array<std::span<const double>, 2> anodeVoltage;
};

// What the simulated parts went through, over every run given. A value is empty when no run
// given measures it. Loaded runs are the quiescent and the harmonic one; of two loaded runs the
// larger value counts, as a part must take both.
struct SimulatedStresses {
    // V, the highest of v(cathode) - v(anode) of each valve from switch-on, any run. Where the
    // choke carries no current (kBlockedCurrent) nothing flows through it or the series R, and
    // the cathode is taken at the output's voltage: with both valves blocked the solver's cathode
    // floats on its nanoamperes of leakage through the choke, and a step's error in that current
    // times L over a microsecond reads as hundreds of kilovolts. A no-load run adds its capacitor
    // rating plus the crest: the output, which nothing discharges, stays at least there while the
    // winding of a blocked valve swings to its negative crest, before or after the run ended.
    std::array<std::optional<double>, 2> reverseVoltage;
    std::optional<double> peakAnodeCurrent;  // A, the higher valve's peak over a loaded tail
    // Each valve's own peak and RMS over a loaded tail, of which the peak above and the
    // secondary's RMS below are the higher valve's.
    std::array<std::optional<double>, 2> valvePeakCurrent;
    std::array<std::optional<double>, 2> valveRmsCurrent;
    std::optional<double> surgeCurrent;         // A, the highest valve current from switch-on
    std::optional<double> secondaryRmsCurrent;  // A, RMS of the higher valve over a loaded tail
    // A, RMS of the capacitor's current (choke current less the load's) over a loaded tail.
    std::optional<double> capacitorRippleCurrent;
    // V, the highest output any run reached, and the no-load run's rating bound.
    std::optional<double> highestCapacitorVoltage;
    std::optional<double> dcOutputCurrent;   // A, mean choke current of the quiescent tail
    std::optional<double> chokeDcCurrent;    // A, the highest mean choke current of a loaded tail
    std::optional<double> chokePeakCurrent;  // A, the highest choke current from switch-on
    // The forward drop v(anode) - v(cathode) of a conducting valve where its current passes the
    // quiescent run's mean choke current, interpolated between samples, averaged over the tail.
    std::optional<double> valveDropAtOperatingCurrent;  // V
    std::optional<double> operatingCurrent;             // A
    std::optional<double> outputVoltage;                // V, Uo of the quiescent run
};

// A choke current at or below this counts as none, A: a millionth of a supply's current, a
// thousand times a blocked valve's leakage in the solver.
inline constexpr double kBlockedCurrent = 1e-6;

// The anode side of each valve is the run's anode voltage where it has one, else the winding half
// it hangs on: U sqrt(2) sin(2 pi f t) and its negative, exactly as the netlist writes them.
SimulatedStresses measurePartStresses(const DesignState& record,
                                      const std::vector<PartStressRun>& runs);

// The same stresses as the seed's circuit names its parts (supply/seed_circuit.h), for the
// ratings keyed by element name. The runs measure one surge, the higher valve's: each anode is
// given it.
CircuitStresses seedCircuitStresses(const SimulatedStresses& stresses);

}  // namespace kivet
