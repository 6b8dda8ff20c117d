// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "supply/supply_circuit.h"

namespace kivet {

// A six-section chain as a push-pull amplifier's supply has it: a capacitor input, then L-C to
// the output stage, R-C to the screens, the driver, the phase splitter and the preamplifier,
// and an R-C decoupling the input stage, each node loaded, the last with a bleeder.
inline SupplyCircuit sixSections(RectifierModelKind kind) {
    SupplyCircuit circuit;
    circuit.mains = {360.0, 50.0};
    circuit.transformer.halfWinding.resistance = 70.0;
    circuit.rectifier.model.kind = kind;
    circuit.rectifierNode = "B1";
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 40e-6, 0.3},
                     {ElementKind::SeriesInductor, "L1", "B2", 5.0, 90.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.1},
                     {ElementKind::SeriesResistor, "R1", "B3", 470.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 47e-6, 0.0},
                     {ElementKind::SeriesResistor, "R2", "B4", 2200.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C4", "B4", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R3", "B5", 4700.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C5", "B5", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R4", "B6", 10e3, 0.0},
                     {ElementKind::ShuntCapacitor, "C6", "B6", 10e-6, 0.0},
                     {ElementKind::SeriesResistor, "R5", "B7", 22e3, 0.0},
                     {ElementKind::ShuntCapacitor, "C7", "B7", 10e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.14, 0.02, std::nullopt, std::nullopt},
                     {"SCREEN", "B3", 0.02, 0.0, std::nullopt, std::nullopt},
                     {"DRIVER", "B4", 0.01, 0.0, std::nullopt, std::nullopt},
                     {"SPLIT", "B5", 0.004, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B6", 0.002, 0.0, std::nullopt, std::nullopt},
                     {"INPUT", "B7", 0.001, 0.0, 220e3, std::nullopt}};
    return circuit;
}

}  // namespace kivet
