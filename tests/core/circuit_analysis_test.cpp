// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "state/design_state.h"
#include "supply/rectifier_model.h"

namespace kivet {
namespace {

constexpr double kPi = std::numbers::pi;

SupplyCircuit chokeInput(double voltage, double winding, RectifierModelKind kind) {
    SupplyCircuit circuit;
    circuit.mains = {voltage, 50.0};
    circuit.transformer.halfWinding.resistance = winding;
    circuit.rectifier.model.kind = kind;
    return circuit;
}

// DC down a chain by hand: the rectified sine's average at the rectifier node, less every
// resistance in the path times what it carries, the rectifier's law at the whole current; each
// node after it lower by what its series element carries, bleeders included.
TEST(CircuitAnalysis, DcDropsAsTheHandCalculationGivesThem) {
    struct Case {
        const char* name;
        RectifierModelKind kind;
        double anodeResistance;
        double bleeder;  // ohm at the last node
    };
    const Case cases[] = {
        {"ideal diode, no bleeder", RectifierModelKind::Ideal, 0.0, 0.0},
        {"ideal diode with an anode resistor and a bleeder", RectifierModelKind::Ideal, 15.0, 33e3},
        {"valve law and a bleeder", RectifierModelKind::ValveLaw, 0.0, 47e3},
        {"silicon", RectifierModelKind::Silicon, 5.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyCircuit circuit = chokeInput(400.0, 50.0, c.kind);
        circuit.rectifier.anodeResistance = c.anodeResistance;
        circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 90.0},
                         {ElementKind::ShuntCapacitor, "C1", "B1", 50e-6, 0.2},
                         {ElementKind::SeriesResistor, "R1", "B2", 1500.0, 0.0},
                         {ElementKind::ShuntCapacitor, "C2", "B2", 22e-6, 0.0}};
        circuit.loads = {
            {"OUT", "B1", 0.15, 0.0, std::nullopt, std::nullopt},
            {"PRE", "B2", 0.01, 0.0,
             c.bleeder > 0.0 ? std::optional<double>(c.bleeder) : std::nullopt, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(circuit);
        ASSERT_TRUE(analysis.problems.empty());
        ASSERT_EQ(analysis.input, FilterInput::Choke);
        EXPECT_FALSE(analysis.seedCircuit);

        // The bleeder's current makes it one linear equation in V2 once the rectifier's law is
        // taken at the current found.
        const double total = analysis.rectifier.dcCurrent;
        double drop = 0.0;
        if (c.kind == RectifierModelKind::ValveLaw) {
            drop = valveLawDrop(valveLawConstant(circuit.rectifier.model), total);
        } else if (c.kind == RectifierModelKind::Silicon) {
            const RectifierModel& m = circuit.rectifier.model;
            const double vt = 1.380649e-23 * 300.15 / 1.602176634e-19;
            drop = m.emissionCoefficient * vt * std::log1p(total / m.saturationCurrent) +
                   total * m.ohmicResistance;
        }
        const double vk =
            2.0 * std::sqrt(2.0) * 400.0 / kPi - (50.0 + c.anodeResistance) * total - drop;
        const double v1 = vk - 90.0 * total;
        const double g = c.bleeder > 0.0 ? 1.0 / c.bleeder : 0.0;
        const double v2 = (v1 - 1500.0 * 0.01) / (1.0 + 1500.0 * g);
        EXPECT_NEAR(total, 0.15 + 0.01 + v2 * g, 1e-12);
        EXPECT_NEAR(analysis.node("K")->dcVoltage, vk, 1e-9 * vk);
        EXPECT_NEAR(analysis.node("B1")->dcVoltage, v1, 1e-9 * v1);
        EXPECT_NEAR(analysis.node("B2")->dcVoltage, v2, 1e-9 * v2);
        EXPECT_NEAR(analysis.element("R1")->dcCurrent, 0.01 + v2 * g, 1e-12);
        EXPECT_NEAR(analysis.element("R1")->dcVoltage, v1 - v2, 1e-9);
        EXPECT_EQ(analysis.element("C1")->dcCurrent, 0.0);
        // A resistor's heat is its DC's and its ripple current's, each component the
        // difference of its nodes' ripple over its resistance.
        const double i1 = analysis.element("R1")->dcCurrent;
        double rippleSquare = 0.0;
        for (std::size_t k = 0; k < analysis.node("B1")->ripple.size(); ++k) {
            rippleSquare +=
                std::norm((analysis.node("B1")->ripple[k] - analysis.node("B2")->ripple[k]) /
                          1500.0) /
                2.0;
        }
        EXPECT_GT(rippleSquare, 0.0);
        EXPECT_NEAR(*analysis.stresses.elements.at("R1").dissipation,
                    1500.0 * (i1 * i1 + rippleSquare), 1e-9 * 1500.0 * i1 * i1);
        EXPECT_EQ(*analysis.stresses.elements.at("L1").dcCurrent, total);
        EXPECT_EQ(*analysis.stresses.anodes.at("A").averageCurrent, total / 2.0);
        EXPECT_NEAR(*analysis.stresses.transformer.rmsCurrent, total / std::sqrt(2.0), 1e-12);
    }
}

// Downstream of a capacitor input, each section divides each ripple component as its closed
// form says: an R-C by 1 / (1 + jwRC), an L-C by 1 / (1 - w^2 LC + jwrC) with the choke's
// DCR r, when nothing after it loads it.
TEST(CircuitAnalysis, RippleFallsThroughASectionAsItsClosedFormSays) {
    struct Case {
        const char* name;
        ElementKind kind;
        double value;
        double resistance;
    };
    const Case cases[] = {
        {"R-C", ElementKind::SeriesResistor, 1000.0, 0.0},
        {"L-C", ElementKind::SeriesInductor, 5.0, 120.0},
        {"L-C without DCR", ElementKind::SeriesInductor, 2.0, 0.0},
    };
    const double c2 = 33e-6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyCircuit circuit = chokeInput(300.0, 40.0, RectifierModelKind::Ideal);
        circuit.rectifierNode = "B1";
        circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0},
                         {c.kind, c.kind == ElementKind::SeriesResistor ? "R1" : "L1", "B2",
                          c.value, c.resistance},
                         {ElementKind::ShuntCapacitor, "C2", "B2", c2, 0.0}};
        circuit.loads = {{"OUT", "B2", 0.05, 0.0, std::nullopt, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(circuit);
        ASSERT_TRUE(analysis.problems.empty());
        ASSERT_EQ(analysis.input, FilterInput::Capacitor);
        const NodeAnalysis& first = *analysis.node("B1");
        const NodeAnalysis& second = *analysis.node("B2");
        for (std::size_t k = 1; k <= 6; ++k) {
            SCOPED_TRACE(k);
            const double w = 2.0 * kPi * 100.0 * static_cast<double>(k);
            const std::complex<double> divider =
                c.kind == ElementKind::SeriesResistor
                    ? std::complex<double>(1.0, w * c.value * c2)
                    : std::complex<double>(1.0 - w * w * c.value * c2, w * c.resistance * c2);
            const std::complex<double> expected = first.ripple[k - 1] / divider;
            EXPECT_NEAR(std::abs(second.ripple[k - 1] - expected), 0.0,
                        1e-12 * std::abs(first.ripple[k - 1]));
        }
        // RMS sums the components by power.
        double square = 0.0;
        for (const std::complex<double>& v : second.ripple) {
            square += std::norm(v) / 2.0;
        }
        EXPECT_DOUBLE_EQ(second.rippleRms, std::sqrt(square));
        // The section's natural frequency.
        if (c.kind == ElementKind::SeriesInductor) {
            ASSERT_EQ(analysis.resonances.size(), 1u);
            EXPECT_DOUBLE_EQ(analysis.resonances[0].frequency,
                             1.0 / (2.0 * kPi * std::sqrt(c.value * c2)));
        }
    }
}

// A choke input from a stiff source: the rectifier node carries the rectified sine itself, whose
// 2f component is 4 sqrt2 U / 3 pi, whose swing is the crest and whose ripple RMS is
// crest sqrt(1/2 - 4/pi^2).
TEST(CircuitAnalysis, AChokeInputIsDrivenByTheRectifiedSine) {
    SupplyCircuit circuit = chokeInput(300.0, 0.0, RectifierModelKind::Ideal);
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 100.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0}};
    circuit.loads = {{"OUT", "B1", 0.2, 0.0, std::nullopt, std::nullopt}};
    const SupplyAnalysis analysis = analyseSupply(circuit);
    ASSERT_TRUE(analysis.problems.empty());
    const double crest = 300.0 * std::sqrt(2.0);
    const NodeAnalysis& k = *analysis.node("K");
    EXPECT_NEAR(std::abs(k.ripple[0]), 4.0 * crest / (3.0 * kPi), 1e-9 * crest);
    EXPECT_NEAR(k.ripplePeakToPeak, crest, 0.01 * crest);
    EXPECT_NEAR(k.rippleRms, crest * std::sqrt(0.5 - 4.0 / (kPi * kPi)), 1e-3 * crest);
    EXPECT_DOUBLE_EQ(k.dcVoltage, 2.0 * crest / kPi);
    EXPECT_EQ(analysis.rectifier.conductionAngle, kPi);
}

// The classical critical inductance of a full-wave choke input into a resistance R: R / (3 w),
// w the mains'. Below it the estimate says so.
TEST(CircuitAnalysis, CriticalInductanceIsTheClassicalOne) {
    const double load = 4000.0;
    const double critical = load / (3.0 * 2.0 * kPi * 50.0);  // 4.24 H
    struct Case {
        double inductance;
        EstimateStatus status;
    };
    for (const Case& c :
         {Case{20.0, EstimateStatus::Applies}, Case{2.0, EstimateStatus::ChokeBelowCritical}}) {
        SCOPED_TRACE(c.inductance);
        SupplyCircuit circuit = chokeInput(400.0, 0.0, RectifierModelKind::Ideal);
        circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", c.inductance, 0.0},
                         {ElementKind::ShuntCapacitor, "C1", "B1", 2000e-6, 0.0}};
        circuit.loads = {{"BLEED", "B1", 0.0, 0.0, load, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(circuit);
        ASSERT_TRUE(analysis.criticalInductance.has_value());
        EXPECT_NEAR(*analysis.criticalInductance, critical, 0.02 * critical);
        EXPECT_NEAR(*analysis.inductanceMargin, c.inductance / *analysis.criticalInductance, 1e-12);
        EXPECT_EQ(analysis.status, c.status);
        const bool warned =
            std::find(analysis.warnings.begin(), analysis.warnings.end(),
                      AnalysisWarning{AnalysisWarningKind::ChokeBelowCritical, "L1", c.inductance,
                                      *analysis.criticalInductance}) != analysis.warnings.end();
        EXPECT_EQ(warned, c.status == EstimateStatus::ChokeBelowCritical);
    }
}

// The output impedance of a lightly damped L-C section peaks at its resonance, and a load
// harmonic there swings the node by I1 |Z|: beyond 5 % of the node's voltage it is a warning.
TEST(CircuitAnalysis, TheLoadHarmonicAtTheResonanceSwingsTheNode) {
    SupplyCircuit circuit = chokeInput(400.0, 10.0, RectifierModelKind::Ideal);
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 20.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0}};
    const double resonance = 1.0 / (2.0 * kPi * std::sqrt(10.0 * 100e-6));
    struct Case {
        double amplitude;
        bool warned;
    };
    for (const Case& c : {Case{0.02, true}, Case{0.0005, false}}) {
        SCOPED_TRACE(c.amplitude);
        circuit.loads = {{"OUT", "B1", 0.2, c.amplitude, std::nullopt, std::nullopt}};
        AnalysisOptions options;
        options.harmonicFrequency = resonance;
        const SupplyAnalysis analysis = analyseSupply(circuit, options);
        const NodeAnalysis& node = *analysis.node("B1");
        EXPECT_NEAR(node.impedancePeakFrequency, resonance, 0.02 * resonance);
        EXPECT_NEAR(node.impedancePeak, analysis.impedance("B1", node.impedancePeakFrequency),
                    1e-9 * node.impedancePeak);
        EXPECT_GE(node.impedancePeak, analysis.impedance("B1", resonance));
        EXPECT_DOUBLE_EQ(node.loadSwing, c.amplitude * analysis.impedance("B1", resonance));
        const bool warned = std::any_of(
            analysis.warnings.begin(), analysis.warnings.end(), [](const AnalysisWarning& w) {
                return w.kind == AnalysisWarningKind::LoadSwing && w.where == "B1";
            });
        EXPECT_EQ(warned, c.warned);
    }
}

// The seed's circuit as a chain: the main window's numbers, to the bit.
SupplyCircuit seedChain(const DesignState& record, double windingShare) {
    SupplyCircuit circuit;
    circuit.mains = {record.voltage, record.mainsFrequency};
    if (windingShare > 0.0) {
        circuit.transformer.halfWinding.resistance = windingShare;
    }
    circuit.chain = {
        {ElementKind::SeriesResistor, "RS", "CH",
         static_cast<double>(record.resistance) - windingShare, 0.0},
        {ElementKind::SeriesInductor, "LCH", "OUT", record.inductance, 0.0},
        {ElementKind::ShuntCapacitor, "COUT", "OUT", record.capacitance, 0.0},
    };
    circuit.loads = {
        {"LOAD", "OUT", record.quiescentCurrent, record.harmonicAmplitude, {}, std::nullopt}};
    return circuit;
}

TEST(CircuitAnalysis, TheSeedsCircuitGetsTheMainWindowsNumbers) {
    struct Case {
        const char* name;
        float resistance, inductance, capacitance, quiescent, harmonic, voltage;
        double windingShare;  // of R, in the half-winding rather than the resistor
    };
    const Case cases[] = {
        {"defaults", 150.0f, 7.0f, 0.0016f, 0.2f, 0.1f, 400.0f, 0.0},
        {"R = 120", 120.0f, 7.0f, 0.0016f, 0.2f, 0.1f, 400.0f, 0.0},
        {"resonant", 100.0f, 10.0f, 100e-6f, 0.2f, 0.02f, 400.0f, 0.0},
        {"cut off", 100.0f, 10.0f, 100e-6f, 0.2f, 0.1f, 400.0f, 0.0},
        {"part of R in the winding", 150.0f, 7.0f, 0.0016f, 0.2f, 0.1f, 400.0f, 40.0},
        {"odd values", 87.3f, 3.3f, 47e-6f, 0.137f, 0.0f, 316.5f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        record.resistance = c.resistance;
        record.inductance = c.inductance;
        record.capacitance = c.capacitance;
        record.quiescentCurrent = c.quiescent;
        record.harmonicAmplitude = c.harmonic;
        record.voltage = c.voltage;
        DesignState seed = record;
        const FilterAnalysis filter = analyseFilterNumbers(seed);
        const SupplyAnalysis analysis = analyseSupply(seedChain(record, c.windingShare));
        ASSERT_TRUE(analysis.problems.empty());
        ASSERT_TRUE(analysis.seedCircuit);
        const NodeAnalysis& out = *analysis.node("OUT");
        EXPECT_EQ(out.dcVoltage, static_cast<double>(filter.dcVoltage));
        EXPECT_EQ(out.ripplePeakToPeak * 1000.0,
                  static_cast<double>(filter.quantities.ripplePeakToPeak));
        EXPECT_EQ(out.rippleRms * 1000.0, filter.quantities.rippleRms);
        EXPECT_EQ(*analysis.criticalInductance, static_cast<double>(filter.minInductance));
        EXPECT_EQ(analysis.resonances.at(0).frequency,
                  static_cast<double>(filter.resonantFrequency));
        const bool cutOff = filter.verdict == FilterVerdict::CutOff;
        EXPECT_EQ(analysis.status == EstimateStatus::ChokeBelowCritical, cutOff);
        for (const double f : {1.0, 1.5, 5.0, 37.0, 100.0, 1000.0}) {
            EXPECT_EQ(analysis.impedance("OUT", f),
                      outputImpedance(f, c.resistance, c.inductance, c.capacitance));
        }
    }
}

// A circuit the seed's analysis does not draw is the chain's own: with a choke's DCR it is no
// longer the seed's, and its DC differs from the seed's only by the rectified sine's exact
// average, 2 sqrt2 / pi against 0.9.
TEST(CircuitAnalysis, ANearSeedCircuitIsAnalysedAsAChain) {
    const DesignState record;
    SupplyCircuit circuit = seedChain(record, 0.0);
    circuit.chain[0].value -= 1.0;
    circuit.chain[1].resistance = 1.0;
    const SupplyAnalysis analysis = analyseSupply(circuit);
    ASSERT_TRUE(analysis.problems.empty());
    EXPECT_FALSE(analysis.seedCircuit);
    const double u = record.voltage;
    EXPECT_NEAR(analysis.node("OUT")->dcVoltage,
                2.0 * std::sqrt(2.0) * u / kPi - 150.0 * record.quiescentCurrent, 1e-6);
}

// A capacitor input says when its estimate holds less well: a first capacitor whose ripple
// passes 10 % of its voltage, a leakage inductance the pulses leave out.
TEST(CircuitAnalysis, ACapacitorInputWarnsWhereItsEstimateHoldsLessWell) {
    struct Case {
        const char* name;
        double capacitance;
        std::optional<double> leakage;
        std::vector<AnalysisWarningKind> expected;
    };
    const Case cases[] = {
        {"a large first capacitor", 100e-6, std::nullopt, {}},
        {"a small first capacitor", 4.7e-6, std::nullopt, {AnalysisWarningKind::LargeInputRipple}},
        {"a leakage inductance", 100e-6, 0.02, {AnalysisWarningKind::LeakageIgnored}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyCircuit circuit = chokeInput(300.0, 40.0, RectifierModelKind::Ideal);
        circuit.transformer.halfWinding.leakageInductance = c.leakage;
        circuit.rectifierNode = "B1";
        circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", c.capacitance, 0.0}};
        circuit.loads = {{"OUT", "B1", 0.1, 0.0, std::nullopt, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(circuit);
        ASSERT_EQ(analysis.status, EstimateStatus::Applies);
        std::vector<AnalysisWarningKind> kinds;
        for (const AnalysisWarning& warning : analysis.warnings) {
            kinds.push_back(warning.kind);
        }
        EXPECT_EQ(kinds, c.expected);
        // The peak-charging rectifier: short pulses well above the load's current, the anodes
        // blocking twice the crest.
        const RectifierAnalysis& r = analysis.rectifier;
        EXPECT_GT(r.peakAnodeCurrent, 2.0 * r.dcCurrent);
        EXPECT_LT(r.conductionAngle, kPi / 2.0);
        EXPECT_EQ(r.reverseVoltage, 2.0 * 300.0 * std::sqrt(2.0));
        EXPECT_LT(analysis.node("B1")->dcVoltage, 300.0 * std::sqrt(2.0));
    }
}

// With only a bleeder to draw from it (where a peak rectifier regulates worst), a capacitor
// input holds nearly the crest, and the DC is the one at which the bleeder draws what the
// rectifier gives.
TEST(CircuitAnalysis, ACapacitorInputWithOnlyABleederHoldsNearlyTheCrest) {
    for (const RectifierModelKind kind :
         {RectifierModelKind::Ideal, RectifierModelKind::ValveLaw, RectifierModelKind::Silicon}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SupplyCircuit circuit = chokeInput(300.0, 40.0, kind);
        circuit.rectifierNode = "B1";
        circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.0},
                         {ElementKind::SeriesResistor, "R1", "B2", 10e3, 0.0},
                         {ElementKind::ShuntCapacitor, "C2", "B2", 10e-6, 0.0}};
        circuit.loads = {{"BLEED", "B2", 0.0, 0.0, 100e3, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(circuit);
        ASSERT_EQ(analysis.status, EstimateStatus::Applies);
        const double crest = 300.0 * std::sqrt(2.0);
        const double v1 = analysis.node("B1")->dcVoltage;
        const double v2 = analysis.node("B2")->dcVoltage;
        EXPECT_LT(v1, crest);
        EXPECT_GT(v1, 0.95 * crest);  // a valve still drops volts at its small pulses
        EXPECT_NEAR(analysis.rectifier.dcCurrent, v2 / 100e3, 1e-9 * v2 / 100e3);
        EXPECT_NEAR(v1 - v2, 10e3 * v2 / 100e3, 1e-9 * v1);
    }
}

TEST(CircuitAnalysis, ASupplyWithProblemsIsNotAnalysed) {
    SupplyCircuit circuit = chokeInput(400.0, 0.0, RectifierModelKind::Ideal);
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", -1.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0}};
    circuit.loads = {{"OUT", "B1", 0.1, 0.0, std::nullopt, std::nullopt}};
    const SupplyAnalysis analysis = analyseSupply(circuit);
    EXPECT_EQ(analysis.problems,
              (std::vector<SupplyProblem>{{SupplyProblemKind::ElementValue, "L1"}}));
    EXPECT_TRUE(analysis.nodes.empty());
    EXPECT_TRUE(std::isnan(analysis.impedance("B1", 10.0)));
    // Resistors alone filter nothing: there is no input to estimate.
    circuit.chain = {{ElementKind::SeriesResistor, "R1", "B1", 100.0, 0.0}};
    EXPECT_EQ(analyseSupply(circuit).status, EstimateStatus::NoFilterInput);
}

}  // namespace
}  // namespace kivet
