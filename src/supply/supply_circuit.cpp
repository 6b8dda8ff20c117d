// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_circuit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace kivet {
namespace {

// Answers questions about the supply's chain of elements and judges whether a circuit fits the
// simulation. The chain is walked in order with a current node, which starts at the rectifier's
// and moves on at each series element, while a shunt capacitor hangs on the node reached so far.
// validateSupply gathers problems instead of stopping at the first, so one pass can report
// several. It compares names in upper case, because SPICE does not tell "b1" from "B1".
bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}
bool nonNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes beyond ASCII can be.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// Names the user gives hold letters and digits only, beginning with a letter: the netlist
// derives its own names with an underscore, which therefore never meet the user's.
bool plainName(std::string_view name) {
    if (name.empty() || std::isalpha(static_cast<unsigned char>(name.front())) == 0) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The nodes and cards the rectifier's part of the netlist uses (circuit_netlist.cpp).
bool reservedNode(std::string_view name) {
    static const std::set<std::string> reserved = {"0",  "WA", "WB", "WM", "RA", "RB", "LA",
                                                   "LB", "DA", "DB", "PA", "PB", "PC", "PD",
                                                   "AA", "AB", "AC", "AD", "BRK"};
    return reserved.contains(upper(name));
}
bool reservedCard(std::string_view name) {
    static const std::set<std::string> reserved = {"RWA", "RWB", "RWM", "RDA", "RDB",
                                                   "RRA", "RRB", "RRC", "RRD", "RBRK",
                                                   "LWA", "LWB", "CDA", "CDB"};
    return reserved.contains(upper(name));
}

// SPICE takes an element's type from the first letter of its card, so a chain element's name has
// to begin with the letter of its kind.
char kindLetter(ElementKind kind) {
    switch (kind) {
        case ElementKind::SeriesInductor:
            return 'L';
        case ElementKind::SeriesResistor:
            return 'R';
        case ElementKind::ShuntCapacitor:
            break;
    }
    return 'C';
}

}  // namespace

bool isSeries(ElementKind kind) {
    return kind != ElementKind::ShuntCapacitor;
}

// In a bridge the current passes two diodes in series, in the other arrangements one.
int conductingDiodes(const Rectifier& rectifier) {
    return rectifier.arrangement == RectifierArrangement::Bridge ? 2 : 1;
}

// A half-winding without a given resistance counts as 0 ohm. With 50 ohm there and 100 ohm per
// anode, a bridge gives 50 + 2 * 100 = 250 ohm, other arrangements 150.
double rectifierPathResistance(const SupplyCircuit& circuit) {
    return circuit.transformer.halfWinding.resistance.value_or(0.0) +
           conductingDiodes(circuit.rectifier) * circuit.rectifier.anodeResistance;
}

// The rectifier's node comes first, then the end node of each series element. With the rectifier
// at A, the chain C1 on A, L1 to B, C2 on B gives A, B.
std::vector<std::string> chainNodes(const SupplyCircuit& circuit) {
    std::vector<std::string> nodes = {circuit.rectifierNode};
    for (const ChainElement& element : circuit.chain) {
        if (isSeries(element.kind)) {
            nodes.push_back(element.node);
        }
    }
    return nodes;
}

// One entry per chain element, so that indices match circuit.chain; a shunt's entry is empty. The
// chain C1 on A, L1 to B, C2 on B gives "", "A", "".
std::vector<std::string> elementStartNodes(const SupplyCircuit& circuit) {
    std::vector<std::string> starts;
    std::string current = circuit.rectifierNode;
    for (const ChainElement& element : circuit.chain) {
        if (isSeries(element.kind)) {
            starts.push_back(current);
            current = element.node;
        } else {
            starts.emplace_back();
        }
    }
    return starts;
}

// An empty result means that no check failed. Problems come in the order of the checks, and those
// without an element's name concern the circuit as a whole.
std::vector<SupplyProblem> validateSupply(const SupplyCircuit& circuit) {
    std::vector<SupplyProblem> problems;
    const auto problem = [&](SupplyProblemKind kind, std::string element = {}) {
        problems.push_back({kind, std::move(element)});
    };
    if (!positive(circuit.mains.halfWindingVoltage)) {
        problem(SupplyProblemKind::MainsVoltage);
    }
    if (!positive(circuit.mains.frequency)) {
        problem(SupplyProblemKind::MainsFrequency);
    }

    const Transformer& transformer = circuit.transformer;
    // A value not given is accepted, and so is zero. The break reports the pair once even when
    // both values are wrong; the ratings below are handled alike but must be above zero.
    for (const std::optional<double>& value :
         {transformer.halfWinding.resistance, transformer.halfWinding.leakageInductance}) {
        if (value && !nonNegative(*value)) {
            problem(SupplyProblemKind::HalfWindingValues);
            break;
        }
    }
    for (const std::optional<double>& rating :
         {transformer.ratedRmsCurrent, transformer.ratedVoltAmperes}) {
        if (rating && !positive(*rating)) {
            problem(SupplyProblemKind::TransformerRating);
            break;
        }
    }
    for (const HeaterWinding& heater : transformer.heaters) {
        if (!nonNegative(heater.voltage) || !nonNegative(heater.current)) {
            problem(SupplyProblemKind::HeaterValues, heater.name);
        }
    }

    const Rectifier& rectifier = circuit.rectifier;
    if (rectifier.arrangement == RectifierArrangement::HalfWave) {
        problem(SupplyProblemKind::ArrangementUnsupported);
    }
    // The record matters to the model's check only through its share of R, which the circuit
    // does not use: a share of zero always fits.
    RectifierModel model = rectifier.model;
    model.rectifierShare = 0.0;
    switch (checkRectifierModel(model, DesignState{})) {
        case RectifierModelError::None:
        case RectifierModelError::Share:
            break;
        case RectifierModelError::DropPoint:
            problem(SupplyProblemKind::RectifierDropPoint);
            break;
        case RectifierModelError::DiodeParameters:
            problem(SupplyProblemKind::RectifierDiode);
            break;
    }
    if (!nonNegative(rectifier.anodeResistance)) {
        problem(SupplyProblemKind::AnodeResistance);
    }

    if (circuit.chain.empty()) {
        problem(SupplyProblemKind::EmptyChain);
    }
    std::set<std::string> nodes;
    // A refused name is not entered in nodes, so a load on that node is reported too, as LoadNode.
    const auto addNode = [&](const std::string& node) {
        if (!plainName(node) || reservedNode(node)) {
            problem(SupplyProblemKind::NodeName, node);
            return;
        }
        // insert tells whether the name was new; as the set holds upper case, "b1" after "B1"
        // counts as reused.
        if (!nodes.insert(upper(node)).second) {
            problem(SupplyProblemKind::NodeReused, node);
        }
    };
    // Entered before the chain, so a series element that leads back to the rectifier's node is the
    // one reported.
    addNode(circuit.rectifierNode);
    std::string current = upper(circuit.rectifierNode);
    std::set<std::string> names;
    for (const ChainElement& element : circuit.chain) {
        // plainName has to come first: it refuses an empty name, on which front() would be
        // undefined.
        if (!plainName(element.name) || upper(element.name).front() != kindLetter(element.kind) ||
            reservedCard(element.name)) {
            problem(SupplyProblemKind::ElementName, element.name);
        } else if (!names.insert(upper(element.name)).second) {
            problem(SupplyProblemKind::DuplicateName, element.name);
        }
        if (isSeries(element.kind)) {
            addNode(element.node);
            // Moves on even when the node's name was refused, so that the shunts on that node are
            // not reported as off the chain as well.
            current = upper(element.node);
        } else if (upper(element.node) != current) {
            problem(SupplyProblemKind::ShuntOffChain, element.name);
        }
        // A series resistor may be 0 ohm, while an inductor or capacitor needs a value above zero.
        const bool valueFits = element.kind == ElementKind::SeriesResistor
                                   ? nonNegative(element.value)
                                   : positive(element.value);
        if (!valueFits) {
            problem(SupplyProblemKind::ElementValue, element.name);
        }
        // The separate resistance is checked for inductors and capacitors only; a resistor's own
        // resistance is its value.
        if (element.kind != ElementKind::SeriesResistor && !nonNegative(element.resistance)) {
            problem(SupplyProblemKind::ElementResistance, element.name);
        }
    }

    // Load names must be unique among the loads, but are not compared with the chain's names, and
    // they need no particular first letter.
    std::set<std::string> loadNames;
    for (const NodeLoad& load : circuit.loads) {
        if (!plainName(load.name)) {
            problem(SupplyProblemKind::ElementName, load.name);
        } else if (!loadNames.insert(upper(load.name)).second) {
            problem(SupplyProblemKind::DuplicateName, load.name);
        }
        // nodes now holds the rectifier's node and each accepted end node, so this check has to
        // follow the walk along the chain.
        if (!nodes.contains(upper(load.node))) {
            problem(SupplyProblemKind::LoadNode, load.name);
        }
        // Currents may be zero, but a bleeder, when there is one, must have a resistance above
        // zero.
        if (!nonNegative(load.quiescentCurrent) || !nonNegative(load.harmonicAmplitude) ||
            (load.bleeder && !positive(*load.bleeder))) {
            problem(SupplyProblemKind::LoadValues, load.name);
        }
    }
    // A series inductor's end node must give its current somewhere to go besides a load's
    // current source: a capacitor on it, a bleeder, or the chain going on.
    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        const ChainElement& inductor = circuit.chain[i];
        if (inductor.kind != ElementKind::SeriesInductor) {
            continue;
        }
        const std::string end = upper(inductor.node);
        // An element after the inductor either hangs on its end node or leads on from it, so being
        // last in the chain is what matters.
        const bool continues = i + 1 < circuit.chain.size();
        // The bleeder may belong to another load on the same node than the one drawing current.
        const bool bled = std::any_of(
            circuit.loads.begin(), circuit.loads.end(),
            [&](const NodeLoad& load) { return upper(load.node) == end && load.bleeder; });
        const bool loaded =
            std::any_of(circuit.loads.begin(), circuit.loads.end(), [&](const NodeLoad& load) {
                return upper(load.node) == end &&
                       (load.quiescentCurrent > 0.0 || load.harmonicAmplitude > 0.0);
            });
        // If L1 to B ends the chain and a load draws 0.05 A at B, L1 is reported; a capacitor
        // after it, a bleeder at B or a load current of zero each avoid that.
        if (loaded && !continues && !bled) {
            problem(SupplyProblemKind::InductorIntoLoad, inductor.name);
        }
    }
    return problems;
}

}  // namespace kivet
