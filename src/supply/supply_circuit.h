// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supply/rectifier_model.h"

namespace kivet {

// The supply of an amplifier as data: the mains, the transformer, the rectifier, an ordered chain
// of filter elements from the rectifier to the last node, and the loads at the nodes. Everything
// that writes a netlist, measures a run or rates a part iterates over this, so a second topology
// is another instance rather than another code path. Values are SI units and doubles; judging
// them is validateSupply's job.

// For a bridge, whose secondary has no centre tap, the transformer's values are those of the one
// winding that feeds it: `halfWindingVoltage` is the whole secondary's RMS voltage, and
// `Transformer::halfWinding` and `ratedRmsCurrent` the whole winding's resistance, leakage and
// rated current. A centre-tapped secondary's values stay each half's. The same 400 V thus gives
// either arrangement the same crest on its capacitor.
struct Mains {
    double halfWindingVoltage = 400.0;  // V RMS of each half of the secondary at nominal mains
    double frequency = 50.0;            // Hz
    bool operator==(const Mains&) const = default;
};

// A winding of the transformer that feeds no anode (the heaters); it loads the transformer's VA.
struct HeaterWinding {
    std::string name;
    double voltage = 0.0;  // V RMS
    double current = 0.0;  // A RMS
    bool operator==(const HeaterWinding&) const = default;
};

struct Transformer {
    // Each half-winding's own DC resistance and leakage inductance, where a datasheet gives them;
    // both halves alike. An empty value puts nothing in the anode's path.
    HalfWinding halfWinding;
    std::optional<double> ratedRmsCurrent;  // A per half-winding, the datasheet's limit
    std::optional<double> ratedVoltAmperes;
    std::vector<HeaterWinding> heaters;
    bool operator==(const Transformer&) const = default;
};

// How the anodes are fed. The half wave is data a file may hold, refused by validateSupply.
enum class RectifierArrangement {
    FullWaveCentreTap,  // two anodes, one on each half of the secondary
    // Four diodes on a plain secondary: "A" and "B" from its two ends to the rectifier's node,
    // "C" and "D" from ground to the same ends; each half-cycle two of them, in series with the
    // whole winding, carry the current.
    Bridge,
    HalfWave,
};

struct Rectifier {
    RectifierArrangement arrangement = RectifierArrangement::FullWaveCentreTap;
    // The law of each anode. Its rectifierShare belongs to the seed's record (the share of R the
    // model replaces) and means nothing here: the chain holds every resistance itself.
    RectifierModel model;
    // Ohm in series with each anode, inside the rectifier; with the ideal diode this is the
    // rectifier's whole resistance. Zero puts nothing in the path.
    double anodeResistance = 0.0;
    bool operator==(const Rectifier&) const = default;
};

enum class ElementKind {
    SeriesInductor,  // from the chain's node so far to `node`; `resistance` is its DC resistance
    SeriesResistor,  // from the chain's node so far to `node`
    ShuntCapacitor,  // from `node` (the chain's node so far) to ground; `resistance` is its ESR
};

struct ChainElement {
    ElementKind kind = ElementKind::ShuntCapacitor;
    // Stable and unique, beginning with the letter of its kind: "L1", "R2", "C3", "LCH".
    std::string name;
    // The node the element ends at: a series element's output, which is new to the chain; a
    // shunt element's own node, which the chain has reached.
    std::string node;
    double value = 0.0;       // H, ohm or F
    double resistance = 0.0;  // ohm: an inductor's DC resistance, a capacitor's ESR; else unused
    bool operator==(const ChainElement&) const = default;
};

// What an amplifier's stage draws from one node of the chain.
struct NodeLoad {
    std::string name;  // unique among the loads, for the netlist's card ("LOAD" -> ILOAD)
    std::string node;
    double quiescentCurrent = 0.0;   // A, Io
    double harmonicAmplitude = 0.0;  // A, I1 of Io + I1 cos(2 pi f t), f being the run's
    std::optional<double> bleeder;   // ohm to ground, present in every run
    // V. A load given one draws, until its node first reaches this voltage, its current in
    // proportion to the highest voltage so far, as valves warming up do; without one it draws its
    // whole current from the moment of switching on.
    std::optional<double> onsetVoltage;
    bool operator==(const NodeLoad&) const = default;
};

struct SupplyCircuit {
    Mains mains;
    Transformer transformer;
    Rectifier rectifier;
    // The node the rectifier feeds, where the chain starts: a capacitor-input filter's first
    // capacitor sits on it.
    std::string rectifierNode = "K";
    std::vector<ChainElement> chain;
    std::vector<NodeLoad> loads;
    bool operator==(const SupplyCircuit&) const = default;
};

// Why a supply cannot be simulated; `element` names the element, load, heater or node at fault
// (empty when the fault is the supply's as a whole).
enum class SupplyProblemKind {
    MainsVoltage,            // not finite and positive
    MainsFrequency,          // not finite and positive
    HalfWindingValues,       // a resistance or leakage inductance not finite and non-negative
    TransformerRating,       // a rated current or VA not finite and positive
    HeaterValues,            // a heater's voltage or current not finite and non-negative
    ArrangementUnsupported,  // the half wave cannot be simulated yet
    RectifierDropPoint,      // the valve law's drop point not finite and positive
    RectifierDiode,          // the silicon diode's IS, N or RS out of range
    AnodeResistance,         // not finite and non-negative
    EmptyChain,              // no element at all
    ElementName,             // empty, not a name, or not beginning with its kind's letter
    DuplicateName,           // two elements (or two loads) of one name
    NodeName,                // not a name, or one the netlist keeps for itself
    NodeReused,              // a series element ends at a node the chain has already passed
    ShuntOffChain,           // a shunt element not on the node the chain has reached
    ElementValue,            // not finite and positive (a resistor: non-negative)
    ElementResistance,       // DC resistance or ESR not finite and non-negative
    LoadNode,                // a load on a node the chain does not have
    LoadValues,              // a load current not finite and non-negative, a bleeder not positive
    // element: a series inductor whose end node holds nothing but loads' currents (no capacitor,
    // no bleeder, no element after it): the load would force the inductor's current at once,
    // which no circuit can, and the engine finds no step.
    InductorIntoLoad,
    // Of a run rather than of the supply (circuit_simulation.h):
    RunHarmonicFrequency,  // not finite and positive
    RunStopTime,           // not positive, too short for the settling rule, or too many steps
};

struct SupplyProblem {
    SupplyProblemKind kind;
    std::string element;
    bool operator==(const SupplyProblem&) const = default;
};

// Every problem, in the order of the supply's parts; empty when the supply can be simulated.
std::vector<SupplyProblem> validateSupply(const SupplyCircuit& circuit);

// The nodes of the chain in order: the rectifier's, then each series element's end.
std::vector<std::string> chainNodes(const SupplyCircuit& circuit);

// The node each series element starts at, element for element (empty for shunt elements).
std::vector<std::string> elementStartNodes(const SupplyCircuit& circuit);

// A shunt element's current leaves the chain to ground; a series element's carries it on.
bool isSeries(ElementKind kind);

// How many of the rectifier's diodes lie in series in the path while it conducts: two for a
// bridge, one otherwise.
int conductingDiodes(const Rectifier& rectifier);
// Ohm in that path besides the diodes' laws: the winding's (or half-winding's) resistance and
// each conducting diode's own resistance.
double rectifierPathResistance(const SupplyCircuit& circuit);

}  // namespace kivet
