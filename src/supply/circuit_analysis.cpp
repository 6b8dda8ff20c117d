// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "impedance/output_impedance.h"
#include "supply/circuit_netlist.h"
#include "supply/rectifier_conduction.h"
#include "supply/seed_section.h"

namespace kivet {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kLoadSwingShare = 0.05;
constexpr double kInputRippleShare = 0.10;
constexpr std::size_t kScanPointsPerDecade = 40;
constexpr int kPeakRefinements = 14;

double optionalValue(const std::optional<double>& value) {
    return value.value_or(0.0);
}

// The DC of the chain as affine functions of the last node's voltage x: every node voltage and
// every series element's current is a x + b, found from the end back (loads are fixed currents,
// bleeders conductances). One more equation, the rectifier's, then fixes x.
struct Affine {
    double a = 0.0;
    double b = 0.0;
    double at(double x) const { return a * x + b; }
};

struct ChainDc {
    std::vector<Affine> voltage;  // per node
    std::vector<Affine> current;  // per node: into it through its series element (node 0: from
                                  // the rectifier)
};

ChainDc chainDc(const SupplyCircuit& circuit, const std::vector<std::string>& nodes) {
    const std::size_t n = nodes.size();
    std::vector<double> drawn(n, 0.0);
    std::vector<double> conductance(n, 0.0);
    std::vector<double> resistance(n, 0.0);
    for (const NodeLoad& load : circuit.loads) {
        const auto at = std::find(nodes.begin(), nodes.end(), load.node);
        const auto i = static_cast<std::size_t>(at - nodes.begin());
        drawn[i] += load.quiescentCurrent;
        if (load.bleeder) {
            conductance[i] += 1.0 / *load.bleeder;
        }
    }
    std::size_t node = 0;
    for (const ChainElement& element : circuit.chain) {
        if (isSeries(element.kind)) {
            ++node;
            resistance[node] =
                element.kind == ElementKind::SeriesInductor ? element.resistance : element.value;
        }
    }
    ChainDc dc;
    dc.voltage.assign(n, {});
    dc.current.assign(n, {});
    dc.voltage[n - 1] = {1.0, 0.0};
    dc.current[n - 1] = {conductance[n - 1], drawn[n - 1]};
    for (std::size_t i = n - 1; i > 0; --i) {
        const Affine& v = dc.voltage[i];
        const Affine& c = dc.current[i];
        Affine& before = dc.voltage[i - 1];
        before = {v.a + resistance[i] * c.a, v.b + resistance[i] * c.b};
        dc.current[i - 1] = {c.a + conductance[i - 1] * before.a,
                             c.b + drawn[i - 1] + conductance[i - 1] * before.b};
    }
    return dc;
}

// The rectifier's side of the DC: the input node's voltage at the current the chain draws.
class RectifierSide {
public:
    RectifierSide(const SupplyCircuit& circuit, FilterInput input, double leadingResistance,
                  double inputCapacitance, std::size_t harmonics)
        : input_(input),
          winding_(rectifierPathResistance(circuit)),
          leakage_(optionalValue(circuit.transformer.halfWinding.leakageInductance)),
          commutation_(circuit.rectifier.arrangement == RectifierArrangement::Bridge ? 4.0 : 2.0),
          frequency_(circuit.mains.frequency),
          crest_(std::sqrt(2.0) * circuit.mains.halfWindingVoltage),
          capacitance_(inputCapacitance),
          harmonics_(harmonics),
          path_(circuit.rectifier.model,
                input == FilterInput::Capacitor ? winding_ + leadingResistance : winding_,
                conductingDiodes(circuit.rectifier)) {}

    double crest() const { return crest_; }
    const AnodePath& path() const { return path_; }
    double windingResistance() const { return winding_; }

    // A choke input whose current never stops holds the cathode at the rectified sine, less
    // what each conducting path loses: its resistance's and the law's drop at the whole
    // current, and the commutation's 2 f Ls I (the volt-seconds Ls I lost each half-period
    // while the current passes from one anode to the other). A bridge's winding reverses its
    // current, 2 I, through its leakage while all four diodes hold the cathode at ground: 4 f
    // Ls I. A capacitor input's voltage is its first capacitor's mean in the periodic solution
    // of the charging pulses.
    double voltage(double current, CapacitorInputSolution* solution) const {
        if (input_ == FilterInput::Choke) {
            const double load = std::max(current, 0.0);
            return 2.0 * crest_ / kPi - winding_ * load - path_.drop(load) -
                   commutation_ * frequency_ * leakage_ * load;
        }
        CapacitorInputSolution solved = solveCapacitorInput(
            path_, crest_, 2.0 * kPi * frequency_, capacitance_, current, harmonics_,
            solution != nullptr, lastStart_ > 0.0 ? lastStart_ : firstGuess(current));
        if (solved.solved) {
            lastStart_ = solved.conductionStart;
        }
        const double v =
            solved.solved ? solved.dcVoltage : std::numeric_limits<double>::quiet_NaN();
        if (solution != nullptr) {
            *solution = std::move(solved);
        }
        return v;
    }

    // What the voltage loses per ampere more: the ladder's source resistance.
    double regulation(double current, double voltage) const {
        if (input_ == FilterInput::Choke) {
            const double load = std::max(current, 0.0);
            return winding_ + (load > 0.0 ? path_.slope(load) : 0.0) +
                   commutation_ * frequency_ * leakage_;
        }
        const double step = std::max(1e-4 * current, 1e-7);
        return (voltage - this->voltage(current + step, nullptr)) / step;
    }
    double leakage() const { return leakage_; }

private:
    FilterInput input_;
    double winding_;
    double leakage_;
    double commutation_;  // the DC's loss per f Ls I to the handover
    double frequency_;
    double crest_;
    double capacitance_;
    std::size_t harmonics_;
    AnodePath path_;
    // Where the last solution's pulse started: the next one, at a load nearby, starts close.
    mutable double lastStart_ = -1.0;

    // Before any solution: the pulse starts where the EMF meets the capacitor emptied by the
    // load over a whole ripple period, the bound of a short pulse.
    double firstGuess(double current) const {
        const double sag = current * kPi / (2.0 * kPi * frequency_ * capacitance_ * crest_);
        return std::asin(std::clamp(1.0 - sag, 0.05, 0.95));
    }
};

// Peak-to-peak of the waveform the phasors synthesise, sampled over one ripple period: sample n
// of harmonic k sits at the angle 2 pi nk / samples, so one table of the period's cosines and
// sines serves every node and every harmonic.
class Synthesis {
public:
    explicit Synthesis(std::size_t harmonics)
        : samples_(std::max<std::size_t>(64, 4 * harmonics)), cos_(samples_), sin_(samples_) {
        for (std::size_t n = 0; n < samples_; ++n) {
            const double angle = 2.0 * kPi * static_cast<double>(n) / static_cast<double>(samples_);
            cos_[n] = std::cos(angle);
            sin_[n] = std::sin(angle);
        }
    }
    double peakToPeak(const std::vector<Complex>& phasors) const {
        if (phasors.empty()) {
            return 0.0;
        }
        double top = -std::numeric_limits<double>::infinity();
        double bottom = std::numeric_limits<double>::infinity();
        for (std::size_t n = 0; n < samples_; ++n) {
            double v = 0.0;
            std::size_t at = 0;
            for (const Complex& phasor : phasors) {
                at += n;
                if (at >= samples_) {
                    at -= samples_;
                }
                v += phasor.real() * cos_[at] - phasor.imag() * sin_[at];
            }
            top = std::max(top, v);
            bottom = std::min(bottom, v);
        }
        return top - bottom;
    }

private:
    std::size_t samples_;
    std::vector<double> cos_;
    std::vector<double> sin_;
};

struct Walk {
    FilterInput input = FilterInput::Capacitor;
    bool found = false;
    std::size_t inputNode = 0;
    double leadingResistance = 0.0;
    double inputCapacitance = 0.0;
    double inputEsr = 0.0;          // the input node's capacitors' ESRs in parallel
    std::size_t firstInductor = 0;  // chain index
};

// Past the series resistors from the rectifier, the first element that stores energy decides
// how the rectifier is loaded.
Walk walkChain(const SupplyCircuit& circuit) {
    Walk walk;
    std::size_t node = 0;
    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        const ChainElement& element = circuit.chain[i];
        if (element.kind == ElementKind::SeriesResistor) {
            walk.leadingResistance += element.value;
            ++node;
            continue;
        }
        walk.found = true;
        if (element.kind == ElementKind::SeriesInductor) {
            walk.input = FilterInput::Choke;
            walk.firstInductor = i;
            return walk;
        }
        walk.input = FilterInput::Capacitor;
        walk.inputNode = node;
        double conductance = 0.0;
        bool shorted = false;
        for (std::size_t j = i; j < circuit.chain.size() && !isSeries(circuit.chain[j].kind); ++j) {
            walk.inputCapacitance += circuit.chain[j].value;
            shorted = shorted || circuit.chain[j].resistance == 0.0;
            conductance += shorted ? 0.0 : 1.0 / circuit.chain[j].resistance;
        }
        walk.inputEsr = shorted ? 0.0 : 1.0 / conductance;
        return walk;
    }
    return walk;
}

void fillStresses(const SupplyCircuit& circuit, SupplyAnalysis& analysis) {
    CircuitStresses& stresses = analysis.stresses;
    const double crest = analysis.rectifier.crest;
    for (const NodeAnalysis& node : analysis.nodes) {
        // With no load every capacitor charges to the crest; loaded, a node may ring above it.
        stresses.nodeHighest[node.node] =
            std::max(crest, node.dcVoltage + 0.5 * node.ripplePeakToPeak);
    }
    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        const ChainElement& element = circuit.chain[i];
        const ElementAnalysis& estimate = analysis.elements[i];
        ElementStress& s = stresses.elements[element.name];
        s.kind = element.kind;
        switch (element.kind) {
            case ElementKind::ShuntCapacitor:
                s.highestVoltage = stresses.nodeHighest[element.node];
                s.rippleCurrent = estimate.rippleCurrent;
                break;
            case ElementKind::SeriesInductor:
                s.dcCurrent = estimate.dcCurrent;
                s.peakCurrent = estimate.peakCurrent;
                break;
            case ElementKind::SeriesResistor:
                s.dissipation = estimate.dissipation;
                break;
        }
    }
    const RectifierAnalysis& r = analysis.rectifier;
    for (const std::string& anode : anodeNames(circuit)) {
        AnodeStress& s = stresses.anodes[anode];
        s.peakCurrent = r.peakAnodeCurrent;
        s.averageCurrent = r.averageAnodeCurrent;
        s.rmsCurrent = r.rmsAnodeCurrent;
        s.reverseVoltage = r.reverseVoltage;
    }
    stresses.rectifiedCurrent = r.dcCurrent;
    // A bridge's winding carries the pulses of both of its pairs.
    const bool bridge = circuit.rectifier.arrangement == RectifierArrangement::Bridge;
    const double winding = bridge ? std::sqrt(2.0) * r.rmsAnodeCurrent : r.rmsAnodeCurrent;
    stresses.transformer.rmsCurrent = winding;
    double va = (bridge ? 1.0 : 2.0) * circuit.mains.halfWindingVoltage * winding;
    for (const HeaterWinding& heater : circuit.transformer.heaters) {
        va += heater.voltage * heater.current;
    }
    stresses.transformer.voltAmperes = va;
}

}  // namespace

const NodeAnalysis* SupplyAnalysis::node(std::string_view name) const {
    const auto found = std::find_if(nodes.begin(), nodes.end(),
                                    [name](const NodeAnalysis& n) { return n.node == name; });
    return found == nodes.end() ? nullptr : &*found;
}

const ElementAnalysis* SupplyAnalysis::element(std::string_view name) const {
    const auto found = std::find_if(elements.begin(), elements.end(),
                                    [name](const ElementAnalysis& e) { return e.element == name; });
    return found == elements.end() ? nullptr : &*found;
}

double SupplyAnalysis::impedance(std::string_view name, double frequency) const {
    const std::size_t index = ladder.nodeIndex(name);
    if (!problems.empty() || index >= ladder.nodeCount() || nodes.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (seedCircuit && index + 1 == ladder.nodeCount()) {
        // The seed's output is the impedance window's: the seed's own formula, to the bit.
        return outputImpedance(frequency, seedResistance, seedInductance, seedCapacitance);
    }
    return std::abs(ladder.outputImpedance(index, frequency));
}

SupplyAnalysis analyseSupply(const SupplyCircuit& circuit, const AnalysisOptions& options) {
    SupplyAnalysis analysis;
    analysis.problems = validateSupply(circuit);
    if (!analysis.problems.empty()) {
        return analysis;
    }
    const Walk walk = walkChain(circuit);
    if (!walk.found) {
        analysis.status = EstimateStatus::NoFilterInput;
        return analysis;
    }
    analysis.input = walk.input;
    const std::vector<std::string> names = chainNodes(circuit);
    const std::size_t count = names.size();
    const std::size_t input = walk.inputNode;
    analysis.inputNode = names[input];
    const std::size_t harmonics = std::max<std::size_t>(options.harmonics, 1);

    // The DC: the last node's voltage x such that the input node's voltage is what the
    // rectifier gives at the current the chain then draws. The bleeders make the current
    // depend on x, weakly, so a few chord steps settle it.
    const ChainDc dc = chainDc(circuit, names);
    const RectifierSide rectifier(circuit, walk.input, walk.leadingResistance,
                                  walk.inputCapacitance, harmonics);
    const Affine& inputVoltage = dc.voltage[input];
    const Affine& inputCurrent = dc.current[input];
    // Each solution keeps its waveform: the last one, at the current found to 1e-10, is the
    // one the ripple comes from. Where the bleeders tie the current to x, the rectifier's
    // regulation R_reg (its voltage's fall per ampere) gives the chord the steps follow:
    // G(x) = a x + b - V(I(x)) rises by a + R_reg dI/dx per volt of x.
    CapacitorInputSolution solution;
    double x = (rectifier.voltage(inputCurrent.b, &solution) - inputVoltage.b) / inputVoltage.a;
    double regulation = 0.0;
    if (inputCurrent.a == 0.0) {
        regulation = rectifier.regulation(inputCurrent.b, inputVoltage.at(x));
    } else {
        // The slope is taken once, at the current the bleeders first add: they move it later
        // by far less, and a peak rectifier's slope is steep near no load, where the loads'
        // currents alone might leave it.
        double chord = 0.0;
        for (int i = 0; i < 100 && std::isfinite(x); ++i) {
            const double load = inputCurrent.at(x);
            const double v = rectifier.voltage(load, &solution);
            if (i == 0) {
                regulation = rectifier.regulation(load, v);
                chord = inputVoltage.a + regulation * inputCurrent.a;
            }
            const double step = (inputVoltage.at(x) - v) / chord;
            x -= step;
            if (!(std::abs(step) > 1e-10 * std::max(1.0, std::abs(x)))) {
                break;
            }
        }
    }
    if (walk.input == FilterInput::Capacitor && !solution.solved) {
        analysis.status = EstimateStatus::CapacitorInputUnsolved;
        return analysis;
    }
    const double current = inputCurrent.at(x);

    RectifierAnalysis& r = analysis.rectifier;
    r.dcCurrent = dc.current[0].at(x);
    r.crest = rectifier.crest();
    r.sourceResistance = rectifier.path().resistance();
    r.regulation = regulation;
    r.averageAnodeCurrent = 0.5 * r.dcCurrent;
    // With no load the cathode sits at the crest while the other anode swings to minus it; a
    // bridge's blocked diode spans the winding alone.
    r.reverseVoltage =
        circuit.rectifier.arrangement == RectifierArrangement::Bridge ? r.crest : 2.0 * r.crest;

    analysis.ladder = ChainLadder(circuit, input, regulation,
                                  walk.input == FilterInput::Choke ? rectifier.leakage() : 0.0);
    const ChainLadder& ladder = analysis.ladder;

    analysis.nodes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        analysis.nodes[i].node = names[i];
        analysis.nodes[i].dcVoltage = dc.voltage[i].at(x);
        analysis.nodes[i].ripple.assign(harmonics, {});
    }
    analysis.elements.resize(circuit.chain.size());
    std::vector<std::size_t> elementNode(circuit.chain.size());
    {
        std::size_t node = 0;
        for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
            const ChainElement& element = circuit.chain[i];
            ElementAnalysis& e = analysis.elements[i];
            e.element = element.name;
            e.kind = element.kind;
            if (isSeries(element.kind)) {
                ++node;
                e.dcCurrent = dc.current[node].at(x);
                e.dcVoltage = analysis.nodes[node - 1].dcVoltage - analysis.nodes[node].dcVoltage;
                e.peakCurrent = e.dcCurrent;
                const double resistance = element.kind == ElementKind::SeriesInductor
                                              ? element.resistance
                                              : element.value;
                e.dissipation = e.dcCurrent * e.dcCurrent * resistance;
            } else {
                e.dcVoltage = analysis.nodes[node].dcVoltage;
            }
            elementNode[i] = node;
        }
    }

    // The ripple, component by component down the ladder. A choke input is driven by the
    // rectified sine's harmonics behind the rectifier's impedance; a capacitor input's first
    // capacitor holds the waveform its conduction solution gives, and the chain after it
    // divides that down (the chain's own current at the input is left out of the solution,
    // which holds while the first capacitor's impedance is far below the chain's).
    const std::vector<Complex> emf = rectifiedSineHarmonics(r.crest, harmonics);
    // A capacitor input's node: the capacitor's voltage and the charging pulses' drop in its
    // ESR; a node ahead of it adds the pulses' drop in the resistors between.
    const auto inputWaveform = [&](double resistance, double esr) {
        std::vector<double> samples = solution.voltageSamples;
        for (std::size_t n = 0; n < samples.size(); ++n) {
            samples[n] += resistance * solution.currentSamples[n] +
                          esr * (solution.currentSamples[n] - current);
        }
        return sampledRipple(samples, solution.conductionStart, harmonics);
    };
    SampledRipple inputRipple;
    if (walk.input == FilterInput::Capacitor) {
        if (walk.inputEsr > 0.0) {
            inputRipple = inputWaveform(0.0, walk.inputEsr);
        } else {
            inputRipple = {solution.peakToPeak, solution.rippleRms, solution.harmonics};
        }
    }
    std::vector<Complex> voltages(count);
    std::vector<double> rippleSquare(circuit.chain.size(), 0.0);
    double sourceRippleBound = 0.0;
    ChainLadder::Solution at;
    ChainLadder::Solution at2f;
    for (std::size_t k = 1; k <= harmonics; ++k) {
        const double frequency = 2.0 * static_cast<double>(k) * circuit.mains.frequency;
        ladder.solve(frequency, at);
        const Complex atInput = walk.input == FilterInput::Choke ? emf[k - 1] * at.fromSource
                                                                 : inputRipple.harmonics[k - 1];
        for (std::size_t i = 0; i < count; ++i) {
            voltages[i] = atInput * at.transfer[i];
            analysis.nodes[i].ripple[k - 1] = voltages[i];
        }
        sourceRippleBound += std::abs(ladder.seriesCurrent(at, voltages, 0));
        for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
            const ChainElement& element = circuit.chain[i];
            const Complex through =
                isSeries(element.kind)
                    ? ladder.seriesCurrent(at, voltages, elementNode[i])
                    : voltages[elementNode[i]] * ladder.capacitorAdmittance(i, frequency);
            rippleSquare[i] += 0.5 * std::norm(through);
            analysis.elements[i].peakCurrent += std::abs(through);
        }
        if (k == 1) {
            at2f = at;
        }
    }
    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        const ChainElement& element = circuit.chain[i];
        ElementAnalysis& e = analysis.elements[i];
        e.rippleCurrent = std::sqrt(rippleSquare[i]);
        const double resistance =
            element.kind == ElementKind::SeriesResistor ? element.value : element.resistance;
        e.dissipation += rippleSquare[i] * resistance;
    }
    const Synthesis synthesis(harmonics);
    for (NodeAnalysis& node : analysis.nodes) {
        double square = 0.0;
        for (const Complex& phasor : node.ripple) {
            square += 0.5 * std::norm(phasor);
        }
        node.rippleRms = std::sqrt(square);
        node.ripplePeakToPeak = synthesis.peakToPeak(node.ripple);
    }

    if (walk.input == FilterInput::Capacitor) {
        // The first capacitor's own figures come from its solved waveform; a node ahead of it
        // carries that waveform and the pulses' drop in the resistors between.
        double ahead = 0.0;
        for (std::size_t i = input + 1; i-- > 0;) {
            NodeAnalysis& node = analysis.nodes[i];
            SampledRipple ripple = inputRipple;
            if (i < input) {
                ahead += circuit.chain[ladder.seriesElement(i + 1)].value;
                ripple = inputWaveform(ahead, walk.inputEsr);
            }
            node.ripplePeakToPeak = ripple.peakToPeak;
            node.rippleRms = ripple.rms;
            node.ripple = std::move(ripple.harmonics);
        }
        for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
            if (elementNode[i] == input && circuit.chain[i].kind == ElementKind::ShuntCapacitor) {
                // Shared among the input node's capacitors by their capacitance.
                const double share = circuit.chain[i].value / walk.inputCapacitance;
                analysis.elements[i].rippleCurrent = share * solution.capacitorRippleCurrent;
                analysis.elements[i].peakCurrent = share * (solution.peakAnodeCurrent - current);
                analysis.elements[i].dissipation = analysis.elements[i].rippleCurrent *
                                                   analysis.elements[i].rippleCurrent *
                                                   circuit.chain[i].resistance;
            } else if (elementNode[i] <= input && isSeries(circuit.chain[i].kind)) {
                // The leading resistors carry the pulses.
                const double rms = std::sqrt(2.0) * solution.rmsAnodeCurrent;
                analysis.elements[i].rippleCurrent =
                    std::sqrt(std::max(0.0, rms * rms - current * current));
                analysis.elements[i].peakCurrent = solution.peakAnodeCurrent;
                analysis.elements[i].dissipation = rms * rms * circuit.chain[i].value;
            }
        }
        r.conductionAngle = solution.conductionEnd - solution.conductionStart;
        r.peakAnodeCurrent = solution.peakAnodeCurrent;
        r.rmsAnodeCurrent = solution.rmsAnodeCurrent;
        r.drop = rectifier.path().drop(solution.peakAnodeCurrent);
        const NodeAnalysis& first = analysis.nodes[input];
        if (first.ripplePeakToPeak > kInputRippleShare * first.dcVoltage) {
            analysis.warnings.push_back({AnalysisWarningKind::LargeInputRipple, first.node,
                                         first.ripplePeakToPeak,
                                         kInputRippleShare * first.dcVoltage});
        }
        if (rectifier.leakage() > 0.0) {
            analysis.warnings.push_back({AnalysisWarningKind::LeakageIgnored, {}, 0.0, 0.0});
        }
    } else {
        // Each anode carries the whole current for half of every period.
        r.conductionAngle = kPi;
        r.peakAnodeCurrent = r.dcCurrent + sourceRippleBound;
        r.rmsAnodeCurrent = r.dcCurrent / std::sqrt(2.0);
        r.drop = rectifier.path().drop(r.dcCurrent);
    }

    // The loads' harmonics: each node's swing at the harmonic frequency.
    ChainLadder::Solution atHarmonic;
    ladder.solve(options.harmonicFrequency, atHarmonic);
    for (const NodeLoad& load : circuit.loads) {
        analysis.nodes[ladder.nodeIndex(load.node)].loadHarmonic += load.harmonicAmplitude;
    }

    // The first choke's critical inductance: the one below which the 2f ripple current in it
    // (with the inductance's share of the series impedance held, as the classical R/(3 w)
    // holds it) exceeds what DC the choke carries, less the loads' harmonics that reach it.
    if (walk.input == FilterInput::Choke) {
        const std::size_t through = elementNode[walk.firstInductor];
        voltages.assign(count, {});
        const Complex atInput = emf[0] * at2f.fromSource;
        for (std::size_t i = 0; i < count; ++i) {
            voltages[i] = atInput * at2f.transfer[i];
        }
        const double ripple = std::abs(ladder.seriesCurrent(at2f, voltages, through));
        double residual = analysis.elements[walk.firstInductor].dcCurrent;
        for (const NodeLoad& load : circuit.loads) {
            residual -=
                load.harmonicAmplitude *
                std::abs(ladder.currentShare(atHarmonic, ladder.nodeIndex(load.node), through));
        }
        const double inductance = circuit.chain[walk.firstInductor].value;
        const double critical = residual > 0.0 ? inductance * ripple / residual
                                               : std::numeric_limits<double>::infinity();
        analysis.criticalInductance = critical;
        analysis.inductanceMargin = inductance / critical;
    }

    for (std::size_t i = 0; i < circuit.chain.size(); ++i) {
        const ChainElement& element = circuit.chain[i];
        if (element.kind != ElementKind::SeriesInductor) {
            continue;
        }
        double capacitance = 0.0;
        for (const ChainElement& other : circuit.chain) {
            if (other.kind == ElementKind::ShuntCapacitor && other.node == element.node) {
                capacitance += other.value;
            }
        }
        if (capacitance > 0.0) {
            analysis.resonances.push_back(
                {element.name, element.node,
                 1.0 / (2.0 * kPi * std::sqrt(element.value * capacitance))});
        }
    }

    // The seed's circuit gets the seed's numbers: what the main window shows for it.
    if (const std::optional<SeedSection> seed = seedSection(circuit)) {
        applySeedAnalysis(*seed, analysis);
    }
    if (analysis.inductanceMargin && !(*analysis.inductanceMargin >= 1.0)) {
        analysis.status = EstimateStatus::ChokeBelowCritical;
        analysis.warnings.push_back(
            {AnalysisWarningKind::ChokeBelowCritical, circuit.chain[walk.firstInductor].name,
             circuit.chain[walk.firstInductor].value, *analysis.criticalInductance});
    }

    // Output impedances: each node's |Z| over the range, its peak refined between the scan's
    // neighbours by golden section on the logarithm of the frequency.
    const double low = std::log10(options.lowestFrequency);
    const double high = std::log10(options.highestFrequency);
    const auto points = static_cast<std::size_t>(
                            std::ceil((high - low) * static_cast<double>(kScanPointsPerDecade))) +
                        1;
    std::vector<double> bestLog(count, low);
    std::vector<double> best(count, -1.0);
    std::vector<std::size_t> bestIndex(count, 0);
    const auto spot = [&](std::size_t node, double frequency, const ChainLadder::Solution& s) {
        if (analysis.seedCircuit && node + 1 == count) {
            return outputImpedance(frequency, analysis.seedResistance, analysis.seedInductance,
                                   analysis.seedCapacitance);
        }
        return std::abs(s.output[node]);
    };
    const auto logAt = [&](std::size_t n) {
        return low + (high - low) * static_cast<double>(n) / static_cast<double>(points - 1);
    };
    for (std::size_t n = 0; n < points; ++n) {
        const double frequency = std::pow(10.0, logAt(n));
        ladder.solve(frequency, at);
        for (std::size_t i = 0; i < count; ++i) {
            const double z = spot(i, frequency, at);
            if (z > best[i]) {
                best[i] = z;
                bestIndex[i] = n;
                bestLog[i] = logAt(n);
            }
        }
    }
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    for (std::size_t i = 0; i < count; ++i) {
        double a = logAt(bestIndex[i] == 0 ? 0 : bestIndex[i] - 1);
        double b = logAt(std::min(bestIndex[i] + 1, points - 1));
        const auto value = [&](double lg) {
            const double frequency = std::pow(10.0, lg);
            ladder.solve(frequency, at);
            return spot(i, frequency, at);
        };
        double c = b - golden * (b - a);
        double d = a + golden * (b - a);
        double fc = value(c);
        double fd = value(d);
        for (int step = 0; step < kPeakRefinements; ++step) {
            if (fc > fd) {
                b = d;
                d = c;
                fd = fc;
                c = b - golden * (b - a);
                fc = value(c);
            } else {
                a = c;
                c = d;
                fc = fd;
                d = a + golden * (b - a);
                fd = value(d);
            }
        }
        const double inside = fc > fd ? c : d;
        const double insideValue = std::max(fc, fd);
        if (insideValue > best[i]) {
            best[i] = insideValue;
            bestLog[i] = inside;
        }
        NodeAnalysis& node = analysis.nodes[i];
        node.impedancePeak = best[i];
        node.impedancePeakFrequency = std::pow(10.0, bestLog[i]);
        node.loadSwing = node.loadHarmonic * spot(i, options.harmonicFrequency, atHarmonic);
        if (node.loadSwing > kLoadSwingShare * node.dcVoltage) {
            analysis.warnings.push_back({AnalysisWarningKind::LoadSwing, node.node, node.loadSwing,
                                         kLoadSwingShare * node.dcVoltage});
        }
    }

    fillStresses(circuit, analysis);
    return analysis;
}

}  // namespace kivet
