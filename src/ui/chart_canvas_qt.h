// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QString>
#include <utility>
#include <vector>

#include "chart/curve_points.h"
#include "ui/chart_view_qt.h"

class QAbstractAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace kivet {

// The parts of ChartView behind its interface: a curve with the series that draw it, and the
// canvas that draws the overlay (bands, readout, added axis labels) and takes the mouse.

// A number as the plot writes it (chartNumberText), for the widgets.
QString chartText(double value);

// The range a value axis shows, linear or logarithmic.
std::pair<double, double> valueAxisRange(const QAbstractAxis* axis);

struct ChartView::Curve {
    ChartCurve data;  // in full, whatever is drawn of it
    QColor color;
    CurvePieces pieces;                // of data's points, on the current horizontal axis
    QAbstractAxis* axis = nullptr;     // a QValueAxis, or a QLogValueAxis for a logarithmic one
    std::vector<QLineSeries*> series;  // one per piece, at least one for the legend
    QScatterSeries* marker = nullptr;
    std::vector<bool> thinned;  // per series: whether it holds fewer points than its piece

    QPointF point(std::size_t k) const { return {data.x[k], data.y[k]}; }
};

class ChartView::Canvas : public QChartView {
public:
    explicit Canvas(ChartView* owner);

    // The vertical axes are drawn here rather than by Qt Charts, which lays out every axis's
    // labels through rich text whenever any range changes: with nine curves most of a frame.
    // Their width beside the plot, for the chart's margins.
    double yAxesWidth(bool left) const;
    // One per curve, or one for them all (setSharedYAxis).
    std::size_t drawnYAxes() const;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct YAxis {
        std::vector<double> ticks;
        std::vector<QString> labels;
        double labelWidth = 0.0;
        double width = 0.0;
    };
    YAxis yAxis(const Curve& curve) const;
    void drawYAxes(QPainter* painter, const QRectF& area);
    void drawBands(QPainter* painter, const QRectF& area);
    void drawAddedXLabels(QPainter* painter);
    void drawReadoutBox(QPainter* painter, const QRectF& area);

    ChartView* owner_;
};

}  // namespace kivet
