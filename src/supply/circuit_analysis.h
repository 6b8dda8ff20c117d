// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supply/chain_ladder.h"
#include "supply/circuit_stresses.h"
#include "supply/supply_circuit.h"

namespace kivet {

// The closed-form analysis of a supply's chain, fast enough for every keystroke: an estimate of
// what a simulation of the same circuit measures, which the simulation confirms. What it leaves
// out: a capacitor input's charging is solved into its first capacitor alone (the chain after
// it draws its DC as a steady current; the half-windings' leakage is left out, and the first
// capacitor's ESR adds the pulses' drop to its node's waveform without slowing the charging); a
// node ahead of a first capacitor (series resistors from the rectifier) carries its waveform and
// the pulses' drop between. For the seed's circuit the
// output's DC and ripple totals, the critical inductance and the resonance are the seed
// analysis' own, its single 2f component at 0.6 U, while the output's harmonics stay the
// chain's.

// What the rectifier feeds first, walking the chain from it past any series resistors.
enum class FilterInput {
    Capacitor,  // a shunt capacitor: peak charging, solved by its conduction angle
    Choke,      // a series inductor: the rectified sine's average, while its current never stops
};

enum class EstimateStatus {
    Applies,
    // The first choke is below its critical inductance: its current stops each cycle and the
    // input behaves more and more like a capacitor input. The choke-input figures are kept as
    // the lower bound of the DC voltages (the true ones lie between them and the crest); the
    // simulation gives the answer.
    ChokeBelowCritical,
    // The capacitor input has no periodic solution: the first capacitor empties between pulses.
    CapacitorInputUnsolved,
    NoFilterInput,  // only resistors: no capacitor and no choke in the chain
};

enum class AnalysisWarningKind {
    ChokeBelowCritical,  // element: the first choke; value its H, limit the critical H
    LoadSwing,           // node: its load's swing (V peak) over 5 % of its voltage (the limit)
    // node: the first capacitor's ripple p-p over 10 % of its voltage, beyond which the
    // estimate's ripple is no longer held to the simulation's within 10 %.
    LargeInputRipple,
    LeakageIgnored,  // the capacitor input's estimate leaves the half-windings' leakage out
};

struct AnalysisWarning {
    AnalysisWarningKind kind;
    std::string where;  // node or element name; empty for the supply as a whole
    double value = 0.0;
    double limit = 0.0;
    bool operator==(const AnalysisWarning&) const = default;
};

struct AnalysisOptions {
    // Hz of the loads' harmonic currents (the harmonic run's frequency).
    double harmonicFrequency = 10.0;
    // Ripple components at 2f, 4f, ...: enough to draw the rectified sine's cusps within 1 %.
    std::size_t harmonics = 32;
    // The range the output impedance's peak is looked for in.
    double lowestFrequency = 1.0;
    double highestFrequency = 10000.0;
    bool operator==(const AnalysisOptions&) const = default;
};

struct NodeAnalysis {
    std::string node;
    double dcVoltage = 0.0;  // V
    // Phasors (V peak) of the ripple at 2f, 4f, ...: index k - 1 is 2k f.
    std::vector<std::complex<double>> ripple;
    // V: the first capacitor's from its solved waveform, every other node's from the waveform
    // its harmonics synthesise (so a p-p is a real p-p, not the bound of the amplitudes' sum).
    double ripplePeakToPeak = 0.0;
    // V: the first capacitor's from its waveform, every other node's summed by power over the
    // harmonics.
    double rippleRms = 0.0;
    double loadHarmonic = 0.0;            // A peak: the loads' I1 at the node
    double loadSwing = 0.0;               // V peak: I1 |Z(f)| at the harmonic frequency
    double impedancePeakFrequency = 0.0;  // Hz, where |Z| is highest in the range
    double impedancePeak = 0.0;           // ohm
};

struct ElementAnalysis {
    std::string element;
    ElementKind kind = ElementKind::ShuntCapacitor;
    double dcCurrent = 0.0;      // A: series elements' along the chain, capacitors' 0
    double dcVoltage = 0.0;      // V: a capacitor's node voltage, a series element's drop
    double rippleCurrent = 0.0;  // A RMS of the ripple current through it
    double peakCurrent = 0.0;    // A: the DC plus every ripple component's amplitude, a bound
    double dissipation = 0.0;    // W in its resistance (a resistor's, a DCR, an ESR)
};

struct RectifierAnalysis {
    double dcCurrent = 0.0;         // A the chain draws from the rectifier
    double crest = 0.0;             // V, the half-winding's (a bridge's winding's) peak EMF
    double sourceResistance = 0.0;  // ohm per path: winding, anode resistors, leading R's
    double drop = 0.0;              // V the rectifier's law loses at its current
    // ohm: what the input node's DC voltage loses per ampere more of load, the source's
    // resistance in the ladder.
    double regulation = 0.0;
    double conductionAngle = 0.0;   // rad of each pulse: pi for a choke input
    double peakAnodeCurrent = 0.0;  // A
    double averageAnodeCurrent = 0.0;
    double rmsAnodeCurrent = 0.0;
    double reverseVoltage = 0.0;  // V, the highest across an anode (with no load)
};

struct SupplyAnalysis {
    // What validateSupply finds; when not empty nothing else is filled.
    std::vector<SupplyProblem> problems;
    FilterInput input = FilterInput::Capacitor;
    EstimateStatus status = EstimateStatus::Applies;
    // The circuit is the seed's one choke-input section: its figures are the seed analysis' own.
    bool seedCircuit = false;
    std::string inputNode;  // the first capacitor's node, or the rectifier's for a choke input
    // Choke input: the first choke's critical inductance, and L / L_crit (above 1 is safe).
    std::optional<double> criticalInductance;
    std::optional<double> inductanceMargin;
    RectifierAnalysis rectifier;
    std::vector<NodeAnalysis> nodes;        // in chainNodes order
    std::vector<ElementAnalysis> elements;  // in chain order
    struct Resonance {
        std::string inductor;
        std::string node;        // the shunt capacitors' node after the inductor
        double frequency = 0.0;  // Hz, 1 / (2 pi sqrt(LC))
    };
    std::vector<Resonance> resonances;
    std::vector<AnalysisWarning> warnings;
    // The estimate in the simulation's shape, keyed by the same names. Its currents are the
    // loaded steady state's (an inductor's and the anodes' peak too, where the simulation's
    // count the switch-on); a node's and a capacitor's highest voltage is the crest every
    // capacitor charges to with no load, unless the loaded ripple rises above it; an anode's
    // reverse voltage is twice the crest (a bridge diode's the crest); no surge is estimated.
    CircuitStresses stresses;

    const NodeAnalysis* node(std::string_view name) const;
    const ElementAnalysis* element(std::string_view name) const;
    // |Z| in ohm of a node's output impedance at any frequency, for a plot; NaN for a node the
    // chain does not have or a supply that has problems.
    double impedance(std::string_view name, double frequency) const;

    // The ladder the impedances come from.
    ChainLadder ladder;
    // The seed's section (R, L, C) when seedCircuit, whose impedance is the seed's formula.
    float seedResistance = 0.0f;
    float seedInductance = 0.0f;
    float seedCapacitance = 0.0f;
};

SupplyAnalysis analyseSupply(const SupplyCircuit& circuit, const AnalysisOptions& options = {});

}  // namespace kivet
