// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/design_fields.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace kivet {

// Gives each field of the design record its file name and converts single field values to and from
// what JSON can carry. The table pairs a name with a member pointer, so code can walk the whole
// record and choose integer or float handling from the variant's alternative. floatToken picks the
// number or the string form of a float; floatFromNumber and floatFromText read those two forms
// back, and int32FromNumber serves the integer fields. The three readers refuse input by returning
// an empty optional, and no call changes shared state.
const std::array<NamedDesignField, 39> kDesignFields = {{
    {"turns", &DesignState::turns},
    {"resistance", &DesignState::resistance},
    {"voltage", &DesignState::voltage},
    {"coreArea", &DesignState::coreArea},
    {"capacitance", &DesignState::capacitance},
    {"harmonicAmplitude", &DesignState::harmonicAmplitude},
    {"quiescentCurrent", &DesignState::quiescentCurrent},
    {"inductance", &DesignState::inductance},
    {"mainsFrequency", &DesignState::mainsFrequency},
    {"piValue", &DesignState::piValue},
    {"spare", &DesignState::spare},
    {"minInductance", &DesignState::minInductance},
    {"dcVoltage", &DesignState::dcVoltage},
    {"dcInduction", &DesignState::dcInduction},
    {"maxInduction", &DesignState::maxInduction},
    {"minInduction", &DesignState::minInduction},
    {"resonantFrequency", &DesignState::resonantFrequency},
    {"permeability", &DesignState::permeability},
    {"pathLength", &DesignState::pathLength},
    {"meanTurnLength", &DesignState::meanTurnLength},
    {"airGap", &DesignState::airGap},
    {"wireDiameter", &DesignState::wireDiameter},
    {"wireDiameterInsulated", &DesignState::wireDiameterInsulated},
    {"primaryResistance", &DesignState::primaryResistance},
    {"secondaryResistance", &DesignState::secondaryResistance},
    {"mainsVoltage", &DesignState::mainsVoltage},
    {"layerCount", &DesignState::layerCount},
    {"interlayerInsulation", &DesignState::interlayerInsulation},
    {"layerWidth", &DesignState::layerWidth},
    {"rectifierResistance", &DesignState::rectifierResistance},
    {"chokeVoltage", &DesignState::chokeVoltage},
    {"chokeCoreArea", &DesignState::chokeCoreArea},
    {"windingThickness", &DesignState::windingThickness},
    {"turnsPerLayer", &DesignState::turnsPerLayer},
    {"chokeTurns", &DesignState::chokeTurns},
    {"transformerResistance", &DesignState::transformerResistance},
    {"chokeResistance", &DesignState::chokeResistance},
    {"chokeTotalResistance", &DesignState::chokeTotalResistance},
    {"chokeInductance", &DesignState::chokeInductance},
}};

namespace {

constexpr std::uint32_t kQuietNaNBits = 0x7fc00000u;

// Leading zeros are kept, so the result is 10 characters long, the length floatFromText insists
// on. For -0.0f it is "0x80000000".
std::string bitsText(std::uint32_t bits) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += kDigits[(bits >> shift) & 0xFu];
    }
    return text;
}

}  // namespace

FloatToken floatToken(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    if (std::isinf(value)) {
        return {false, 0.0, value > 0.0f ? "inf" : "-inf"};
    }
    // Compared as bits because a NaN equals nothing, itself included. Just this one pattern may be
    // called "nan", since floatFromText turns that word back into exactly these bits.
    if (bits == kQuietNaNBits) {
        return {false, 0.0, "nan"};
    }
    // Both zeros compare equal to 0.0f, so the sign bit singles out -0; +0 goes on and becomes the
    // number 0.
    if (std::isnan(value) || (value == 0.0f && std::signbit(value))) {
        return {false, 0.0, bitsText(bits)};
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double number = 0.0;
    // Parsing the shortest text rather than widening the float keeps the file readable: 0.1f is
    // carried as 0.1, not as 0.10000000149011612. to_chars writes no terminator, so written.ptr
    // marks the end.
    std::from_chars(buffer, written.ptr, number);
    // The shortest decimal identifies the float, and the double nearest it lies far closer to it
    // than to any other float; checked anyway, since the file must never lose a bit.
    if (std::bit_cast<std::uint32_t>(static_cast<float>(number)) != bits) {
        return {false, 0.0, bitsText(bits)};
    }
    return {true, number, {}};
}

std::optional<float> floatFromNumber(double number) {
    // Halfway between the largest float and the next power of two rounds to infinity; the
    // largest float's own shortest decimal lies a little above it and must still read.
    constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
    // The bound itself is refused too, because the tie rounds to infinity. Tiny numbers are not
    // refused: 1e-60 becomes 0.
    if (!std::isfinite(number) || std::fabs(number) >= kRoundsToInfinity) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<float> floatFromText(std::string_view text) {
    if (text == "inf") {
        return std::numeric_limits<float>::infinity();
    }
    if (text == "-inf") {
        return -std::numeric_limits<float>::infinity();
    }
    if (text == "nan") {
        return std::bit_cast<float>(kQuietNaNBits);
    }
    if (text.size() != 10 || !text.starts_with("0x")) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no "0x" prefix in base 16, hence the + 2. It stops quietly at the first
    // character that is not a digit, so "0x7fc0000g" is caught only by comparing parsed.ptr with
    // end.
    const auto parsed = std::from_chars(text.data() + 2, end, bits, 16);
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        return std::nullopt;
    }
    return std::bit_cast<float>(bits);
}

std::optional<std::int32_t> int32FromNumber(double number) {
    // Both int32 limits are exact in a double, so 2147483647 passes while 2147483648 and 1.5 do
    // not, and the cast below stays in range.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        number > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

}  // namespace kivet
