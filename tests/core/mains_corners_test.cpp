// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/mains_corners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "supply_test_chains.h"

namespace kivet {
namespace {

// A small first capacitor and a heavy load: below about 113 V the capacitor empties between
// pulses and the estimate finds no periodic solution, so at 130 V nominal the -15 % corner
// (110.5 V) does not start while -10 % (117 V) does.
SupplyCircuit marginalCapacitorInput() {
    // The chain feeds R1 from node K, where C1 sits, and smooths again with C2 at B1.
    SupplyCircuit circuit;
    circuit.mains = {130.0, 50.0};
    circuit.transformer.halfWinding.resistance = 50.0;
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "K", 2e-6, 0.0},
                     {ElementKind::SeriesResistor, "R1", "B1", 100.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C2", "B1", 50e-6, 0.0}};
    // The load draws 0.1 A through R1, which takes 0.1 / 2e-6 = 50 V per millisecond out of C1
    // alone. That is why C1 cannot hold the load between crests at low mains.
    circuit.loads = {{"OUT", "B1", 0.1, 0.0, std::nullopt, std::nullopt}};
    return circuit;
}

// Comparing patterns is stricter than comparing doubles: 0.0 and -0.0 differ, while a NaN matches
// a NaN with the same bits. The helpers below need that to tell identical results from merely
// equal ones.
std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Bit for bit: every figure the analysis gives a node, an element, the rectifier and a stress.
void expectSameAnalysis(const SupplyAnalysis& a, const SupplyAnalysis& b) {
    EXPECT_EQ(a.status, b.status);
    // The sizes are asserted before the loops index both sides with one counter. A failed ASSERT
    // returns from this helper only, so the calling test goes on to its next check.
    ASSERT_EQ(a.nodes.size(), b.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i) {
        SCOPED_TRACE(a.nodes[i].node);
        EXPECT_EQ(bits(a.nodes[i].dcVoltage), bits(b.nodes[i].dcVoltage));
        EXPECT_EQ(bits(a.nodes[i].ripplePeakToPeak), bits(b.nodes[i].ripplePeakToPeak));
        EXPECT_EQ(bits(a.nodes[i].rippleRms), bits(b.nodes[i].rippleRms));
        ASSERT_EQ(a.nodes[i].ripple.size(), b.nodes[i].ripple.size());
        for (std::size_t k = 0; k < a.nodes[i].ripple.size(); ++k) {
            EXPECT_EQ(bits(a.nodes[i].ripple[k].real()), bits(b.nodes[i].ripple[k].real()));
            EXPECT_EQ(bits(a.nodes[i].ripple[k].imag()), bits(b.nodes[i].ripple[k].imag()));
        }
    }
    ASSERT_EQ(a.elements.size(), b.elements.size());
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
        EXPECT_EQ(bits(a.elements[i].dcCurrent), bits(b.elements[i].dcCurrent));
        EXPECT_EQ(bits(a.elements[i].rippleCurrent), bits(b.elements[i].rippleCurrent));
        EXPECT_EQ(bits(a.elements[i].peakCurrent), bits(b.elements[i].peakCurrent));
    }
    EXPECT_EQ(bits(a.rectifier.peakAnodeCurrent), bits(b.rectifier.peakAnodeCurrent));
    EXPECT_EQ(bits(a.rectifier.rmsAnodeCurrent), bits(b.rectifier.rmsAnodeCurrent));
    EXPECT_EQ(bits(a.rectifier.reverseVoltage), bits(b.rectifier.reverseVoltage));
    // The stresses are flattened into lists and paired by position, so the order of the keys has
    // to agree as well as the values.
    const std::vector<StressValue> sa = listStresses(a.stresses);
    const std::vector<StressValue> sb = listStresses(b.stresses);
    ASSERT_EQ(sa.size(), sb.size());
    for (std::size_t i = 0; i < sa.size(); ++i) {
        EXPECT_EQ(sa[i].key, sb[i].key);
        EXPECT_EQ(bits(sa[i].value), bits(sb[i].value));
    }
}

// Runs the corner analysis once, then rebuilds each corner by hand: the mains voltage is set to
// the scaled value and the plain analysis is run on it. Both routes must agree in every bit, so a
// corner may not take a shortcut such as scaling the nominal results.
TEST(MainsCorners, EachCornerIsTheAnalysisAtTheScaledVoltageExactly) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const CornerResult result = analyseCorners(circuit);
    const struct {
        MainsCorner corner;
        double factor;
    } cases[] = {{MainsCorner::Nominal, 1.0},
                 {MainsCorner::Minus15, 0.85},
                 {MainsCorner::Minus10, 0.9},
                 {MainsCorner::Plus10, 1.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        SupplyCircuit typed = circuit;
        // 360 V has to be the mains voltage of the shared test chain. The product is formed the
        // same way as the expected corner voltage because rounding counts here: 360.0 * 1.1 gives
        // the double just above 396, and a literal 396.0 would fail the bit comparison.
        typed.mains.halfWindingVoltage = 360.0 * c.factor;
        const CornerAnalysis& corner = result.at(c.corner);
        EXPECT_EQ(corner.outcome, CornerOutcome::Computed);
        EXPECT_EQ(bits(corner.halfWindingVoltage), bits(typed.mains.halfWindingVoltage));
        expectSameAnalysis(corner.analysis, analyseSupply(typed));
        // The per-node table holds one optional voltage per corner, indexed by cornerIndex. It
        // must repeat the figure of the corner's own analysis.
        for (const CornerNode& node : result.nodes) {
            const std::size_t i = cornerIndex(c.corner);
            // This stops the test before an empty optional is dereferenced, both on the next line
            // and in the ordering checks after the loop.
            ASSERT_TRUE(node.dcVoltage[i]);
            EXPECT_EQ(bits(*node.dcVoltage[i]), bits(corner.analysis.node(node.node)->dcVoltage));
        }
    }
    // The corners are in their order, and the mains moves every node the same way.
    for (const CornerNode& node : result.nodes) {
        SCOPED_TRACE(node.node);
        EXPECT_LT(*node.dcVoltage[cornerIndex(MainsCorner::Minus15)],
                  *node.dcVoltage[cornerIndex(MainsCorner::Minus10)]);
        EXPECT_LT(*node.dcVoltage[cornerIndex(MainsCorner::Minus10)],
                  *node.dcVoltage[cornerIndex(MainsCorner::Nominal)]);
        EXPECT_LT(*node.dcVoltage[cornerIndex(MainsCorner::Nominal)],
                  *node.dcVoltage[cornerIndex(MainsCorner::Plus10)]);
    }
}

// Runs the corners without limits to learn the worst values, then builds limits around those
// values and runs them again. The second run can then expect definite verdicts without any
// hard-coded voltages.
TEST(MainsCorners, StressesAreTakenAtTheirWorstCornerAndJudged) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const CornerResult plain = analyseCorners(circuit);
    const SupplyAnalysis high = analyseSupply(cornerCircuit(circuit, MainsCorner::Plus10));
    const std::vector<StressValue> atHigh = listStresses(high.stresses);
    // Stresses are merged by key over the corners, so the result has as many lines as one corner's
    // list, not four times as many.
    ASSERT_EQ(plain.stresses.size(), atHigh.size());
    for (const CornerStress& s : plain.stresses) {
        SCOPED_TRACE(s.key.where + " " + std::to_string(static_cast<int>(s.key.kind)));
        // No corner is worse than the one the line names.
        for (const CornerAnalysis& c : plain.corners) {
            for (const StressValue& v : listStresses(c.analysis.stresses)) {
                if (v.key == s.key) {
                    EXPECT_LE(v.value, s.value);
                }
            }
        }
        // No limits were passed, so there is nothing to judge a stress against.
        EXPECT_EQ(s.verdict, LimitVerdict::NotChecked);
    }
    // High mains is where the reverse voltage and the capacitors' no-load crest peak.
    for (const CornerStress& s : plain.stresses) {
        if (s.key.kind == StressKind::AnodeReverseVoltage ||
            s.key.kind == StressKind::CapacitorVoltage) {
            EXPECT_EQ(s.corner, MainsCorner::Plus10);
        }
    }

    // A rating just below the worst value fails, just above it passes; targets are judged at
    // both low corners.
    const auto reverse = std::find_if(
        plain.stresses.begin(), plain.stresses.end(),
        [](const CornerStress& s) { return s.key.kind == StressKind::AnodeReverseVoltage; });
    ASSERT_NE(reverse, plain.stresses.end());
    // Index 1 has to be node B2, since the target set from these two voltages is filed under that
    // name.
    const double b2Low = *plain.nodes[1].dcVoltage[cornerIndex(MainsCorner::Minus15)];
    const double b2Lower = *plain.nodes[1].dcVoltage[cornerIndex(MainsCorner::Minus10)];
    SupplyLimits limits;
    // A relative step of 1e-9 is far larger than the rounding of a double, about 1e-16, yet small
    // enough to show that the comparison uses the worst value itself.
    limits.ratings[reverse->key] = reverse->value * (1.0 - 1e-9);
    limits.ratings[{StressKind::ResistorDissipation, "R1"}] = 100.0;
    limits.nodeTargets["B2"] = 0.5 * (b2Low + b2Lower);  // met at -10 %, missed at -15 %
    // The chain has no node B9. The name must come back in unknownTargetNodes and must not add a
    // line to the targets.
    limits.nodeTargets["B9"] = 100.0;
    const CornerResult judged = analyseCorners(circuit, limits);
    for (const CornerStress& s : judged.stresses) {
        if (s.key == reverse->key) {
            EXPECT_EQ(s.verdict, LimitVerdict::Exceeded);
        } else if (s.key == StressKey{StressKind::ResistorDissipation, "R1"}) {
            EXPECT_EQ(s.verdict, LimitVerdict::Within);
        } else {
            EXPECT_EQ(s.verdict, LimitVerdict::NotChecked);
        }
    }
    // The one known target gives two lines, -10 % first and then -15 %. For a target, Exceeded
    // means that the voltage fell short of it.
    ASSERT_EQ(judged.targets.size(), 2U);
    EXPECT_EQ(judged.targets[0].corner, MainsCorner::Minus10);
    EXPECT_EQ(judged.targets[0].verdict, LimitVerdict::Within);
    EXPECT_EQ(judged.targets[1].corner, MainsCorner::Minus15);
    EXPECT_EQ(judged.targets[1].verdict, LimitVerdict::Exceeded);
    EXPECT_EQ(judged.unknownTargetNodes, std::vector<std::string>{"B9"});
}

TEST(MainsCorners, ACornerThatDoesNotStartLeavesTheOthers) {
    const SupplyCircuit circuit = marginalCapacitorInput();
    SupplyLimits limits;
    // One volt is low enough for any corner that computes, so the only thing that can keep a
    // target from being met here is a missing voltage.
    limits.nodeTargets["B1"] = 1.0;
    const CornerResult result = analyseCorners(circuit, limits);
    EXPECT_EQ(result.at(MainsCorner::Minus15).outcome, CornerOutcome::Unsolved);
    for (const MainsCorner corner :
         {MainsCorner::Nominal, MainsCorner::Minus10, MainsCorner::Plus10}) {
        SCOPED_TRACE(static_cast<int>(corner));
        EXPECT_EQ(result.at(corner).outcome, CornerOutcome::Computed);
        expectSameAnalysis(result.at(corner).analysis,
                           analyseSupply(cornerCircuit(circuit, corner)));
        for (const CornerNode& node : result.nodes) {
            EXPECT_TRUE(node.dcVoltage[cornerIndex(corner)]);
        }
    }
    for (const CornerNode& node : result.nodes) {
        // An unsolved corner leaves its entries empty. A zero would read as a real voltage and
        // could be judged against a target.
        EXPECT_FALSE(node.dcVoltage[cornerIndex(MainsCorner::Minus15)]);
        EXPECT_FALSE(node.rippleRms[cornerIndex(MainsCorner::Minus15)]);
    }
    // The stress lines are still built from the three corners that were computed.
    EXPECT_FALSE(result.stresses.empty());
    ASSERT_EQ(result.targets.size(), 2U);
    EXPECT_EQ(result.targets[0].verdict, LimitVerdict::Within);
    // The second target line belongs to the -15 % corner. It is kept without a voltage and left
    // unjudged, so it counts as neither met nor missed.
    EXPECT_FALSE(result.targets[1].voltage);
    EXPECT_EQ(result.targets[1].verdict, LimitVerdict::NotChecked);

    // A mains voltage whose high corner overflows is refused there alone, with its problem.
    SupplyCircuit huge = capacitorInputTwoNodes();
    // 1.7e308 * 1.1 is 1.87e308, above the largest double of about 1.797e308, so the high corner
    // becomes infinite while the nominal voltage stays finite.
    huge.mains.halfWindingVoltage = 1.7e308;
    const CornerResult overflow = analyseCorners(huge);
    EXPECT_EQ(overflow.at(MainsCorner::Plus10).outcome, CornerOutcome::Problems);
    EXPECT_EQ(overflow.at(MainsCorner::Plus10).analysis.problems,
              (std::vector<SupplyProblem>{{SupplyProblemKind::MainsVoltage, {}}}));
    EXPECT_TRUE(overflow.at(MainsCorner::Nominal).analysis.problems.empty());
}

}  // namespace
}  // namespace kivet
