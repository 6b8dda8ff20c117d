// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "supply/synthesis_design.h"
#include "supply/synthesis_targets.h"

namespace kivet {

// Rectifiers as the search's tests take them, with their figures' sources.
// 5U4GB: the valve law I = K V^1.5 per anode with K = 7.55e-4 (GLuisF/LTspice:lib/sub/Valves.Lib),
// PIV 1550 V and 1.0 A peak per anode (the same model's header).
inline RectifierPart rectifier5U4GB() {
    RectifierPart part;
    part.name = "5U4GB";
    part.source = "GLuisF/LTspice:lib/sub/Valves.Lib";
    part.model.kind = RectifierModelKind::ValveLaw;
    part.model.dropCurrent = 0.275;
    part.model.dropVoltage = std::pow(0.275 / 7.55e-4, 2.0 / 3.0);
    part.reverseVoltage = 1550.0;
    part.peakCurrent = 1.0;
    return part;
}

// 5Y3GT: K = 2.69e-4 (Valves.Lib, 60 V at 0.125 A), PIV 1400 V and 0.4 A peak (its header),
// 20 uF largest first capacitor (tubeofile.com/api/tubes/5Y3).
inline RectifierPart rectifier5Y3GT() {
    RectifierPart part;
    part.name = "5Y3GT";
    part.source = "GLuisF/LTspice:lib/sub/Valves.Lib | tubeofile.com/api/tubes/5Y3";
    part.model.kind = RectifierModelKind::ValveLaw;
    part.model.dropCurrent = 0.125;
    part.model.dropVoltage = 60.0;
    part.reverseVoltage = 1400.0;
    part.peakCurrent = 0.4;
    part.largestInputCapacitor = 20e-6;
    return part;
}

// Windings wound to the test's own figures (no part list holds them): what the search may pick.
inline SynthesisTransformer winding(const std::string& name, double voltage, double resistance) {
    SynthesisTransformer part;
    part.name = name;
    part.source = "test";
    part.halfWindingVoltage = voltage;
    part.resistance = resistance;
    return part;
}

// A three-node capacitor-input supply: the output stage at the first capacitor, the screens
// behind a resistor, the driver behind another. Voltages, ripples and tolerances are the test's
// to set.
inline SynthesisTargets threeNodeTargets() {
    SynthesisTargets t;
    t.mains.frequency = 50.0;
    t.rectifiers = {rectifier5U4GB()};
    t.transformers.parts = {winding("T300", 300.0, 60.0), winding("T325", 325.0, 60.0),
                            winding("T350", 350.0, 60.0), winding("T375", 375.0, 60.0)};
    t.nodes.resize(3);
    t.nodes[0].node = "B1";
    t.nodes[0].current = 0.12;
    t.nodes[1].node = "B2";
    t.nodes[1].current = 0.02;
    t.nodes[2].node = "B3";
    t.nodes[2].current = 0.005;
    t.capacitors.series = ESeries::E12;
    t.capacitors.lowest = 10e-6;
    t.capacitors.highest = 100e-6;
    t.resistors.series = ESeries::E12;
    t.resistors.lowest = 100.0;
    t.resistors.highest = 10e3;
    return t;
}

// The synthesis window's entries for two nodes behind the 5U4GB on a listed 2×350 V winding
// ("T350"), with ripples small enough that the chain needs a resistor and a second capacitor of
// some size: a search of a fraction of a second.
inline SynthesisEntries twoNodeEntries() {
    SynthesisEntries entries;
    entries.rectifiers = {"5U4GB"};
    entries.transformers = {"T350"};
    entries.freeWinding = false;
    entries.nodes = {{"B1", "", "100", "", "20000", "", "", "", "", SeriesChoice::Resistor, false},
                     {"B2", "", "10", "", "1000", "", "", "", "", SeriesChoice::Resistor, false}};
    return entries;
}

}  // namespace kivet
