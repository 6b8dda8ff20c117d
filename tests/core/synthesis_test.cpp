// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include "synthesis_test_targets.h"

namespace kivet {

// Exercises the power-supply design search from checking its targets to ranking and reporting its
// results. Most tests analyse a fixed three-node design, turn its own numbers into targets with
// targetsFromKnown, change one thing and call runSynthesis, so a feasible answer is known before
// the change. The rest compare the fast chain screen with the full analysis, or check preferred
// values and measures directly. Simulation is replaced by callbacks, so no engine runs. This
// printer stays outside the unnamed namespace because GoogleTest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const SynthesisProblem& problem, std::ostream* out) {
    *out << "{" << static_cast<int>(problem.kind) << ", " << static_cast<int>(problem.field)
         << ", \"" << problem.target << "\"}";
}

namespace {

// NaN compares false with every number, so a check written only as "lowest above highest" or "less
// than zero" would let it through. The cases that use it show that validation tests for it
// separately.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ohms go into the value slot, where a choke keeps its henries. The resistance slot, a choke's
// own winding resistance, stays zero, so nothing is counted twice.
SeriesPart resistor(double ohms) {
    return {false, ohms, 0.0, std::nullopt, {}};
}

// Without a rated current the part carries no rating at all, which differs from a rating of zero.
// The name matters where a part has to match one on offer, as sameParts compares it.
SeriesPart choke(double henry, double ohms, std::optional<double> rated = std::nullopt,
                 std::string name = {}) {
    return {true, henry, ohms, rated, std::move(name)};
}

// The design the acceptance cases start from: 2 x 350 V, 33 uF, 1 k, 47 uF, 4.7 k, 22 uF.
CandidateParts knownThreeNodes() {
    CandidateParts parts;
    parts.transformer = "T350";
    parts.halfWindingVoltage = 350.0;
    parts.windingResistance = 60.0;
    parts.capacitance = {33e-6, 47e-6, 22e-6};
    // The lists run parallel to the nodes, one entry each. The first series entry is empty because
    // the first node hangs on the rectifier; an input choke has a field of its own. Capacitor
    // voltages are left unset here and come back filled in by confirmByAnalysis.
    parts.series = {{}, resistor(1000.0), resistor(4700.0)};
    return parts;
}

// Targets met by the known design's own analysis, with room: its voltages within 3 %, its
// ripples with 30 % to spare.
SynthesisTargets targetsFromKnown(SynthesisTargets targets, const CandidateParts& known) {
    // Only currents, parts and ranges of the incoming targets matter to this step, since voltage,
    // tolerance and ripple are overwritten below. Checks in this analysis were made against the
    // old values, so a caller that wants a verdict must analyse again with the returned targets.
    const SynthesisCandidate analysed = confirmByAnalysis(targets, known);
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        const double dc = analysed.numbers[0].dc[i];
        targets.nodes[i].voltage = dc;
        // The tolerance is in volts to each side. A node analysed at 400 V gets 12 V, a window
        // from 388 to 412 V.
        targets.nodes[i].tolerance = 0.03 * dc;
        // Ripple targets are peak to peak. A node with 1 V of ripple gets a limit of 1.3 V.
        targets.nodes[i].ripple = 1.3 * analysed.numbers[0].peakToPeak[i];
    }
    return targets;
}

// One invalid edit of otherwise valid targets. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique in its table.
struct ProblemCase {
    const char* name;
    std::function<void(SynthesisTargets&)> change;
    SynthesisProblem expected;
};

class SynthesisValidation : public testing::TestWithParam<ProblemCase> {};

TEST_P(SynthesisValidation, NamesTheFieldAndSearchesNothing) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    // The targets must be valid before the change, or a problem found afterwards could not be put
    // down to it.
    ASSERT_TRUE(validateTargets(targets).empty());
    GetParam().change(targets);
    const std::vector<SynthesisProblem> problems = validateTargets(targets);
    // The expected problem is looked for among all that were found, because one edit may break
    // more than one rule.
    EXPECT_NE(std::find(problems.begin(), problems.end(), GetParam().expected), problems.end())
        << testing::PrintToString(problems);
    const SynthesisResult result = runSynthesis(targets, {});
    // The search repeats the validation and must return the same list in the same order, then stop
    // before it screens a single candidate.
    EXPECT_EQ(result.problems, problems);
    EXPECT_EQ(result.screened, 0U);
    EXPECT_TRUE(result.candidates.empty());
}

// The last part of each expected problem is the node's name, and it is empty where the fault
// belongs to the targets as a whole. NotFinite covers more than NaN: a negative current, a zero
// ripple and a malformed or overlong name are reported as it too.
const ProblemCase kProblemCases[] = {
    {"NoNodes",
     [](SynthesisTargets& t) { t.nodes.clear(); },
     {SynthesisProblemKind::EmptyRange, SynthesisField::Nodes, ""}},
    {"ToleranceNotANumber",
     [](SynthesisTargets& t) { t.nodes[1].tolerance = kNaN; },
     {SynthesisProblemKind::NotFinite, SynthesisField::Tolerance, "B2"}},
    {"NegativeCurrent",
     [](SynthesisTargets& t) { t.nodes[2].current = -0.01; },
     {SynthesisProblemKind::NotFinite, SynthesisField::Current, "B3"}},
    {"RippleZero",
     [](SynthesisTargets& t) { t.nodes[0].ripple = 0.0; },
     {SynthesisProblemKind::NotFinite, SynthesisField::Ripple, "B1"}},
    {"AboveTheNodeBefore",
     [](SynthesisTargets& t) { t.nodes[2].voltage = *t.nodes[1].voltage + 50.0; },
     {SynthesisProblemKind::AbovePrevious, SynthesisField::Voltage, "B3"}},
    {"DuplicateNode",
     [](SynthesisTargets& t) { t.nodes[2].node = "B1"; },
     {SynthesisProblemKind::DuplicateName, SynthesisField::NodeName, "B1"}},
    {"NodeNameNotAName",
     [](SynthesisTargets& t) { t.nodes[1].node = "B 2"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::NodeName, "B 2"}},
    {"NodeNameTooLong",
     [](SynthesisTargets& t) { t.nodes[1].node = "B" + std::string(kNodeNameLimit, '2'); },
     {SynthesisProblemKind::NotFinite, SynthesisField::NodeName,
      "B" + std::string(kNodeNameLimit, '2')}},
    {"EmptyHarmonicRange",
     [](SynthesisTargets& t) {
         // A range with its ends reversed holds no frequency, so it counts as empty.
         t.nodes[0].clearOf = {{20.0, 10.0}};
     },
     {SynthesisProblemKind::EmptyRange, SynthesisField::ClearOf, "B1"}},
    {"NoRectifier",
     [](SynthesisTargets& t) { t.rectifiers.clear(); },
     {SynthesisProblemKind::NoneAllowed, SynthesisField::Rectifiers, ""}},
    {"CapacitorRangeReversed",
     [](SynthesisTargets& t) { std::swap(t.capacitors.lowest, t.capacitors.highest); },
     {SynthesisProblemKind::EmptyRange, SynthesisField::CapacitorRange, ""}},
    {"CapacitorRangeBetweenValues",
     [](SynthesisTargets& t) {
         // E6 has 10 and 15 but nothing between, so 11 to 14 uF is a well-ordered range that still
         // offers no capacitor. Comparing the two ends would not catch it; the values themselves
         // have to be listed.
         t.capacitors.series = ESeries::E6;
         t.capacitors.lowest = 11e-6;
         t.capacitors.highest = 14e-6;
     },
     {SynthesisProblemKind::EmptyRange, SynthesisField::CapacitorRange, ""}},
    {"NoCapacitorVoltage",
     [](SynthesisTargets& t) { t.capacitors.voltages.clear(); },
     {SynthesisProblemKind::EmptyRange, SynthesisField::CapacitorVoltages, ""}},
    {"ResistorRangeNotANumber",
     [](SynthesisTargets& t) { t.resistors.highest = kNaN; },
     {SynthesisProblemKind::NotFinite, SynthesisField::ResistorRange, ""}},
    {"NoResistorPower",
     [](SynthesisTargets& t) { t.resistors.powers.clear(); },
     {SynthesisProblemKind::EmptyRange, SynthesisField::ResistorPowers, ""}},
    {"ChokeInputWithoutChokes",
     [](SynthesisTargets& t) { t.input = InputChoice::Choke; },
     {SynthesisProblemKind::NoneAllowed, SynthesisField::ChokeParts, ""}},
    {"NoTransformer",
     [](SynthesisTargets& t) { t.transformers.parts.clear(); },
     {SynthesisProblemKind::NoneAllowed, SynthesisField::Transformers, ""}},
    {"FreeWindingStepZero",
     [](SynthesisTargets& t) {
         // With a step of zero a walk from 300 V would never reach 400 V, so the step must be
         // refused before any winding is generated.
         t.transformers.free = FreeWinding{300.0, 400.0, 0.0, 50.0};
     },
     {SynthesisProblemKind::NotFinite, SynthesisField::FreeWindingRange, ""}},
    {"NoMeasure",
     [](SynthesisTargets& t) { t.minimise.clear(); },
     {SynthesisProblemKind::EmptyRange, SynthesisField::Measures, ""}},
};

// Without the name function the cases would appear as numbers, and adding one in the middle of the
// table would rename those after it.
INSTANTIATE_TEST_SUITE_P(Targets, SynthesisValidation, testing::ValuesIn(kProblemCases),
                         [](const testing::TestParamInfo<ProblemCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(SynthesisSeries, PreferredValuesWithinTheRange) {
    // Both ends count. The decade from 10 to 100 uF has twelve values, and 100 uF itself makes
    // thirteen.
    const std::vector<double> e12 = seriesValues(ESeries::E12, 10e-6, 100e-6);
    ASSERT_EQ(e12.size(), 13U);
    // These comparisons are exact, so each value must be the very double that the decimal literal
    // gives. A mantissa multiplied by a rounded power of ten could miss by the last bit.
    EXPECT_EQ(e12.front(), 10e-6);
    // The values run 10, 12, 15, 18, 22, which puts 22 at index 4.
    EXPECT_EQ(e12[4], 22e-6);
    EXPECT_EQ(e12.back(), 100e-6);
    EXPECT_EQ(seriesValues(ESeries::E6, 1000.0, 4700.0),
              (std::vector<double>{1000.0, 1500.0, 2200.0, 3300.0, 4700.0}));
    // The range straddles a decade boundary: 9.1 lies below it and 11 above, so the only value
    // left belongs to the next decade.
    EXPECT_EQ(seriesValues(ESeries::E24, 9.5, 10.5), (std::vector<double>{10.0}));
    EXPECT_TRUE(seriesValues(ESeries::E12, 5.0, 4.0).empty());
}

// The screen and the analysis on the same candidates: the screen may stop short only where the
// verdict is already settled, and refined it gives the analysis' numbers.
struct AgreementCase {
    // Each case edits targets and parts together, since the two must describe the same chain: a
    // choke in the parts needs a node that asks for one.
    const char* name;
    std::function<void(SynthesisTargets&, CandidateParts&)> make;
};

class SynthesisScreenAgreement : public testing::TestWithParam<AgreementCase> {};

TEST_P(SynthesisScreenAgreement, MatchesTheAnalysis) {
    SynthesisTargets targets = threeNodeTargets();
    // With every corner in the band the analysis returns one set of numbers for each mains corner,
    // and the loop below pairs them with bandCorners by index. Both must therefore use the same
    // order.
    targets.band = SynthesisBand::EveryCorner;
    CandidateParts parts = knownThreeNodes();
    GetParam().make(targets, parts);
    const SynthesisCandidate analysed = confirmByAnalysis(targets, parts);
    ASSERT_EQ(analysed.numbers.size(), kMainsCornerCount);
    ChainScreen screen(targets, 32);
    // The nodes form a chain, so the rectifier carries the current of all of them. The root has to
    // be solved for this sum and not for the first node's own load.
    double total = 0.0;
    for (const NodeTarget& node : targets.nodes) {
        total += node.current;
    }
    const std::vector<MainsCorner> corners = bandCorners(targets.band);
    for (std::size_t c = 0; c < corners.size(); ++c) {
        SCOPED_TRACE(static_cast<int>(corners[c]));
        // A mains corner reaches the chain only as a factor on the winding voltage. The parts and
        // the load currents stay the same from corner to corner.
        const RootSolution root = solveRoot(
            targets.rectifiers[0], parts.halfWindingVoltage * cornerFactor(corners[c]),
            parts.windingResistance, 50.0, parts.chokeInput, parts.capacitance[0], total, 32);
        ChainNumbers numbers;
        // A null choke tells the screen that the chain has a capacitor input. The pointer refers
        // to the local parts, which outlive the call.
        screen.evaluate(root, parts.chokeInput ? &parts.inputChoke : nullptr, parts.series,
                        parts.capacitance, numbers);
        // Evaluation alone may leave a node's numbers short of full accuracy, so every node is
        // refined before the comparison. Without this the tight limits below would not be a fair
        // demand.
        for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
            screen.refine(numbers, i);
        }
        const ChainNumbers& expected = analysed.numbers[c];
        ASSERT_TRUE(numbers.solved);
        ASSERT_TRUE(expected.solved);
        // The difference is taken relative to the analysis' value, with a floor of 1e-12 for
        // values near zero. For 400 V at 1e-12 it allows 4e-10 V. A NaN on either side makes the
        // comparison false, so it fails the check.
        const auto near = [](double a, double b, double relative) {
            return std::abs(a - b) <= relative * std::max(std::abs(b), 1e-12);
        };
        for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
            SCOPED_TRACE(targets.nodes[i].node);
            // Node voltages are held to 1e-12 and ripple to 1e-9, a thousand times looser.
            // Loosening the voltage limit would hide a difference in the drop along the chain.
            EXPECT_TRUE(near(numbers.dc[i], expected.dc[i], 1e-12))
                << numbers.dc[i] << " " << expected.dc[i];
            EXPECT_TRUE(near(numbers.peakToPeak[i], expected.peakToPeak[i], 1e-9))
                << numbers.peakToPeak[i] << " " << expected.peakToPeak[i];
            EXPECT_TRUE(near(numbers.rippleRms[i], expected.rippleRms[i], 1e-9))
                << numbers.rippleRms[i] << " " << expected.rippleRms[i];
            EXPECT_TRUE(near(numbers.highest[i], expected.highest[i], 1e-12));
            EXPECT_TRUE(near(numbers.dissipation[i], expected.dissipation[i], 1e-9))
                << numbers.dissipation[i] << " " << expected.dissipation[i];
        }
        EXPECT_TRUE(near(numbers.peakAnodeCurrent, expected.peakAnodeCurrent, 1e-9));
        EXPECT_TRUE(near(numbers.rmsAnodeCurrent, expected.rmsAnodeCurrent, 1e-12));
        EXPECT_TRUE(near(numbers.reverseVoltage, expected.reverseVoltage, 1e-12));
        // Both must agree on whether there is a critical inductance at all before either is
        // dereferenced. Stopping here also keeps a missing value from being skipped silently by
        // the condition that follows.
        ASSERT_EQ(numbers.criticalInductance.has_value(), expected.criticalInductance.has_value());
        if (numbers.criticalInductance) {
            EXPECT_TRUE(near(*numbers.criticalInductance, *expected.criticalInductance, 1e-9));
        }
    }
}

const AgreementCase kAgreementCases[] = {
    {"CapacitorInputResistors", [](SynthesisTargets&, CandidateParts&) {}},
    {"SeriesChokeToTheScreens",
     [](SynthesisTargets& t, CandidateParts& p) {
         t.nodes[1].series = SeriesChoice::Choke;
         p.series[1] = choke(10.0, 155.0, 0.125);
     }},
    {"ChokeInput",
     [](SynthesisTargets& t, CandidateParts& p) {
         t.input = InputChoice::Choke;
         // The part on offer and the input choke below repeat the same henries, ohms and rated
         // current. They must be changed together to go on describing one choke.
         t.chokes.parts = {{"159Q", "test", 7.0, 100.0, 0.15}};
         p.chokeInput = true;
         p.inputChoke = choke(7.0, 100.0, 0.15, "159Q");
         // A choke input gives about the average of the rectified wave, not a voltage near its
         // crest: roughly 0.9 x 420 V = 378 V before the drops in winding, rectifier and choke.
         p.halfWindingVoltage = 420.0;
     }},
    {"SiliconDiodesFourNodes",
     [](SynthesisTargets& t, CandidateParts& p) {
         t.rectifiers[0].model.kind = RectifierModelKind::Silicon;
         t.rectifiers[0].anodeResistance = 20.0;
         NodeTarget extra;
         extra.node = "B4";
         extra.current = 0.002;
         // A fourth node needs an entry in all three lists: the targets, the capacitors and the
         // series parts. The screen and the analysis walk them by the same index.
         t.nodes.push_back(extra);
         p.capacitance.push_back(10e-6);
         p.series.push_back(resistor(10e3));
     }},
};

INSTANTIATE_TEST_SUITE_P(Chains, SynthesisScreenAgreement, testing::ValuesIn(kAgreementCases),
                         [](const testing::TestParamInfo<AgreementCase>& param) {
                             return std::string(param.param.name);
                         });

// Tells whether two candidates are the same design. Values are compared exactly, which suits parts
// picked from the same lists but not computed ones. A series part's rated current is left out of
// the comparison.
bool sameParts(const CandidateParts& a, const CandidateParts& b) {
    const auto sameSeries = [](const SeriesPart& x, const SeriesPart& y) {
        return x.choke == y.choke && x.value == y.value && x.resistance == y.resistance &&
               x.name == y.name;
    };
    // The loop indexes both lists by the first one's length, so the lengths must match before it
    // starts.
    if (a.series.size() != b.series.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.series.size(); ++i) {
        if (!sameSeries(a.series[i], b.series[i])) {
            return false;
        }
    }
    return a.rectifier == b.rectifier && a.transformer == b.transformer &&
           a.halfWindingVoltage == b.halfWindingVoltage && a.chokeInput == b.chokeInput &&
           sameSeries(a.inputChoke, b.inputChoke) && a.capacitance == b.capacitance &&
           a.capacitorVoltage == b.capacitorVoltage && a.resistorPower == b.resistorPower;
}

// Targets from a known design, searched without the engine: what the analysis confirms meets
// every target, and the best is no worse than the known design by the measure.
TEST(SynthesisSearch, FindsWhatTheKnownDesignMeetsAtNoGreaterMeasure) {
    const CandidateParts known = knownThreeNodes();
    for (const SynthesisBand band : {SynthesisBand::Nominal, SynthesisBand::EveryCorner}) {
        SynthesisTargets targets = threeNodeTargets();
        targets.band = band;
        // The targets are rebuilt for each band, so the reference below is judged against limits
        // taken from an analysis of that same band.
        targets = targetsFromKnown(targets, known);
        const SynthesisCandidate reference = confirmByAnalysis(targets, known);
        ASSERT_TRUE(reference.meets);
        const SynthesisResult result = runSynthesis(targets, {});
        ASSERT_FALSE(result.candidates.empty());
        // Five is how many candidates the default options return. Other tests here rely on the
        // same number.
        EXPECT_EQ(result.candidates.size(), 5U);
        EXPECT_GT(result.screened, 1000U);
        EXPECT_EQ(result.disagreements, 0U);
        for (const SynthesisCandidate& c : result.candidates) {
            EXPECT_TRUE(c.meets);
            // No simulation was passed in, so the field must stay empty. A result marked as failed
            // or not run would mean something else.
            EXPECT_FALSE(c.simulated.has_value());
            for (const CandidateCheck& check : c.checks) {
                EXPECT_TRUE(check.met) << static_cast<int>(check.kind) << " " << check.where;
            }
        }
        // The known design proves that the targets can be met, so the best found may equal its
        // measure but not exceed it. Measures are in the order of the targets' minimise list, and
        // index 0 is the one ranked by here.
        EXPECT_LE(result.candidates.front().measures[0], reference.measures[0]);
        for (std::size_t i = 1; i < result.candidates.size(); ++i) {
            EXPECT_LE(result.candidates[i - 1].measures[0], result.candidates[i].measures[0]);
        }
    }
}

TEST(SynthesisSearch, OneAndFourWorkersRankAlike) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    targets.nodes[1].series = SeriesChoice::Either;
    targets.chokes.parts = {{"159P", "test", 10.0, 155.0, 0.125},
                            {"193D", "test", 8.0, 75.0, 0.15}};
    for (const std::uint64_t seed : {1ULL, 7ULL}) {
        SynthesisOptions one;
        one.workers = 1;
        one.seed = seed;
        // Copying the options keeps the seed and everything else alike, so the worker count is the
        // only difference between the two runs.
        SynthesisOptions four = one;
        four.workers = 4;
        const SynthesisResult a = runSynthesis(targets, one);
        const SynthesisResult b = runSynthesis(targets, four);
        ASSERT_EQ(a.candidates.size(), b.candidates.size());
        ASSERT_FALSE(a.candidates.empty());
        // The counts must match as well as the ranking. A worker that skipped work because another
        // had already found something better would make them depend on thread timing.
        EXPECT_EQ(a.screened, b.screened);
        EXPECT_EQ(a.survivors, b.survivors);
        for (std::size_t i = 0; i < a.candidates.size(); ++i) {
            EXPECT_TRUE(sameParts(a.candidates[i].parts, b.candidates[i].parts)) << i;
            // Exact equality is intended: the same parts must go through the same arithmetic
            // whichever worker handles them.
            EXPECT_EQ(a.candidates[i].measures, b.candidates[i].measures);
        }
    }
}

TEST(SynthesisSearch, SeveralMeasuresGiveTheTradeOffFront) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    // A choke of the resistor's drop filters more: smaller capacitors for a choke's size.
    targets.nodes[1].series = SeriesChoice::Either;
    targets.chokes.parts = {{"C900", "test", 5.0, 900.0, 0.05}};
    targets.minimise = {SynthesisMeasure::CapacitorEnergy, SynthesisMeasure::ChokeEnergy};
    SynthesisOptions options;
    // This is a higher limit than the default five, so more of the front can appear in the result.
    options.best = 20;
    const SynthesisResult result = runSynthesis(targets, options);
    // With one candidate the pairwise check below would pass without comparing anything.
    ASSERT_GE(result.candidates.size(), 2U);
    for (const SynthesisCandidate& a : result.candidates) {
        for (const SynthesisCandidate& b : result.candidates) {
            // One candidate dominates another if it is no worse in both measures and differs in at
            // least one. The inequality keeps a candidate from dominating itself or an exact tie.
            // Of (3, 0) and (2, 1) neither dominates, so both may stay.
            const bool dominated = b.measures[0] <= a.measures[0] &&
                                   b.measures[1] <= a.measures[1] && b.measures != a.measures;
            EXPECT_FALSE(dominated);
        }
    }
}

TEST(SynthesisSearch, ReportsProgressAndStops) {
    const SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    std::stop_source stop;
    std::size_t calls = 0;
    std::size_t lastDone = 0;
    std::size_t total = 0;
    bool sawBest = false;
    SynthesisOptions options;
    options.workers = 2;
    const SynthesisResult finished =
        runSynthesis(targets, options, {}, [&](const SynthesisProgress& p) {
            // These variables have no lock, so the callback relies on being called one at a time
            // even though two workers run.
            ++calls;
            EXPECT_GT(p.done, lastDone);
            lastDone = p.done;
            total = p.total;
            sawBest = sawBest || !p.best.empty();
        });
    EXPECT_FALSE(finished.cancelled);
    EXPECT_EQ(lastDone, total);
    // Done rises strictly, ends at the total, and there are as many calls as the total. Together
    // these mean that each step from 1 to the total was reported exactly once.
    EXPECT_EQ(calls, total);
    EXPECT_TRUE(sawBest);

    // The stop is requested from inside the first progress call, so the search is certain to have
    // begun. Later calls may request it again, which has no further effect.
    const SynthesisResult stopped = runSynthesis(
        targets, options, {}, [&](const SynthesisProgress&) { stop.request_stop(); },
        stop.get_token());
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_LT(stopped.screened, finished.screened);
    // A search that was cut short has not seen every candidate, so it cannot claim that a target
    // is out of reach.
    EXPECT_TRUE(stopped.shortfalls.empty());
}

// Targets no candidate meets: the report names the target or rating, its bound, the nearest
// any candidate came and the input that would have to move.
struct InfeasibleCase {
    const char* name;
    std::function<void(SynthesisTargets&)> change;
    // Checks on a node use its name. Checks on a part use the node's name behind C, R or L, as in
    // CB1, RB2 and LB2; the input choke is L0, and rectifiers and transformers go by their own
    // part names.
    std::string where;
    CheckKind kind;
    SynthesisInput input;
};

class SynthesisInfeasible : public testing::TestWithParam<InfeasibleCase> {};

TEST_P(SynthesisInfeasible, NamesTheTargetTheBoundAndTheInput) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    GetParam().change(targets);
    // The targets must still pass validation. Invalid ones would also give no candidates, but for
    // a different reason and without any shortfall.
    ASSERT_TRUE(validateTargets(targets).empty());
    const SynthesisResult result = runSynthesis(targets, {});
    EXPECT_TRUE(result.candidates.empty());
    ASSERT_FALSE(result.shortfalls.empty());
    // One edit can put several checks out of reach, so the expected one is searched for by kind
    // and place, whatever its position in the report.
    const auto found =
        std::find_if(result.shortfalls.begin(), result.shortfalls.end(), [&](const Shortfall& s) {
            return s.kind == GetParam().kind && s.where == GetParam().where;
        });
    ASSERT_NE(found, result.shortfalls.end());
    EXPECT_EQ(found->input, GetParam().input);
    EXPECT_TRUE(std::isfinite(found->bound));
    EXPECT_TRUE(std::isfinite(found->best));
    EXPECT_NE(found->best, found->bound);
    if (found->kind == CheckKind::CapacitorVoltage || found->kind == CheckKind::ChokeCurrent) {
        // A rating: what the part would need, with the margin, above what it could have.
        ASSERT_TRUE(found->needed && found->allowed);
        // The margin is 10 %: if the nearest candidate puts 400 V on a capacitor, the part needs
        // 440 V.
        EXPECT_DOUBLE_EQ(*found->needed, found->best * 1.1);
        EXPECT_EQ(*found->allowed, found->bound);
        EXPECT_GT(*found->needed, *found->allowed);
    }
}

const InfeasibleCase kInfeasibleCases[] = {
    {"VoltageAboveTheLargestWinding",
     [](SynthesisTargets& t) {
         // The low edge of the window is 480 - 5 = 475 V, and that is the bound the report should
         // measure against.
         t.nodes[0].voltage = 480.0;
         t.nodes[0].tolerance = 5.0;
     },
     "B1", CheckKind::NodeVoltageLow, SynthesisInput::Transformers},
    {"VoltageBelowTheSmallestWinding",
     [](SynthesisTargets& t) {
         // The voltage targets come from a 350 V winding, so with only these two on offer the
         // first node sits above its window.
         t.transformers.parts = {winding("T450", 450.0, 60.0), winding("T475", 475.0, 60.0)};
     },
     "B1", CheckKind::NodeVoltageHigh, SynthesisInput::Transformers},
    {"DropLargerThanTheLargestResistor",
     [](SynthesisTargets& t) {
         // B3 must lie 148 to 152 V below B2. The node ends up too high, not too low, because even
         // the largest resistor drops too little at this current.
         t.nodes[2].voltage = *t.nodes[1].voltage - 150.0;
         t.nodes[2].tolerance = 2.0;
     },
     "B3", CheckKind::NodeVoltageHigh, SynthesisInput::Resistors},
    {"RippleBeyondTheLargestCapacitors", [](SynthesisTargets& t) { t.nodes[2].ripple = 1e-7; },
     "B3", CheckKind::NodeRipple, SynthesisInput::Capacitors},
    {"HumBeyondTheLargestCapacitors",
     [](SynthesisTargets& t) {
         t.nodes[0].hum = 1e-6;
         t.nodes[0].rejection = 20.0;
     },
     "B1", CheckKind::NodeHum, SynthesisInput::Capacitors},
    {"CapacitorVoltageSeriesTooLow", [](SynthesisTargets& t) { t.capacitors.voltages = {350.0}; },
     "CB1", CheckKind::CapacitorVoltage, SynthesisInput::CapacitorVoltages},
    {"ResistorPowersTooSmall", [](SynthesisTargets& t) { t.resistors.powers = {0.25}; }, "RB2",
     CheckKind::ResistorDissipation, SynthesisInput::ResistorPowers},
    {"RectifierPeakCurrent", [](SynthesisTargets& t) { t.rectifiers[0].peakCurrent = 0.3; },
     "5U4GB", CheckKind::AnodePeakCurrent, SynthesisInput::Rectifiers},
    {"RectifierLargestFirstCapacitor",
     [](SynthesisTargets& t) { t.rectifiers[0].largestInputCapacitor = 8e-6; }, "5U4GB",
     CheckKind::InputCapacitance, SynthesisInput::Rectifiers},
    {"TransformerCurrentRating",
     [](SynthesisTargets& t) {
         // Every transformer is derated, since the search would otherwise just pick one that still
         // had its rating.
         for (SynthesisTransformer& part : t.transformers.parts) {
             part.ratedCurrent = 0.1;
         }
     },
     "T350", CheckKind::TransformerCurrent, SynthesisInput::Transformers},
    {"ChokeInputBelowCritical",
     [](SynthesisTargets& t) {
         t.input = InputChoice::Choke;
         t.chokes.parts = {{"small", "test", 0.5, 20.0, 0.3}};
         // A choke input gives less voltage from the same winding. The larger windings keep the
         // first node's voltage within reach, which leaves the choke's inductance as the obstacle.
         t.transformers.parts.push_back(winding("T450", 450.0, 60.0));
         t.transformers.parts.push_back(winding("T475", 475.0, 60.0));
     },
     "L0", CheckKind::CriticalInductance, SynthesisInput::Chokes},
    {"ResonanceInTheStagesRange",
     [](SynthesisTargets& t) {
         // 10 H with 10 to 100 uF rings at 5 to 16 Hz, inside the stage's 2 to 20 Hz.
         t.nodes[1].series = SeriesChoice::Choke;
         // The choke has 155 ohms where the known design has 1000, so B2 sits higher than its
         // target. The wide tolerance lets candidates through to the resonance check.
         t.nodes[1].tolerance = 40.0;
         t.nodes[1].clearOf = FrequencyRange{2.0, 20.0};
         t.chokes.parts = {{"159P", "test", 10.0, 155.0, 0.125}};
     },
     "B2", CheckKind::ResonanceClear, SynthesisInput::Chokes},
    {"ChokeCurrentRating",
     [](SynthesisTargets& t) {
         t.nodes[1].series = SeriesChoice::Choke;
         t.nodes[1].tolerance = 40.0;
         // The choke before B2 carries the current of B2 and of B3 behind it, well above a rating
         // of 10 mA.
         t.chokes.parts = {{"159M", "test", 15.0, 256.0, 0.01}};
     },
     "LB2", CheckKind::ChokeCurrent, SynthesisInput::Chokes},
};

INSTANTIATE_TEST_SUITE_P(Targets, SynthesisInfeasible, testing::ValuesIn(kInfeasibleCases),
                         [](const testing::TestParamInfo<InfeasibleCase>& param) {
                             return std::string(param.param.name);
                         });

// The simulation has the last word on the order: a candidate it finds failing goes after those
// it confirms, one it could not run after both, each group in the analysis' order.
TEST(SynthesisSearch, RanksByWhatTheSimulationFound) {
    const SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    // This run without simulation fixes the analysis' order, which the simulated runs below are
    // compared with. The references to its first two candidates need it to stay alive and
    // unchanged.
    const SynthesisResult analysed = runSynthesis(targets, {});
    ASSERT_EQ(analysed.candidates.size(), 5U);
    const CandidateParts& first = analysed.candidates[0].parts;
    const CandidateParts& second = analysed.candidates[1].parts;
    std::size_t calls = 0;
    // A stand-in for the engine: the analysis' own numbers, the first candidate's ripple at B3
    // doubled past its target, the second not run.
    const SimulationConfirm simulate = [&](const SynthesisTargets& t, const CandidateParts& parts,
                                           const SupplyCircuit&,
                                           const std::stop_token&) -> std::optional<ChainNumbers> {
        ++calls;
        // The callback gets no rank, so it recognises a candidate by its parts. An empty result
        // means that the simulation did not run, as opposed to running and finding a failure.
        if (sameParts(parts, second)) {
            return std::nullopt;
        }
        ChainNumbers numbers = confirmByAnalysis(t, parts).numbers[0];
        if (sameParts(parts, first)) {
            numbers.peakToPeak[2] = 2.0 * *t.nodes[2].ripple;
        }
        return numbers;
    };
    const SynthesisResult result = runSynthesis(targets, {}, oneAtATime(simulate));
    // Only the candidates that will be returned are simulated, once each, and not every survivor
    // of the screen.
    EXPECT_EQ(calls, 5U);
    ASSERT_EQ(result.candidates.size(), 5U);
    for (std::size_t i = 0; i < 3; ++i) {
        // Numbered by the analysis' order, the result should read 2, 3, 4, 0, 1: the confirmed
        // ones move up by two, then the failing one, then the one not run.
        EXPECT_TRUE(sameParts(result.candidates[i].parts, analysed.candidates[i + 2].parts)) << i;
        EXPECT_TRUE(result.candidates[i].simulated->meets);
    }
    EXPECT_TRUE(sameParts(result.candidates[3].parts, first));
    EXPECT_TRUE(result.candidates[3].simulated->ran);
    EXPECT_FALSE(result.candidates[3].simulated->meets);
    const std::vector<CandidateCheck>& checks = result.candidates[3].simulated->checks;
    const auto ripple = std::find_if(checks.begin(), checks.end(), [](const CandidateCheck& c) {
        return c.kind == CheckKind::NodeRipple && c.where == "B3";
    });
    ASSERT_NE(ripple, checks.end());
    EXPECT_FALSE(ripple->met);
    // Headroom is the limit over the value found, less one. A ripple of twice its limit gives 1/2
    // - 1 = -0.5.
    EXPECT_DOUBLE_EQ(ripple->headroom, -0.5);
    EXPECT_TRUE(sameParts(result.candidates[4].parts, second));
    EXPECT_FALSE(result.candidates[4].simulated->ran);

    // A pool that runs the jobs in another order gives each candidate its own run.
    std::size_t finished = 0;
    const SimulationBatch backwards = [&](const std::vector<SimulationJob>& jobs,
                                          const std::function<void()>& done,
                                          const std::stop_token& token) {
        std::vector<std::optional<ChainNumbers>> runs(jobs.size());
        // The index is tested before it is lowered, so five jobs run as 4, 3, 2, 1, 0 and the
        // unsigned counter does not wrap inside the loop. Each run is stored at its job's index,
        // which is the rule a batch must keep whatever order it works in.
        for (std::size_t i = jobs.size(); i-- > 0;) {
            runs[i] = simulate(jobs[i].targets, jobs[i].parts, jobs[i].circuit, token);
            // Each finished job has to be reported through this callback, as the simulating
            // phase's progress counts them.
            done();
        }
        return runs;
    };
    const SynthesisResult pooled =
        runSynthesis(targets, {}, backwards, [&](const SynthesisProgress& p) {
            // The same progress callback also serves the earlier phases, whose counts must not
            // overwrite this one.
            if (p.phase == SynthesisPhase::Simulating) {
                finished = p.done;
            }
        });
    EXPECT_EQ(finished, 5U);
    ASSERT_EQ(pooled.candidates.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(sameParts(pooled.candidates[i].parts, result.candidates[i].parts)) << i;
        EXPECT_EQ(pooled.candidates[i].simulated->meets, result.candidates[i].simulated->meets);
    }
}

// Each measure of the known design, from its parts: 600 V capacitors (the crest of 2 x 350 V,
// 495 V, with 10 % is above 500 V), no choke, three capacitors and two resistors.
TEST(SynthesisMeasures, OfTheKnownDesign) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    targets.minimise = {SynthesisMeasure::CapacitorEnergy, SynthesisMeasure::ChokeEnergy,
                        SynthesisMeasure::TransformerVoltAmperes, SynthesisMeasure::PartCount};
    const SynthesisCandidate c = confirmByAnalysis(targets, knownThreeNodes());
    // The known design names no capacitor voltages; the analysis chooses them and returns them
    // with the parts.
    EXPECT_EQ(c.parts.capacitorVoltage, (std::vector<double>{600.0, 600.0, 600.0}));
    // That is half of 102 uF times 600 V squared, or 18.36 J. The capacitors' rated voltage counts
    // here, not the voltage they run at.
    EXPECT_DOUBLE_EQ(c.measures[0], 0.5 * (33e-6 + 47e-6 + 22e-6) * 600.0 * 600.0);
    EXPECT_EQ(c.measures[1], 0.0);
    EXPECT_DOUBLE_EQ(c.measures[2], 2.0 * 350.0 * c.numbers[0].rmsAnodeCurrent);
    // Three capacitors and two resistors make five. The transformer and the rectifier are not
    // counted, and neither is the empty first series entry.
    EXPECT_EQ(c.measures[3], 5.0);
    // A choke in place of the first resistor counts its L I^2 at its rated current.
    targets.nodes[1].series = SeriesChoice::Choke;
    CandidateParts parts = knownThreeNodes();
    parts.series[1] = choke(10.0, 155.0, 0.125, "159P");
    // The product is 10 x 0.125 x 0.125 = 0.15625, without the factor of one half that the
    // capacitors' energy has.
    EXPECT_DOUBLE_EQ(confirmByAnalysis(targets, parts).measures[1], 10.0 * 0.125 * 0.125);
}

// A filter section the search may add: left out where the targets do without it and the
// measure counts parts, kept where only it brings the last node's ripple down far enough. E6
// values keep the four-node layout's space small.
TEST(SynthesisSearch, ChoosesTheNumberOfSections) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    targets.capacitors.series = ESeries::E6;
    targets.resistors.series = ESeries::E6;
    NodeTarget filter;
    filter.node = "F1";
    filter.optional = true;
    SynthesisTargets withFilter = targets;
    // The nodes now run B1, F1, B2, B3, so B3 moves from index 2 to index 3. Later edits to the
    // filtered targets must use the new index.
    withFilter.nodes.insert(withFilter.nodes.begin() + 1, filter);

    withFilter.minimise = {SynthesisMeasure::PartCount};
    const SynthesisResult loose = runSynthesis(withFilter, {});
    ASSERT_FALSE(loose.candidates.empty());
    // Sections are indices into the target nodes, so a missing 1 means that F1 was left out.
    // Adding it would cost one more capacitor and one more series part.
    EXPECT_EQ(loose.candidates.front().sections, (std::vector<std::size_t>{0, 2, 3}));
    // Three nodes make three capacitors and two series parts, five in all. With the filter there
    // are four and three, which gives the seven expected further down.
    EXPECT_EQ(loose.candidates.front().circuit.chain.size(), 5U);

    // The least ripple three nodes reach at B3, from what the search says cannot be met.
    SynthesisTargets tight = targets;
    // No three-node design can reach this ripple, so the search is forced to report the best it
    // found, which is the figure wanted here.
    tight.nodes[2].ripple = 1e-9;
    const SynthesisResult three = runSynthesis(tight, {});
    const auto ripple =
        std::find_if(three.shortfalls.begin(), three.shortfalls.end(),
                     [](const Shortfall& s) { return s.kind == CheckKind::NodeRipple; });
    ASSERT_NE(ripple, three.shortfalls.end());
    // At a fifth of that best the three-node layout cannot pass: if it reached 5 mV, the limit
    // becomes 1 mV. Each candidate must then include F1.
    withFilter.nodes[3].ripple = ripple->best / 5.0;
    withFilter.minimise = {SynthesisMeasure::CapacitorEnergy};
    const SynthesisResult four = runSynthesis(withFilter, {});
    ASSERT_FALSE(four.candidates.empty());
    for (const SynthesisCandidate& c : four.candidates) {
        EXPECT_EQ(c.sections, (std::vector<std::size_t>{0, 1, 2, 3}));
        EXPECT_TRUE(c.meets);
        ASSERT_NE(c.circuit.chain.size(), 0U);
        EXPECT_EQ(c.circuit.chain.size(), 7U);
    }
}

// Two checks each met by some candidate but never by one: the closest candidate's failures,
// marked as met only apart.
TEST(SynthesisInfeasible, TellsWhatCannotBeMetTogether) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    targets.transformers.parts = {winding("T350", 350.0, 60.0)};
    // The window is widened so that B1's voltage does not decide the outcome when the first
    // capacitor changes.
    targets.nodes[0].tolerance = 40.0;
    // B1's ripple as 68 uF leaves it, where the rectifier allows at most 47 uF.
    CandidateParts large = knownThreeNodes();
    large.capacitance[0] = 68e-6;
    // The 1 % of room lets 68 uF pass its own ripple. Ripple falls roughly as capacitance rises,
    // so 47 uF leaves about 68/47, or 1.45 times as much, and fails, while 68 uF breaks the
    // rectifier's limit.
    targets.nodes[0].ripple = 1.01 * confirmByAnalysis(targets, large).numbers[0].peakToPeak[0];
    targets.rectifiers[0].largestInputCapacitor = 47e-6;
    const SynthesisResult result = runSynthesis(targets, {});
    EXPECT_TRUE(result.candidates.empty());
    ASSERT_FALSE(result.shortfalls.empty());
    // The closest candidate fails one of the two, and whatever else comes with it (a smaller
    // first capacitor leaves more ripple at every node).
    for (const Shortfall& s : result.shortfalls) {
        EXPECT_TRUE(s.jointly);
    }
    EXPECT_TRUE(
        std::any_of(result.shortfalls.begin(), result.shortfalls.end(), [](const Shortfall& s) {
            return (s.kind == CheckKind::NodeRipple && s.where == "B1") ||
                   (s.kind == CheckKind::InputCapacitance && s.where == "5U4GB");
        }));
}

// A first node whose window lies between two windings: one side is met by the smaller, the
// other by the larger, no winding meets both, and no candidate gets past the first node.
TEST(SynthesisInfeasible, TellsOfAWindowBetweenTheWindings) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    targets.transformers.parts = {winding("T325", 325.0, 60.0), winding("T375", 375.0, 60.0)};
    // The target comes from a 350 V winding, midway between the two on offer. A window of only 2 V
    // to each side keeps both of them out.
    targets.nodes[0].tolerance = 2.0;
    const SynthesisResult result = runSynthesis(targets, {});
    // Candidates are counted only once they get past the first node, so the count stays at zero
    // although both windings were tried.
    EXPECT_EQ(result.screened, 0U);
    ASSERT_EQ(result.shortfalls.size(), 1U);
    const Shortfall& s = result.shortfalls.front();
    EXPECT_TRUE(s.jointly);
    EXPECT_EQ(s.where, "B1");
    // Either side is accepted, since which winding comes nearer depends on the rectifier's drop.
    EXPECT_TRUE(s.kind == CheckKind::NodeVoltageLow || s.kind == CheckKind::NodeVoltageHigh);
    EXPECT_EQ(s.input, SynthesisInput::Transformers);
    EXPECT_GT(std::abs(s.best - s.bound), 0.0);
}

// The issue's own example: a first node above what the largest winding gives says how large a
// winding it would need.
TEST(SynthesisInfeasible, TellsTheWindingTheFirstNodeNeeds) {
    SynthesisTargets targets = targetsFromKnown(threeNodeTargets(), knownThreeNodes());
    targets.nodes[0].voltage = 430.0;
    targets.nodes[0].tolerance = 5.0;
    const SynthesisResult result = runSynthesis(targets, {});
    ASSERT_FALSE(result.shortfalls.empty());
    const Shortfall& s = result.shortfalls.front();
    EXPECT_EQ(s.kind, CheckKind::NodeVoltageLow);
    EXPECT_EQ(s.where, "B1");
    // The bound is the low edge of the window, 430 - 5 V. Both numbers are exact as doubles, so
    // plain equality holds.
    EXPECT_EQ(s.bound, 425.0);
    ASSERT_TRUE(s.allowed.has_value());
    // What is allowed is the largest winding on offer, in volts for each half, the same unit as
    // what is needed.
    EXPECT_EQ(*s.allowed, 375.0);
    ASSERT_TRUE(s.needed.has_value());
    EXPECT_GT(*s.needed, 375.0);
    // The winding it names does give the bound with the nearest candidate's parts.
    CandidateParts parts = knownThreeNodes();
    parts.halfWindingVoltage = *s.needed;
    // The nearest candidate has the largest first capacitor, as that holds the voltage closest to
    // the crest. With the known design's 33 uF the same winding would give less than the bound.
    parts.capacitance[0] = 100e-6;
    const SynthesisCandidate check = confirmByAnalysis(targets, parts);
    // The winding is fed back through the full analysis, which must land within half a volt of the
    // bound. This checks the suggestion itself and not only that it exceeds 375 V.
    EXPECT_NEAR(check.numbers[0].dc[0], 425.0, 0.5);
}

}  // namespace
}  // namespace kivet
