// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_view_qt.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace kivet {

namespace {

// Distinct on white and in grey print.
constexpr std::array<QRgb, 8> kPalette = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e,
                                          0x9467bd, 0x8c564b, 0x17becf, 0x7f7f7f};
const QColor kDefaultBandColor(214, 39, 40, 45);

// Below this many points per pixel column a segment is drawn as it is.
constexpr std::size_t kThinningPointsPerColumn = 4;

// Where the text of a bottom axis's labels starts below the plot area: Qt sets its label items
// 4 pixels down, and their text a pixel's margin inside them.
constexpr double kAxisLabelOffset = 5.0;

// How near a marker, in pixels, the pointer reads the marked point: the marker's radius.
constexpr double kMarkerSnapPixels = 5.0;

// Wheel zoom per notch of 120 units.
constexpr double kWheelZoomFactor = 0.8;

QString numberText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("—");
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 5);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

bool finite(double value) {
    return std::isfinite(value);
}

// The fitted range of values, padded so that the extremes do not sit on the frame.
std::pair<double, double> paddedRange(double low, double high) {
    if (!(low <= high)) {
        return {0.0, 1.0};
    }
    if (low == high) {
        const double half = low == 0.0 ? 1.0 : std::fabs(low) * 0.1;
        return {low - half, high + half};
    }
    const double pad = (high - low) * 0.05;
    return {low - pad, high + pad};
}

// Ticks at round multiples whatever the range, so that a range fitted tightly to the data
// still reads well: about six steps of 1, 2 or 5 times a power of ten. Zero for no usable span.
double roundTickStep(double span) {
    if (!(span > 0.0) || !finite(span)) {
        return 0.0;
    }
    const double raw = span / 6.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalized = raw / magnitude;
    const double factor = normalized < 1.5   ? 1.0
                          : normalized < 3.0 ? 2.0
                          : normalized < 7.0 ? 5.0
                                             : 10.0;
    return factor * magnitude;
}

void setRoundTicks(QValueAxis* axis) {
    const double step = roundTickStep(axis->max() - axis->min());
    if (step > 0.0 && step != axis->tickInterval()) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setTickInterval(step);
    }
}

// The axis lays its ticks out as soon as either the range or the step changes; a fine step over
// a wide range would be millions of ticks for a moment, so the coarser setting goes first.
void setRangeWithTicks(QValueAxis* axis, double from, double to) {
    if (roundTickStep(to - from) > axis->tickInterval()) {
        const double step = roundTickStep(to - from);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setTickInterval(step);
    }
    axis->setRange(from, to);
    setRoundTicks(axis);
}

}  // namespace

struct ChartView::Curve {
    ChartCurve data;  // in full, whatever is drawn of it
    QColor color;
    // Index ranges [first, second) of data's points that can be drawn on the current axis;
    // a point that cannot ends a segment.
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    bool ascending = true;  // x never decreases within the drawable points
    QValueAxis* axis = nullptr;
    std::vector<QLineSeries*> series;  // one per segment, at least one for the legend
    QScatterSeries* marker = nullptr;
    std::vector<bool> thinned;  // per series: whether it holds fewer points than its segment

    QPointF point(std::size_t k) const { return {data.x[k], data.y[k]}; }
};

class ChartView::Canvas : public QChartView {
public:
    explicit Canvas(ChartView* owner) : QChartView(new QChart), owner_(owner) {
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        setRubberBand(QChartView::RectangleRubberBand);
        viewport()->setMouseTracking(true);
        chart()->legend()->setAlignment(Qt::AlignBottom);
        chart()->setMargins(QMargins(6, 6, 6, 6));
    }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override {
        QChartView::drawForeground(painter, rect);
        const QRectF area = chart()->plotArea();
        drawAddedXLabels(painter);
        painter->save();
        painter->setClipRect(area);
        // A band may reach beyond the view, or below zero on a logarithmic axis: it is shaded up
        // to the frame.
        const auto edge = [&](double x) {
            const double pixel = owner_->xPixel(x);
            if (std::isnan(pixel)) {
                return area.left() - 1.0;
            }
            return std::clamp(pixel, area.left() - 1.0, area.right() + 1.0);
        };
        for (const ChartBand& band : owner_->bands_) {
            const double from = std::min(band.from, band.to);
            const double to = std::max(band.from, band.to);
            if (std::isnan(from) || std::isnan(to)) {
                continue;
            }
            const QRectF shade(QPointF(edge(from), area.top()), QPointF(edge(to), area.bottom()));
            painter->fillRect(shade, band.color.isValid() ? band.color : kDefaultBandColor);
        }
        const ChartReadout& readout = owner_->readout_;
        if (readout.active) {
            const double x = owner_->xPixel(readout.x);
            painter->setPen(QPen(QColor(0, 0, 0, 110), 1, Qt::DashLine));
            painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            for (std::size_t i = 0; i < owner_->curves_.size(); ++i) {
                const QPointF point =
                    owner_->positionOf(readout.x, readout.y[i], static_cast<int>(i));
                if (finite(point.y())) {
                    painter->setPen(QPen(owner_->curves_[i]->color, 1.5));
                    painter->setBrush(Qt::white);
                    painter->drawEllipse(point, 3.5, 3.5);
                }
            }
            drawReadoutBox(painter, area);
        }
        painter->restore();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QChartView::mouseMoveEvent(event);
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

    void wheelEvent(QWheelEvent* event) override {
        const double notches = event->angleDelta().y() / 120.0;
        if (notches == 0.0 || !chart()->plotArea().contains(event->position())) {
            event->ignore();
            return;
        }
        owner_->zoomX(event->position(), std::pow(kWheelZoomFactor, notches));
        event->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            owner_->resetView();
            event->accept();
            return;
        }
        QChartView::mouseDoubleClickEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class answers a right click with a zoom-out step that can leave the data;
        // going back to the whole plot is what a user expects from it.
        if (event->button() == Qt::RightButton) {
            owner_->resetView();
            event->accept();
            return;
        }
        QChartView::mouseReleaseEvent(event);
    }

    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Leave) {
            owner_->clearReadout();
            QToolTip::hideText();
        }
        return QChartView::viewportEvent(event);
    }

private:
    void drawAddedXLabels(QPainter* painter) {
        const std::vector<XLabel> labels = owner_->addedXLabels();
        if (labels.empty()) {
            return;
        }
        const QAbstractAxis* axis = chart()->axes(Qt::Horizontal).value(0);
        painter->save();
        painter->setFont(axis->labelsFont());
        painter->setPen(axis->labelsBrush().color());
        for (const XLabel& label : labels) {
            painter->drawText(label.rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                              label.text);
        }
        painter->restore();
    }

    void drawReadoutBox(QPainter* painter, const QRectF& area) {
        const ChartReadout& readout = owner_->readout_;
        const QFontMetricsF metrics(font());
        std::vector<std::pair<QString, QColor>> lines;
        lines.emplace_back(owner_->xTitle_ + QStringLiteral(": ") + numberText(readout.x),
                           QColor(Qt::black));
        for (std::size_t i = 0; i < owner_->curves_.size(); ++i) {
            lines.emplace_back(
                owner_->curves_[i]->data.title + QStringLiteral(": ") + numberText(readout.y[i]),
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
        const QRectF box(left, area.top() + 6.0, boxWidth,
                         lineHeight * static_cast<double>(lines.size()) + 8.0);
        painter->setPen(QPen(QColor(0, 0, 0, 80)));
        painter->setBrush(QColor(255, 255, 255, 225));
        painter->drawRect(box);
        painter->setFont(font());
        double y = box.top() + 4.0;
        for (const auto& line : lines) {
            painter->setPen(line.second);
            painter->drawText(QRectF(box.left() + 6.0, y, width + 1.0, lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, line.first);
            y += lineHeight;
        }
    }

    ChartView* owner_;
};

ChartView::ChartView(QWidget* parent) : QWidget(parent), canvas_(new Canvas(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
    connect(canvas_->chart(), &QChart::plotAreaChanged, this, [this] { updateDrawnPoints(); });
    rebuild();
}

ChartView::~ChartView() = default;

void ChartView::setTitle(const QString& title) {
    canvas_->chart()->setTitle(title);
}

void ChartView::setXAxis(const QString& title, ChartScale scale) {
    xTitle_ = title;
    xScale_ = scale;
    readout_ = {};
    rebuild();
}

void ChartView::setCurves(std::vector<ChartCurve> curves) {
    std::vector<std::unique_ptr<Curve>> fresh;
    fresh.reserve(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        auto curve = std::make_unique<Curve>();
        curve->color =
            curves[i].color.isValid() ? curves[i].color : QColor(kPalette[i % kPalette.size()]);
        curve->data = std::move(curves[i]);
        splitSegments(*curve);
        fresh.push_back(std::move(curve));
    }
    readout_ = {};
    // New values for the same curves, as a window that redraws on every keystroke hands over:
    // building the axes and series afresh would cost most of a frame, so they are kept and only
    // their points replaced.
    if (sameDrawing(fresh)) {
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            Curve& curve = *fresh[i];
            const Curve& drawn = *curves_[i];
            curve.axis = drawn.axis;
            curve.series = drawn.series;
            curve.marker = drawn.marker;
            curve.thinned.assign(curve.series.size(), true);
            if (curve.segments.empty()) {
                curve.series.front()->clear();
            }
            if (curve.marker != nullptr) {
                curve.marker->replace(0, curve.data.markerX, curve.data.markerY);
            }
        }
        curves_ = std::move(fresh);
        resetView();
        return;
    }
    curves_ = std::move(fresh);
    rebuild();
}

bool ChartView::hasMarker(const Curve& curve) const {
    return finite(curve.data.markerX) && finite(curve.data.markerY) &&
           (xScale_ == ChartScale::Linear || curve.data.markerX > 0.0);
}

bool ChartView::sameDrawing(const std::vector<std::unique_ptr<Curve>>& fresh) const {
    if (fresh.size() != curves_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const Curve& curve = *fresh[i];
        const Curve& drawn = *curves_[i];
        if (curve.data.title != drawn.data.title || curve.color != drawn.color ||
            hasMarker(curve) != (drawn.marker != nullptr) ||
            std::max<std::size_t>(curve.segments.size(), 1) != drawn.series.size()) {
            return false;
        }
    }
    return true;
}

void ChartView::splitSegments(Curve& curve) const {
    const bool logarithmic = xScale_ == ChartScale::Logarithmic;
    const std::size_t count = std::min(curve.data.x.size(), curve.data.y.size());
    curve.segments.clear();
    curve.ascending = true;
    double previousX = -std::numeric_limits<double>::infinity();
    std::size_t begin = 0;
    for (std::size_t k = 0; k <= count; ++k) {
        const bool drawable = k < count && finite(curve.data.x[k]) && finite(curve.data.y[k]) &&
                              (!logarithmic || curve.data.x[k] > 0.0);
        if (drawable) {
            if (curve.data.x[k] < previousX) {
                curve.ascending = false;
            }
            previousX = curve.data.x[k];
            continue;
        }
        if (k > begin) {
            curve.segments.emplace_back(begin, k);
        }
        begin = k + 1;
    }
}

void ChartView::setBands(std::vector<ChartBand> bands) {
    bands_ = std::move(bands);
    canvas_->viewport()->update();
}

void ChartView::rebuild() {
    // Attaching an axis makes it announce a range while the curves are half built; the points
    // are handed out once, after the view is fitted.
    updatingPoints_ = true;
    QChart* chart = canvas_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }

    QAbstractAxis* xAxis = nullptr;
    if (xScale_ == ChartScale::Logarithmic) {
        auto* axis = new QLogValueAxis;
        axis->setBase(10.0);
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setMinorTickCount(8);
        connect(axis, &QLogValueAxis::rangeChanged, this, [this] {
            updateDrawnPoints();
            emit viewChanged();
        });
        xAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setLabelFormat(QStringLiteral("%g"));
        connect(axis, &QValueAxis::rangeChanged, this, [this, axis] {
            setRoundTicks(axis);
            updateDrawnPoints();
            emit viewChanged();
        });
        xAxis = axis;
    }
    xAxis->setTitleText(xTitle_);
    chart->addAxis(xAxis, Qt::AlignBottom);

    for (std::size_t i = 0; i < curves_.size(); ++i) {
        Curve& curve = *curves_[i];
        splitSegments(curve);
        curve.axis = new QValueAxis;
        curve.axis->setTitleText(curve.data.title);
        curve.axis->setLabelFormat(QStringLiteral("%g"));
        curve.axis->setTitleBrush(curve.color.darker(120));
        curve.axis->setLabelsColor(curve.color.darker(120));
        curve.axis->setLinePenColor(curve.color);
        // One grid is enough; the others would not line up with it.
        curve.axis->setGridLineVisible(i == 0);
        QValueAxis* yAxis = curve.axis;
        connect(yAxis, &QValueAxis::rangeChanged, this, [yAxis] { setRoundTicks(yAxis); });
        chart->addAxis(curve.axis, i % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);

        curve.series.clear();
        const std::size_t seriesCount = std::max<std::size_t>(curve.segments.size(), 1);
        for (std::size_t s = 0; s < seriesCount; ++s) {
            auto* series = new QLineSeries;
            series->setName(curve.data.title);
            series->setPen(QPen(curve.color, 2.0));
            chart->addSeries(series);
            series->attachAxis(xAxis);
            series->attachAxis(curve.axis);
            if (s > 0) {
                chart->legend()->markers(series).constFirst()->setVisible(false);
            }
            curve.series.push_back(series);
        }
        curve.thinned.assign(seriesCount, true);

        curve.marker = nullptr;
        const double markerX = curve.data.markerX;
        const double markerY = curve.data.markerY;
        if (hasMarker(curve)) {
            curve.marker = new QScatterSeries;
            curve.marker->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            curve.marker->setMarkerSize(10.0);
            curve.marker->setColor(curve.color);
            curve.marker->setBorderColor(Qt::black);
            curve.marker->append(markerX, markerY);
            chart->addSeries(curve.marker);
            curve.marker->attachAxis(xAxis);
            curve.marker->attachAxis(curve.axis);
            chart->legend()->markers(curve.marker).constFirst()->setVisible(false);
        }
    }
    chart->legend()->setVisible(!curves_.empty());
    pointsStale_ = true;
    updatingPoints_ = false;
    resetView();
}

void ChartView::resetView() {
    QChart* chart = canvas_->chart();
    const bool logarithmic = xScale_ == ChartScale::Logarithmic;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& curve : curves_) {
        for (const auto& [begin, end] : curve->segments) {
            if (curve->ascending) {
                low = std::min(low, curve->data.x[begin]);
                high = std::max(high, curve->data.x[end - 1]);
                continue;
            }
            for (std::size_t k = begin; k < end; ++k) {
                low = std::min(low, curve->data.x[k]);
                high = std::max(high, curve->data.x[k]);
            }
        }
    }
    QAbstractAxis* xAxis = chart->axes(Qt::Horizontal).value(0);
    // The points are thinned once, below, for the final range rather than for each axis set.
    const bool wasUpdating = std::exchange(updatingPoints_, true);
    if (logarithmic) {
        if (!(low <= high)) {
            low = 1.0;
            high = 10.0;
        } else if (low == high) {
            low /= 3.0;
            high *= 3.0;
        }
        static_cast<QLogValueAxis*>(xAxis)->setRange(low, high);
    } else {
        const auto [from, to] = low == high  ? paddedRange(low, high)
                                : low < high ? std::pair(low, high)
                                             : std::pair(0.0, 1.0);
        setRangeWithTicks(static_cast<QValueAxis*>(xAxis), from, to);
    }
    for (const auto& curve : curves_) {
        double yLow = std::numeric_limits<double>::infinity();
        double yHigh = -yLow;
        for (const auto& [begin, end] : curve->segments) {
            for (std::size_t k = begin; k < end; ++k) {
                yLow = std::min(yLow, curve->data.y[k]);
                yHigh = std::max(yHigh, curve->data.y[k]);
            }
        }
        if (curve->marker != nullptr) {
            yLow = std::min(yLow, curve->data.markerY);
            yHigh = std::max(yHigh, curve->data.markerY);
        }
        const auto [from, to] = paddedRange(yLow, yHigh);
        setRangeWithTicks(curve->axis, from, to);
    }
    updatingPoints_ = wasUpdating;
    updateDrawnPoints();
    // Axis titles and labels change the plot area; lay the chart out now rather than on the next
    // turn of the event loop, so that positions asked for right away are the ones drawn.
    canvas_->chart()->layout()->activate();
    emit viewChanged();
}

ChartScale ChartView::xScale() const {
    return xScale_;
}

std::pair<double, double> ChartView::xRange() const {
    const QAbstractAxis* axis = canvas_->chart()->axes(Qt::Horizontal).value(0);
    if (const auto* log = qobject_cast<const QLogValueAxis*>(axis)) {
        return {log->min(), log->max()};
    }
    const auto* linear = static_cast<const QValueAxis*>(axis);
    return {linear->min(), linear->max()};
}

std::pair<double, double> ChartView::yRange(int curve) const {
    const QValueAxis* axis = curves_.at(static_cast<std::size_t>(curve))->axis;
    return {axis->min(), axis->max()};
}

void ChartView::setXRange(double from, double to) {
    QAbstractAxis* axis = canvas_->chart()->axes(Qt::Horizontal).value(0);
    if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
        log->setRange(from, to);
    } else {
        setRangeWithTicks(static_cast<QValueAxis*>(axis), from, to);
    }
}

double ChartView::toAxis(double x) const {
    if (xScale_ == ChartScale::Logarithmic) {
        return x > 0.0 ? std::log10(x) : kNoValue;
    }
    return x;
}

double ChartView::fromAxis(double t) const {
    return xScale_ == ChartScale::Logarithmic ? std::pow(10.0, t) : t;
}

double ChartView::xPixel(double x) const {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    const double t0 = toAxis(from);
    const double t1 = toAxis(to);
    return area.left() + (toAxis(x) - t0) / (t1 - t0) * area.width();
}

QPointF ChartView::positionOf(double x, double y, int curve) const {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [low, high] = yRange(curve);
    const double yPixel = area.bottom() - (y - low) / (high - low) * area.height();
    return {xPixel(x), yPixel};
}

void ChartView::zoomX(const QPointF& position, double factor) {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    const double t0 = toAxis(from);
    const double t1 = toAxis(to);
    const double pointer = t0 + (position.x() - area.left()) / area.width() * (t1 - t0);
    setXRange(fromAxis(pointer - (pointer - t0) * factor),
              fromAxis(pointer + (t1 - pointer) * factor));
}

void ChartView::updateDrawnPoints() {
    if (updatingPoints_ || curves_.empty()) {
        return;
    }
    const QRectF area = canvas_->chart()->plotArea();
    const int columns = std::max(1, static_cast<int>(std::ceil(area.width())));
    const auto [from, to] = xRange();
    const Thinning wanted{columns, from, to};
    if (!pointsStale_ && wanted == thinnedFor_) {
        return;
    }
    updatingPoints_ = true;
    thinnedFor_ = wanted;
    pointsStale_ = false;
    const double t0 = toAxis(from);
    const double t1 = toAxis(to);
    const double columnWidth = (t1 - t0) / columns;
    const auto columnOf = [&](double x) {
        return static_cast<long>(std::floor((toAxis(x) - t0) / columnWidth));
    };

    QList<QPointF> drawn;
    for (const auto& curve : curves_) {
        const std::vector<double>& xs = curve->data.x;
        const std::vector<double>& ys = curve->data.y;
        for (std::size_t s = 0; s < curve->segments.size(); ++s) {
            const auto [begin, end] = curve->segments[s];
            QLineSeries* series = curve->series[s];
            const bool thin = curve->ascending && columnWidth > 0.0 &&
                              end - begin > static_cast<std::size_t>(columns) *
                                                std::size_t{kThinningPointsPerColumn};
            if (!thin) {
                if (curve->thinned[s]) {
                    drawn.clear();
                    drawn.reserve(static_cast<qsizetype>(end - begin));
                    for (std::size_t k = begin; k < end; ++k) {
                        drawn.append(curve->point(k));
                    }
                    series->replace(drawn);
                    curve->thinned[s] = false;
                }
                continue;
            }
            // Per pixel column the first, lowest, highest and last point, in their order: the
            // line through them covers the pixels the full data would. Of the points outside
            // the view only the nearest on each side is kept, so the line still leaves the frame
            // the way it does.
            drawn.clear();
            std::size_t k = static_cast<std::size_t>(
                std::lower_bound(xs.begin() + static_cast<std::ptrdiff_t>(begin),
                                 xs.begin() + static_cast<std::ptrdiff_t>(end), from) -
                xs.begin());
            if (k > begin) {
                drawn.append(curve->point(k - 1));
            }
            while (k < end) {
                if (xs[k] > to) {
                    drawn.append(curve->point(k));
                    break;
                }
                // The column's points follow each other, since x ascends: bisect for where
                // they end, and only the values are scanned, one comparison a point.
                const long column = columnOf(xs[k]);
                const std::size_t first = k;
                const double viewEnd = to;
                const std::size_t stop = static_cast<std::size_t>(
                    std::partition_point(
                        xs.begin() + static_cast<std::ptrdiff_t>(k + 1),
                        xs.begin() + static_cast<std::ptrdiff_t>(end),
                        [&](double x) { return x <= viewEnd && columnOf(x) <= column; }) -
                    xs.begin());
                const std::size_t last = stop - 1;
                std::size_t lowest = k;
                std::size_t highest = k;
                double low = ys[k];
                double high = ys[k];
                for (++k; k < stop; ++k) {
                    const double y = ys[k];
                    if (y < low) {
                        low = y;
                        lowest = k;
                    }
                    if (y > high) {
                        high = y;
                        highest = k;
                    }
                }
                std::array<std::size_t, 4> picks = {first, lowest, highest, last};
                std::sort(picks.begin(), picks.end());
                for (std::size_t p = 0; p < picks.size(); ++p) {
                    if (p == 0 || picks[p] != picks[p - 1]) {
                        drawn.append(curve->point(picks[p]));
                    }
                }
            }
            series->replace(drawn);
            curve->thinned[s] = true;
        }
    }
    updatingPoints_ = false;
}

std::vector<ChartView::XLabel> ChartView::addedXLabels() const {
    std::vector<XLabel> added;
    if (xScale_ != ChartScale::Logarithmic) {
        return added;
    }
    const QAbstractAxis* axis = canvas_->chart()->axes(Qt::Horizontal).value(0);
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    if (axis == nullptr || !(from > 0.0) || !(to > from) || !std::isfinite(to) ||
        !(area.width() > 0.0)) {
        return added;
    }
    const QFontMetricsF metrics(axis->labelsFont());
    // Where a label's text goes: centred on its value, in the row where Qt sets its own labels.
    const auto rectOf = [&](double value, const QString& text) {
        const double width = metrics.horizontalAdvance(text);
        return QRectF(xPixel(value) - width / 2.0, area.bottom() + kAxisLabelOffset, width,
                      metrics.height());
    };
    const auto visible = [&](double value) {
        const double pixel = xPixel(value);
        return pixel >= area.left() - 0.5 && pixel <= area.right() + 0.5;
    };
    // Qt's own labels, at the powers of ten in view.
    const double slack = 1e-9;
    const int firstDecade = static_cast<int>(std::ceil(std::log10(from) - slack));
    const int lastDecade = static_cast<int>(std::floor(std::log10(to) + slack));
    std::vector<QRectF> taken;
    for (int decade = firstDecade; decade <= lastDecade; ++decade) {
        const double value = std::pow(10.0, decade);
        taken.push_back(rectOf(value, numberText(value)));
    }
    // Over less than a few decades those are too few to read a value by: the 2 and 5 of each
    // decade fill in, then every digit, each only where its text has room.
    constexpr double kGap = 6.0;
    constexpr int kEnoughLabels = 4;
    const std::array<std::vector<int>, 2> stages = {{{2, 5}, {3, 4, 6, 7, 8, 9}}};
    for (const std::vector<int>& digits : stages) {
        if (static_cast<int>(taken.size()) >= kEnoughLabels) {
            break;
        }
        for (int decade = firstDecade - 1; decade <= lastDecade; ++decade) {
            for (const int digit : digits) {
                // By the pixel rather than the value: a range that ends a rounding error short
                // of a round value still shows its label.
                const double value = digit * std::pow(10.0, decade);
                if (!visible(value)) {
                    continue;
                }
                XLabel label{value, numberText(value), {}};
                label.rect = rectOf(value, label.text);
                const QRectF padded = label.rect.adjusted(-kGap, 0.0, kGap, 0.0);
                const bool free = std::none_of(taken.begin(), taken.end(), [&](const QRectF& r) {
                    return r.intersects(padded);
                });
                if (free) {
                    taken.push_back(label.rect);
                    added.push_back(label);
                }
            }
        }
    }
    std::sort(added.begin(), added.end(),
              [](const XLabel& a, const XLabel& b) { return a.value < b.value; });
    return added;
}

std::vector<double> ChartView::valuesAt(double x) const {
    std::vector<double> values;
    values.reserve(curves_.size());
    const double t = toAxis(x);
    for (const auto& curve : curves_) {
        const std::vector<double>& xs = curve->data.x;
        const std::vector<double>& ys = curve->data.y;
        double value = kNoValue;
        if (!curve->ascending) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& [begin, end] : curve->segments) {
                for (std::size_t k = begin; k < end; ++k) {
                    const double distance = std::fabs(toAxis(xs[k]) - t);
                    if (distance < nearest) {
                        nearest = distance;
                        value = ys[k];
                    }
                }
            }
            values.push_back(value);
            continue;
        }
        for (const auto& [begin, end] : curve->segments) {
            if (!(x >= xs[begin] && x <= xs[end - 1])) {
                continue;
            }
            // The first point beyond x; x lies within the segment, so there is one before it.
            const std::size_t after = static_cast<std::size_t>(
                std::upper_bound(xs.begin() + static_cast<std::ptrdiff_t>(begin),
                                 xs.begin() + static_cast<std::ptrdiff_t>(end), x) -
                xs.begin());
            const std::size_t left = after - 1;
            if (xs[left] == x || after == end) {
                value = ys[left];
                break;
            }
            const double ta = toAxis(xs[left]);
            const double tb = toAxis(xs[after]);
            value = ys[left] + (ys[after] - ys[left]) * ((t - ta) / (tb - ta));
            break;
        }
        values.push_back(value);
    }
    return values;
}

QString ChartView::bandToolTipAt(double x) const {
    QStringList texts;
    for (const ChartBand& band : bands_) {
        if (x >= std::min(band.from, band.to) && x <= std::max(band.from, band.to) &&
            !band.toolTip.isEmpty() && !texts.contains(band.toolTip)) {
            texts.append(band.toolTip);
        }
    }
    return texts.join(QLatin1Char('\n'));
}

void ChartView::updateReadout(const QPointF& position) {
    const QRectF area = canvas_->chart()->plotArea();
    if (!area.contains(position)) {
        clearReadout();
        return;
    }
    const auto [from, to] = xRange();
    const double t0 = toAxis(from);
    const double t1 = toAxis(to);
    readout_.active = true;
    readout_.x = fromAxis(t0 + (position.x() - area.left()) / area.width() * (t1 - t0));
    // Over a marker the readout takes the marked point itself, so that the marked design reads
    // exactly rather than interpolated between the points on either side of it.
    for (const auto& curve : curves_) {
        if (curve->marker != nullptr &&
            std::fabs(xPixel(curve->data.markerX) - position.x()) <= kMarkerSnapPixels) {
            readout_.x = curve->data.markerX;
            break;
        }
    }
    readout_.y = valuesAt(readout_.x);
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const ChartCurve& marked = curves_[i]->data;
        if (curves_[i]->marker != nullptr && marked.markerX == readout_.x) {
            readout_.y[i] = marked.markerY;
        }
    }
    canvas_->viewport()->update();
    emit readoutChanged(formatReadout());
}

void ChartView::clearReadout() {
    if (!readout_.active) {
        return;
    }
    readout_ = {};
    canvas_->viewport()->update();
    emit readoutChanged(QString());
}

ChartReadout ChartView::readout() const {
    return readout_;
}

QString ChartView::readoutText() const {
    return readout_.active ? formatReadout() : QString();
}

QString ChartView::formatReadout() const {
    QStringList lines;
    lines.append(xTitle_ + QStringLiteral(": ") + numberText(readout_.x));
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        lines.append(curves_[i]->data.title + QStringLiteral(": ") + numberText(readout_.y[i]));
    }
    return lines.join(QLatin1Char('\n'));
}

QWidget* ChartView::plotWidget() const {
    return canvas_->viewport();
}

int ChartView::curveCount() const {
    return static_cast<int>(curves_.size());
}

int ChartView::segmentCount(int curve) const {
    return static_cast<int>(curves_.at(static_cast<std::size_t>(curve))->segments.size());
}

int ChartView::drawnPointCount(int curve) const {
    int count = 0;
    for (const QLineSeries* series : curves_.at(static_cast<std::size_t>(curve))->series) {
        count += static_cast<int>(series->count());
    }
    return count;
}

void ChartView::settleForExport() {
    // Replaced axes leave their drawn items behind until the event loop deletes them; an export
    // made right after new data must not show them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    canvas_->chart()->layout()->activate();
}

bool ChartView::exportPng(const QString& path) {
    settleForExport();
    return canvas_->grab().save(path, "PNG");
}

bool ChartView::exportSvg(const QString& path) {
    settleForExport();
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(canvas_->size());
    generator.setViewBox(QRect(QPoint(0, 0), canvas_->size()));
    generator.setTitle(canvas_->chart()->title());
    QPainter painter;
    if (!painter.begin(&generator)) {
        return false;
    }
    canvas_->render(&painter);
    return painter.end();
}

}  // namespace kivet
