// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/switch_on.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

#include "supply/rectifier_conduction.h"

namespace kivet {
namespace {

// Turns the times of a cold start and a hot re-start into event times, then into voltages and
// currents, either measured from a run's traces or estimated without the engine.
// checkSwitchOnTimes comes first, because the later functions divide by the mains frequency and
// use the times unchecked. The event times set a run's length and its measuring spans, and
// stateVectors and stateAt carry the end of one run into the start of the next. Measured and
// estimated figures both end as SwitchOnStresses, which foldSwitchOnStresses merges into the
// general list. A missing trace reads as an empty one, and its figures stay at zero.
bool nonNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// The limit itself passes: 120.0 s is accepted, while a longer time, NaN or infinity is refused.
bool warmupFits(double value) {
    return nonNegative(value) && value <= kLongestWarmup;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // tolower is undefined for a negative char, hence the detour through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// trace() returns a reference, so its empty fallback has to outlive the call.
const std::vector<double> kNoTrace;

// The reference points into `traces` or at kNoTrace, so it must not be kept longer than `traces`
// itself.
const std::vector<double>& trace(const CircuitTraces& traces, const SavedVector& vector) {
    const std::vector<double>* found = traces.find(vectorName(vector));
    return found != nullptr ? *found : kNoTrace;
}

// The last sample at or before `at`; the first when there is none.
std::size_t sampleAt(const std::vector<double>& time, double at) {
    // upper_bound gives the first sample strictly later, so the one before it is wanted: with
    // samples at 0, 1 and 2 s, 1.5 s gives index 1. The times must ascend. An empty vector also
    // gives 0, so a caller checks for samples before indexing.
    const auto after = std::upper_bound(time.begin(), time.end(), at);
    return after == time.begin() ? 0 : static_cast<std::size_t>(after - time.begin()) - 1;
}

std::vector<AnodeSurge> anodeSurges(const SupplyCircuit& circuit, const CircuitTraces& traces,
                                    double from) {
    std::vector<AnodeSurge> surges;
    const std::vector<double>& time = traces.time();
    for (const std::string& anode : anodeNames(circuit)) {
        const std::vector<double>& current = trace(traces, anodeCurrent(anode));
        // An anode without a trace still gets its entry, with a current of 0, so the list keeps
        // one entry per anode name.
        surges.push_back(
            {anode, highestBetween(time, current, from, time.empty() ? 0.0 : time.back())});
    }
    return surges;
}

void raise(std::map<std::string, double>& values, const std::string& key, double value) {
    // try_emplace leaves an existing entry alone, so a first value is stored as it is, even a
    // negative one, and only later ones are compared with it.
    const auto [at, added] = values.try_emplace(key, value);
    if (!added) {
        at->second = std::max(at->second, value);
    }
}

}  // namespace

std::vector<SwitchOnProblem> checkSwitchOnTimes(const SupplyCircuit& circuit,
                                                const SwitchOnTimes& times) {
    std::vector<SwitchOnProblem> problems;
    // The two rectifier checks exclude each other, so a warm-up that is out of range is reported
    // once, whatever the rectifier's model.
    if (!warmupFits(times.rectifierWarmup)) {
        problems.push_back({SwitchOnProblemKind::RectifierWarmup, {}});
    } else if (times.rectifierWarmup > 0.0 &&
               circuit.rectifier.model.kind != RectifierModelKind::ValveLaw) {
        problems.push_back({SwitchOnProblemKind::WarmupNeedsValveLaw, {}});
    }
    if (!warmupFits(times.amplifierWarmup)) {
        problems.push_back({SwitchOnProblemKind::LoadWarmup, {}});
    }
    for (const auto& entry : times.loadWarmups) {
        const std::string& name = entry.first;
        const double warmup = entry.second;
        const bool known = std::any_of(circuit.loads.begin(), circuit.loads.end(),
                                       [&name](const NodeLoad& load) { return load.name == name; });
        // The warm-up of an unknown load is not looked at: each entry of loadWarmups gives at most
        // one problem.
        if (!known) {
            problems.push_back({SwitchOnProblemKind::UnknownLoad, name});
        } else if (!warmupFits(warmup)) {
            problems.push_back({SwitchOnProblemKind::LoadWarmup, name});
        }
    }
    if (!std::isfinite(times.offTime) || times.offTime <= 0.0 || times.offTime > kLongestOffTime) {
        problems.push_back({SwitchOnProblemKind::OffTime, {}});
    }
    if (!std::isfinite(times.settleLimit) || times.settleLimit <= 0.0) {
        problems.push_back({SwitchOnProblemKind::SettleLimit, {}});
    }
    // The length check below needs sound times and divides by the frequency, so it runs only when
    // nothing was found so far. A frequency that is not positive skips it without adding a
    // problem.
    if (!problems.empty() || !std::isfinite(circuit.mains.frequency) ||
        circuit.mains.frequency <= 0.0) {
        return problems;
    }
    // Every step of a run is kept: the longer of the two runs must fit the steps a run may take.
    const double step = 1.0 / circuit.mains.frequency / kStepsPerPeriod;
    // These are the stop times simulateSwitchOn asks for: last event plus settling limit. With no
    // warm-ups, 3 s off and a limit of 15 s at 50 Hz, the re-start is the longer: 3.005 + 15 =
    // 18.005 s.
    const double longest =
        std::max(lastColdEvent(circuit, times), mainsReturnTime(circuit, times.offTime)) +
        times.settleLimit;
    if (longest > kMaximumSteps * step) {
        problems.push_back({SwitchOnProblemKind::RunTooLong, {}});
    }
    return problems;
}

std::map<std::string, double> loadStarts(const SupplyCircuit& circuit, const SwitchOnTimes& times) {
    std::map<std::string, double> starts;
    for (const NodeLoad& load : circuit.loads) {
        const auto own = times.loadWarmups.find(load.name);
        // Presence in loadWarmups decides, not the value: a load listed with 0 draws from
        // switch-on even when amplifierWarmup is 20 s.
        starts[load.name] = own != times.loadWarmups.end() ? own->second : times.amplifierWarmup;
    }
    return starts;
}

double firstLoadStart(const SupplyCircuit& circuit, const SwitchOnTimes& times) {
    // Without loads the result stays infinite, and measureColdStart then takes the whole run as
    // the time before the load.
    double first = std::numeric_limits<double>::infinity();
    for (const auto& [name, start] : loadStarts(circuit, times)) {
        first = std::min(first, start);
    }
    return first;
}

double lastColdEvent(const SupplyCircuit& circuit, const SwitchOnTimes& times) {
    // Starting from the rectifier's warm-up also gives a supply without loads its last event.
    double last = times.rectifierWarmup;
    for (const auto& [name, start] : loadStarts(circuit, times)) {
        last = std::max(last, start);
    }
    return last;
}

double mainsReturnTime(const SupplyCircuit& circuit, double offTime) {
    // The first half-winding's EMF is crest * sin(2 pi f t): its crests lie at (k + 1/4) / f.
    const double f = circuit.mains.frequency;
    // Counted in periods from the switch-off: 3 s at 50 Hz is 150 periods, ceil(149.75) is 150,
    // and 150.25 / 50 gives 3.005 s. The wait added is less than one period. The frequency must be
    // positive.
    return (std::ceil(offTime * f - 0.25) + 0.25) / f;
}

std::vector<SavedVector> stateVectors(const CircuitNetlist& netlist) {
    std::vector<SavedVector> vectors;
    const auto add = [&vectors](SavedVector vector) {
        // Elements that share a node ask for the same voltage, so each vector is kept once, in the
        // order first met.
        if (std::find(vectors.begin(), vectors.end(), vector) == vectors.end()) {
            vectors.push_back(std::move(vector));
        }
    };
    for (const NetlistCard& card : netlist.cards) {
        // Only cards marked with an initial condition hold a state to carry over; stateAt makes
        // the same choice.
        if (!card.initialCondition || card.element.empty()) {
            continue;
        }
        if (card.element.front() == 'L') {
            // The vector's name takes the element in lower case, while stateAt keys its result by
            // the card's own spelling. Both functions must build the vector alike, or the saved
            // current is not found.
            add({VectorKind::BranchCurrent, lower(card.element)});
        } else {
            for (const std::string& node : card.nodes) {
                // Node "0" is the reference and is not saved; stateAt puts 0 V in its place.
                if (node != "0") {
                    add(nodeVoltage(node));
                }
            }
        }
    }
    return vectors;
}

std::map<std::string, double> stateAt(const CircuitNetlist& netlist, const CircuitTraces& traces,
                                      std::size_t sample) {
    std::map<std::string, double> state;
    const auto value = [&traces, sample](const SavedVector& vector) -> std::optional<double> {
        const std::vector<double>* found = traces.find(vectorName(vector));
        // A vector that is missing or too short gives no value instead of 0, which would pass for
        // a real initial condition.
        if (found == nullptr || sample >= found->size()) {
            return std::nullopt;
        }
        return (*found)[sample];
    };
    for (const NetlistCard& card : netlist.cards) {
        // A voltage is the difference between two nodes, so a card with another number of nodes is
        // passed over.
        if (!card.initialCondition || card.element.empty() || card.nodes.size() != 2) {
            continue;
        }
        if (card.element.front() == 'L') {
            if (const auto current = value({VectorKind::BranchCurrent, lower(card.element)})) {
                state[card.element] = *current;
            }
            continue;
        }
        const auto at = [&value](const std::string& node) {
            return node == "0" ? std::optional<double>(0.0) : value(nodeVoltage(node));
        };
        const std::optional<double> plus = at(card.nodes[0]);
        const std::optional<double> minus = at(card.nodes[1]);
        if (plus && minus) {
            // The order of the card's nodes sets the sign: 320 V on the first and 5 V on the
            // second give 315 V.
            state[card.element] = *plus - *minus;
        }
    }
    return state;
}

std::vector<double> capacitorVoltage(const ChainElement& capacitor, const CircuitTraces& traces) {
    const std::vector<double>& node = trace(traces, nodeVoltage(capacitor.node));
    const std::vector<double>& current = trace(traces, elementCurrent(capacitor));
    // The subtraction pairs samples by index, so traces of different lengths cannot be combined.
    if (node.empty() || current.size() != node.size()) {
        return {};
    }
    std::vector<double> voltage(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        // Current into the capacitor counts as positive, so while charging it lies below its node:
        // 300 V at the node, 2 ohms and 1 A leave 298 V.
        voltage[i] = node[i] - capacitor.resistance * current[i];
    }
    return voltage;
}

HighestPoint highestBetween(const std::vector<double>& time, const std::vector<double>& values,
                            double start, double end) {
    // Starting below every finite value lets a span of negative samples give its own highest, not
    // 0.
    HighestPoint highest{-std::numeric_limits<double>::infinity(), 0.0};
    const std::size_t count = std::min(time.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Both ends of the span count, and the strict comparison keeps the earliest of equal
        // peaks.
        if (time[i] >= start && time[i] <= end && values[i] > highest.value) {
            highest = {values[i], time[i]};
        }
    }
    return std::isfinite(highest.value) ? highest : HighestPoint{};
}

ColdStart measureColdStart(const SupplyCircuit& circuit, const SwitchOnTimes& times,
                           const CircuitTraces& traces) {
    // `settled` and `nodeMeans` are not filled here; simulateSwitchOn adds them from
    // measureCircuitRun.
    ColdStart cold;
    cold.firstLoadStart = firstLoadStart(circuit, times);
    const std::vector<double>& time = traces.time();
    cold.end = time.empty() ? 0.0 : time.back();
    for (const ChainElement& element : circuit.chain) {
        if (element.kind != ElementKind::ShuntCapacitor) {
            continue;
        }
        const std::vector<double> voltage = capacitorVoltage(element, traces);
        ColdStartCapacitor& c = cold.capacitors.emplace_back();
        c.element = element.name;
        // When a load draws from the start there is no time before it, and beforeLoad stays empty,
        // which differs from a measured 0 V.
        if (cold.firstLoadStart > 0.0) {
            // Up to the moment the current starts to rise: its ramp is the load's.
            c.beforeLoad = highestBetween(time, voltage, 0.0, cold.firstLoadStart);
        }
        c.highest = highestBetween(time, voltage, 0.0, cold.end);
    }
    cold.anodes = anodeSurges(circuit, traces, 0.0);
    return cold;
}

HotRestart measureHotRestart(const SupplyCircuit& circuit, double mainsReturn,
                             const CircuitTraces& traces) {
    HotRestart hot;
    hot.mainsReturn = mainsReturn;
    const std::vector<double>& time = traces.time();
    hot.end = time.empty() ? 0.0 : time.back();
    for (const ChainElement& element : circuit.chain) {
        if (element.kind != ElementKind::ShuntCapacitor) {
            continue;
        }
        const std::vector<double> voltage = capacitorVoltage(element, traces);
        RestartCapacitor& c = hot.capacitors.emplace_back();
        c.element = element.name;
        // An empty voltage has no sample to index, so `remaining` keeps its 0.
        if (!voltage.empty()) {
            c.remaining = voltage[sampleAt(time, mainsReturn)];
        }
        // The span begins at the mains' return, so the higher voltage left at switch-off does not
        // count as the re-start's peak.
        c.highest = highestBetween(time, voltage, mainsReturn, hot.end);
    }
    hot.anodes = anodeSurges(circuit, traces, mainsReturn);
    return hot;
}

SwitchOnEstimate estimateSwitchOn(const SupplyCircuit& circuit, const SupplyAnalysis& analysis,
                                  const SwitchOnTimes& times) {
    SwitchOnEstimate estimate;
    // The maps stay empty, so an analysis with problems adds no stresses at all.
    if (!analysis.problems.empty()) {
        return estimate;
    }
    // Where the analysis found no steady state, there is no working voltage to discharge from
    // (none remains, the bound at its largest) and no pulses to solve (the crest's drops alone).
    const double crest = std::sqrt(2.0) * circuit.mains.halfWindingVoltage;
    // A half-winding without a known resistance counts as 0 ohms here, which makes the drop
    // smaller and the estimated voltage higher.
    const double source = circuit.transformer.halfWinding.resistance.value_or(0.0) +
                          circuit.rectifier.anodeResistance;
    const AnodePath path(circuit.rectifier.model, source);
    const auto firstCapacitor =
        std::find_if(circuit.chain.begin(), circuit.chain.end(),
                     [](const ChainElement& e) { return e.kind == ElementKind::ShuntCapacitor; });
    double capacitance = 0.0;
    for (const ChainElement& e : circuit.chain) {
        // Capacitors on the first one's node are in parallel with it and add up: two of 32 uF
        // charge and discharge as 64 uF.
        if (firstCapacitor != circuit.chain.end() && e.kind == ElementKind::ShuntCapacitor &&
            e.node == firstCapacitor->node) {
            capacitance += e.value;
        }
    }
    // Before the load, the bleeders alone draw, each at its node's voltage, which their own
    // drops along the chain set: a few rounds from the crest settle the linear ladder to far
    // below the estimate's own error.
    std::map<std::string, double> nodeVoltages;
    for (const std::string& node : chainNodes(circuit)) {
        nodeVoltages[node] = crest;
    }
    // Each round takes the bleeders' currents from the node voltages of the round before, then
    // works out those voltages afresh. The capacitor voltages are overwritten each time, so the
    // last round's remain.
    for (int round = 0; round < 4; ++round) {
        std::map<std::string, double> bleed;
        double bleedTotal = 0.0;
        for (const NodeLoad& load : circuit.loads) {
            if (load.bleeder) {
                // The clamp keeps a node driven below zero by the drops from feeding current back
                // into the sum.
                const double current = std::max(nodeVoltages[load.node], 0.0) / *load.bleeder;
                bleed[load.node] += current;
                bleedTotal += current;
            }
        }
        // The rectifier's node: the crest less the rectifier's and the source's drop at the
        // bleeders' current, the capacitor's charging pulses' where a capacitor takes it.
        double voltage = crest - path.drop(bleedTotal) - source * bleedTotal;
        // The pulse solution needs a current and a capacitance above zero. Without them, or when
        // it finds no solution, the voltage from the crest and its drops stands.
        if (analysis.input == FilterInput::Capacitor && bleedTotal > 0.0 && capacitance > 0.0) {
            const CapacitorInputSolution solution = solveCapacitorInput(
                AnodePath(circuit.rectifier.model, analysis.rectifier.sourceResistance), crest,
                2.0 * std::numbers::pi * circuit.mains.frequency, capacitance, bleedTotal, 1);
            if (solution.solved) {
                voltage = solution.highest;
            }
        }
        // Down the chain each series element drops the bleeders' current beyond it.
        nodeVoltages[circuit.rectifierNode] = voltage;
        // The rectifier node's own bleeders do not draw through the chain. With 10 mA in total and
        // 2 mA of it there, 8 mA flows on, and a first series resistor of 1000 ohms takes 8 V.
        double beyond = bleedTotal - bleed[circuit.rectifierNode];
        for (const ChainElement& element : circuit.chain) {
            if (!isSeries(element.kind)) {
                // A shunt element takes the voltage reached so far, so the walk must follow the
                // chain's order.
                estimate.coldCapacitorVoltage[element.name] = voltage;
                continue;
            }
            const double r =
                element.kind == ElementKind::SeriesResistor ? element.value : element.resistance;
            voltage -= r * beyond;
            // Bleeders at the node after this element still draw through it, so their current
            // leaves the sum only after the drop.
            beyond -= bleed[element.node];
            nodeVoltages[element.node] = voltage;
        }
    }

    if (firstCapacitor != circuit.chain.end()) {
        const NodeAnalysis* node = analysis.node(firstCapacitor->node);
        // The discharge starts from the ripple's trough: 300 V with 10 V peak to peak gives 295 V.
        const double start = node != nullptr ? node->dcVoltage - 0.5 * node->ripplePeakToPeak : 0.0;
        double conductance = 0.0;
        for (const NodeLoad& load : circuit.loads) {
            const NodeAnalysis* at = analysis.node(load.node);
            // A node without a positive voltage gives no conductance, which also keeps the
            // division defined.
            if (at != nullptr && at->dcVoltage > 0.0) {
                conductance += load.quiescentCurrent / at->dcVoltage;
            }
            if (load.bleeder) {
                conductance += 1.0 / *load.bleeder;
            }
        }
        // A plain RC decay: 0.1 A at 250 V is 0.0004 S, and with 100 uF the time constant is 0.25
        // s. After 3 s, twelve of them, almost nothing of the 295 V remains.
        estimate.remainingVoltage =
            std::max(0.0, start * std::exp(-times.offTime * conductance / capacitance));
    }
    const double resistance = analysis.rectifier.sourceResistance;
    // Without a shunt capacitor the remaining voltage is 0 and the whole crest pushes. A crest of
    // 424 V against 124 V left over 100 ohms gives 3 A, the same for each anode.
    const double push = std::max(0.0, crest - estimate.remainingVoltage);
    for (const std::string& anode : anodeNames(circuit)) {
        estimate.restartSurgeBound[anode] =
            resistance > 0.0 ? push / resistance : std::numeric_limits<double>::infinity();
    }
    return estimate;
}

SwitchOnStresses switchOnStresses(const ColdStart& cold, const HotRestart& hot) {
    SwitchOnStresses s;
    for (const ColdStartCapacitor& c : cold.capacitors) {
        raise(s.coldStartCapacitorVoltage, c.element, c.highest.value);
    }
    for (const RestartCapacitor& c : hot.capacitors) {
        raise(s.restartCapacitorVoltage, c.element, c.highest.value);
    }
    // Only the re-start's surges become stresses; those of the cold start stay in ColdStart.
    for (const AnodeSurge& a : hot.anodes) {
        raise(s.restartAnodeSurge, a.anode, a.current.value);
    }
    return s;
}

SwitchOnStresses switchOnStresses(const SwitchOnEstimate& estimate) {
    SwitchOnStresses s;
    // The estimate has no capacitor voltage for the re-start, so that map stays empty and folding
    // adds nothing under its kind.
    s.coldStartCapacitorVoltage = estimate.coldCapacitorVoltage;
    s.restartAnodeSurge = estimate.restartSurgeBound;
    return s;
}

void foldSwitchOnStresses(const SwitchOnStresses& switchOn, std::vector<StressValue>& stresses) {
    const auto fold = [&stresses](StressKind kind, const std::map<std::string, double>& values) {
        for (const auto& [where, value] : values) {
            const StressKey key{kind, where};
            const auto found = std::find_if(stresses.begin(), stresses.end(),
                                            [&key](const StressValue& s) { return s.key == key; });
            // A new key goes to the end and a known one is raised in place, so the existing order
            // holds and no value is lowered.
            if (found == stresses.end()) {
                stresses.push_back({key, value});
            } else {
                found->value = std::max(found->value, value);
            }
        }
    };
    fold(StressKind::ColdStartCapacitorVoltage, switchOn.coldStartCapacitorVoltage);
    fold(StressKind::RestartCapacitorVoltage, switchOn.restartCapacitorVoltage);
    fold(StressKind::RestartAnodeSurge, switchOn.restartAnodeSurge);
}

}  // namespace kivet
