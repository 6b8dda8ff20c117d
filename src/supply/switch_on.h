// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/circuit_measurements.h"
#include "supply/circuit_netlist.h"
#include "supply/supply_circuit.h"
#include "supply/supply_limits.h"

namespace kivet {

// Switching the supply on: a cold start, the rectifier and the amplifier's valves warming up,
// and a hot re-start, the mains gone for a few seconds and back while everything is still hot
// and the capacitors still hold much of their charge. The engine's runs are in
// supply/switch_on_simulation.h; this is what they and the keystroke's estimate share.

struct SwitchOnTimes {
    // s until the rectifier's emission is full (a datasheet's or the presets' warm-up): a
    // directly heated valve's few seconds, an indirectly heated one's longer; 0 conducts at once.
    // Only the valve law has an emission to warm up (supply/circuit_netlist.h).
    double rectifierWarmup = 0.0;
    // s until the amplifier's valves draw current: every load's, unless loadWarmups names it.
    double amplifierWarmup = 0.0;
    std::map<std::string, double> loadWarmups;  // s by load name
    // s the mains is away at a hot re-start.
    double offTime = 3.0;
    // s the simulation runs on after the last event of a run (the last warm-up, the mains'
    // return) at most, when the chain does not show it settled before.
    double settleLimit = 15.0;
};

// Beyond these the question is another one: after half a minute off the rectifier has cooled and
// a re-start is a cold start; a warm-up of more than two minutes is no valve's.
inline constexpr double kLongestOffTime = 30.0;  // s
inline constexpr double kLongestWarmup = 120.0;  // s

enum class SwitchOnProblemKind {
    RectifierWarmup,      // not finite and non-negative, or longer than kLongestWarmup
    WarmupNeedsValveLaw,  // a warm-up for a rectifier drawn as a diode, which has no emission
    LoadWarmup,           // `where` names the load: not finite and non-negative, or too long
    UnknownLoad,          // `where` names a load the supply does not have
    OffTime,              // not finite and positive, or longer than kLongestOffTime
    SettleLimit,          // not finite and positive
    RunTooLong,           // a run would take more steps than a run may (kMaximumSteps)
};

struct SwitchOnProblem {
    SwitchOnProblemKind kind;
    std::string where;
    bool operator==(const SwitchOnProblem&) const = default;
};

// The times' problems, in the order of SwitchOnTimes; empty when they can be run.
std::vector<SwitchOnProblem> checkSwitchOnTimes(const SupplyCircuit& circuit,
                                                const SwitchOnTimes& times);

// s at which each load starts drawing, by name.
std::map<std::string, double> loadStarts(const SupplyCircuit& circuit, const SwitchOnTimes& times);
// s: the first load's start, the moment the amplifier first draws current.
double firstLoadStart(const SupplyCircuit& circuit, const SwitchOnTimes& times);
// s: the last warm-up of the cold start, rectifier or load.
double lastColdEvent(const SupplyCircuit& circuit, const SwitchOnTimes& times);
// s from switch-off until the mains returns: the off time, taken on to the next crest of the
// first half-winding, the worst moment for the surge.
double mainsReturnTime(const SupplyCircuit& circuit, double offTime);

// The vectors that give every capacitor's voltage and every inductor's current of a netlist,
// card by card, and those values at one sample of a run's traces: a later run's initial
// conditions. A card whose vector is missing is left out.
std::vector<SavedVector> stateVectors(const CircuitNetlist& netlist);
std::map<std::string, double> stateAt(const CircuitNetlist& netlist, const CircuitTraces& traces,
                                      std::size_t sample);

// A capacitor's own voltage (behind its ESR) sample by sample; empty when a vector is missing.
std::vector<double> capacitorVoltage(const ChainElement& capacitor, const CircuitTraces& traces);

struct HighestPoint {
    double value = 0.0;  // 0 when no sample lies in the span
    double time = 0.0;   // s
};
// The highest sample at a time within [start, end].
HighestPoint highestBetween(const std::vector<double>& time, const std::vector<double>& values,
                            double start, double end);

struct ColdStartCapacitor {
    std::string element;
    // V: the highest before the first load draws current (none when a load draws from the start).
    std::optional<HighestPoint> beforeLoad;
    HighestPoint highest;  // V over the whole run
};

struct AnodeSurge {
    std::string anode;
    HighestPoint current;  // A
};

struct ColdStart {
    double firstLoadStart = 0.0;  // s
    bool settled = false;         // the chain settled after the last warm-up, within the limit
    double end = 0.0;             // s simulated
    std::vector<ColdStartCapacitor> capacitors;  // in chain order
    std::vector<AnodeSurge> anodes;              // the highest current from switch-on
    // V over the settled tail, by node: the working voltages the re-start's loads are drawn at.
    std::map<std::string, double> nodeMeans;
};

struct RestartCapacitor {
    std::string element;
    double remaining = 0.0;  // V the moment the mains returns
    HighestPoint highest;    // V from the mains' return on; times from the switch-off
};

struct HotRestart {
    double mainsReturn = 0.0;  // s after the switch-off
    bool settled = false;
    double end = 0.0;                          // s simulated from the switch-off
    std::vector<RestartCapacitor> capacitors;  // in chain order
    std::vector<AnodeSurge> anodes;            // the highest current from the mains' return
};

// The figures of a cold start's run (traces from switch-on).
ColdStart measureColdStart(const SupplyCircuit& circuit, const SwitchOnTimes& times,
                           const CircuitTraces& traces);
// The figures of a hot re-start's run (traces from the switch-off).
HotRestart measureHotRestart(const SupplyCircuit& circuit, double mainsReturn,
                             const CircuitTraces& traces);

// The keystroke's estimate of both, no engine. The cold start's highest capacitor voltage is the
// no-load peak: each capacitor charges to the winding's crest less what the rectifier drops at
// the bleeders' current, less the bleeders' drop along the chain. The re-start's surge through
// each anode is bounded by the crest less the first capacitor's remaining voltage over the
// source's resistance per anode (half-winding, anode resistor, leading resistors), the valve's
// own drop and every inductance left out; the remaining voltage is the first capacitor's lowest
// working voltage discharged for the off time by every load (as the resistance it is at its
// working voltage) and bleeder of the chain, as if that capacitor alone fed them, which the other
// capacitors only slow. An infinite bound: nothing but the valve limits the surge.
struct SwitchOnEstimate {
    std::map<std::string, double> coldCapacitorVoltage;  // V by capacitor, the estimate
    double remainingVoltage = 0.0;                       // V, the first capacitor's at re-start
    std::map<std::string, double> restartSurgeBound;     // A by anode, a bound
};

SwitchOnEstimate estimateSwitchOn(const SupplyCircuit& circuit, const SupplyAnalysis& analysis,
                                  const SwitchOnTimes& times);

// What the capacitors and the anodes take at switching on, keyed as the ratings key them.
struct SwitchOnStresses {
    std::map<std::string, double> coldStartCapacitorVoltage;  // V by capacitor
    std::map<std::string, double> restartCapacitorVoltage;    // V by capacitor
    std::map<std::string, double> restartAnodeSurge;          // A by anode
};

SwitchOnStresses switchOnStresses(const ColdStart& cold, const HotRestart& hot);
SwitchOnStresses switchOnStresses(const SwitchOnEstimate& estimate);

// Adds them to a list of stresses (listStresses) under their own kinds, keeping the larger of
// two values of one key.
void foldSwitchOnStresses(const SwitchOnStresses& switchOn, std::vector<StressValue>& stresses);

}  // namespace kivet
