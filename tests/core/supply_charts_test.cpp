// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "impedance/output_impedance.h"
#include "state/design_state.h"
#include "supply/circuit_analysis.h"
#include "supply/node_impedance.h"
#include "supply/seed_circuit.h"
#include "supply_test_chains.h"
#include "sweep/chain_sweep.h"

namespace kivet {
namespace {

// Checks the node impedance curves, the sweeps over one input of a supply chain, and the CSV text
// written from such a sweep. The tests build a circuit, run it through analyseSupply, and hold the
// curve or sweep row against a figure found another way: a closed formula, a dense scan or a
// second analysis of an edited copy. Many comparisons are exact to the last bit, so the expected
// side must do its arithmetic in the same form as the code under test. Sweeps and their rows speak
// in shown units such as uF and mA, while circuits hold SI values.
constexpr double kPi = std::numbers::pi;

// Returns a pointer into the caller's vector, or null when no curve has that node name. The vector
// must outlive the pointer, so a curve taken from a temporary has to be copied within the same
// expression.
const NodeImpedanceCurve* curveOf(const std::vector<NodeImpedanceCurve>& curves,
                                  const std::string& node) {
    for (const NodeImpedanceCurve& curve : curves) {
        if (curve.node == node) {
            return &curve;
        }
    }
    return nullptr;
}

// The seed's output over the band is the impedance window's formula at every point the curve
// holds, the peaks it adds included.
TEST(NodeImpedances, TheSeedsOutputIsTheImpedanceWindows) {
    // The parts are floats because the same values go into the design record and into
    // outputImpedance; a double such as 87.3 on one side only would differ in its low bits and
    // break the exact comparison.
    struct Case {
        const char* name;
        float resistance, inductance, capacitance;
    };
    const Case cases[] = {
        {"defaults", 150.0f, 7.0f, 0.0016f},
        {"sharp resonance", 20.0f, 10.0f, 100e-6f},
        {"odd values", 87.3f, 3.3f, 47e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        record.resistance = c.resistance;
        record.inductance = c.inductance;
        record.capacitance = c.capacitance;
        const SupplyAnalysis analysis = analyseSupply(seedCircuit(record, {}, {}));
        ASSERT_TRUE(analysis.seedCircuit);
        const std::vector<NodeImpedanceCurve> curves = nodeImpedances(analysis);
        // Each node of the analysis has its own curve, not only the output.
        ASSERT_EQ(curves.size(), analysis.nodes.size());
        const NodeImpedanceCurve* out = curveOf(curves, kSeedOutputNode);
        ASSERT_NE(out, nullptr);
        // The band runs from 1 Hz to 10 kHz, four decades, so more than 200 points means at least
        // 50 steps a decade on average.
        ASSERT_GT(out->frequency.size(), 200U);
        // The ends are compared exactly: the first and last points must be the bounds themselves,
        // not values that a chain of multiplications has brought close to them.
        EXPECT_EQ(out->frequency.front(), 1.0);
        EXPECT_EQ(out->frequency.back(), 10000.0);
        for (std::size_t i = 0; i < out->frequency.size(); ++i) {
            const double f = out->frequency[i];
            // Frequencies rise strictly, so a peak put between the grid points must land in its
            // sorted place and must not repeat a point already there.
            if (i > 0) {
                ASSERT_GT(f, out->frequency[i - 1]);
            }
            // ASSERT stops at the first wrong point and prints its frequency, instead of reporting
            // hundreds of points after one error.
            ASSERT_EQ(out->impedance[i],
                      outputImpedance(f, c.resistance, c.inductance, c.capacitance))
                << f;
        }
    }
}

// (R + jwL) shunted by C peaks where w^2 = (sqrt(L^2 + 2 L C R^2) - R^2 C) / (L^2 C), from
// d|Z|^2/d(w^2) = 0. The curve holds that peak however sparse its points, and the analysis'
// own peak is one of them.
TEST(NodeImpedances, AResonanceIsFoundExactlyBetweenSparsePoints) {
    struct Case {
        double winding, inductance, dcr, capacitance;
        int pointsPerDecade;
    };
    const Case cases[] = {
        {10.0, 10.0, 20.0, 100e-6, 50},
        {2.0, 10.0, 3.0, 100e-6, 3},  // Q about 60: far narrower than a third of a decade
        {1.0, 1.0, 0.5, 10e-6, 2},
        {30.0, 20.0, 250.0, 47e-6, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointsPerDecade);
        // The ideal rectifier and the steady load current keep the network down to (R + jwL)
        // shunted by C, with R the half-winding plus the choke's own resistance. Another rectifier
        // model would add to R and the closed formula below would no longer apply.
        SupplyCircuit circuit;
        circuit.mains = {400.0, 50.0};
        circuit.transformer.halfWinding.resistance = c.winding;
        circuit.rectifier.model.kind = RectifierModelKind::Ideal;
        circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", c.inductance, c.dcr},
                         {ElementKind::ShuntCapacitor, "C1", "B1", c.capacitance, 0.0}};
        circuit.loads = {{"OUT", "B1", 0.2, 0.0, std::nullopt, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(circuit);
        ASSERT_TRUE(analysis.problems.empty());

        const double r = c.winding + c.dcr;
        const double l = c.inductance;
        const double cap = c.capacitance;
        // With the first case, R = 30, L = 10 and C = 100 uF: (sqrt(100 + 1.8) - 0.09) / 0.01 =
        // 999.96, so the peak lies at 5.033 Hz and is about 3348 ohm high. A new case must keep
        // R^2 C below sqrt(L^2 + 2 L C R^2); with more damping w2 turns negative, there is no peak
        // and the root is NaN.
        const double w2 = (std::sqrt(l * l + 2.0 * l * cap * r * r) - r * r * cap) / (l * l * cap);
        const double expectedFrequency = std::sqrt(w2) / (2.0 * kPi);
        const double expectedPeak =
            std::sqrt((r * r + w2 * l * l) /
                      ((1.0 - w2 * l * cap) * (1.0 - w2 * l * cap) + w2 * r * r * cap * cap));

        ImpedanceBand band;
        band.pointsPerDecade = c.pointsPerDecade;
        const std::vector<NodeImpedanceCurve> curves = nodeImpedances(analysis, band);
        const NodeImpedanceCurve* node = curveOf(curves, "B1");
        ASSERT_NE(node, nullptr);
        // Near a maximum |Z| changes only with the square of the frequency error, which is why the
        // height can be held to 1e-10 while the frequency is held to 1e-6.
        EXPECT_NEAR(node->peakFrequency, expectedFrequency, 1e-6 * expectedFrequency);
        EXPECT_NEAR(node->peak, expectedPeak, 1e-10 * expectedPeak);
        // The analysis' table and the plot name the same node's peak, the plot's no lower.
        const NodeAnalysis& table = *analysis.node("B1");
        bool holdsTablePeak = false;
        // Frequency and impedance must match at the same index and to the last bit, so the table's
        // peak has to be inserted as a point of its own; a near neighbour does not count.
        for (std::size_t i = 0; i < node->frequency.size(); ++i) {
            holdsTablePeak =
                holdsTablePeak || (node->frequency[i] == table.impedancePeakFrequency &&
                                   node->impedance[i] == table.impedancePeak);
        }
        EXPECT_TRUE(holdsTablePeak);
        EXPECT_GE(node->peak, table.impedancePeak);
        // The entries of resonances are indices into frequency and impedance. The size is asserted
        // first because the next line reads entry 0.
        ASSERT_EQ(node->resonances.size(), 1U);
        EXPECT_EQ(node->frequency[node->resonances[0]], node->peakFrequency);
    }
}

// Two L-C sections resonate apart: the first node's curve shows both peaks, each at least as
// high as a scan a hundred times denser finds there.
TEST(NodeImpedances, EveryPeakOfANodeIsRefined) {
    // At the low resonance the small choke hardly matters and L1 works against both capacitors,
    // 110 uF, which gives 4.80 Hz. At the high one L2 works against the two capacitors in series,
    // 9.09 uF, which gives 528 Hz.
    SupplyCircuit circuit;
    circuit.mains = {400.0, 50.0};
    circuit.transformer.halfWinding.resistance = 5.0;
    circuit.rectifier.model.kind = RectifierModelKind::Ideal;
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 10.0, 5.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0},
                     {ElementKind::SeriesInductor, "L2", "B2", 0.01, 0.5},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 10e-6, 0.0}};
    circuit.loads = {{"OUT", "B2", 0.2, 0.0, std::nullopt, std::nullopt}};
    const SupplyAnalysis analysis = analyseSupply(circuit);
    ImpedanceBand band;
    band.pointsPerDecade = 5;
    // The dereference copies the curve before the temporary vector is destroyed at the end of the
    // statement; keeping the pointer instead would leave it dangling.
    const NodeImpedanceCurve curve = *curveOf(nodeImpedances(analysis, band), "B2");
    for (const double resonance : {1.0 / (2.0 * kPi * std::sqrt(10.0 * 110e-6)),
                                   1.0 / (2.0 * kPi * std::sqrt(0.01 * 10e-6 * 100e-6 / 110e-6))}) {
        SCOPED_TRACE(resonance);
        double dense = 0.0;
        // The scan covers 0.05 decade either side of the estimate in steps of 1e-4 decade. The
        // margin is needed because the estimate ignores the losses and the other section.
        for (int i = -500; i <= 500; ++i) {
            dense = std::max(dense, analysis.impedance("B2", resonance * std::pow(10.0, i * 1e-4)));
        }
        double plotted = 0.0;
        for (std::size_t i = 0; i < curve.frequency.size(); ++i) {
            // The window is the one scanned above. At 5 points a decade the ordinary points lie
            // about 0.2 decade apart, so the window may hold none of them; plotted then stays 0
            // and the check fails unless the refined peak is there.
            if (std::abs(std::log10(curve.frequency[i] / resonance)) < 0.05) {
                plotted = std::max(plotted, curve.impedance[i]);
            }
        }
        // The slack of 1e-12 covers rounding only, for the case where a scan point falls almost on
        // the peak.
        EXPECT_GE(plotted, dense * (1.0 - 1e-12));
    }
    // Both, and nothing else, are named as the node's resonances.
    ASSERT_EQ(curve.resonances.size(), 2U);
    // The resonances are listed by rising frequency, so entry 0 is the one near 4.80 Hz, here
    // allowed 0.75 Hz either way, and entry 1 the one near 528 Hz.
    EXPECT_NEAR(curve.frequency[curve.resonances[0]], 1.0 / (2.0 * kPi * std::sqrt(10.0 * 110e-6)),
                0.05 * 15.0);
    EXPECT_GT(curve.frequency[curve.resonances[1]], 400.0);
}

TEST(NodeImpedances, ABadBandOrABadSupplyGivesNoCurves) {
    const SupplyAnalysis analysis = analyseSupply(capacitorInputTwoNodes());
    struct Case {
        ImpedanceBand band;
        ImpedanceBandError error;
    };
    // Equal bounds are refused as well as reversed ones, and so are 1 and 1001 points a decade,
    // while the resonance test above relies on 2 being accepted.
    const Case cases[] = {
        {{1.0, 10000.0, 50}, ImpedanceBandError::None},
        {{std::nan(""), 10000.0, 50}, ImpedanceBandError::NonFiniteBound},
        {{1.0, INFINITY, 50}, ImpedanceBandError::NonFiniteBound},
        {{0.0, 10000.0, 50}, ImpedanceBandError::NonPositiveBound},
        {{100.0, 100.0, 50}, ImpedanceBandError::LowestNotBelowHighest},
        {{1.0, 10000.0, 1}, ImpedanceBandError::PointCount},
        {{1.0, 10000.0, 1001}, ImpedanceBandError::PointCount},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateImpedanceBand(c.band), c.error);
        // The validator and nodeImpedances must agree: a band gives curves exactly when its error
        // is None.
        EXPECT_EQ(nodeImpedances(analysis, c.band).empty(), c.error != ImpedanceBandError::None);
    }
    SupplyCircuit broken = capacitorInputTwoNodes();
    // The band is the default here, so it is the negative element value alone that leaves the
    // supply without curves.
    broken.chain[1].value = -1.0;
    EXPECT_TRUE(nodeImpedances(analyseSupply(broken)).empty());
}

// The order is shared with the expected array in the step test, which is compared position by
// position, and other tests read entry 0 as the DC voltage of B2. The last two results belong to
// the whole supply and so carry no name.
std::vector<ChainResultRef> someResults() {
    return {{ChainResult::DcVoltage, "B2"},           {ChainResult::RipplePeakToPeak, "B3"},
            {ChainResult::ImpedancePeak, "B2"},       {ChainResult::LoadSwing, "B2"},
            {ChainResult::HighestVoltage, "B1"},      {ChainResult::ElementPeakCurrent, "L1"},
            {ChainResult::ElementDissipation, "R1"},  {ChainResult::InductanceMargin, ""},
            {ChainResult::TransformerVoltAmperes, ""}};
}

// Every step of a sweep over the C-L-C-R-C chain is the analysis of that chain with the value
// typed in, bit for bit, whichever input and however many workers.
TEST(ChainSweep, EveryStepIsTheAnalysisOfThatChain) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    struct Step {
        ChainInput input;
        SweepRange range;
        // Turns a shown value into the circuit's SI value: C1 at 10 uF becomes 10 * 1e-6 F, and a
        // load of 50 mA becomes 0.05 A.
        double scale;
    };
    const Step steps[] = {
        {{ChainInputKind::ElementValue, "C1"}, {10.0, 100.0, 7, SweepScale::Logarithmic}, 1e-6},
        {{ChainInputKind::ElementValue, "L1"}, {1.0, 20.0, 5, SweepScale::Linear}, 1.0},
        {{ChainInputKind::ElementResistance, "C1"}, {0.0, 3.0, 4, SweepScale::Linear}, 1.0},
        {{ChainInputKind::ElementValue, "R1"}, {100.0, 10e3, 6, SweepScale::Logarithmic}, 1.0},
        {{ChainInputKind::HalfWindingVoltage, ""}, {250.0, 450.0, 5, SweepScale::Linear}, 1.0},
        {{ChainInputKind::LoadCurrent, "OUT"}, {50.0, 200.0, 4, SweepScale::Linear}, 1e-3},
    };
    const std::vector<ChainResultRef> results = someResults();
    for (const Step& step : steps) {
        SCOPED_TRACE(chainInputKey(step.input));
        const ChainSweep sweep = sweepChain(circuit, step.input, step.range, results);
        ASSERT_TRUE(sweep.problems.empty());
        const std::vector<double> values = sweepValues(step.range);
        ASSERT_EQ(sweep.rows.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Each step starts from the untouched circuit, so a value set for one step cannot
            // carry over into the next.
            SupplyCircuit copy = circuit;
            // The results are compared bit for bit, so this must be the same multiplication the
            // sweep does; dividing by 1e6 instead of multiplying by 1e-6 can round differently.
            const double value = values[i] * step.scale;
            // A new input kind needs a case here. Without one the copy keeps the design's value
            // and every step is compared with the unchanged circuit.
            switch (step.input.kind) {
                case ChainInputKind::ElementValue:
                    for (ChainElement& e : copy.chain) {
                        e.value = e.name == step.input.name ? value : e.value;
                    }
                    break;
                case ChainInputKind::ElementResistance:
                    for (ChainElement& e : copy.chain) {
                        e.resistance = e.name == step.input.name ? value : e.resistance;
                    }
                    break;
                case ChainInputKind::HalfWindingVoltage:
                    copy.mains.halfWindingVoltage = value;
                    break;
                case ChainInputKind::LoadCurrent:
                    // The load is picked by position while the sweep picks it by the name OUT, so
                    // OUT must stay the first load of the shared test chain.
                    copy.loads[0].quiescentCurrent = value;
                    break;
            }
            const SupplyAnalysis analysis = analyseSupply(copy);
            ASSERT_TRUE(analysis.problems.empty());
            const ChainSweepRow& row = sweep.rows[i];
            // The row keeps the shown value, for example 50 for 50 mA, not the scaled one that
            // went into the circuit.
            EXPECT_EQ(row.value, values[i]);
            const double expected[] = {
                analysis.node("B2")->dcVoltage,
                analysis.node("B3")->ripplePeakToPeak,
                analysis.node("B2")->impedancePeak,
                analysis.node("B2")->loadSwing,
                analysis.stresses.nodeHighest.at("B1"),
                analysis.element("L1")->peakCurrent,
                analysis.element("R1")->dissipation,
                std::nan(""),  // a capacitor input has no critical inductance
                *analysis.stresses.transformer.voltAmperes,
            };
            ASSERT_EQ(row.results.size(), std::size(expected));
            for (std::size_t k = 0; k < row.results.size(); ++k) {
                SCOPED_TRACE(chainResultKey(results[k]));
                // NaN is unequal even to itself, so a result that does not exist needs a check of
                // its own.
                if (std::isnan(expected[k])) {
                    EXPECT_TRUE(std::isnan(row.results[k]));
                } else {
                    // In the shown unit: mV, mA.
                    EXPECT_EQ(row.results[k],
                              expected[k] / chainResultQuantity(results[k].result).scale);
                }
            }
        }
        // The same sweep with 3 workers. Rows are compared by index, so they must come back in the
        // order of the values, whichever worker finishes first.
        const ChainSweep shared = sweepChain(circuit, step.input, step.range, results, {}, 3);
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t k = 0; k < results.size(); ++k) {
                const double a = sweep.rows[i].results[k];
                const double b = shared.rows[i].results[k];
                EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b)));
            }
        }
    }
}

// A step the element cannot take is a step whose circuit has problems: no results there, and
// the rest of the sweep stands.
TEST(ChainSweep, AStepTheChainCannotTakeHasItsProblemsAndNoResults) {
    // The three steps are 0, 100 and 200 uF. Only the first is one the capacitor cannot take.
    const ChainSweep sweep =
        sweepChain(capacitorInputTwoNodes(), {ChainInputKind::ElementValue, "C2"},
                   {0.0, 200.0, 3, SweepScale::Linear}, someResults());
    // The failed step keeps its row, so row i still belongs to value i.
    ASSERT_EQ(sweep.rows.size(), 3U);
    EXPECT_EQ(sweep.rows[0].problems,
              (std::vector<SupplyProblem>{{SupplyProblemKind::ElementValue, "C2"}}));
    for (const double value : sweep.rows[0].results) {
        EXPECT_TRUE(std::isnan(value));
    }
    EXPECT_TRUE(sweep.rows[1].problems.empty());
    EXPECT_FALSE(std::isnan(sweep.rows[1].results[0]));
}

TEST(ChainSweep, WhatCannotBeSweptIsNamed) {
    using K = ChainSweepProblemKind;
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const ChainInput c1{ChainInputKind::ElementValue, "C1"};
    const SweepRange good{10.0, 100.0, 5, SweepScale::Logarithmic};
    const std::vector<ChainResultRef> dc = {{ChainResult::DcVoltage, "B2"}};
    struct Case {
        const char* name;
        ChainInput input;
        SweepRange range;
        std::vector<ChainResultRef> results;
        std::vector<ChainSweepProblem> problems;
    };
    // All but the last case spoil one argument and leave the rest good. The last spoils input,
    // range and result together and shows that checking goes on after the first problem and
    // reports in that order. An unknown input or result is named by its full key, and a range
    // problem by its error with an empty name.
    const Case cases[] = {
        {"from above to",
         c1,
         {100.0, 10.0, 5, SweepScale::Linear},
         dc,
         {{K::Range, SweepRangeError::FromNotBelowTo, ""}}},
        {"one point",
         c1,
         {10.0, 100.0, 1, SweepScale::Linear},
         dc,
         {{K::Range, SweepRangeError::PointCount, ""}}},
        {"log from zero",
         c1,
         {0.0, 100.0, 5, SweepScale::Logarithmic},
         dc,
         {{K::Range, SweepRangeError::NonPositiveLogBound, ""}}},
        {"no number",
         c1,
         {std::nan(""), 100.0, 5, SweepScale::Linear},
         dc,
         {{K::Range, SweepRangeError::NonFiniteBound, ""}}},
        {"no such element",
         {ChainInputKind::ElementValue, "C9"},
         good,
         dc,
         {{K::UnknownInput, SweepRangeError::None, "C9.value"}}},
        {"a resistor has no resistance besides",
         {ChainInputKind::ElementResistance, "R1"},
         good,
         dc,
         {{K::UnknownInput, SweepRangeError::None, "R1.resistance"}}},
        {"no such load",
         {ChainInputKind::LoadCurrent, "AMP"},
         good,
         dc,
         {{K::UnknownInput, SweepRangeError::None, "AMP.quiescentCurrent"}}},
        {"no such node",
         c1,
         good,
         {{ChainResult::DcVoltage, "B9"}},
         {{K::UnknownResult, SweepRangeError::None, "B9.dcVoltage"}}},
        {"a node is no element",
         c1,
         good,
         {{ChainResult::ElementPeakCurrent, "B2"}},
         {{K::UnknownResult, SweepRangeError::None, "B2.peakCurrent"}}},
        {"no results", c1, good, {}, {{K::NoResults, SweepRangeError::None, ""}}},
        {"all at once",
         {ChainInputKind::ElementValue, "X"},
         {1.0, 1.0, 5, SweepScale::Linear},
         {{ChainResult::RippleRms, "Q"}},
         {{K::UnknownInput, SweepRangeError::None, "X.value"},
          {K::Range, SweepRangeError::FromNotBelowTo, ""},
          {K::UnknownResult, SweepRangeError::None, "Q.rippleRms"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChainSweep sweep = sweepChain(circuit, c.input, c.range, c.results);
        EXPECT_EQ(sweep.problems, c.problems);
        // One problem of this kind stops the whole sweep, unlike a bad step, which only spoils its
        // own row. The CSV of such a sweep is empty, without even a header.
        EXPECT_TRUE(sweep.rows.empty());
        EXPECT_TRUE(chainSweepCsv(sweep).empty());
    }
    // The design row is the circuit as it stands, without a sweep. It needs an input that exists,
    // since its value column is read from that input.
    EXPECT_FALSE(chainDesignRow(circuit, {ChainInputKind::ElementValue, "C9"}, dc));
    const std::optional<ChainSweepRow> design = chainDesignRow(circuit, c1, dc);
    ASSERT_TRUE(design);
    // The value is in uF. Turning farads into uF can round, so the comparison allows a few units
    // in the last place.
    EXPECT_DOUBLE_EQ(design->value, 40.0);
    EXPECT_EQ(design->results[0], analyseSupply(circuit).node("B2")->dcVoltage);
}

// The names a file will keep: each stands for one input or result, reads back to it, and is
// the one written here, so that a rename shows.
TEST(ChainSweep, NamesAreStableAndReadBack) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    std::vector<std::string> inputKeys;
    // The keys come in a fixed order: the winding voltage, the elements along the chain, each with
    // its value before its resistance, then the loads. A resistor has no separate resistance key.
    for (const ChainInput& input : chainInputs(circuit)) {
        inputKeys.push_back(chainInputKey(input));
        EXPECT_EQ(chainInputByKey(inputKeys.back()), input);
        EXPECT_TRUE(chainInputQuantity(circuit, input));
    }
    EXPECT_EQ(inputKeys, (std::vector<std::string>{
                             "halfWindingVoltage", "C1.value", "C1.resistance", "L1.value",
                             "L1.resistance", "C2.value", "C2.resistance", "R1.value", "C3.value",
                             "C3.resistance", "OUT.quiescentCurrent", "PRE.quiescentCurrent"}));
    // Listed in the order of kChainResults. The loop below runs over that table and reads this one
    // at the same index, so a new result needs its key here too, in the same place.
    const char* const resultKeys[] = {"dcVoltage",
                                      "ripplePeakToPeak",
                                      "rippleRms",
                                      "impedancePeak",
                                      "impedancePeakFrequency",
                                      "loadSwing",
                                      "highestVoltage",
                                      "dcCurrent",
                                      "rippleCurrent",
                                      "peakCurrent",
                                      "dissipation",
                                      "inductanceMargin",
                                      "criticalInductance",
                                      "peakAnodeCurrent",
                                      "rmsAnodeCurrent",
                                      "transformerVoltAmperes"};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < kChainResults.size(); ++i) {
        const ChainResultQuantity& quantity = kChainResults[i];
        // The enum value has to equal the table index, so that a result can be looked up by
        // position; inserting into one and not the other shows here.
        EXPECT_EQ(static_cast<std::size_t>(quantity.result), i);
        EXPECT_EQ(quantity.shown.id, static_cast<int>(i));
        EXPECT_STREQ(quantity.key, resultKeys[i]);
        // insert reports false for a key already in the set, which catches two results sharing a
        // name.
        EXPECT_TRUE(seen.insert(quantity.key).second);
        // The name has to fit the place: empty for the whole supply, a node for a node's result
        // and an element for the rest. B2 and L1 both exist in the test chain, as chainHasResult
        // requires.
        const ChainResultRef ref{quantity.result, quantity.place == ChainResultPlace::Supply ? ""
                                                  : quantity.place == ChainResultPlace::Node
                                                      ? "B2"
                                                      : "L1"};
        EXPECT_EQ(chainResultByKey(chainResultKey(ref)), ref);
        EXPECT_TRUE(chainHasResult(circuit, ref));
    }
    EXPECT_EQ(chainResultKey({ChainResult::DcVoltage, "B2"}), "B2.dcVoltage");
    // Either half may be missing or unknown. B2.inductanceMargin gives a place to a result of the
    // whole supply, and plain dcVoltage leaves out the node that result needs. Both parsers must
    // refuse each of them.
    for (const char* bad : {"", "B2.", ".dcVoltage", "B2.volts", "B2.inductanceMargin", "dcVoltage",
                            "C1.inductance"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(chainResultByKey(bad));
        EXPECT_FALSE(chainInputByKey(bad));
    }
    EXPECT_FALSE(chainInputByKey(".value"));
}

// Parses with from_chars, which ignores the locale, and requires the number to reach the end of
// the text, so 12.5x fails although it starts with a number.
double readBack(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

// Splits one CSV line at the commas outside quotes and drops the quotes, so "a,b",c gives the two
// cells a,b and c. It starts with one empty cell, so there is always a last cell to append to and
// an empty line yields one cell.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

TEST(ChainSweep, TheCsvHoldsEveryValueExactly) {
    const std::vector<ChainResultRef> results = {{ChainResult::DcVoltage, "B2"},
                                                 {ChainResult::RippleRms, "B3"},
                                                 {ChainResult::InductanceMargin, ""}};
    const ChainSweep sweep =
        sweepChain(capacitorInputTwoNodes(), {ChainInputKind::ElementValue, "C1"},
                   {10.0, 100.0, 4, SweepScale::Logarithmic}, results);
    const std::string csv = chainSweepCsv(sweep);
    std::vector<std::string> lines;
    // Every line must end in CR LF, the last one included; a missing end fails the assertion
    // instead of running past the text. Adding 2 steps over both characters.
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 5U);
    // A heading that holds a comma is quoted, and the comma before the unit is enough for that.
    // The inductance ratio has no unit, hence no comma and no quotes.
    EXPECT_EQ(lines[0], "\"C1, мкФ\",\"B2: Uo, В\",\"B3: Пульсации эфф., мВ\",L/Lкр");
    for (std::size_t i = 0; i < sweep.rows.size(); ++i) {
        const std::vector<std::string> row = cells(lines[i + 1]);
        ASSERT_EQ(row.size(), 4U);
        // The text must carry enough digits to give back the identical double; a fixed number of
        // decimals would fail here.
        EXPECT_EQ(readBack(row[0]), sweep.rows[i].value);
        EXPECT_EQ(readBack(row[1]), sweep.rows[i].results[0]);
        EXPECT_EQ(readBack(row[2]), sweep.rows[i].results[1]);
        // The chain begins with a capacitor, so it has no inductance margin, and the cell says nan
        // rather than being left empty.
        EXPECT_EQ(row[3], "nan");
    }
    // The translator is handed the unit as a text of its own, not the finished heading; matching
    // the bare unit would otherwise find nothing.
    const std::string english = chainSweepCsv(sweep, [](const char* russian) {
        return std::string(russian) == "мкФ" ? std::string("uF") : std::string(russian);
    });
    // Nine characters are the whole first cell with its quotes and the comma after it.
    EXPECT_EQ(english.substr(0, 9), "\"C1, uF\",");
}

}  // namespace
}  // namespace kivet
