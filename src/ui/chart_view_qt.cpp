// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_view_qt.h"

#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPixmap>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "chart/axis_ticks.h"
#include "ui/chart_canvas_qt.h"

namespace kivet {

namespace {

// Distinct on white and in grey print.
constexpr std::array<QRgb, 9> kCurveColors = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd,
                                              0x8c564b, 0x17becf, 0x7f7f7f, 0xbcbd22};

// Where the text of a bottom axis's labels starts below the plot area: Qt sets its label items
// 4 pixels down, and their text a pixel's margin inside them.
constexpr double kAxisLabelOffset = 5.0;

// How near a marker, in pixels, the pointer reads the marked point: the marker's radius.
constexpr double kMarkerSnapPixels = 5.0;

// Ticks sit at multiples of the step, counted from zero rather than from the range's end, so they
// keep their values while the view pans. The comparison with the present interval matters because
// this runs on each range change of the linear horizontal axis: setting an equal step again would
// lay the ticks out for nothing. A step that is not positive leaves the axis as it was.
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
    // Widening the range takes this branch: the larger step is in place before the range grows.
    // Narrowing skips it: the range shrinks under the old, coarser step, and setRoundTicks()
    // refines the step afterwards.
    if (roundTickStep(to - from) > axis->tickInterval()) {
        const double step = roundTickStep(to - from);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setTickInterval(step);
    }
    // A changed range fires the handler connected in rebuild(), which sets the round ticks itself.
    // The call after it covers a range that was already set, for which the axis emits nothing.
    axis->setRange(from, to);
    setRoundTicks(axis);
}

}  // namespace

// The palette repeats after nine curves: index 9 gets the colour of index 0 again.
QColor curveColor(std::size_t index) {
    return QColor(kCurveColors[index % kCurveColors.size()]);
}

// The first rebuild() runs without curves, but it creates the horizontal axis, which xRange() and
// resetView() take for granted. The plot area is watched because its width decides how many
// columns the points are thinned to, so a resize has to thin them again.
ChartView::ChartView(QWidget* parent) : QWidget(parent), canvas_(new Canvas(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
    connect(canvas_->chart(), &QChart::plotAreaChanged, this, [this] { updateDrawnPoints(); });
    rebuild();
}

// Defined here and not in the header because destroying the curves needs the full definition of
// Curve, which comes from chart_canvas_qt.h.
ChartView::~ChartView() = default;

void ChartView::setTitle(const QString& title) {
    canvas_->chart()->setTitle(title);
}

// A new scale changes how the curves split into pieces and which markers can be shown, and it
// needs another axis class, so everything is built afresh. The readout goes too, since its x was
// read off the old axis.
void ChartView::setXAxis(const QString& title, ChartScale scale) {
    xTitle_ = title;
    xScale_ = scale;
    readout_ = {};
    rebuild();
}

// The new curves are prepared beside the drawn ones so that sameDrawing() can compare the two. If
// they match, the Qt objects move over to the new curves and just their points change; otherwise
// rebuild() replaces all. Either way the view is fitted again, so a zoom is lost.
void ChartView::setCurves(std::vector<ChartCurve> curves) {
    std::vector<std::unique_ptr<Curve>> fresh;
    fresh.reserve(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        auto curve = std::make_unique<Curve>();
        curve->color = curves[i].color.isValid() ? curves[i].color : curveColor(i);
        curve->data = std::move(curves[i]);
        curve->pieces = splitCurve(curve->data.x, curve->data.y, xScale_, curve->data.yScale);
        fresh.push_back(std::move(curve));
    }
    // The readout holds one value per curve, and formatReadout() indexes it by curve. It must not
    // outlive the curves it was read from, as the new set may be larger.
    readout_ = {};
    // New values for the same curves, as a window that redraws on every keystroke hands over:
    // building the axes and series afresh would cost most of a frame, so they are kept and only
    // their points replaced.
    if (sameDrawing(fresh)) {
        // The drawn curves hold plain pointers, so the axes, series and markers survive when
        // curves_ is overwritten below. sameDrawing() has checked that there are as many series as
        // pieces, which lets updateDrawnPoints() pair them by index.
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            Curve& curve = *fresh[i];
            const Curve& drawn = *curves_[i];
            curve.axis = drawn.axis;
            curve.series = drawn.series;
            curve.marker = drawn.marker;
            // Marked as thinned although empty: updateDrawnPoints() skips a short piece whose flag
            // is false, believing its points are all there, and the series just cleared would stay
            // blank.
            curve.thinned.assign(curve.series.size(), true);
            // Emptied until the axes have their new ranges: a series lays its line out again
            // for every range change of its axes, and once is enough.
            for (QLineSeries* series : curve.series) {
                series->clear();
            }
            if (curve.marker != nullptr) {
                curve.marker->replace(0, curve.data.markerX, curve.data.markerY);
            }
        }
        curves_ = std::move(fresh);
        // The view may not move, but the points have changed.
        pointsStale_ = true;
        // Nor does the plot while the user types: the axes' room only grows.
        marginsOnlyGrow_ = true;
        // This hands out the new points as well, through updateDrawnPoints(), and must run while
        // marginsOnlyGrow_ is set, because the margins are worked out inside it.
        resetView();
        marginsOnlyGrow_ = false;
        return;
    }
    curves_ = std::move(fresh);
    rebuild();
}

// A marker needs two finite coordinates, and a positive one on a logarithmic axis: a markerX of 0
// shows on a linear axis but gives no marker on a logarithmic one. rebuild() and sameDrawing()
// both ask here, so they agree on whether a marker exists.
bool ChartView::hasMarker(const Curve& curve) const {
    return std::isfinite(curve.data.markerX) && std::isfinite(curve.data.markerY) &&
           (xScale_ == ChartScale::Linear || curve.data.markerX > 0.0) &&
           (curve.data.yScale == ChartScale::Linear || curve.data.markerY > 0.0);
}

// Compares what rebuild() fixes for good: titles, colours, vertical scales, and the number of
// series and markers. Values may differ freely unless they change the pieces: a curve that had one
// piece and now has a gap needs a second series, hence a rebuild. A curve without pieces counts as
// one series, as in rebuild(). The horizontal axis needs no check because setXAxis() rebuilds by
// itself.
bool ChartView::sameDrawing(const std::vector<std::unique_ptr<Curve>>& fresh) const {
    if (fresh.size() != curves_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const Curve& curve = *fresh[i];
        const Curve& drawn = *curves_[i];
        if (curve.data.title != drawn.data.title || curve.color != drawn.color ||
            curve.data.yScale != drawn.data.yScale ||
            hasMarker(curve) != (drawn.marker != nullptr) ||
            std::max<std::size_t>(curve.pieces.pieces.size(), 1) != drawn.series.size()) {
            return false;
        }
    }
    return true;
}

// A title that is not empty switches all curves to a common vertical range. The series stay as
// they are, but the ranges must be fitted again, which also resets a horizontal zoom.
void ChartView::setSharedYAxis(const QString& title) {
    sharedYTitle_ = title;
    resetView();
}

// Bands are painted by the canvas and have no part in the axis ranges or margins, so a repaint is
// enough.
void ChartView::setBands(std::vector<ChartBand> bands) {
    bands_ = std::move(bands);
    canvas_->viewport()->update();
}

void ChartView::rebuild() {
    // Attaching an axis makes it announce a range while the curves are half built; the points
    // are handed out once, after the view is fitted.
    updatingPoints_ = true;
    QChart* chart = canvas_->chart();
    // This deletes the series and markers, so the pointers in curves_ dangle until the loop below
    // replaces them; nothing may draw from them before that. removeAxis() hands an axis back to
    // the caller, which is why the axes are deleted by hand.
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
        // Eight minor ticks fall on the whole multiples within a decade: 20, 30 and so on to 90
        // between 10 and 100.
        axis->setMinorTickCount(8);
        connect(axis, &QLogValueAxis::rangeChanged, this, [this] {
            updateDrawnPoints();
            emit viewChanged();
        });
        xAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setLabelFormat(QStringLiteral("%g"));
        // Zooming, panning and setXRange() all reach the points through this signal. viewChanged
        // goes out even while updatingPoints_ holds the points back, so listeners can hear it
        // during resetView(), before the vertical axes are fitted, and again at its end.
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
        // Split again because setXAxis() may have changed the horizontal scale since setCurves()
        // made the pieces.
        curve.pieces = splitCurve(curve.data.x, curve.data.y, xScale_, curve.data.yScale);
        const auto rangeChanged = [this] {
            if (!updatingPoints_) {
                updateAxisMargins();
            }
        };
        if (curve.data.yScale == ChartScale::Logarithmic) {
            auto* axis = new QLogValueAxis;
            axis->setBase(10.0);
            connect(axis, &QLogValueAxis::rangeChanged, this, rangeChanged);
            curve.axis = axis;
        } else {
            auto* axis = new QValueAxis;
            connect(axis, &QValueAxis::rangeChanged, this, rangeChanged);
            curve.axis = axis;
        }
        curve.axis->setTitleText(curve.data.title);
        // It places the curve and holds its range; the canvas draws it.
        curve.axis->setVisible(false);
        // Axes alternate between the sides: curves 0, 2 and 4 on the left, 1, 3 and 5 on the
        // right.
        chart->addAxis(curve.axis, i % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);

        curve.series.clear();
        const std::size_t seriesCount = std::max<std::size_t>(curve.pieces.pieces.size(), 1);
        for (std::size_t s = 0; s < seriesCount; ++s) {
            auto* series = new QLineSeries;
            series->setName(curve.data.title);
            // One pixel: a wider antialiased line costs several times as much to draw, and nine
            // of them are redrawn on every keystroke.
            series->setPen(QPen(curve.color, 1.0));
            // The series must belong to the chart before it can take the chart's axes or have a
            // legend marker.
            chart->addSeries(series);
            series->attachAxis(xAxis);
            series->attachAxis(curve.axis);
            // A curve broken into several pieces is several series of one name; the first alone
            // stands for it in the legend.
            if (s > 0) {
                chart->legend()->markers(series).constFirst()->setVisible(false);
            }
            curve.series.push_back(series);
        }
        curve.thinned.assign(seriesCount, true);

        // After setXAxis() this still points at a marker deleted above. resetView() and
        // sameDrawing() take a non-null pointer as a living marker, so it is cleared even when no
        // new one follows.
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
    // Released before resetView(), which puts the flag back to the value it found: were it still
    // set, updateDrawnPoints() would return at once and the new series would stay empty.
    updatingPoints_ = false;
    resetView();
}

// Reserves room beside the plot for the axes the canvas paints. An axis width of 41.2 gives 42 + 6
// = 48 pixels; with marginsOnlyGrow_ set, a present margin of 60 stays at 60. Unchanged margins
// are not set again, as that would lay the chart out for nothing.
void ChartView::updateAxisMargins() {
    constexpr int kMargin = 6;
    const auto side = [&](bool left) {
        return kMargin + static_cast<int>(std::ceil(canvas_->yAxesWidth(left)));
    };
    QMargins margins(side(true), kMargin, side(false), kMargin);
    const QMargins current = canvas_->chart()->margins();
    if (marginsOnlyGrow_) {
        margins.setLeft(std::max(margins.left(), current.left()));
        margins.setRight(std::max(margins.right(), current.right()));
    }
    if (current != margins) {
        canvas_->chart()->setMargins(margins);
    }
}

// Fits the horizontal axis first, then the vertical ones, then the margins, whose width depends on
// the vertical labels, and last the points, whose thinning depends on the horizontal range and the
// plot width. Without points, low and high stay at plus and minus infinity, and the range helpers
// have to accept that inverted span. Markers widen the vertical range but not the horizontal one.
void ChartView::resetView() {
    QChart* chart = canvas_->chart();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& curve : curves_) {
        for (const auto& [begin, end] : curve->pieces.pieces) {
            // In an ascending piece the first and last points are the extremes, which saves a
            // scan. Ranges are half open, so the last point is at end - 1 and a piece must not be
            // empty.
            if (curve->pieces.ascending) {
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
    const auto [xFrom, xTo] = fittedXRange(low, high, xScale_);
    if (xScale_ == ChartScale::Logarithmic) {
        static_cast<QLogValueAxis*>(xAxis)->setRange(xFrom, xTo);
    } else {
        setRangeWithTicks(static_cast<QValueAxis*>(xAxis), xFrom, xTo);
    }
    std::vector<std::pair<double, double>> spans;
    for (const auto& curve : curves_) {
        double yLow = std::numeric_limits<double>::infinity();
        double yHigh = -yLow;
        for (const auto& [begin, end] : curve->pieces.pieces) {
            for (std::size_t k = begin; k < end; ++k) {
                yLow = std::min(yLow, curve->data.y[k]);
                yHigh = std::max(yHigh, curve->data.y[k]);
            }
        }
        if (curve->marker != nullptr) {
            yLow = std::min(yLow, curve->data.markerY);
            yHigh = std::max(yHigh, curve->data.markerY);
        }
        spans.emplace_back(yLow, yHigh);
    }
    // The common span is the union: 0 to 5 and 3 to 12 give 0 to 12 for both. A curve without
    // points has an inverted infinite span, which drops out of the union. The padding below still
    // follows each curve's own scale.
    if (!sharedYTitle_.isEmpty()) {
        std::pair<double, double> all(std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity());
        for (const auto& [yLow, yHigh] : spans) {
            all = {std::min(all.first, yLow), std::max(all.second, yHigh)};
        }
        spans.assign(spans.size(), all);
    }
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const Curve& curve = *curves_[i];
        const auto [yLow, yHigh] = spans[i];
        const auto [from, to] = curve.data.yScale == ChartScale::Logarithmic
                                    ? paddedLogRange(yLow, yHigh)
                                    : paddedRange(yLow, yHigh);
        curve.axis->setRange(from, to);
    }
    updatingPoints_ = wasUpdating;
    updateAxisMargins();
    updateDrawnPoints();
    // Axis titles and labels change the plot area; lay the chart out now rather than on the next
    // turn of the event loop, so that positions asked for right away are the ones drawn.
    canvas_->chart()->layout()->activate();
    // The vertical axes are painted over the scene, much of them in its margins, where no item
    // of the chart changes with them: the scene repaints only what its items cover, so new axes
    // would reach the screen only with the next full repaint.
    canvas_->viewport()->update();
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

// A bad index throws from at(), a negative one too, since it turns into a huge unsigned number.
std::pair<double, double> ChartView::yRange(int curve) const {
    return valueAxisRange(curves_.at(static_cast<std::size_t>(curve))->axis);
}

// The vertical axes keep their ranges. Thinning and viewChanged follow from the axis's
// rangeChanged signal, so setting the range already shown does neither.
void ChartView::setXRange(double from, double to) {
    QAbstractAxis* axis = canvas_->chart()->axes(Qt::Horizontal).value(0);
    if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
        log->setRange(from, to);
    } else {
        setRangeWithTicks(static_cast<QValueAxis*>(axis), from, to);
    }
}

double ChartView::xPixel(double x) const {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    return AxisPixels{from, to, area.left(), area.width(), xScale_}.pixelOf(x);
}

// One column per started pixel: a plot 640.3 pixels wide gets 641. The minimum of 1 keeps the grid
// usable while the plot has no width.
ColumnGrid ChartView::columnGrid() const {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    return {from, to, std::max(1, static_cast<int>(std::ceil(area.width()))), xScale_};
}

QPointF ChartView::positionOf(double x, double y, int curve) const {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [low, high] = yRange(curve);
    const ChartScale scale = curves_.at(static_cast<std::size_t>(curve))->data.yScale;
    const double from = axisPosition(low, scale);
    const double to = axisPosition(high, scale);
    // Pixels grow downwards, so the height is taken off the bottom edge: a value a quarter of the
    // way up a plot 200 pixels high with its bottom at 220 lands at 170.
    const double yPixel =
        area.bottom() - (axisPosition(y, scale) - from) / (to - from) * area.height();
    return {xPixel(x), yPixel};
}

// Works in axis positions rather than values, so that the point under the pointer stays put on a
// logarithmic axis too. With positions 0 to 10, the pointer at 4 and a factor of 0.5, the new
// range is 2 to 7, and 4 is still two fifths of the way along. A factor below 1 zooms in.
void ChartView::zoomX(const QPointF& position, double factor) {
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    const double t0 = axisPosition(from, xScale_);
    const double t1 = axisPosition(to, xScale_);
    const double pointer = t0 + (position.x() - area.left()) / area.width() * (t1 - t0);
    setXRange(fromAxisPosition(pointer - (pointer - t0) * factor, xScale_),
              fromAxisPosition(pointer + (t1 - pointer) * factor, xScale_));
}

// Called after each change of range or plot area, so it returns early if the columns and range are
// those last thinned for and no new data came. pointsStale_ overrides that test when the points
// changed under the same view.
void ChartView::updateDrawnPoints() {
    if (updatingPoints_ || curves_.empty()) {
        return;
    }
    const ColumnGrid grid = columnGrid();
    const Thinning wanted{grid.columns, grid.from, grid.to};
    if (!pointsStale_ && wanted == thinnedFor_) {
        return;
    }
    updatingPoints_ = true;
    thinnedFor_ = wanted;
    pointsStale_ = false;
    QList<QPointF> drawn;
    std::vector<std::size_t> picks;
    for (const auto& curve : curves_) {
        // Runs over the pieces, not the series: a curve without pieces has one series for the
        // legend, which stays empty.
        for (std::size_t s = 0; s < curve->pieces.pieces.size(); ++s) {
            const PointRange piece = curve->pieces.pieces[s];
            const auto [begin, end] = piece;
            QLineSeries* series = curve->series[s];
            // A piece drawn in full does not depend on the range or width, so once its series
            // holds all the points, later zooms leave it alone.
            if (!thinningPays(end - begin, grid, curve->pieces.ascending)) {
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
            thinPiece(curve->data.x, curve->data.y, piece, grid, picks);
            drawn.clear();
            drawn.reserve(static_cast<qsizetype>(picks.size()));
            // The picks index the whole curve, as point() expects, and are not offsets into the
            // piece.
            for (const std::size_t k : picks) {
                drawn.append(curve->point(k));
            }
            series->replace(drawn);
            curve->thinned[s] = true;
        }
    }
    updatingPoints_ = false;
}

std::vector<ChartView::XLabel> ChartView::addedXLabels() const {
    std::vector<XLabel> labels;
    const QAbstractAxis* axis = canvas_->chart()->axes(Qt::Horizontal).value(0);
    if (axis == nullptr) {
        return labels;
    }
    const QRectF area = canvas_->chart()->plotArea();
    const auto [from, to] = xRange();
    // Measured in the axis's own font, so that the added labels take the same room as those Qt
    // sets beside them.
    const QFontMetricsF metrics(axis->labelsFont());
    const auto width = [&](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    // In the row where Qt sets its own labels.
    const double top = area.bottom() + kAxisLabelOffset;
    for (AddedAxisLabel& added :
         addedLogLabels({from, to, area.left(), area.width(), xScale_}, width)) {
        labels.push_back({added.value, QString::fromStdString(added.text),
                          QRectF(added.left, top, added.width, metrics.height())});
    }
    return labels;
}

std::vector<double> ChartView::valuesAt(double x) const {
    std::vector<double> values;
    values.reserve(curves_.size());
    for (const auto& curve : curves_) {
        values.push_back(curveValueAt(curve->data.x, curve->data.y, curve->pieces, x, xScale_,
                                      curve->data.yScale));
    }
    return values;
}

// A band's ends may come in either order and both count as inside: a band from 5 to 2 covers 3 and
// also 5. Where bands overlap, different texts go on separate lines and a repeated text appears
// once.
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
    const double t0 = axisPosition(from, xScale_);
    const double t1 = axisPosition(to, xScale_);
    readout_.active = true;
    readout_.x =
        fromAxisPosition(t0 + (position.x() - area.left()) / area.width() * (t1 - t0), xScale_);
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
    // Exact comparison works because the snap copies markerX unchanged. Other curves marked at the
    // same x show their marked values too, in place of the interpolated ones.
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const ChartCurve& marked = curves_[i]->data;
        if (curves_[i]->marker != nullptr && marked.markerX == readout_.x) {
            readout_.y[i] = marked.markerY;
        }
    }
    canvas_->viewport()->update();
    emit readoutChanged(formatReadout());
}

// Returns early when nothing is shown, so that a pointer moving about outside the plot does not
// repaint and signal each time.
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
    lines.append(xTitle_ + QStringLiteral(": ") + chartText(readout_.x));
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        lines.append(curves_[i]->data.title + QStringLiteral(": ") + chartText(readout_.y[i]));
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
    return static_cast<int>(curves_.at(static_cast<std::size_t>(curve))->pieces.pieces.size());
}

// Counts what the series hold now, so the number can change with zoom and width while the curve's
// data stays the same.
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
    // The view box equals the widget's size, so one unit in the drawing is one widget pixel.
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
