// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "supply/circuit_stresses.h"

namespace kivet {
namespace {

// Measurements over made-up traces whose figures are known in closed form: a steady cathode, a
// node rippling at twice the mains frequency behind a resistor, a capacitor with an ESR, and two
// anodes each conducting a half-sine in turn. Sampled finely enough that the trapezoids over
// whole periods leave under a millionth.
struct Fixture {
    SupplyCircuit circuit;
    CircuitTraces traces;

    explicit Fixture(double nodeOffset = 0.0, double anodeCurrent = 0.2) {
        circuit.mains = {350.0, 50.0};
        circuit.transformer.heaters = {{"H1", 6.3, 3.0}};
        circuit.chain = {{ElementKind::SeriesResistor, "R1", "B1", 100.0, 0.0},
                         {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 2.0}};
        const double w = 2.0 * std::numbers::pi * 50.0;
        std::vector<double> t, k, b1, ir, ic, va, vb, ia, ib;
        for (int i = 0; i <= 10000; ++i) {
            const double s = i * 1e-5;
            t.push_back(s);
            k.push_back(300.0);
            b1.push_back(290.0 + nodeOffset + 5.0 * std::sin(2.0 * w * s));
            ir.push_back((k.back() - b1.back()) / 100.0);
            ic.push_back(0.1 * std::cos(2.0 * w * s));
            va.push_back(400.0 * std::sin(w * s));
            vb.push_back(-va.back());
            ia.push_back(anodeCurrent * std::max(std::sin(w * s), 0.0));
            ib.push_back(anodeCurrent * std::max(-std::sin(w * s), 0.0));
        }
        traces.names = {"time", "k",  "b1",         "@r1[i]",    "@c1[i]",
                        "aa",   "ab", "via#branch", "vib#branch"};
        traces.values = {t, k, b1, ir, ic, va, vb, ia, ib};
    }

    CircuitMeasurements measure(SupplyRunKind kind) const {
        const SupplyRunRequest request{kind, 10.0, 0.1};
        return measureCircuitRun(circuit, request, traces, circuitSettlingRule(circuit, request));
    }
};

TEST(CircuitMeasurements, EveryNodeElementAndAnodeOfTheRun) {
    const Fixture fixture;
    EXPECT_FALSE(missingVectors(fixture.circuit, fixture.traces));
    const CircuitMeasurements m = fixture.measure(SupplyRunKind::Quiescent);
    EXPECT_TRUE(m.settled);
    EXPECT_DOUBLE_EQ(m.tailStart, 0.02);
    EXPECT_DOUBLE_EQ(m.tailEnd, 0.1);

    const NodeMeasurement* b1 = m.node("B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_NEAR(b1->mean, 290.0, 1e-6);
    EXPECT_NEAR(b1->peakToPeak, 10.0, 1e-6);
    EXPECT_NEAR(b1->rippleRms, 5.0 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(b1->highest, 295.0, 1e-6);
    EXPECT_NEAR(b1->highestTime, 0.0025, 1e-9);
    EXPECT_EQ(b1->swingAmplitude, 0.0);
    EXPECT_NEAR(m.node("K")->peakToPeak, 0.0, 1e-12);

    // R1 carries 0.1 - 0.05 sin: its mean, RMS, peak and the mean of v i.
    const ElementMeasurement* r1 = m.element("R1");
    ASSERT_NE(r1, nullptr);
    EXPECT_NEAR(r1->currentMean, 0.1, 1e-8);
    EXPECT_NEAR(r1->currentRms, std::sqrt(0.01125), 1e-8);
    EXPECT_NEAR(r1->currentPeak, 0.15, 1e-8);
    EXPECT_NEAR(r1->voltageMean, 10.0, 1e-6);
    EXPECT_NEAR(r1->dissipation, 1.125, 1e-6);
    // The capacitor's own voltage lies behind its ESR: 290 + 5 sin - 0.2 cos at its highest.
    const ElementMeasurement* c1 = m.element("C1");
    ASSERT_NE(c1, nullptr);
    EXPECT_NEAR(c1->currentRms, 0.1 / std::sqrt(2.0), 1e-8);
    EXPECT_NEAR(c1->currentMean, 0.0, 1e-8);
    EXPECT_NEAR(c1->voltageHighest, 290.0 + std::hypot(5.0, 0.2), 1e-4);
    EXPECT_NEAR(c1->dissipation, 2.0 * 0.005, 1e-8);

    ASSERT_EQ(m.anodes.size(), 2u);
    for (const AnodeMeasurement& a : m.anodes) {
        SCOPED_TRACE(a.anode);
        EXPECT_NEAR(a.peak, 0.2, 1e-8);
        EXPECT_NEAR(a.average, 0.2 / std::numbers::pi, 1e-7);
        EXPECT_NEAR(a.rms, 0.1, 1e-7);
        EXPECT_NEAR(a.surge, 0.2, 1e-8);
        // The cathode's 300 V over the winding's negative crest.
        EXPECT_NEAR(a.reverseVoltage, 700.0, 1e-6);
    }
}

TEST(CircuitMeasurements, AMissingVectorIsToldAndLeavesZeros) {
    Fixture fixture;
    fixture.traces.names[3] = "something else";
    EXPECT_TRUE(missingVectors(fixture.circuit, fixture.traces));
    const CircuitMeasurements m = fixture.measure(SupplyRunKind::Quiescent);
    EXPECT_EQ(m.element("R1")->currentRms, 0.0);
    EXPECT_NEAR(m.element("C1")->currentRms, 0.1 / std::sqrt(2.0), 1e-8);
}

TEST(CircuitStresses, EachStressFromTheRunsThatShowIt) {
    const Fixture loaded;
    // A no-load run: 30 V higher, no anode current.
    const Fixture noLoad(30.0, 0.0);
    const CircuitStresses stresses = circuitStresses(
        loaded.circuit,
        {loaded.measure(SupplyRunKind::Quiescent), noLoad.measure(SupplyRunKind::NoLoad)});
    ASSERT_EQ(stresses.elements.size(), 2u);
    EXPECT_NEAR(stresses.nodeHighest.at("B1"), 325.0, 1e-6);
    EXPECT_EQ(stresses.nodeHighest.at("K"), 300.0);
    const ElementStress& c1 = stresses.elements.at("C1");
    EXPECT_NEAR(*c1.highestVoltage, 320.0 + std::hypot(5.0, 0.2), 1e-4);  // any run
    EXPECT_NEAR(*c1.rippleCurrent, 0.1 / std::sqrt(2.0), 1e-8);           // loaded runs
    EXPECT_FALSE(c1.dcCurrent);
    EXPECT_FALSE(c1.dissipation);
    const ElementStress& r1 = stresses.elements.at("R1");
    // -0.2 - 0.05 sin in the no-load run: 100 (0.04 + 0.00125).
    EXPECT_NEAR(*r1.dissipation, 4.125, 1e-6);
    EXPECT_FALSE(r1.highestVoltage);
    const AnodeStress& a = stresses.anodes.at("A");
    EXPECT_NEAR(*a.peakCurrent, 0.2, 1e-8);
    EXPECT_NEAR(*a.rmsCurrent, 0.1, 1e-7);
    EXPECT_NEAR(*a.reverseVoltage, 700.0, 1e-6);
    EXPECT_NEAR(*stresses.transformer.rmsCurrent, 0.1, 1e-7);
    EXPECT_NEAR(*stresses.transformer.voltAmperes, 2.0 * 350.0 * 0.1 + 6.3 * 3.0, 1e-4);

    // Only an unloaded run: no loaded stress is known.
    const CircuitStresses idle =
        circuitStresses(noLoad.circuit, {noLoad.measure(SupplyRunKind::NoLoad)});
    EXPECT_FALSE(idle.elements.at("C1").rippleCurrent);
    EXPECT_FALSE(idle.anodes.at("B").rmsCurrent);
    EXPECT_FALSE(idle.transformer.voltAmperes);
    EXPECT_TRUE(idle.anodes.at("B").reverseVoltage);
}

}  // namespace
}  // namespace kivet
