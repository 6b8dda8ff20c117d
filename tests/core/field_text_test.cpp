// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/field_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kivet {
namespace {

// Pins how the text of an input field becomes a number and how a number becomes text again.
// Parsing yields a double, the conversions bring it to the int32 or float32 that is stored, and
// formatting writes it back through a printf-like pattern. Bad input gives a defined value instead
// of an error: zero for text without a number, the smallest int32 for a value out of range,
// infinity for an overflow. The last test repeats some cases under a comma-decimal locale, which
// must change nothing.
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
    const char* text;
    double expected;
};

TEST(ParseFieldNumber, ReadsTheLeadingNumberAndStopsWhereItEnds) {
    // Expected values are compared exactly. The letter d works as an exponent mark like e, and an
    // exponent too long for any integer type still ends in infinity or zero.
    const ParseCase cases[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"   ", 0.0},
        {"3000", 3000.0},
        {"3000.9", 3000.9},
        {"-0.5", -0.5},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"-", 0.0},
        {"1e3", 1000.0},
        {"1E3", 1000.0},
        {"1d3", 1000.0},
        {"1D-2", 0.01},
        {"2.5e+2", 250.0},
        {"1e", 1.0},  // a letter without exponent digits is not part of the number
        {"1e+", 1.0},
        {"1ex", 1.0},
        {"0,5", 0.0},  // the comma ends the number whatever the locale
        {"7,125", 7.0},
        {"12abc", 12.0},
        {" \t\r\n 42", 42.0},
        {" 150.00  ", 150.0},
        {"\v5", 0.0},   // only tab, line feed, carriage return and space are skipped
        {"0x1A", 0.0},  // no hexadecimal form
        {"inf", 0.0},   // no infinity form
        {"nan", 0.0},
        {"1e10", 1e10},
        {"0.0047", 0.0047},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"1e99999999999999999999", kInf},
        {"0.000000000001e-99999999999", 0.0},
        {"4.9e-324", 4.9e-324},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseFieldNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Needs signbit, because -0.0 == 0.0 and the table above could not tell them apart.
TEST(ParseFieldNumber, UnderflowKeepsTheSign) {
    EXPECT_TRUE(std::signbit(parseFieldNumber("-1e-400")));
    EXPECT_TRUE(std::signbit(parseFieldNumber("-0")));
}

TEST(ParseFieldNumber, ReadsOnlyTheFirst99Characters) {
    const std::string ninetyEightBlanks(98, ' ');
    // The 98 blanks and the 1 fill the 99 characters, so the 2 is cut off and the result is 1, not
    // 12. Skipped blanks count toward the limit.
    EXPECT_EQ(parseFieldNumber(ninetyEightBlanks + "12"), 1.0);
    EXPECT_EQ(parseFieldNumber(std::string(99, ' ') + "5"), 0.0);
    EXPECT_EQ(parseFieldNumber(std::string(99, '1')), std::stod(std::string(99, '1')));
    // The 21 digits past the limit are dropped without scaling, so the result is about 1.1e98, not
    // 1.1e119.
    EXPECT_EQ(parseFieldNumber(std::string(120, '1')), std::stod(std::string(99, '1')));
}

TEST(ToInt32, TruncatesTowardZeroAndMapsTheRestToIntMin) {
    // The smallest int32 is both a valid result and the mark for NaN and values out of range, so a
    // caller cannot tell them apart. The range is judged after truncation: 2147483647.9 still
    // fits, while 2147483648.0 does not.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {3000.9, 3000},
        {-0.5, 0},
        {-2.9, -2},
        {2.9, 2},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, kMin},
        {-2147483648.0, kMin},
        {-2147483648.9, kMin},
        {-2147483649.0, kMin},
        {-2147483647.5, -2147483647},
        {1e10, kMin},
        {3e9, kMin},
        {kInf, kMin},
        {-kInf, kMin},
        {std::numeric_limits<double>::quiet_NaN(), kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.value), c.expected) << c.value;
    }
}

TEST(ToFloat32, RoundsToNearestAndOverflowsToInfinity) {
    EXPECT_EQ(toFloat32(0.1), 0.1f);
    EXPECT_EQ(static_cast<double>(toFloat32(0.1)), 0.10000000149011612);
    // 1600 µF as farads: the nearest float32 lies slightly below 0.0016, which explains the
    // 1599.99996 in the formatting cases below.
    EXPECT_EQ(static_cast<double>(toFloat32(1e-6 * 1600.0)), 0.0015999999595806003);
    // The largest finite float32 is about 3.4e38, so 1e39 has to become infinity.
    EXPECT_EQ(toFloat32(1e39), std::numeric_limits<float>::infinity());
    EXPECT_EQ(toFloat32(-1e39), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(toFloat32(std::numeric_limits<double>::quiet_NaN())));
}

// The expected text includes the literal blanks of the format as well as the padding from its
// width.
struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(FormatNumber, FixedConversionsRoundTheSeventeenDigitStringHalfUp) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The value is first written with 17 significant digits, then rounded half up in size. The tie
    // 7.125 gives 7.13 and -7.125 gives -7.13, where rounding ties to even would give 7.12. A
    // negative value keeps its sign when it rounds to zero, while NaN loses it.
    const FormatCase cases[] = {
        {"%4.2f", 7.125, "7.13"},
        {"%4.2f", -7.125, "-7.13"},
        {"%4.2f", 0.125, "0.13"},
        {"%4.2f", 0.625, "0.63"},
        {"%4.2f", 0.0, "0.00"},
        {"%4.2f", -0.0, "-0.00"},
        {"%4.2f", -0.001, "-0.00"},
        {"%4.2f", 0.005, "0.01"},
        {"%4.2f", 0.0049999, "0.00"},
        {"%4.2f", 0.0001, "0.00"},
        {"%4.2f", 9.995, "9.99"},  // 9.9949999999999992 at 17 digits: the 4 decides
        {"%4.2f", 9.9951, "10.00"},
        {"%4.2f", 99.999, "100.00"},
        {"%4.2f", 1.0, "1.00"},
        {"%4.2f", 1e20, "100000000000000000000.00"},
        {"%4.2f", 1.2345678901234567e20, "123456789012345670000.00"},
        {"%4.2f", 1e-300, "0.00"},
        {" %4.2f  ", 150.0, " 150.00  "},
        {" %4.2f  ", 1.0, " 1.00  "},
        {" %4.2f", 50.0, " 50.00"},
        {" %4.2f  ", 1599.9999595806003, " 1600.00  "},
        {" %4.2f  ", 200.00000298023224, " 200.00  "},
        {" %4.2f  ", 400.12600708007812, " 400.13  "},
        {" %7.3f  ", 0.4136393666267395, "   0.414  "},
        {" %7.3f  ", -0.000001, "  -0.000  "},
        {" %7.3f  ", 12345.6789, " 12345.679  "},
        {"%5.3f", 108.52, "108.520"},
        {"%5.3f", 0.0, "0.000"},
        {"%f", 1.5, "1.500000"},
        {"%4.2f", kInf, " inf"},
        {"%4.2f", -kInf, "-inf"},
        {"%4.2f", nan, " nan"},
        {"%4.2f", -nan, " nan"},
        {" %7.3f  ", kInf, "     inf  "},
        {"%5.3f", nan, "  nan"},
        {"%4.2f", 4.9e-324, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.format, c.value), c.expected) << c.format << " of " << c.value;
    }
    // Digits past the seventeenth are written as zeros: 17 digits and 292 zeros make the 309
    // digits of the largest double.
    EXPECT_EQ(formatNumber("%4.2f", std::numeric_limits<double>::max()),
              "17976931348623157" + std::string(292, '0') + ".00");
}

TEST(FormatNumber, IntegerConversionsKeepTheirLiteralText) {
    // The smallest int32 is included because its magnitude does not fit the type, so a formatter
    // that negates first would overflow.
    const struct {
        const char* format;
        std::int32_t value;
        const char* expected;
    } cases[] = {
        {"%i   ", 3000, "3000   "},
        {" %i  ", 105, " 105  "},
        {" %i  ", -2147483648, " -2147483648  "},
        {" %i ", 10, " 10 "},
        {" %i Ом", 100, " 100 Ом"},
        {"%5i", 42, "   42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.format, c.value), c.expected) << c.format;
    }
}

// Users run comma-decimal regional settings and Qt adopts them at start-up; the texts must not
// notice.
TEST(FieldTextLocale, CommaDecimalLocaleChangesNothing) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied before the next setlocale call, which may overwrite the returned string.
    const std::string saved = previous ? previous : "C";
    const char* russian = std::setlocale(LC_ALL, "ru_RU.UTF-8");
    if (russian == nullptr) {
        russian = std::setlocale(LC_ALL, "ru_RU.utf8");
    }
    ASSERT_NE(russian, nullptr) << "the ru_RU.UTF-8 locale is not generated on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    // A locale that loads but prints a point would let the checks below pass without testing
    // anything.
    ASSERT_STREQ(probe, "0,5") << "the locale does not use a decimal comma";

    EXPECT_EQ(formatNumber(" %4.2f  ", 7.125), " 7.13  ");
    EXPECT_EQ(formatNumber("%5.3f", 1218.787), "1218.787");
    // Seven digits, so that a thousands separator taken from the locale would show.
    EXPECT_EQ(formatNumber(" %i Ом", 1234567), " 1234567 Ом");
    // The comma ends the number here too, although this locale would read the text as one half.
    EXPECT_EQ(parseFieldNumber("0,5"), 0.0);
    EXPECT_EQ(parseFieldNumber("0.5"), 0.5);
    EXPECT_EQ(parseFieldNumber("1.5e2"), 150.0);

    // The locale belongs to the whole process, so later tests depend on it being put back.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace kivet
