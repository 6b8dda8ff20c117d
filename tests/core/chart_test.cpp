// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "chart/axis_ticks.h"
#include "chart/curve_points.h"

namespace kivet {
namespace {

// Checks the numbers behind a drawn chart: cutting sampled curves into drawable pieces, thinning
// those pieces to pixel columns, reading a value off a curve, and choosing axis ranges, ticks and
// label texts. The curve tests follow one path: splitCurve gives index ranges and an ascending
// flag, which thinPiece and curveValueAt then work from under the same axis scale. On the axis
// side, the span of a padded range gives the step, and the step gives the ticks. Many tests walk a
// table of cases, and the tests share no state beyond the constants and small helpers here.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SplitCurve, UndrawablePointsEndAPiece) {
    const struct {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        // Half-open index ranges: with a NaN at index 1 of four points, {0, 1} and {2, 4} leave
        // out just that index.
        std::vector<PointRange> pieces;
        AxisScale scale;
        // Judged over the whole curve, not piece by piece: 5, 6, gap, 1, 2 is false although both
        // of its pieces ascend. A curve with nothing to draw counts as ascending.
        bool ascending;
    } cases[] = {
        {"all drawable", {1, 2, 3}, {4, 5, 6}, {{0, 3}}, AxisScale::Linear, true},
        {"the shorter vector counts", {1, 2, 3, 4}, {4, 5}, {{0, 2}}, AxisScale::Linear, true},
        {"NaN y in the middle",
         {1, 2, 3, 4},
         {1, kNaN, 3, 4},
         {{0, 1}, {2, 4}},
         AxisScale::Linear,
         true},
        {"infinite x and y",
         {-kInf, 2, 3, 4, 5},
         {1, 2, kInf, 4, 5},
         {{1, 2}, {3, 5}},
         AxisScale::Linear,
         true},
        {"zero and negative x on a log axis",
         {-1, 0, 1, 10},
         {1, 1, 1, 1},
         {{2, 4}},
         AxisScale::Logarithmic,
         true},
        {"the same x on a linear axis",
         {-1, 0, 1, 10},
         {1, 1, 1, 1},
         {{0, 4}},
         AxisScale::Linear,
         true},
        {"nothing drawable", {kNaN, kNaN}, {1, 2}, {}, AxisScale::Linear, true},
        {"empty", {}, {}, {}, AxisScale::Linear, true},
        {"x falls back across a gap",
         {5, 6, kNaN, 1, 2},
         {1, 1, 1, 1, 1},
         {{0, 2}, {3, 5}},
         AxisScale::Linear,
         false},
        {"equal x still ascends", {1, 1, 2}, {1, 2, 3}, {{0, 3}}, AxisScale::Linear, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePieces split = splitCurve(c.x, c.y, c.scale);
        EXPECT_EQ(split.pieces, c.pieces);
        EXPECT_EQ(split.ascending, c.ascending);
    }
}

TEST(SplitCurve, ALogarithmicVerticalAxisDrawsOnlyPositiveValues) {
    const std::vector<double> x = {1, 2, 3, 4, 5};
    const std::vector<double> y = {1, 0, 2, -1, 3};
    // The 0 at index 1 and the -1 at index 3 have no logarithm, so each cuts the curve and leaves
    // pieces of a single point.
    EXPECT_EQ(splitCurve(x, y, AxisScale::Linear, AxisScale::Logarithmic).pieces,
              (std::vector<PointRange>{{0, 1}, {2, 3}, {4, 5}}));
    // Without the fourth argument the vertical axis is taken as linear, and the same values stay
    // in one piece.
    EXPECT_EQ(splitCurve(x, y, AxisScale::Linear).pieces, (std::vector<PointRange>{{0, 5}}));
}

TEST(ThinningPays, OnlyForAscendingCurvesDenserThanFourPointsAColumn) {
    const ColumnGrid grid{0.0, 1.0, 100, AxisScale::Linear};
    // 100 columns at four points each make 400, and the limit itself does not count as denser; 401
    // is the first count that pays.
    EXPECT_FALSE(thinningPays(400, grid, true));
    EXPECT_TRUE(thinningPays(401, grid, true));
    EXPECT_FALSE(thinningPays(100000, grid, false));
    // However many points there are, a grid that cannot be divided into columns is refused: here a
    // range of no width, then no columns, then a logarithmic range starting at 0.
    EXPECT_FALSE(thinningPays(100000, {1.0, 1.0, 100, AxisScale::Linear}, true));
    EXPECT_FALSE(thinningPays(100000, {0.0, 1.0, 0, AxisScale::Linear}, true));
    EXPECT_FALSE(thinningPays(100000, {0.0, 10.0, 100, AxisScale::Logarithmic}, true));
    EXPECT_TRUE(thinningPays(100000, {0.1, 10.0, 100, AxisScale::Logarithmic}, true));
}

// Time points from 0 to `end`, about `step` apart, never evenly, as a solver gives them.
std::vector<double> unevenTimes(double end, double step) {
    std::vector<double> time;
    double t = 0.0;
    for (int i = 0; t < end; ++i) {
        time.push_back(t);
        // The factor stays between 0.6 and 1.4, so the times are uneven but still strictly
        // ascending.
        t += step * (1.0 + 0.4 * std::sin(0.7 * i));
    }
    // The loop stops before t reaches the end, so the exact end is added here once and the last
    // sample falls right on it.
    time.push_back(end);
    return time;
}

// Per column of the grid, the lowest and highest value among the given indices of points in
// view, and whether the column has any.
struct ColumnExtremes {
    // A column without points keeps +infinity here and -infinity in high, so low above high marks
    // it as empty, and two empty columns compare equal.
    std::vector<double> low;
    std::vector<double> high;
};

ColumnExtremes extremes(const std::vector<double>& x, const std::vector<double>& y,
                        const std::vector<std::size_t>& indices, const ColumnGrid& grid) {
    // One more than the grid has, because a point exactly at the upper end falls past the last
    // column: with 0 to 2 in 40 columns, x = 2 gives index 40.
    const auto columns = static_cast<std::size_t>(grid.columns) + 1;
    ColumnExtremes result{std::vector<double>(columns, kInf), std::vector<double>(columns, -kInf)};
    // Columns are equal in drawn position, not in x, so on a logarithmic axis each one covers the
    // same ratio of x.
    const double t0 = axisPosition(grid.from, grid.scale);
    const double width = (axisPosition(grid.to, grid.scale) - t0) / grid.columns;
    for (const std::size_t k : indices) {
        // Leaves out the neighbours that thinning keeps outside the view. Below the range the
        // column would come out negative, which must not reach the conversion to an unsigned
        // index.
        if (x[k] < grid.from || x[k] > grid.to) {
            continue;
        }
        const auto column =
            static_cast<std::size_t>(std::floor((axisPosition(x[k], grid.scale) - t0) / width));
        result.low[column] = std::min(result.low[column], y[k]);
        result.high[column] = std::max(result.high[column], y[k]);
    }
    return result;
}

// Thinned, every pixel column keeps the lowest and the highest value the full data take in it,
// so a ripple of millivolts on a run of seconds stays the band it is, and a one-sample spike
// survives; the line leaves the frame through the nearest point outside on each side.
TEST(ThinPiece, KeepsEveryColumnsExtremesAndTheNearestPointsOutside) {
    // About 40000 samples, so even 1000 columns get some 40 points each.
    std::vector<double> time = unevenTimes(2.0, 5e-5);
    std::vector<double> ripple;
    ripple.reserve(time.size());
    for (const double t : time) {
        ripple.push_back(330.0 + 0.05 * std::sin(2.0 * std::numbers::pi * 100.0 * t));
    }
    // A third of the way through is near t = 0.67, which lies in view in each case below, the
    // zoomed one from 0.5 to 0.9 included.
    ripple[ripple.size() / 3] = 400.0;  // a spike of one sample
    // Time 0 cannot be drawn on a logarithmic axis. Without it the one piece covers the whole
    // vectors here too, as the index checks below expect.
    std::vector<double> logTime(time.begin() + 1, time.end());
    std::vector<double> logRipple(ripple.begin() + 1, ripple.end());
    const struct {
        const char* name;
        const std::vector<double>& x;
        const std::vector<double>& y;
        ColumnGrid grid;
    } cases[] = {
        {"whole trace", time, ripple, {0.0, 2.0, 40, AxisScale::Linear}},
        {"whole trace, many columns", time, ripple, {0.0, 2.0, 1000, AxisScale::Linear}},
        {"zoomed in", time, ripple, {0.5, 0.9, 300, AxisScale::Linear}},
        {"logarithmic", logTime, logRipple, {1e-3, 2.0, 500, AxisScale::Logarithmic}},
        {"view beyond the data", time, ripple, {-1.0, 3.0, 200, AxisScale::Linear}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePieces pieces = splitCurve(c.x, c.y, c.grid.scale);
        ASSERT_EQ(pieces.pieces.size(), 1u);
        ASSERT_TRUE(thinningPays(c.x.size(), c.grid, true));
        std::vector<std::size_t> picks = {12345};  // cleared first
        thinPiece(c.x, c.y, pieces.pieces[0], c.grid, picks);
        ASSERT_FALSE(picks.empty());
        // Sorted and without equal neighbours means strictly ascending indices: the line runs left
        // to right and visits no point twice.
        EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
        EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
        // At most four picks a column, the extra column at the upper end included, plus one point
        // outside on each side: 40 columns allow 4 * 41 + 2 = 166.
        EXPECT_LE(picks.size(), 4u * (static_cast<std::size_t>(c.grid.columns) + 1) + 2u);
        EXPECT_LT(picks.size(), c.x.size() / 4);

        std::vector<std::size_t> all(c.x.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            all[k] = k;
        }
        const ColumnExtremes full = extremes(c.x, c.y, all, c.grid);
        const ColumnExtremes drawn = extremes(c.x, c.y, picks, c.grid);
        // Exact equality is right here: picks are indices of original samples, so the extremes
        // must be the very same doubles, not averages close to them.
        EXPECT_EQ(drawn.low, full.low);
        EXPECT_EQ(drawn.high, full.high);

        // The first point at or after the view's start. The one before it must open the picks; if
        // there is none, as when the view starts at or before the data, index 0 does.
        const auto firstInView = std::lower_bound(c.x.begin(), c.x.end(), c.grid.from);
        if (firstInView != c.x.begin()) {
            EXPECT_EQ(picks.front(), static_cast<std::size_t>(firstInView - c.x.begin()) - 1);
        } else {
            EXPECT_EQ(picks.front(), 0u);
        }
        // The first point strictly after the view's end. A sample exactly on the end is still in
        // view, so the whole trace closes with its last index.
        const auto firstBeyond = std::upper_bound(c.x.begin(), c.x.end(), c.grid.to);
        if (firstBeyond != c.x.end()) {
            EXPECT_EQ(picks.back(), static_cast<std::size_t>(firstBeyond - c.x.begin()));
        } else {
            EXPECT_EQ(picks.back(), c.x.size() - 1);
        }
    }
}

TEST(ThinPiece, APieceBeyondItsDataGivesNothing) {
    const std::vector<double> x = {1, 2, 3};
    std::vector<std::size_t> picks = {7};
    // The range ends at 5 but there are three points: the result is empty rather than cut to fit,
    // and the 7 left in the vector is gone.
    thinPiece(x, x, {0, 5}, {0.0, 1.0, 10, AxisScale::Linear}, picks);
    EXPECT_TRUE(picks.empty());
    thinPiece(x, x, {2, 2}, {0.0, 1.0, 10, AxisScale::Linear}, picks);
    EXPECT_TRUE(picks.empty());
}

TEST(CurveValueAt, InterpolatesAlongTheAxisAsDrawn) {
    // The NaN at index 3 cuts the curve into 1 to 100 and 200 to 400; its y of 0 must not show up
    // in any result.
    const std::vector<double> x = {1.0, 10.0, 100.0, kNaN, 200.0, 400.0};
    const std::vector<double> y = {0.0, 2.0, 4.0, 0.0, 10.0, 20.0};
    const struct {
        double at;
        // The scale decides where halfway is. Between x = 1 and 10 the value goes from 0 to 2: on
        // a linear axis it reaches 1 at 5.5, on a logarithmic one at the square root of 10, about
        // 3.16.
        AxisScale scale;
        double expected;
    } cases[] = {
        {1.0, AxisScale::Linear, 0.0},                   // the first point
        {5.5, AxisScale::Linear, 1.0},                   // halfway in x
        {std::sqrt(10.0), AxisScale::Logarithmic, 1.0},  // halfway in log x
        {55.0, AxisScale::Linear, 3.0},                  //
        {100.0, AxisScale::Linear, 4.0},                 // a piece's last point
        {150.0, AxisScale::Linear, kNaN},                // in the gap
        {300.0, AxisScale::Linear, 15.0},                // the second piece
        {std::sqrt(8e4), AxisScale::Logarithmic, 15.0},  //
        {0.5, AxisScale::Linear, kNaN},                  // before the curve
        {500.0, AxisScale::Linear, kNaN},                // after it
        {kNaN, AxisScale::Linear, kNaN},                 //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.at << (c.scale == AxisScale::Linear ? " lin" : " log"));
        const double value = curveValueAt(x, y, splitCurve(x, y, c.scale), c.at, c.scale);
        // NaN compares unequal to everything, itself included, so it needs its own check;
        // EXPECT_NEAR would fail on it.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            EXPECT_NEAR(value, c.expected, 1e-12);
        }
    }
}

TEST(CurveValueAt, ACurveThatTurnsBackGivesItsNearestPoint) {
    const std::vector<double> x = {1.0, 3.0, 2.0};
    const std::vector<double> y = {10.0, 30.0, 20.0};
    const CurvePieces pieces = splitCurve(x, y, AxisScale::Linear);
    ASSERT_FALSE(pieces.ascending);
    // x = 2.2 is passed twice, going out from 1 to 3 and coming back to 2, so there is no single
    // value to interpolate. The point at x = 2 is nearest and gives 20.
    EXPECT_EQ(curveValueAt(x, y, pieces, 2.2, AxisScale::Linear), 20.0);
    EXPECT_EQ(curveValueAt(x, y, pieces, 2.9, AxisScale::Linear), 30.0);
    // Left of the curve the nearest point still answers, where an ascending curve gives NaN.
    EXPECT_EQ(curveValueAt(x, y, pieces, -5.0, AxisScale::Linear), 10.0);
}

TEST(AxisRanges, PaddedAndFitted) {
    const struct {
        double low;
        double high;
        AxisScale scale;
        // Five percent of the span on each side: 0 to 100 becomes -5 to 105. A single value gets a
        // tenth of its size instead, 5 becoming 4.5 to 5.5, and 0 gets 1 each way.
        std::pair<double, double> padded;
        // Keeps the data's own ends when they span a range. A single value on a logarithmic axis
        // is widened by a factor of three, 3 becoming 1 to 9, and a range with no positive values
        // falls back to 1 to 10.
        std::pair<double, double> fitted;
    } cases[] = {
        {0.0, 100.0, AxisScale::Linear, {-5.0, 105.0}, {0.0, 100.0}},
        {-2.0, 2.0, AxisScale::Linear, {-2.2, 2.2}, {-2.0, 2.0}},
        {5.0, 5.0, AxisScale::Linear, {4.5, 5.5}, {4.5, 5.5}},
        {-5.0, -5.0, AxisScale::Linear, {-5.5, -4.5}, {-5.5, -4.5}},
        {0.0, 0.0, AxisScale::Linear, {-1.0, 1.0}, {-1.0, 1.0}},
        {kInf, -kInf, AxisScale::Linear, {0.0, 1.0}, {0.0, 1.0}},  // no values
        {kNaN, kNaN, AxisScale::Linear, {0.0, 1.0}, {0.0, 1.0}},
        {1.0, 1000.0, AxisScale::Logarithmic, {-48.95, 1049.95}, {1.0, 1000.0}},
        {3.0, 3.0, AxisScale::Logarithmic, {2.7, 3.3}, {1.0, 9.0}},
        {kInf, -kInf, AxisScale::Logarithmic, {0.0, 1.0}, {1.0, 10.0}},
        {-5.0, -5.0, AxisScale::Logarithmic, {-5.5, -4.5}, {1.0, 10.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        // Takes no scale, so the logarithmic rows are padded linearly too: 1 to 1000 starts at 1 -
        // 49.95 = -48.95.
        const auto padded = paddedRange(c.low, c.high);
        EXPECT_NEAR(padded.first, c.padded.first, 1e-12);
        EXPECT_NEAR(padded.second, c.padded.second, 1e-12);
        const auto fitted = fittedXRange(c.low, c.high, c.scale);
        EXPECT_NEAR(fitted.first, c.fitted.first, 1e-12);
        EXPECT_NEAR(fitted.second, c.fitted.second, 1e-12);
    }
}

TEST(LogAxisTicks, DecadesThenTheirDigitsAsTheRangeNarrows) {
    const struct {
        double low;
        double high;
        // The decades covered decide the density: 0.7 to 300 is 2.6 decades and gets powers of ten
        // alone, 1 to 50 is 1.7 and adds the 2s and 5s, 2 to 9.5 is 0.7 and gets each digit.
        std::vector<double> ticks;
    } cases[] = {
        {1.0, 10000.0, {1.0, 10.0, 100.0, 1000.0, 10000.0}},
        {0.7, 300.0, {1.0, 10.0, 100.0}},
        {1.0, 50.0, {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}},
        {2.0, 9.5, {2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}},
        {1e-3, 1e9, {1e-2, 1.0, 1e2, 1e4, 1e6, 1e8}},  // twelve decades: every other
        {0.0, 10.0, {}},
        {5.0, 5.0, {}},
        {10.0, 1.0, {}},
        {1.0, kInf, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        const std::vector<double> ticks = logAxisTicks(c.low, c.high);
        // Stops here on a mismatch, since the loop below indexes both vectors by the length of
        // one.
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // The tolerance is relative because the ticks reach from 0.01 to 1e8.
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * c.ticks[i]);
        }
    }
    // Pads the exponents, not the values: five percent of three decades is 0.15, so the range
    // stays positive, about 0.71 to 1413.
    const auto [from, to] = paddedLogRange(1.0, 1000.0);
    EXPECT_NEAR(from, std::pow(10.0, -0.15), 1e-12);
    EXPECT_NEAR(to, std::pow(10.0, 3.15), 1e-9);
    EXPECT_EQ(paddedLogRange(-1.0, 10.0), std::make_pair(1.0, 10.0));
    EXPECT_EQ(paddedLogRange(kInf, -kInf), std::make_pair(1.0, 10.0));
}

TEST(RoundTickStep, AboutSixStepsOfOneTwoOrFive) {
    const struct {
        double span;
        // A sixth of the span, moved to a nearby 1, 2 or 5 times a power of ten: 41 / 6 = 6.8 goes
        // down to 5, 45 / 6 = 7.5 goes up to 10. Spans that are zero, negative or not finite give
        // 0, which linearTicks answers with no ticks.
        double step;
    } cases[] = {
        {6.0, 1.0},   {10.0, 2.0},   {12.0, 2.0},  {30.0, 5.0},   {41.0, 5.0},
        {45.0, 10.0}, {100.0, 20.0}, {0.06, 0.01}, {1e-9, 2e-10}, {7e12, 1e12},
        {0.0, 0.0},   {-1.0, 0.0},   {kInf, 0.0},  {kNaN, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_NEAR(roundTickStep(c.span), c.step, c.step * 1e-12);
    }
}

TEST(LinearTicks, TheMultiplesOfTheStepWithinTheRange) {
    const struct {
        double low;
        double high;
        double step;
        std::vector<double> ticks;
    } cases[] = {
        {-0.5, 10.5, 2.0, {0, 2, 4, 6, 8, 10}},
        {0.0, 10.0, 2.0, {0, 2, 4, 6, 8, 10}},  // ends on multiples are ticks
        {0.1,
         0.7,
         0.1,
         {0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001, 0.7000000000000001}},
        {-3.0, -1.0, 1.0, {-3, -2, -1}},
        {1.2, 1.8, 1.0, {}},   // no multiple within
        {0.0, 1.0, 0.0, {}},   // no step
        {0.0, 1e6, 1e-3, {}},  // a billion ticks
        {1.0, 0.0, 1.0, {}},   // upside down
        {kNaN, 1.0, 1.0, {}},
        {-kInf, 1.0, 1.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " by " << c.step);
        // Compared exactly, which pins each tick to a whole number times the step: 6 * 0.1 is
        // 0.6000000000000001, while adding 0.1 six times gives 0.6. It also shows that 7 * 0.1, a
        // rounding error above the end at 0.7, still counts as within.
        EXPECT_EQ(linearTicks(c.low, c.high, c.step), c.ticks);
    }
    // Far from 0, where the multiples of the step are no longer distinct doubles: each value
    // once, and an end (found by the fuzzer: this never ended).
    const std::vector<double> far = linearTicks(1e20, 1e20 + 1e5, 1e3);
    EXPECT_FALSE(far.empty());
    // The range is 100 steps long, so it holds at most 101 multiples with both ends counted.
    EXPECT_LE(far.size(), 101u);
    // Looks for a value followed by an equal or smaller one; finding none proves strict ascent.
    // Doubles near 1e20 lie 16384 apart, so many neighbouring multiples of 1000 round to the same
    // one.
    EXPECT_TRUE(std::adjacent_find(far.begin(), far.end(), std::greater_equal<>()) == far.end());
    EXPECT_TRUE(linearTicks(5.0, 6.0, kInf).empty());
    // That count is beyond the largest double, about 1.8e308, so it overflows to infinity.
    EXPECT_TRUE(linearTicks(1e300, 1e300, 1e-10).empty());  // 1e310 steps from 0
    // Round ticks for every range the plot fits, however it is padded.
    for (const double high : {0.037, 1.0, 7.3, 412.0, 9.9e5}) {
        const auto [low, top] = paddedRange(high / 3.0, high);
        const std::vector<double> ticks = linearTicks(low, top, roundTickStep(top - low));
        // The bounds are loose because rounding the step to 1, 2 or 5 moves the count either way
        // from six.
        EXPECT_GE(ticks.size(), 3u) << high;
        EXPECT_LE(ticks.size(), 13u) << high;
    }
}

TEST(ChartNumberText, FiveDigitsAndAFullStop) {
    const struct {
        double value;
        // Five significant digits, not five decimals, with trailing zeros dropped and an exponent
        // for very large or small values. NaN shows as a dash.
        const char* text;
    } cases[] = {
        {0.5, "0.5"},     {2.0, "2"},       {1234.5678, "1234.6"}, {123456.0, "1.2346e+05"},
        {1e-5, "1e-05"},  {-0.25, "-0.25"}, {kInf, "inf"},         {-kInf, "-inf"},
        {kNaN, "\u2014"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartNumberText(c.value), c.text);
    }
}

// Seven pixels a character, as a plain monospaced font would measure.
double sevenPixelsAChar(std::string_view text) {
    // size() counts bytes, which matches characters for plain digits but not for the dash that
    // stands for NaN.
    return 7.0 * static_cast<double>(text.size());
}

std::vector<double> labelValues(const AxisPixels& axis) {
    std::vector<double> values;
    for (const AddedAxisLabel& label : addedLogLabels(axis, sevenPixelsAChar)) {
        values.push_back(label.value);
    }
    return values;
}

TEST(AddedLogLabels, FillShortRangesWhereTheTextHasRoom) {
    const struct {
        const char* name;
        // Low and high value, left edge and width in pixels, then the scale.
        AxisPixels axis;
        // In the narrow case 20 to 80 spans 60 pixels and each text is 14 wide. 30 is centred at
        // 17.5, only 3.5 pixels clear of the text at 20, and 40 at 30 would overlap 50 at 39.7.
        // That 50 wins over 40 shows that texts are not simply placed from left to right.
        std::vector<double> values;
    } cases[] = {
        {"one decade: its 2 and 5", {1.0, 10.0, 50.0, 600.0, AxisScale::Logarithmic}, {2, 5}},
        {"three decades need none", {1.0, 1000.0, 50.0, 600.0, AxisScale::Logarithmic}, {}},
        {"no power of ten in view: every digit",
         {20.0, 80.0, 0.0, 600.0, AxisScale::Logarithmic},
         {20, 30, 40, 50, 60, 70, 80}},
        {"narrow: only where a text keeps its gap",
         {20.0, 80.0, 0.0, 60.0, AxisScale::Logarithmic},
         {20, 50, 80}},
        {"a range a rounding error short of 80 still shows it",
         {20.0, 80.0 * (1.0 - 1e-15), 0.0, 600.0, AxisScale::Logarithmic},
         {20, 30, 40, 50, 60, 70, 80}},
        {"linear axes get none", {1.0, 10.0, 0.0, 600.0, AxisScale::Linear}, {}},
        {"no usable stretch", {0.0, 10.0, 0.0, 600.0, AxisScale::Logarithmic}, {}},
        {"no width", {1.0, 10.0, 0.0, 0.0, AxisScale::Logarithmic}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelValues(c.axis), c.values);
    }
    // Each centred on where its value is drawn.
    const AxisPixels axis{1.0, 10.0, 50.0, 600.0, AxisScale::Logarithmic};
    for (const AddedAxisLabel& label : addedLogLabels(axis, sevenPixelsAChar)) {
        EXPECT_EQ(label.text, chartNumberText(label.value));
        EXPECT_DOUBLE_EQ(label.width, 7.0);
        // The value 2 is drawn at 50 + 600 * 0.301 = 230.6, so its 7-pixel text starts at 227.1.
        EXPECT_NEAR(label.left + label.width / 2.0, 50.0 + 600.0 * std::log10(label.value), 1e-9);
    }
}

}  // namespace
}  // namespace kivet
