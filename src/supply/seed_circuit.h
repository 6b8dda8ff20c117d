// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

#include "state/design_state.h"
#include "supply/rectifier_model.h"
#include "supply/supply_circuit.h"

namespace kivet {

// The names the seed's circuit gives its parts, which its runs' vectors are read by.
inline constexpr const char* kSeedCathodeNode = "K";
inline constexpr const char* kSeedOutputNode = "OUT";
inline constexpr const char* kSeedSeriesResistor = "RS";
inline constexpr const char* kSeedChoke = "LCH";
inline constexpr const char* kSeedCapacitor = "COUT";
inline constexpr const char* kSeedLoad = "LOAD";

// V: kLoadOnsetFraction (supply/spice_run.h) of the analysis's Uo, 0.9 U - R Io (of 0.9 U where
// that is not positive).
double loadOnsetVoltage(const DesignState& record);

// The seed's design as a chain: the record's R, less what the rectifier's model and the
// half-windings put in the anodes' paths themselves, in series from the cathode, then its one
// choke and its one capacitor, and the load at the output, which draws in proportion to the
// output until that first reaches loadOnsetVoltage. The record must have passed
// validateSimulationInputs.
SupplyCircuit seedCircuit(const DesignState& record, const RectifierModel& rectifier,
                          const HalfWinding& winding);

// What the seed's measurements read of its runs, by the names the chain's netlist gives them
// (circuit_netlist.h); currents are positive in the direction the rectified current flows.
struct SeedVectors {
    std::string output;  // V across the capacitor
    std::string choke;   // A through the choke
    // V at the valves' common cathode, where the reverse voltage across the blocked valve is read.
    std::string cathode;
    std::array<std::string, 2> valveCurrent;  // A through each valve's zero-volt probe
    // V at each valve's anode; the seed's netlist saves them only when a half-winding's
    // resistance or leakage inductance stands between a winding and its valve, as otherwise each
    // anode is its winding's source.
    std::array<std::string, 2> anodeVoltage;
};

SeedVectors seedVectors(const SupplyCircuit& circuit);

}  // namespace kivet
