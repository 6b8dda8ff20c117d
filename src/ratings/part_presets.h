// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ratings/csv_table.h"
#include "ratings/part_ratings.h"
#include "supply/supply_limits.h"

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
    // A capacitor input's limits, which the seed's ratings have no place for.
    std::optional<SourcedValue> capacitorInputDcCurrent;  // A, dc_out_cap_input_a
    std::optional<SourcedValue> capacitorInputAcVoltage;  // V RMS per anode, vac_max_cap_input_v
    std::optional<SourcedValue> maxInputCapacitance;      // uF, max_input_capacitor_uf
    std::optional<SourcedValue> minSupplyResistance;      // ohm per anode, min_supply_ohm_per_anode
    // V RMS per anode the least supply resistance is given at (min_supply_ohm_at_vac); empty
    // where the source ties it to no voltage.
    std::optional<SourcedValue> minSupplyResistanceAt;
    std::optional<SourcedValue> minInputInductance;  // H, min_input_choke_h
    std::optional<SourcedValue> warmup;              // s from switching on, warmup_s
    std::vector<ModelPreset> models;
};

// The preset's value for a rating of the rectifier keyed by element name (element_ratings.h), in
// that rating's unit: the choke input's DC current and AC voltage, or the capacitor input's, by
// the circuit's input; empty where the cell is or where the preset has no such limit.
std::optional<SourcedValue> presetRating(const RectifierPreset& preset, StressKind kind,
                                         bool capacitorInput);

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
