// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supply/rectifier_model.h"

namespace kivet {

// Every value a user may take from the datasheets of the parts. Ratings are limits a stress is
// checked against; the transformer's resistance and leakage inductance limit nothing but describe
// it to the simulation (halfWinding): each half-winding then carries them in its own path, the
// resistance in place of the choke window's R1.
enum class RatingId : int {
    PeakInverseVoltage,      // V per anode
    PeakAnodeCurrent,        // A per anode, repetitive
    SurgeCurrent,            // A per anode, hot switching
    DcOutputCurrent,         // A, choke-input filter
    AnodeAcVoltage,          // V RMS per anode, choke-input filter
    SecondaryRmsCurrent,     // A per half-winding
    SecondaryResistance,     // ohm per half-winding
    LeakageInductance,       // H per half-winding
    CapacitorVoltage,        // V
    CapacitorRippleCurrent,  // A RMS
    ChokeDcCurrent,          // A
};
inline constexpr std::size_t kRatingCount = 11;

enum class RatedPart { Rectifier, Transformer, Capacitor, Choke, Resistor };
enum class RatingUnit { Volt, Ampere, Ohm, Henry, Watt, Microfarad, VoltAmpere };

struct RatingInfo {
    RatingId id;
    RatedPart part;
    RatingUnit unit;
    std::string_view key;  // name in the flat representation and in the presets' columns
    bool limit;            // a stress is checked against it
};

// In the order the parts and their values are shown.
const std::array<RatingInfo, kRatingCount>& ratingTable();
const RatingInfo& ratingInfo(RatingId id);

// Why a typed value is not a rating.
enum class RatingTextError { None, NotNumber, NotFinite, Negative, Zero };

struct RatingText {
    std::optional<double> value;  // empty for an empty text and for every error
    RatingTextError error = RatingTextError::None;
};

// Where a preset comes from: the data shipped with the program, or the user's own parts file.
enum class PresetOrigin { Shipped, User };

// The rectifier preset the window offers the ratings from, named by its part: the name stays
// the same whatever rows the presets files gain or lose. A shipped part and one of the user's
// own may share a name, so the origin tells them apart.
struct ChosenPreset {
    std::string part;
    PresetOrigin origin = PresetOrigin::Shipped;
    bool operator==(const ChosenPreset&) const = default;
};

// The longest text a rating field takes: what the project file keeps of a typed text.
inline constexpr int kRatingTextLimit = 64;

// An empty value is not checked.
struct PartRatings {
    std::array<std::optional<double>, kRatingCount> values{};
    // What was typed, where the value alone would not give it back: a text that is no rating
    // (kept so that the user sees and can mend it, after a save too) or a number written
    // otherwise than its shortest form ("1550.0"). Empty where the value says it all.
    std::array<std::string, kRatingCount> typed{};
    std::optional<ChosenPreset> preset;

    std::optional<double>& operator[](RatingId id) { return values[static_cast<std::size_t>(id)]; }
    const std::optional<double>& operator[](RatingId id) const {
        return values[static_cast<std::size_t>(id)];
    }
    bool operator==(const PartRatings&) const = default;

    // A typed text: the value it reads as, and the text itself where it is not that value's
    // shortest form. A blank text is no rating and keeps nothing.
    void setText(RatingId id, std::string_view text);
    // The text to show: as typed, else the value's shortest form, else empty.
    std::string text(RatingId id) const;
    // Why the text is no rating; None for a rating and for no text.
    RatingTextError textError(RatingId id) const;
};

// The half-winding as the simulation draws it: the transformer's resistance and leakage
// inductance where the user gave them.
HalfWinding halfWinding(const PartRatings& ratings);

// Reads a typed rating: blanks around a number in the C form ("1550", "0.275", "4.6e0"). An empty
// or blank text is no rating, without error. Anything else than one finite positive number is an
// error: the value is then not checked.
RatingText parseRating(std::string_view text);

// The shortest text that reads back to the same double.
std::string ratingText(double value);

// The ratings and the rectifier model as flat key -> value texts, for a section of a project
// file. Keys: "rating.<key>" for each rating that has a text (as typed, a text that is no rating
// too), "preset.part" and "preset.origin" (shipped, user) for a chosen preset, "rectifier.model"
// (ideal, valve-law, silicon), "rectifier.drop_v", "rectifier.drop_at_a", "rectifier.is_a",
// "rectifier.n", "rectifier.rs_ohm" and, when corrected, "rectifier.r3_ohm".
using FlatValues = std::map<std::string, std::string>;
FlatValues toFlatValues(const PartRatings& ratings, const RectifierModel& rectifier);

struct RestoredRatings {
    PartRatings ratings;
    RectifierModel rectifier;
    std::vector<std::string> rejectedKeys;  // a known key whose value was not acceptable
};

// Reads back what toFlatValues wrote. Unknown keys are ignored (a later version may add some); a
// known key with a bad value keeps its default and is listed. A rating's text is taken as typed,
// whatever it says, as its field would take it. A preset is kept by its name even when no presets
// file of this machine has it: the window then shows none.
RestoredRatings fromFlatValues(const FlatValues& values);

}  // namespace kivet
