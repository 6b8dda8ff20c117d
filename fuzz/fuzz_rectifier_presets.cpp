// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in a user's own parts file, read as the rectifier presets and as their models, and
// any text typed as a rating.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ratings/part_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kivet::PresetTable table;
    kivet::readRectifierPresets(text, kivet::PresetOrigin::User, table);
    kivet::readModelPresets(text, table);
    // A value offered is always a finite number with the row's source beside it.
    for (const kivet::RectifierPreset& preset : table.presets) {
        for (const auto& value : preset.ratings) {
            if (value && (!std::isfinite(value->value) || value->source != preset.source)) {
                std::abort();
            }
        }
        for (const kivet::ModelPreset& model : preset.models) {
            if (model.valveConstant && !(*model.valveConstant > 0.0)) {
                std::abort();
            }
        }
    }
    const kivet::RatingText rating = kivet::parseRating(text);
    if (rating.value && !(std::isfinite(*rating.value) && *rating.value > 0.0)) {
        std::abort();
    }
    if (rating.value && rating.error != kivet::RatingTextError::None) {
        std::abort();
    }
    return 0;
}
