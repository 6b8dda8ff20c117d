// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_ratings.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace kivet {
namespace {

// Turns typed ratings into checked values and back, and writes them together with the rectifier
// model as flat key and value texts. A text enters through setText, which lets parseRating decide
// the value and keeps the text itself only where the value could not give it back; text and
// textError later answer from that pair. toFlatValues and fromFlatValues share this table and the
// names below, so what one writes the other finds. The rows must stand in the order of RatingId,
// because ratingInfo uses the enum's number as the index.
constexpr std::array<RatingInfo, kRatingCount> kRatings{{
    {RatingId::PeakInverseVoltage, RatedPart::Rectifier, RatingUnit::Volt, "piv_v", true},
    {RatingId::PeakAnodeCurrent, RatedPart::Rectifier, RatingUnit::Ampere, "peak_anode_a", true},
    {RatingId::SurgeCurrent, RatedPart::Rectifier, RatingUnit::Ampere, "surge_a", true},
    {RatingId::DcOutputCurrent, RatedPart::Rectifier, RatingUnit::Ampere, "dc_out_choke_input_a",
     true},
    {RatingId::AnodeAcVoltage, RatedPart::Rectifier, RatingUnit::Volt, "vac_max_choke_input_v",
     true},
    {RatingId::SecondaryRmsCurrent, RatedPart::Transformer, RatingUnit::Ampere, "secondary_rms_a",
     true},
    {RatingId::SecondaryResistance, RatedPart::Transformer, RatingUnit::Ohm, "secondary_ohm",
     false},
    {RatingId::LeakageInductance, RatedPart::Transformer, RatingUnit::Henry, "leakage_h", false},
    {RatingId::CapacitorVoltage, RatedPart::Capacitor, RatingUnit::Volt, "capacitor_v", true},
    {RatingId::CapacitorRippleCurrent, RatedPart::Capacitor, RatingUnit::Ampere,
     "capacitor_ripple_a", true},
    {RatingId::ChokeDcCurrent, RatedPart::Choke, RatingUnit::Ampere, "choke_dc_a", true},
}};

constexpr std::string_view kBlanks = " \t\r\n";

// Accepts a text only when the number fills it to the end: "12V" stops after "12" and gives
// nothing. from_chars ignores the locale, so the decimal sign is a point everywhere. It also reads
// "nan" and "inf", which lets a saved NaN come back.
std::optional<double> readDouble(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The position is the number of the RectifierModelKind, both when writing and when reading, so a
// new kind needs its name at the same position and a larger loop bound in fromFlatValues.
constexpr std::string_view kModelNames[] = {"ideal", "valve-law", "silicon"};

constexpr std::string_view kOriginShipped = "shipped";
constexpr std::string_view kOriginUser = "user";

}  // namespace

const std::array<RatingInfo, kRatingCount>& ratingTable() {
    return kRatings;
}

const RatingInfo& ratingInfo(RatingId id) {
    return kRatings[static_cast<std::size_t>(id)];
}

HalfWinding halfWinding(const PartRatings& ratings) {
    return {ratings[RatingId::SecondaryResistance], ratings[RatingId::LeakageInductance]};
}

RatingText parseRating(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A character that is not blank exists once the test above has passed, so the search from the
    // end cannot fail. For " 12 " it keeps two characters from position 1.
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // from_chars takes a minus but no plus. One sign is dropped, so "+5" reads as 5 while "++5" is
    // no number.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    const std::optional<double> value = readDouble(text);
    if (!value) {
        // from_chars refuses a number too large for a double with out-of-range: that is an
        // infinite rating to the user, not a word.
        double probe = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), probe);
        if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
            return {std::nullopt, RatingTextError::NotFinite};
        }
        return {std::nullopt, RatingTextError::NotNumber};
    }
    // The words "inf" and "nan" are read as doubles and end here, with the same error as a number
    // too large.
    if (!std::isfinite(*value)) {
        return {std::nullopt, RatingTextError::NotFinite};
    }
    if (*value < 0.0) {
        return {std::nullopt, RatingTextError::Negative};
    }
    // "-0" passes the test above, since negative zero is not less than zero, and is caught here.
    // Zero has its own error so that a resistance field can accept it after all.
    if (*value == 0.0) {
        return {std::nullopt, RatingTextError::Zero};
    }
    return {value, RatingTextError::None};
}

void PartRatings::setText(RatingId id, std::string_view text) {
    const RatingText read = parseRating(text);
    const auto at = static_cast<std::size_t>(id);
    values[at] = read.value;
    const bool saysNothing = !read.value && read.error == RatingTextError::None;
    // The comparison uses the text as given, blanks included: "0.50" and " 0.5" both read as 0.5
    // but differ from its shortest form "0.5", so they are kept.
    const bool shortest = read.value && ratingText(*read.value) == text;
    typed[at] = saysNothing || shortest ? std::string() : std::string(text);
}

std::string PartRatings::text(RatingId id) const {
    const auto at = static_cast<std::size_t>(id);
    if (!typed[at].empty()) {
        return typed[at];
    }
    return values[at] ? ratingText(*values[at]) : std::string();
}

RatingTextError PartRatings::textError(RatingId id) const {
    // The error is not stored but read again from the kept text. A good number in an unusual form
    // also comes this way and gives None.
    const std::string& text = typed[static_cast<std::size_t>(id)];
    return text.empty() ? RatingTextError::None : parseRating(text).error;
}

std::string ratingText(double value) {
    // The shortest form of a double needs at most 24 characters, as in "-1.7976931348623157e+308".
    // to_chars writes no terminator, so the string is built up to the end pointer.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

FlatValues toFlatValues(const PartRatings& ratings, const RectifierModel& rectifier) {
    FlatValues values;
    for (const RatingInfo& info : kRatings) {
        // The text is tested, not the value, so a wrong entry is written too. A rating without a
        // text gets no key and stays empty when read back.
        if (std::string text = ratings.text(info.id); !text.empty()) {
            values["rating." + std::string(info.key)] = std::move(text);
        }
    }
    if (ratings.preset) {
        values["preset.part"] = ratings.preset->part;
        values["preset.origin"] = std::string(
            ratings.preset->origin == PresetOrigin::User ? kOriginUser : kOriginShipped);
    }
    values["rectifier.model"] = std::string(kModelNames[static_cast<int>(rectifier.kind)]);
    values["rectifier.drop_v"] = ratingText(rectifier.dropVoltage);
    values["rectifier.drop_at_a"] = ratingText(rectifier.dropCurrent);
    values["rectifier.is_a"] = ratingText(rectifier.saturationCurrent);
    values["rectifier.n"] = ratingText(rectifier.emissionCoefficient);
    values["rectifier.rs_ohm"] = ratingText(rectifier.ohmicResistance);
    // The missing key itself says that R3 was not corrected; a written 0 would mean a correction
    // to zero.
    if (rectifier.rectifierShare) {
        values["rectifier.r3_ohm"] = ratingText(*rectifier.rectifierShare);
    }
    return values;
}

RestoredRatings fromFlatValues(const FlatValues& values) {
    RestoredRatings restored;
    for (const RatingInfo& info : kRatings) {
        const std::string key = "rating." + std::string(info.key);
        if (const auto it = values.find(key); it != values.end()) {
            restored.ratings.setText(info.id, it->second);
        }
    }
    if (const auto part = values.find("preset.part"); part != values.end()) {
        const auto origin = values.find("preset.origin");
        // A preset without an origin counts as a shipped one. An unknown origin empties this,
        // which can happen only when the key was found, so the iterator used for the rejection
        // below is valid.
        std::optional<PresetOrigin> from = PresetOrigin::Shipped;
        if (origin != values.end()) {
            from = origin->second == kOriginUser      ? std::optional(PresetOrigin::User)
                   : origin->second == kOriginShipped ? std::optional(PresetOrigin::Shipped)
                                                      : std::nullopt;
        }
        if (part->second.empty()) {
            restored.rejectedKeys.push_back(part->first);
        } else if (!from) {
            restored.rejectedKeys.push_back(origin->first);
        } else {
            restored.ratings.preset = ChosenPreset{part->second, *from};
        }
    }
    if (const auto it = values.find("rectifier.model"); it != values.end()) {
        bool known = false;
        for (int i = 0; i < 3; ++i) {
            if (it->second == kModelNames[i]) {
                restored.rectifier.kind = static_cast<RectifierModelKind>(i);
                known = true;
            }
        }
        if (!known) {
            restored.rejectedKeys.push_back(it->first);
        }
    }
    // Numbers are taken as they are: whether they can be simulated is the netlist's check, with
    // its own message, as for values typed in. A field that holds no number gives the model a
    // NaN, written "nan": the design opens again as it was saved, with that message.
    const std::pair<const char*, double*> numbers[] = {
        {"rectifier.drop_v", &restored.rectifier.dropVoltage},
        {"rectifier.drop_at_a", &restored.rectifier.dropCurrent},
        {"rectifier.is_a", &restored.rectifier.saturationCurrent},
        {"rectifier.n", &restored.rectifier.emissionCoefficient},
        {"rectifier.rs_ohm", &restored.rectifier.ohmicResistance},
    };
    for (const auto& [key, target] : numbers) {
        if (const auto it = values.find(key); it != values.end()) {
            if (const std::optional<double> value = readDouble(it->second)) {
                *target = *value;
            } else {
                restored.rejectedKeys.push_back(key);
            }
        }
    }
    if (const auto it = values.find("rectifier.r3_ohm"); it != values.end()) {
        // A text that is no number leaves the share unset, so R3 falls back to the uncorrected
        // state.
        if (const std::optional<double> value = readDouble(it->second)) {
            restored.rectifier.rectifierShare = value;
        } else {
            restored.rejectedKeys.push_back(it->first);
        }
    }
    return restored;
}

}  // namespace kivet
