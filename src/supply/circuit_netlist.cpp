// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_netlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace kivet {
namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// The name of a node the netlist adds inside an element, and of a card it adds for one: the
// underscore keeps them apart from every name a user may give (validateSupply).
std::string innerName(std::string_view element, std::string_view part) {
    std::string name(element);
    name += '_';
    name += part;
    return name;
}

using CardSink = std::vector<NetlistCard>;

void addCard(CardSink& cards, std::string element, std::vector<std::string> nodes,
             std::string value, std::optional<double> initial = std::nullopt) {
    cards.push_back({std::move(element), std::move(nodes), std::move(value), {}, initial});
}

// A damping network across a winding's leakage inductance from `from` to `to`, as the winding's
// own capacitance and losses are in the transformer. Without it nothing but inductances would
// join the cathode to the rest of the circuit, and an anode turning off against its inductance
// would have nowhere to put the last of its current: ngspice cannot take a step at the first
// handover then. It is critically damped with L, its time constant kDampingPeriodFraction of the
// mains period; a quarter of that or 2.5 times it moved the seed's default design's output by
// under 2e-3 of the drop the inductance causes.
void addDamping(CardSink& cards, const std::string& letter, const std::string& from,
                const std::string& to, double leakage, double frequency) {
    const double tau = kDampingPeriodFraction / frequency;
    const std::string damping = "d" + lower(letter);
    addCard(cards, "RD" + letter, {from, damping}, spiceNumber(2.0 * leakage / tau));
    addCard(cards, "CD" + letter, {damping, to}, spiceNumber(tau * tau / leakage), 0.0);
}

// The winding's EMF between `a` and `b` about `middle` (each end crest/2 x `share` from it, in
// opposite phase: a negative amplitude puts the second in exact opposite phase, which a 180
// degree phase would only approximate in floating point). A switch-on whose mains comes back
// later gates both ends.
void windingSources(const SupplyCircuit& circuit, const SwitchOnDrive& drive, CardSink& cards,
                    const std::string& middle, double crest) {
    const double frequency = circuit.mains.frequency;
    if (drive.mainsReturn) {
        // A switch-on's events (the mains' return, a load's start) take a largest step to happen:
        // the solver meets a ramp with a breakpoint at each end rather than a jump. The windings'
        // EMF times a gate that opens at the mains' return. The sine is written out rather than
        // gated by a switch: the winding then has no resistance of its own while it is off, and
        // the sine's phase, its zero crossings included, is the ungated one's.
        const double rise = 1.0 / frequency / kStepsPerPeriod;
        const std::string back = spiceNumber(*drive.mainsReturn);
        addCard(cards, "VMG", {"mg", "0"},
                "PWL(0 0 " + back + " 0 " + spiceNumber(*drive.mainsReturn + rise) + " 1)");
        addCard(cards, "RMG", {"mg", "0"}, "1");
        const std::string phase = spiceNumber(2.0 * std::numbers::pi * frequency);
        addCard(cards, "BWA", {"wa", middle},
                "V=v(mg)*" + spiceNumber(crest) + "*sin(" + phase + "*time)");
        addCard(cards, "BWB", {"wb", middle},
                "V=v(mg)*" + spiceNumber(-crest) + "*sin(" + phase + "*time)");
        return;
    }
    const std::string mains = spiceNumber(frequency);
    addCard(cards, "VWA", {"wa", middle}, "SIN(0 " + spiceNumber(crest) + " " + mains + ")");
    addCard(cards, "VWB", {"wb", middle}, "SIN(0 " + spiceNumber(-crest) + " " + mains + ")");
}

void centreTapCards(const SupplyCircuit& circuit, const SwitchOnDrive& drive, CardSink& cards) {
    const auto card = [&cards](std::string element, std::vector<std::string> nodes,
                               std::string value, std::optional<double> initial = std::nullopt) {
        addCard(cards, std::move(element), std::move(nodes), std::move(value), initial);
    };
    const double frequency = circuit.mains.frequency;
    const double crest = circuit.mains.halfWindingVoltage * std::sqrt(2.0);
    const HalfWinding& winding = circuit.transformer.halfWinding;
    // The two halves of the centre-tapped winding.
    windingSources(circuit, drive, cards, "0", crest);
    // Each half-winding carries its own anode's current: alone, but for the moments the current
    // passes from one anode to the other, when both carry it. Its resistance and leakage
    // inductance, and the rectifier's own resistance, therefore lie in that anode's path alone.
    // There the inductance slows the handover, during which the cathode follows the mean of the
    // two windings, which costs the DC output 2 f L Io; in the common path it would merely add to
    // the choke. A resistance drops the same in either path while one anode conducts; in its own
    // path it also shares the current during the handover as the windings do.
    std::string path[2] = {"wa", "wb"};
    const char* const side[2] = {"a", "b"};
    const char* const letter[2] = {"A", "B"};
    const auto inAnodePaths = [&](const char* element, const char* node, const std::string& value,
                                  std::optional<double> initial = std::nullopt) {
        for (int half = 0; half < 2; ++half) {
            std::string next = std::string(node) + side[half];
            card(std::string(element) + letter[half], {path[half], next}, value, initial);
            path[half] = std::move(next);
        }
    };
    if (const double resistance = winding.resistance.value_or(0.0); resistance > 0.0) {
        inAnodePaths("RW", "r", spiceNumber(resistance));
    }
    if (const double leakage = winding.leakageInductance.value_or(0.0); leakage > 0.0) {
        const std::string from[2] = {path[0], path[1]};
        inAnodePaths("LW", "l", spiceNumber(leakage), 0.0);
        for (int half = 0; half < 2; ++half) {
            addDamping(cards, letter[half], from[half], path[half], leakage, frequency);
        }
    }
    if (circuit.rectifier.anodeResistance > 0.0) {
        inAnodePaths("RR", "p", spiceNumber(circuit.rectifier.anodeResistance));
    }
    for (int half = 0; half < 2; ++half) {
        card(std::string("VI") + letter[half], {path[half], std::string("a") + side[half]}, "0");
    }
}

// The bridge's plain secondary, as two halves in series about a midpoint so that its EMF is
// symmetric about that node, with the winding's resistance and leakage (and their damping) in
// series with its first end: the whole winding current passes them once, whichever diodes
// conduct. Then each diode's own resistance and current probe in the diode's path.
void bridgeCards(const SupplyCircuit& circuit, const SwitchOnDrive& drive, CardSink& cards) {
    const auto card = [&cards](std::string element, std::vector<std::string> nodes,
                               std::string value, std::optional<double> initial = std::nullopt) {
        addCard(cards, std::move(element), std::move(nodes), std::move(value), initial);
    };
    const double frequency = circuit.mains.frequency;
    const double crest = circuit.mains.halfWindingVoltage * std::sqrt(2.0);
    const HalfWinding& winding = circuit.transformer.halfWinding;
    windingSources(circuit, drive, cards, "wm", 0.5 * crest);
    // A secondary feeding a bridge floats: with every diode blocked nothing else ties it to
    // ground, and the solver's matrix would be singular. The winding's insulation does in the
    // transformer; 100 Mohm from the midpoint, which sits at half the output's voltage, takes a
    // few microamperes, some 1e-5 of the currents of a supply.
    card("RWM", {"wm", "0"}, spiceNumber(kBridgeMidpointResistance));
    std::string end = "wa";
    if (const double resistance = winding.resistance.value_or(0.0); resistance > 0.0) {
        card("RWA", {end, "ra"}, spiceNumber(resistance));
        end = "ra";
    }
    if (const double leakage = winding.leakageInductance.value_or(0.0); leakage > 0.0) {
        card("LWA", {end, "la"}, spiceNumber(leakage), 0.0);
        addDamping(cards, "A", end, "la", leakage, frequency);
        end = "la";
    }
    for (const std::string& anode : anodeNames(circuit)) {
        const std::string letter = lower(anode);
        // "A" and "B" lead from the ends to the cathode, "C" and "D" from ground to the ends.
        std::string path = anode == "A" ? end : anode == "B" ? "wb" : "0";
        if (circuit.rectifier.anodeResistance > 0.0) {
            card("RR" + anode, {path, "p" + letter},
                 spiceNumber(circuit.rectifier.anodeResistance));
            path = "p" + letter;
        }
        card("VI" + anode, {path, anodeVoltage(anode).name}, "0");
    }
}

// The end of the bridge's secondary that its resistance and leakage lead to.
std::string bridgeEnd(const HalfWinding& winding) {
    if (winding.leakageInductance.value_or(0.0) > 0.0) {
        return "la";
    }
    return winding.resistance.value_or(0.0) > 0.0 ? "ra" : "wa";
}

}  // namespace

std::vector<std::string> renderNetlist(const CircuitNetlist& netlist) {
    std::vector<std::string> lines;
    lines.push_back(netlist.title);
    for (const NetlistCard& card : netlist.cards) {
        std::string line = card.element;
        const auto part = [&line](const std::string& text) {
            if (!text.empty()) {
                line += ' ';
                line += text;
            }
        };
        for (const std::string& node : card.nodes) {
            part(node);
        }
        part(card.value);
        part(card.model);
        if (card.initialCondition) {
            part("IC=" + spiceNumber(*card.initialCondition));
        }
        lines.push_back(std::move(line));
    }
    for (const ModelCard& model : netlist.models) {
        std::string line = ".model " + model.name + " " + model.type + "(";
        for (std::size_t i = 0; i < model.parameters.size(); ++i) {
            line += (i == 0 ? "" : " ") + model.parameters[i].first + "=" +
                    spiceNumber(model.parameters[i].second);
        }
        lines.push_back(line + ")");
    }
    std::string options = ".options";
    for (const auto& [key, value] : netlist.options) {
        options += " " + key + "=" + spiceNumber(value);
    }
    lines.push_back(options);
    // "uic": start from the initial conditions, which is the moment of switching on, rather than
    // from a DC operating point.
    // The print step only sizes what ngspice reserves for its vectors; the solver's steps are
    // bounded by the maximum step.
    const double printStep = std::max(netlist.maximumStep, netlist.stopTime / kPrintStepsPerRun);
    lines.push_back(".tran " + spiceNumber(printStep) + " " + spiceNumber(netlist.stopTime) +
                    " 0 " + spiceNumber(netlist.maximumStep) + " uic");
    std::string save = ".save";
    for (const SavedVector& vector : netlist.saves) {
        save += " " + saveText(vector);
    }
    lines.push_back(save);
    lines.push_back(".end");
    return lines;
}

std::string saveText(const SavedVector& vector) {
    switch (vector.kind) {
        case VectorKind::Voltage:
            return "v(" + vector.name + ")";
        case VectorKind::BranchCurrent:
            return "i(" + vector.name + ")";
        case VectorKind::DeviceCurrent:
            break;
    }
    return "@" + vector.name + "[i]";
}

std::string vectorName(const SavedVector& vector) {
    switch (vector.kind) {
        case VectorKind::Voltage:
            return vector.name;
        case VectorKind::BranchCurrent:
            return vector.name + "#branch";
        case VectorKind::DeviceCurrent:
            break;
    }
    return "@" + vector.name + "[i]";
}

SavedVector nodeVoltage(std::string_view node) {
    return {VectorKind::Voltage, lower(node)};
}

SavedVector elementCurrent(const ChainElement& element) {
    switch (element.kind) {
        case ElementKind::SeriesInductor:
            return {VectorKind::BranchCurrent, lower(element.name)};
        case ElementKind::SeriesResistor:
            // A zero resistance is drawn as a zero-volt source, whose branch carries the current.
            if (element.value == 0.0) {
                return {VectorKind::BranchCurrent, "v" + lower(element.name)};
            }
            break;
        case ElementKind::ShuntCapacitor:
            break;
    }
    return {VectorKind::DeviceCurrent, lower(element.name)};
}

std::vector<std::string> anodeNames(const SupplyCircuit& circuit) {
    switch (circuit.rectifier.arrangement) {
        case RectifierArrangement::FullWaveCentreTap:
            return {"A", "B"};
        case RectifierArrangement::Bridge:
            return {"A", "B", "C", "D"};
        case RectifierArrangement::HalfWave:
            break;
    }
    return {"A"};
}

SavedVector anodeCurrent(std::string_view anode) {
    return {VectorKind::BranchCurrent, "vi" + lower(anode)};
}

SavedVector anodeVoltage(std::string_view anode) {
    return {VectorKind::Voltage, "a" + lower(anode)};
}

SavedVector anodeCathode(const SupplyCircuit& circuit, std::string_view anode) {
    if (circuit.rectifier.arrangement == RectifierArrangement::Bridge) {
        if (anode == "C") {
            return {VectorKind::Voltage, bridgeEnd(circuit.transformer.halfWinding)};
        }
        if (anode == "D") {
            return {VectorKind::Voltage, "wb"};
        }
    }
    return nodeVoltage(circuit.rectifierNode);
}

double circuitMaximumStep(const SupplyCircuit& circuit, const SupplyRunRequest& request) {
    const double mainsStep = 1.0 / circuit.mains.frequency / kStepsPerPeriod;
    if (request.kind == SupplyRunKind::Harmonic) {
        return std::min(mainsStep, 1.0 / request.harmonicFrequency / kStepsPerHarmonicPeriod);
    }
    return mainsStep;
}

CircuitNetlist buildCircuitNetlist(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                   const SwitchOnDrive& drive) {
    CircuitNetlist netlist;
    netlist.title = netlistTitle(request.kind);
    std::vector<NetlistCard>& cards = netlist.cards;
    const auto card = [&cards](std::string element, std::vector<std::string> nodes,
                               std::string value, std::optional<double> initial = std::nullopt) {
        cards.push_back({std::move(element), std::move(nodes), std::move(value), {}, initial});
    };
    const double frequency = circuit.mains.frequency;
    const std::string cathode = lower(circuit.rectifierNode);
    const HalfWinding& winding = circuit.transformer.halfWinding;

    if (circuit.rectifier.arrangement == RectifierArrangement::Bridge) {
        bridgeCards(circuit, drive, cards);
    } else {
        centreTapCards(circuit, drive, cards);
    }
    const RectifierModel& model = circuit.rectifier.model;
    const bool warming = drive.rectifierWarmup > 0.0 && model.kind == RectifierModelKind::ValveLaw;
    if (warming) {
        // The emission, from none at switch-on to full at the end of the warm-up, on a node of
        // its own. It scales the valve law's K: the anode then conducts less and less steeply
        // the colder it is, and its law stays smooth through zero (no corner for the solver at
        // any temperature), where a switch or a resistance gating the path would add a jump or a
        // conductance over many decades. The ramp's corners are breakpoints.
        card("VEM", {"em", "0"}, "PWL(0 0 " + spiceNumber(drive.rectifierWarmup) + " 1)");
        card("REM", {"em", "0"}, "1");
    }
    for (const std::string& anode : anodeNames(circuit)) {
        const std::string from = anodeVoltage(anode).name;
        const std::string to = anodeCathode(circuit, anode).name;
        if (model.kind == RectifierModelKind::ValveLaw) {
            // I = K V^1.5 forward. Its slope is zero at V = 0, so the solver meets no corner when
            // an anode starts or stops; but with every anode blocked and no current in the chain
            // nothing would fix the cathode's voltage, so each anode also leaks a nanosiemens, as
            // the ideal diode leaks its nanoampere.
            const std::string k = spiceNumber(valveLawConstant(model));
            std::string v = "v(";
            v.append(from).append(",").append(to).append(")");
            std::string law = "I=";
            law.append(k).append(warming ? "*v(em)" : "");
            law.append("*pwr(max(").append(v).append(",0),1.5)+1e-9*").append(v);
            card("B" + anode, {from, to}, std::move(law));
        } else {
            cards.push_back({"D" + anode,
                             {from, to},
                             {},
                             model.kind == RectifierModelKind::Silicon ? "SILICON" : "VALVE",
                             std::nullopt});
        }
    }

    std::string node = cathode;
    for (const ChainElement& element : circuit.chain) {
        const std::string end = lower(element.node);
        switch (element.kind) {
            case ElementKind::SeriesInductor:
                if (element.resistance > 0.0) {
                    const std::string inner = innerName(lower(element.name), "dcr");
                    card(element.name, {node, inner}, spiceNumber(element.value), 0.0);
                    card(innerName("R" + element.name, "DCR"), {inner, end},
                         spiceNumber(element.resistance));
                } else {
                    card(element.name, {node, end}, spiceNumber(element.value), 0.0);
                }
                node = end;
                break;
            case ElementKind::SeriesResistor:
                // The solver would quietly put a milliohm in place of a 0 ohm resistor.
                if (element.value > 0.0) {
                    card(element.name, {node, end}, spiceNumber(element.value));
                } else {
                    card("V" + element.name, {node, end}, "0");
                }
                node = end;
                break;
            case ElementKind::ShuntCapacitor:
                if (element.resistance > 0.0) {
                    const std::string inner = innerName(lower(element.name), "esr");
                    card(innerName("R" + element.name, "ESR"), {end, inner},
                         spiceNumber(element.resistance));
                    card(element.name, {inner, "0"}, spiceNumber(element.value), 0.0);
                } else {
                    card(element.name, {end, "0"}, spiceNumber(element.value), 0.0);
                }
                break;
        }
    }
    // A load's start takes a largest step, a ramp with a breakpoint at each end.
    const double rise = 1.0 / frequency / kStepsPerPeriod;
    bool onsets = false;
    for (const NodeLoad& load : circuit.loads) {
        const std::string at = lower(load.node);
        std::string current;
        const auto start = drive.loadStart.find(load.name);
        const auto hot = drive.hotLoadResistance.find(load.name);
        switch (request.kind) {
            case SupplyRunKind::Quiescent:
                if (hot != drive.hotLoadResistance.end()) {
                    card(innerName("R" + load.name, "HOT"), {at, "0"}, spiceNumber(hot->second));
                } else if (start != drive.loadStart.end() && start->second > 0.0) {
                    current = "PWL(0 0 " + spiceNumber(start->second) + " 0 " +
                              spiceNumber(start->second + rise) + " " +
                              spiceNumber(load.quiescentCurrent) + ")";
                } else {
                    current = "DC " + spiceNumber(load.quiescentCurrent);
                }
                break;
            case SupplyRunKind::Harmonic:
                // A 90 degree phase turns the sine into Io + I1 cos(2 pi f t).
                current = "SIN(" + spiceNumber(load.quiescentCurrent) + " " +
                          spiceNumber(load.harmonicAmplitude) + " " +
                          spiceNumber(request.harmonicFrequency) + " 0 0 90)";
                break;
            case SupplyRunKind::NoLoad:
                break;
        }
        if (!current.empty() && load.onsetVoltage) {
            // The load's current as the amplifier would draw it from a supply at its working
            // voltage, written onto a node of its own (1 ohm to ground) so that the source writes
            // it exactly. Until the load's node has first reached the onset, the load takes it in
            // proportion to the highest voltage so far (while the node rises, as a resistance):
            // an amplifier draws nothing from a supply that has no voltage yet. From then on it
            // takes it in full, whatever the node does. What the node has reached is held by a
            // peak detector of its own, a diode into a capacitor fed from a copy of the node's
            // voltage, which loads nothing.
            const std::string base = lower(load.name);
            const std::string demand = innerName(base, "ld");
            const std::string follower = innerName(base, "on");
            const std::string peak = innerName(base, "pk");
            card("I" + load.name, {"0", demand}, current);
            card(innerName("R" + load.name, "LD"), {demand, "0"}, "1");
            card(innerName("E" + load.name, "ON"), {follower, "0", at, "0"}, "1");
            card(innerName("D" + load.name, "ON"), {follower, peak}, "ONSET");
            card(innerName("C" + load.name, "ON"), {peak, "0"}, "1e-06", 0.0);
            std::string draw = "I=v(";
            draw.append(demand).append(")*min(1,max(v(").append(peak).append("),0)/");
            draw.append(spiceNumber(*load.onsetVoltage)).append(")");
            card(innerName("B" + load.name, "ON"), {at, "0"}, std::move(draw));
            onsets = true;
        } else if (!current.empty()) {
            card("I" + load.name, {at, "0"}, current);
        }
        if (load.bleeder) {
            card(innerName("R" + load.name, "BLEED"), {at, "0"}, spiceNumber(*load.bleeder));
        }
    }
    // The anodes hand the current over where the windings cross zero, within microvolts: a step
    // of the solver that straddles that instant makes an error of the size of the current times
    // the step, which rings a lightly damped filter. A pulse source alone on a node of its own
    // puts breakpoints there, so that a step ends exactly at each crossing.
    const double half = 0.5 / frequency;
    const double edge = half * 1e-7;
    card("VBRK", {"brk", "0"},
         "PULSE(0 1 0 " + spiceNumber(edge) + " " + spiceNumber(edge) + " " +
             spiceNumber(0.5 * half) + " " + spiceNumber(half) + ")");
    card("RBRK", {"brk", "0"}, "1");

    if (onsets) {
        // The peak detector's diode: its drop at the microamperes that charge its capacitor is a
        // fifth of a volt, beside the hundred volts or so of an onset.
        netlist.models.push_back({"ONSET", "D", {{"IS", 1e-9}}});
    }
    if (model.kind == RectifierModelKind::Silicon) {
        // No breakdown voltage and no charge storage: the reverse voltage is to be measured, not
        // limited, and recovery is far faster than the mains.
        netlist.models.push_back({"SILICON",
                                  "D",
                                  {{"IS", model.saturationCurrent},
                                   {"N", model.emissionCoefficient},
                                   {"RS", model.ohmicResistance}}});
    } else if (model.kind == RectifierModelKind::Ideal) {
        // Forward drop of a few millivolts at the currents of a supply, a nanoampere of reverse
        // leakage, no charge storage. Its slope resistance, 0.26 mV over the current, adds to R
        // and kept a 10 ohm filter's swing within 1e-5. A sharper knee (N = 0.001) made the
        // solver give up ("Timestep too small") in one of every five random seed designs whose
        // choke current stops, where an anode turns off against the capacitor alone; the
        // tolerance could not be eased instead, as 1e-6 still gave up and costs the swing its
        // precision.
        netlist.models.push_back({"VALVE", "D", {{"IS", 1e-9}, {"N", kIdealDiodeEmission}}});
    }
    netlist.options.emplace_back("reltol", kSolverRelativeTolerance);
    if (winding.leakageInductance.value_or(0.0) > 0.0) {
        // A blocked anode's path now holds its nanoampere of leakage through an inductance, and
        // the default picoampere of absolute tolerance has the solver chase it until it gives up.
        // A microampere is a millionth of the currents of a supply.
        netlist.options.emplace_back("abstol", kLeakageAbsoluteTolerance);
    }
    for (NetlistCard& each : cards) {
        const auto initial = drive.initialConditions.find(each.element);
        if (each.initialCondition && initial != drive.initialConditions.end()) {
            each.initialCondition = initial->second;
        }
    }
    netlist.maximumStep = circuitMaximumStep(circuit, request);
    netlist.stopTime = request.stopTime;

    for (const std::string& chainNode : chainNodes(circuit)) {
        netlist.saves.push_back(nodeVoltage(chainNode));
    }
    for (const std::string& anode : anodeNames(circuit)) {
        netlist.saves.push_back(anodeVoltage(anode));
        netlist.saves.push_back(anodeCurrent(anode));
        // A bridge's lower diodes end at the secondary, whose voltage their reverse voltage needs.
        if (SavedVector at = anodeCathode(circuit, anode); at.name != cathode) {
            netlist.saves.push_back(std::move(at));
        }
    }
    for (const ChainElement& element : circuit.chain) {
        netlist.saves.push_back(elementCurrent(element));
    }
    return netlist;
}

}  // namespace kivet
