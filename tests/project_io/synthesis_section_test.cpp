// SPDX-License-Identifier: GPL-3.0-or-later
// The design search's section of the .kivet file: the targets as typed and a real search's
// candidates come back bit for bit, a damaged section is refused by the value it names, and
// files of the versions before it open with the search at its start.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "json_path_edit.h"
#include "project/design_sections_qt.h"
#include "project/kivet_file_qt.h"
#include "project/synthesis_section_qt.h"
#include "supply/synthesis_design.h"
#include "synthesis_test_targets.h"

namespace kivet {
namespace {

// Runs small real searches, saves their designs as .kivet text and checks what opening that text
// gives back. offer() and search() produce genuine results, and applied(), shortOf() and
// typedAwry() shape them into a search with candidates, one with shortfalls and one full of
// awkward values. reopen() starts from the non-default design of before(), so a test can see
// whether the decoder replaced the design or left it alone. The damage tests depend on the shape
// those builders give, such as a simulated first candidate and a second one without a simulation.
// The last two tests read stored files instead of saving their own.
SynthesisOffer offer() {
    SynthesisOffer o;
    o.rectifiers = {rectifier5U4GB()};
    o.transformers = {winding("T350", 350.0, 60.0)};
    return o;
}

// Takes the same path as typed entries: texts to targets, targets to a run, and the run kept
// together with the entries it was made from.
SynthesisFound search(const SynthesisEntries& entries) {
    const SynthesisTargets targets = readTargets(entries, offer());
    // Reports unreadable or contradictory entries here, where the cause is plain, and not later as
    // a strange search result.
    EXPECT_TRUE(validateTargets(targets).empty());
    SynthesisOptions options;
    // Two workers are enough: the tests compare a result with its own saved copy and not with that
    // of a second run.
    options.workers = 2;
    return keepResult(entries, targets, runSynthesis(targets, options));
}

// A search that finds candidates, the second applied to the supply; the first as the engine
// would have confirmed it.
SynthesisDesign applied() {
    SynthesisDesign design;
    design.entries = twoNodeEntries();
    design.found = search(design.entries);
    // Index 1 is applied just below and the damage cases edit candidates 0 and 1, so fewer than
    // two would leave those paths without a target.
    EXPECT_GE(design.found->candidates.size(), 2U);
    // A position counted from zero, so this is the second candidate; it is saved as the text "1".
    design.found->applied = 1;
    KeptCandidate& best = design.found->candidates.front();
    best.simulated = SimulatedOutcome::Met;
    // Copying the predicted values gives one simulated number per node, the count the reader
    // insists on for a candidate whose simulation ran.
    best.simulatedDc = best.dc;
    best.simulatedPeakToPeak = best.peakToPeak;
    // One step of the last bit towards zero. The simulated list now differs from `dc`, so a reader
    // or writer that mixed up the two fields would be noticed.
    best.simulatedDc.back() = std::nextafter(best.simulatedDc.back(), 0.0);
    best.simulatedChecks = best.checks;
    // Sets the simulated verdicts apart from `checks` in the same way. The outcome above stays
    // Met, and the round trip expects the pair to come back as it stands, without one being worked
    // out from the other.
    best.simulatedChecks.front().met = false;
    return design;
}

// A search nothing meets: the first node far above what the winding gives.
SynthesisDesign shortOf() {
    SynthesisDesign design;
    design.entries = twoNodeEntries();
    // The one transformer on offer is built with 350.0, far below the 900 asked for here, so the
    // search must end in shortfalls.
    design.entries.nodes[0].voltage = "900";
    design.entries.nodes[0].tolerance = "5";
    // Has to follow the edits above, because the result keeps a copy of the entries it was given.
    design.found = search(design.entries);
    // The shortfall test edits entry 0 of this list, so it needs at least one.
    EXPECT_FALSE(design.found->shortfalls.empty());
    return design;
}

// Every choice away from its start, texts that read as no number and parts no parts file of
// this machine offers; and a search stopped with numbers a decimal of fewer digits loses.
SynthesisDesign typedAwry() {
    SynthesisDesign design;
    // These entries do not go through search(), so they need not be readable. The result attached
    // further down comes from other entries, as when someone goes on typing after a search.
    SynthesisEntries& e = design.entries;
    e.frequency = "50 Гц";
    e.band = SynthesisBand::EveryCorner;
    // "38O" ends in the letter O, not a zero, and "0,5" has a decimal comma. Both must come back
    // as typed, neither corrected nor refused.
    e.nodes[1] = {"Экраны", "38O", "", "0,5", "", "1", "-26", "20", "", SeriesChoice::Either,
                  false};
    // One node more than the search below was given. The lists in its candidates are therefore not
    // to be measured against the nodes typed now.
    e.nodes.push_back({"B4", "", "", "", "", "", "", "", "", SeriesChoice::Choke, true});
    e.rectifiers = {"GZ37", "5U4GB"};
    e.input = InputChoice::Either;
    e.capacitorSeries = ESeries::E6;
    e.capacitorVoltages = "350; 450 much";
    e.resistorSeries = ESeries::E24;
    e.resistorHighest = "";
    e.chokes = {"159P", "Свой дроссель"};
    e.freeChokes = true;
    e.freeChokeSeries = ESeries::E24;
    e.transformers = {"XPWR057"};
    e.freeWinding = false;
    // Exactly the longest text accepted. The damage test adds one character to this length and
    // expects a refusal, so the two together fix the limit from both sides.
    e.windingStep = std::string(kSynthesisTextLimit, '9');
    // The order of the measures counts as well: comparing the lists on reopening would show a
    // reader that sorted them.
    e.minimise = {SynthesisMeasure::PartCount, SynthesisMeasure::TransformerVoltAmperes,
                  SynthesisMeasure::ChokeEnergy};
    SynthesisDesign found = applied();
    design.found = found.found;
    design.found->cancelled = true;
    // 18446744073709551615 cannot be held exactly in a double. The counts are stored as text, and
    // a bare number in their place is refused by the damage test.
    design.found->screened = std::numeric_limits<std::uint64_t>::max();
    // No candidate applied is a state of its own: the file still has to name the value, since the
    // damage test refuses a result where it is missing.
    design.found->applied.reset();
    KeptCandidate& best = design.found->candidates.front();
    // The sum is 0.30000000000000004, which takes 17 significant digits to come back unchanged.
    best.measures.front() = 0.1 + 0.2;
    // JSON has no numeral for infinity, so this opens again only because numbers are written as
    // text.
    best.checks.front().headroom = std::numeric_limits<double>::infinity();
    // Equal to 0.0 under ==, so losing the sign would slip past the comparison of designs and show
    // only in the comparison of saved bytes.
    best.checks.front().required = -0.0;
    best.parts.capacitance.front() = std::numeric_limits<double>::denorm_min();
    // The simulated lists filled in by applied() stay in place, as they must for any outcome that
    // means the simulation ran.
    best.simulated = SimulatedOutcome::NotMet;
    return design;
}

// Everything except the search is left at its defaults, so the saved text varies only with the
// design passed in.
QByteArray saved(const SynthesisDesign& design) {
    DesignSections sections;
    sections.synthesis = design;
    return encodeKivet(DesignState{}, sections.all());
}

// A design of the search that opening a file must leave alone when it refuses the file, and
// replace with the start when the file has no search of its own.
SynthesisDesign before() {
    SynthesisDesign design;
    design.entries.frequency = "60";
    // A result that is present but empty, which is not the same as no result. An older file must
    // clear it, and a refused file must leave it.
    design.found = SynthesisFound{};
    return design;
}

// Unlike `problem`, `design` matters after a refusal too: it must then still equal before().
struct Reopened {
    bool ok = false;
    QString problem;
    SynthesisDesign design;
};

Reopened reopen(const QByteArray& text) {
    DesignSections sections;
    // Starting from a default design would hide both faults looked for here: a search half
    // overwritten by a refused file, and an old search left standing by a file without one.
    sections.synthesis = before();
    DesignState state;
    Reopened result;
    result.ok = decodeKivet(text, state, sections.all(), result.problem);
    result.design = sections.synthesis;
    return result;
}

TEST(SynthesisSection, EveryDesignComesBackBitForBit) {
    struct Case {
        const char* name;
        SynthesisDesign design;
    };
    const Case cases[] = {
        {"the start", SynthesisDesign{}},
        {"a search with one candidate applied", applied()},
        {"a search nothing meets", shortOf()},
        {"typed awry, stopped, awkward numbers", typedAwry()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = saved(c.design);
        const Reopened opened = reopen(text);
        // Stops the test at the first refused file, since the comparisons below mean something
        // only for a design that was read.
        ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
        EXPECT_EQ(opened.design, c.design);
        // Bytes again: -0 and 0, and every bit of a double, are told apart here.
        EXPECT_EQ(saved(opened.design), text);
    }
}

using Change = std::function<void(QJsonValueRef)>;

// Assigning Undefined through Qt's reference drops the member from its object. Used on an array
// position it would not shorten the array; kDropLast is there for that.
const Change kRemove = [](QJsonValueRef value) { value = QJsonValue(QJsonValue::Undefined); };

Change set(const QJsonValue& to) {
    // Captured by value, because the change runs long after the argument of set() has gone.
    return [to](QJsonValueRef value) { value = to; };
}

// One entry fewer (or more) in a list.
const Change kDropLast = [](QJsonValueRef value) {
    // toArray() returns a copy, so the shortened list must be assigned back. The list must not be
    // empty, as there would be no last entry to remove.
    QJsonArray list = value.toArray();
    list.removeLast();
    value = list;
};
const Change kAddOne = [](QJsonValueRef value) {
    QJsonArray list = value.toArray();
    // Repeats the last entry, so the added one is well formed and the count alone is wrong. This
    // too needs a list with at least one entry.
    list.append(list.last());
    value = list;
};

// One change and the refusal it must cause. `message` is the part after the fixed opening that
// names the section.
struct Damage {
    std::vector<QString> path;  // below "synthesis"
    Change change;
    const char* message;
};

// Each damage of `good` alone refuses the file with its message and leaves the design as it was.
void expectEachRefused(const QByteArray& good, const std::vector<Damage>& damages) {
    for (const Damage& d : damages) {
        SCOPED_TRACE(QStringList(d.path.begin(), d.path.end()).join('/').toStdString());
        // Starts again from the intact text, so each refusal is owed to a single damage.
        QJsonObject root = QJsonDocument::fromJson(good).object();
        QJsonObject parts = root.value("sections").toObject();
        // The edited section is a copy, and has to be put back level by level before the text is
        // written again.
        parts.insert("synthesis", edit(parts.value("synthesis").toObject(), d.path, d.change));
        root.insert("sections", parts);
        const Reopened opened = reopen(QJsonDocument(root).toJson());
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.problem.toStdString(),
                  std::string("раздел «synthesis» записан неверно: ") + d.message);
        // The decoder may not hand over part of a file it refuses: even a fault deep in a
        // candidate, found after the entries were read, must leave the open design untouched.
        EXPECT_EQ(opened.design, before());
    }
}

TEST(SynthesisSection, ADamagedSectionIsRefusedByTheValueItNames) {
    // The cases rest on applied(): candidate 0 has simulated numbers and verdicts, candidate 1 has
    // none. Dropping one number from the first is therefore wrong, and so is giving any to the
    // second, even a complete and well-formed verdict. For "applied", the number 1 fails by its
    // type, while "99" is a proper text that points past the candidates.
    expectEachRefused(
        saved(applied()),
        {
            {{"entries"}, kRemove, "в разделе нет значения «entries»"},
            {{"entries"}, set(QJsonArray{}), "значение «entries» записано неверно"},
            {{"found"}, kRemove, "в разделе нет значения «found»"},
            {{"found"}, set("none"), "значение «found» записано неверно"},
            {{"entries", "band"}, set("Nominal"), "значение «entries/band» записано неверно"},
            {{"entries", "frequency"}, set(50), "значение «entries/frequency» записано неверно"},
            {{"entries", "frequency"},
             set(QString(kSynthesisTextLimit + 1, '5')),
             "значение «entries/frequency» записано неверно"},
            {{"entries", "nodes"}, set(QJsonObject{}), "значение «entries/nodes» записано неверно"},
            {{"entries", "nodes", "1"}, set("B2"), "значение «entries/nodes/1» записано неверно"},
            {{"entries", "nodes", "1", "clearTo"},
             kRemove,
             "в разделе нет значения «entries/nodes/1/clearTo»"},
            {{"entries", "nodes", "0", "series"},
             set("capacitor"),
             "значение «entries/nodes/0/series» записано неверно"},
            {{"entries", "nodes", "1", "optional"},
             set("no"),
             "значение «entries/nodes/1/optional» записано неверно"},
            {{"entries", "rectifiers", "0"},
             set(5),
             "значение «entries/rectifiers/0» записано неверно"},
            {{"entries", "input"}, kRemove, "в разделе нет значения «entries/input»"},
            {{"entries", "capacitors", "series"},
             set("E48"),
             "значение «entries/capacitors/series» записано неверно"},
            {{"entries", "resistors", "powers"},
             kRemove,
             "в разделе нет значения «entries/resistors/powers»"},
            {{"entries", "chokes", "free"},
             set("false"),
             "значение «entries/chokes/free» записано неверно"},
            {{"entries", "transformers", "parts"},
             set("T350"),
             "значение «entries/transformers/parts» записано неверно"},
            {{"entries", "margins", "criticalInductance"},
             kRemove,
             "в разделе нет значения «entries/margins/criticalInductance»"},
            {{"entries", "minimise", "0"},
             set("volume"),
             "значение «entries/minimise/0» записано неверно"},
            {{"found", "searched"}, kRemove, "в разделе нет значения «found/searched»"},
            {{"found", "searched", "nodes", "0", "name"},
             set(QJsonValue::Null),
             "значение «found/searched/nodes/0/name» записано неверно"},
            {{"found", "cancelled"}, set(0), "значение «found/cancelled» записано неверно"},
            {{"found", "screened"}, set(1000), "значение «found/screened» записано неверно"},
            {{"found", "screened"}, set("-1"), "значение «found/screened» записано неверно"},
            {{"found", "survivors"}, set("12k"), "значение «found/survivors» записано неверно"},
            {{"found", "applied"}, kRemove, "в разделе нет значения «found/applied»"},
            {{"found", "applied"}, set(1), "значение «found/applied» записано неверно"},
            {{"found", "applied"}, set("99"), "значение «found/applied» записано неверно"},
            {{"found", "candidates", "0"},
             set(1),
             "значение «found/candidates/0» записано неверно"},
            {{"found", "candidates", "0", "rectifier"},
             kRemove,
             "в разделе нет значения «found/candidates/0/rectifier»"},
            {{"found", "candidates", "0", "dc"},
             kDropLast,
             "значение «found/candidates/0/dc» записано неверно"},
            {{"found", "candidates", "0", "peakToPeak", "1"},
             set("1,5"),
             "значение «found/candidates/0/peakToPeak/1» записано неверно"},
            {{"found", "candidates", "1", "measures"},
             kAddOne,
             "значение «found/candidates/1/measures» записано неверно"},
            {{"found", "candidates", "0", "parts", "capacitance"},
             kAddOne,
             "значение «found/candidates/0/parts/capacitance» записано неверно"},
            {{"found", "candidates", "0", "parts", "series"},
             kDropLast,
             "значение «found/candidates/0/parts/series» записано неверно"},
            {{"found", "candidates", "0", "parts", "series", "1", "ratedCurrent"},
             set(0.1),
             "значение «found/candidates/0/parts/series/1/ratedCurrent» записано неверно"},
            {{"found", "candidates", "0", "parts", "inputChoke", "choke"},
             kRemove,
             "в разделе нет значения «found/candidates/0/parts/inputChoke/choke»"},
            {{"found", "candidates", "0", "parts", "resistorPower"},
             kDropLast,
             "значение «found/candidates/0/parts/resistorPower» записано неверно"},
            {{"found", "candidates", "0", "circuit", "chain", "0", "kind"},
             set("capacitor"),
             "значение «found/candidates/0/circuit/chain/0/kind» записано неверно"},
            {{"found", "candidates", "0", "circuit", "mains"},
             kRemove,
             "в разделе нет значения «found/candidates/0/circuit/mains»"},
            {{"found", "candidates", "0", "checks", "0", "kind"},
             set("nodeVoltage"),
             "значение «found/candidates/0/checks/0/kind» записано неверно"},
            {{"found", "candidates", "0", "checks", "0", "corner"},
             set("minus20"),
             "значение «found/candidates/0/checks/0/corner» записано неверно"},
            {{"found", "candidates", "0", "checks", "0", "headroom"},
             kRemove,
             "в разделе нет значения «found/candidates/0/checks/0/headroom»"},
            {{"found", "candidates", "0", "simulated"},
             set("passed"),
             "значение «found/candidates/0/simulated» записано неверно"},
            // The simulation's numbers, one per node when it ran and none when it did not.
            {{"found", "candidates", "0", "simulatedDc"},
             kDropLast,
             "значение «found/candidates/0/simulatedDc» записано неверно"},
            {{"found", "candidates", "1", "simulatedPeakToPeak"},
             set(QJsonArray{"0.1", "0.2"}),
             "значение «found/candidates/1/simulatedPeakToPeak» записано неверно"},
            // Its verdicts likewise: none from a run that did not happen.
            {{"found", "candidates", "0", "simulatedChecks"},
             kRemove,
             "в разделе нет значения «found/candidates/0/simulatedChecks»"},
            {{"found", "candidates", "0", "simulatedChecks", "0", "met"},
             set("yes"),
             "значение «found/candidates/0/simulatedChecks/0/met» записано неверно"},
            {{"found", "candidates", "1", "simulatedChecks"},
             set(QJsonArray{QJsonObject{{"kind", "nodeRipple"},
                                        {"where", "B1"},
                                        {"corner", "nominal"},
                                        {"value", "1"},
                                        {"bound", "2"},
                                        {"headroom", "1"},
                                        {"required", "0"},
                                        {"met", true}}}),
             "значение «found/candidates/1/simulatedChecks» записано неверно"},
        });
}

TEST(SynthesisSection, AShortfallIsRefusedByTheValueItNames) {
    // Uses the search without candidates. The text "0" for "applied" has the right form and would
    // name the first candidate, but here there is none to name.
    expectEachRefused(
        saved(shortOf()),
        {
            {{"found", "shortfalls"},
             set(QJsonValue::Null),
             "значение «found/shortfalls» записано неверно"},
            {{"found", "shortfalls", "0", "input"},
             set("winding"),
             "значение «found/shortfalls/0/input» записано неверно"},
            {{"found", "shortfalls", "0", "kind"},
             set(3),
             "значение «found/shortfalls/0/kind» записано неверно"},
            {{"found", "shortfalls", "0", "needed"},
             set(true),
             "значение «found/shortfalls/0/needed» записано неверно"},
            {{"found", "shortfalls", "0", "jointly"},
             kRemove,
             "в разделе нет значения «found/shortfalls/0/jointly»"},
            // No candidate at all: none can have been applied.
            {{"found", "applied"}, set("0"), "значение «found/applied» записано неверно"},
        });
}

QByteArray readSource(const QString& relative) {
    // The macro is joined to "/" as adjacent literals, so the build must define it as a quoted
    // string.
    QFile file(QStringLiteral(KIVET_SOURCE_DIR "/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

// Files of every version before the section, the search of the design open with it at its start
// (whatever the window held before).
TEST(SynthesisSection, AnOlderFileOpensWithTheSearchAtItsStart) {
    for (const char* path : {"fuzz/corpus/kivet_file/start_values_v1.kivet",
                             "fuzz/corpus/kivet_file/rated_example_v2.kivet",
                             "fuzz/corpus/kivet_file/sections_and_specials_v3.kivet",
                             "fuzz/corpus/kivet_file/supply_capacitor_input_v3.kivet"}) {
        SCOPED_TRACE(path);
        const QByteArray text = readSource(QString::fromLatin1(path));
        // Guards the test itself: a stored file rewritten in version 4 or later could carry a
        // search of its own and would no longer show what an older one does.
        ASSERT_LT(QJsonDocument::fromJson(text).object().value("version").toInt(), 4);
        const Reopened opened = reopen(text);
        ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
        // reopen() began with a frequency of "60" and an empty result, so equality with the
        // default shows that both were reset and not just left alone.
        EXPECT_EQ(opened.design, SynthesisDesign{});
    }
}

// A file of this version with a search in it, as kivet wrote it: everything the section holds
// is read back (TheCurrentVersionRoundTripsBitForBit writes it again byte for byte).
TEST(SynthesisSection, AFileWithASearchOpensInFull) {
    const Reopened opened = reopen(readSource("fuzz/corpus/kivet_file/synthesis_search.kivet"));
    ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
    const SynthesisDesign& design = opened.design;
    EXPECT_EQ(design.entries.nodes.size(), 2U);
    EXPECT_EQ(design.entries.transformers, std::vector<std::string>{"T350"});
    ASSERT_TRUE(design.found.has_value());
    const SynthesisFound& found = *design.found;
    // The file was saved with its entries unchanged since the search, so the copy kept in the
    // result must match them.
    EXPECT_EQ(found.searched, design.entries);
    EXPECT_GT(found.screened, found.survivors);
    // The checks at the end take the first and the last candidate for two different ones, which
    // needs at least two.
    ASSERT_GE(found.candidates.size(), 2U);
    // Compares the optional with a value, so it also fails when no candidate is marked as applied.
    EXPECT_EQ(found.applied, 1U);
    for (const KeptCandidate& candidate : found.candidates) {
        EXPECT_EQ(candidate.nodes, (std::vector<std::string>{"B1", "B2"}));
        EXPECT_EQ(candidate.rectifier, "5U4GB");
        EXPECT_EQ(candidate.parts.transformer, "T350");
        // The same 350 that offer() gives its winding named T350, here read from the candidate's
        // own stored circuit.
        EXPECT_EQ(candidate.circuit.mains.halfWindingVoltage, 350.0);
        EXPECT_FALSE(candidate.circuit.chain.empty());
        EXPECT_EQ(candidate.measures.size(), 1U);
        EXPECT_FALSE(candidate.checks.empty());
        EXPECT_TRUE(candidate.meets);
    }
    EXPECT_EQ(found.candidates.front().simulated, SimulatedOutcome::Met);
    // One simulated value for each of the two nodes, B1 and B2.
    EXPECT_EQ(found.candidates.front().simulatedDc.size(), 2U);
    // A simulated candidate carries one verdict per predicted check, so the two lists are equally
    // long.
    EXPECT_EQ(found.candidates.front().simulatedChecks.size(),
              found.candidates.front().checks.size());
    // The last candidate was not simulated, so it must come back with an empty list, not with
    // verdicts borrowed from its predicted checks.
    EXPECT_TRUE(found.candidates.back().simulatedChecks.empty());
    EXPECT_EQ(found.candidates.back().simulated, SimulatedOutcome::NotRun);
}

}  // namespace
}  // namespace kivet
