// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_ratings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kivet {
namespace {

// Pins how ratings are parsed from typed text, held in PartRatings, and carried through flat key
// and text pairs. parseRating gives a value or the reason there is none, and setText keeps the
// typed text beside the value where the number alone would not give it back. toFlatValues writes
// ratings, preset and rectifier model, leaving out what is empty; fromFlatValues rebuilds them and
// lists the keys it had to reject. Ratings are addressed by RatingId, whose number is also the
// index into ratingTable, so enum and table must keep the same order.
TEST(PartRatings, ReadsATypedRatingOrSaysWhyNot) {
    struct Case {
        const char* text;
        std::optional<double> value;
        RatingTextError error;
    };
    const Case cases[] = {
        {"", std::nullopt, RatingTextError::None},
        {"   \t", std::nullopt, RatingTextError::None},
        {"1550", 1550.0, RatingTextError::None},
        {" 0.275 ", 0.275, RatingTextError::None},
        {"+4.6e0", 4.6, RatingTextError::None},
        {"5e-3", 0.005, RatingTextError::None},
        {"-1", std::nullopt, RatingTextError::Negative},
        {"-1e-300", std::nullopt, RatingTextError::Negative},
        {"0", std::nullopt, RatingTextError::Zero},
        {"-0.0", std::nullopt, RatingTextError::Zero},
        {"inf", std::nullopt, RatingTextError::NotFinite},
        {"-inf", std::nullopt, RatingTextError::NotFinite},
        {"nan", std::nullopt, RatingTextError::NotFinite},
        {"1e999", std::nullopt, RatingTextError::NotFinite},
        {"abc", std::nullopt, RatingTextError::NotNumber},
        // A decimal comma is not read as a point, nor cut at the comma.
        {"0,5", std::nullopt, RatingTextError::NotNumber},
        {"12 V", std::nullopt, RatingTextError::NotNumber},
        {"1..2", std::nullopt, RatingTextError::NotNumber},
        {"+", std::nullopt, RatingTextError::NotNumber},
        {"++1", std::nullopt, RatingTextError::NotNumber},
    };
    for (const Case& c : cases) {
        const RatingText read = parseRating(c.text);
        EXPECT_EQ(read.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(read.error, c.error) << '"' << c.text << '"';
    }
}

TEST(PartRatings, EveryRatingHasOneKeyAndItsPlace) {
    const auto& table = ratingTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The id doubles as the array index, so an entry put in the wrong place would give a
        // rating another one's key.
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
        // Addresses are compared: the lookup must return the table's own entry, not an equal copy.
        EXPECT_EQ(&ratingInfo(table[i].id), &table[i]);
        // Starting at i + 1 visits each pair once. Two ratings with one key would overwrite each
        // other in the flat values.
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_NE(table[i].key, table[j].key);
        }
    }
}

TEST(PartRatings, FlatValuesRoundTrip) {
    PartRatings ratings;
    ratings[RatingId::PeakInverseVoltage] = 1550.0;
    ratings[RatingId::SurgeCurrent] = 4.6;
    ratings[RatingId::CapacitorRippleCurrent] = 0.1 + 0.2;  // a double with every digit used
    RectifierModel rectifier;
    rectifier.kind = RectifierModelKind::ValveLaw;
    rectifier.dropVoltage = 44.0;
    rectifier.dropCurrent = 0.225;
    rectifier.rectifierShare = 97.5;

    const FlatValues flat = toFlatValues(ratings, rectifier);
    // Numbers are written in their shortest form, so 1550.0 becomes "1550" without a decimal
    // point.
    EXPECT_EQ(flat.at("rating.piv_v"), "1550");
    EXPECT_EQ(flat.at("rectifier.model"), "valve-law");
    // An empty rating is left out, not written as zero.
    EXPECT_EQ(flat.count("rating.peak_anode_a"), 0u);

    const RestoredRatings back = fromFlatValues(flat);
    EXPECT_EQ(back.ratings, ratings);
    EXPECT_EQ(back.rectifier.kind, rectifier.kind);
    EXPECT_EQ(back.rectifier.dropVoltage, rectifier.dropVoltage);
    EXPECT_EQ(back.rectifier.dropCurrent, rectifier.dropCurrent);
    // This field and the next two were not set above, so they show that default values survive the
    // trip as well.
    EXPECT_EQ(back.rectifier.saturationCurrent, rectifier.saturationCurrent);
    EXPECT_EQ(back.rectifier.emissionCoefficient, rectifier.emissionCoefficient);
    EXPECT_EQ(back.rectifier.ohmicResistance, rectifier.ohmicResistance);
    EXPECT_EQ(back.rectifier.rectifierShare, rectifier.rectifierShare);
    EXPECT_TRUE(back.rejectedKeys.empty());

    // Without a correction R3 stays the choke window's.
    rectifier.rectifierShare.reset();
    // A missing share must come back missing, since a default number would count as a correction.
    EXPECT_FALSE(fromFlatValues(toFlatValues(ratings, rectifier)).rectifier.rectifierShare);
}

TEST(PartRatings, BadFlatValuesAreListedAndLeftOut) {
    // One bad entry costs its own field alone: the choke rating beside it is still read, and the
    // rejected fields keep what a fresh RectifierModel holds.
    const FlatValues flat = {
        {"rating.choke_dc_a", "0.25"}, {"rectifier.model", "vacuum"},
        {"rectifier.drop_v", "fifty"}, {"rectifier.r3_ohm", "ninety"},
        {"rectifier.n", "nan"},        {"rating.from_a_later_version", "1"},
    };
    const RestoredRatings back = fromFlatValues(flat);
    EXPECT_EQ(back.ratings[RatingId::ChokeDcCurrent], 0.25);
    EXPECT_EQ(back.rectifier.kind, RectifierModelKind::Ideal);
    EXPECT_EQ(back.rectifier.dropVoltage, RectifierModel{}.dropVoltage);
    EXPECT_FALSE(back.rectifier.rectifierShare);
    // What a field without a number leaves in the model, as it was saved.
    EXPECT_TRUE(std::isnan(back.rectifier.emissionCoefficient));
    // The comparison includes the order, and rectifier.model comes before rectifier.drop_v, which
    // is not alphabetical. The unknown rating key is skipped without being listed, and "nan" is
    // accepted as a value, so neither appears here.
    const std::vector<std::string> rejected = {"rectifier.model", "rectifier.drop_v",
                                               "rectifier.r3_ohm"};
    EXPECT_EQ(back.rejectedKeys, rejected);
}

// A typed text is the rating's whole story: what it reads as, why it is none, and the text to
// show again, the shortest form of a number standing for itself.
TEST(PartRatings, KeepsWhatWasTypedWhereTheValueWouldNotGiveItBack) {
    struct Case {
        const char* typed;
        std::optional<double> value;
        RatingTextError error;
        const char* kept;   // the text kept beside the value
        const char* shown;  // in the field, and in the file
    };
    // "1550" is what the number 1550 prints as, so nothing is kept beside it. "1550.0" and " 630"
    // read as numbers but print differently, so their texts are kept. A text of blanks alone
    // counts as empty and is not kept.
    const Case cases[] = {
        {"450,5", std::nullopt, RatingTextError::NotNumber, "450,5", "450,5"},
        {"abc", std::nullopt, RatingTextError::NotNumber, "abc", "abc"},
        {"0", std::nullopt, RatingTextError::Zero, "0", "0"},
        {"-0.2", std::nullopt, RatingTextError::Negative, "-0.2", "-0.2"},
        {"1e999", std::nullopt, RatingTextError::NotFinite, "1e999", "1e999"},
        {"1550", 1550.0, RatingTextError::None, "", "1550"},
        {"0.275", 0.275, RatingTextError::None, "", "0.275"},
        {"1550.0", 1550.0, RatingTextError::None, "1550.0", "1550.0"},
        {" 630", 630.0, RatingTextError::None, " 630", " 630"},
        {"", std::nullopt, RatingTextError::None, "", ""},
        {"  ", std::nullopt, RatingTextError::None, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PartRatings ratings;
        ratings.setText(RatingId::AnodeAcVoltage, c.typed);
        EXPECT_EQ(ratings[RatingId::AnodeAcVoltage], c.value);
        EXPECT_EQ(ratings.textError(RatingId::AnodeAcVoltage), c.error);
        EXPECT_EQ(ratings.typed[static_cast<std::size_t>(RatingId::AnodeAcVoltage)], c.kept);
        const std::string shown = c.shown;
        EXPECT_EQ(ratings.text(RatingId::AnodeAcVoltage), shown);

        // Through the file's texts and back, exactly as typed.
        const FlatValues flat = toFlatValues(ratings, RectifierModel{});
        // Looked up with find because an empty rating must have no entry at all, where at() would
        // throw.
        const auto written = flat.find("rating.vac_max_choke_input_v");
        if (shown.empty()) {
            EXPECT_EQ(written, flat.end());
        } else {
            ASSERT_NE(written, flat.end());
            EXPECT_EQ(written->second, shown);
        }
        const RestoredRatings back = fromFlatValues(flat);
        EXPECT_EQ(back.ratings, ratings);
        // A rating that is no number, such as "450,5", is restored with its text and error and is
        // not rejected. The rectifier's fields differ: "fifty" as a drop voltage lands in the
        // rejected keys.
        EXPECT_TRUE(back.rejectedKeys.empty());
    }
}

// Files written before the typed texts were kept hold each rating as its shortest number: they
// read as the same values with nothing typed beside them.
TEST(PartRatings, NumbersOfEarlierFilesReadAsBefore) {
    const FlatValues flat = {
        {"rating.piv_v", "1550"},
        {"rating.capacitor_ripple_a", "0.30000000000000004"},
        {"rectifier.model", "ideal"},
    };
    const RestoredRatings back = fromFlatValues(flat);
    // Built by plain assignment, so no typed text stands beside these values.
    PartRatings expected;
    expected[RatingId::PeakInverseVoltage] = 1550.0;
    // The sum is the double whose shortest text is 0.30000000000000004, so this also checks that
    // no digit is lost in reading.
    expected[RatingId::CapacitorRippleCurrent] = 0.1 + 0.2;
    EXPECT_EQ(back.ratings, expected);
    EXPECT_FALSE(back.ratings.preset);
    EXPECT_TRUE(back.rejectedKeys.empty());
}

TEST(PartRatings, TheChosenPresetGoesByItsPartAndOrigin) {
    struct Case {
        FlatValues flat;
        std::optional<ChosenPreset> preset;
        std::vector<std::string> rejected;
    };
    // A missing origin reads as shipped. An unknown origin drops the whole preset but rejects only
    // the origin's key, while an empty part name rejects the part's key. With neither key there is
    // no preset and nothing to report.
    const Case cases[] = {
        {{{"preset.part", "5U4GB"}, {"preset.origin", "shipped"}},
         ChosenPreset{"5U4GB", PresetOrigin::Shipped},
         {}},
        {{{"preset.part", "MYVALVE"}, {"preset.origin", "user"}},
         ChosenPreset{"MYVALVE", PresetOrigin::User},
         {}},
        // A name no presets file has is still a name: the window decides what it shows.
        {{{"preset.part", "NOSUCHPART"}}, ChosenPreset{"NOSUCHPART", PresetOrigin::Shipped}, {}},
        {{{"preset.part", ""}}, std::nullopt, {"preset.part"}},
        {{{"preset.part", "5U4GB"}, {"preset.origin", "elsewhere"}},
         std::nullopt,
         {"preset.origin"}},
        {{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const RestoredRatings back = fromFlatValues(c.flat);
        EXPECT_EQ(back.ratings.preset, c.preset);
        EXPECT_EQ(back.rejectedKeys, c.rejected);
        // Without a preset no part is expected in the flat values, so the way back is checked only
        // where one was read.
        if (c.preset) {
            EXPECT_EQ(toFlatValues(back.ratings, RectifierModel{}).at("preset.part"),
                      c.preset->part);
            // For the case given without an origin, this also shows that the assumed one survives
            // being written and read again.
            EXPECT_EQ(fromFlatValues(toFlatValues(back.ratings, RectifierModel{})).ratings,
                      back.ratings);
        }
    }
}

}  // namespace
}  // namespace kivet
