// SPDX-License-Identifier: GPL-3.0-or-later
#include "impedance/plot_painter_qt.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ui/language_qt.h"

namespace kivet {

namespace {

// Line lengths and their products need up to 66 bits when the ends lie anywhere in the 32-bit
// plane.
__extension__ using Wide = __int128;

// ceil(numerator / denominator) for a positive denominator.
Wide ceilDiv(Wide numerator, Wide denominator) {
    const Wide quotient = numerator / denominator;
    return quotient * denominator < numerator ? quotient + 1 : quotient;
}

// floor(numerator / denominator) for a positive denominator.
Wide floorDiv(Wide numerator, Wide denominator) {
    const Wide quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// A text of the plot as the window shows it: its numbers as the core wrote them, its word in the
// current language.
QString shownText(const PlotOp& op) {
    QString shown = QString::fromUtf8(op.text.data(), static_cast<qsizetype>(op.text.size()));
    if (op.word != PlotWord::None) {
        shown += coreWord(plotWordText(op.word));
    }
    return shown;
}

class OpPainter {
public:
    explicit OpPainter(QPainter& painter)
        : painter_(painter),
          bounds_(0, 0, painter.device()->width(), painter.device()->height()),
          font_(plotFont()),
          metrics_(font_) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        painter_.setFont(font_);
        // Each box is filled here before its characters are drawn over it.
        painter_.setBackgroundMode(Qt::TransparentMode);
    }

    ~OpPainter() { flushPixels(); }

    OpPainter(const OpPainter&) = delete;
    OpPainter& operator=(const OpPainter&) = delete;

    void moveTo(std::int64_t x, std::int64_t y) {
        x_ = x;
        y_ = y;
    }

    void lineTo(std::int64_t x, std::int64_t y) {
        if (y == y_) {
            horizontal(x_, x, y);
        } else if (x == x_) {
            vertical(x, y_, y);
        } else {
            slanted(x, y);
        }
        moveTo(x, y);
    }

    void text(std::int64_t x, std::int64_t y, const PlotOp& op) {
        // A box always covers the lines drawn before it, so those must reach the device first.
        flushPixels();
        if (!onDevice(x, y)) {
            return;
        }
        const QString shown = shownText(op);
        const QRect box(static_cast<int>(x), static_cast<int>(y), metrics_.horizontalAdvance(shown),
                        metrics_.height());
        if (!box.intersects(bounds_)) {
            return;
        }
        painter_.fillRect(box, kPlotTextBackground);
        painter_.setPen(kPlotTextColor);
        painter_.drawText(QPoint(box.left(), box.top() + metrics_.ascent()), shown);
    }

private:
    // A text placed far off the device draws nothing; its box could not even be formed there.
    bool onDevice(std::int64_t x, std::int64_t y) const {
        constexpr std::int64_t kReach = 1 << 20;
        return x > -kReach && x < kReach && y > -kReach && y < kReach;
    }

    // From x0 toward x1 along row y, x0 included, x1 not.
    void horizontal(std::int64_t x0, std::int64_t x1, std::int64_t y) {
        if (x0 == x1) {
            return;
        }
        const std::int64_t first = x1 > x0 ? x0 : x1 + 1;
        const std::int64_t last = x1 > x0 ? x1 - 1 : x0;
        fillClipped(first, y, last, y);
    }

    void vertical(std::int64_t x, std::int64_t y0, std::int64_t y1) {
        const std::int64_t first = y1 > y0 ? y0 : y1 + 1;
        const std::int64_t last = y1 > y0 ? y1 - 1 : y0;
        fillClipped(x, first, x, last);
    }

    void fillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
        left = std::max<std::int64_t>(left, bounds_.left());
        top = std::max<std::int64_t>(top, bounds_.top());
        right = std::min<std::int64_t>(right, bounds_.right());
        bottom = std::min<std::int64_t>(bottom, bounds_.bottom());
        if (left > right || top > bottom) {
            return;
        }
        flushPixels();
        painter_.fillRect(QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                                QPoint(static_cast<int>(right), static_cast<int>(bottom))),
                          kPlotLineColor);
    }

    // Bresenham from the current point toward (x1, y1): one pixel per step along the major axis,
    // the start pixel included and the end pixel not, the minor coordinate rounded to nearest
    // with halves rounded away from the start. Pixel i is computed directly rather than by
    // stepping, so that only the steps that land on the device are visited.
    void slanted(std::int64_t x1, std::int64_t y1) {
        const bool xMajor = std::abs(x1 - x_) >= std::abs(y1 - y_);
        const Wide major0 = xMajor ? x_ : y_;
        const Wide minor0 = xMajor ? y_ : x_;
        const Wide majorDelta = xMajor ? x1 - x_ : y1 - y_;
        const Wide minorDelta = xMajor ? y1 - y_ : x1 - x_;
        const Wide majorStep = majorDelta > 0 ? 1 : -1;
        const Wide minorStep = minorDelta > 0 ? 1 : -1;
        const Wide length = majorDelta * majorStep;  // pixels drawn, and 2x the rounding divisor
        const Wide rise = minorDelta * minorStep;

        const Wide majorLow = xMajor ? bounds_.left() : bounds_.top();
        const Wide majorHigh = xMajor ? bounds_.right() : bounds_.bottom();
        const Wide minorLow = xMajor ? bounds_.top() : bounds_.left();
        const Wide minorHigh = xMajor ? bounds_.bottom() : bounds_.right();

        // Steps whose major coordinate is on the device.
        Wide first = 0;
        Wide last = length - 1;
        const Wide toLow = (majorLow - major0) * majorStep;
        const Wide toHigh = (majorHigh - major0) * majorStep;
        first = std::max(first, std::min(toLow, toHigh));
        last = std::min(last, std::max(toLow, toHigh));

        // The minor offset of step i is floor((2 i rise + length) / (2 length)); it never
        // decreases, so the steps whose minor coordinate is on the device form one range too.
        const Wide offsetA = (minorLow - minor0) * minorStep;
        const Wide offsetB = (minorHigh - minor0) * minorStep;
        const Wide offsetMin = std::min(offsetA, offsetB);
        const Wide offsetMax = std::max(offsetA, offsetB);
        if (offsetMax < 0) {
            return;
        }
        if (rise == 0) {
            if (offsetMin > 0) {
                return;
            }
        } else {
            // offset(i) >= k  <=>  i >= (2 k length - length) / (2 rise)
            // offset(i) <= k  <=>  i <  (2 k length + length) / (2 rise)
            first = std::max(first, ceilDiv((2 * offsetMin - 1) * length, 2 * rise));
            last = std::min(last, ceilDiv((2 * offsetMax + 1) * length, 2 * rise) - 1);
        }

        for (Wide i = first; i <= last; ++i) {
            const Wide offset = floorDiv(2 * i * rise + length, 2 * length);
            const Wide major = major0 + i * majorStep;
            const Wide minor = minor0 + offset * minorStep;
            const int px = static_cast<int>(xMajor ? major : minor);
            const int py = static_cast<int>(xMajor ? minor : major);
            pixels_.emplace_back(px, py);
        }
    }

    void flushPixels() {
        if (pixels_.empty()) {
            return;
        }
        // A square one-unit pen rather than a cosmetic one: on a high-density screen each plot
        // pixel then grows like the filled runs do, instead of leaving a dotted curve.
        painter_.setPen(QPen(kPlotLineColor, 1.0, Qt::SolidLine, Qt::SquareCap));
        painter_.drawPoints(pixels_.data(), static_cast<int>(pixels_.size()));
        pixels_.clear();
    }

    QPainter& painter_;
    QRect bounds_;
    QFont font_;
    QFontMetrics metrics_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::vector<QPoint> pixels_;
};

}  // namespace

QFont plotFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    font.setBold(true);
    // The platform's system font is a bitmap font: its characters have no grey edges.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void paintPlotOps(QPainter& painter, std::span<const PlotOp> ops) {
    painter.save();
    {
        OpPainter out(painter);
        for (const PlotOp& op : ops) {
            switch (op.kind) {
                case PlotOp::Kind::MoveTo:
                    out.moveTo(op.x, op.y);
                    break;
                case PlotOp::Kind::LineTo:
                    out.lineTo(op.x, op.y);
                    break;
                case PlotOp::Kind::Text:
                    out.text(op.x, op.y, op);
                    break;
            }
        }
    }
    painter.restore();
}

}  // namespace kivet
