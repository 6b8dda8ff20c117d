// SPDX-License-Identifier: GPL-3.0-or-later
#include "impedance/plot_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "impedance/output_impedance.h"

namespace kivet {
namespace {

using Kind = PlotOp::Kind;

constexpr float kInfF = std::numeric_limits<float>::infinity();

PlotOp moveTo(std::int32_t x, std::int32_t y) {
    return {Kind::MoveTo, x, y, {}};
}
PlotOp lineTo(std::int32_t x, std::int32_t y) {
    return {Kind::LineTo, x, y, {}};
}
PlotOp text(std::int32_t x, std::int32_t y, std::string s) {
    return {Kind::Text, x, y, std::move(s)};
}

// Pixels the lines of `ops` cover, as the window draws them: each line from the current point,
// its start pixel covered and its end pixel not (Bresenham steps for slanted lines).
std::vector<std::uint8_t> coveredPixels(const std::vector<PlotOp>& ops) {
    constexpr std::int32_t kWidth = 640;
    constexpr std::int32_t kHeight = 480;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
    const auto cover = [&pixels](std::int32_t x, std::int32_t y) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
            pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = 1;
        } else {
            ADD_FAILURE() << "pixel off the client area: " << x << "," << y;
        }
    };
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    for (const PlotOp& op : ops) {
        if (op.kind == Kind::LineTo) {
            const std::int32_t dx = std::abs(op.x - cx);
            const std::int32_t dy = -std::abs(op.y - cy);
            const std::int32_t sx = cx < op.x ? 1 : -1;
            const std::int32_t sy = cy < op.y ? 1 : -1;
            std::int32_t err = dx + dy;
            std::int32_t x = cx;
            std::int32_t y = cy;
            while (x != op.x || y != op.y) {
                cover(x, y);
                const std::int32_t e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    x += sx;
                }
                if (e2 <= dx) {
                    err += dx;
                    y += sy;
                }
            }
        }
        if (op.kind != Kind::Text) {
            cx = op.x;
            cy = op.y;
        }
    }
    return pixels;
}

// Every scale mark drawn one by one, with 200 x i formed exactly.
std::vector<PlotOp> naiveMarks(double n) {
    std::vector<PlotOp> ops;
    if (n > 1.0) {
        for (std::int64_t i = 0; static_cast<double>(i) < n; ++i) {
            const double y = static_cast<double>(200 * i) / n + 30.0;
            ops.push_back(moveTo(80, static_cast<std::int32_t>(y)));
            ops.push_back(lineTo(70, static_cast<std::int32_t>(y)));
        }
    }
    return ops;
}

std::vector<PlotOp> marksOf(const std::vector<std::int32_t>& rows) {
    std::vector<PlotOp> ops;
    for (const std::int32_t y : rows) {
        ops.push_back(moveTo(80, y));
        ops.push_back(lineTo(70, y));
    }
    return ops;
}

// The rows that horizontal marks cover, in order, each once.
std::vector<std::int32_t> rowsOf(const std::vector<PlotOp>& marks) {
    std::vector<std::int32_t> rows;
    for (const PlotOp& op : marks) {
        if (op.kind == PlotOp::Kind::MoveTo && (rows.empty() || rows.back() != op.y)) {
            rows.push_back(op.y);
        }
    }
    return rows;
}

std::vector<PlotOp> slice(const std::vector<PlotOp>& ops, std::size_t begin, std::size_t end) {
    return {ops.begin() + static_cast<std::ptrdiff_t>(begin),
            ops.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::vector<std::int32_t> markRowsOf(const ImpedancePlot& plot) {
    std::vector<std::int32_t> rows;
    for (std::size_t i = plot.marksBegin; i < plot.curveBegin; i += 2) {
        EXPECT_EQ(plot.ops[i], moveTo(80, plot.ops[i].y));
        EXPECT_EQ(plot.ops[i + 1], lineTo(70, plot.ops[i].y));
        rows.push_back(plot.ops[i].y);
    }
    return rows;
}

std::vector<std::int32_t> rowRange(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> rows;
    for (std::int32_t y = first; y <= last; ++y) {
        rows.push_back(y);
    }
    return rows;
}

const PlotOp& scaleLabelOf(const ImpedancePlot& plot) {
    return plot.ops[plot.marksBegin - 1];
}

// Frame, ticks, labels and caption: the same for every design.
std::vector<PlotOp> expectedAxes() {
    std::vector<PlotOp> ops = {moveTo(80, 30), lineTo(80, 230), lineTo(480, 230), moveTo(80, 30),
                               lineTo(70, 30), moveTo(80, 230), lineTo(70, 230)};
    const std::int32_t decadeX[] = {280, 340, 375, 400, 419, 435, 449, 460, 470, 480};
    for (int j = 0; j < 10; ++j) {
        ops.push_back(moveTo(decadeX[j], 230));
        ops.push_back(lineTo(decadeX[j], 240));
        if (j == 0) {
            ops.push_back(text(270, 240, " 10 "));
        } else if (j == 4) {
            ops.push_back(text(409, 240, " 50 "));
        } else if (j == 9) {
            ops.push_back(text(470, 240, " 100 "));
        }
    }
    const std::int32_t unitX[] = {80, 140, 175, 200, 219, 235, 249, 260, 270, 280};
    for (int j = 0; j < 10; ++j) {
        ops.push_back(moveTo(unitX[j], 230));
        ops.push_back(lineTo(unitX[j], 240));
        if (j == 0) {
            ops.push_back(text(73, 240, " 1 "));
        } else if (j == 4) {
            ops.push_back(text(212, 240, " 5 "));
        }
    }
    ops.push_back({Kind::Text, 270, 260, "", PlotWord::FrequencyCaption});
    return ops;
}

TEST(ImpedancePlot, DrawsAxesTicksLabelsAndCaptionFirstInOrder) {
    for (const float r : {150.0f, 0.0f, 1e9f, kInfF, std::nanf("")}) {
        const ImpedancePlot plot = buildImpedancePlot(r, 7.0f, 0.0016f);
        const std::vector<PlotOp> axes = expectedAxes();
        ASSERT_EQ(plot.marksBegin, axes.size() + 1) << r;
        EXPECT_EQ(slice(plot.ops, 0, axes.size()), axes) << r;
        EXPECT_EQ(scaleLabelOf(plot).kind, Kind::Text);
        EXPECT_EQ(scaleLabelOf(plot).x, 10);
        EXPECT_EQ(scaleLabelOf(plot).y, 23);
    }
}

TEST(ImpedancePlot, DefaultDesign) {
    const ImpedancePlot plot = buildImpedancePlot(150.0f, 7.0f, 0.0016f);
    EXPECT_EQ(plot.maximum, 97.22072154759458);
    EXPECT_EQ(plot.step, 50);
    EXPECT_EQ(plot.top, 100.0);
    EXPECT_EQ(plotOpText(scaleLabelOf(plot)), " 100 Ом");
    EXPECT_EQ(markRowsOf(plot), (std::vector<std::int32_t>{30, 130}));

    const std::vector<PlotOp> curve = slice(plot.ops, plot.curveBegin, plot.ops.size());
    ASSERT_EQ(curve.size(), 991u);
    const std::vector<PlotOp> start = {moveTo(80, 36), lineTo(88, 48), lineTo(95, 58),
                                       lineTo(102, 68), lineTo(109, 77)};
    EXPECT_EQ(slice(curve, 0, 5), start);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].kind, Kind::LineTo) << i;
    }
    // The 91st sample is 9.999999999999982 Hz: one pixel left of the tick for 10.
    EXPECT_EQ(curve[90].x, 279);
    for (std::size_t i = curve.size() - 12; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].x, 479) << i;
    }
    EXPECT_LT(curve[curve.size() - 13].x, 479);
}

TEST(ImpedancePlot, CurveFollowsTheRunningSumOfTenths) {
    // Each curve point is the impedance at the running sum 1, 1.1, 1.2000000000000002, ...
    const ImpedancePlot plot = buildImpedancePlot(150.0f, 7.0f, 0.0016f);
    double f = 1.0;
    for (std::size_t i = plot.curveBegin; i < plot.ops.size(); ++i) {
        const double z = outputImpedance(f, 150.0f, 7.0f, 0.0016f);
        EXPECT_EQ(plot.ops[i].x, 80 + static_cast<std::int32_t>(std::log10(f) * 200.0)) << f;
        EXPECT_EQ(plot.ops[i].y, 230 - static_cast<std::int32_t>(z * 200.0 / 100.0)) << f;
        f += 0.1;
    }
    EXPECT_EQ(f - 0.1, 99.9999999999986);
    EXPECT_GE(f, 100.0);
}

// The columns read as the window's scale does, not in the tightest packing.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct ScaleCase {
    float resistance;
    float inductance;
    std::int32_t step;
    double top;
    const char* label;
    std::vector<std::int32_t> marks;
    std::int32_t flatY;  // -1: the curve is not flat
};

TEST(ImpedancePlot, ScaleStepTopLabelMarksAndCurveHeight) {
    const ScaleCase cases[] = {
        {150.0f, 0.0f, 50, 200.0, " 200 Ом", {30, 80, 130, 180}, 80},
        {25.0f, 0.0f, 10, 30.0, " 30 Ом", {30, 96, 163}, 64},  // m = 25 is not above 25
        {10.0f, 0.0f, 5, 15.0, " 15 Ом", {30, 96, 163}, 97},   // m = 10 is not above 10
        {5.0f, 0.0f, 1, 6.0, " 6 Ом", {30, 63, 96, 130, 163, 196}, 64},
        {3.7f, 0.0f, 1, 4.0, " 4 Ом", {30, 80, 130, 180}, 45},
        {50.0f, 0.0f, 50, 100.0, " 100 Ом", {30, 130}, 130},  // top is always above m
        {0.0f, 0.0f, 1, 1.0, " 1 Ом", {}, 230},               // n = 1: no marks
        {0.0f, 7.0f, 50, 4400.0, " 4400 Ом", rowRange(30, 227), -1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ImpedancePlot plot = buildImpedancePlot(c.resistance, c.inductance, 0.0f);
        EXPECT_EQ(plot.step, c.step);
        EXPECT_EQ(plot.top, c.top);
        EXPECT_EQ(plotOpText(scaleLabelOf(plot)), c.label);
        const std::vector<std::int32_t> rows = markRowsOf(plot);
        if (c.flatY >= 0) {
            EXPECT_EQ(rows, c.marks);
        } else {
            EXPECT_EQ(rows.size(), 88u);
            EXPECT_EQ(rows.front(), 30);
            EXPECT_EQ(rows.back(), 227);
        }
        ASSERT_EQ(plot.ops.size() - plot.curveBegin, 991u);
        if (c.flatY >= 0) {
            for (std::size_t i = plot.curveBegin; i < plot.ops.size(); ++i) {
                ASSERT_EQ(plot.ops[i].y, c.flatY) << i;
            }
        }
    }
}

TEST(ImpedancePlot, PureInductanceRisesToItsLastSample) {
    const ImpedancePlot plot = buildImpedancePlot(0.0f, 7.0f, 0.0f);
    EXPECT_EQ(plot.maximum, 4398.229639999938);
    EXPECT_EQ(plot.maximum, outputImpedance(99.9999999999986, 0.0f, 7.0f, 0.0f));
    // Mark i sits at trunc(200 i / 88 + 30).
    const std::vector<std::int32_t> rows = markRowsOf(plot);
    ASSERT_EQ(rows.size(), 88u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], static_cast<std::int32_t>(200.0 * static_cast<double>(i) / 88.0 + 30.0));
    }
    EXPECT_EQ(plot.ops.back().y, 230 - 199);  // 4398.23 * 200 / 4400 = 199.92
}

TEST(ScaleMarkRows, CoverTheSamePixelsAsEveryMarkDrawnOneByOne) {
    std::vector<double> counts;
    for (int n = 2; n <= 600; ++n) {
        counts.push_back(n);
    }
    for (int n = 601; n <= 6000; n += 37) {
        counts.push_back(n);
    }
    counts.push_back(4401);
    // The pixels of every mark drawn one by one, once for a few counts; a mark covers x = 71..80
    // of its row and nothing else, so for the rest equal row sets mean equal pixels.
    for (const double n : {2.0, 3.0, 7.0, 199.0, 200.0, 201.0, 4401.0}) {
        ASSERT_EQ(coveredPixels(marksOf(scaleMarkRows(n))), coveredPixels(naiveMarks(n))) << n;
    }
    for (const double n : counts) {
        const std::vector<PlotOp> naive = naiveMarks(n);
        const std::vector<PlotOp> rows = marksOf(scaleMarkRows(n));
        ASSERT_EQ(rowsOf(rows), rowsOf(naive)) << n;
        if (n <= 200) {
            // Fewer marks than rows: nothing merges, so the very same operations come out.
            ASSERT_EQ(rows, naive) << n;
        }
    }
}

TEST(ScaleMarkRows, LargeCountsIncludingProductsBeyond32Bits) {
    // Every mark covers x = 71..80 of its row, so equal row sets mean equal pixels. At
    // 10737419 marks 200 x i passes the 32-bit range for the last ones.
    for (const double n : {10737419.0, 20000001.0}) {
        // Mark i lands on row 200 x i / n + 30, which never falls as i grows; so every row any
        // mark reaches is reached by the first mark of that row, which lies within a mark or two
        // of (row - 30) x n / 200. Those candidates, and the last mark, give the rows of all n.
        const auto rowOf = [n](std::int64_t i) {
            return static_cast<std::size_t>(static_cast<double>(200 * i) / n + 30.0);
        };
        const auto last = static_cast<std::int64_t>(n) - 1;
        std::vector<bool> naiveRows(231, false);
        naiveRows[rowOf(last)] = true;
        for (std::int64_t row = 30; row <= 230; ++row) {
            const auto first = static_cast<std::int64_t>(static_cast<double>(row - 30) * n / 200);
            for (std::int64_t i = std::max<std::int64_t>(0, first - 2);
                 i <= std::min(last, first + 2); ++i) {
                naiveRows[rowOf(i)] = true;
            }
        }
        const std::vector<std::int32_t> rows = scaleMarkRows(n);
        std::vector<bool> covered(231, false);
        for (const std::int32_t y : rows) {
            covered[static_cast<std::size_t>(y)] = true;
        }
        EXPECT_EQ(covered, naiveRows) << n;
        EXPECT_EQ(rows, rowRange(30, 229)) << n;
    }
    // Either side of the switch to the solid bar.
    EXPECT_EQ(scaleMarkRows(1099511627776.0), rowRange(30, 229));
    EXPECT_EQ(scaleMarkRows(1099511627777.0), rowRange(30, 229));
    EXPECT_EQ(scaleMarkRows(1e300), rowRange(30, 229));

    for (const double n :
         {1.0, 0.5, 0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(scaleMarkRows(n).empty()) << n;
    }
}

TEST(ImpedancePlot, WholePlotPixelsMatchDrawingEveryMark) {
    // 3001 and 88 marks through the full plot: only the mark section differs from the naive
    // drawing, and it covers the same pixels.
    for (const auto& [r, l] : {std::pair{150000.0f, 0.0f}, std::pair{0.0f, 7.0f}}) {
        const ImpedancePlot plot = buildImpedancePlot(r, l, 0.0f);
        std::vector<PlotOp> naive = slice(plot.ops, 0, plot.marksBegin);
        for (const PlotOp& op : naiveMarks(plot.top / plot.step)) {
            naive.push_back(op);
        }
        for (const PlotOp& op : slice(plot.ops, plot.curveBegin, plot.ops.size())) {
            naive.push_back(op);
        }
        EXPECT_EQ(coveredPixels(plot.ops), coveredPixels(naive)) << r;
    }
}

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): as ScaleCase
struct ExtremeCase {
    const char* name;
    float resistance;
    float inductance;
    float capacitance;
    const char* label;
    std::vector<std::int32_t> marks;
    std::size_t curvePoints;
    std::int32_t flatY;  // -1: not checked
};

TEST(ImpedancePlot, ExtremeMaximaDrawQuicklyWithTheirDocumentedOutput) {
    const float nan = std::nanf("");
    const ExtremeCase cases[] = {
        {"1e9 ohm", 1e9f, 0.0f, 0.0f, " 1000000050 Ом", rowRange(30, 229), 991, 31},
        // The largest float whose top still fits in 32 bits: 2^31 - 128.
        {"2^31-128 ohm", 2147483520.0f, 0.0f, 0.0f, " 2147483550 Ом", rowRange(30, 229), 991, 31},
        // From here the top is carried in double.
        {"2^31 ohm", 2147483648.0f, 0.0f, 0.0f, " 2147483650 Ом", rowRange(30, 229), 991, 31},
        // 1e30 as float32 is 1000000015047466219876688855040; past 2^53 the +1 step is lost,
        // so the top equals the maximum and the label shows its 17 significant digits.
        {"1e30 ohm", 1e30f, 0.0f, 0.0f, " 1000000015047466200000000000000 Ом", rowRange(30, 229),
         991, 30},
        {"huge inductance", 0.0f, 3e38f, 0.0f, nullptr, rowRange(30, 229), 991, -1},
        // Infinite or NaN elements make every sample NaN: maximum 0, no curve.
        {"infinite resistance", kInfF, 0.0f, 0.0f, " 1 Ом", {}, 0, -1},
        {"infinite resistance with C", kInfF, 7.0f, 0.0016f, " 1 Ом", {}, 0, -1},  // all NaN
        {"infinite inductance", 150.0f, kInfF, 0.0016f, " 1 Ом", {}, 0, -1},
        {"infinite capacitance", 0.0f, 7.0f, kInfF, " 1 Ом", {}, 0, -1},
        {"NaN resistance", nan, 7.0f, 0.0016f, " 1 Ом", {}, 0, -1},
        {"NaN capacitance", 150.0f, 7.0f, nan, " 1 Ом", {}, 0, -1},
        {"largest floats", 3.4e38f, 3.4e38f, 3.4e38f, " 1 Ом", {}, 991, 230},  // |Z| tiny
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        const ImpedancePlot plot = buildImpedancePlot(c.resistance, c.inductance, c.capacitance);
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // Generous for unoptimised and sanitised builds; the benchmark measures the real cost.
        EXPECT_LT(elapsed, std::chrono::milliseconds(100));

        if (c.label != nullptr) {
            EXPECT_EQ(plotOpText(scaleLabelOf(plot)), c.label);
        }
        EXPECT_EQ(markRowsOf(plot), c.marks);
        EXPECT_EQ(plot.ops.size() - plot.curveBegin, c.curvePoints);
        for (std::size_t i = plot.curveBegin; i < plot.ops.size(); ++i) {
            ASSERT_GE(plot.ops[i].y, 30) << i;
            ASSERT_LE(plot.ops[i].y, 230) << i;
            ASSERT_GE(plot.ops[i].x, 80) << i;
            ASSERT_LE(plot.ops[i].x, 479) << i;
            if (c.flatY >= 0) {
                ASSERT_EQ(plot.ops[i].y, c.flatY) << i;
            }
        }
    }
}

TEST(ImpedancePlot, HugeInductanceKeepsItsShapeOnADoubleScale) {
    // |Z| = 7 L w up to about 1.9e41 ohm: a top far outside 32 bits, still a rising line.
    const ImpedancePlot plot = buildImpedancePlot(0.0f, 3e38f, 0.0f);
    EXPECT_GT(plot.top, plot.maximum * (1.0 - 1e-15));
    EXPECT_LT(plot.top, plot.maximum * (1.0 + 1e-15));
    const std::string label = plotOpText(scaleLabelOf(plot));
    EXPECT_EQ(label.size(), std::string(" ").size() + 42 + std::string(" Ом").size()) << label;
    const std::vector<PlotOp> curve = slice(plot.ops, plot.curveBegin, plot.ops.size());
    ASSERT_EQ(curve.size(), 991u);
    EXPECT_EQ(curve.front().y, 228);  // 1 Hz against ~100 Hz: rise 2
    EXPECT_LE(curve.back().y, 31);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_LE(curve[i].y, curve[i - 1].y) << i;
    }
}

TEST(ImpedancePlot, ResonantSampleMakesTheScaleInfiniteAndBreaksTheCurve) {
    // A float pair whose C * (L * w2) rounds to exactly 1 at the 54th sample (6.3 Hz): without
    // resistance that sample is +inf, all the others are finite.
    const float l = 0x1.601ddcp+2f;
    const float c = 0x1.e68882p-14f;
    double f = 1.0;
    for (int i = 0; i < 53; ++i) {
        f += 0.1;
    }
    const double a = f * 6.2831852;
    ASSERT_EQ(1.0 - static_cast<double>(c) * (static_cast<double>(l) * (a * a)), 0.0);
    ASSERT_EQ(outputImpedance(f, 0.0f, l, c), std::numeric_limits<double>::infinity());

    const ImpedancePlot plot = buildImpedancePlot(0.0f, l, c);
    EXPECT_EQ(plot.maximum, std::numeric_limits<double>::infinity());
    EXPECT_EQ(plot.step, 50);
    EXPECT_EQ(plotOpText(scaleLabelOf(plot)), " inf Ом");
    EXPECT_EQ(plot.curveBegin, plot.marksBegin);  // no marks

    const std::vector<PlotOp> curve = slice(plot.ops, plot.curveBegin, plot.ops.size());
    ASSERT_EQ(curve.size(), 990u);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i].y, 230) << i;
        const bool startsLine = i == 0 || i == 53;
        EXPECT_EQ(curve[i].kind, startsLine ? Kind::MoveTo : Kind::LineTo) << i;
    }
    // Sample 55 (6.4 Hz) starts the second piece.
    EXPECT_EQ(curve[53].x, 80 + static_cast<std::int32_t>(std::log10(f + 0.1) * 200.0));
}

}  // namespace
}  // namespace kivet
