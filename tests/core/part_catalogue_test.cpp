// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kivet {
namespace {

// Checks how transformer and choke parts are read from CSV text, using both the shipped data files
// and small tables written in the tests. The readers fill a catalogue passed in by the caller, so
// successive calls build on each other. Shipped data must be read before the user's, or there is
// nothing for the user's rows to replace. Rows that cannot be read and bad numbers end up in the
// catalogue's problem list, while cells left empty stay empty values. A data file that cannot be
// opened gives an empty string here, which the part counts then expose.
std::string shipped(const char* name) {
    std::ifstream file(std::string(KIVET_RECTIFIER_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Matches on the part name alone and returns the first hit, or null, so callers assert on the
// pointer before using it. The pointer refers into the vector and lasts only until the vector is
// changed.
template <typename Part>
const Part* find(const std::vector<Part>& parts, std::string_view part) {
    for (const Part& p : parts) {
        if (p.part == part) {
            return &p;
        }
    }
    return nullptr;
}

// Drops the source and keeps the optional, so that one comparison with a number checks both that
// the value is present and what it is. An empty optional never equals a number.
std::optional<double> valueOf(const std::optional<SourcedValue>& value) {
    return value ? std::optional<double>(value->value) : std::nullopt;
}

// The winding is read from two inputs, the text and a separate centre-tap flag. The same text may
// read differently with another flag: a bare number is the whole winding when there is no tap, but
// ambiguous when there is one or when that is unknown.
TEST(PartCatalogue, TheSecondaryAsWritten) {
    struct Case {
        const char* text;
        // Empty means that the catalogue does not say, which is not the same as saying there is no
        // tap.
        std::optional<bool> centreTapped;
        WindingReading reading;
        std::optional<double> voltage;
    };
    const Case cases[] = {
        {"2x360", true, WindingReading::PerHalf, 360.0},
        {"2 x 230", false, WindingReading::PerHalf, 230.0},
        {"2X362.5", std::nullopt, WindingReading::PerHalf, 362.5},
        {"360-0-360", true, WindingReading::PerHalf, 360.0},
        {"2x360 CT", true, WindingReading::PerHalf, 360.0},
        {"250 CT", true, WindingReading::AmbiguousCt, std::nullopt},
        // Whether 720 is end to end or per half, the text does not say: never guessed.
        {"720 CT", true, WindingReading::AmbiguousCt, std::nullopt},
        {"420CT", std::nullopt, WindingReading::AmbiguousCt, std::nullopt},
        {"720", true, WindingReading::AmbiguousCt, std::nullopt},
        {"720", std::nullopt, WindingReading::AmbiguousCt, std::nullopt},
        {"460", false, WindingReading::WholeWinding, 460.0},
        {"", true, WindingReading::Empty, std::nullopt},
        {"  ", std::nullopt, WindingReading::Empty, std::nullopt},
        {"360-0-350", true, WindingReading::NotUnderstood, std::nullopt},
        {"2x", true, WindingReading::NotUnderstood, std::nullopt},
        {"about 700", true, WindingReading::NotUnderstood, std::nullopt},
        {"700 V CT", true, WindingReading::NotUnderstood, std::nullopt},
    };
    for (const Case& c : cases) {
        // In these cases a voltage comes back only with the PerHalf and WholeWinding readings.
        // Every other reading leaves it empty.
        const SecondaryVoltage read = readSecondaryVoltage(c.text, c.centreTapped);
        EXPECT_EQ(read.reading, c.reading) << '"' << c.text << '"';
        EXPECT_EQ(read.voltage, c.voltage) << '"' << c.text << '"';
    }
}

TEST(PartCatalogue, TheShippedCataloguesReadWholeWithEveryValueSourced) {
    PartCatalogue catalogue;
    readTransformers(shipped("transformers.csv"), PresetOrigin::Shipped, catalogue);
    readChokes(shipped("chokes.csv"), PresetOrigin::Shipped, catalogue);
    EXPECT_TRUE(catalogue.problems.empty());
    // The counts are exact, so adding a row to a shipped file means changing them here.
    ASSERT_EQ(catalogue.transformers.size(), 2u);
    EXPECT_EQ(catalogue.chokes.size(), 11u);

    const TransformerPart* edcor = find(catalogue.transformers, "XPWR057");
    ASSERT_NE(edcor, nullptr);
    EXPECT_EQ(edcor->secondaryText, "420 CT");
    EXPECT_EQ(edcor->secondary.reading, WindingReading::AmbiguousCt);
    // The ambiguous text is kept as written, but no half-winding voltage is derived from it: 420 V
    // could be end to end or per half.
    EXPECT_FALSE(edcor->halfWindingVoltage);
    EXPECT_EQ(edcor->centreTapped, true);
    EXPECT_EQ(valueOf(edcor->ratedCurrent), 0.12);
    EXPECT_EQ(edcor->ratedCurrent->source, "voretaq7/theremin:BOM.txt");
    EXPECT_FALSE(edcor->windingResistance);
    EXPECT_FALSE(edcor->voltAmperes);
    ASSERT_EQ(edcor->heaters.size(), 2u);
    // The heater text is kept beside the numbers read from it. The CT between the voltage and the
    // current does not disturb either one.
    EXPECT_EQ(edcor->heaters[0].text, "5V CT 3A");
    EXPECT_EQ(edcor->heaters[0].voltage, 5.0);
    EXPECT_EQ(edcor->heaters[0].current, 3.0);
    EXPECT_EQ(edcor->heaters[1].voltage, 6.3);
    EXPECT_EQ(edcor->heaters[1].current, 4.0);
    EXPECT_TRUE(edcor->notes.starts_with("Secondary: a builder's bill of materials"));

    const TransformerPart* antek = find(catalogue.transformers, "AS1T230");
    ASSERT_NE(antek, nullptr);
    EXPECT_EQ(valueOf(antek->halfWindingVoltage), 230.0);
    EXPECT_EQ(antek->halfWindingVoltage->source, "eshazen/wiki:en/mdwiki/6V6PPAmp.md");
    // There is no centre tap, yet a half-winding voltage is known. Two separate windings written
    // as 2x230 state the voltage of each.
    EXPECT_EQ(antek->centreTapped, false);
    EXPECT_FALSE(antek->ratedCurrent);
    EXPECT_TRUE(antek->heaters.empty());

    const ChokePart* p159 = find(catalogue.chokes, "159P");
    ASSERT_NE(p159, nullptr);
    EXPECT_EQ(p159->maker, "Hammond");
    EXPECT_EQ(valueOf(p159->inductance), 10.0);
    EXPECT_EQ(valueOf(p159->dcCurrent), 0.125);
    EXPECT_EQ(valueOf(p159->resistance), 155.0);
    EXPECT_FALSE(p159->insulationVoltage);
    // Where several sources back one value they stay in a single string, separated by a vertical
    // bar.
    EXPECT_EQ(p159->resistance->source,
              "joaocolombari/Sonya:ModelsLTspice/Trafos/159P.asy | "
              "eshazen/wiki:en/mdwiki/ThirdTubeAmp.md");
    // No source gives its current or resistance: empty, not zero.
    const ChokePart* j193 = find(catalogue.chokes, "193J");
    ASSERT_NE(j193, nullptr);
    EXPECT_EQ(valueOf(j193->inductance), 10.0);
    EXPECT_FALSE(j193->dcCurrent);
    EXPECT_FALSE(j193->resistance);
}

TEST(PartCatalogue, QuotedFieldsEmptyCellsAndBadNumbers) {
    // Columns in another order, a quoted note with a comma, a doubled quote and a line break,
    // an empty cell and a number with a decimal comma.
    const char* chokes =
        "notes,dcr_ohm,part,inductance_h,maker,source,dc_ma\n"
        "\"wound \"\"by hand\"\", 2 layers\nmeasured\",98.5,MY-10H,10,,my bench,\"150\"\n"
        "\"bad, very bad\",\"1,5\",MY-2H,2,Me,sheet,\n";
    PartCatalogue catalogue;
    readChokes(chokes, PresetOrigin::User, catalogue);
    ASSERT_EQ(catalogue.chokes.size(), 2u);
    const ChokePart& mine = catalogue.chokes[0];
    // The outer quotes are removed, each doubled quote becomes one, and the comma and the line
    // break stay inside the field. The row therefore spans two lines of the text.
    EXPECT_EQ(mine.notes, "wound \"by hand\", 2 layers\nmeasured");
    EXPECT_EQ(mine.maker, "");
    EXPECT_EQ(valueOf(mine.inductance), 10.0);
    // The column is in milliamperes and the catalogue in amperes: 150 becomes 0.15.
    EXPECT_EQ(valueOf(mine.dcCurrent), 0.15);
    EXPECT_EQ(valueOf(mine.resistance), 98.5);
    EXPECT_EQ(mine.resistance->source, "my bench");
    EXPECT_EQ(mine.origin, PresetOrigin::User);
    const ChokePart& bad = catalogue.chokes[1];
    // A decimal comma is not read as 1.5, nor cut short to 1. The value is left empty and the rest
    // of the row is kept.
    EXPECT_FALSE(bad.resistance);
    EXPECT_FALSE(bad.dcCurrent);
    // Only the bad number is reported. The empty current in the same row is not a problem.
    ASSERT_EQ(catalogue.problems.size(), 1u);
    EXPECT_EQ(catalogue.problems[0].kind, PresetProblemKind::BadNumber);
    EXPECT_EQ(catalogue.problems[0].column, "dcr_ohm");

    PartCatalogue broken;
    // The quote before B is never closed, so the second row cannot be read. The complete row
    // before it is kept, and its 2x300 gives 300 V per half.
    readTransformers("part,hv_secondary_vac\nA,2x300\n\"B,2x250\n", PresetOrigin::User, broken);
    ASSERT_EQ(broken.transformers.size(), 1u);
    EXPECT_EQ(valueOf(broken.transformers[0].halfWindingVoltage), 300.0);
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_EQ(broken.problems[0].kind, PresetProblemKind::Unreadable);
}

TEST(PartCatalogue, TheUsersFileReplacesItsOwnPartsAndAddsTheRest) {
    PartCatalogue catalogue;
    readChokes(shipped("chokes.csv"), PresetOrigin::Shipped, catalogue);
    readTransformers(shipped("transformers.csv"), PresetOrigin::Shipped, catalogue);
    const std::size_t chokes = catalogue.chokes.size();
    // Gives a position instead of a pointer, because the next read may move the parts in memory
    // while the test still needs to compare their places.
    const auto at = [&](std::string_view part) {
        for (std::size_t i = 0; i < catalogue.chokes.size(); ++i) {
            if (catalogue.chokes[i].part == part) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int shipped159P = at("159P");
    // A part is identified by its name and its maker together. The first row replaces the shipped
    // one, while the other two match nothing and are added, which makes the count grow by two.
    readChokes(
        "part,maker,inductance_h,dc_ma,dcr_ohm,source\n"
        "159P,Hammond,9.2,125,149,measured at 120 mA\n"
        "159P,Other,3,50,,their sheet\n"
        "OWN-5H,,5,200,60,my sheet\n",
        PresetOrigin::User, catalogue);
    readTransformers(
        "part,maker,hv_secondary_vac,hv_ct,hv_dc_ma,hv_dcr_ohm,source\n"
        "XPWR057,Edcor,2x210,yes,120,95,Edcor sheet\n",
        PresetOrigin::User, catalogue);
    EXPECT_TRUE(catalogue.problems.empty());
    ASSERT_EQ(catalogue.chokes.size(), chokes + 2);
    // Where it stood, now the user's, with their values and source only.
    EXPECT_EQ(at("159P"), shipped159P);
    const ChokePart& replaced = catalogue.chokes[static_cast<std::size_t>(shipped159P)];
    EXPECT_EQ(replaced.origin, PresetOrigin::User);
    EXPECT_EQ(valueOf(replaced.inductance), 9.2);
    EXPECT_EQ(replaced.resistance->source, "measured at 120 mA");
    // The row is replaced as a whole, not merged cell by cell, so a column missing from the user's
    // table does not keep its shipped content.
    EXPECT_EQ(replaced.notes, "");
    // Another maker's part of that name, and a part of the user's own, come after.
    EXPECT_EQ(catalogue.chokes[chokes].maker, "Other");
    EXPECT_FALSE(catalogue.chokes[chokes].resistance);
    EXPECT_EQ(catalogue.chokes[chokes + 1].part, "OWN-5H");

    ASSERT_EQ(catalogue.transformers.size(), 2u);
    // The transformer also keeps its place at the front, and its count stays at two.
    const TransformerPart& mine = catalogue.transformers[0];
    EXPECT_EQ(mine.part, "XPWR057");
    EXPECT_EQ(mine.origin, PresetOrigin::User);
    EXPECT_EQ(valueOf(mine.halfWindingVoltage), 210.0);
    EXPECT_EQ(valueOf(mine.windingResistance), 95.0);
    // The shipped part had two heaters. The user's table has no heater column, so none may remain.
    EXPECT_TRUE(mine.heaters.empty());
}

}  // namespace
}  // namespace kivet
