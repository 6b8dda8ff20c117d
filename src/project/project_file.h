// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "state/design_state.h"

namespace kivet {

inline constexpr std::size_t kProjectFileSize = 152;

using ProjectBytes = std::array<std::uint8_t, kProjectFileSize>;

// The 38 fields of a project, little-endian, in the file's fixed order; piValue is not part of it.
ProjectBytes encodeProject(const DesignState& state);

// Overwrites the 38 fields from a whole project image. Any bit pattern loads.
void decodeProject(std::span<const std::uint8_t, kProjectFileSize> bytes, DesignState& state);

}  // namespace kivet
