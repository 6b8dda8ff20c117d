// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_measurements.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "state/field_text.h"
#include "supply/circuit_dynamics.h"
#include "supply/circuit_netlist.h"

namespace kivet {
namespace {

// Reduces a run's sampled vectors to figures for nodes, elements and anodes, and decides whether
// the run has settled. Settling is judged node by node by comparing successive windows, with the
// chain's slowest time constant scaling up what each change implies. The measuring pass then takes
// steady-state figures from a tail of whole windows and the extremes from the whole run, switch-on
// included. A vector the traces lack is read as this one shared empty trace, which the length
// checks turn into figures left at their defaults.
const std::vector<double> kNoTrace;

// The reference points into the traces or at the shared empty vector, so it must not outlive the
// traces.
const std::vector<double>& trace(const CircuitTraces& traces, const SavedVector& vector) {
    const std::vector<double>* found = traces.find(vectorName(vector));
    return found != nullptr ? *found : kNoTrace;
}

// The mean of a trace over the tail, the trace taken as straight lines between samples.
double meanOver(const std::vector<double>& time, const std::vector<double>& values, double start,
                double end) {
    if (values.empty()) {
        return 0.0;
    }
    return windowStatistics(time, values, start, end, 0.0).mean;
}

// The trace made sample by sample of others.
template <typename F>
std::vector<double> combined(std::size_t count, F&& f) {
    // The function is called with each index below count and nothing here checks bounds, so
    // callers first make sure that the traces it reads are that long.
    std::vector<double> result(count);
    for (std::size_t i = 0; i < count; ++i) {
        result[i] = f(i);
    }
    return result;
}

// About zero this is the total RMS, as for currents; about the mean it is the ripple alone.
// Samples alternating between 299 and 301 V give 300 V about zero and 1 V about 300.
double rmsOver(const std::vector<double>& time, const std::vector<double>& values, double start,
               double end, double about = 0.0) {
    if (values.empty()) {
        return 0.0;
    }
    // About the mean where one is given, so that hundreds of volts do not swamp the millivolts of
    // ripple in the squares.
    const std::vector<double> squares = combined(
        values.size(), [&](std::size_t i) { return (values[i] - about) * (values[i] - about); });
    // The clamp keeps a mean that rounds to just below zero from becoming a NaN under the root.
    return std::sqrt(std::max(meanOver(time, squares, start, end), 0.0));
}

struct Highest {
    double value = 0.0;
    double time = 0.0;
};

// The highest sample at a time within [start, end]; zero when there is none.
Highest highestOver(const std::vector<double>& time, const std::vector<double>& values,
                    double start, double end) {
    // Starting from minus infinity lets a trace that stays negative report its true highest: -5
    // and -3 give -3, not 0.
    Highest highest{-std::numeric_limits<double>::infinity(), 0.0};
    const std::size_t count = std::min(time.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The strict comparison keeps the earliest of equal samples and passes over a NaN.
        if (time[i] >= start && time[i] <= end && values[i] > highest.value) {
            highest = {values[i], time[i]};
        }
    }
    return std::isfinite(highest.value) ? highest : Highest{};
}

// The voltage across each element, sample by sample, positive as its current.
std::vector<double> elementVoltage(const ChainElement& element, const std::string& start,
                                   const CircuitTraces& traces, std::size_t count) {
    const std::vector<double>& to = trace(traces, nodeVoltage(element.node));
    if (to.size() < count) {
        return {};
    }
    // For a shunt capacitor the drop in its series resistance is taken off, leaving the voltage on
    // the capacitance itself: a node at 300 V with 0.1 A flowing into 2 ohm gives 299.8 V.
    if (!isSeries(element.kind)) {
        const std::vector<double>& current = trace(traces, elementCurrent(element));
        if (current.size() < count) {
            return {};
        }
        return combined(count,
                        [&](std::size_t i) { return to[i] - element.resistance * current[i]; });
    }
    const std::vector<double>& from = trace(traces, nodeVoltage(start));
    if (from.size() < count) {
        return {};
    }
    return combined(count, [&](std::size_t i) { return from[i] - to[i]; });
}

}  // namespace

// The match is exact, case included, and the first one wins. The scan stops at the shorter of the
// two lists, so a name without values counts as not found.
const std::vector<double>* CircuitTraces::find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == name) {
            return &values[i];
        }
    }
    return nullptr;
}

const std::vector<double>& CircuitTraces::time() const {
    const std::vector<double>* found = find(kTimeVector);
    return found != nullptr ? *found : kNoTrace;
}

const NodeMeasurement* CircuitMeasurements::node(std::string_view name) const {
    for (const NodeMeasurement& m : nodes) {
        if (m.node == name) {
            return &m;
        }
    }
    return nullptr;
}

const ElementMeasurement* CircuitMeasurements::element(std::string_view name) const {
    for (const ElementMeasurement& m : elements) {
        if (m.element == name) {
            return &m;
        }
    }
    return nullptr;
}

SettlingRule circuitSettlingRule(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                 double tolerance) {
    // The windows are the seed's, which reads the mains frequency from its float32 record.
    SettlingRule rule = settlingWindows(static_cast<double>(toFloat32(circuit.mains.frequency)),
                                        request, tolerance);
    // This may be 0 for a chain without modes or infinite for a mode that does not decay;
    // nodeSettledSince gives both a meaning.
    rule.transientTimeConstant = slowestTimeConstant(circuit);
    return rule;
}

// Returns the start of the compared windows, or -1 when the node has not settled or its trace is
// shorter than the time vector. Zero is a valid start, so callers test the sign.
double nodeSettledSince(std::span<const double> time, std::span<const double> voltage,
                        const SettlingRule& rule) {
    if (voltage.size() < time.size()) {
        return -1.0;
    }
    const ComparedWindows compared = lastComparedWindows(time, voltage, rule);
    const std::vector<WindowStatistics>& stats = compared.windows;
    if (stats.empty()) {
        return -1.0;
    }
    const WindowStatistics& last = stats.back();
    const bool tracked = rule.trackedFrequency > 0.0;
    // The solver's own resolution at this voltage is the floor of both allowances. Without it, a
    // node with almost no ripple would be held to a tolerance near zero and could fail on
    // numerical noise.
    const double resolved = kSolverRelativeTolerance * std::abs(last.mean);
    const double meanAllowed = std::max(rule.tolerance * last.peakToPeak, resolved);
    const double swingAllowed =
        std::max(rule.tolerance * (tracked ? last.amplitude : last.peakToPeak), resolved);
    // What is left to come of a transient decaying with the rule's time constant, given how much
    // it moved over one window.
    const double tau = rule.transientTimeConstant;
    // An exponential that moves by d over one window was d / (1 - e^(-window/tau)) from its end
    // value when that window began. A window of a tenth of tau therefore multiplies the change by
    // about 10.5, so a slow drift cannot pass as settled. An infinite tau makes the factor
    // infinite and the comparison fails; a tau of 0 leaves the change as it is. expm1 keeps the
    // digits when the window is short beside tau.
    const double remaining = tau > 0.0 ? 1.0 / -std::expm1(-rule.window / tau) : 1.0;
    for (std::size_t k = 1; k < stats.size(); ++k) {
        const double meanChange = std::abs(stats[k].mean - stats[k - 1].mean);
        // As a phasor: a transient turning against the swing changes its phase before its size.
        const double swingChange = tracked
                                       ? std::hypot(stats[k].inPhase - stats[k - 1].inPhase,
                                                    stats[k].quadrature - stats[k - 1].quadrature)
                                       : std::abs(stats[k].peakToPeak - stats[k - 1].peakToPeak);
        // Written so that a NaN anywhere counts as not settled.
        if (!(meanChange * remaining <= meanAllowed) ||
            !(swingChange * remaining <= swingAllowed)) {
            return -1.0;
        }
    }
    return compared.start;
}

double chainSettledSince(std::span<const double> time,
                         const std::vector<std::span<const double>>& nodes,
                         const SettlingRule& rule) {
    double since = 0.0;
    for (const std::span<const double> voltage : nodes) {
        // An empty span stands for a missing trace. It is tested here because the length check in
        // nodeSettledSince would let it through if the time vector were empty too.
        const double start = !voltage.empty() ? nodeSettledSince(time, voltage, rule) : -1.0;
        if (start < 0.0) {
            return -1.0;
        }
        // The chain has settled only once its last node has: starts of 0.3 and 0.5 s give 0.5 s.
        since = std::max(since, start);
    }
    return since;
}

double circuitSettledSince(const SupplyCircuit& circuit, const CircuitTraces& traces,
                           const SettlingRule& rule) {
    std::vector<std::span<const double>> nodes;
    for (const std::string& node : chainNodes(circuit)) {
        const std::vector<double>* voltage = traces.find(vectorName(nodeVoltage(node)));
        // A node without a trace still gets an entry, so that it makes the chain unsettled instead
        // of dropping out of the judgement.
        nodes.push_back(voltage != nullptr ? std::span<const double>(*voltage)
                                           : std::span<const double>());
    }
    return chainSettledSince(traces.time(), nodes, rule);
}

bool missingVectors(const SupplyCircuit& circuit, const CircuitTraces& traces) {
    // The expected vectors come from a default request, so the answer holds for runs whose request
    // saves the same ones.
    const SupplyRunRequest request;
    const CircuitNetlist netlist = buildCircuitNetlist(circuit, request);
    if (traces.find(kTimeVector) == nullptr) {
        return true;
    }
    return std::any_of(netlist.saves.begin(), netlist.saves.end(),
                       [&](const SavedVector& v) { return traces.find(vectorName(v)) == nullptr; });
}

// Every node, element and anode gets its named entry before its traces are checked, so the lists
// keep the circuit's order and an incomplete trace leaves only defaults behind. The figures are
// taken whether or not the run settled; callers have to look at the settled flag.
CircuitMeasurements measureCircuitRun(const SupplyCircuit& circuit, const SupplyRunRequest& request,
                                      const CircuitTraces& traces, const SettlingRule& rule) {
    CircuitMeasurements m;
    m.kind = request.kind;
    const std::vector<double>& t = traces.time();
    if (t.empty()) {
        return m;
    }
    const std::size_t count = t.size();
    m.simulatedTime = t.back();
    m.settled = circuitSettledSince(circuit, traces, rule) >= 0.0;
    const long windows = wholeWindows(t, rule.window);
    // One window more than the rule compares, as far as the run has them. With 3 compared windows
    // of 0.1 s and 40 whole ones, the tail is 4 windows, from 3.6 to 4.0 s. Whole windows keep a
    // partial cycle from biasing the means.
    const long tailWindows = std::min<long>(windows, std::max(rule.comparedWindows, 1) + 1);
    if (tailWindows > 0) {
        m.tailEnd = static_cast<double>(windows) * rule.window;
        m.tailStart = static_cast<double>(windows - tailWindows) * rule.window;
    } else {
        // A run shorter than one window is measured over its full length.
        m.tailStart = t.front();
        m.tailEnd = t.back();
    }
    const double from = m.tailStart;
    const double to = m.tailEnd;

    for (const std::string& node : chainNodes(circuit)) {
        NodeMeasurement& n = m.nodes.emplace_back();
        n.node = node;
        const std::vector<double>& v = trace(traces, nodeVoltage(node));
        if (v.size() < count) {
            continue;
        }
        const WindowStatistics stats =
            windowStatistics(t, v, from, to, rule.trackedFrequency, rule.rippleFrequency);
        n.mean = stats.mean;
        n.peakToPeak = stats.peakToPeak;
        if (request.kind == SupplyRunKind::Harmonic) {
            n.swingAmplitude = stats.amplitude;
        }
        // This needs the mean stored above, which it subtracts to leave the ripple.
        n.rippleRms = rmsOver(t, v, from, to, n.mean);
        const Highest highest = highestOver(t, v, t.front(), t.back());
        n.highest = highest.value;
        n.highestTime = highest.time;
    }

    const std::vector<std::string> starts = elementStartNodes(circuit);
    for (std::size_t k = 0; k < circuit.chain.size(); ++k) {
        const ChainElement& element = circuit.chain[k];
        ElementMeasurement& e = m.elements.emplace_back();
        e.element = element.name;
        e.kind = element.kind;
        const std::vector<double>& i = trace(traces, elementCurrent(element));
        const std::vector<double> v = elementVoltage(element, starts[k], traces, count);
        if (i.size() < count || v.size() < count) {
            continue;
        }
        e.currentMean = meanOver(t, i, from, to);
        e.currentRms = rmsOver(t, i, from, to);
        // The peak belongs to the tail, while the highest below covers the whole run and so
        // includes the switch-on. Both are signed maxima, not magnitudes.
        e.currentPeak = highestOver(t, i, from, to).value;
        e.currentHighest = highestOver(t, i, t.front(), t.back()).value;
        e.voltageMean = meanOver(t, v, from, to);
        e.voltageHighest = highestOver(t, v, t.front(), t.back()).value;
        // All of a resistor's v times i is heat. In an inductor or capacitor that product also
        // holds energy stored and given back, so only the winding or series resistance counts: 100
        // ohm at 0.1 A RMS gives 1 W.
        if (element.kind == ElementKind::SeriesResistor) {
            e.dissipation =
                meanOver(t, combined(count, [&](std::size_t s) { return v[s] * i[s]; }), from, to);
        } else {
            e.dissipation = element.resistance * e.currentRms * e.currentRms;
        }
    }

    for (const std::string& anode : anodeNames(circuit)) {
        AnodeMeasurement& a = m.anodes.emplace_back();
        a.anode = anode;
        const std::vector<double>& cathode = trace(traces, anodeCathode(circuit, anode));
        const std::vector<double>& i = trace(traces, anodeCurrent(anode));
        const std::vector<double>& v = trace(traces, anodeVoltage(anode));
        if (i.size() < count || v.size() < count || cathode.size() < count) {
            continue;
        }
        a.peak = highestOver(t, i, from, to).value;
        a.average = meanOver(t, i, from, to);
        a.rms = rmsOver(t, i, from, to);
        a.surge = highestOver(t, i, t.front(), t.back()).value;
        // The difference is taken sample by sample, since the two voltages need not peak together.
        // A cathode at 300 V while its anode is at -400 V gives 700 V.
        a.reverseVoltage =
            highestOver(t, combined(count, [&](std::size_t s) { return cathode[s] - v[s]; }),
                        t.front(), t.back())
                .value;
    }
    return m;
}

}  // namespace kivet
