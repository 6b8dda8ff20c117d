// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_presets.h"

#include "ratings/parts_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace kivet {
namespace {

using parts_file::cell;
using parts_file::forEachPart;
using parts_file::trimmed;
using Reader = parts_file::Reader<PresetTable>;

// Reads rectifier ratings and rectifier models from two tables into one PresetTable, and picks a
// preset's rating to suit the circuit's input. readRectifierPresets appends a preset for each part
// row; readModelPresets then attaches models to the first preset with the same part name. Run the
// other way round, a model's part gets a bare preset of its own and the ratings row lands in a
// second one behind it. Diode models come as text, which diodeParameters splits into words and
// spiceValue turns into numbers.
RectifierPreset* findPart(PresetTable& table, std::string_view part) {
    for (RectifierPreset& preset : table.presets) {
        if (preset.part == part) {
            return &preset;
        }
    }
    return nullptr;
}

// Takes blank-separated name=value words in any order: "IS=7.02767n N=1.8 RS=0.04" gives
// 7.02767e-9 A, 1.8 and 0.04 ohm. Words without an equals sign and parameters with other names are
// passed over.
std::optional<DiodeParameters> diodeParameters(std::string_view text) {
    std::optional<double> is;
    std::optional<double> n;
    double rs = 0.0;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string name(word.substr(0, equals));
        // Names match in either letter case. The lambda takes an unsigned char because toupper is
        // undefined for negative values, which a plain char may hold.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const std::optional<double> value = spiceValue(word.substr(equals + 1));
        if (name == "IS") {
            is = value;
        } else if (name == "N") {
            n = value;
        } else if (name == "RS" && value) {
            // An RS that cannot be read leaves the 0 in place, as if the model gave none. An
            // unreadable IS or N empties its optional instead and fails the check after the loop.
            rs = *value;
        }
    }
    // IS and N are required and have to be above zero; RS may be 0 but not negative. One failed
    // condition drops the whole model.
    if (!is || !n || !(*is > 0.0) || !(*n > 0.0) || rs < 0.0) {
        return std::nullopt;
    }
    return DiodeParameters{*is, *n, rs};
}

}  // namespace

std::optional<double> spiceValue(std::string_view text) {
    // Blanks at the end would otherwise be taken for part of the scale suffix.
    text = trimmed(text);
    double value = 0.0;
    // from_chars ignores the locale, so the decimal mark is a point whatever the user's settings.
    // It stops at the first character that does not belong to the number: for "7.02767n" end
    // points at the n, while "1e-11" is read whole and leaves no suffix.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" without an error, hence the test for a finite value. A
    // number out of range, such as "1e999", comes back as an error.
    if (error != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    std::string suffix(end, text.data() + text.size());
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Scale {
        std::string_view name;
        double factor;
    };
    // "meg" before "m": SPICE reads m as milli.
    constexpr Scale kScales[] = {{"meg", 1e6}, {"t", 1e12}, {"g", 1e9},   {"k", 1e3},  {"m", 1e-3},
                                 {"u", 1e-6},  {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};
    if (suffix.empty()) {
        return value;
    }
    // The whole suffix has to match: "2.5meg" gives 2.5e6 and "2.5m" gives 0.0025, while "10kohm"
    // matches no entry and is refused.
    for (const Scale& scale : kScales) {
        if (suffix == scale.name) {
            return value * scale.factor;
        }
    }
    return std::nullopt;
}

void readRectifierPresets(std::string_view text, PresetOrigin origin, PresetTable& table) {
    forEachPart(text, table,
                [&](const Reader& reader, const std::vector<std::string>& row, std::size_t index,
                    std::string_view part) {
                    RectifierPreset preset;
                    preset.part = std::string(part);
                    preset.aliases = std::string(cell(row, reader.columns("aliases")));
                    preset.kind = std::string(cell(row, reader.columns("kind")));
                    preset.source = std::string(cell(row, reader.columns("source")));
                    preset.notes = std::string(cell(row, reader.columns("notes")));
                    preset.origin = origin;
                    // Copies preset.source into each value, so the source is filled before the
                    // first call. No divisor is needed, as the numbers are kept in the file's
                    // units.
                    const auto sourced = [&](std::string_view name) -> std::optional<SourcedValue> {
                        const std::optional<double> value = reader.number(row, index, name);
                        if (!value) {
                            return std::nullopt;
                        }
                        return SourcedValue{*value, preset.source};
                    };
                    for (const RatingInfo& info : ratingTable()) {
                        // The rating's key serves as the column name and its id as the slot in the
                        // array, so an entry added to ratingTable is read here without further
                        // code.
                        preset.ratings[static_cast<std::size_t>(info.id)] = sourced(info.key);
                    }
                    preset.dropVoltage = sourced("drop_v");
                    preset.dropCurrent = sourced("drop_at_a");
                    preset.capacitorInputDcCurrent = sourced("dc_out_cap_input_a");
                    preset.capacitorInputAcVoltage = sourced("vac_max_cap_input_v");
                    preset.maxInputCapacitance = sourced("max_input_capacitor_uf");
                    preset.minSupplyResistance = sourced("min_supply_ohm_per_anode");
                    preset.minSupplyResistanceAt = sourced("min_supply_ohm_at_vac");
                    preset.minInputInductance = sourced("min_input_choke_h");
                    preset.warmup = sourced("warmup_s");
                    // A drop without its current (or the reverse) is no drop point.
                    if (!preset.dropVoltage || !preset.dropCurrent) {
                        preset.dropVoltage.reset();
                        preset.dropCurrent.reset();
                    }
                    // Unlike the transformers' and chokes' rows, a row here does not replace an
                    // earlier one of the same part, whatever its origin.
                    table.presets.push_back(std::move(preset));
                });
}

std::optional<SourcedValue> presetRating(const RectifierPreset& preset, StressKind kind,
                                         bool capacitorInput) {
    const auto seed = [&preset](RatingId id) {
        return preset.ratings[static_cast<std::size_t>(id)];
    };
    switch (kind) {
        case StressKind::AnodeReverseVoltage:
            return seed(RatingId::PeakInverseVoltage);
        case StressKind::AnodePeakCurrent:
            return seed(RatingId::PeakAnodeCurrent);
        case StressKind::AnodeSurgeCurrent:
            return seed(RatingId::SurgeCurrent);
        case StressKind::RectifierDcCurrent:
            // A capacitor-input figure that is missing stays missing; the choke-input one is not
            // put in its place, since it holds for another circuit.
            return capacitorInput ? preset.capacitorInputDcCurrent
                                  : seed(RatingId::DcOutputCurrent);
        case StressKind::AnodeAcVoltage:
            return capacitorInput ? preset.capacitorInputAcVoltage : seed(RatingId::AnodeAcVoltage);
        case StressKind::InputCapacitance:
            // This limit and the supply resistance below are given for a capacitor input, so with
            // a choke input there is nothing to compare against.
            return capacitorInput ? preset.maxInputCapacitance : std::nullopt;
        case StressKind::AnodeSupplyResistance:
            return capacitorInput ? preset.minSupplyResistance : std::nullopt;
        default:
            return std::nullopt;
    }
}

void readModelPresets(std::string_view text, PresetTable& table) {
    forEachPart(
        text, table,
        [&](const Reader& reader, const std::vector<std::string>& row, std::size_t index,
            std::string_view part) {
            ModelPreset model;
            model.modelName = std::string(cell(row, reader.columns("model_name")));
            model.source = std::string(cell(row, reader.columns("source")));
            model.notes = std::string(cell(row, reader.columns("notes")));
            const std::string_view equation = cell(row, reader.columns("equation"));
            // Only the start of the text is compared, so an equation with more written after the
            // law still counts; the exponent comes from its own column.
            if (equation.starts_with("I=K*V^ex")) {
                const std::optional<double> k = reader.number(row, index, "K_A_per_V_pow_ex");
                const std::optional<double> exponent = reader.number(row, index, "exponent");
                // Exact comparison works because 1.5 has an exact binary form. A missing exponent
                // is an empty optional, which is unequal to 1.5, so the row yields no constant.
                if (k && *k > 0.0 && exponent == 1.5) {
                    model.valveConstant = k;
                }
            } else if (equation == "SPICE D") {
                model.diode = diodeParameters(cell(row, reader.columns("other_params")));
            }
            // Leaving before the lookup keeps a row without a usable model from adding a bare
            // preset for its part.
            if (!model.valveConstant && !model.diode) {
                return;
            }
            RectifierPreset* preset = findPart(table, part);
            if (preset == nullptr) {
                // Only the part's name is known here: the ratings stay empty and the origin keeps
                // its default, Shipped.
                RectifierPreset added;
                added.part = std::string(part);
                table.presets.push_back(std::move(added));
                // The address is taken after push_back, which may move the presets to new storage
                // and invalidate earlier pointers into the vector.
                preset = &table.presets.back();
            }
            preset->models.push_back(std::move(model));
        });
}

}  // namespace kivet
