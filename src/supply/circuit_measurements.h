// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "supply/spice_run.h"
#include "supply/supply_circuit.h"
#include "supply/window_statistics.h"

namespace kivet {

// The vectors of one run of a circuit by the names the netlist gives them (circuit_netlist.h),
// at the solver's time points from switch-on; "time" among them.
struct CircuitTraces {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;  // values[i] belongs to names[i]

    // Null when there is no such vector.
    const std::vector<double>* find(std::string_view name) const;
    const std::vector<double>& time() const;  // empty when there is none
};

// One node over the measured tail, and from switch-on.
struct NodeMeasurement {
    std::string node;
    double mean = 0.0;            // V
    double peakToPeak = 0.0;      // V: the ripple in a quiescent run
    double rippleRms = 0.0;       // V, RMS of the departure from the mean
    double swingAmplitude = 0.0;  // V at the harmonic frequency; harmonic runs only, else 0
    double highest = 0.0;         // V from switch-on
    double highestTime = 0.0;     // s
};

// One element of the chain. Current and voltage are positive as elementCurrent says; the
// voltage is across the element (a capacitor's own, behind its ESR).
struct ElementMeasurement {
    std::string element;
    ElementKind kind = ElementKind::ShuntCapacitor;
    double currentMean = 0.0;     // A over the tail
    double currentRms = 0.0;      // A over the tail: a capacitor's ripple current
    double currentPeak = 0.0;     // A, the highest over the tail
    double currentHighest = 0.0;  // A, the highest from switch-on
    double voltageMean = 0.0;     // V over the tail
    double voltageHighest = 0.0;  // V from switch-on
    // W over the tail: a resistor's, an inductor's DC resistance's, a capacitor's ESR's.
    double dissipation = 0.0;
};

struct AnodeMeasurement {
    std::string anode;
    double peak = 0.0;            // A over the tail
    double average = 0.0;         // A over the tail
    double rms = 0.0;             // A over the tail: its half-winding's RMS current
    double surge = 0.0;           // A, the highest from switch-on
    double reverseVoltage = 0.0;  // V, the highest of v(cathode) - v(anode) from switch-on
};

struct CircuitMeasurements {
    SupplyRunKind kind = SupplyRunKind::Quiescent;
    bool settled = false;  // every node settled by the rule; otherwise the run hit its limit
    double simulatedTime = 0.0;
    double tailStart = 0.0;  // s: the last comparedWindows + 1 whole windows, as for the seed
    double tailEnd = 0.0;
    std::vector<NodeMeasurement> nodes;        // in chainNodes order
    std::vector<ElementMeasurement> elements;  // in chain order
    std::vector<AnodeMeasurement> anodes;      // in anodeNames order

    const NodeMeasurement* node(std::string_view name) const;
    const ElementMeasurement* element(std::string_view name) const;
};

// The settling windows at the circuit's mains frequency (settlingWindows) with the circuit's own
// slowest time constant (slowestTimeConstant).
SettlingRule circuitSettlingRule(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                 double tolerance = kDefaultSettlingTolerance);

// The seed's rule (settledSince) judges its one output's drift on that output's ripple. Down a
// chain the ripple falls to microvolts, below what the solver resolves: it holds each node to its
// relative tolerance (kSolverRelativeTolerance) of the node's voltage, and the means of
// successive windows of a settled run scatter by about that much. A node's figures therefore
// count as settled once what is left of them is within the rule's tolerance of their scale or
// within the solver's tolerance of the node's mean, whichever is larger; on a node whose ripple
// is large (the seed's output, the first node of a chain) this is the seed's rule.
double nodeSettledSince(std::span<const double> time, std::span<const double> voltage,
                        const SettlingRule& rule);

// Start of the tail over which every node given is settled, or negative while one is not (or a
// node is missing: an empty span).
double chainSettledSince(std::span<const double> time,
                         const std::vector<std::span<const double>>& nodes,
                         const SettlingRule& rule);
// The same over the circuit's chain nodes in a run's traces.
double circuitSettledSince(const SupplyCircuit& circuit, const CircuitTraces& traces,
                           const SettlingRule& rule);

// Measures one run over every node, element and anode of the circuit. A vector the traces lack
// leaves its figures at zero; missingVectors says whether any is lacking.
CircuitMeasurements measureCircuitRun(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                      const CircuitTraces& traces, const SettlingRule& rule);
bool missingVectors(const SupplyCircuit& circuit, const CircuitTraces& traces);

}  // namespace kivet
