// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "state/design_state.h"

namespace kivet {

using DesignFieldMember = std::variant<std::int32_t DesignState::*, float DesignState::*>;

struct NamedDesignField {
    const char* name;
    DesignFieldMember member;
};

// Every field of the record by the name a .kivet file gives it, in the record's order. A name
// once written to a file never changes: renaming one would make older files fail to open.
extern const std::array<NamedDesignField, 39> kDesignFields;

// How a float32 is written so that it reads back bit for bit. A finite value other than -0 is
// a JSON number: the shortest decimal that reads back as the same float (std::to_chars), carried
// as the double nearest that decimal, which converts back to the float exactly; `number` holds
// it. Every other bit pattern is a string: "inf", "-inf", "nan" (the quiet NaN 0x7fc00000), and
// "0x" with the 8 hexadecimal digits of the IEEE bits for -0 and for NaNs with other payloads or
// signs; `text` holds it.
struct FloatToken {
    bool isNumber = true;
    double number = 0.0;
    std::string text;
};

FloatToken floatToken(float value);

// The float a JSON number stands for, when it is one a float can hold: finite, within float
// range. Numbers that are not exactly a float are
// rounded to the nearest, as a hand-edited file may hold "0.1".
std::optional<float> floatFromNumber(double number);
// The float a string token stands for; nothing for any other text.
std::optional<float> floatFromText(std::string_view text);

// An int32 field's JSON number: a whole number within the int32 range, nothing otherwise.
std::optional<std::int32_t> int32FromNumber(double number);

}  // namespace kivet
