// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kivet {

// The rules every field text follows. They never consult the C locale: a comma-decimal locale
// must neither change what is shown nor how a typed number is read.

// At most this many characters of a field are read.
inline constexpr std::size_t kFieldReadLimit = 99;

// Reads a number the way an edit field is read: leading tab, line feed, carriage return and
// space skipped; optional sign; digits with an optional point (".5" and "5." are numbers); an
// optional exponent introduced by e, E, d or D. Reading stops at the first character that cannot
// continue that form, so "0,5" is 0 and "12abc" is 12. No number gives 0; a number beyond the
// double range gives an infinity of its sign. Only the first kFieldReadLimit characters count.
double parseFieldNumber(std::string_view text);

// The same reading, with how many characters of the text the number took, leading blanks
// included: a field that must hold one number and nothing else checks what follows. No number
// gives 0 with a length of 0.
struct FieldNumberRead {
    double value = 0.0;
    std::size_t length = 0;
};
FieldNumberRead readFieldNumber(std::string_view text);

// The text of a field that kivet's own windows read: the same number, but the whole text must be
// that number, blanks around it aside; NaN otherwise ("0,5", "12abc", ""), which the window's
// checks then name. The seed's windows keep the reading of parseFieldNumber.
double readWholeFieldNumber(std::string_view text);

// Rounds to the nearest float32; finite values beyond its range become infinities of their sign.
// Inline: the analyses round some twenty times in a row, and a sweep runs them thousands of times.
inline float toFloat32(double value) {
    // IEEE conversion (SSE2 cvtsd2ss): round to nearest even, overflow to a signed infinity.
    return static_cast<float>(value);
}

// Truncates toward zero; NaN, infinities and values whose truncation does not fit give
// INT32_MIN. Defined for every input, unlike a plain cast.
std::int32_t toInt32(double value);

// printf-style formatting of one value, with a printf format given as the windows
// quote it (" %4.2f  ", "%5.3f", "%i   ", " %i Ом" ...): literal text around exactly one
// %[width][.precision]f or %[width]i conversion. The decimal point is always '.', with no digit
// grouping. A double is first rounded to 17 significant digits and that digit string is then
// rounded half away from zero at the requested decimals, so 7.125 under %4.2f is "7.13".
// Infinities are spelt "inf" and "-inf" and NaN "nan" whatever its sign bit; they are padded to
// the width like any number.
std::string formatNumber(std::string_view format, double value);
std::string formatNumber(std::string_view format, std::int32_t value);

}  // namespace kivet
