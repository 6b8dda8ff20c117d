// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_file.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <variant>

namespace kivet {

namespace {

using ProjectField = std::variant<std::int32_t DesignState::*, float DesignState::*>;

// The one statement of the file's field order, read by both directions. The order mixes the two
// windows' fields and must never change, or older projects would load into the wrong fields.
constexpr std::array<ProjectField, 38> kProjectLayout = {
    &DesignState::turns,
    &DesignState::resistance,
    &DesignState::dcInduction,
    &DesignState::maxInduction,
    &DesignState::minInduction,
    &DesignState::voltage,
    &DesignState::coreArea,
    &DesignState::capacitance,
    &DesignState::spare,
    &DesignState::harmonicAmplitude,
    &DesignState::quiescentCurrent,
    &DesignState::inductance,
    &DesignState::resonantFrequency,
    &DesignState::mainsFrequency,
    &DesignState::dcVoltage,
    &DesignState::minInductance,
    &DesignState::chokeTurns,
    &DesignState::chokeTotalResistance,
    &DesignState::chokeVoltage,
    &DesignState::chokeCoreArea,
    &DesignState::chokeInductance,
    &DesignState::permeability,
    &DesignState::pathLength,
    &DesignState::meanTurnLength,
    &DesignState::airGap,
    &DesignState::wireDiameter,
    &DesignState::wireDiameterInsulated,
    &DesignState::primaryResistance,
    &DesignState::secondaryResistance,
    &DesignState::mainsVoltage,
    &DesignState::layerCount,
    &DesignState::turnsPerLayer,
    &DesignState::interlayerInsulation,
    &DesignState::layerWidth,
    &DesignState::windingThickness,
    &DesignState::transformerResistance,
    &DesignState::chokeResistance,
    &DesignState::rectifierResistance,
};

// Both types that ProjectField allows, int32 and float, take four bytes, so field i starts at byte
// 4 * i.
constexpr std::size_t kFieldSize = 4;
// 38 fields of 4 bytes make 152. Adding or dropping a field stops the build here, but swapping two
// fields does not.
static_assert(kProjectLayout.size() * kFieldSize == kProjectFileSize);

// Bit images, never values: a NaN's payload and a negative zero must survive a save and a load.
void putLittleEndian(std::uint32_t bits, std::uint8_t* out) {
    // The lowest byte goes first: 0x12345678 is written as 78 56 34 12. Shifting instead of
    // copying memory gives the same file on a machine of either byte order.
    for (std::size_t i = 0; i < kFieldSize; ++i) {
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::uint32_t getLittleEndian(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kFieldSize; ++i) {
        // The byte is widened before the shift; otherwise it would be promoted to a signed int,
        // and a top byte of 0x80 or more would be shifted into the sign bit.
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return bits;
}

}  // namespace

// Walks the layout and writes each field at the next four bytes. An integer field of 3000, which
// is 0x0BB8, becomes B8 0B 00 00, and a float of 1.0, whose bits are 0x3F800000, becomes 00 00 80
// 3F.
ProjectBytes encodeProject(const DesignState& state) {
    ProjectBytes bytes{};
    std::uint8_t* out = bytes.data();
    for (const auto& field : kProjectLayout) {
        const std::uint32_t bits = std::visit(
            [&](auto member) { return std::bit_cast<std::uint32_t>(state.*member); }, field);
        putLittleEndian(bits, out);
        out += kFieldSize;
    }
    return bytes;
}

// The mirror of encodeProject. The span's fixed length makes the caller settle the size
// beforehand, so the loop needs no bounds check. There is no failure result: every bit pattern is
// taken as it is, including NaN and negative counts, so any check of ranges belongs to the caller.
void decodeProject(std::span<const std::uint8_t, kProjectFileSize> bytes, DesignState& state) {
    const std::uint8_t* in = bytes.data();
    for (const auto& field : kProjectLayout) {
        const std::uint32_t bits = getLittleEndian(in);
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(state.*member)>;
                // The member's own type decides how the four bytes are understood, so changing a
                // field between int32 and float keeps the file size but changes the meaning of
                // older files.
                state.*member = std::bit_cast<Value>(bits);
            },
            field);
        in += kFieldSize;
    }
}

}  // namespace kivet
