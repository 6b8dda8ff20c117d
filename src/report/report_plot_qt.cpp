// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_plot_qt.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "chart/axis_ticks.h"

namespace kivet {

namespace {

// Draws a titled plot of one or more curves with a QPainter: the series are scanned for their x
// and y ranges, the frame is sized from the text around it, the grid and numbers are drawn, then
// the curves and their legend. The range starts inverted, low at plus and high at minus infinity,
// so it reads as empty until a finite value arrives. Text sizes come from font metrics and curve
// widths from the device's resolution, so proportions hold on devices of different density. The
// painter's state is saved on entry and restored at the end.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(double value) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    bool empty() const { return !(low <= high); }
};

// Ticks of a logarithmic axis: the decades and their 2 and 5.
std::vector<double> logTicks(double low, double high) {
    // Both limits must be positive for the logarithms. From 3 to 40 the decades tried are 1, 10
    // and 100, and the ticks kept are 5, 10 and 20. The size test runs once per decade, so it
    // stops a huge span but can let the list pass kMaxTicks by a few.
    std::vector<double> ticks;
    const int first = static_cast<int>(std::floor(std::log10(low)));
    const int last = static_cast<int>(std::ceil(std::log10(high)));
    for (int exponent = first; exponent <= last && ticks.size() <= kMaxTicks; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        for (const double step : {1.0, 2.0, 5.0}) {
            if (const double tick = decade * step; tick >= low && tick <= high) {
                ticks.push_back(tick);
            }
        }
    }
    return ticks;
}

QString numberText(double value) {
    return QString::fromStdString(chartNumberText(value));
}

}  // namespace

QColor seriesColor(std::size_t index) {
    static const std::array<QColor, 6> colors = {
        QColor(0, 90, 180), QColor(200, 40, 30),  QColor(0, 130, 60),
        QColor(150, 80, 0), QColor(120, 40, 160), QColor(60, 60, 60),
    };
    // Colours repeat after six: index 6 gets the same one as index 0.
    return colors[index % colors.size()];
}

void paintPlotFigure(QPainter& painter, const QRect& area, const PlotFigure& figure) {
    painter.save();
    const QFont body = painter.font();
    QFont small = body;
    small.setPointSizeF(body.pointSizeF() * 0.8);
    QFont bold = body;
    bold.setBold(true);
    // Metrics are taken for the painter's device, since text measured at screen resolution would
    // come out far too small for a printer.
    const QFontMetrics smallMetrics(small, painter.device());
    const QFontMetrics boldMetrics(bold, painter.device());

    Range xs;
    Range ys;
    for (const PlotSeries& series : figure.series) {
        const std::size_t count = std::min(series.x.size(), series.y.size());
        for (std::size_t i = 0; i < count; ++i) {
            // On a logarithmic axis a point at x <= 0 has no place, so its y must not stretch the
            // y range either.
            if (!figure.logarithmicX || series.x[i] > 0.0) {
                xs.add(series.x[i]);
                ys.add(series.y[i]);
            }
        }
    }
    // With nothing to plot the axes fall back to 0 to 1, so an empty frame is still drawn.
    if (xs.empty() || ys.empty()) {
        xs = {0.0, 1.0};
        ys = {0.0, 1.0};
    }
    const std::pair<double, double> yRange = paddedRange(ys.low, ys.high);
    const double yLow = yRange.first;
    const double yHigh = yRange.second;
    double xLow = xs.low;
    double xHigh = xs.high;
    // A single x value has no width, which would leave the axis mapping nothing to divide by.
    if (!(xHigh > xLow)) {
        std::tie(xLow, xHigh) = paddedRange(xLow, xHigh);
    }
    // Tested after the fallbacks above: the 0 to 1 range starts at zero and is therefore drawn
    // linear even when a logarithmic axis was asked for.
    const bool logX = figure.logarithmicX && xLow > 0.0;

    // Title above, legend and x title below, y title over the axis numbers.
    const int line = smallMetrics.height();
    int legendWidth = 0;
    for (const PlotSeries& series : figure.series) {
        legendWidth += 3 * line + smallMetrics.horizontalAdvance(series.name);
    }
    // Legend rows are estimated from the summed entry widths: 1000 units of entries in an area 400
    // wide give 1 + 2 = 3 rows.
    const int legendRows = 1 + legendWidth / std::max(1, area.width());
    const std::vector<double> yTicks = linearTicks(yLow, yHigh, roundTickStep(yHigh - yLow));
    int yNumbers = 0;
    for (const double tick : yTicks) {
        yNumbers = std::max(yNumbers, smallMetrics.horizontalAdvance(numberText(tick)));
    }
    const QRect frame(area.left() + yNumbers + line, area.top() + boldMetrics.height() + 2 * line,
                      area.width() - yNumbers - 2 * line,
                      area.height() - boldMetrics.height() - (4 + legendRows) * line);

    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), area.width(), boldMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, figure.title);
    painter.setFont(small);
    painter.drawText(QRect(area.left(), area.top() + boldMetrics.height(), area.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, figure.yTitle);

    AxisPixels xAxis{xLow, xHigh, static_cast<double>(frame.left()),
                     static_cast<double>(frame.width()),
                     logX ? AxisScale::Logarithmic : AxisScale::Linear};
    // Painter y grows downwards, so values are subtracted from the bottom: on a 0 to 200 axis 400
    // units high, 50 lies 100 above it.
    const auto yPixel = [&](double value) {
        return frame.bottom() - (value - yLow) / (yHigh - yLow) * frame.height();
    };

    QPen grid(QColor(200, 200, 200));
    // Width 0 is Qt's cosmetic pen, one device pixel wide under any scaling.
    grid.setWidthF(0.0);
    const std::vector<double> xTicks =
        logX ? logTicks(xLow, xHigh) : linearTicks(xLow, xHigh, roundTickStep(xHigh - xLow));
    for (const double tick : xTicks) {
        const double x = xAxis.pixelOf(tick);
        if (!std::isfinite(x)) {
            continue;
        }
        painter.setPen(grid);
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.setPen(Qt::black);
        const QString text = numberText(tick);
        const int width = smallMetrics.horizontalAdvance(text);
        // The box is twice the text's width and centred on the tick, so the number sits under its
        // line.
        painter.drawText(QRectF(x - width, frame.bottom() + line / 4.0, 2.0 * width, line),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    }
    for (const double tick : yTicks) {
        const double y = yPixel(tick);
        painter.setPen(grid);
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2.0, yNumbers, line),
                         Qt::AlignRight | Qt::AlignVCenter, numberText(tick));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(frame);
    painter.drawText(QRect(frame.left(), frame.bottom() + line + line / 4, frame.width(), line),
                     Qt::AlignRight | Qt::AlignTop, figure.xTitle);

    // Clipping starts after the ticks and frame, whose text lies outside it, and must end before
    // the legend below.
    painter.setClipRect(frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PlotSeries& series : figure.series) {
        QPainterPath path;
        // False means the next finite point starts a new piece, so a non-finite sample leaves a
        // gap instead of a line bridging it.
        bool drawing = false;
        const std::size_t count = std::min(series.x.size(), series.y.size());
        for (std::size_t i = 0; i < count; ++i) {
            const double x = xAxis.pixelOf(series.x[i]);
            const double y = yPixel(series.y[i]);
            if (!std::isfinite(x) || !std::isfinite(y)) {
                drawing = false;
                continue;
            }
            if (drawing) {
                path.lineTo(x, y);
            } else {
                path.moveTo(x, y);
                drawing = true;
            }
        }
        QPen pen(series.color);
        // A 150th of an inch on any device: 2 pixels at 300 dpi, 8 at 1200.
        pen.setWidthF(painter.device()->logicalDpiX() / 150.0);
        painter.setPen(pen);
        painter.drawPath(path);
    }
    painter.setClipping(false);

    // The legend: a stroke of each series' colour and its name.
    int left = area.left();
    int top = frame.bottom() + 2 * line + line / 2;
    for (const PlotSeries& series : figure.series) {
        const int width = 3 * line + smallMetrics.horizontalAdvance(series.name);
        // The first test keeps an entry wider than the area on its row; wrapping it would only
        // leave an empty row above.
        if (left > area.left() && left + width > area.right()) {
            left = area.left();
            top += line;
        }
        QPen pen(series.color);
        pen.setWidthF(painter.device()->logicalDpiX() / 100.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(left, top + line / 2.0),
                         QPointF(left + 1.5 * line, top + line / 2.0));
        painter.setPen(Qt::black);
        painter.drawText(QRect(left + 2 * line, top, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                         series.name);
        left += width;
    }
    painter.restore();
}

}  // namespace kivet
