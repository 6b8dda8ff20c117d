// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kivet {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
// As a headroom, plus infinity stands for a check that does not apply or cannot be exceeded, and
// minus infinity for one that fails whatever margin is asked.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Multiplies a by the conjugate of b and divides by |b|^2, so b must not be zero, nor so large or
// small that its square leaves the range of a double. For 1 / 2i the norm is 4 and the result is
// -0.5i.
Complex quotient(const Complex& a, const Complex& b) {
    const double norm = b.real() * b.real() + b.imag() * b.imag();
    return {(a.real() * b.real() + a.imag() * b.imag()) / norm,
            (a.imag() * b.real() - a.real() * b.imag()) / norm};
}

// Headroom under an upper limit, as a fraction of the value: 8 against a limit of 10 gives 0.25,
// exactly on the limit gives 0, and beyond it the result is negative. A value of zero has
// unlimited headroom.
double highestBound(double value, double bound) {
    return value > 0.0 ? bound / value - 1.0 : kInf;
}

// The counterpart for a lower limit, as a fraction of the bound: 12 against a least value of 10
// gives 0.2. The result reads as headroom only when the bound is positive.
double lowestBound(double value, double bound) {
    return value / bound - 1.0;
}

// The current each node's series element carries: its own stage's and every later one's.
std::vector<double> seriesCurrents(const SynthesisTargets& targets) {
    std::vector<double> current(targets.nodes.size(), 0.0);
    double sum = 0.0;
    // Summing from the last node back needs one pass: stage currents of 10, 20 and 5 mA become 35,
    // 25 and 5 mA. The decrement inside the condition lets the unsigned index stop after 0 without
    // wrapping.
    for (std::size_t i = targets.nodes.size(); i-- > 0;) {
        sum += targets.nodes[i].current;
        current[i] = sum;
    }
    return current;
}

// In hertz from henries and farads: 10 H with 10 uF gives about 15.9 Hz.
double resonance(double inductance, double capacitance) {
    return 1.0 / (2.0 * kPi * std::sqrt(inductance * capacitance));
}

// Before any solution: the pulse starts where the EMF meets the capacitor emptied by the load
// over a whole ripple period, the bound of a short pulse (the analysis' own first guess, so that
// the screen and the analysis meet the same solution).
double firstGuess(double current, double frequency, double capacitance, double crest) {
    // The voltage lost in half a mains cycle, I / (2 f C), as a fraction of the crest. With 0.1 A,
    // 50 Hz, 20 uF and a crest of 400 V it is 0.125, so the pulse is taken to start at
    // asin(0.875), about 1.07 rad.
    const double sag = current * kPi / (2.0 * kPi * frequency * capacitance * crest);
    // A heavy load on a small capacitor can push the sag past 1, and no load makes it 0. The clamp
    // keeps the angle strictly between zero and the crest in both cases.
    return std::asin(std::clamp(1.0 - sag, 0.05, 0.95));
}

// Picks the lowest listed rating that covers the stress with its margin. From 350, 450 and 500
// with a stress of 400 and a margin of 0.1, the need is 440 and the answer 450. The list need not
// be sorted.
double smallestRating(const std::vector<double>& ratings, double stress, double margin) {
    double best = kInf;
    double largest = 0.0;
    for (const double r : ratings) {
        largest = std::max(largest, r);
        if (r >= stress * (1.0 + margin)) {
            best = std::min(best, r);
        }
    }
    // When nothing is large enough the largest rating is returned, not an error, and the shortfall
    // shows up later as too little headroom in judge. An empty list gives 0.
    return std::isfinite(best) ? best : largest;
}

}  // namespace

// Builds the list from the targets alone, not from a candidate, so the same slot means the same
// check for each candidate judged against these targets. In a slot the flag is true where the
// bound is a least value, and the last number is the headroom that meetsAll demands.
std::vector<CheckSlot> checkSlots(const SynthesisTargets& targets) {
    std::vector<CheckSlot> slots;
    const double m = targets.margins.rating;
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        const NodeTarget& node = targets.nodes[i];
        // A node gets slots only for the targets it states. judge dereferences these optionals
        // without testing them again, so a slot must not be added for an absent target.
        if (node.voltage) {
            // Node targets ask for a headroom of 0 because the bound is itself the requirement;
            // part ratings ask for the rating margin on top.
            slots.push_back({CheckKind::NodeVoltageLow, i, true, 0.0});
            slots.push_back({CheckKind::NodeVoltageHigh, i, false, 0.0});
        }
        if (node.ripple) {
            slots.push_back({CheckKind::NodeRipple, i, false, 0.0});
        }
        if (node.hum) {
            slots.push_back({CheckKind::NodeHum, i, false, 0.0});
        }
        if (node.clearOf) {
            slots.push_back({CheckKind::ResonanceClear, i, false, 0.0});
        }
    }
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        slots.push_back({CheckKind::CapacitorVoltage, i, false, m});
        // Node 0 has no series element in this list; its choke, if there is one, is the input
        // choke. A node that allows both a resistor and a choke gets both slots, and judge leaves
        // the one that was not fitted at infinite headroom.
        if (i > 0 && allowsResistor(targets.nodes[i].series)) {
            slots.push_back({CheckKind::ResistorDissipation, i, false, m});
        }
        if (i > 0 && allowsChoke(targets.nodes[i].series)) {
            slots.push_back({CheckKind::ChokeCurrent, i, false, m});
        }
    }
    if (targets.input != InputChoice::Capacitor) {
        // kInputChokeSlot has to differ from each node index, since judge and checkWhere tell the
        // input choke from a node's choke by that comparison alone.
        slots.push_back({CheckKind::ChokeCurrent, kInputChokeSlot, false, m});
        slots.push_back(
            {CheckKind::CriticalInductance, 0, true, targets.margins.criticalInductance});
    }
    slots.push_back({CheckKind::AnodeReverseVoltage, 0, false, m});
    slots.push_back({CheckKind::AnodePeakCurrent, 0, false, m});
    slots.push_back({CheckKind::RectifierDcCurrent, 0, false, m});
    // An input left open to either choice gets the choke slots above as well as this one; judge
    // applies those that match the candidate.
    if (targets.input != InputChoice::Choke) {
        slots.push_back({CheckKind::InputCapacitance, 0, false, 0.0});
    }
    slots.push_back({CheckKind::SupplyResistance, 0, true, 0.0});
    slots.push_back({CheckKind::TransformerCurrent, 0, false, m});
    slots.push_back({CheckKind::TransformerVoltAmperes, 0, false, m});
    return slots;
}

// Fits the voltage and power ratings to the worst stress over the solved corners. It needs the
// numbers that evaluate filled in, and must run before judge and before the capacitor energy is
// measured, as both read the ratings set here.
void chooseRatings(const SynthesisTargets& targets, const std::vector<ChainNumbers>& numbers,
                   CandidateParts& parts) {
    const std::size_t n = targets.nodes.size();
    parts.capacitorVoltage.assign(n, 0.0);
    parts.resistorPower.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double highest = 0.0;
        double dissipation = 0.0;
        for (const ChainNumbers& at : numbers) {
            // For an unsolved corner evaluate only resizes the highest voltages, so they may still
            // hold values from an earlier candidate and must not be read.
            if (at.solved) {
                highest = std::max(highest, at.highest[i]);
                dissipation = std::max(dissipation, at.dissipation[i]);
            }
        }
        parts.capacitorVoltage[i] =
            smallestRating(targets.capacitors.voltages, highest, targets.margins.rating);
        // A choke has no power rating to choose and keeps the 0 assigned above.
        if (i > 0 && !parts.series[i].choke) {
            parts.resistorPower[i] =
                smallestRating(targets.resistors.powers, dissipation, targets.margins.rating);
        }
    }
}

// Keeps for each slot the smallest headroom over all corners, together with the corner, value and
// bound that gave it. Corner 0 is the nominal one, and the four result vectors run parallel to the
// slots.
void judge(const SynthesisTargets& targets, const std::vector<CheckSlot>& slots,
           const CandidateParts& parts, const std::vector<ChainNumbers>& numbers,
           Verdicts& verdicts) {
    // Infinity is the starting point, so a check that does not apply to this candidate passes
    // without special treatment.
    verdicts.headroom.assign(slots.size(), kInf);
    verdicts.corner.assign(slots.size(), 0);
    verdicts.value.assign(slots.size(), 0.0);
    verdicts.bound.assign(slots.size(), 0.0);
    const RectifierPart& rectifier = targets.rectifiers[parts.rectifier];
    double total = 0.0;
    for (const NodeTarget& node : targets.nodes) {
        total += node.current;
    }
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const CheckSlot& slot = slots[s];
        const std::size_t i = slot.index;
        double& worst = verdicts.headroom[s];
        for (std::size_t c = 0; c < numbers.size(); ++c) {
            const ChainNumbers& at = numbers[c];
            double h = kInf;
            double value = 0.0;
            double bound = 0.0;
            const bool nominalOnly =
                slot.kind == CheckKind::NodeVoltageLow || slot.kind == CheckKind::NodeVoltageHigh;
            // The node voltage targets hold for the nominal corner only; the other corners would
            // otherwise eat into the tolerance.
            if (nominalOnly && c > 0) {
                continue;
            }
            if (!at.solved) {
                // A corner without a solution fails each slot it is judged for, even one whose
                // check would not apply to the candidate's parts.
                h = -kInf;
            } else {
                switch (slot.kind) {
                    case CheckKind::NodeVoltageLow: {
                        const NodeTarget& t = targets.nodes[i];
                        value = at.dc[i];
                        // With 250 V and a tolerance of 5 V the bounds are 245 and 255 V. At 248 V
                        // the headroom is about 0.012 here and 0.028 against the upper bound.
                        bound = *t.voltage - t.tolerance;
                        h = lowestBound(value, bound);
                        break;
                    }
                    case CheckKind::NodeVoltageHigh: {
                        const NodeTarget& t = targets.nodes[i];
                        value = at.dc[i];
                        bound = *t.voltage + t.tolerance;
                        h = highestBound(value, bound);
                        break;
                    }
                    case CheckKind::NodeRipple:
                        value = at.peakToPeak[i];
                        bound = *targets.nodes[i].ripple;
                        h = highestBound(value, bound);
                        break;
                    case CheckKind::NodeHum: {
                        const NodeTarget& t = targets.nodes[i];
                        // The rejection is in decibels of voltage: 40 dB scales the ripple by
                        // 0.01, so 50 mV rms leaves 0.5 mV of hum.
                        const double hum = at.rippleRms[i] * std::pow(10.0, -t.rejection / 20.0);
                        value = hum;
                        bound = *t.hum;
                        h = highestBound(value, bound);
                        break;
                    }
                    case CheckKind::ResonanceClear: {
                        // Only a choke feeding this node can resonate with its capacitor here.
                        // With a resistor, or with a capacitor input at node 0, the pointer stays
                        // null and the headroom infinite.
                        const SeriesPart* choke = nullptr;
                        if (i == 0 && parts.chokeInput) {
                            choke = &parts.inputChoke;
                        } else if (i > 0 && parts.series[i].choke) {
                            choke = &parts.series[i];
                        }
                        if (choke != nullptr) {
                            const double f = resonance(choke->value, parts.capacitance[i]);
                            const FrequencyRange& range = *targets.nodes[i].clearOf;
                            const double below = range.lowest / f - 1.0;
                            const double above = f / range.highest - 1.0;
                            // The resonance may lie on either side of the range, so the better
                            // side counts. For a range of 80 to 120 Hz, 20 Hz gives 3 from below,
                            // while 100 Hz gives -0.2 and -0.17, both negative, and fails.
                            h = std::max(below, above);
                            value = f;
                            bound = below >= above ? range.lowest : range.highest;
                        }
                        break;
                    }
                    case CheckKind::CapacitorVoltage:
                        value = at.highest[i];
                        bound = parts.capacitorVoltage[i];
                        h = highestBound(value, bound);
                        break;
                    case CheckKind::ResistorDissipation:
                        if (!parts.series[i].choke) {
                            value = at.dissipation[i];
                            bound = parts.resistorPower[i];
                            h = highestBound(value, bound);
                        }
                        break;
                    case CheckKind::ChokeCurrent: {
                        const bool input = i == kInputChokeSlot;
                        const SeriesPart* choke =
                            input ? (parts.chokeInput ? &parts.inputChoke : nullptr)
                                  : (parts.series[i].choke ? &parts.series[i] : nullptr);
                        // A choke without a stated current rating cannot fail this check.
                        if (choke != nullptr && choke->ratedCurrent) {
                            double carried = 0.0;
                            // Repeats the sum of seriesCurrents: the input choke carries all the
                            // node currents, a later choke those from its own node onward.
                            for (std::size_t j = input ? 0 : i; j < targets.nodes.size(); ++j) {
                                carried += targets.nodes[j].current;
                            }
                            value = carried;
                            bound = *choke->ratedCurrent;
                            h = highestBound(value, bound);
                        }
                        break;
                    }
                    case CheckKind::CriticalInductance:
                        if (parts.chokeInput) {
                            if (at.criticalInductance) {
                                value = parts.inputChoke.value;
                                bound = *at.criticalInductance;
                                h = lowestBound(value, bound);
                            } else {
                                // evaluate leaves the critical inductance empty when the supply
                                // delivers no current. No choke value is then enough, so the check
                                // fails outright.
                                h = -kInf;
                            }
                        }
                        break;
                    case CheckKind::AnodeReverseVoltage:
                        if (rectifier.reverseVoltage) {
                            value = at.reverseVoltage;
                            bound = *rectifier.reverseVoltage;
                            h = highestBound(value, bound);
                        }
                        break;
                    case CheckKind::AnodePeakCurrent:
                        if (rectifier.peakCurrent) {
                            value = at.peakAnodeCurrent;
                            bound = *rectifier.peakCurrent;
                            h = highestBound(value, bound);
                        }
                        break;
                    case CheckKind::RectifierDcCurrent: {
                        // The rectifier has a separate DC rating for each kind of input. An absent
                        // rating leaves the check passed.
                        const std::optional<double>& rating = parts.chokeInput
                                                                  ? rectifier.chokeInputCurrent
                                                                  : rectifier.capacitorInputCurrent;
                        if (rating) {
                            value = total;
                            bound = *rating;
                            h = highestBound(value, bound);
                        }
                        break;
                    }
                    case CheckKind::InputCapacitance:
                        if (!parts.chokeInput && rectifier.largestInputCapacitor) {
                            value = parts.capacitance[0];
                            bound = *rectifier.largestInputCapacitor;
                            h = highestBound(value, bound);
                        }
                        break;
                    case CheckKind::SupplyResistance:
                        if (rectifier.smallestSupplyResistance) {
                            // The same sum that solveRoot uses as the resistance in the anode
                            // path.
                            value = parts.windingResistance + rectifier.anodeResistance;
                            bound = *rectifier.smallestSupplyResistance;
                            h = lowestBound(value, bound);
                        }
                        break;
                    case CheckKind::TransformerCurrent:
                        if (parts.transformerCurrent) {
                            value = at.rmsAnodeCurrent;
                            bound = *parts.transformerCurrent;
                            h = highestBound(value, bound);
                        }
                        break;
                    case CheckKind::TransformerVoltAmperes:
                        if (parts.transformerVoltAmperes) {
                            // Counts both half windings, each at its own voltage and carrying the
                            // rms current of one anode: 300 V and 0.1 A make 60 VA.
                            value = 2.0 * at.halfWindingVoltage * at.rmsAnodeCurrent;
                            bound = *parts.transformerVoltAmperes;
                            h = highestBound(value, bound);
                        }
                        break;
                }
            }
            // The tie at corner 0 lets a slot with infinite headroom still record its nominal
            // value and bound. On later ties the earliest corner stays.
            if (h < worst || (c == 0 && h == worst)) {
                worst = h;
                verdicts.corner[s] = c;
                verdicts.value[s] = value;
                verdicts.bound[s] = bound;
            }
        }
    }
}

// Names the part or node a slot refers to. The prefixes must match the element names that
// candidateCircuit gives, so that a verdict can be traced to its element.
std::string checkWhere(const SynthesisTargets& targets, const CheckSlot& slot,
                       const CandidateParts& parts) {
    // A lambda, so that the node is looked up only in the cases that need it: the index of an
    // input choke slot is not a node index.
    const auto node = [&]() { return targets.nodes[slot.index].node; };
    switch (slot.kind) {
        case CheckKind::NodeVoltageLow:
        case CheckKind::NodeVoltageHigh:
        case CheckKind::NodeRipple:
        case CheckKind::NodeHum:
        case CheckKind::ResonanceClear:
            return node();
        case CheckKind::CapacitorVoltage:
            return "C" + node();
        case CheckKind::ResistorDissipation:
            return "R" + node();
        case CheckKind::ChokeCurrent:
            return slot.index == kInputChokeSlot ? std::string("L0") : "L" + node();
        case CheckKind::CriticalInductance:
            return "L0";
        case CheckKind::AnodeReverseVoltage:
        case CheckKind::AnodePeakCurrent:
        case CheckKind::RectifierDcCurrent:
        case CheckKind::InputCapacitance:
        case CheckKind::SupplyResistance:
            return targets.rectifiers[parts.rectifier].name;
        case CheckKind::TransformerCurrent:
        case CheckKind::TransformerVoltAmperes:
            return parts.transformer;
    }
    return {};
}

// The slots must be the ones judge was given, as both vectors are read by position. A headroom
// equal to the required one passes, and so does infinity.
bool meetsAll(const std::vector<CheckSlot>& slots, const Verdicts& verdicts) {
    for (std::size_t s = 0; s < slots.size(); ++s) {
        // Written as a negated >= so that a headroom that is not a number would count as a failure
        // too.
        if (!(verdicts.headroom[s] >= slots[s].required)) {
            return false;
        }
    }
    return true;
}

// Turns the candidate into a full circuit description, with the chain listed from the rectifier
// outward and each series element placed just before the capacitor of the node it feeds.
SupplyCircuit candidateCircuit(const SynthesisTargets& targets, const CandidateParts& parts) {
    const RectifierPart& rectifier = targets.rectifiers[parts.rectifier];
    SupplyCircuit circuit;
    circuit.mains = {parts.halfWindingVoltage, targets.mains.frequency};
    // A winding resistance of zero leaves the field at its default rather than stating a zero.
    if (parts.windingResistance > 0.0) {
        circuit.transformer.halfWinding.resistance = parts.windingResistance;
    }
    circuit.transformer.ratedRmsCurrent = parts.transformerCurrent;
    circuit.transformer.ratedVoltAmperes = parts.transformerVoltAmperes;
    circuit.rectifier.model = rectifier.model;
    circuit.rectifier.anodeResistance = rectifier.anodeResistance;
    const std::size_t n = targets.nodes.size();
    // With a choke input the rectifier gets a node of its own, K, and L0 leads from there to the
    // first target node, so no target node should itself be called K. With a capacitor input the
    // rectifier feeds the first node directly.
    circuit.rectifierNode = parts.chokeInput ? "K" : targets.nodes[0].node;
    if (parts.chokeInput) {
        circuit.chain.push_back({ElementKind::SeriesInductor, "L0", targets.nodes[0].node,
                                 parts.inputChoke.value, parts.inputChoke.resistance});
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& node = targets.nodes[i].node;
        if (i > 0) {
            const SeriesPart& s = parts.series[i];
            if (s.choke) {
                circuit.chain.push_back(
                    {ElementKind::SeriesInductor, "L" + node, node, s.value, s.resistance});
            } else {
                circuit.chain.push_back(
                    {ElementKind::SeriesResistor, "R" + node, node, s.value, 0.0});
            }
        }
        circuit.chain.push_back(
            {ElementKind::ShuntCapacitor, "C" + node, node, parts.capacitance[i], 0.0});
        // A node that draws nothing gets no load element.
        if (targets.nodes[i].current > 0.0) {
            circuit.loads.push_back(
                {"LOAD" + node, node, targets.nodes[i].current, 0.0, std::nullopt, std::nullopt});
        }
    }
    return circuit;
}

double measureOf(SynthesisMeasure measure, const CandidateParts& parts,
                 const ChainNumbers& nominal) {
    switch (measure) {
        case SynthesisMeasure::CapacitorEnergy: {
            double energy = 0.0;
            for (std::size_t i = 0; i < parts.capacitance.size(); ++i) {
                // Uses the rated voltage and not the working one, so chooseRatings must have run:
                // 20 uF rated at 450 V counts 2.025 J.
                energy += 0.5 * parts.capacitance[i] * parts.capacitorVoltage[i] *
                          parts.capacitorVoltage[i];
            }
            return energy;
        }
        case SynthesisMeasure::ChokeEnergy: {
            double energy = 0.0;
            const auto add = [&energy](const SeriesPart& choke, double carried) {
                // A rated choke is counted at its rating; one without a rating at the current it
                // carries in the nominal corner. 10 H at 0.1 A adds 0.1.
                const double current = choke.ratedCurrent.value_or(carried);
                energy += choke.value * current * current;
            };
            if (parts.chokeInput) {
                add(parts.inputChoke, nominal.inputChokeCurrent);
            }
            for (std::size_t i = 1; i < parts.series.size(); ++i) {
                if (parts.series[i].choke) {
                    // The current a series choke carries is its node's DC through the drop.
                    const double drop = nominal.dc[i - 1] - nominal.dc[i];
                    // By Ohm's law: a drop of 10 V across 100 ohms means 0.1 A. Without winding
                    // resistance there is no drop to work from, and the current counts as 0.
                    add(parts.series[i],
                        parts.series[i].resistance > 0.0 ? drop / parts.series[i].resistance : 0.0);
                }
            }
            return energy;
        }
        case SynthesisMeasure::TransformerVoltAmperes:
            return 2.0 * parts.halfWindingVoltage * nominal.rmsAnodeCurrent;
        case SynthesisMeasure::PartCount:
            // One capacitor per node and one series element between neighbours: three nodes make 5
            // parts, or 6 with an input choke. There must be at least one node, or the unsigned
            // subtraction wraps.
            return static_cast<double>(2 * parts.capacitance.size() - 1 +
                                       (parts.chokeInput ? 1 : 0));
    }
    return 0.0;
}

// Solves the rectifier and its input on its own, before the rest of the chain is known. The result
// depends on the later stages only through their total current, so evaluate can use one root for
// many chains that share these arguments.
RootSolution solveRoot(const RectifierPart& rectifier, double halfWindingVoltage,
                       double windingResistance, double frequency, bool chokeInput,
                       double firstCapacitance, double totalCurrent, std::size_t harmonics) {
    RootSolution root;
    root.chokeInput = chokeInput;
    root.halfWindingVoltage = halfWindingVoltage;
    root.crest = std::sqrt(2.0) * halfWindingVoltage;
    const double winding = windingResistance + rectifier.anodeResistance;
    const AnodePath path(rectifier.model, winding);
    if (chokeInput) {
        const double load = std::max(totalCurrent, 0.0);
        // The mean of a full-wave rectified sine is 2/pi of its crest, about 255 V for 400 V, less
        // the resistive and rectifier drops at the load current. This assumes that the choke keeps
        // the current flowing throughout, which the critical inductance check tests.
        root.inputVoltage = 2.0 * root.crest / kPi - winding * load - path.drop(load);
        // For ripple the rectifier acts as the slope of its curve at the DC working point, in
        // series with the winding.
        root.sourceResistance = winding + (load > 0.0 ? path.slope(load) : 0.0);
        root.ripple = rectifiedSineHarmonics(root.crest, harmonics);
        // Each anode carries the steady load current for half of the time, so its rms value is the
        // DC over the square root of 2: 100 mA gives about 71 mA.
        root.rmsAnodeCurrent = totalCurrent / std::sqrt(2.0);
        root.solved = true;
        return root;
    }
    CapacitorInputSolution solution = solveCapacitorInput(
        path, root.crest, 2.0 * kPi * frequency, firstCapacitance, totalCurrent, harmonics, true,
        firstGuess(totalCurrent, frequency, firstCapacitance, root.crest));
    root.solved = solution.solved;
    // The crest and the winding voltage are already set here, and evaluate still copies them for
    // an unsolved root.
    if (!solution.solved) {
        return root;
    }
    root.inputVoltage = solution.dcVoltage;
    root.peakToPeak = solution.peakToPeak;
    root.rippleRms = solution.rippleRms;
    root.ripple = std::move(solution.harmonics);
    root.peakAnodeCurrent = solution.peakAnodeCurrent;
    root.rmsAnodeCurrent = solution.rmsAnodeCurrent;
    return root;
}

// Members are initialised in the order the class declares them, so current_ must be declared
// before total_, and nodes_ before the arrays sized from it. The working arrays are allocated once
// here and reused by each evaluate.
ChainScreen::ChainScreen(const SynthesisTargets& targets, std::size_t harmonics)
    : current_(seriesCurrents(targets)),
      total_(current_.empty() ? 0.0 : current_[0]),
      frequency_(targets.mains.frequency),
      harmonics_(harmonics),
      nodes_(targets.nodes.size()),
      phasors_(nodes_ * harmonics),
      downstream_(nodes_),
      transfer_(nodes_),
      precision_(nodes_, Precision::Exact),
      upper_(nodes_, 0.0) {
    for (const NodeTarget& node : targets.nodes) {
        ripple_.push_back(node.ripple);
    }
    // The analysis' synthesis of a p-p: the same samples, the same angles.
    const std::size_t samples = std::max<std::size_t>(64, 4 * harmonics);
    // One period of the ripple fundamental, with at least four samples per period of the highest
    // harmonic: 10 harmonics use 64 samples, 20 use 80.
    cos_.resize(samples);
    sin_.resize(samples);
    for (std::size_t n = 0; n < samples; ++n) {
        const double angle = 2.0 * kPi * static_cast<double>(n) / static_cast<double>(samples);
        cos_[n] = std::cos(angle);
        sin_[n] = std::sin(angle);
    }
}

// Rebuilds the waveform at a node from the phasors that the last solved evaluate stored, and takes
// its extremes over the sample grid. Phasors lie node by node, harmonics_ of them in a row.
double ChainScreen::peakToPeak(std::size_t node) const {
    const Complex* phasors = &phasors_[node * harmonics_];
    const std::size_t samples = cos_.size();
    double top = -kInf;
    double bottom = kInf;
    for (std::size_t n = 0; n < samples; ++n) {
        double v = 0.0;
        std::size_t at = 0;
        for (std::size_t k = 0; k < harmonics_; ++k) {
            // Steps the table index to k * n modulo the sample count without multiplying. Since n
            // is below the count, one subtraction is enough: with 64 samples and n = 40 the index
            // runs 40, 16, 56, 32.
            at += n;
            if (at >= samples) {
                at -= samples;
            }
            v += phasors[k].real() * cos_[at] - phasors[k].imag() * sin_[at];
        }
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    return top - bottom;
}

// Replaces a bound left by evaluate with the synthesised p-p. The phasors and precision marks
// belong to the last solved evaluate, so call it with that call's numbers and before the next one.
// It changes nothing else in the numbers, and a second call for the same node does no work.
void ChainScreen::refine(ChainNumbers& numbers, std::size_t node) const {
    if (precision_[node] != Precision::Exact) {
        numbers.peakToPeak[node] = peakToPeak(node);
        precision_[node] = Precision::Exact;
    }
}

// Solves the chain by superposition: DC from the front, then for each harmonic the admittances
// from the end back and the voltages from the front on. series and capacitance need an entry per
// node, root.ripple one per harmonic, and inputChoke must not be null when the root has a choke
// input.
void ChainScreen::evaluate(const RootSolution& root, const SeriesPart* inputChoke,
                           const std::vector<SeriesPart>& series,
                           const std::vector<double>& capacitance, ChainNumbers& numbers) {
    const std::size_t n = nodes_;
    numbers.solved = root.solved;
    numbers.dc.resize(n);
    numbers.peakToPeak.resize(n);
    numbers.rippleRms.resize(n);
    numbers.highest.resize(n);
    numbers.dissipation.assign(n, 0.0);
    numbers.halfWindingVoltage = root.halfWindingVoltage;
    // The idle anode sees its own half winding's crest plus the output held near the other's: a
    // crest of 400 V gives 800 V.
    numbers.reverseVoltage = 2.0 * root.crest;
    numbers.criticalInductance.reset();
    numbers.inputChokeCurrent = root.chokeInput ? total_ : 0.0;
    // The numbers set so far are valid for an unsolved root; the voltages and ripples have merely
    // been resized.
    if (!root.solved) {
        return;
    }
    const bool choke = root.chokeInput;
    numbers.dc[0] = choke ? root.inputVoltage - inputChoke->resistance * total_ : root.inputVoltage;
    for (std::size_t i = 1; i < n; ++i) {
        numbers.dc[i] = numbers.dc[i - 1] - series[i].dcResistance() * current_[i];
    }
    std::vector<double>& square = numbers.rippleRms;  // sums of squares until the end
    std::fill(square.begin(), square.end(), 0.0);
    double sourceBound = 0.0;
    for (std::size_t k = 1; k <= harmonics_; ++k) {
        // Full-wave rectification makes twice the mains frequency the first harmonic: at 50 Hz, k
        // = 1 means 100 Hz, about 628 rad/s.
        const double omega = 2.0 * kPi * 2.0 * static_cast<double>(k) * frequency_;
        // Each node's shunt and everything after it, from the end back.
        Complex after(0.0, 0.0);
        for (std::size_t i = n; i-- > 0;) {
            const Complex y = Complex(0.0, omega * capacitance[i]) + after;
            downstream_[i] = y;
            if (i > 0) {
                const Complex z(series[i].dcResistance(),
                                series[i].choke ? omega * series[i].value : 0.0);
                // The ratio of the voltage before the series element to the one behind it.
                // Dividing y by it gives the admittance the previous node sees through that
                // element. With z = 100 ohms and y = 0.01i the ratio is 1 + i and the admittance
                // 0.005 + 0.005i.
                transfer_[i] = 1.0 + z * y;
                after = quotient(y, transfer_[i]);
            }
        }
        Complex v0;
        if (choke) {
            const Complex zl(inputChoke->resistance, omega * inputChoke->value);
            const Complex y0 = downstream_[0];
            const Complex atK = quotient(y0, 1.0 + zl * y0);  // the rectifier's node's load
            // The source harmonic is divided between the source resistance and everything from the
            // rectifier's node on; the next step divides it again across the choke.
            const Complex vk =
                root.ripple[k - 1] * quotient(1.0, 1.0 + root.sourceResistance * atK);
            v0 = quotient(vk, 1.0 + zl * y0);
            const Complex through = vk * atK;
            // Adding magnitudes ignores phase, so the sum is an upper bound on the ripple current
            // at any instant, used for the peak anode current below.
            sourceBound += std::abs(through);
            if (k == 1 && total_ > 0.0) {
                // Conduction stays continuous while the ripple current's peak does not exceed the
                // DC. Taking the ripple as inversely proportional to the inductance, 10 H with 60
                // mA of ripple on 100 mA DC needs 6 H. Only the first harmonic is counted.
                numbers.criticalInductance = inputChoke->value * std::abs(v0 * y0) / total_;
            }
        } else {
            // For a capacitor input the root's harmonics are already the voltage at the first
            // node.
            v0 = root.ripple[k - 1];
        }
        Complex v = v0;
        phasors_[k - 1] = v;
        // Half the squared amplitude is the square of the rms value, and these add across
        // harmonics.
        square[0] += 0.5 * std::norm(v);
        for (std::size_t i = 1; i < n; ++i) {
            v = quotient(v, transfer_[i]);
            phasors_[i * harmonics_ + k - 1] = v;
            square[i] += 0.5 * std::norm(v);
            if (!series[i].choke) {
                // The ripple current through the resistor is this node's voltage times the
                // admittance from here on; the DC share is added after the loop.
                numbers.dissipation[i] += 0.5 * std::norm(v * downstream_[i]) * series[i].value;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        precision_[i] = Precision::Exact;
        // The capacitor input solution brings its own p-p and rms for the first node, so these are
        // taken over instead of being rebuilt from a limited number of harmonics.
        if (i == 0 && !choke) {
            numbers.peakToPeak[0] = root.peakToPeak;
            numbers.rippleRms[0] = root.rippleRms;
        } else {
            numbers.rippleRms[i] = std::sqrt(square[i]);
            // The synthesis costs more than the rest: the bounds 2 rms <= p-p <= 2 sum |V_k|
            // settle most verdicts, and the p-p is synthesised only where they do not.
            double bound = 0.0;
            for (std::size_t k = 0; k < harmonics_; ++k) {
                bound += std::abs(phasors_[i * harmonics_ + k]);
            }
            bound *= 2.0;
            upper_[i] = bound;
            const std::optional<double>& target = ripple_[i];
            // Synthesis is needed only when the target lies between the bounds. Amplitudes of 0.9
            // and 0.6 V bound the p-p between 1.53 and 3 V, so a target of 2 V is undecided, while
            // 1 V surely fails and 4 V surely passes.
            if (target && bound > *target && 2.0 * numbers.rippleRms[i] <= *target) {
                numbers.peakToPeak[i] = peakToPeak(i);
            } else if (target && bound > *target) {
                // Even the lower bound misses the target, so the check fails whatever the exact
                // figure; the mark tells refine that this one is too low.
                numbers.peakToPeak[i] = 2.0 * numbers.rippleRms[i];
                precision_[i] = Precision::Lower;
            } else {
                numbers.peakToPeak[i] = bound;
                precision_[i] = Precision::Upper;
            }
        }
        // A bound is good enough for the highest voltage while even the upper one stays within the
        // crest. With a crest of 400 V and 380 V DC, an upper bound of 30 V reaches 395 V and
        // changes nothing, but 60 V reaches 410 V and calls for the exact p-p.
        if (precision_[i] != Precision::Exact && numbers.dc[i] + 0.5 * upper_[i] > root.crest) {
            refine(numbers, i);
        }
        // Never below the crest, to which an unloaded chain charges. It must follow the refinement
        // above, since a lower bound on the p-p could understate the peak.
        numbers.highest[i] = std::max(root.crest, numbers.dc[i] + 0.5 * numbers.peakToPeak[i]);
        if (i > 0 && !series[i].choke) {
            // DC and ripple powers in a resistor simply add, so this joins the harmonic sum
            // gathered above.
            numbers.dissipation[i] += current_[i] * current_[i] * series[i].value;
        }
    }
    if (choke) {
        // The DC plus the bound on the ripple, so the true peak for these harmonics is no higher.
        numbers.peakAnodeCurrent = total_ + sourceBound;
        numbers.rmsAnodeCurrent = root.rmsAnodeCurrent;
    } else {
        numbers.peakAnodeCurrent = root.peakAnodeCurrent;
        numbers.rmsAnodeCurrent = root.rmsAnodeCurrent;
    }
}

}  // namespace kivet
