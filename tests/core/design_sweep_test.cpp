// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/design_sweep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "state/field_text.h"
#include "state/input_field.h"

namespace kivet {
namespace {

// Checks the filter and choke sweeps by doing the same work a second way. For a step, the swept
// value is turned into text, stored in a copy of the record as if typed, and run through the
// analysis or the computation; the sweep's row must then match the record and the window texts
// that come out. Other tests pin worked numbers, the handling of bad ranges and foreign inputs,
// the description tables and the exact CSV text. The record handed to a sweep must come back
// unchanged. The locale tests switch a setting of the whole process, so they restore it when they
// end.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bit for bit, so that NaN equals NaN and -0 differs from 0.
::testing::AssertionResult sameBits(double actual, double expected) {
    // A float argument widens to double without loss, so a float32 field of the record can be held
    // against the double in a sweep row. EXPECT_EQ would not do here, because two NaN results
    // compare unequal and the rows through C = 0 hold NaN.
    if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

// A record as its bytes, to compare two records bit for bit.
std::array<unsigned char, sizeof(DesignState)> recordBytes(const DesignState& record) {
    // std::bit_cast compiles only while DesignState is trivially copyable; giving the record a
    // member such as std::string would break the build here.
    return std::bit_cast<std::array<unsigned char, sizeof(DesignState)>>(record);
}

// The text a user would type for a value: the shortest decimal that reads back to it.
std::string typedText(double value) {
    // The shortest form of a double needs at most 24 characters, so 64 cannot run out and the
    // error code needs no check. to_chars may choose the exponent form when it is shorter: 100000
    // becomes "1e+05", so the field parser has to accept exponents for these tests to hold.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

// Hands back a reference into the given texts, which therefore have to outlive its use. An id
// without a text yields an empty string, which then fails the comparison with a formatted number.
const std::string& textOf(const FilterTexts& texts, int controlId) {
    for (const auto& text : texts) {
        if (text.controlId == controlId) {
            return text.text;
        }
    }
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return none;
}

// The record of the second of the analysis's reference designs (filter_analysis_test.cpp), so that
// a sweep that silently fell back to the defaults would show.
DesignState resonantDesign() {
    // Values not set here keep the defaults of DesignState. The record holds base units while the
    // fields show scaled ones: 0.0001f is 100 µF and 0.02f is the 20 mA that
    // FollowsTheWorkedExamples starts from.
    DesignState design;
    design.inductance = 10.0f;
    design.capacitance = 0.0001f;
    design.resistance = 100.0f;
    design.harmonicAmplitude = 0.02f;
    return design;
}

// The values must hit both bounds exactly, rise strictly and keep one step on the range's own
// scale. On the logarithmic scale equal steps mean equal ratios: 1 to 1000 in 4 points gives about
// 1, 10, 100 and 1000.
TEST(SweepValues, RunFromBoundToBoundEvenlyOnTheirScale) {
    const struct {
        SweepRange range;
    } cases[] = {
        {{-50.0, 50.0, 11, SweepScale::Linear}},     {{0.1, 0.7, 7, SweepScale::Linear}},
        {{1.0, 1000.0, 4, SweepScale::Logarithmic}}, {{3.3, 4700.0, 500, SweepScale::Logarithmic}},
        {{1.0, 2.0, 2, SweepScale::Linear}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.from << ".." << c.range.to);
        const std::vector<double> values = sweepValues(c.range);
        // ASSERT rather than EXPECT, because front() and back() on an empty vector are undefined.
        ASSERT_EQ(values.size(), static_cast<std::size_t>(c.range.points));
        // Exact equality on purpose: the bounds come back as given, without the rounding that a
        // logarithm and its inverse would add.
        EXPECT_EQ(values.front(), c.range.from);
        EXPECT_EQ(values.back(), c.range.to);
        const bool logarithmic = c.range.scale == SweepScale::Logarithmic;
        // Maps a value to the axis on which the steps are even, so that one check serves both
        // scales.
        const auto axis = [&](double v) { return logarithmic ? std::log(v) : v; };
        const double step =
            (axis(c.range.to) - axis(c.range.from)) / static_cast<double>(c.range.points - 1);
        for (std::size_t i = 1; i < values.size(); ++i) {
            EXPECT_LT(values[i - 1], values[i]);
            // The absolute part carries the fine logarithmic case. From 3.3 to 4700 in 500 points
            // the step is about 0.01455, so the relative part allows only 1.5e-14, little more
            // than the rounding of logarithms near 8.5.
            EXPECT_NEAR(axis(values[i]) - axis(values[i - 1]), step,
                        1e-12 * std::fabs(step) + 1e-13)
                << i;
        }
    }
    // Half way between -50 and 50 is exactly the zero the user asked for, not a rounding residue.
    EXPECT_EQ(sweepValues({-50.0, 50.0, 11, SweepScale::Linear})[5], 0.0);
    // A range that fails validation yields an empty list, not a reversed or partial one.
    EXPECT_TRUE(sweepValues({1.0, 0.0, 5, SweepScale::Linear}).empty());
}

// Pins the limits and which error wins. The count may run from 2 to 10000 inclusive, equal bounds
// are refused, and zero or a negative bound is refused on the logarithmic scale only. Minus
// infinity on a logarithmic scale is reported as non-finite, not as non-positive, so the
// finiteness check has to come before the sign check.
TEST(SweepRange, RejectsWhatCannotBeSwept) {
    const struct {
        SweepRange range;
        SweepRangeError error;
    } cases[] = {
        {{1.0, 2.0, 2, SweepScale::Linear}, SweepRangeError::None},
        {{-5.0, 5.0, 10000, SweepScale::Linear}, SweepRangeError::None},
        {{1e-9, 1e9, 100, SweepScale::Logarithmic}, SweepRangeError::None},
        {{2.0, 2.0, 10, SweepScale::Linear}, SweepRangeError::FromNotBelowTo},
        {{3.0, 2.0, 10, SweepScale::Linear}, SweepRangeError::FromNotBelowTo},
        {{0.0, 10.0, 10, SweepScale::Logarithmic}, SweepRangeError::NonPositiveLogBound},
        {{-1.0, 10.0, 10, SweepScale::Logarithmic}, SweepRangeError::NonPositiveLogBound},
        {{0.0, 10.0, 10, SweepScale::Linear}, SweepRangeError::None},
        {{kNaN, 10.0, 10, SweepScale::Linear}, SweepRangeError::NonFiniteBound},
        {{1.0, kInf, 10, SweepScale::Linear}, SweepRangeError::NonFiniteBound},
        {{-kInf, 1.0, 10, SweepScale::Logarithmic}, SweepRangeError::NonFiniteBound},
        {{1.0, 2.0, 1, SweepScale::Linear}, SweepRangeError::PointCount},
        {{1.0, 2.0, 0, SweepScale::Linear}, SweepRangeError::PointCount},
        {{1.0, 2.0, -3, SweepScale::Linear}, SweepRangeError::PointCount},
        {{1.0, 2.0, 10001, SweepScale::Linear}, SweepRangeError::PointCount},
        // A reversed range with too few points: the count is reported first.
        {{2.0, 1.0, 1, SweepScale::Linear}, SweepRangeError::PointCount},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validateSweepRange(c.range), c.error)
            << c.range.from << ".." << c.range.to << " / " << c.range.points;
    }

    // None maps to the empty string, not to a null pointer; EXPECT_STREQ would tell the two apart.
    EXPECT_STREQ(sweepRangeErrorText(SweepRangeError::None), "");
    EXPECT_STREQ(sweepRangeErrorText(SweepRangeError::FromNotBelowTo),
                 "Начало диапазона должно быть меньше конца");
    // The set drops duplicates, so two errors sharing one message would leave three entries
    // instead of four.
    std::set<std::string> messages;
    for (const auto error :
         {SweepRangeError::NonFiniteBound, SweepRangeError::PointCount,
          SweepRangeError::FromNotBelowTo, SweepRangeError::NonPositiveLogBound}) {
        const std::string message = sweepRangeErrorText(error);
        EXPECT_FALSE(message.empty());
        messages.insert(message);
    }
    EXPECT_EQ(messages.size(), 4u);
}

// Serves both sweeps: the filter test looks controlId up among the main inputs, the choke test
// among the choke inputs.
struct FilterSweepCase {
    int controlId;
    SweepRange range;
};

// Each row must be the analysis of a record into which the step's value was typed as text, and
// every number must be the one behind the window's text for it.
TEST(SweepFilter, EachRowIsTheAnalysisOfTheTypedValue) {
    // The ranges are picked to cross awkward values. Capacitance from -100 to 100 in 9 points
    // steps by 25 and meets zero at the fifth row. Turns from 1000 to 5000 in 7 points step by
    // 666.67, so the second row asks for 1666.67 and has to apply 1666.
    const FilterSweepCase cases[] = {
        {kCapacitanceEdit, {10.0, 10000.0, 31, SweepScale::Logarithmic}},
        {kCapacitanceEdit, {-100.0, 100.0, 9, SweepScale::Linear}},  // through C = 0
        {kResistanceEdit, {-50.0, 50.0, 11, SweepScale::Linear}},    // through R = 0
        {kTurnsEdit, {1000.0, 5000.0, 7, SweepScale::Linear}},       // truncated counts
        {kTurnsEdit, {10.0, 100000.0, 9, SweepScale::Logarithmic}},
        {kHarmonicAmplitudeEdit, {0.0, 300.0, 13, SweepScale::Linear}},  // into the cut-off
        {kQuiescentCurrentEdit, {1.0, 1000.0, 10, SweepScale::Logarithmic}},
        {kMainsFrequencyEdit, {0.0, 400.0, 9, SweepScale::Linear}},
        {kInductanceEdit, {0.1, 100.0, 12, SweepScale::Logarithmic}},
        {kVoltageEdit, {-10.0, 1000.0, 6, SweepScale::Linear}},
        {kCoreAreaEdit, {0.5, 50.0, 5, SweepScale::Logarithmic}},
    };
    for (const DesignState& record : {DesignState{}, resonantDesign()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "control " << c.controlId << ", " << c.range.from
                                            << ".." << c.range.to);
            // The field is dereferenced below, to store the text and to pick the refresh format,
            // so a missing one must end the test here.
            const InputField* field = findMainInput(c.controlId);
            ASSERT_NE(field, nullptr);
            const FilterSweep sweep = sweepFilter(record, c.controlId, c.range);
            EXPECT_EQ(sweep.inputControlId, c.controlId);
            const std::vector<double> values = sweepValues(c.range);
            // The loop indexes the rows by the position in values, so the sizes must agree first.
            // It also proves that no step is dropped, not even one whose analysis gives NaN.
            ASSERT_EQ(sweep.rows.size(), values.size());

            for (std::size_t i = 0; i < values.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "step " << i);
                const FilterSweepRow& row = sweep.rows[i];
                // The requested value stays the double of the range; rounding to float32 or
                // truncating shows up in the applied value only.
                EXPECT_TRUE(sameBits(row.requested, values[i]));

                // A fresh copy for each step, so that neither the typed value nor the results of
                // one step reach the next. The text must be stored before analyseFilter runs,
                // since the analysis reads the record and writes its results back into it. Ripple
                // is read from quantities, which the analysis fills alongside.
                DesignState typed = record;
                storeInputText(typed, *field, typedText(row.requested));
                FilterQuantities quantities;
                const FilterTexts texts = analyseFilter(typed, quantities);

                // The applied value is what the field shows once the window refreshes it.
                const std::string refreshed = inputRefreshText(typed, *field);
                // An integer field drops the fraction toward zero, so the applied value can be
                // checked exactly. A float field is checked through its refreshed text, because
                // storing as float32 and scaling back moves the value slightly: 20 mA comes back
                // as about 19.99999955.
                if (const auto* count = std::get_if<IntInput>(&field->kind)) {
                    EXPECT_EQ(row.applied, std::trunc(row.requested));
                    // The row holds the count as a double; the cast back to int32_t gives the
                    // integer format the type it needs.
                    EXPECT_EQ(refreshed, formatNumber(count->refreshFormat,
                                                      static_cast<std::int32_t>(row.applied)));
                } else {
                    EXPECT_EQ(
                        refreshed,
                        formatNumber(std::get<FloatInput>(field->kind).refreshFormat, row.applied));
                }

                const auto& r = row.results;
                // Taken from the record after the analysis, bit for bit, because rows through C =
                // 0 hold NaN and infinity.
                EXPECT_TRUE(sameBits(r[kSweepDcVoltage], typed.dcVoltage));
                EXPECT_TRUE(sameBits(r[kSweepResonantFrequency], typed.resonantFrequency));
                EXPECT_TRUE(sameBits(r[kSweepDcInduction], typed.dcInduction));
                EXPECT_TRUE(sameBits(r[kSweepMaxInduction], typed.maxInduction));
                EXPECT_TRUE(sameBits(r[kSweepMinInduction], typed.minInduction));
                EXPECT_TRUE(sameBits(r[kSweepMinInductance], typed.minInductance));
                EXPECT_TRUE(sameBits(r[kSweepRipplePeakToPeak], quantities.ripplePeakToPeak));

                // The formats repeat the blanks and widths of the window texts, which are part of
                // the comparison: 150 under " %4.2f  " must read " 150.00  ". The dangerous
                // frequency and the effective ripple are checked through their texts alone in this
                // test.
                EXPECT_EQ(formatNumber("%4.2f", r[kSweepDangerousFrequency]),
                          textOf(texts, kDangerousFrequencyText));
                EXPECT_EQ(formatNumber(" %4.2f  ", r[kSweepDcVoltage]),
                          textOf(texts, kDcVoltageText));
                EXPECT_EQ(formatNumber(" %7.3f  ", r[kSweepMaxInduction]),
                          textOf(texts, kMaxInductionText));
                EXPECT_EQ(formatNumber(" %7.3f  ", r[kSweepMinInduction]),
                          textOf(texts, kMinInductionText));
                EXPECT_EQ(formatNumber(" %7.3f  ", r[kSweepDcInduction]),
                          textOf(texts, kDcInductionText));
                EXPECT_EQ(formatNumber("%4.2f", r[kSweepMinInductance]),
                          textOf(texts, kMinInductanceText));
                EXPECT_EQ(formatNumber("%5.3f", r[kSweepRipplePeakToPeak]),
                          textOf(texts, kRippleText));
                EXPECT_EQ(formatNumber("%5.3f", r[kSweepRippleRms]), textOf(texts, kRippleRmsText));
                // The verdict is an enumerator in the row and a sentence in the window, so the two
                // meet as text.
                EXPECT_EQ(filterVerdictText(row.verdict), textOf(texts, kVerdictText));
            }
        }
    }
}

// Two points from 20 to 100 hit the bounds exactly, so the two rows are the two reference designs
// with nothing between them.
TEST(SweepFilter, FollowsTheWorkedExamples) {
    // The last two reference designs of the analysis differ only in I1 = 20 and 100 mA.
    const FilterSweep sweep =
        sweepFilter(resonantDesign(), kHarmonicAmplitudeEdit, {20.0, 100.0, 2, SweepScale::Linear});
    ASSERT_EQ(sweep.rows.size(), 2u);
    const auto& before = sweep.rows[0];
    const auto& after = sweep.rows[1];
    EXPECT_EQ(before.results[kSweepDcVoltage], 340.0);
    // The results are float32 values widened to double. The expected number needs the f suffix and
    // the cast, because the plain double literal 0.503901005 is a different number.
    EXPECT_EQ(before.results[kSweepMaxInduction], static_cast<double>(0.503901005f));
    EXPECT_EQ(after.results[kSweepMaxInduction], static_cast<double>(0.930909395f));
    EXPECT_EQ(after.results[kSweepMinInductance], static_cast<double>(-3.18397498f));
    // This agrees with 1 / (2π√(LC)) for 10 H and 100 µF: √0.001 is about 0.031623, which gives
    // 5.0329 Hz.
    EXPECT_EQ(before.results[kSweepResonantFrequency], static_cast<double>(5.03292179f));
    EXPECT_EQ(formatNumber("%4.2f", before.results[kSweepDangerousFrequency]), "4.91");
    EXPECT_EQ(formatNumber("%5.3f", before.results[kSweepRippleRms]), "430.906");
    // The same sweep passes from an accepted design to the cut-off, so the verdict has to be
    // worked out for each row, not once for the sweep.
    EXPECT_EQ(before.verdict, FilterVerdict::Ok);
    EXPECT_EQ(after.verdict, FilterVerdict::CutOff);
    // 20 mA is stored as the float32 nearest 0.02 and reads back in mA with its rounding error.
    EXPECT_EQ(before.applied, static_cast<double>(0.02f) * 1000.0);
    EXPECT_NE(before.applied, 20.0);
}

// A capacitance of zero must still give a row, with its verdict and its non-finite numbers,
// instead of being skipped. The resonant frequency becomes infinite, as 1 / (2π√(LC)) does when LC
// is zero, while the maximum induction becomes NaN.
TEST(SweepFilter, CapacitanceOfZeroGivesTheInputErrorAndNaN) {
    const FilterSweep sweep =
        sweepFilter(DesignState{}, kCapacitanceEdit, {0.0, 1600.0, 2, SweepScale::Linear});
    ASSERT_EQ(sweep.rows.size(), 2u);
    EXPECT_EQ(sweep.rows[0].verdict, FilterVerdict::InputError);
    EXPECT_EQ(sweep.rows[0].results[kSweepResonantFrequency], kInf);
    // NaN equals nothing, itself included, so it has to be asked for with isnan.
    EXPECT_TRUE(std::isnan(sweep.rows[0].results[kSweepMaxInduction]));
    EXPECT_EQ(sweep.rows[1].verdict, FilterVerdict::Ok);
    // The second row is an ordinary design, which shows that the NaN of the first does not spread
    // to later steps.
    EXPECT_EQ(formatNumber("%5.3f", sweep.rows[1].results[kSweepRipplePeakToPeak]), "108.520");
}

// Both sweeps run on the same record, one input from each window. Comparing the whole record as
// bytes also covers fields that this test does not name.
TEST(Sweep, LeavesTheRecordAsItWas) {
    DesignState record = resonantDesign();
    // Results the sweep's own analyses would overwrite, had they run on the record.
    record.dcVoltage = 1.0f;
    record.maxInduction = 2.0f;
    record.chokeInductance = 3.0f;
    record.turnsPerLayer = 4;
    // Copied after the marker values are set, so that a sweep overwriting them shows up as a
    // difference.
    DesignState before = record;

    const FilterSweep filter =
        sweepFilter(record, kInductanceEdit, {1.0, 20.0, 50, SweepScale::Linear});
    const ChokeSweep choke = sweepChoke(record, kAirGapEdit, {0.1, 2.0, 50, SweepScale::Linear});
    EXPECT_EQ(filter.rows.size(), 50u);
    EXPECT_EQ(choke.rows.size(), 50u);
    EXPECT_EQ(recordBytes(record), recordBytes(before));
}

// The marked point of the curves: the record analysed as it stands, so that it reads what the
// window shows, with the input's own value as its x.
TEST(DesignRow, IsTheRecordAsItStandsAnalysed) {
    // Unlike a sweep step, this row involves no typed text: requested and applied are both the
    // value the field shows for the record, so they must be identical.
    for (DesignState record : {DesignState{}, resonantDesign()}) {
        const DesignState before = record;
        for (const SweepQuantity& input : kFilterSweepInputs) {
            SCOPED_TRACE(testing::Message() << "control " << input.id);
            const std::optional<FilterSweepRow> row = filterDesignRow(record, input.id);
            // The row is dereferenced below, and reading an empty optional is undefined.
            ASSERT_TRUE(row.has_value());
            const double value = inputShownValue(record, *findMainInput(input.id));
            EXPECT_TRUE(sameBits(row->requested, value));
            EXPECT_TRUE(sameBits(row->applied, value));

            // analyseFilter writes its results into the record it is given, so it runs on a copy;
            // running it on the original would spoil the byte comparison at the end of the loop.
            DesignState analysed = record;
            FilterQuantities quantities;
            const FilterTexts texts = analyseFilter(analysed, quantities);
            EXPECT_TRUE(sameBits(row->results[kSweepDcVoltage], analysed.dcVoltage));
            EXPECT_TRUE(sameBits(row->results[kSweepMinInductance], analysed.minInductance));
            EXPECT_EQ(formatNumber("%5.3f", row->results[kSweepRipplePeakToPeak]),
                      textOf(texts, kRippleText));
            EXPECT_EQ(filterVerdictText(row->verdict), textOf(texts, kVerdictText));
        }
        for (const SweepQuantity& input : kChokeSweepInputs) {
            SCOPED_TRACE(testing::Message() << "choke control " << input.id);
            const std::optional<ChokeSweepRow> row = chokeDesignRow(record, input.id);
            ASSERT_TRUE(row.has_value());
            EXPECT_TRUE(sameBits(row->applied, inputShownValue(record, *findChokeInput(input.id))));
            // computeChokeDesign writes into its argument too, hence another copy.
            DesignState computed = record;
            computeChokeDesign(computed);
            EXPECT_TRUE(sameBits(row->results[kSweepChokeInductance], computed.chokeInductance));
            // The turns are an integer in the record and a double in the row; a plain comparison
            // converts them.
            EXPECT_EQ(row->results[kSweepChokeTurns], computed.chokeTurns);
        }
        // Checked after both loops, so it covers each filter and choke row made from this record.
        EXPECT_EQ(recordBytes(record), recordBytes(before));
    }
    // An input of the other window has no place on these curves, so the answer is an empty
    // optional rather than a row of defaults.
    EXPECT_FALSE(filterDesignRow(DesignState{}, kAirGapEdit).has_value());
    EXPECT_FALSE(chokeDesignRow(DesignState{}, kCapacitanceEdit).has_value());
}

// A sweep reports failure only through its empty rows; the reason for a bad range has to be asked
// of validateSweepRange. The first three calls use an id that the window in question does not
// sweep. The last two use a range that validation refuses: reversed bounds, then a zero bound on
// the logarithmic scale.
TEST(Sweep, UnknownInputsAndBadRangesGiveNoRows) {
    const DesignState record;
    const SweepRange good{1.0, 2.0, 5, SweepScale::Linear};
    EXPECT_TRUE(sweepFilter(record, 1041, good).rows.empty());             // a button
    EXPECT_TRUE(sweepFilter(record, kAirGapEdit, good).rows.empty());      // a choke input
    EXPECT_TRUE(sweepChoke(record, kCapacitanceEdit, good).rows.empty());  // a main input
    EXPECT_TRUE(
        sweepFilter(record, kResistanceEdit, {2.0, 1.0, 5, SweepScale::Linear}).rows.empty());
    EXPECT_TRUE(
        sweepChoke(record, kAirGapEdit, {0.0, 1.0, 5, SweepScale::Logarithmic}).rows.empty());
}

TEST(SweepChoke, EachRowIsTheComputationOfTheTypedValue) {
    // The layer count grows by a factor of about 1.233 per step, so the first four rows ask for 1,
    // 1.23, 1.52 and 1.87 and each applies 1. Such repeated rows must stay, since the number of
    // rows has to equal the number of values.
    const FilterSweepCase cases[] = {
        {kAirGapEdit, {0.0, 3.0, 13, SweepScale::Linear}},
        {kLayerCountEdit, {1.0, 100.0, 23, SweepScale::Logarithmic}},  // truncated counts
        {kWireDiameterInsulatedEdit, {0.0, 1.2, 13, SweepScale::Linear}},
        {kPermeabilityEdit, {100.0, 10000.0, 9, SweepScale::Logarithmic}},
        {kChokeVoltageEdit, {100.0, 600.0, 6, SweepScale::Linear}},
        {kMainsVoltageEdit, {-220.0, 220.0, 5, SweepScale::Linear}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.controlId);
        const InputField* field = findChokeInput(c.controlId);
        ASSERT_NE(field, nullptr);
        const ChokeSweep sweep = sweepChoke(DesignState{}, c.controlId, c.range);
        const std::vector<double> values = sweepValues(c.range);
        ASSERT_EQ(sweep.rows.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            const ChokeSweepRow& row = sweep.rows[i];
            EXPECT_TRUE(sameBits(row.requested, values[i]));
            // Starts from the defaults because the sweep above was given a default record; the two
            // have to match.
            DesignState typed;
            storeInputText(typed, *field, typedText(row.requested));
            computeChokeDesign(typed);
            // The float inputs listed here are stored in the unit they are typed in, so the
            // applied value is just the float32 nearest to the requested one. That differs from
            // the harmonic amplitude of the filter, which is scaled from mA.
            if (std::holds_alternative<IntInput>(field->kind)) {
                EXPECT_EQ(row.applied, std::trunc(row.requested));
            } else {
                EXPECT_TRUE(sameBits(row.applied, static_cast<float>(row.requested)));
            }
            const auto& r = row.results;
            // Both turn counts are integers in the record, so plain equality is enough; the float
            // results below are compared by their bits.
            EXPECT_EQ(r[kSweepTurnsPerLayer], typed.turnsPerLayer);
            EXPECT_EQ(r[kSweepChokeTurns], typed.chokeTurns);
            EXPECT_TRUE(sameBits(r[kSweepWindingThickness], typed.windingThickness));
            EXPECT_TRUE(sameBits(r[kSweepTransformerResistance], typed.transformerResistance));
            EXPECT_TRUE(sameBits(r[kSweepChokeResistance], typed.chokeResistance));
            EXPECT_TRUE(sameBits(r[kSweepChokeInductance], typed.chokeInductance));
            EXPECT_TRUE(sameBits(r[kSweepChokeTotalResistance], typed.chokeTotalResistance));
        }
    }
}

// Compares each row with the one before it. The inductance must fall strictly at each of the 39
// steps, while the turns and the total resistance must not move at all.
TEST(SweepChoke, AWiderAirGapLowersTheInductanceOnly) {
    const ChokeSweep sweep =
        sweepChoke(DesignState{}, kAirGapEdit, {0.05, 5.0, 40, SweepScale::Logarithmic});
    ASSERT_EQ(sweep.rows.size(), 40u);
    for (std::size_t i = 1; i < sweep.rows.size(); ++i) {
        const auto& previous = sweep.rows[i - 1].results;
        const auto& current = sweep.rows[i].results;
        EXPECT_LT(current[kSweepChokeInductance], previous[kSweepChokeInductance]) << i;
        EXPECT_EQ(current[kSweepChokeTurns], previous[kSweepChokeTurns]);
        EXPECT_EQ(current[kSweepChokeTotalResistance], previous[kSweepChokeTotalResistance]);
    }
    // At the default gap of 1 mm the curve passes through the default design's 8.149661 H.
    const ChokeSweep atDefault =
        sweepChoke(DesignState{}, kAirGapEdit, {0.5, 1.0, 2, SweepScale::Linear});
    // The upper bound of a range is hit exactly, so the second row is computed at a gap of
    // precisely 1 mm.
    EXPECT_EQ(atDefault.rows[1].results[kSweepChokeInductance], static_cast<double>(8.149661f));
}

TEST(SweepDescriptions, NameEveryInputOfBothWindowsOnce) {
    // Generic, because the description and input tables of the two windows are separate arrays.
    // Comparing the id sets works both ways: an input without a description and a description
    // without an input both fail.
    const auto covers = [](const auto& descriptions, const auto& inputs) {
        std::set<int> ids;
        for (const auto& description : descriptions) {
            EXPECT_NE(description.symbol[0], '\0');
            EXPECT_NE(description.name[0], '\0');
            ids.insert(description.id);
        }
        std::set<int> expected;
        for (const auto& input : inputs) {
            expected.insert(input.controlId);
        }
        EXPECT_EQ(ids, expected);
    };
    covers(kFilterSweepInputs, kMainInputs);
    covers(kChokeSweepInputs, kChokeInputs);
    for (int i = 0; i < kFilterSweepResultCount; ++i) {
        // The result tables are indexed by the result constants, as in the title checks below, so
        // each id must equal its position. Reordering a table without its constants would put the
        // wrong title over a column.
        EXPECT_EQ(kFilterSweepResults[static_cast<std::size_t>(i)].id, i);
    }
    for (int i = 0; i < kChokeSweepResultCount; ++i) {
        EXPECT_EQ(kChokeSweepResults[static_cast<std::size_t>(i)].id, i);
    }
    // A title is the symbol and the unit joined by a comma and a blank; a quantity without a unit,
    // such as N, gets neither.
    EXPECT_EQ(sweepQuantityTitle(kFilterSweepResults[kSweepDcVoltage]), "Uo, В");
    EXPECT_EQ(sweepQuantityTitle(kFilterSweepResults[kSweepRipplePeakToPeak]), "Пульсации, мВ");
    EXPECT_EQ(sweepQuantityTitle(kChokeSweepResults[kSweepChokeTurns]), "N");
}

// A window passes the translation of the words; every word of the header and every verdict goes
// through it, and no number does.
TEST(SweepCsv, TheWordsGoThroughTheGivenLookup) {
    // The brackets make visible where one looked-up word ends and the next begins.
    const SweepTextLookup marked = [](const char* word) { return "<" + std::string(word) + ">"; };
    EXPECT_EQ(sweepQuantityTitle(kFilterSweepResults[kSweepDcVoltage], marked), "<Uo>, <В>");
    EXPECT_EQ(sweepQuantityTitle(kChokeSweepResults[kSweepChokeTurns], marked), "<N>");

    const ChokeSweep choke =
        sweepChoke(DesignState{}, kRectifierResistanceEdit, {125.0, 225.0, 2, SweepScale::Linear});
    // The symbol, the suffix and the unit are looked up separately, and the suffix keeps its
    // leading blank inside the lookup. A heading with a unit holds a comma and is therefore
    // quoted; n and N have no unit and stay bare. The numbers carry no brackets.
    EXPECT_EQ(sweepCsv(choke, marked),
              "\"<R3>< (задано)>, <Ом>\",\"<R3>< (принято)>, <Ом>\",<n>,<N>,"
              "\"<Толщина намотки>, <мм>\",\"<R1>, <Ом>\",\"<R2>, <Ом>\",\"<L>, <Гн>\","
              "\"<R>, <Ом>\"\r\n"
              "125,125,105,2625,26.25,31.528925,19.444445,8.149661,175.97337\r\n"
              "225,225,105,2625,26.25,31.528925,19.444445,8.149661,275.97336\r\n");

    const FilterSweep filter =
        sweepFilter(DesignState{}, kCapacitanceEdit, {0.0, 1600.0, 2, SweepScale::Linear});
    const std::string csv = sweepCsv(filter, marked);
    // The last header cell and the verdict of the C = 0 row both lie inside the text, so they are
    // searched for together with the line end that closes them.
    EXPECT_TRUE(csv.find(",<Проверка исходных данных>\r\n") != std::string::npos) << csv;
    EXPECT_TRUE(csv.find(",<" + std::string(kVerdictInputError) + ">\r\n") != std::string::npos)
        << csv;
    // The last row ends in CRLF as well, with nothing after it.
    EXPECT_TRUE(csv.ends_with(",<" + std::string(kVerdictOk) + ">\r\n")) << csv;
}

// Switches the process to a comma-decimal locale for the life of the object.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        // Copied at once, because a later setlocale call may overwrite the string this pointer
        // refers to.
        saved_ = previous != nullptr ? previous : "C";
        // The same locale is spelled differently from system to system, so the second name is
        // tried only when the first is refused.
        active_ = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr ||
                  std::setlocale(LC_ALL, "ru_RU.utf8") != nullptr;
        // The name alone proves little, so the locale is tried out: 0.5 is exact in binary and
        // must print as "0,5".
        if (active_) {
            char probe[16];
            std::snprintf(probe, sizeof probe, "%.1f", 0.5);
            active_ = std::string(probe) == "0,5";
        }
    }
    // setlocale acts on the whole process, so without this the tests that run later would inherit
    // the decimal comma.
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    // False when neither name is installed or the probe printed something else. Tests assert it
    // first, because under a decimal point they would pass without showing anything about the
    // comma.
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

TEST(SweepCsv, ChokeBytesAreTheSameUnderACommaDecimalLocale) {
    // Declared before the sweep, so that both the computation and the writing of the CSV happen
    // under the comma locale, and so that the locale is restored on any way out of the test.
    const CommaDecimalLocale locale;
    ASSERT_TRUE(locale.active()) << "the ru_RU.UTF-8 locale is not generated on this machine";

    // The default design, then R3 raised by 100 ohm: only the total resistance moves.
    const ChokeSweep sweep =
        sweepChoke(DesignState{}, kRectifierResistanceEdit, {125.0, 225.0, 2, SweepScale::Linear});
    // The whole output is compared, CRLF included. A number written through the locale would read
    // "26,25" and split into two cells.
    EXPECT_EQ(sweepCsv(sweep),
              "\"R3 (задано), Ом\",\"R3 (принято), Ом\",n,N,\"Толщина намотки, мм\",\"R1, Ом\","
              "\"R2, Ом\",\"L, Гн\",\"R, Ом\"\r\n"
              "125,125,105,2625,26.25,31.528925,19.444445,8.149661,175.97337\r\n"
              "225,225,105,2625,26.25,31.528925,19.444445,8.149661,275.97336\r\n");
    // 275.97336 names the float32 sum 19.444445 + 31.528925 + 225.
    EXPECT_EQ(static_cast<float>(275.97336), 275.9733581542969f);
}

TEST(SweepCsv, FilterCellsReadBackToTheRowsUnderACommaDecimalLocale) {
    const CommaDecimalLocale locale;
    ASSERT_TRUE(locale.active()) << "the ru_RU.UTF-8 locale is not generated on this machine";

    // The step is 430, so the capacitances run -10, 420, 850 and on to 3000; the first row alone
    // is negative and brings in the NaN cells.
    const FilterSweep sweep =
        sweepFilter(DesignState{}, kCapacitanceEdit, {-10.0, 3000.0, 8, SweepScale::Linear});
    const std::string csv = sweepCsv(sweep);

    // The views point into csv, which must stay alive and unchanged while they are used.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CRLF";
        lines.push_back(std::string_view(csv).substr(start, end - start));
        // Skips the two characters of CRLF; the loop ends once the last line end has been passed.
        start = end + 2;
    }
    // One header line plus one line per row, which makes the index i + 1 below valid.
    ASSERT_EQ(lines.size(), 1 + sweep.rows.size());
    EXPECT_EQ(lines[0],
              "\"C (задано), мкФ\",\"C (принято), мкФ\",\"Uo, В\",\"Пульсации, мВ\","
              "\"Пульсации эфф., мВ\",\"f опасн., Гц\",\"f0, Гц\",\"Bo, Тл\",\"Bmax, Тл\","
              "\"Bmin, Тл\",\"Lmin, Гн\",Проверка исходных данных");

    bool sawNaN = false;
    for (std::size_t i = 0; i < sweep.rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << lines[i + 1]);
        const FilterSweepRow& row = sweep.rows[i];
        // Built in column order: the requested and applied values, then the nine results in the
        // order of their constants. That makes eleven numeric cells, with the verdict left over as
        // the twelfth.
        std::vector<double> expected = {row.requested, row.applied};
        expected.insert(expected.end(), row.results.begin(), row.results.end());
        // A float32 result is written as the shortest text of the float32 and reads back as one.
        std::vector<SweepNumberKind> kinds = {SweepNumberKind::Float64, SweepNumberKind::Float64};
        for (const SweepQuantity& result : kFilterSweepResults) {
            kinds.push_back(result.kind);
        }

        // Shrinks from the front as the cells are read. Cutting at the next comma works because
        // numbers are never quoted; a decimal comma would shift the cells that follow and fail the
        // comparison.
        std::string_view rest = lines[i + 1];
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const double value = expected[k];
            const std::size_t comma = rest.find(',');
            ASSERT_NE(comma, std::string_view::npos);
            const std::string_view cell = rest.substr(0, comma);
            rest.remove_prefix(comma + 1);
            // A NaN cannot be compared by value, so the spelling of the cell is checked and the
            // parsing skipped.
            if (std::isnan(value)) {
                EXPECT_EQ(cell, "nan");
                sawNaN = true;
                continue;
            }
            const char* end = nullptr;
            double parsed = 0.0;
            // The text must be parsed in the type it was written for. 275.97336 names a float32
            // and, read as a double, would differ from the widened value 275.9733581542969.
            if (kinds[k] == SweepNumberKind::Float32) {
                float single = 0.0f;
                end = std::from_chars(cell.data(), cell.data() + cell.size(), single).ptr;
                parsed = single;
            } else {
                end = std::from_chars(cell.data(), cell.data() + cell.size(), parsed).ptr;
            }
            // The number must fill the cell to its end; from_chars alone would accept a valid
            // start and ignore what follows.
            EXPECT_EQ(end, cell.data() + cell.size()) << cell;
            EXPECT_EQ(parsed, value) << cell;
        }
        const std::string verdict = filterVerdictText(row.verdict);
        // The cut-off advice holds commas and has to be quoted.
        EXPECT_EQ(rest, verdict.find(',') == std::string::npos ? verdict : '"' + verdict + '"');
    }
    // Makes sure that the NaN branch really ran, since the loop would pass silently without it.
    EXPECT_TRUE(sawNaN) << "a negative capacitance makes the analysis NaN";
    EXPECT_EQ(sweep.rows[0].verdict, FilterVerdict::InputError);
}

}  // namespace
}  // namespace kivet
