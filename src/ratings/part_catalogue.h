// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ratings/part_presets.h"

namespace kivet {

// The catalogues of power transformers and filter chokes (transformers.csv, chokes.csv), read by
// their header names. Every value keeps its row's source; an empty cell stays empty. Units are
// the program's: the files' milliamperes are read as amperes.

// How the HV secondary's voltage is written, and what it says of each half-winding.
enum class WindingReading {
    Empty,          // no voltage given
    PerHalf,        // "2x360", "360-0-360": 360 V RMS on each half
    AmbiguousCt,    // "720 CT": end to end or per half, the text does not say
    WholeWinding,   // "360" on a winding without a centre tap: one winding's voltage
    NotUnderstood,  // any other text
};

struct SecondaryVoltage {
    WindingReading reading = WindingReading::Empty;
    // V RMS: per half for PerHalf, the whole winding for WholeWinding; otherwise empty, never
    // guessed.
    std::optional<double> voltage;
};

// Reads hv_secondary_vac; `centreTapped` is hv_ct, which decides what a bare number is.
SecondaryVoltage readSecondaryVoltage(std::string_view text, std::optional<bool> centreTapped);

struct CatalogueHeater {
    std::string text;               // as written: "6.3V CT 4A"
    std::optional<double> voltage;  // V RMS
    std::optional<double> current;  // A
};

struct TransformerPart {
    std::string part;
    std::string maker;
    std::string source;
    std::string notes;
    PresetOrigin origin = PresetOrigin::Shipped;
    std::string primaryVoltage;  // as written: one or several voltages
    std::string secondaryText;   // hv_secondary_vac as written
    SecondaryVoltage secondary;
    std::optional<SourcedValue> halfWindingVoltage;  // V RMS, only where the text says it
    std::optional<bool> centreTapped;
    std::optional<SourcedValue> ratedCurrent;       // A (hv_dc_ma)
    std::optional<SourcedValue> windingResistance;  // ohm (hv_dcr_ohm; per half if notes say)
    std::string heaterText;
    std::vector<CatalogueHeater> heaters;
    std::optional<SourcedValue> voltAmperes;     // VA
    std::optional<SourcedValue> regulation;      // %
    std::optional<SourcedValue> offLoadVoltage;  // V RMS
};

struct ChokePart {
    std::string part;
    std::string maker;
    std::string source;
    std::string notes;
    PresetOrigin origin = PresetOrigin::Shipped;
    std::optional<SourcedValue> inductance;         // H
    std::optional<SourcedValue> dcCurrent;          // A (dc_ma)
    std::optional<SourcedValue> resistance;         // ohm
    std::optional<SourcedValue> insulationVoltage;  // V
};

struct PartCatalogue {
    std::vector<TransformerPart> transformers;
    std::vector<ChokePart> chokes;
    std::vector<PresetProblem> problems;
};

// Each adds the file's rows to the catalogue. A row of the user's file (PresetOrigin::User)
// whose part and maker a row already read has replaces that row where it stands: the user's own
// datasheet says more of the part they have than a secondary source; every other row is added
// after. A cell that is not a number is left out and reported, as in the rectifiers' file.
void readTransformers(std::string_view text, PresetOrigin origin, PartCatalogue& catalogue);
void readChokes(std::string_view text, PresetOrigin origin, PartCatalogue& catalogue);

}  // namespace kivet
