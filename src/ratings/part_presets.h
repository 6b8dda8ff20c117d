// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ratings/csv_table.h"
#include "ratings/part_ratings.h"

namespace kivet {

// A value of a preset with the source that gives it. Every value of a row has the row's source.
struct SourcedValue {
    double value = 0.0;
    std::string source;
};

// A silicon diode's standard SPICE model, as far as the simulation uses it.
struct DiodeParameters {
    double saturationCurrent = 0.0;    // IS, A
    double emissionCoefficient = 0.0;  // N
    double ohmicResistance = 0.0;      // RS, ohm; 0 when the model gives none
};

// One valve-law or diode model of a part, with its source.
struct ModelPreset {
    std::string modelName;
    std::string source;
    std::string notes;
    std::optional<double> valveConstant;   // K of I = K V^1.5
    std::optional<DiodeParameters> diode;  // a SPICE D model
};

struct RectifierPreset {
    std::string part;
    std::string aliases;
    std::string kind;  // valve-direct, valve-indirect, silicon or empty, as the file says
    std::string source;
    std::string notes;
    PresetOrigin origin = PresetOrigin::Shipped;
    // Only the rectifier's ratings; a value is present only where its cell holds a number.
    std::array<std::optional<SourcedValue>, kRatingCount> ratings{};
    std::optional<SourcedValue> dropVoltage;  // V ...
    std::optional<SourcedValue> dropCurrent;  // ... at A per anode
    std::vector<ModelPreset> models;
};

// What reading a presets file found wrong; a bad file or cell never stops the others.
enum class PresetProblemKind {
    Unreadable,    // the CSV itself is broken (line)
    NoPartColumn,  // the header lacks "part"
    BadNumber,     // a cell that should hold a number does not (line, column)
};
struct PresetProblem {
    PresetProblemKind kind;
    int line = 0;
    std::string column;
};

struct PresetTable {
    std::vector<RectifierPreset> presets;
    std::vector<PresetProblem> problems;
};

// Reads rectifiers.csv-shaped text (columns found by their header names, in any order) and adds
// its rows to `table`. A cell that is empty stays empty; a cell that is not a number is left out
// and reported.
void readRectifierPresets(std::string_view text, PresetOrigin origin, PresetTable& table);

// Reads rectifier_spice_models.csv-shaped text and attaches each usable model to the preset of
// its part: a law I = K V^1.5 with K given, or a SPICE D model with IS and N. Other forms (a law
// with another exponent, one written through G) are left out: they cannot be offered as they
// stand.
void readModelPresets(std::string_view text, PresetTable& table);

// A SPICE number with its scale suffix ("7.02767n", "1e-11", "2.5meg"); empty if it is not one.
std::optional<double> spiceValue(std::string_view text);

}  // namespace kivet
