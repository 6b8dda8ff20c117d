// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "state/design_state.h"
#include "supply/circuit_analysis.h"
#include "supply/supply_circuit.h"

namespace kivet {

// The seed's one choke-input section found in a chain, as the record would hold it.
struct SeedSection {
    float resistance = 0.0f;  // every resistance in the current's path
    float inductance = 0.0f;
    float capacitance = 0.0f;
    DesignState record;  // the section's values in the record's fields, the rest at defaults
};

// The seed's circuit is the chain the seed's netlist draws: an ideal rectifier, one series
// resistor, one choke and its capacitor, one load without a bleeder, every value a float32 as
// the record holds it. The seed's R is every resistance in the current's path, so the
// half-winding's and the anode's join the resistor's; the seed's analysis knows no leakage, no
// DCR and no ESR, so a circuit with any of them is not the seed's.
std::optional<SeedSection> seedSection(const SupplyCircuit& circuit);

// Puts the seed analysis' own numbers in place of the chain's where the main window shows them:
// the output's DC and ripple, the critical inductance and the section's resonance, and the DC
// of the nodes before the choke as the seed's 0.9 U draws them.
void applySeedAnalysis(const SeedSection& seed, SupplyAnalysis& analysis);

}  // namespace kivet
