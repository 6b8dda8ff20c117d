// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_canvas_qt.h"

#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/axis_ticks.h"

namespace kivet {

namespace {

// Paints what the Qt chart does not draw here itself: the vertical axes and their grid, the shaded
// bands, added horizontal labels and the readout at the pointer. Each paint reads the owner's
// curves, bands and readout, and asks the owner to turn data values into pixels. Ticks and label
// widths are worked out anew on each use, and one measurement serves both the drawing of an axis
// and the total width of a side, so the two agree. Input runs the other way: pointer, wheel and
// button events become calls on the owner that move the readout, zoom or reset the view.
const QColor kDefaultBandColor(214, 39, 40, 45);

// Wheel zoom per notch of 120 units.
constexpr double kWheelZoomFactor = 0.8;

// A vertical axis from the plot outwards: its tick marks, a gap, its labels, a gap, its title;
// and a gap to the next axis on the same side.
constexpr double kTickLength = 5.0;
constexpr double kLabelGap = 3.0;
constexpr double kTitleGap = 4.0;
constexpr double kAxisSpacing = 6.0;

// Gives null while the chart has no horizontal axis, because value(0) on an empty list returns a
// default pointer.
const QAbstractAxis* horizontalAxis(const QChart* chart) {
    return chart->axes(Qt::Horizontal).value(0);
}

}  // namespace

QString chartText(double value) {
    return QString::fromStdString(chartNumberText(value));
}

std::pair<double, double> valueAxisRange(const QAbstractAxis* axis) {
    if (const auto* log = qobject_cast<const QLogValueAxis*>(axis)) {
        return {log->min(), log->max()};
    }
    // The cast is unchecked, so an axis passed in must be one of these two types. They are told
    // apart here because QAbstractAxis itself offers no min() or max().
    const auto* linear = static_cast<const QValueAxis*>(axis);
    return {linear->min(), linear->max()};
}

ChartView::Canvas::Canvas(ChartView* owner) : QChartView(new QChart), owner_(owner) {
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setRubberBand(QChartView::RectangleRubberBand);
    // By default Qt reports moves only while a button is held; tracking lets the readout follow a
    // free pointer.
    viewport()->setMouseTracking(true);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(6, 6, 6, 6));
}

// Measures one vertical axis from its curve's current range and scale. The fonts are borrowed from
// the horizontal axis, so without one only the ticks are filled in.
ChartView::Canvas::YAxis ChartView::Canvas::yAxis(const Curve& curve) const {
    YAxis drawn;
    const auto [low, high] = valueAxisRange(curve.axis);
    drawn.ticks = curve.data.yScale == ChartScale::Logarithmic
                      ? logAxisTicks(low, high)
                      : linearTicks(low, high, roundTickStep(high - low));
    const QAbstractAxis* xAxis = horizontalAxis(chart());
    if (xAxis == nullptr) {
        return drawn;
    }
    const QFontMetricsF metrics(xAxis->labelsFont());
    for (const double tick : drawn.ticks) {
        drawn.labels.push_back(chartText(tick));
        drawn.labelWidth =
            std::max(drawn.labelWidth, metrics.horizontalAdvance(drawn.labels.back()));
    }
    // The title is drawn rotated, so its font height counts as width. With a widest label of 30
    // and a title height of 14 the axis takes 5 + 3 + 30 + 4 + 14 = 56 pixels.
    drawn.width = kTickLength + kLabelGap + drawn.labelWidth + kTitleGap +
                  QFontMetricsF(xAxis->titleFont()).height();
    return drawn;
}

std::size_t ChartView::Canvas::drawnYAxes() const {
    // A shared title reduces the axes to the first curve's. The min keeps the count at 0 when
    // there are no curves, so that callers indexing curves_ by it stay in range.
    return owner_->sharedYTitle_.isEmpty() ? owner_->curves_.size()
                                           : std::min<std::size_t>(owner_->curves_.size(), 1);
}

double ChartView::Canvas::yAxesWidth(bool left) const {
    double width = 0.0;
    const std::size_t axes = drawnYAxes();
    // Even indexes stand on the left and odd ones on the right, the same split drawYAxes uses; the
    // two must change together. The spacing is added only between axes, so widths of 56 and 50
    // give 112.
    for (std::size_t i = left ? 0 : 1; i < axes; i += 2) {
        width += yAxis(*owner_->curves_[i]).width + (width > 0.0 ? kAxisSpacing : 0.0);
    }
    return width;
}

void ChartView::Canvas::drawBackground(QPainter* painter, const QRectF& rect) {
    QChartView::drawBackground(painter, rect);
    const QAbstractAxis* xAxis = horizontalAxis(chart());
    if (owner_->curves_.empty() || xAxis == nullptr) {
        return;
    }
    // One grid, the first curve's: the others would not line up with it.
    const QRectF area = chart()->plotArea();
    const Curve& first = *owner_->curves_.front();
    painter->save();
    painter->setPen(xAxis->gridLinePen());
    for (const double tick : yAxis(first).ticks) {
        // Only the height of the mapped point is used, so the 0.0 given for x plays no part. The
        // last argument picks the curve whose scale applies, here the first.
        const double y = owner_->positionOf(0.0, tick, 0).y();
        painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    painter->restore();
}

void ChartView::Canvas::drawYAxes(QPainter* painter, const QRectF& area) {
    const QAbstractAxis* xAxis = horizontalAxis(chart());
    if (xAxis == nullptr) {
        return;
    }
    const QFont labelFont = xAxis->labelsFont();
    const QFont titleFont = xAxis->titleFont();
    const double labelHeight = QFontMetricsF(labelFont).height();
    const double titleHeight = QFontMetricsF(titleFont).height();
    // Where the next axis on each side starts, outwards from the plot.
    double leftEdge = area.left();
    double rightEdge = area.right();
    painter->save();
    const bool shared = !owner_->sharedYTitle_.isEmpty();
    for (std::size_t i = 0; i < drawnYAxes(); ++i) {
        const Curve& curve = *owner_->curves_[i];
        const YAxis drawn = yAxis(curve);
        const bool left = i % 2 == 0;
        const double edge = left ? leftEdge : rightEdge;
        // The sign lets both sides share the same arithmetic: every distance below is measured
        // away from the plot and multiplied by it.
        const double outwards = left ? -1.0 : 1.0;
        // A shared axis belongs to no curve: it takes the horizontal axis's colours.
        const QColor axisColor = shared ? xAxis->linePenColor() : curve.color;
        const QColor textColor = shared ? xAxis->labelsColor() : curve.color.darker(120);
        painter->setPen(QPen(axisColor, 1.0));
        painter->drawLine(QPointF(edge, area.top()), QPointF(edge, area.bottom()));
        painter->setFont(labelFont);
        for (std::size_t t = 0; t < drawn.ticks.size(); ++t) {
            const double y = owner_->positionOf(0.0, drawn.ticks[t], static_cast<int>(i)).y();
            painter->setPen(QPen(axisColor, 1.0));
            painter->drawLine(QPointF(edge, y), QPointF(edge + outwards * kTickLength, y));
            const double labelEdge = edge + outwards * (kTickLength + kLabelGap);
            // On the left the box ends at labelEdge, on the right it starts there. For a left axis
            // at 80 with labels 30 wide, ticks reach 75 and the labels fill 42 to 72.
            const QRectF box(left ? labelEdge - drawn.labelWidth : labelEdge, y - labelHeight / 2.0,
                             drawn.labelWidth, labelHeight);
            painter->setPen(textColor);
            painter->drawText(
                box, static_cast<int>((left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
                drawn.labels[t]);
        }
        // The title runs along the axis, read from below on the left and from above on the
        // right.
        const double titleCentre = edge + outwards * (kTickLength + kLabelGap + drawn.labelWidth +
                                                      kTitleGap + titleHeight / 2.0);
        // This inner save keeps the shift and rotation to the title alone; without it they would
        // carry over to the next axis.
        painter->save();
        painter->translate(titleCentre, area.center().y());
        painter->rotate(left ? -90.0 : 90.0);
        painter->setFont(titleFont);
        painter->setPen(textColor);
        // The rectangle is centred on the moved origin, and its width is the plot's height because
        // the text now runs vertically.
        painter->drawText(
            QRectF(-area.height() / 2.0, -titleHeight / 2.0, area.height(), titleHeight),
            Qt::AlignCenter, shared ? owner_->sharedYTitle_ : curve.data.title);
        painter->restore();
        (left ? leftEdge : rightEdge) += outwards * (drawn.width + kAxisSpacing);
    }
    painter->restore();
}

void ChartView::Canvas::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const QRectF area = chart()->plotArea();
    // The axes lie outside the plot area, so this and the next call come before the clip is set.
    // Bands and readout follow it and are cut at the frame.
    drawAddedXLabels(painter);
    drawYAxes(painter, area);
    painter->save();
    painter->setClipRect(area);
    drawBands(painter, area);
    const ChartReadout& readout = owner_->readout_;
    if (readout.active) {
        const double x = owner_->xPixel(readout.x);
        painter->setPen(QPen(QColor(0, 0, 0, 110), 1, Qt::DashLine));
        painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        for (std::size_t i = 0; i < owner_->curves_.size(); ++i) {
            // The readout's y values are matched to the curves by index, so there must be one for
            // each curve.
            const QPointF point = owner_->positionOf(readout.x, readout.y[i], static_cast<int>(i));
            // A value with no finite position gets no marker, though its line still appears in the
            // readout box.
            if (std::isfinite(point.y())) {
                painter->setPen(QPen(owner_->curves_[i]->color, 1.5));
                painter->setBrush(Qt::white);
                painter->drawEllipse(point, 3.5, 3.5);
            }
        }
        drawReadoutBox(painter, area);
    }
    painter->restore();
}

void ChartView::Canvas::drawBands(QPainter* painter, const QRectF& area) {
    // A band may reach beyond the view, or below zero on a logarithmic axis: it is shaded up to
    // the frame.
    const auto edge = [&](double x) {
        const double pixel = owner_->xPixel(x);
        // NaN has to be caught first, since clamp would pass it through.
        if (std::isnan(pixel)) {
            return area.left() - 1.0;
        }
        // The limits lie one pixel outside the plot, where the clip hides them. A band wholly past
        // one side has both edges clamped to the same place and shades nothing.
        return std::clamp(pixel, area.left() - 1.0, area.right() + 1.0);
    };
    for (const ChartBand& band : owner_->bands_) {
        // The ends may come in either order: a band given from 5 to 2 is shaded from 2 to 5.
        const double from = std::min(band.from, band.to);
        const double to = std::max(band.from, band.to);
        if (std::isnan(from) || std::isnan(to)) {
            continue;
        }
        const QRectF shade(QPointF(edge(from), area.top()), QPointF(edge(to), area.bottom()));
        painter->fillRect(shade, band.color.isValid() ? band.color : kDefaultBandColor);
    }
}

void ChartView::Canvas::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    // The readout is updated before the tip is looked up, because the lookup uses the readout's x.
    owner_->updateReadout(event->position());
    const QString tip = chart()->plotArea().contains(event->position())
                            ? owner_->bandToolTipAt(owner_->readout_.x)
                            : QString();
    if (!tip.isEmpty()) {
        QToolTip::showText(event->globalPosition().toPoint(), tip, viewport());
    } else if (QToolTip::isVisible()) {
        QToolTip::hideText();
    }
}

void ChartView::Canvas::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    // A purely sideways scroll gives 0 notches. Ignoring the event leaves it to the parent widget.
    if (notches == 0.0 || !chart()->plotArea().contains(event->position())) {
        event->ignore();
        return;
    }
    // Two notches up give 0.8 squared, or 0.64, and one notch down gives 1.25, so equal turns each
    // way cancel out. Fractions of a notch from fine-grained devices work as well.
    owner_->zoomX(event->position(), std::pow(kWheelZoomFactor, notches));
    event->accept();
}

void ChartView::Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        owner_->resetView();
        event->accept();
        return;
    }
    QChartView::mouseDoubleClickEvent(event);
}

void ChartView::Canvas::mouseReleaseEvent(QMouseEvent* event) {
    // The base class answers a right click with a zoom-out step that can leave the data; going
    // back to the whole plot is what a user expects from it.
    if (event->button() == Qt::RightButton) {
        owner_->resetView();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

bool ChartView::Canvas::viewportEvent(QEvent* event) {
    // No further move event arrives once the pointer has left, so the readout and the tip are
    // cleared here. The event still goes on to the base class.
    if (event->type() == QEvent::Leave) {
        owner_->clearReadout();
        QToolTip::hideText();
    }
    return QChartView::viewportEvent(event);
}

void ChartView::Canvas::drawAddedXLabels(QPainter* painter) {
    const std::vector<XLabel> labels = owner_->addedXLabels();
    if (labels.empty()) {
        return;
    }
    const QAbstractAxis* axis = horizontalAxis(chart());
    painter->save();
    painter->setFont(axis->labelsFont());
    painter->setPen(axis->labelsBrush().color());
    for (const XLabel& label : labels) {
        // TextDontClip lets a label wider than its rectangle be drawn in full.
        painter->drawText(label.rect,
                          static_cast<int>(Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip),
                          label.text);
    }
    painter->restore();
}

void ChartView::Canvas::drawReadoutBox(QPainter* painter, const QRectF& area) {
    const ChartReadout& readout = owner_->readout_;
    const QFontMetricsF metrics(font());
    // The lines are gathered before anything is painted, since the box needs the widest of them
    // and their number.
    std::vector<std::pair<QString, QColor>> lines;
    lines.emplace_back(owner_->xTitle_ + QStringLiteral(": ") + chartText(readout.x),
                       QColor(Qt::black));
    for (std::size_t i = 0; i < owner_->curves_.size(); ++i) {
        lines.emplace_back(
            owner_->curves_[i]->data.title + QStringLiteral(": ") + chartText(readout.y[i]),
            owner_->curves_[i]->color.darker(120));
    }
    double width = 0.0;
    for (const auto& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line.first));
    }
    const double lineHeight = metrics.height();
    // In the upper corner away from the pointer, so that it never hides what is read.
    const double boxWidth = width + 12.0;
    const bool pointerLeft = owner_->xPixel(readout.x) < area.center().x();
    const double left = pointerLeft ? area.right() - 6.0 - boxWidth : area.left() + 6.0;
    // The box leaves 6 pixels at each side of the text and 4 above and below. With two curves
    // there are three lines, so a line height of 15 makes it 53 high.
    const QRectF box(left, area.top() + 6.0, boxWidth,
                     lineHeight * static_cast<double>(lines.size()) + 8.0);
    painter->setPen(QPen(QColor(0, 0, 0, 80)));
    painter->setBrush(QColor(255, 255, 255, 225));
    painter->drawRect(box);
    // The painter must use the font the widths were measured with, or the text would not fit the
    // box.
    painter->setFont(font());
    double y = box.top() + 4.0;
    for (const auto& line : lines) {
        painter->setPen(line.second);
        painter->drawText(QRectF(box.left() + 6.0, y, width + 1.0, lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, line.first);
        y += lineHeight;
    }
}

}  // namespace kivet
