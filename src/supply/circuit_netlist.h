// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "supply/spice_run.h"
#include "supply/supply_circuit.h"

namespace kivet {

// A netlist as structure: what a circuit is made of, written to text by renderNetlist alone.

// One element line: "<element> <nodes...> <value> <model> IC=<initialCondition>", empty parts
// left out.
struct NetlistCard {
    std::string element;             // "L1", "VWA"
    std::vector<std::string> nodes;  // in the simulator's names (lower case, "0" for ground)
    std::string value;               // "7", "DC 0.2", "SIN(0 565.685424949238 50)", "I=..."
    std::string model;               // a diode's model name
    std::optional<double> initialCondition;
    bool operator==(const NetlistCard&) const = default;
};

// ".model <name> <type>(<key>=<value> ...)"
struct ModelCard {
    std::string name;
    std::string type;
    std::vector<std::pair<std::string, double>> parameters;
};

// What the engine hands back, by how the netlist names it.
enum class VectorKind {
    Voltage,        // v(node), returned as "node"
    BranchCurrent,  // i(element) of an inductor or a voltage source, returned as "element#branch"
    DeviceCurrent,  // @element[i] of a resistor or a capacitor, returned as such
};

struct SavedVector {
    VectorKind kind = VectorKind::Voltage;
    std::string name;  // lower case, as the engine names it
    bool operator==(const SavedVector&) const = default;
};

struct CircuitNetlist {
    std::string title;  // written as a comment line
    std::vector<NetlistCard> cards;
    std::vector<ModelCard> models;
    std::vector<std::pair<std::string, double>> options;  // ".options key=value ..."
    double maximumStep = 0.0;                             // s; also the print step
    double stopTime = 0.0;                                // s
    std::vector<SavedVector> saves;
};

// One line each, title first and ".end" last, every number by spiceNumber.
std::vector<std::string> renderNetlist(const CircuitNetlist& netlist);

std::string saveText(const SavedVector& vector);    // "v(b1)", "i(l1)", "@c1[i]"
std::string vectorName(const SavedVector& vector);  // "b1", "l1#branch", "@c1[i]"

// The vectors of the circuit's parts. Currents are positive in the direction the rectified
// current flows: along the chain through a series element, to ground through a shunt one, from
// the winding to the cathode through an anode.
SavedVector nodeVoltage(std::string_view node);
SavedVector elementCurrent(const ChainElement& element);
// The anodes of the arrangement: "A" and "B" for the centre-tapped full wave; "A" to "D" for a
// bridge (RectifierArrangement); one for the half wave, which is not simulated yet.
std::vector<std::string> anodeNames(const SupplyCircuit& circuit);
SavedVector anodeCurrent(std::string_view anode);
SavedVector anodeVoltage(std::string_view anode);  // at the rectifier's own anode
// The node at the diode's cathode: the rectifier's node, or for a bridge's "C" and "D" the end
// of the secondary each leads to.
SavedVector anodeCathode(const SupplyCircuit& circuit, std::string_view anode);

// Ohm from a bridge's floating secondary to ground, its only DC path there (circuit_netlist.cpp).
inline constexpr double kBridgeMidpointResistance = 1e8;

// The largest solver step of a run: a mains period over kStepsPerPeriod, or the harmonic's period
// over kStepsPerHarmonicPeriod if that is shorter. A run that would take more than kMaximumSteps
// of it is refused (checkCircuitSimulation), where the seed's netlist lets a long harmonic run grow
// its steps instead (maximumStep).
double circuitMaximumStep(const SupplyCircuit& circuit, const SupplyRunRequest& request);

// What a switch-on run adds to a run's netlist (supply/switch_on.h); a default one adds nothing.
struct SwitchOnDrive {
    // s over which the rectifier's emission comes up from none to full; 0: conducting at once.
    double rectifierWarmup = 0.0;
    // s from switch-on until the load of that name draws its current (quiescent runs); a load
    // not named draws from the start.
    std::map<std::string, double> loadStart;
    // Ohm by load name: the load is that resistance for the whole run instead of its current, as
    // an amplifier whose valves are hot is while its supply comes and goes.
    std::map<std::string, double> hotLoadResistance;
    // s: the mains is off from t = 0 until then, and on again from then; none keeps it on.
    std::optional<double> mainsReturn;
    // The run's state at t = 0 by card (a capacitor's V, an inductor's A), in place of the
    // discharged circuit of a switch-on.
    std::map<std::string, double> initialConditions;
};

// The netlist of one run of a circuit that validateSupply passed. The loads draw what the run's
// kind says (every load's Io, Io + I1 cos(2 pi f t) at the run's f, nothing); bleeders stay in
// every run. It is drawn as the seed's netlist is: the windings' sources, what each half-winding
// and the rectifier put in each anode's path, the anodes' current probes and laws, then the chain
// in order, the loads, the breakpoint source, the diode model, the solver's options, the
// transient from the initial conditions, and every vector a measurement reads.
CircuitNetlist buildCircuitNetlist(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                   const SwitchOnDrive& drive = {});

}  // namespace kivet
