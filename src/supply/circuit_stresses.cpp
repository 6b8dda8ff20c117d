// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_stresses.h"

#include <algorithm>
#include <cmath>

#include "supply/circuit_netlist.h"

namespace kivet {

// Folds the measurements of several runs into one worst-case figure per part. Entries for the
// chain's elements and the rectifier's anodes are made first, then each run raises the figures it
// measures, with some of them taken from loaded runs alone. The transformer's volt-amperes come
// last, because they need the winding current left after all runs.
CircuitStresses circuitStresses(const SupplyCircuit& circuit,
                                const std::vector<CircuitMeasurements>& runs) {
    CircuitStresses stresses;
    for (const ChainElement& element : circuit.chain) {
        stresses.elements[element.name].kind = element.kind;
    }
    for (const std::string& anode : anodeNames(circuit)) {
        // Indexing creates the entry, so an anode that no run measures still appears, with empty
        // values.
        stresses.anodes[anode];
    }
    const bool bridge = circuit.rectifier.arrangement == RectifierArrangement::Bridge;
    for (const CircuitMeasurements& run : runs) {
        const bool load = drawsLoad(run.kind);
        for (const NodeMeasurement& m : run.nodes) {
            // The first run to name a node sets its value and later ones can only raise it: 300 V,
            // then 320 V, then 310 V leaves 320 V.
            const auto [at, added] = stresses.nodeHighest.try_emplace(m.node, m.highest);
            if (!added) {
                at->second = std::max(at->second, m.highest);
            }
        }
        for (const ElementMeasurement& m : run.elements) {
            const auto found = stresses.elements.find(m.element);
            // A measurement of an element that is not in this circuit's chain is passed over, not
            // added.
            if (found == stresses.elements.end()) {
                continue;
            }
            ElementStress& s = found->second;
            switch (m.kind) {
                case ElementKind::ShuntCapacitor:
                    raiseHighest(s.highestVoltage, m.voltageHighest);
                    if (load) {
                        raiseHighest(s.rippleCurrent, m.currentRms);
                    }
                    break;
                case ElementKind::SeriesInductor:
                    raiseHighest(s.peakCurrent, m.currentHighest);
                    if (load) {
                        raiseHighest(s.dcCurrent, m.currentMean);
                    }
                    break;
                case ElementKind::SeriesResistor:
                    raiseHighest(s.dissipation, m.dissipation);
                    break;
            }
        }
        if (run.kind == SupplyRunKind::Quiescent && !run.anodes.empty()) {
            // Assigned, not raised: of several quiescent runs the last one with anodes counts. Two
            // anodes averaging 0.05 A each give 0.1 A.
            double sum = 0.0;
            for (const AnodeMeasurement& m : run.anodes) {
                sum += m.average;
            }
            stresses.rectifiedCurrent = sum;
        }
        for (const AnodeMeasurement& m : run.anodes) {
            const auto found = stresses.anodes.find(m.anode);
            if (found == stresses.anodes.end()) {
                continue;
            }
            AnodeStress& s = found->second;
            raiseHighest(s.surgeCurrent, m.surge);
            raiseHighest(s.reverseVoltage, m.reverseVoltage);
            if (load) {
                raiseHighest(s.peakCurrent, m.peak);
                raiseHighest(s.averageCurrent, m.average);
                raiseHighest(s.rmsCurrent, m.rms);
                // In a bridge one winding feeds several anodes, so a single anode's RMS is not the
                // winding's; that case is worked out below.
                if (!bridge) {
                    raiseHighest(stresses.transformer.rmsCurrent, m.rms);
                }
            }
        }
        // Indices 0 and 2 rely on the anodes being listed from "A" to "D". With 0.1 A RMS in both,
        // the winding carries sqrt(0.02), about 0.141 A.
        if (bridge && load && run.anodes.size() == 4) {
            // The winding's current leaves its first end through "A" and returns through "C",
            // never both at once: its RMS adds theirs by power.
            const double a = run.anodes[0].rms;
            const double c = run.anodes[2].rms;
            raiseHighest(stresses.transformer.rmsCurrent, std::sqrt(a * a + c * c));
        }
    }
    const std::optional<double> current = stresses.transformer.rmsCurrent;
    // Without a loaded run there is no current to rate, and for a half wave voltAmperes stays
    // empty as well.
    if (current && circuit.rectifier.arrangement != RectifierArrangement::HalfWave) {
        // Each of the two half-windings carries its anode's current at its own voltage; a
        // bridge's one winding carries all of it.
        const double windings =
            circuit.rectifier.arrangement == RectifierArrangement::Bridge ? 1.0 : 2.0;
        // For a full wave of 400 V per half at 0.15 A this is 2 * 400 * 0.15 = 120 VA; a heater of
        // 5 V and 2 A makes it 130 VA.
        double va = windings * circuit.mains.halfWindingVoltage * *current;
        for (const HeaterWinding& heater : circuit.transformer.heaters) {
            va += heater.voltage * heater.current;
        }
        stresses.transformer.voltAmperes = va;
    }
    return stresses;
}

}  // namespace kivet
