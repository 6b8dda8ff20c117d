// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "supply/supply_circuit.h"

namespace kivet {

// A capacitor-input supply with two nodes, as the tests of the corners and the tolerance runs
// take it: the valve law behind 70 ohm, C1 with its ESR, L1 with its DC resistance to the output
// stage's B2, an R-C to the preamplifier's B3 with a bleeder.
inline SupplyCircuit capacitorInputTwoNodes() {
    SupplyCircuit circuit;
    circuit.mains = {360.0, 50.0};
    circuit.transformer.halfWinding.resistance = 70.0;
    circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
    circuit.rectifierNode = "B1";
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 40e-6, 0.3},
                     {ElementKind::SeriesInductor, "L1", "B2", 5.0, 90.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
                     {ElementKind::SeriesResistor, "R1", "B3", 2200.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.14, 0.02, std::nullopt, std::nullopt},
                     {"PRE", "B3", 0.01, 0.0, 47e3, std::nullopt}};
    return circuit;
}

}  // namespace kivet
