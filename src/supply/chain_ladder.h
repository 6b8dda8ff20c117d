// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "supply/supply_circuit.h"

namespace kivet {

// The chain as a ladder of complex impedances at one frequency: each series element (an
// inductor with its DC resistance, a resistor) between two nodes, each node's shunts (every
// capacitor with its ESR, the bleeders) to ground, and the loads' current sources left open.
// The rectifier is a source of impedance `sourceResistance + j w sourceInductance` at the
// chain's `inputNode`; nodes before it (series resistors ahead of a first capacitor) take its
// output impedance and its ripple's transfer.
class ChainLadder {
public:
    using Complex = std::complex<double>;

    ChainLadder() = default;
    ChainLadder(const SupplyCircuit& circuit, std::size_t inputNode, double sourceResistance,
                double sourceInductance);

    std::size_t nodeCount() const { return nodes_.size(); }
    const std::string& nodeName(std::size_t node) const { return nodes_[node].name; }
    // The node's index, or nodeCount() when the chain has no such node.
    std::size_t nodeIndex(std::string_view name) const;
    std::size_t inputNode() const { return input_; }

    // Everything at one frequency, solved from the end of the chain back and then forward.
    struct Solution {
        std::vector<Complex> shunt;       // admittance of each node's own shunts
        std::vector<Complex> downstream;  // admittance of everything after the node
        std::vector<Complex> upstream;    // impedance of everything before the node
        std::vector<Complex> output;      // the node's output impedance
        // V(node) / V(input node): the ripple's transfer down the chain.
        std::vector<Complex> transfer;
        // V(input node) / EMF of the source behind its impedance.
        Complex fromSource;
    };
    void solve(double frequency, Solution& solution) const;

    // Output impedance of one node at `frequency` (ohm).
    Complex outputImpedance(std::size_t node, double frequency) const;

    // Currents at one frequency for node voltages `voltages` (one phasor per node): through the
    // series element ending at each node (index 0 holds the source's), and through each of the
    // node's capacitors, by element index of the circuit's chain.
    Complex seriesCurrent(const Solution& solution, const std::vector<Complex>& voltages,
                          std::size_t node) const;
    Complex capacitorAdmittance(std::size_t element, double frequency) const;

    // The share of a current drawn at `node` that flows in the series element ending at
    // `through` (at or before it); 0 when `through` lies after `node`.
    Complex currentShare(const Solution& solution, std::size_t node, std::size_t through) const;

    // Index of the series element's chain element ending at each node (none for node 0).
    std::size_t seriesElement(std::size_t node) const { return nodes_[node].series; }

private:
    struct Capacitor {
        std::size_t element;
        double capacitance;
        double esr;
    };
    struct Node {
        std::string name;
        std::size_t series = 0;  // chain index of the series element ending here
        bool inductor = false;
        double seriesValue = 0.0;       // H or ohm
        double seriesResistance = 0.0;  // ohm: the inductor's DCR, or the resistor's value
        std::vector<Capacitor> capacitors;
        double bleederConductance = 0.0;
    };
    Complex seriesImpedance(const Node& node, double omega) const;

    std::vector<Node> nodes_;
    std::vector<double> elementCapacitance_;
    std::vector<double> elementEsr_;
    std::size_t input_ = 0;
    double sourceResistance_ = 0.0;
    double sourceInductance_ = 0.0;
};

}  // namespace kivet
