// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_catalogue.h"

#include <cctype>
#include <utility>

#include "ratings/parts_file.h"

namespace kivet {
namespace {

using parts_file::cell;
using parts_file::forEachPart;
using parts_file::plainNumber;
using parts_file::trimmed;
using Reader = parts_file::Reader<PartCatalogue>;

// Turns the text of a transformer or choke table into the parts of a PartCatalogue.
// readTransformers and readChokes let forEachPart walk the rows, build one part per row from cells
// found by column name, and pass it to addOrReplace, which decides where the row goes. What a
// transformer's cells say in free text goes through readSecondaryVoltage and readHeaters, which
// leave a value empty when the text does not give it plainly. Both readers add to the catalogue
// they are given, so the order of calls matters: a user's row replaces only a row read before it.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A number with a unit letter right after it ("6.3V", "4A"); empty for anything else.
std::optional<double> withUnit(std::string_view word, char unit) {
    // The unit is compared in lower case, so callers pass 'v' or 'a', not 'V'. The size test also
    // keeps back() off an empty word, which two blanks in a row produce in readHeaters.
    if (word.size() < 2 || std::tolower(static_cast<unsigned char>(word.back())) != unit) {
        return std::nullopt;
    }
    return plainNumber(word.substr(0, word.size() - 1));
}

// Windings are split at semicolons and their words at blanks; the first word that reads as volts
// gives the voltage, the first that reads as amperes the current. "6.3V CT 4A; 5V 3A" gives two
// heaters, 6.3 V at 4 A and 5 V at 3 A, with CT matching neither unit. A winding without a
// readable value is still listed with its text.
std::vector<CatalogueHeater> readHeaters(std::string_view text) {
    std::vector<CatalogueHeater> heaters;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view piece = trimmed(text.substr(0, end));
        // Without a further separator end is npos, and npos + 1 would wrap to 0 and read the same
        // piece for ever; an empty text ends the loop instead.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (piece.empty()) {
            continue;
        }
        CatalogueHeater heater{std::string(piece), std::nullopt, std::nullopt};
        std::string_view words = piece;
        while (!words.empty()) {
            const std::size_t blank = words.find(' ');
            const std::string_view word = words.substr(0, blank);
            words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
            if (!heater.voltage) {
                heater.voltage = withUnit(word, 'v');
            }
            if (!heater.current) {
                heater.current = withUnit(word, 'a');
            }
        }
        heaters.push_back(std::move(heater));
    }
    return heaters;
}

// An empty or unknown word stays nullopt instead of counting as "no", because readSecondaryVoltage
// takes a bare number for a whole winding only on a definite no.
std::optional<bool> readYesNo(std::string_view text) {
    const std::string word = lower(text);
    if (word == "yes") {
        return true;
    }
    if (word == "no") {
        return false;
    }
    return std::nullopt;
}

// A user's row takes the place of the row of the same part and maker; any other is added.
template <typename Part>
void addOrReplace(std::vector<Part>& parts, Part part) {
    // Shipped rows skip the search, so two of them with equal part and maker stand side by side.
    // The comparison is exact, letter case included.
    if (part.origin == PresetOrigin::User) {
        for (Part& existing : parts) {
            if (existing.part == part.part && existing.maker == part.maker) {
                // The whole row is replaced, not merged: a cell the user left empty does not keep
                // the earlier row's value. The slot stays the same, so the indexes of the other
                // parts do not move.
                existing = std::move(part);
                return;
            }
        }
    }
    parts.push_back(std::move(part));
}

}  // namespace

// The order of the forms matters: "2x360 CT" also ends in CT, and the plain CT branch further down
// would return it without a voltage.
SecondaryVoltage readSecondaryVoltage(std::string_view text, std::optional<bool> centreTapped) {
    text = trimmed(text);
    if (text.empty()) {
        return {};
    }
    const std::string written = lower(text);
    // "2x360", "2 x 360", "2x360 CT": two halves of 360 V each.
    if (written.starts_with("2")) {
        // A leading 2 proves nothing yet: "250" gets here too, leaves "50" without an x and falls
        // through to the later forms. "2x360 CT" becomes "x360 ct", then "x360", and the number
        // after the x is 360.
        std::string_view rest = trimmed(std::string_view(written).substr(1));
        if (rest.ends_with("ct")) {
            rest = trimmed(rest.substr(0, rest.size() - 2));
        }
        if (!rest.empty() && rest.front() == 'x') {
            if (const std::optional<double> half = plainNumber(trimmed(rest.substr(1)));
                half && *half > 0.0) {
                return {WindingReading::PerHalf, half};
            }
        }
    }
    // "360-0-360": the same on both sides of the tap.
    if (const std::size_t tap = written.find("-0-"); tap != std::string::npos) {
        const std::optional<double> a =
            plainNumber(trimmed(std::string_view(written).substr(0, tap)));
        const std::optional<double> b =
            plainNumber(trimmed(std::string_view(written).substr(tap + 3)));
        // Unequal sides such as "350-0-360" have no single voltage per half, so they end as
        // NotUnderstood and do not go on to the later forms.
        if (a && b && *a == *b && *a > 0.0) {
            return {WindingReading::PerHalf, a};
        }
        return {WindingReading::NotUnderstood, std::nullopt};
    }
    // "720 CT": end to end or per half, the text does not tell.
    if (written.ends_with("ct")) {
        const std::string_view number =
            trimmed(std::string_view(written).substr(0, written.size() - 2));
        if (plainNumber(number)) {
            return {WindingReading::AmbiguousCt, std::nullopt};
        }
        return {WindingReading::NotUnderstood, std::nullopt};
    }
    if (const std::optional<double> whole = plainNumber(written); whole && *whole > 0.0) {
        // A bare number on a centre-tapped winding has the same doubt as "720 CT".
        if (centreTapped != false) {
            return {WindingReading::AmbiguousCt, std::nullopt};
        }
        // Reached only when hv_ct is a definite "no". An empty optional also compares unequal to
        // false, so an unknown hv_ct has already left as ambiguous.
        return {WindingReading::WholeWinding, whole};
    }
    return {WindingReading::NotUnderstood, std::nullopt};
}

void readTransformers(std::string_view text, PresetOrigin origin, PartCatalogue& catalogue) {
    forEachPart(text, catalogue,
                [&](const Reader& reader, const std::vector<std::string>& row, std::size_t index,
                    std::string_view part) {
                    TransformerPart t;
                    t.part = std::string(part);
                    t.maker = std::string(cell(row, reader.columns("maker")));
                    t.source = std::string(cell(row, reader.columns("source")));
                    t.notes = std::string(cell(row, reader.columns("notes")));
                    t.origin = origin;
                    // Each value carries a copy of the row's source, so t.source has to be filled
                    // before the first call. The divisor turns the file's unit into the program's:
                    // 150 in hv_dc_ma, divided by 1000, gives 0.15 A.
                    const auto sourced = [&](std::string_view name,
                                             double divisor) -> std::optional<SourcedValue> {
                        const std::optional<double> value = reader.number(row, index, name);
                        if (!value) {
                            return std::nullopt;
                        }
                        return SourcedValue{*value / divisor, t.source};
                    };
                    t.primaryVoltage = std::string(cell(row, reader.columns("primary_v")));
                    t.secondaryText = std::string(cell(row, reader.columns("hv_secondary_vac")));
                    t.centreTapped = readYesNo(cell(row, reader.columns("hv_ct")));
                    t.secondary = readSecondaryVoltage(t.secondaryText, t.centreTapped);
                    // Both PerHalf results of readSecondaryVoltage carry a voltage, so the
                    // dereference holds. A whole winding's voltage stays in t.secondary and leaves
                    // halfWindingVoltage empty.
                    if (t.secondary.reading == WindingReading::PerHalf) {
                        t.halfWindingVoltage = SourcedValue{*t.secondary.voltage, t.source};
                    }
                    t.ratedCurrent = sourced("hv_dc_ma", 1000.0);
                    t.windingResistance = sourced("hv_dcr_ohm", 1.0);
                    t.heaterText = std::string(cell(row, reader.columns("heater_windings")));
                    t.heaters = readHeaters(t.heaterText);
                    t.voltAmperes = sourced("va", 1.0);
                    t.regulation = sourced("regulation_pct", 1.0);
                    t.offLoadVoltage = sourced("off_load_v", 1.0);
                    addOrReplace(catalogue.transformers, std::move(t));
                });
}

// Works as readTransformers does, a user's row replacing an earlier one included, but the
// electrical columns are plain numbers and need no reading of free text.
void readChokes(std::string_view text, PresetOrigin origin, PartCatalogue& catalogue) {
    forEachPart(text, catalogue,
                [&](const Reader& reader, const std::vector<std::string>& row, std::size_t index,
                    std::string_view part) {
                    ChokePart c;
                    c.part = std::string(part);
                    c.maker = std::string(cell(row, reader.columns("maker")));
                    c.source = std::string(cell(row, reader.columns("source")));
                    c.notes = std::string(cell(row, reader.columns("notes")));
                    c.origin = origin;
                    // Reads c.source when called, so the source is set above. A dc_ma of 200
                    // becomes 0.2 A.
                    const auto sourced = [&](std::string_view name,
                                             double divisor) -> std::optional<SourcedValue> {
                        const std::optional<double> value = reader.number(row, index, name);
                        if (!value) {
                            return std::nullopt;
                        }
                        return SourcedValue{*value / divisor, c.source};
                    };
                    c.inductance = sourced("inductance_h", 1.0);
                    c.dcCurrent = sourced("dc_ma", 1000.0);
                    c.resistance = sourced("dcr_ohm", 1.0);
                    c.insulationVoltage = sourced("hipot_or_insulation_v", 1.0);
                    addOrReplace(catalogue.chokes, std::move(c));
                });
}

}  // namespace kivet
