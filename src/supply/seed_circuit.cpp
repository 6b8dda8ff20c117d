// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/seed_circuit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "supply/circuit_netlist.h"
#include "supply/spice_run.h"

namespace kivet {

double loadOnsetVoltage(const DesignState& record) {
    const double rectified = 0.9 * static_cast<double>(record.voltage);
    const double working =
        rectified - static_cast<double>(record.resistance) *
                        std::max(static_cast<double>(record.quiescentCurrent), 0.0);
    return kLoadOnsetFraction * (working > 0.0 ? working : rectified);
}

SupplyCircuit seedCircuit(const DesignState& record, const RectifierModel& rectifier,
                          const HalfWinding& winding) {
    SupplyCircuit circuit;
    circuit.mains = {record.voltage, record.mainsFrequency};
    circuit.transformer.halfWinding = winding;
    circuit.rectifier.model = rectifier;
    circuit.rectifierNode = kSeedCathodeNode;
    // For the ideal diode R stands for every resistance in the current's path, the valves'
    // included, so the diode itself is close to ideal; a rectifier drawn by its own law leaves
    // its share R3 out, and a half-winding with its own resistance the share R1. What is left
    // may be zero, which the netlist draws as a short.
    circuit.chain = {
        {ElementKind::SeriesResistor, kSeedSeriesResistor, "CH",
         simulatedSeriesResistance(rectifier, record, winding), 0.0},
        {ElementKind::SeriesInductor, kSeedChoke, kSeedOutputNode, record.inductance, 0.0},
        {ElementKind::ShuntCapacitor, kSeedCapacitor, kSeedOutputNode, record.capacitance, 0.0},
    };
    circuit.loads = {{kSeedLoad,
                      kSeedOutputNode,
                      record.quiescentCurrent,
                      record.harmonicAmplitude,
                      {},
                      loadOnsetVoltage(record)}};
    return circuit;
}

SeedVectors seedVectors(const SupplyCircuit& circuit) {
    SeedVectors names;
    names.output = vectorName(nodeVoltage(kSeedOutputNode));
    names.cathode = vectorName(nodeVoltage(circuit.rectifierNode));
    for (const ChainElement& element : circuit.chain) {
        if (element.name == kSeedChoke) {
            names.choke = vectorName(elementCurrent(element));
        }
    }
    const std::vector<std::string> anodes = anodeNames(circuit);
    for (std::size_t valve = 0; valve < 2; ++valve) {
        names.valveCurrent[valve] = vectorName(anodeCurrent(anodes[valve]));
        names.anodeVoltage[valve] = vectorName(anodeVoltage(anodes[valve]));
    }
    return names;
}

}  // namespace kivet
