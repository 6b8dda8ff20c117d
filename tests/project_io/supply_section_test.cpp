// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply's section of the .kivet file: every design comes back bit for bit, and a
// damaged section is refused by the value it names.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "json_path_edit.h"
#include "project/design_sections_qt.h"
#include "project/kivet_file_qt.h"
#include "project/supply_section_qt.h"
#include "ratings/ratings_design.h"
#include "supply/supply_design.h"

namespace kivet {
namespace {

// Builds supply designs, saves them as a whole .kivet text, reads the text back and compares.
// saved() and reopen() each make their own DesignSections, so nothing but the text passes from one
// to the other. awkwardValues() serves both the round trip and the damage test, so its elements,
// ratings and catalogue picks have to keep matching the paths listed there. The damage test
// changes one value in the parsed JSON, puts the section back and expects an exact message. A
// design that follows the main window has its own test, because it comes back without its chain.
SupplyDesign fromTemplate(SupplyTemplate which) {
    return supplyTemplate(which, DesignState{}, RectifierModel{}, HalfWinding{});
}

// Doubles that a decimal of fewer digits would not give back.
SupplyDesign awkwardValues() {
    // The indices below need a template with at least two chain elements and two loads; the damage
    // test also reaches for the third chain element of this design.
    SupplyDesign design = fromTemplate(SupplyTemplate::CapacitorInput5U4GB);
    // The sum is 0.30000000000000004, not 0.3, so a writer that stops at 15 or 16 significant
    // digits gives back a different double.
    design.circuit.mains.halfWindingVoltage = 0.1 + 0.2;
    // The next double above 10, about 10.000000000000002. Written with 15 digits it would read
    // back as plain 10.
    design.circuit.chain[1].value = std::nextafter(10.0, 11.0);
    design.circuit.chain[0].value = 4.7e-5 / 3.0;
    // The smallest positive double, about 4.9e-324. It is lost if the reader flushes subnormal
    // numbers to zero or takes underflow for an error.
    design.circuit.rectifier.model.saturationCurrent = std::numeric_limits<double>::denorm_min();
    design.circuit.transformer.halfWinding.leakageInductance = 0.012345678901234567;
    design.circuit.transformer.ratedVoltAmperes = 250.0;
    design.circuit.transformer.heaters = {{"H1", 6.3, 5.0}, {"H2", 5.0, 3.0}};
    design.circuit.loads[0].bleeder = 220e3;
    design.circuit.loads[1].onsetVoltage = 300.0;
    // An explicit frequency beside loads that may have none of their own. The damage test removes
    // the written frequency of the second load.
    design.loadFrequencies["LD2"] = 1.0 / 7.0;
    design.labels["N2"] = "Экраны B+2";
    // Ratings as typed, the rectifier's and the transformer's with no element, one a text that
    // reads as no number and one of an element the chain does not have.
    design.ratings = {{{StressKind::CapacitorVoltage, "C1"}, "450"},
                      {{StressKind::ChokeDcCurrent, "L1"}, "0,25 А"},
                      {{StressKind::AnodePeakCurrent, ""}, "1.0"},
                      {{StressKind::TransformerVoltAmperes, ""}, "много"},
                      {{StressKind::ResistorDissipation, "R9"}, ""}};
    // A rating from a preset keeps where it came from, a source longer than any name among them.
    design.ratingOrigins = {
        {{StressKind::AnodePeakCurrent, ""},
         {"5U4GB", false, "GLuisF/LTspice:lib/sub/Valves.Lib | " + std::string(200, 'x'),
          std::nullopt}},
        {{StressKind::ChokeDcCurrent, "L1"}, {"Мой дроссель", true, "лист", 450.0}}};
    design.transformerPart = CataloguePick{"XPWR057", "Edcor"};
    // The second pick has an empty maker, which must come back as an empty text and not as a
    // missing value; the first is the one the damage cases edit.
    design.chokeParts = {{"L1", {"159P", "Hammond"}}, {"L9", {"Свой", ""}}};
    return design;
}

// The record and the other sections stay at their defaults, so two saved texts can differ only
// through the supply. The tests compare these texts byte for byte, which needs the encoder to
// write equal designs identically.
QByteArray saved(const SupplyDesign& design) {
    DesignSections sections;
    sections.supply = design;
    return encodeKivet(DesignState{}, sections.all());
}

// What one attempt at opening gave. `problem` holds the decoder's message for a refused file; the
// tests here look at `design` only after checking `ok`.
struct Reopened {
    bool ok = false;
    QString problem;
    SupplyDesign design;
};

Reopened reopen(const QByteArray& text) {
    DesignSections sections;
    DesignState state;
    Reopened result;
    // The decoder writes into `sections` through what all() hands it, so the supply can be copied
    // out only after this call.
    result.ok = decodeKivet(text, state, sections.all(), result.problem);
    result.design = sections.supply;
    return result;
}

// Three comparisons of growing strictness: the designs by ==, the chain values by bit pattern, and
// the text of a second save against the first.
TEST(SupplySection, EveryDesignComesBackBitForBit) {
    SupplyDesign edited = fromTemplate(SupplyTemplate::ChokeInputGZ34);
    insertSection(edited, 1, SectionKind::Resistor);
    // Index 3 is counted in the design that already has the inserted resistor, so swapping these
    // two edits could move a different section.
    moveSection(edited, 3, -1);
    edited.circuit.rectifier.model.kind = RectifierModelKind::Ideal;
    edited.circuit.rectifier.anodeResistance = 75.5;
    // An empty part name has to stay empty after opening, not be filled in again from the template
    // the design began with.
    edited.rectifierPart.clear();
    // The builder's checks, as typed: texts that are no numbers stay what they were.
    SupplyDesign checked = fromTemplate(SupplyTemplate::CapacitorInput5U4GB);
    checked.checks.ratedPower = "40";
    checked.checks.loadImpedance = "8 Ом";
    checked.checks.rejections = {{"N2", "20"}, {"N3", "-3.5"}, {"N4", "abc"}};
    checked.checks.nodeTargets = {{"N2", "395"}, {"N3", ""}};
    checked.checks.tolerances = {"20", "5", "5", "10", "12,5"};
    checked.checks.samples = "250";
    // This is 2^64 - 1, the largest unsigned 64-bit value. As a double it would round up to
    // 18446744073709551616, so the seed survives only as text.
    checked.checks.seed = "18446744073709551615";
    checked.checks.rectifierWarmup = "7";
    checked.checks.amplifierWarmup = "";
    checked.checks.offTime = "0.5";
    struct Case {
        const char* name;
        SupplyDesign design;
    };
    const Case cases[] = {
        {"5U4GB capacitor input", fromTemplate(SupplyTemplate::CapacitorInput5U4GB)},
        {"GZ34 choke input", fromTemplate(SupplyTemplate::ChokeInputGZ34)},
        {"silicon bridge", fromTemplate(SupplyTemplate::SiliconBridge)},
        {"empty chain", fromTemplate(SupplyTemplate::Empty)},
        {"awkward values, heaters, bleeder, onset", awkwardValues()},
        {"edited GZ34", edited},
        {"5U4GB with its checks", checked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = saved(c.design);
        const Reopened opened = reopen(text);
        // Fatal on purpose: after a refused file the comparisons below would say nothing. It ends
        // the whole test, so later cases do not run.
        ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
        // Load frequencies are written for every load, so a default one comes back explicit.
        SupplyDesign expected = c.design;
        // The frequencies are asked of the untouched c.design while `expected` is being filled in,
        // so a load without an entry of its own gets the default that the writer put into the
        // file.
        for (const NodeLoad& load : expected.circuit.loads) {
            expected.loadFrequencies[load.name] = loadFrequency(c.design, load.name);
        }
        EXPECT_EQ(opened.design, expected);
        // Equality of doubles takes 0.0 and -0.0 for the same value; comparing the 64-bit patterns
        // tells them apart.
        const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
        for (std::size_t i = 0; i < expected.circuit.chain.size(); ++i) {
            EXPECT_EQ(bits(opened.design.circuit.chain[i].value),
                      bits(expected.circuit.chain[i].value));
        }
        // The first save already wrote the load frequencies out, so making them explicit on
        // opening must not change a byte here. This also covers fields outside the chain, whose
        // bits are not compared one by one.
        EXPECT_EQ(saved(opened.design), text);
    }
}

// Following the main window, the section holds names only: the chain is the record's.
TEST(SupplySection, AFollowingDesignKeepsNoChain) {
    SupplyDesign design = fromTemplate(SupplyTemplate::MainWindow);
    // Without a chain to begin with, the checks below that it is neither written nor read back
    // would pass for nothing.
    ASSERT_FALSE(design.circuit.chain.empty());
    design.labels["OUT"] = "Выход";
    // The ratings are the builder's, not the record's: they stay with a following design.
    design.ratings = {{{StressKind::CapacitorVoltage, "C1"}, "450"}};
    const QJsonObject object = supplyToJson(design);
    // The key is absent altogether. The damage test shows a missing circuit being refused in a
    // design with a circuit of its own, so the reader has to tell the two apart.
    EXPECT_FALSE(object.contains("circuit"));
    const Reopened opened = reopen(saved(design));
    ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
    // The fields are checked one by one because the reopened design, having lost its chain, cannot
    // equal the original as a whole.
    EXPECT_TRUE(opened.design.followsMainWindow);
    EXPECT_TRUE(opened.design.circuit.chain.empty());
    EXPECT_EQ(opened.design.labels, design.labels);
    EXPECT_EQ(opened.design.ratings, design.ratings);
}

TEST(SupplySection, ADamagedSectionIsRefusedByTheValueItNames) {
    const QByteArray good = saved(awkwardValues());
    // In Qt, assigning Undefined through a reference to an object's member removes the key, so the
    // reader meets a missing value and not a null.
    const auto remove = [](QJsonValueRef value) { value = QJsonValue(QJsonValue::Undefined); };
    // The inner lambda holds its own copy of `to`, because the argument is often a temporary that
    // is gone by the time the change is applied.
    const auto set = [](const QJsonValue& to) { return [to](QJsonValueRef value) { value = to; }; };
    struct Case {
        // Keys from the section downwards; a position in an array is written as text, such as "2".
        std::vector<QString> path;
        std::function<void(QJsonValueRef)> change;
        const char* message;
    };
    // There are two kinds of message: one for a value that is missing, one for a value of the
    // wrong type or content. Numbers are stored as text, so a bare 50 is refused just like "50
    // Гц". Positions under "ratings" are those of the saved array, so changing awkwardValues() or
    // the writing order can shift what a case hits. The source of 5000 characters is refused,
    // while the one of over 200 in awkwardValues() opens.
    const Case cases[] = {
        {{"template"}, set("chokeInput"), "значение «template» записано неверно"},
        {{"template"}, remove, "в разделе нет значения «template»"},
        {{"followsMainWindow"}, set(1), "значение «followsMainWindow» записано неверно"},
        {{"circuit"}, remove, "в разделе нет значения «circuit»"},
        {{"circuit", "mains", "frequency"},
         set(50),
         "значение «circuit/mains/frequency» записано неверно"},
        {{"circuit", "mains", "frequency"},
         set("50 Гц"),
         "значение «circuit/mains/frequency» записано неверно"},
        {{"circuit", "transformer", "resistance"},
         remove,
         "в разделе нет значения «circuit/transformer/resistance»"},
        {{"circuit", "rectifier", "model"},
         set("Silicon"),
         "значение «circuit/rectifier/model» записано неверно"},
        {{"circuit", "rectifier", "arrangement"},
         set(0),
         "значение «circuit/rectifier/arrangement» записано неверно"},
        {{"circuit", "chain", "2", "kind"},
         set("inductor"),
         "значение «circuit/chain/2/kind» записано неверно"},
        {{"circuit", "chain", "1", "value"},
         remove,
         "в разделе нет значения «circuit/chain/1/value»"},
        {{"circuit", "chain", "0"}, set(3), "значение «circuit/chain/0» записано неверно"},
        {{"circuit", "loads", "0", "bleeder"},
         set(true),
         "значение «circuit/loads/0/bleeder» записано неверно"},
        {{"circuit", "loads", "1", "harmonicFrequency"},
         remove,
         "в разделе нет значения «circuit/loads/1/harmonicFrequency»"},
        {{"labels"}, set(QJsonArray{}), "значение «labels» записано неверно"},
        {{"labels", "N1"}, set(1), "значение «labels/N1» записано неверно"},
        {{"checks"}, remove, "в разделе нет значения «checks»"},
        {{"checks", "ratedPower"}, set(40), "значение «checks/ratedPower» записано неверно"},
        {{"checks", "rejections"}, set("20"), "значение «checks/rejections» записано неверно"},
        {{"checks", "tolerances", "film"},
         remove,
         "в разделе нет значения «checks/tolerances/film»"},
        {{"checks", "offTime"}, remove, "в разделе нет значения «checks/offTime»"},
        {{"ratings"}, remove, "в разделе нет значения «ratings»"},
        {{"ratings"}, set(QJsonObject{}), "значение «ratings» записано неверно"},
        {{"ratings", "0"}, set("450"), "значение «ratings/0» записано неверно"},
        {{"ratings", "0", "stress"},
         set("voltage"),
         "значение «ratings/0/stress» записано неверно"},
        {{"ratings", "1", "element"}, remove, "в разделе нет значения «ratings/1/element»"},
        {{"ratings", "2", "text"}, set(1.0), "значение «ratings/2/text» записано неверно"},
        {{"ratings", "0", "from"}, remove, "в разделе нет значения «ratings/0/from»"},
        {{"ratings", "1", "from"}, set("лист"), "значение «ratings/1/from» записано неверно"},
        {{"ratings", "1", "from", "userPart"},
         set("yes"),
         "значение «ratings/1/from/userPart» записано неверно"},
        {{"ratings", "3", "from", "source"},
         set(QString(5000, 'x')),
         "значение «ratings/3/from/source» записано неверно"},
        {{"catalogue"}, remove, "в разделе нет значения «catalogue»"},
        {{"catalogue", "transformer"},
         set("XPWR057"),
         "значение «catalogue/transformer» записано неверно"},
        {{"catalogue", "transformer", "maker"},
         remove,
         "в разделе нет значения «catalogue/transformer/maker»"},
        {{"catalogue", "chokes", "L1"},
         set(true),
         "значение «catalogue/chokes/L1» записано неверно"},
        {{"catalogue", "chokes", "L1", "part"},
         set(159),
         "значение «catalogue/chokes/L1/part» записано неверно"},
        // A second rating of the same stress of the same element.
        {{"ratings", "1"},
         set(QJsonObject{{"stress", "capacitorVoltage"},
                         {"element", "C1"},
                         {"text", "400"},
                         {"from", QJsonValue::Null}}),
         "значение «ratings/1» записано неверно"},
    };
    for (const Case& c : cases) {
        QStringList where;
        for (const QString& key : c.path) {
            where.append(key);
        }
        SCOPED_TRACE(where.join('/').toStdString());
        // Parsed afresh for each case, so one damage does not carry over into the next.
        QJsonObject root = QJsonDocument::fromJson(good).object();
        QJsonObject parts = root.value("sections").toObject();
        // Qt's toObject() returns a copy, so the edited section has to be put back into `parts`,
        // and `parts` back into `root`, before the file is written again.
        parts.insert("supply", edit(parts.value("supply").toObject(), c.path, c.change));
        root.insert("sections", parts);
        const Reopened opened = reopen(QJsonDocument(root).toJson());
        EXPECT_FALSE(opened.ok);
        // The whole message is compared, which pins the section's name and the full path as well
        // as the kind of error.
        EXPECT_EQ(opened.problem.toStdString(),
                  std::string("раздел «supply» записан неверно: ") + c.message);
    }
}

}  // namespace
}  // namespace kivet
