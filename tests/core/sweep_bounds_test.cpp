// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/sweep_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "choke/choke_inputs.h"
#include "filter/main_inputs.h"
#include "state/field_text.h"

namespace kivet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReadFieldNumber, TellsHowMuchOfTheTextTheNumberTook) {
    const struct {
        const char* text;
        double value;
        std::size_t length;
    } cases[] = {
        {"12abc", 12.0, 2}, {"  +5 ", 5.0, 4}, {"-.5e2x", -50.0, 5}, {"5e", 5.0, 1},
        {"5e+", 5.0, 1},    {"7d-1", 0.7, 4},  {"0,5", 0.0, 1},      {"abc", 0.0, 0},
        {"", 0.0, 0},       {" + ", 0.0, 0},   {"1e999", kInf, 5},   {"3.", 3.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldNumberRead read = readFieldNumber(c.text);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(read.length, c.length);
        EXPECT_EQ(parseFieldNumber(c.text), c.value);
    }
}

// A range field reads a number as every other field does, a leading "+" included, but refuses
// what a field would silently cut short.
TEST(ReadRangeBound, OneNumberByTheFieldRuleAndNothingElse) {
    const struct {
        const char* text;
        double value;  // NaN: refused
    } cases[] = {
        {"100", 100.0}, {"+100", 100.0}, {" +2.5 ", 2.5}, {"\t-3\r\n", -3.0}, {".5", 0.5},
        {"5.", 5.0},    {"5e2", 500.0},  {"5D-1", 0.5},   {"1e400", kInf},    {"-1e400", -kInf},
        {"0,5", kNaN},  {"12abc", kNaN}, {"5e", kNaN},    {"1 2", kNaN},      {"abc", kNaN},
        {"", kNaN},     {"   ", kNaN},   {"+", kNaN},     {"inf", kNaN},      {"nan", kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double value = readRangeBound(c.text);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ReadPointCount, AWholeNumberOrZero) {
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"500", 500},
        {"+500", 500},
        {" 2 ", 2},
        {"5e2", 500},
        {"2.0", 2},
        {"2.5", 0},
        {"", 0},
        {"500x", 0},
        {"-3", -3},
        {"1e10", 0},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readPointCount(c.text), c.count);
    }
}

// Every input of both windows opens on a range the sweep accepts, whatever the input holds;
// around a positive value a quarter to four times it on a logarithmic axis, and from 0 to four
// times the start value on a linear one where it holds 0 (I1, the air gap, the interlayer
// insulation and R3 are 0 in real designs).
TEST(DefaultSweepRange, OpensUsableForEveryInputWhateverItHolds) {
    const struct {
        const char* name;
        double shown;  // stored into the input first
    } holdings[] = {{"positive", 2.0}, {"zero", 0.0}, {"negative", -3.0}, {"NaN", kNaN}};
    const DesignState start;
    std::vector<const InputField*> fields;
    fields.reserve(kMainInputs.size() + kChokeInputs.size());
    for (const InputField& field : kMainInputs) {
        fields.push_back(&field);
    }
    for (const InputField& field : kChokeInputs) {
        fields.push_back(&field);
    }
    for (const InputField* field : fields) {
        for (const auto& holding : holdings) {
            SCOPED_TRACE(testing::Message() << field->controlId << " " << holding.name);
            DesignState record;
            storeInputValue(record, *field, holding.shown);
            const double value = inputShownValue(record, *field);
            const SweepRange range = defaultSweepRange(record, *field, 500);
            EXPECT_EQ(validateSweepRange(range), SweepRangeError::None);
            EXPECT_EQ(range.points, 500);
            if (value > 0.0) {
                EXPECT_EQ(range.scale, SweepScale::Logarithmic);
                EXPECT_EQ(range.from, value / 4.0);
                EXPECT_EQ(range.to, value * 4.0);
            } else {
                EXPECT_EQ(range.scale, SweepScale::Linear);
                EXPECT_EQ(range.from, 0.0);
                EXPECT_EQ(range.to, 4.0 * inputShownValue(start, *field));
            }
        }
    }
}

TEST(DefaultSweepRange, TheZerosOfRealDesigns) {
    const struct {
        const InputField* field;
        double to;  // four times the start value, in the shown unit
    } cases[] = {
        {findMainInput(kHarmonicAmplitudeEdit), 400.0},     // I1, mA
        {findChokeInput(kAirGapEdit), 4.0},                 // mm
        {findChokeInput(kInterlayerInsulationEdit), 0.4},   // mm
        {findChokeInput(kRectifierResistanceEdit), 500.0},  // R3, ohm
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.field, nullptr);
        SCOPED_TRACE(c.field->controlId);
        DesignState record;
        storeInputValue(record, *c.field, 0.0);
        const SweepRange range = defaultSweepRange(record, *c.field, 500);
        EXPECT_EQ(range.scale, SweepScale::Linear);
        EXPECT_EQ(range.from, 0.0);
        EXPECT_NEAR(range.to, c.to, c.to * 1e-6);
        // The design itself is the first step.
        EXPECT_EQ(sweepValues(range).front(), inputShownValue(record, *c.field));
    }
}

}  // namespace
}  // namespace kivet
