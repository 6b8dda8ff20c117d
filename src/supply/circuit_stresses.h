// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "supply/circuit_measurements.h"
#include "supply/supply_circuit.h"

namespace kivet {

// What each part of a circuit went through, over every run given, keyed by the names the
// circuit gives its parts, so that a chain of any length is rated by one loop. A value is empty
// when no run given measures it or the part has no such stress. Loaded runs are the quiescent
// and the harmonic one; of two runs the larger value counts, as a part must take both.

struct ElementStress {
    ElementKind kind = ElementKind::ShuntCapacitor;
    std::optional<double> highestVoltage;  // V, capacitors: the highest across it, any run
    std::optional<double> rippleCurrent;   // A RMS, capacitors: over a loaded tail
    std::optional<double> dcCurrent;       // A, inductors: the mean over a loaded tail
    std::optional<double> peakCurrent;     // A, inductors: the highest from switch-on, any run
    std::optional<double> dissipation;     // W, resistors: over a tail, any run
};

// Per anode, the limits a rectifier's datasheet gives.
struct AnodeStress {
    std::optional<double> peakCurrent;     // A, repetitive: the peak over a loaded tail
    std::optional<double> averageCurrent;  // A over a loaded tail
    std::optional<double> rmsCurrent;      // A over a loaded tail
    std::optional<double> surgeCurrent;    // A, the highest from switch-on, any run
    std::optional<double> reverseVoltage;  // V, the highest from switch-on, any run
};

struct TransformerStress {
    // A per half-winding: the higher anode's RMS over a loaded tail; a bridge's whole winding's.
    std::optional<double> rmsCurrent;
    // VA: each half-winding's (or the bridge's winding's) RMS voltage times that current, and
    // every heater's V times A.
    std::optional<double> voltAmperes;
};

struct CircuitStresses {
    std::map<std::string, double> nodeHighest;      // V by node name, the highest of any run
    std::map<std::string, ElementStress> elements;  // by element name
    std::map<std::string, AnodeStress> anodes;      // by anode name
    TransformerStress transformer;
    // A, the DC the rectifier delivers: its anodes' mean currents summed over the quiescent run's
    // tail (the estimate's: the chain's DC draw).
    std::optional<double> rectifiedCurrent;
};

CircuitStresses circuitStresses(const SupplyCircuit& circuit,
                                const std::vector<CircuitMeasurements>& runs);

}  // namespace kivet
