// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/chain_ladder.h"

#include <numbers>

namespace kivet {
namespace {

using Complex = std::complex<double>;

// The ladder's quotients are of impedances and admittances far from the range's ends, so the
// textbook quotient serves; the library's guards against overflow cost more than the rest.
Complex quotient(const Complex& a, const Complex& b) {
    const double norm = b.real() * b.real() + b.imag() * b.imag();
    return {(a.real() * b.real() + a.imag() * b.imag()) / norm,
            (a.imag() * b.real() - a.real() * b.imag()) / norm};
}

}  // namespace

// Admittances are carried from the end of the chain back (an open end is 0, never an infinite
// impedance), impedances from the source forward (an ideal source is 0): a series step is then
// Y / (1 + Z Y) and a parallel step Z / (1 + Z Y), both finite for every value a chain can hold.

ChainLadder::ChainLadder(const SupplyCircuit& circuit, std::size_t inputNode,
                         double sourceResistance, double sourceInductance)
    : input_(inputNode), sourceResistance_(sourceResistance), sourceInductance_(sourceInductance) {
    Node first;
    first.name = circuit.rectifierNode;
    nodes_.push_back(std::move(first));
    elementCapacitance_.assign(circuit.chain.size(), 0.0);
    elementEsr_.assign(circuit.chain.size(), 0.0);
    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        const ChainElement& element = circuit.chain[i];
        if (isSeries(element.kind)) {
            Node node;
            node.name = element.node;
            node.series = i;
            node.inductor = element.kind == ElementKind::SeriesInductor;
            node.seriesValue = element.value;
            node.seriesResistance = node.inductor ? element.resistance : element.value;
            nodes_.push_back(std::move(node));
        } else {
            elementCapacitance_[i] = element.value;
            elementEsr_[i] = element.resistance;
            nodes_.back().capacitors.push_back({i, element.value, element.resistance});
        }
    }
    for (const NodeLoad& load : circuit.loads) {
        const std::size_t node = nodeIndex(load.node);
        if (load.bleeder && node < nodes_.size()) {
            nodes_[node].bleederConductance += 1.0 / *load.bleeder;
        }
    }
}

std::size_t ChainLadder::nodeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].name == name) {
            return i;
        }
    }
    return nodes_.size();
}

Complex ChainLadder::seriesImpedance(const Node& node, double omega) const {
    if (node.inductor) {
        return {node.seriesResistance, omega * node.seriesValue};
    }
    return {node.seriesResistance, 0.0};
}

Complex ChainLadder::capacitorAdmittance(std::size_t element, double frequency) const {
    const Complex jwc(0.0, 2.0 * std::numbers::pi * frequency * elementCapacitance_[element]);
    return quotient(jwc, 1.0 + jwc * elementEsr_[element]);
}

void ChainLadder::solve(double frequency, Solution& solution) const {
    const double omega = 2.0 * std::numbers::pi * frequency;
    const std::size_t n = nodes_.size();
    solution.shunt.assign(n, {});
    solution.downstream.assign(n, {});
    solution.upstream.assign(n, {});
    solution.output.assign(n, {});
    solution.transfer.assign(n, Complex(1.0, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        Complex y(nodes_[i].bleederConductance, 0.0);
        for (const Capacitor& c : nodes_[i].capacitors) {
            const Complex jwc(0.0, omega * c.capacitance);
            y += quotient(jwc, 1.0 + jwc * c.esr);
        }
        solution.shunt[i] = y;
    }
    for (std::size_t i = n - 1; i > 0; --i) {
        const Complex y = solution.shunt[i] + solution.downstream[i];
        solution.downstream[i - 1] = quotient(y, 1.0 + seriesImpedance(nodes_[i], omega) * y);
    }
    solution.upstream[input_] = Complex(sourceResistance_, omega * sourceInductance_);
    for (std::size_t i = input_ + 1; i < n; ++i) {
        const Complex& before = solution.upstream[i - 1];
        solution.upstream[i] = seriesImpedance(nodes_[i], omega) +
                               quotient(before, 1.0 + before * solution.shunt[i - 1]);
    }
    for (std::size_t i = input_; i < n; ++i) {
        const Complex& up = solution.upstream[i];
        const Complex parallel = quotient(up, 1.0 + up * solution.shunt[i]);
        solution.output[i] = quotient(parallel, 1.0 + parallel * solution.downstream[i]);
        if (i > input_) {
            const Complex y = solution.shunt[i] + solution.downstream[i];
            solution.transfer[i] =
                quotient(solution.transfer[i - 1], 1.0 + seriesImpedance(nodes_[i], omega) * y);
        }
    }
    for (std::size_t i = 0; i < input_; ++i) {
        solution.output[i] = solution.output[input_];
    }
    solution.fromSource =
        quotient(1.0, 1.0 + solution.upstream[input_] *
                                (solution.shunt[input_] + solution.downstream[input_]));
}

Complex ChainLadder::outputImpedance(std::size_t node, double frequency) const {
    Solution solution;
    solve(frequency, solution);
    return solution.output[node];
}

Complex ChainLadder::seriesCurrent(const Solution& solution, const std::vector<Complex>& voltages,
                                   std::size_t node) const {
    return voltages[node] * (solution.shunt[node] + solution.downstream[node]);
}

Complex ChainLadder::currentShare(const Solution& solution, std::size_t node,
                                  std::size_t through) const {
    if (through > node || node < input_) {
        return {};
    }
    // A current drawn at a node comes from its upstream branch in the ratio of the node's
    // output impedance to that branch's; each node further up lets part of it through its own
    // shunts.
    const Complex& up = solution.upstream[node];
    Complex share = std::abs(up) > 0.0 ? quotient(solution.output[node], up) : Complex(1.0, 0.0);
    for (std::size_t i = node; i > through; --i) {
        const std::size_t before = i - 1;
        if (before < input_) {
            break;
        }
        share = quotient(share, 1.0 + solution.upstream[before] * solution.shunt[before]);
    }
    return share;
}

}  // namespace kivet
