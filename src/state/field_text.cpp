// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/field_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kivet {

namespace {

// Compares against the ASCII range directly, so the C locale has no say and a negative char is
// merely not a digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Overflow and underflow are both reported as out of range by from_chars; the decimal exponent
// of the leading significant digit tells which one it was.
double outOfRangeValue(std::string_view intDigits, std::string_view fracDigits, long exponent,
                       bool negative) {
    // The decimal exponent of the first nonzero digit: 0 for "5", 2 for "123", -3 for "0.001". The
    // caller gets here only after a range error, which needs a nonzero digit somewhere, so one of
    // the two searches succeeds.
    long leading = 0;
    const auto firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string_view::npos) {
        leading = static_cast<long>(intDigits.size() - firstInt) - 1;
    } else {
        const auto firstFrac = fracDigits.find_first_not_of('0');
        leading = -static_cast<long>(firstFrac) - 1;
    }
    // "1e400" gives 0 + 400 and so infinity; "0.001e-400" gives -3 - 400 and so zero.
    const double magnitude = leading + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace

// Drops the length, so a caller cannot tell a typed 0 from a text without a number.
double parseFieldNumber(std::string_view text) {
    return readFieldNumber(text).value;
}

double readWholeFieldNumber(std::string_view text) {
    const FieldNumberRead read = readFieldNumber(text);
    // Without this test an empty or all-blank field would pass the loop below and come back as 0.
    if (read.length == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Runs over the full text, not just the part that was read, so a number longer than
    // kFieldReadLimit gives NaN instead of a silently shortened value.
    for (std::size_t i = read.length; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    return read.value;
}

// Scans the pieces by hand and leaves only the conversion to from_chars. `i` stays one past the
// last accepted character; as the text is cut only at its end, `i` is also the length in the
// caller's text.
FieldNumberRead readFieldNumber(std::string_view text) {
    text = text.substr(0, kFieldReadLimit);
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    // A lone sign or a lone point ends here too. The length is 0 even when blanks or a sign were
    // passed over.
    if (intDigits.empty() && fracDigits.empty()) {
        return {0.0, 0};
    }

    // The exponent belongs to the number only when at least one digit follows its letter.
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // Looks ahead with `j` and commits to `i` only once a digit is found, so "12e+" reads as
        // 12 with a length of 2.
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            // Saturating: anything this large already under- or overflows every double.
            constexpr long kExponentCap = 100000;
            // Digits past the cap are still consumed, so the length covers the whole exponent.
            for (; j < text.size() && isDigit(text[j]); ++j) {
                exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentCap);
            }
            if (negativeExponent) {
                exponent = -exponent;
            }
            i = j;
        }
    }

    // Rebuilds the number in a form from_chars accepts, since it takes neither a leading plus nor
    // a d exponent: "+.5d3" becomes "0.5e3". The minus sign is kept apart and applied at the end.
    std::string normalized;
    normalized.reserve(intDigits.size() + fracDigits.size() + 16);
    normalized.append(intDigits.empty() ? std::string_view("0") : intDigits);
    if (!fracDigits.empty()) {
        normalized.push_back('.');
        normalized.append(fracDigits);
    }
    normalized.push_back('e');
    normalized.append(std::to_string(exponent));

    double value = 0.0;
    const auto result = std::from_chars(normalized.data(), normalized.data() + normalized.size(),
                                        value, std::chars_format::general);
    // On a range error from_chars leaves `value` untouched, so the result has to be worked out
    // from the digits.
    if (result.ec == std::errc::result_out_of_range) {
        return {outOfRangeValue(intDigits, fracDigits, exponent, negative), i};
    }
    return {negative ? -value : value, i};
}

std::int32_t toInt32(double value) {
    // The bounds lie one outside the int32 range because truncation brings 2147483647.9 back to
    // 2147483647. The test is written negated so that NaN, which fails both comparisons, also
    // takes this branch.
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

namespace {

// `prefix` and `suffix` are views into the format string, so a Conversion must not outlive it. The
// defaults are printf's: no padding and six decimals.
struct Conversion {
    std::string_view prefix;
    std::string_view suffix;
    int width = 0;
    int precision = 6;
    char type = '\0';
};

// Splits a format such as " %7.3f  " into its literal text and its one conversion.
Conversion parseFormat(std::string_view format) {
    Conversion conversion;
    const auto percent = format.find('%');
    if (percent == std::string_view::npos) {
        conversion.prefix = format;
        return conversion;
    }
    conversion.prefix = format.substr(0, percent);
    std::size_t i = percent + 1;
    while (i < format.size() && isDigit(format[i])) {
        conversion.width = conversion.width * 10 + (format[i++] - '0');
    }
    if (i < format.size() && format[i] == '.') {
        // A point with no digits after it means zero decimals, as in printf.
        conversion.precision = 0;
        ++i;
        while (i < format.size() && isDigit(format[i])) {
            conversion.precision = conversion.precision * 10 + (format[i++] - '0');
        }
    }
    if (i < format.size()) {
        conversion.type = format[i++];
    }
    conversion.suffix = format.substr(i);
    return conversion;
}

// Fixed notation from the value's 17 significant digits, rounded half up at `precision`
// decimals. Rounding the digit string rather than the binary value is what makes 7.125 show as
// 7.13 and 0.125 as 0.13.
std::string fixedText(double value, int precision) {
    // Tested before the sign is looked at, so a NaN with its sign bit set gets no minus.
    if (std::isnan(value)) {
        return "nan";
    }
    // signbit also catches -0.0, and the sign outlives the rounding: -0.001 at two decimals shows
    // as "-0.00".
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        return negative ? "-inf" : "inf";
    }

    std::string digits;     // significant digits, no point
    int pointPosition = 1;  // digits before the decimal point
    if (magnitude == 0.0) {
        digits = "0";
    } else {
        char buffer[40];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, 16);
        const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const auto e = scientific.find('e');
        digits.push_back(scientific[0]);
        digits.append(scientific.substr(2, e - 2));
        int exponent = 0;
        // from_chars rejects a leading plus, so it is stepped over; a minus is left in place.
        std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                        scientific.data() + scientific.size(), exponent);
        pointPosition = exponent + 1;

        // 7.125 at two decimals keeps 1 + 2 = 3 digits, and the fourth, a 5, turns 712 into 713. A
        // negative count means that even the first dropped decimal is a zero, so the value rounds
        // to 0.
        const int keep = pointPosition + precision;  // digits that survive the rounding
        if (keep < 0) {
            digits = "0";
            pointPosition = 1;
        } else if (keep < static_cast<int>(digits.size())) {
            const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
            digits.resize(static_cast<std::size_t>(keep));
            if (roundUp) {
                // Carries through trailing nines. 9.996 at two decimals goes from 999 to 000, then
                // gains a leading 1 and moves the point, giving 10.00.
                int k = keep - 1;
                for (; k >= 0 && digits[static_cast<std::size_t>(k)] == '9'; --k) {
                    digits[static_cast<std::size_t>(k)] = '0';
                }
                if (k >= 0) {
                    ++digits[static_cast<std::size_t>(k)];
                } else {
                    digits.insert(digits.begin(), '1');
                    ++pointPosition;
                }
            }
            // Reached when no digit is kept and none is carried in, as for 0.4 at zero decimals;
            // 0.6 has already become "1" above.
            if (digits.empty()) {
                digits = "0";
                pointPosition = 1;
            }
        }
    }

    std::string text;
    if (negative) {
        text.push_back('-');
    }
    // Positions outside the digit string read as zero. That fills the gap after the point in
    // 0.00125, where pointPosition is -2, and the places beyond the 17 digits of a large value.
    const auto digitAt = [&](int position) {
        return position >= 0 && position < static_cast<int>(digits.size())
                   ? digits[static_cast<std::size_t>(position)]
                   : '0';
    };
    if (pointPosition <= 0) {
        text.push_back('0');
    } else {
        for (int p = 0; p < pointPosition; ++p) {
            text.push_back(digitAt(p));
        }
    }
    if (precision > 0) {
        text.push_back('.');
        for (int p = 0; p < precision; ++p) {
            text.push_back(digitAt(pointPosition + p));
        }
    }
    return text;
}

std::string assemble(const Conversion& conversion, const std::string& number) {
    std::string text(conversion.prefix);
    // The width pads the number alone, on the left, and never cuts it: 7.125 under " %7.3f  " gets
    // two spaces between prefix and digits. Comparing first keeps the unsigned subtraction from
    // wrapping.
    if (static_cast<int>(number.size()) < conversion.width) {
        text.append(static_cast<std::size_t>(conversion.width) - number.size(), ' ');
    }
    text.append(number);
    text.append(conversion.suffix);
    return text;
}

}  // namespace

// A float argument promotes to double and lands here.
std::string formatNumber(std::string_view format, double value) {
    const Conversion conversion = parseFormat(format);
    return assemble(conversion, fixedText(value, conversion.precision));
}

// Only the width and the literal text of the format apply; a precision has no effect on a count.
std::string formatNumber(std::string_view format, std::int32_t value) {
    const Conversion conversion = parseFormat(format);
    return assemble(conversion, std::to_string(value));
}

}  // namespace kivet
