// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "synthesis_test_targets.h"

namespace kivet {
namespace {

// Follows a supply search from the text a user types to the result that is kept. Entries are
// checked against the parts on offer, read into targets in base units, validated, searched, and
// the result is stored with names in place of references to the offer. The check reports problems
// by field and leaves the typed text alone. The same small offer serves these steps throughout, so
// a part is known or unknown depending on what is listed here. The names of the enum values are
// tested for reading back to the same value.
SynthesisOffer offer() {
    SynthesisOffer o;
    o.rectifiers = {rectifier5Y3GT(), rectifier5U4GB()};
    o.chokes = {{"159P", "test", 10.0, 155.0, 0.125}};
    o.transformers = {winding("T350", 350.0, 60.0)};
    return o;
}

TEST(SynthesisEntries, TheStartEntriesReadInTheWindowsUnits) {
    const SynthesisEntries entries;
    EXPECT_TRUE(entryProblems(entries, offer()).empty());
    const SynthesisTargets t = readTargets(entries, offer());
    // Stops the test before the indexing below if a node is missing.
    ASSERT_EQ(t.nodes.size(), 3U);
    EXPECT_EQ(t.nodes[0].node, "B1");
    EXPECT_EQ(t.nodes[0].voltage, 420.0);
    EXPECT_DOUBLE_EQ(t.nodes[0].current, 0.120);  // typed in mA
    EXPECT_DOUBLE_EQ(*t.nodes[1].ripple, 0.5);    // typed in mV
    EXPECT_FALSE(t.nodes[0].hum.has_value());     // empty: no target
    EXPECT_FALSE(t.nodes[0].clearOf.has_value());
    // The offer has two rectifiers, but only the one named in the entries becomes a target.
    ASSERT_EQ(t.rectifiers.size(), 1U);
    EXPECT_EQ(t.rectifiers[0].name, "5U4GB");
    EXPECT_DOUBLE_EQ(t.capacitors.lowest, 10e-6);  // typed in µF
    EXPECT_EQ(t.capacitors.voltages, (std::vector<double>{350, 450, 500, 600}));
    EXPECT_TRUE(t.chokes.parts.empty());
    EXPECT_FALSE(t.chokes.free.has_value());
    // Parts from the offer and a free range are separate choices: the start entries leave the
    // chokes with neither, while the windings have a free range. The assertion protects the
    // dereference that follows.
    ASSERT_TRUE(t.transformers.free.has_value());
    EXPECT_EQ(t.transformers.free->step, 25.0);
    EXPECT_DOUBLE_EQ(t.margins.rating, 0.10);  // typed in %
}

TEST(SynthesisEntries, PartsAreTakenInTheOffersOrder) {
    SynthesisEntries entries;
    // Named in the reverse of the offer's order, so a reading that followed the entries would
    // fail.
    entries.rectifiers = {"5U4GB", "5Y3GT"};
    const SynthesisTargets t = readTargets(entries, offer());
    ASSERT_EQ(t.rectifiers.size(), 2U);
    EXPECT_EQ(t.rectifiers[0].name, "5Y3GT");
    EXPECT_EQ(t.rectifiers[1].name, "5U4GB");
}

// The edit is applied to fresh start entries, so each case has one fault of its own. The name
// becomes part of the test's name, which GoogleTest limits to letters, digits and underscores, and
// must be unique in the table.
struct EntryCase {
    const char* name;
    std::function<void(SynthesisEntries&)> edit;
    SynthesisProblem expected;
};

// The first text ends in the letter O, not a zero: a reading that stopped at 38 would take it for
// a number. Each expected problem names the field and, where there is one, the node or part;
// fields that belong to the whole search leave that name empty.
const EntryCase kEntryCases[] = {
    {"VoltageNoNumber",
     [](SynthesisEntries& e) { e.nodes[1].voltage = "38O"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::Voltage, "B2"}},
    {"CommaDecimal",
     [](SynthesisEntries& e) { e.nodes[0].tolerance = "0,5"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::Tolerance, "B1"}},
    {"BlankNameStillTrimmed",
     [](SynthesisEntries& e) { e.nodes[2].name = " B2 "; },
     {SynthesisProblemKind::DuplicateName, SynthesisField::NodeName, "B2"}},
    {"OptionalWithAVoltage",
     [](SynthesisEntries& e) { e.nodes[1].optional = true; },
     {SynthesisProblemKind::CannotBeLeftOut, SynthesisField::Optional, "B2"}},
    {"OneEndOfTheRangeOnly",
     [](SynthesisEntries& e) { e.nodes[0].clearFrom = "20"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::ClearOf, "B1"}},
    {"CapacitorRangeEmpty",
     [](SynthesisEntries& e) { e.capacitorHighest = ""; },
     {SynthesisProblemKind::NotFinite, SynthesisField::CapacitorRange, ""}},
    {"VoltageListWord",
     [](SynthesisEntries& e) { e.capacitorVoltages = "350 much"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::CapacitorVoltages, ""}},
    {"NoRectifier",
     [](SynthesisEntries& e) { e.rectifiers.clear(); },
     {SynthesisProblemKind::NoneAllowed, SynthesisField::Rectifiers, ""}},
    {"RectifierNotOffered",
     [](SynthesisEntries& e) { e.rectifiers.push_back("GZ37"); },
     {SynthesisProblemKind::NotOffered, SynthesisField::Rectifiers, "GZ37"}},
    {"ChokeNotOffered",
     [](SynthesisEntries& e) {
         // 159P is on offer, so the problem must name X1 and not the first choke of the list.
         e.chokes = {"159P", "X1"};
     },
     {SynthesisProblemKind::NotOffered, SynthesisField::ChokeParts, "X1"}},
    {"TransformerNotOffered",
     [](SynthesisEntries& e) { e.transformers = {"T999"}; },
     {SynthesisProblemKind::NotOffered, SynthesisField::Transformers, "T999"}},
    {"WindingStepNoNumber",
     [](SynthesisEntries& e) { e.windingStep = "x"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::FreeWindingRange, ""}},
    {"MarginNoNumber",
     [](SynthesisEntries& e) { e.ratingMargin = "ten"; },
     {SynthesisProblemKind::NotFinite, SynthesisField::Margins, ""}},
};

class SynthesisEntryProblems : public testing::TestWithParam<EntryCase> {};

TEST_P(SynthesisEntryProblems, NameTheFieldAndKeepTheText) {
    SynthesisEntries entries;
    GetParam().edit(entries);
    // Copied after the edit, so the comparison at the end shows that the check neither trims nor
    // corrects the faulty text.
    const SynthesisEntries typed = entries;
    const std::vector<SynthesisProblem> problems = entryProblems(entries, offer());
    // Looks for the expected problem among all those reported, so a further problem caused by the
    // same edit does not fail the case.
    EXPECT_NE(std::find(problems.begin(), problems.end(), GetParam().expected), problems.end())
        << problems.size() << " problems";
    EXPECT_EQ(entries, typed);
}

INSTANTIATE_TEST_SUITE_P(Entries, SynthesisEntryProblems, testing::ValuesIn(kEntryCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(SynthesisEntries, ListsSplitAtBlanksCommasAndSemicolons) {
    // Neighbouring separators count as one: the semicolon with its blank and the double blank give
    // no empty items between the numbers. Because a comma separates here, a list cannot hold a
    // decimal comma.
    EXPECT_EQ(entryList("350; 450,500  600"), (std::vector<double>{350, 450, 500, 600}));
    EXPECT_TRUE(entryList("  ").empty());
    // The word keeps its place as NaN, giving 0.5, NaN, 2, so the caller can tell that something
    // was typed there that is no number.
    const std::vector<double> wrong = entryList("0.5 x 2");
    ASSERT_EQ(wrong.size(), 3U);
    EXPECT_TRUE(std::isnan(wrong[1]));
}

TEST(SynthesisEntries, AKeptSearchNamesItsNodesAndRectifier) {
    const SynthesisEntries entries = twoNodeEntries();
    const SynthesisOffer parts = offer();
    const SynthesisTargets targets = readTargets(entries, parts);
    // The search is only started on targets that pass validation.
    ASSERT_TRUE(validateTargets(targets).empty());
    SynthesisOptions options;
    options.workers = 2;
    const SynthesisResult result = runSynthesis(targets, options);
    // An empty result would make the calls to front() below undefined.
    ASSERT_FALSE(result.candidates.empty());
    const SynthesisFound found = keepResult(entries, targets, result);
    // The entries are kept with the result, so it stays clear which search the candidates came
    // from.
    EXPECT_EQ(found.searched, entries);
    EXPECT_EQ(found.screened, result.screened);
    ASSERT_EQ(found.candidates.size(), result.candidates.size());
    const KeptCandidate& best = found.candidates.front();
    // The candidate carries the names themselves, so it can be shown without the targets or the
    // offer at hand.
    EXPECT_EQ(best.nodes, (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(best.rectifier, "5U4GB");
    EXPECT_EQ(best.circuit, result.candidates.front().circuit);
    EXPECT_EQ(best.dc, result.candidates.front().numbers.front().dc);
    // No simulation was asked for: none is claimed.
    EXPECT_EQ(best.simulated, SimulatedOutcome::NotRun);
    // Keeping a result does not apply a candidate; that field stays empty.
    EXPECT_FALSE(found.applied.has_value());
}

TEST(SynthesisEntries, EveryEnumValueHasANameThatReadsBack) {
    // The values are listed by hand, so a new enumerator is only tested once it is added here.
    for (const CheckKind kind :
         {CheckKind::NodeVoltageLow, CheckKind::NodeVoltageHigh, CheckKind::NodeRipple,
          CheckKind::NodeHum, CheckKind::ResonanceClear, CheckKind::CapacitorVoltage,
          CheckKind::ResistorDissipation, CheckKind::ChokeCurrent, CheckKind::CriticalInductance,
          CheckKind::AnodeReverseVoltage, CheckKind::AnodePeakCurrent,
          CheckKind::RectifierDcCurrent, CheckKind::InputCapacitance, CheckKind::SupplyResistance,
          CheckKind::TransformerCurrent, CheckKind::TransformerVoltAmperes}) {
        const char* name = checkKindName(kind);
        // Checked before the name is read back; the number is printed because there is no name to
        // show when this fails.
        ASSERT_NE(name, nullptr) << static_cast<int>(kind);
        EXPECT_EQ(checkKindByName(name), kind);
    }
    for (const SynthesisInput input :
         {SynthesisInput::Transformers, SynthesisInput::Rectifiers, SynthesisInput::Capacitors,
          SynthesisInput::CapacitorVoltages, SynthesisInput::Resistors,
          SynthesisInput::ResistorPowers, SynthesisInput::Chokes}) {
        ASSERT_NE(synthesisInputName(input), nullptr);
        EXPECT_EQ(synthesisInputByName(synthesisInputName(input)), input);
    }
    // The enumerator's own spelling is not the name in use, and an unknown name gives an empty
    // result, not a default kind.
    EXPECT_FALSE(checkKindByName("NodeVoltageLow").has_value());  // names are case-exact
}

}  // namespace
}  // namespace kivet
