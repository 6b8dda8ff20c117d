// SPDX-License-Identifier: GPL-3.0-or-later
#include "impedance/plot_geometry.h"

#include <cmath>
#include <limits>
#include <utility>

#include "impedance/output_impedance.h"
#include "state/field_text.h"

namespace kivet {

namespace {

// Plot frame in pixels.
constexpr std::int32_t kAxisX = 80;
constexpr std::int32_t kAxisTop = 30;
constexpr std::int32_t kAxisBottom = 230;
constexpr std::int32_t kAxisRight = 480;
constexpr std::int32_t kMarkX = 70;
constexpr std::int32_t kTickBottom = 240;

// The largest whole part of the maximum whose top, step x (whole / step + 1), still fits in 32
// bits (the step is 50 there).
constexpr double kLargestIntegerScale = 2147483599.0;

// Past this many marks the bar is solid from row 30 to 229 (spacing far below a pixel), and the
// binary search below could no longer form 200 x i exactly in a double.
constexpr double kSolidBarMarks = 1099511627776.0;  // 2^40

class OpList {
public:
    explicit OpList(std::vector<PlotOp>& ops) : ops_(ops) {}
    void moveTo(std::int32_t x, std::int32_t y) {
        ops_.push_back({PlotOp::Kind::MoveTo, x, y, {}});
    }
    void lineTo(std::int32_t x, std::int32_t y) {
        ops_.push_back({PlotOp::Kind::LineTo, x, y, {}});
    }
    void text(std::int32_t x, std::int32_t y, std::string s, PlotWord word = PlotWord::None) {
        ops_.push_back({PlotOp::Kind::Text, x, y, std::move(s), word});
    }

private:
    std::vector<PlotOp>& ops_;
};

// One frequency tick for the float32 counter r, with its label at labelLeft + xt when labelled
// (the tick itself is at 80 + xt).
void drawTick(OpList& out, float r, double lg100, bool labelled, std::int32_t labelLeft) {
    const std::int32_t k = toInt32(r);
    const std::string label = formatNumber(" %i ", k);
    const float t = toFloat32(std::log10(static_cast<double>(r)));
    const std::int32_t xt = toInt32(static_cast<double>(t) * 400.0 / lg100);
    out.moveTo(kAxisX + xt, kAxisBottom);
    out.lineTo(kAxisX + xt, kTickBottom);
    if (labelled) {
        out.text(labelLeft + xt, kTickBottom, label);
    }
}

void drawAxes(OpList& out, double lg100) {
    out.moveTo(kAxisX, kAxisTop);
    out.lineTo(kAxisX, kAxisBottom);
    out.lineTo(kAxisRight, kAxisBottom);
    out.moveTo(kAxisX, kAxisTop);
    out.lineTo(kMarkX, kAxisTop);
    out.moveTo(kAxisX, kAxisBottom);
    out.lineTo(kMarkX, kAxisBottom);

    // The counters are float32 and step by rounded addition; the tick at 10 comes twice. The
    // float counters are the point: the ticks land where float32 steps put them.
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
    for (float r = 10.0f; r <= 100.0f; r = toFloat32(static_cast<double>(r) + 10.0)) {
        const std::int32_t k = toInt32(r);
        drawTick(out, r, lg100, k == 10 || k == 50 || k == 100, 70);
    }
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
    for (float r = 1.0f; r <= 10.0f; r = toFloat32(static_cast<double>(r) + 1.0)) {
        const std::int32_t k = toInt32(r);
        drawTick(out, r, lg100, k == 1 || k == 5, 73);
    }
    out.text(270, 260, "", PlotWord::FrequencyCaption);
}

// The sample frequencies: 1.0 and then repeated addition of 0.1 while below 100. The rounding
// error accumulates, which is what makes it 991 samples rather than 990.
template <typename Visit>
void forEachSample(Visit visit) {
    double f = 1.0;
    do {
        visit(f);
        f = f + 0.1;
    } while (f < 100.0);
}

std::int32_t scaleStep(double maximum) {
    if (maximum > 25.0) {
        return 50;
    }
    if (maximum > 10.0) {
        return 10;
    }
    if (maximum > 5.0) {
        return 5;
    }
    return 1;
}

}  // namespace

const char* plotWordText(PlotWord word) {
    switch (word) {
        case PlotWord::None:
            return "";
        case PlotWord::FrequencyCaption:
            return kPlotFrequencyCaption;
        case PlotWord::ImpedanceUnit:
            return kPlotImpedanceUnit;
    }
    return "";
}

std::string plotOpText(const PlotOp& op) {
    return op.text + plotWordText(op.word);
}

std::vector<std::int32_t> scaleMarkRows(double markCount) {
    std::vector<std::int32_t> rows;
    if (!(markCount > 1.0) || std::isinf(markCount)) {
        return rows;
    }
    if (markCount > kSolidBarMarks) {
        for (std::int32_t y = kAxisTop; y < kAxisBottom; ++y) {
            rows.push_back(y);
        }
        return rows;
    }

    // Marks i = 0 .. count-1. row(i) never decreases with i (each operation is monotonic), so
    // each distinct row is found by a binary search for the first mark below it.
    const auto count = static_cast<std::int64_t>(std::ceil(markCount));
    const auto row = [markCount](std::int64_t i) {
        return toInt32(static_cast<double>(200 * i) / markCount + 30.0);
    };
    std::int64_t i = 0;
    while (i < count) {
        const std::int32_t y = row(i);
        rows.push_back(y);
        std::int64_t lo = i + 1;  // first mark with a row beyond y lies in [lo, hi]
        std::int64_t hi = count;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (row(mid) > y) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        i = lo;
    }
    return rows;
}

ImpedancePlot buildImpedancePlot(float resistance, float inductance, float capacitance) {
    ImpedancePlot plot;
    plot.ops.reserve(1500);
    OpList out(plot.ops);
    const double lg100 = std::log10(100.0);

    drawAxes(out, lg100);

    double m = 0.0;
    forEachSample([&](double f) {
        const double z = outputImpedance(f, resistance, inductance, capacitance);
        if (z > m) {
            m = z;
        }
    });
    plot.maximum = m;

    const std::int32_t s = scaleStep(m);
    plot.step = s;
    std::string label;
    if (m < kLargestIntegerScale + 1.0) {
        const std::int32_t top = s * (toInt32(m) / s + 1);
        plot.top = top;
        label = formatNumber(" %i ", top);
    } else {
        // Here s is 50. An infinite maximum stays infinite.
        const double whole = std::trunc(m);
        plot.top = s * (std::floor(whole / s) + 1.0);
        label = formatNumber(" %.0f ", plot.top);
    }
    out.text(10, 23, std::move(label), PlotWord::ImpedanceUnit);

    plot.marksBegin = plot.ops.size();
    for (const std::int32_t y : scaleMarkRows(plot.top / s)) {
        out.moveTo(kAxisX, y);
        out.lineTo(kMarkX, y);
    }

    plot.curveBegin = plot.ops.size();
    bool drawing = false;
    forEachSample([&](double f) {
        const double z = outputImpedance(f, resistance, inductance, capacitance);
        const double rise = z * 200.0 / plot.top;
        if (!std::isfinite(rise)) {
            drawing = false;
            return;
        }
        const std::int32_t x = kAxisX + toInt32(std::log10(f) * 400.0 / lg100);
        const std::int32_t y = kAxisBottom - toInt32(rise);
        if (drawing) {
            out.lineTo(x, y);
        } else {
            out.moveTo(x, y);
        }
        drawing = true;
    });
    return plot;
}

}  // namespace kivet
