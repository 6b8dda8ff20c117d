// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_file.h"

#include "filter/filter_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <variant>
#include <vector>

namespace kivet {
namespace {

using Member = std::variant<std::int32_t DesignState::*, float DesignState::*>;

// Each row ties a file offset to the record member stored there, so the encode, decode and
// round-trip tests share one table. Member is a variant because the record mixes int32 counts and
// floats; both take four bytes in the file.
struct LayoutRow {
    std::size_t offset;
    Member member;
    std::array<std::uint8_t, 4> startUpBytes;  // a project saved right after start-up
};

// The file layout with the bytes of a project saved right after start-up. The main-window
// results in it are those of the one analysis that has run by then.
const LayoutRow kLayout[] = {
    {0, &DesignState::turns, {0xB8, 0x0B, 0x00, 0x00}},
    {4, &DesignState::resistance, {0x00, 0x00, 0x16, 0x43}},
    {8, &DesignState::dcInduction, {0xEF, 0xEE, 0x6E, 0x3E}},
    {12, &DesignState::maxInduction, {0x8A, 0xC8, 0xD3, 0x3E}},
    {16, &DesignState::minInduction, {0x28, 0x33, 0x59, 0x3D}},
    {20, &DesignState::voltage, {0x00, 0x00, 0xC8, 0x43}},
    {24, &DesignState::coreArea, {0x00, 0x00, 0xA0, 0x41}},
    {28, &DesignState::capacitance, {0x17, 0xB7, 0xD1, 0x3A}},
    {32, &DesignState::spare, {0x00, 0x00, 0x20, 0x41}},
    {36, &DesignState::harmonicAmplitude, {0xCD, 0xCC, 0xCC, 0x3D}},
    {40, &DesignState::quiescentCurrent, {0xCD, 0xCC, 0x4C, 0x3E}},
    {44, &DesignState::inductance, {0x00, 0x00, 0xE0, 0x40}},
    {48, &DesignState::resonantFrequency, {0xE9, 0x7E, 0xC0, 0x3F}},
    {52, &DesignState::mainsFrequency, {0x00, 0x00, 0x48, 0x42}},
    {56, &DesignState::dcVoltage, {0x00, 0x00, 0xA5, 0x43}},
    {60, &DesignState::minInductance, {0x0B, 0x60, 0x74, 0x40}},
    {64, &DesignState::chokeTurns, {0xB8, 0x0B, 0x00, 0x00}},
    {68, &DesignState::chokeTotalResistance, {0x00, 0x00, 0x16, 0x43}},
    {72, &DesignState::chokeVoltage, {0x00, 0x00, 0xC8, 0x43}},
    {76, &DesignState::chokeCoreArea, {0x00, 0x00, 0xA0, 0x41}},
    {80, &DesignState::chokeInductance, {0x00, 0x00, 0xE0, 0x40}},
    {84, &DesignState::permeability, {0x00, 0x00, 0xFA, 0x44}},
    {88, &DesignState::pathLength, {0x00, 0x00, 0xC8, 0x41}},
    {92, &DesignState::meanTurnLength, {0x00, 0x00, 0xF0, 0x41}},
    {96, &DesignState::airGap, {0x00, 0x00, 0x80, 0x3F}},
    {100, &DesignState::wireDiameter, {0x66, 0x66, 0x66, 0x3F}},
    {104, &DesignState::wireDiameterInsulated, {0x33, 0x33, 0x73, 0x3F}},
    {108, &DesignState::primaryResistance, {0x00, 0x00, 0xA0, 0x40}},
    {112, &DesignState::secondaryResistance, {0x00, 0x00, 0x70, 0x41}},
    {116, &DesignState::mainsVoltage, {0x00, 0x00, 0x5C, 0x43}},
    {120, &DesignState::layerCount, {0x19, 0x00, 0x00, 0x00}},
    {124, &DesignState::turnsPerLayer, {0x00, 0x00, 0x00, 0x00}},
    {128, &DesignState::interlayerInsulation, {0xCD, 0xCC, 0xCC, 0x3D}},
    {132, &DesignState::layerWidth, {0x00, 0x00, 0xC8, 0x42}},
    {136, &DesignState::windingThickness, {0x00, 0x00, 0xF0, 0x41}},
    {140, &DesignState::transformerResistance, {0x00, 0x00, 0x00, 0x00}},
    {144, &DesignState::chokeResistance, {0x00, 0x00, 0x00, 0x00}},
    {148, &DesignState::rectifierResistance, {0x00, 0x00, 0xFA, 0x42}},
};

// Fields are compared as raw bits because float comparison would hide or invent differences: a NaN
// never equals itself, and -0 equals +0. std::bit_cast compiles only if the field is exactly four
// bytes wide.
std::uint32_t bitsOf(const DesignState& state, const Member& member) {
    return std::visit([&](auto m) { return std::bit_cast<std::uint32_t>(state.*m); }, member);
}

void setBits(DesignState& state, const Member& member, std::uint32_t bits) {
    std::visit(
        [&](auto m) {
            using Value = std::remove_reference_t<decltype(state.*m)>;
            // The bits are reinterpreted as the field's own type, not converted to it: 0xFFFFFFFF
            // becomes -1 in a count and a NaN in a float. The reference that decltype yields for
            // state.*m has to be stripped first, since bit_cast needs a plain value type.
            state.*m = std::bit_cast<Value>(bits);
        },
        member);
}

// Shifts build the value, so the result does not depend on the host's byte order: B8 0B 00 00
// gives 0x0BB8 = 3000. Each byte is widened to uint32 first, as it would otherwise promote to a
// signed int and a top byte of 0x80 or more would reach the sign bit.
std::uint32_t littleEndianAt(const ProjectBytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// A distinct pattern per field, with all four bytes different, so that a swapped field, a wrong
// offset or a reversed byte order each show up.
std::uint32_t patternFor(std::size_t index) {
    const auto i = static_cast<std::uint32_t>(index);
    // Index 0 gives 0x01020304 and index 1 gives 0x11121314. From index 16 on the product passes
    // 32 bits and wraps, which unsigned arithmetic defines; the patterns still differ between all
    // rows.
    return 0x01020304u + i * 0x10101010u;
}

// The size check and the offset check work together: with four bytes per row and row i at 4 * i,
// no byte of the file is skipped or claimed twice. The tests below rely on this when they walk the
// rows to cover the whole image.
TEST(ProjectLayout, TableCoversTheWholeFileWithoutGaps) {
    ASSERT_EQ(std::size(kLayout) * 4, kProjectFileSize);
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        EXPECT_EQ(kLayout[i].offset, 4 * i);
    }
}

TEST(EncodeProject, StartUpRecordGivesTheKnownBytes) {
    // A save right after start-up: the record's start values and the results of the analysis
    // that the main window's first activation runs.
    DesignState state;
    // This has to run before the encoding, because the table holds the record as the analysis
    // leaves it, not as it is constructed.
    analyseFilter(state);

    const ProjectBytes bytes = encodeProject(state);
    for (const auto& row : kLayout) {
        for (std::size_t b = 0; b < 4; ++b) {
            // Literal bytes pin both the values and the byte order without any help from bitsOf or
            // setBits. For example, resistance must come out as 00 00 16 43, which is the float
            // 150.
            EXPECT_EQ(bytes[row.offset + b], row.startUpBytes[b])
                << "offset " << row.offset << " byte " << b;
        }
    }
}

TEST(EncodeProject, EachFieldLandsAtItsOffsetLittleEndian) {
    DesignState state;
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        setBits(state, kLayout[i].member, patternFor(i));
    }
    const ProjectBytes bytes = encodeProject(state);
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        // The image is read with littleEndianAt and not with decodeProject, so that a mistake made
        // alike in encoder and decoder cannot cancel out.
        EXPECT_EQ(littleEndianAt(bytes, kLayout[i].offset), patternFor(i))
            << "offset " << kLayout[i].offset;
    }
}

TEST(DecodeProject, EachOffsetLandsInItsField) {
    ProjectBytes bytes{};
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        const std::uint32_t pattern = patternFor(i);
        for (std::size_t b = 0; b < 4; ++b) {
            // The lowest byte goes first: 0x01020304 is laid down as 04 03 02 01. The image is
            // built by hand here so that the decoder is tested without the encoder.
            bytes[kLayout[i].offset + b] = static_cast<std::uint8_t>(pattern >> (8 * b));
        }
    }
    DesignState state;
    decodeProject(bytes, state);
    for (std::size_t i = 0; i < std::size(kLayout); ++i) {
        EXPECT_EQ(bitsOf(state, kLayout[i].member), patternFor(i))
            << "offset " << kLayout[i].offset;
    }
}

TEST(DecodeProject, LeavesPiValueAlone) {
    ProjectBytes bytes;
    bytes.fill(0xFF);
    DesignState state;
    // piValue has no row in the layout, so its bits are taken before the load and must be the same
    // after it.
    const std::uint32_t pi = std::bit_cast<std::uint32_t>(state.piValue);
    decodeProject(bytes, state);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.piValue), pi);
    // Four 0xFF bytes are -1 as an int32. This shows that the decoder did write the record;
    // without it, a decoder that did nothing would pass.
    EXPECT_EQ(state.turns, -1);
}

TEST(DecodeProject, EveryBitPatternSurvivesASaveAndALoad) {
    const std::uint32_t patterns[] = {
        0x7FA00001u,  // signalling NaN with a payload
        0xFFC00000u,  // negative quiet NaN
        0x7FC12345u,  // quiet NaN with a payload
        0x7F800000u,  // +infinity
        0xFF800000u,  // -infinity
        0x80000000u,  // -0, or INT32_MIN in a count
        0x00000001u,  // smallest subnormal
        0xFFFFFFFFu,  // -1 in a count, a NaN in a float
        0x7FFFFFFFu,  // INT32_MAX
        0xFFFFFFFDu,  // a negative layer count
    };
    // Each pattern goes into every field, counts and floats alike. The fragile case is a
    // signalling NaN: arithmetic or a conversion on the way may set its quiet bit and turn
    // 0x7FA00001 into 0x7FE00001.
    for (const std::uint32_t pattern : patterns) {
        SCOPED_TRACE(pattern);
        DesignState saved;
        for (const auto& row : kLayout) {
            setBits(saved, row.member, pattern);
        }
        const ProjectBytes bytes = encodeProject(saved);
        DesignState loaded;
        decodeProject(bytes, loaded);
        for (const auto& row : kLayout) {
            EXPECT_EQ(bitsOf(loaded, row.member), pattern) << "offset " << row.offset;
        }
        // Saving the loaded record again must give the same image, so repeated saves and loads
        // cannot drift.
        EXPECT_EQ(encodeProject(loaded), bytes);
    }
}

}  // namespace
}  // namespace kivet
