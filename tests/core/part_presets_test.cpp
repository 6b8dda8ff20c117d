// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_presets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kivet {
namespace {

// Checks how presets for rectifier parts are read. The shipped CSV texts go through the readers
// into a PresetTable, a row is looked up by part name, and single cells are compared with known
// values. One test fills the same table twice, ratings first and SPICE models second, since both
// belong to one preset. The others feed the ratings reader alone, from the shipped text or from
// short texts written in place, and check number parsing by itself. A data file that cannot be
// opened gives an empty text here, so it shows up later as missing presets.
std::string shipped(const char* name) {
    std::ifstream file(std::string(KIVET_RECTIFIER_DATA) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The match is exact and the first row with that name wins. The pointer refers into table.presets,
// so it must not outlive the table or be used after that list has changed. An unknown part gives
// nullptr, which callers assert on before they read a field.
const RectifierPreset* find(const PresetTable& table, std::string_view part) {
    for (const RectifierPreset& preset : table.presets) {
        if (preset.part == part) {
            return &preset;
        }
    }
    return nullptr;
}

// Takes the number and drops its source. An empty cell stays an empty optional, so comparing the
// result with a number fails as a plain mismatch instead of reading a value that is not there.
std::optional<double> rating(const RectifierPreset& preset, RatingId id) {
    const auto& value = preset.ratings[static_cast<std::size_t>(id)];
    return value ? std::optional<double>(value->value) : std::nullopt;
}

TEST(PartPresets, TheShippedDataReadsWholeWithEveryValueSourced) {
    PresetTable table;
    readRectifierPresets(shipped("rectifiers.csv"), PresetOrigin::Shipped, table);
    readModelPresets(shipped("rectifier_spice_models.csv"), table);
    EXPECT_TRUE(table.problems.empty());
    // Counted after both reads, so a part added to the shipped data changes this number too.
    EXPECT_EQ(table.presets.size(), 18u);

    const RectifierPreset* gb = find(table, "5U4GB");
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(rating(*gb, RatingId::PeakInverseVoltage), 1550.0);
    EXPECT_EQ(rating(*gb, RatingId::PeakAnodeCurrent), 1.0);
    EXPECT_EQ(rating(*gb, RatingId::SurgeCurrent), 4.6);
    // Empty cells stay empty: no source gives them.
    EXPECT_FALSE(rating(*gb, RatingId::DcOutputCurrent));
    EXPECT_FALSE(rating(*gb, RatingId::AnodeAcVoltage));
    EXPECT_FALSE(gb->dropVoltage);
    // The source is kept as one text even where it names two references, joined by a bar.
    EXPECT_EQ(gb->ratings[0]->source,
              "GLuisF/LTspice:lib/sub/Valves.Lib | "
              "https://www.monoandstereo.com/2021/05/tube-of-month-5u4.html");
    // The size is asserted before the models are indexed, and their order matters: the second one
    // carries the source checked below.
    ASSERT_EQ(gb->models.size(), 2u);
    EXPECT_EQ(gb->models[0].valveConstant, 7.55e-4);
    EXPECT_EQ(gb->models[1].valveConstant, 7.7781746e-4);
    EXPECT_EQ(gb->models[1].source, "vgreff/LTSpiceLibraries:LTSpice/vglib/sub/Diode_Ayumi.lib");

    // No ratings sheet was found for this one; the law written through G is not offered.
    const RectifierPreset* ar4 = find(table, "5AR4");
    ASSERT_NE(ar4, nullptr);
    // The preset exists and has models although each of its rating slots is empty, so neither kind
    // of data depends on the other. EZ80 below is the opposite case, with ratings and no models.
    for (const auto& value : ar4->ratings) {
        EXPECT_FALSE(value);
    }
    EXPECT_EQ(ar4->models.size(), 2u);
    const RectifierPreset* ez80 = find(table, "EZ80");
    ASSERT_NE(ez80, nullptr);
    EXPECT_TRUE(ez80->models.empty());
    EXPECT_EQ(rating(*ez80, RatingId::DcOutputCurrent), std::nullopt);

    const RectifierPreset* x4 = find(table, "6X4");
    ASSERT_NE(x4, nullptr);
    // Voltage and current form one drop point: 22 V at 0.07 A.
    EXPECT_EQ(x4->dropVoltage->value, 22.0);
    EXPECT_EQ(x4->dropCurrent->value, 0.07);
    EXPECT_EQ(rating(*x4, RatingId::AnodeAcVoltage), 450.0);
    EXPECT_EQ(rating(*x4, RatingId::DcOutputCurrent), 0.07);

    const RectifierPreset* si = find(table, "1N4007");
    ASSERT_NE(si, nullptr);
    ASSERT_EQ(si->models.size(), 1u);
    // Diode parameters are optional in a model, so their presence is asserted before they are
    // dereferenced.
    ASSERT_TRUE(si->models[0].diode);
    // Compared with a tolerance of a few units in the last place, because applying a scale factor
    // to a decimal number may round differently from parsing the literal written here.
    EXPECT_DOUBLE_EQ(si->models[0].diode->saturationCurrent, 7.02767e-9);
    EXPECT_EQ(si->models[0].diode->emissionCoefficient, 1.80803);
    EXPECT_EQ(si->models[0].diode->ohmicResistance, 0.0341512);
}

// The capacitor input's limits and the warm-up, each with its row's source; an empty cell stays
// empty, whatever the neighbouring cells hold.
TEST(PartPresets, TheCapacitorInputColumnsWithTheirSources) {
    PresetTable table;
    readRectifierPresets(shipped("rectifiers.csv"), PresetOrigin::Shipped, table);
    ASSERT_TRUE(table.problems.empty());
    using Field = std::optional<SourcedValue> RectifierPreset::*;
    struct Case {
        const char* part;
        // A pointer to member lets one table of cases cover different fields of the preset.
        Field field;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"5R4GY", &RectifierPreset::maxInputCapacitance, 4.0},
        {"5R4GY", &RectifierPreset::minSupplyResistance, 250.0},
        {"5R4GY", &RectifierPreset::minSupplyResistanceAt, std::nullopt},
        {"EZ80", &RectifierPreset::maxInputCapacitance, std::nullopt},
        {"EZ80", &RectifierPreset::minSupplyResistance, 300.0},
        {"EZ80", &RectifierPreset::minSupplyResistanceAt, 350.0},
        {"EZ80", &RectifierPreset::capacitorInputDcCurrent, 0.09},
        {"EZ80", &RectifierPreset::capacitorInputAcVoltage, 350.0},
        {"6X4", &RectifierPreset::minSupplyResistanceAt, 325.0},
        {"5U4G", &RectifierPreset::maxInputCapacitance, 40.0},
        {"5U4G", &RectifierPreset::warmup, 7.0},
        {"5U4G", &RectifierPreset::minSupplyResistance, std::nullopt},
        {"5Z3", &RectifierPreset::minInputInductance, 3.0},
        {"5U4GB", &RectifierPreset::maxInputCapacitance, std::nullopt},
        {"5U4GB", &RectifierPreset::warmup, std::nullopt},
    };
    for (const Case& c : cases) {
        const RectifierPreset* preset = find(table, c.part);
        ASSERT_NE(preset, nullptr) << c.part;
        const std::optional<SourcedValue>& value = preset->*c.field;
        // Presence is compared first and stops the test on a mismatch, so inside the branch below
        // c.value is known to hold a number too.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.part;
        if (value) {
            EXPECT_EQ(value->value, *c.value) << c.part;
            EXPECT_EQ(value->source, preset->source) << c.part;
        }
    }

    // A rating keyed by element name takes the column of the circuit's input.
    const RectifierPreset& x4 = *find(table, "6X4");
    struct Rating {
        StressKind kind;
        bool capacitorInput;
        std::optional<double> value;
    };
    // For 6X4 the same kind gives 450 without a capacitor input and 325 with one. The supply
    // resistance of 525 applies to a capacitor input alone, so the other circuit gets no value
    // rather than a number that does not concern it.
    const Rating ratings[] = {
        {StressKind::AnodeAcVoltage, false, 450.0},
        {StressKind::AnodeAcVoltage, true, 325.0},
        {StressKind::RectifierDcCurrent, true, 0.07},
        {StressKind::AnodeSupplyResistance, true, 525.0},
        {StressKind::AnodeSupplyResistance, false, std::nullopt},
        {StressKind::InputCapacitance, true, std::nullopt},
        {StressKind::CapacitorVoltage, true, std::nullopt},
    };
    for (const Rating& r : ratings) {
        const std::optional<SourcedValue> value = presetRating(x4, r.kind, r.capacitorInput);
        ASSERT_EQ(value.has_value(), r.value.has_value()) << static_cast<int>(r.kind);
        if (value) {
            EXPECT_EQ(value->value, *r.value);
        }
    }
    // 6X4 has no input capacitance, so a second part shows that this kind does return a value
    // where the cell is filled.
    EXPECT_EQ(presetRating(*find(table, "GZ37"), StressKind::InputCapacitance, true)->value, 4.0);
}

TEST(PartPresets, AUsersFileByItsHeaderNames) {
    // Columns in another order, one of them unknown, a bad number and a half drop point.
    const char* user =
        "source,part,piv_v,colour,drop_v,surge_a\n"
        "my sheet p. 3,MY1,\"1,200\",red,30,2.5\n"
        "sheet B,MY2,900,,31,\n"
        ",,,,,\n";
    PresetTable table;
    readRectifierPresets(user, PresetOrigin::User, table);
    // Three rows follow the header, but the one holding nothing except commas makes no preset and
    // no problem.
    ASSERT_EQ(table.presets.size(), 2u);
    const RectifierPreset& one = table.presets[0];
    EXPECT_EQ(one.origin, PresetOrigin::User);
    EXPECT_FALSE(rating(one, RatingId::PeakInverseVoltage));  // "1,200" is no number here
    EXPECT_EQ(rating(one, RatingId::SurgeCurrent), 2.5);
    EXPECT_EQ(one.ratings[static_cast<std::size_t>(RatingId::SurgeCurrent)]->source,
              "my sheet p. 3");
    EXPECT_FALSE(one.dropVoltage);  // no current to go with it
    EXPECT_EQ(rating(table.presets[1], RatingId::PeakInverseVoltage), 900.0);
    ASSERT_EQ(table.problems.size(), 1u);
    EXPECT_EQ(table.problems[0].kind, PresetProblemKind::BadNumber);
    EXPECT_EQ(table.problems[0].line, 2);
    EXPECT_EQ(table.problems[0].column, "piv_v");

    // Without a part column no row can be named, so one problem stands for the whole text and no
    // preset is made.
    PresetTable headless;
    readRectifierPresets("name,piv_v\nX,1\n", PresetOrigin::User, headless);
    EXPECT_TRUE(headless.presets.empty());
    ASSERT_EQ(headless.problems.size(), 1u);
    EXPECT_EQ(headless.problems[0].kind, PresetProblemKind::NoPartColumn);

    // The quote opened before B is never closed. The row read before it is kept, so a broken end
    // does not cost the presets above it.
    PresetTable broken;
    readRectifierPresets("part,piv_v\nA,1\n\"B,2\n", PresetOrigin::User, broken);
    EXPECT_EQ(broken.presets.size(), 1u);
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_EQ(broken.problems[0].kind, PresetProblemKind::Unreadable);
}

TEST(PartPresets, SpiceNumbersWithScales) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Scaled values are written as products so that they round as the reader's own multiplication
    // does; the comparison is exact. MEG has to be told apart from m, or 2.5MEG would come out as
    // milli or as no number. An unknown letter, an empty text and a scale without digits give no
    // value.
    const Case cases[] = {
        {"7.02767n", 7.02767 * 1e-9},
        {"3.28772u", 3.28772 * 1e-6},
        {"1e-11", 1e-11},
        {"2.5MEG", 2.5e6},
        {"4m", 4e-3},
        {"0.5", 0.5},
        {"1x", std::nullopt},
        {"", std::nullopt},
        {"n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spiceValue(c.text), c.value) << c.text;
    }
}

}  // namespace
}  // namespace kivet
