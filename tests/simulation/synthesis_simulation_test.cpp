// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "../core/synthesis_test_targets.h"
#include "supply/synthesis_search.h"

namespace kivet {
namespace {

SeriesPart resistor(double ohms) {
    return {false, ohms, 0.0, std::nullopt, {}};
}

// A known design: its targets' shape and its parts. The acceptance takes its simulated voltages
// (within 3 %) and ripples, or where a node's stage has a rejection the hum it puts at the
// speaker, (with 30 % to spare) as the targets.
struct KnownDesign {
    const char* name;
    std::function<void(SynthesisTargets&, CandidateParts&)> make;
};

class SynthesisKnownDesigns : public testing::TestWithParam<KnownDesign> {};

TEST_P(SynthesisKnownDesigns, FindsACandidateTheSimulationConfirmsAtNoGreaterMeasure) {
    SynthesisTargets targets = threeNodeTargets();
    CandidateParts known;
    known.transformer = "T350";
    known.halfWindingVoltage = 350.0;
    known.windingResistance = 60.0;
    known.capacitance = {33e-6, 47e-6, 22e-6};
    known.series = {{}, resistor(1000.0), resistor(4700.0)};
    GetParam().make(targets, known);

    const SimulationConfirm simulate = engineConfirmation();
    const std::optional<ChainNumbers> run =
        simulate(targets, known, candidateCircuit(targets, known), {});
    ASSERT_TRUE(run.has_value());
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        targets.nodes[i].voltage = run->dc[i];
        targets.nodes[i].tolerance = 0.03 * run->dc[i];
        if (targets.nodes[i].rejection != 0.0) {
            // The hum this node puts at the speaker, with the same room, in place of a ripple.
            targets.nodes[i].hum =
                1.3 * run->rippleRms[i] * std::pow(10.0, -targets.nodes[i].rejection / 20.0);
        } else {
            targets.nodes[i].ripple = 1.3 * run->peakToPeak[i];
        }
    }
    const SynthesisCandidate reference = confirmByAnalysis(targets, known);

    const SynthesisResult result = runSynthesis(targets, {}, oneAtATime(simulate));
    ASSERT_FALSE(result.candidates.empty());
    const SynthesisCandidate& best = result.candidates.front();
    ASSERT_TRUE(best.simulated.has_value());
    ASSERT_TRUE(best.simulated->ran);
    EXPECT_TRUE(best.simulated->meets);
    for (const CandidateCheck& check : best.simulated->checks) {
        EXPECT_TRUE(check.met) << static_cast<int>(check.kind) << " " << check.where << " "
                               << check.value << " against " << check.bound;
    }
    EXPECT_LE(best.measures[0], reference.measures[0]);
}

const KnownDesign kKnownDesigns[] = {
    {"CapacitorInputResistors", [](SynthesisTargets&, CandidateParts&) {}},
    {"HumAtEveryMainsCorner",
     [](SynthesisTargets& t, CandidateParts&) {
         // The output stage rejects its supply's ripple by 20 dB, the screens by 30, the
         // driver amplifies its own by 6 dB on the way to the speaker.
         t.band = SynthesisBand::EveryCorner;
         t.nodes[0].rejection = 20.0;
         t.nodes[1].rejection = 30.0;
         t.nodes[2].rejection = -6.0;
     }},
    {"SeriesChokeToTheOutputStage",
     [](SynthesisTargets& t, CandidateParts& p) {
         // 10 H, 155 ohm, 125 mA: the 159P's figures in shared/data/chokes.csv (secondary).
         t.nodes[1].series = SeriesChoice::Choke;
         t.chokes.parts = {{"159P", "chokes.csv", 10.0, 155.0, 0.125},
                           {"193D", "chokes.csv", 8.0, 75.0, 0.15}};
         t.nodes[0].current = 0.01;
         t.nodes[1].current = 0.1;
         p.series[1] = {true, 10.0, 155.0, 0.125, "159P"};
     }},
    {"ChokeInput",
     [](SynthesisTargets& t, CandidateParts& p) {
         // 7 H, 100 ohm, 150 mA: the 159Q's figures in shared/data/chokes.csv (secondary).
         t.input = InputChoice::Choke;
         t.chokes.parts = {{"159Q", "chokes.csv", 7.0, 100.0, 0.15},
                           {"193D", "chokes.csv", 8.0, 75.0, 0.15}};
         t.transformers.parts = {winding("T400", 400.0, 60.0), winding("T425", 425.0, 60.0),
                                 winding("T450", 450.0, 60.0)};
         // The crest of 2 x 425 V is 601 V: a film capacitor's 630 V with the margin, and the
         // choke's 150 mA with 10 % to spare.
         t.capacitors.voltages.push_back(700.0);
         t.nodes[0].current = 0.1;
         p.transformer = "T425";
         p.halfWindingVoltage = 425.0;
         p.chokeInput = true;
         p.inputChoke = {true, 7.0, 100.0, 0.15, "159Q"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Designs, SynthesisKnownDesigns, testing::ValuesIn(kKnownDesigns),
                         [](const testing::TestParamInfo<KnownDesign>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kivet
