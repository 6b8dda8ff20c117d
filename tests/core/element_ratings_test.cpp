// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/element_ratings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ratings/rating_check.h"
#include "supply/circuit_analysis.h"
#include "supply/seed_circuit.h"
#include "supply_test_chains.h"

namespace kivet {
namespace {

// Checks how ratings are laid out for a circuit's elements, carried over a chain edit, judged
// against stresses and filled from the seed window's flat ratings. A circuit goes through
// ratingsOf, which gives an ordered list of empty slots keyed by stress kind and element name;
// setText fills a slot that is already there, so the slots come first. checkElementRatings then
// joins circuit, slots and stresses into result lines, and supplyLimitsOf turns the same slots
// into a map of limits. Rectifier slots have an empty name, but their lines and limits can name
// the anodes "A" and "B". The last test feeds circuitStresses directly with made-up runs.
std::vector<StressKey> keys(const ElementRatings& ratings) {
    std::vector<StressKey> out;
    for (const ElementRating& r : ratings.ratings) {
        out.push_back(r.key);
    }
    return out;
}

// Matches on the line's `where`, not on the name in the rating's key, because the two differ for
// per-anode lines: the key's name is empty while `where` is "A" or "B". The first match wins, and
// nullptr means no line fits. The pointer refers into `lines`, so the caller has to keep that
// vector alive while using it.
const RatingLine* lineOf(const std::vector<RatingLine>& lines, StressKind kind,
                         const std::string& where) {
    for (const RatingLine& line : lines) {
        if (line.rating.kind == kind && line.where == where) {
            return &line;
        }
    }
    return nullptr;
}

// The keys are compared as whole vectors, so order counts as well as content: chain elements
// first, in chain order, then the rectifier's rows, then the transformer's. A swapped, repeated or
// additional slot fails just as a lacking one does.
TEST(ElementRatings, EachCircuitGetsTheRatingsOfItsElements) {
    const SupplyCircuit seed = seedCircuit(DesignState{}, RectifierModel{}, HalfWinding{});
    SupplyCircuit withHeaters = capacitorInputTwoNodes();
    // The heater winding is what brings in the TransformerVoltAmperes row. The same chain without
    // it, as used in the line-by-line test below, ends at TransformerRmsCurrent.
    withHeaters.transformer.heaters = {{"6.3V", 6.3, 4.0}};
    struct Case {
        const char* name;
        SupplyCircuit circuit;
        std::vector<StressKey> expected;
    };
    // The two circuits differ at the input too: the chain that opens with capacitor C1 gets
    // InputCapacitance and AnodeSupplyResistance rows, while the seed, with its choke, gets
    // neither.
    const std::vector<Case> cases = {
        {"seed",
         seed,
         {{StressKind::ResistorDissipation, "RS"},
          {StressKind::ChokeDcCurrent, "LCH"},
          {StressKind::ChokePeakCurrent, "LCH"},
          {StressKind::CapacitorVoltage, "COUT"},
          {StressKind::CapacitorRippleCurrent, "COUT"},
          {StressKind::AnodeReverseVoltage, ""},
          {StressKind::AnodePeakCurrent, ""},
          {StressKind::AnodeAverageCurrent, ""},
          {StressKind::AnodeSurgeCurrent, ""},
          {StressKind::RectifierDcCurrent, ""},
          {StressKind::AnodeAcVoltage, ""},
          {StressKind::TransformerRmsCurrent, ""}}},
        {"C1-L1-C2-R1-C3, heaters",
         withHeaters,
         {{StressKind::CapacitorVoltage, "C1"},
          {StressKind::CapacitorRippleCurrent, "C1"},
          {StressKind::ChokeDcCurrent, "L1"},
          {StressKind::ChokePeakCurrent, "L1"},
          {StressKind::CapacitorVoltage, "C2"},
          {StressKind::CapacitorRippleCurrent, "C2"},
          {StressKind::ResistorDissipation, "R1"},
          {StressKind::CapacitorVoltage, "C3"},
          {StressKind::CapacitorRippleCurrent, "C3"},
          {StressKind::AnodeReverseVoltage, ""},
          {StressKind::AnodePeakCurrent, ""},
          {StressKind::AnodeAverageCurrent, ""},
          {StressKind::AnodeSurgeCurrent, ""},
          {StressKind::RectifierDcCurrent, ""},
          {StressKind::AnodeAcVoltage, ""},
          {StressKind::InputCapacitance, ""},
          {StressKind::AnodeSupplyResistance, ""},
          {StressKind::TransformerRmsCurrent, ""},
          {StressKind::TransformerVoltAmperes, ""}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys(ratingsOf(c.circuit)), c.expected) << c.name;
    }
}

TEST(ElementRatings, AChainEditKeepsTheRatingsOfTheElementsThatStay) {
    SupplyCircuit circuit = capacitorInputTwoNodes();
    ElementRatings ratings = ratingsOf(circuit);
    // All four members are filled in, so the equality check after the edit shows that the whole
    // source is carried over and not just the part's name.
    const RatingSource from{"GZ37", PresetOrigin::Shipped, "https://example.org/gz37", 325.0};
    ASSERT_TRUE(ratings.setText({StressKind::CapacitorVoltage, "C2"}, "450.0"));
    ASSERT_TRUE(ratings.setText({StressKind::InputCapacitance, ""}, "4", from));
    ASSERT_TRUE(ratings.setText({StressKind::ResistorDissipation, "R1"}, "2"));
    // No C9 is in the chain, so there is no slot for this key. setText reports false instead of
    // adding one, which keeps the slots equal to what ratingsOf found in the circuit.
    EXPECT_FALSE(ratings.setText({StressKind::CapacitorVoltage, "C9"}, "1"));

    // R1 and C3 go; the first capacitor stays, so its rating with its source stays too.
    circuit.chain.resize(3);
    circuit.loads.pop_back();
    // Passing the old ratings as second argument carries texts over by key. Of C1, L1, C2, R1 and
    // C3 the first three remain, so C2 keeps its "450.0" while the "2" typed for R1 has no slot to
    // land in and is dropped.
    const ElementRatings kept = ratingsOf(circuit, ratings);
    ASSERT_NE(kept.find({StressKind::CapacitorVoltage, "C2"}), nullptr);
    // The text is kept as typed, trailing zero included, and value() gives the number it stands
    // for.
    EXPECT_EQ(kept.find({StressKind::CapacitorVoltage, "C2"})->text, "450.0");
    EXPECT_EQ(kept.find({StressKind::CapacitorVoltage, "C2"})->value(), 450.0);
    EXPECT_EQ(kept.find({StressKind::InputCapacitance, ""})->from, from);
    EXPECT_EQ(kept.find({StressKind::ResistorDissipation, "R1"}), nullptr);

    // A text typed over a preset's value is the user's own.
    ElementRatings typed = kept;
    typed.setText({StressKind::InputCapacitance, ""}, "5");
    EXPECT_FALSE(typed.find({StressKind::InputCapacitance, ""})->from);
}

// Every line's stress is the one the stresses hold under the circuit's own names: the estimate of
// a chain that is not the seed's, rated line by line.
TEST(ElementRatings, EveryElementIsJudgedByItsOwnStresses) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const SupplyAnalysis estimate = analyseSupply(circuit);
    // This has to hold before the stresses are read: the expected table looks elements and anodes
    // up with at(), which throws for a name that is not there.
    ASSERT_TRUE(estimate.problems.empty());
    const CircuitStresses& s = estimate.stresses;
    const ElementRatings ratings = ratingsOf(circuit);
    const std::vector<RatingLine> lines =
        checkElementRatings(circuit, ratings, s, StressSource::Formula);

    // `where` is the element or anode the line speaks of, empty for the circuit as a whole. An
    // empty `value` means that the line must be present but without a stress.
    struct Expected {
        StressKind kind;
        std::string where;
        std::optional<double> value;
    };
    // The entries stand in the order the lines must come out, since they are compared by index.
    // The circuit has 18 slots, and five of them (reverse voltage, peak, average and surge
    // current, supply resistance) each give one line per anode, which makes 23 lines.
    const std::vector<Expected> expected = {
        {StressKind::CapacitorVoltage, "C1", s.elements.at("C1").highestVoltage},
        {StressKind::CapacitorRippleCurrent, "C1", s.elements.at("C1").rippleCurrent},
        {StressKind::ChokeDcCurrent, "L1", s.elements.at("L1").dcCurrent},
        {StressKind::ChokePeakCurrent, "L1", s.elements.at("L1").peakCurrent},
        {StressKind::CapacitorVoltage, "C2", s.elements.at("C2").highestVoltage},
        {StressKind::CapacitorRippleCurrent, "C2", s.elements.at("C2").rippleCurrent},
        {StressKind::ResistorDissipation, "R1", s.elements.at("R1").dissipation},
        {StressKind::CapacitorVoltage, "C3", s.elements.at("C3").highestVoltage},
        {StressKind::CapacitorRippleCurrent, "C3", s.elements.at("C3").rippleCurrent},
        {StressKind::AnodeReverseVoltage, "A", s.anodes.at("A").reverseVoltage},
        {StressKind::AnodeReverseVoltage, "B", s.anodes.at("B").reverseVoltage},
        {StressKind::AnodePeakCurrent, "A", s.anodes.at("A").peakCurrent},
        {StressKind::AnodePeakCurrent, "B", s.anodes.at("B").peakCurrent},
        {StressKind::AnodeAverageCurrent, "A", s.anodes.at("A").averageCurrent},
        {StressKind::AnodeAverageCurrent, "B", s.anodes.at("B").averageCurrent},
        // The estimate gives no surge.
        {StressKind::AnodeSurgeCurrent, "A", std::nullopt},
        {StressKind::AnodeSurgeCurrent, "B", std::nullopt},
        {StressKind::RectifierDcCurrent, "", estimate.rectifier.dcCurrent},
        {StressKind::AnodeAcVoltage, "", 360.0},
        {StressKind::InputCapacitance, "", 40.0},
        // 70 ohm of the half-winding, nothing else before C1.
        {StressKind::AnodeSupplyResistance, "A", 70.0},
        {StressKind::AnodeSupplyResistance, "B", 70.0},
        {StressKind::TransformerRmsCurrent, "", s.transformer.rmsCurrent},
    };
    // Fatal on purpose: the loop runs over `lines` and indexes `expected` with the same number, so
    // unequal sizes would read past the end.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rating.kind, expected[i].kind) << i;
        EXPECT_EQ(lines[i].where, expected[i].where) << i;
        // Both optionals must agree before either is dereferenced below.
        ASSERT_EQ(lines[i].value.has_value(), expected[i].value.has_value()) << i;
        if (expected[i].value) {
            EXPECT_DOUBLE_EQ(*lines[i].value, *expected[i].value) << i;
        }
        // No text was set in any slot, so there is no limit to judge by. The stress is still
        // reported, which shows that a line's value does not depend on its rating.
        EXPECT_EQ(lines[i].verdict, Verdict::NotChecked) << i;
    }
    // The three capacitors do not all take one voltage, so a line read from the wrong element
    // shows.
    EXPECT_NE(*s.elements.at("C1").rippleCurrent, *s.elements.at("C3").rippleCurrent);
}

TEST(ElementRatings, MarginsAndVerdictsOnBothSidesOfARating) {
    SupplyCircuit circuit = capacitorInputTwoNodes();
    circuit.rectifier.anodeResistance = 30.0;  // 100 ohm per anode with the half-winding
    CircuitStresses stresses;
    // C2 is the only element given a stress, 400 V at its highest. The input capacitance and
    // supply resistance cases work without an entry here because their values come from the
    // circuit itself.
    stresses.elements["C2"] = {ElementKind::ShuntCapacitor, 400.0, 0.1, {}, {}, {}};
    // `where` is kept apart from the key because a rectifier slot is set under an empty name but
    // read back per anode. `margin` is a percentage of the rating, negative once the rating is
    // broken.
    struct Case {
        StressKey key;
        const char* rating;
        const char* where;
        Verdict verdict;
        double margin;
    };
    // For an upper limit the margin is 100 (rating - value) / rating: 400 V against 500 V leaves
    // 20, and 40 uF against 4 uF gives -900. For a lower bound the difference is turned round: 100
    // ohm against 250 ohm gives 100 (100 - 250) / 250 = -60. A value exactly on its rating has
    // margin 0 and counts as Close, not Exceeded. About 5.3 is still Close and 20 is Within, so
    // the border between them lies somewhere in that range.
    const Case cases[] = {
        {{StressKind::CapacitorVoltage, "C2"}, "500", "C2", Verdict::Within, 20.0},
        {{StressKind::CapacitorVoltage, "C2"}, "420", "C2", Verdict::Close, 100.0 * 20 / 420},
        {{StressKind::CapacitorVoltage, "C2"}, "400", "C2", Verdict::Close, 0.0},
        {{StressKind::CapacitorVoltage, "C2"}, "350", "C2", Verdict::Exceeded, -100.0 * 50 / 350},
        // The first capacitor of 40 uF against the largest the rectifier allows.
        {{StressKind::InputCapacitance, ""}, "60", "", Verdict::Within, 100.0 * 20 / 60},
        {{StressKind::InputCapacitance, ""}, "4", "", Verdict::Exceeded, -900.0},
        // 100 ohm per anode against the least it needs: more is the safe side.
        {{StressKind::AnodeSupplyResistance, ""}, "75", "A", Verdict::Within, 100.0 * 25 / 75},
        {{StressKind::AnodeSupplyResistance, ""}, "95", "B", Verdict::Close, 100.0 * 5 / 95},
        {{StressKind::AnodeSupplyResistance, ""}, "250", "A", Verdict::Exceeded, -60.0},
    };
    for (const Case& c : cases) {
        // Fresh slots for each case, so that a rating set by an earlier one cannot take part.
        ElementRatings ratings = ratingsOf(circuit);
        ASSERT_TRUE(ratings.setText(c.key, c.rating));
        const std::vector<RatingLine> lines =
            checkElementRatings(circuit, ratings, stresses, StressSource::Simulation);
        const RatingLine* line = lineOf(lines, c.key.kind, c.where);
        ASSERT_NE(line, nullptr) << c.rating;
        EXPECT_EQ(line->verdict, c.verdict) << c.rating;
        ASSERT_TRUE(line->margin) << c.rating;
        EXPECT_NEAR(*line->margin, c.margin, 1e-9) << c.rating;
        // The source is whatever the caller passed in; the line only hands it on.
        EXPECT_EQ(line->source, StressSource::Simulation);
    }
    // A text that is no rating checks nothing.
    ElementRatings wrong = ratingsOf(circuit);
    // The unit after the number makes the text unreadable as a rating. The line for C2 still
    // appears, but without a limit, even though its stress of 400 V is known.
    wrong.setText({StressKind::CapacitorVoltage, "C2"}, "450 V");
    const std::vector<RatingLine> lines =
        checkElementRatings(circuit, wrong, stresses, StressSource::Simulation);
    const RatingLine* line = lineOf(lines, StressKind::CapacitorVoltage, "C2");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->limit);
    EXPECT_EQ(line->verdict, Verdict::NotChecked);
}

TEST(ElementRatings, TheRectifiersLimitsHoldForEachAnodeInTheCornersLimits) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    ElementRatings ratings = ratingsOf(circuit);
    ratings.setText({StressKind::AnodeReverseVoltage, ""}, "1600");
    ratings.setText({StressKind::CapacitorVoltage, "C1"}, "550");
    ratings.setText({StressKind::AnodeSupplyResistance, ""}, "75");  // a lower bound: left out
    ratings.setText({StressKind::InputCapacitance, ""}, "60");       // the circuit's own value
    const SupplyLimits limits = supplyLimitsOf(circuit, ratings);
    // The whole map is compared, so it also proves that slots left blank add no entry. One reverse
    // voltage rating becomes two entries, one per anode, while C1's keeps its key.
    const std::map<StressKey, double> expected = {
        {{StressKind::AnodeReverseVoltage, "A"}, 1600.0},
        {{StressKind::AnodeReverseVoltage, "B"}, 1600.0},
        {{StressKind::CapacitorVoltage, "C1"}, 550.0},
    };
    EXPECT_EQ(limits.ratings, expected);
}

// The seed window's rows are the lines of the seed's circuit: its flat ratings land on the seed's
// elements, and nothing of the seed is rated twice or left out.
TEST(ElementRatings, TheSeedsFlatRatingsAreItsElementsRatings) {
    PartRatings flat;
    for (const RatingInfo& info : ratingTable()) {
        // Each row gets a text made from its own id, so a rating that lands on the wrong element
        // shows up as a wrong number. Adding 1 keeps an id of 0 from giving "0".
        flat.setText(info.id, std::to_string(static_cast<int>(info.id) + 1));
    }
    const SupplyCircuit seed = seedCircuit(DesignState{}, RectifierModel{}, HalfWinding{});
    const ElementRatings rated = seedElementRatings(flat, seed);
    int mapped = 0;
    for (const RatingInfo& info : ratingTable()) {
        const std::optional<StressKey> key = seedRatingKey(info.id);
        // Rows that are not limits were given a text above as well, but must have no key and so
        // reach no element.
        EXPECT_EQ(key.has_value(), info.limit) << info.key;
        if (key) {
            const ElementRating* rating = rated.find(*key);
            ASSERT_NE(rating, nullptr) << info.key;
            EXPECT_EQ(rating->text, flat.text(info.id)) << info.key;
            ++mapped;
        }
    }
    // Counting the filled slots closes the other direction: a slot filled without a flat row
    // behind it would make `typed` larger than `mapped`.
    int typed = 0;
    for (const ElementRating& rating : rated.ratings) {
        typed += rating.text.empty() ? 0 : 1;
    }
    EXPECT_EQ(typed, mapped);
}

// The file keeps the chosen preset's name, not each value's source: a value that is the preset's
// is given its source again, one typed otherwise is the user's own.
TEST(ElementRatings, TheSeedsRatingsTakenFromItsPresetHaveTheirSource) {
    PresetTable presets;
    RectifierPreset preset;
    preset.part = "5U4GB";
    preset.source = "model header";
    preset.ratings[static_cast<std::size_t>(RatingId::PeakInverseVoltage)] =
        SourcedValue{1550.0, preset.source};
    preset.ratings[static_cast<std::size_t>(RatingId::SurgeCurrent)] =
        SourcedValue{4.6, preset.source};
    // push_back stores a copy, so the preset has to be complete by now.
    presets.presets.push_back(preset);
    PartRatings flat;
    // Three different situations: the reverse voltage equals the preset's 1550, the surge current
    // of 4 differs from its 4.6, and the capacitor voltage is not among the values the preset was
    // given.
    flat.setText(RatingId::PeakInverseVoltage, "1550.0");
    flat.setText(RatingId::SurgeCurrent, "4");
    flat.setText(RatingId::CapacitorVoltage, "450");
    const SupplyCircuit seed = seedCircuit(DesignState{}, RectifierModel{}, HalfWinding{});

    // An equal number is not enough: while no preset is chosen, the value counts as typed by the
    // user.
    EXPECT_FALSE(
        seedElementRatings(flat, seed, &presets).find({StressKind::AnodeReverseVoltage, ""})->from);
    flat.preset = ChosenPreset{"5U4GB", PresetOrigin::Shipped};
    const ElementRatings rated = seedElementRatings(flat, seed, &presets);
    const ElementRating* piv = rated.find({StressKind::AnodeReverseVoltage, ""});
    EXPECT_EQ(piv->text, "1550.0");
    EXPECT_EQ(piv->from,
              (RatingSource{"5U4GB", PresetOrigin::Shipped, "model header", std::nullopt}));
    EXPECT_FALSE(rated.find({StressKind::AnodeSurgeCurrent, ""})->from);
    EXPECT_FALSE(rated.find({StressKind::CapacitorVoltage, kSeedCapacitor})->from);
    // The user's part of the same name is another part.
    flat.preset = ChosenPreset{"5U4GB", PresetOrigin::User};
    EXPECT_FALSE(
        seedElementRatings(flat, seed, &presets).find({StressKind::AnodeReverseVoltage, ""})->from);
}

// A run's rectified current is its anodes' means summed, of the quiescent run alone: the harmonic
// run's mean is the same load's, and the no-load run delivers only the bleeders'.
TEST(ElementRatings, TheRectifiedCurrentIsTheQuiescentRunsAnodesSummed) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    // Builds a run with nothing but its kind and the two anodes' average currents, the third
    // member of each entry. The zeros are figures this test does not look at.
    const auto run = [](SupplyRunKind kind, double a, double b) {
        CircuitMeasurements m;
        m.kind = kind;
        m.anodes = {{"A", 0.0, a, 0.0, 0.0, 0.0}, {"B", 0.0, b, 0.0, 0.0, 0.0}};
        return m;
    };
    // The three runs have clearly different sums, 0.15, 0.4 and 0.001, so taking the wrong run,
    // the largest, or a mix of them could not pass for the quiescent one.
    const CircuitStresses s = circuitStresses(
        circuit, {run(SupplyRunKind::Quiescent, 0.07, 0.08), run(SupplyRunKind::Harmonic, 0.2, 0.2),
                  run(SupplyRunKind::NoLoad, 0.001, 0.0)});
    ASSERT_TRUE(s.rectifiedCurrent);
    EXPECT_DOUBLE_EQ(*s.rectifiedCurrent, 0.07 + 0.08);
    // Without a quiescent run the result is empty, not zero and not the 0.001 of the no-load run.
    EXPECT_FALSE(
        circuitStresses(circuit, {run(SupplyRunKind::NoLoad, 0.001, 0.0)}).rectifiedCurrent);
}

}  // namespace
}  // namespace kivet
