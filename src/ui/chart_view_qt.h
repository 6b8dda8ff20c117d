// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "chart/curve_points.h"

namespace kivet {

// A plot of several curves over one shared horizontal axis, each curve against a vertical axis
// of its own. The data are plain vectors; every text shown (titles, tooltips) comes from the
// caller, so the widget itself carries no wording. Number texts it writes itself (readout and
// tick labels) always use a full stop.

using ChartScale = AxisScale;

// The colour of the curve at this index of a plot, one table for every plot of the program:
// distinct on white and in grey print, and a window that gives each of its quantities a fixed
// index keeps each curve's colour whichever others are shown with it.
QColor curveColor(std::size_t index);

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct ChartCurve {
    QString title;          // legend entry and title of the curve's vertical axis: "Uo, В"
    std::vector<double> x;  // pairs with y by index; the shorter of the two counts
    std::vector<double> y;
    QColor color;  // invalid: curveColor of the curve's index
    // Its vertical axis; on a logarithmic one a value that is not positive is left out.
    ChartScale yScale = ChartScale::Linear;
    // The "current design" point drawn on the curve; NaN for none.
    double markerX = kNoValue;
    double markerY = kNoValue;
};

// A shaded stretch of the horizontal axis, full height, with a tooltip while hovered.
struct ChartBand {
    double from = 0.0;
    double to = 0.0;
    QString toolTip;
    QColor color;  // invalid: a translucent red
};

// What the hover readout shows: the x under the pointer and each curve at that x. Within a
// marker's radius of it, the marker's x and the marked values instead.
struct ChartReadout {
    bool active = false;
    double x = kNoValue;
    std::vector<double> y;  // per curve; NaN where the curve has no value at x
};

class ChartView : public QWidget {
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    void setTitle(const QString& title);
    // Replaces the horizontal axis; the curves are kept and the view is reset.
    void setXAxis(const QString& title, ChartScale scale);
    // Replaces all curves and resets the view. A point whose x or y is NaN or infinite, or whose
    // x is not positive on a logarithmic axis, is left out and breaks its curve in two.
    void setCurves(std::vector<ChartCurve> curves);
    void setBands(std::vector<ChartBand> bands);
    // One vertical axis for every curve, fitted to them all and titled `title`, so that curves of
    // one quantity (each node's impedance) compare by height; an empty title gives each curve its
    // own axis again. The curves should share their vertical scale.
    void setSharedYAxis(const QString& title);
    QString sharedYAxis() const { return sharedYTitle_; }

    ChartScale xScale() const;
    std::pair<double, double> xRange() const;
    std::pair<double, double> yRange(int curve) const;
    // Shows this stretch of the horizontal axis; the vertical axes stay as they are.
    void setXRange(double from, double to);

    // Each curve at x, interpolated between its neighbouring points along the axis as drawn
    // (in the logarithm of x on a logarithmic axis); NaN outside the curve and in its gaps.
    // A curve whose x is not ascending gives its point nearest to x instead.
    std::vector<double> valuesAt(double x) const;
    // Labels the widget adds to a logarithmic horizontal axis, where Qt labels only the powers
    // of ten: over a short range the 2 and 5 of each decade, then the other digits, while there
    // are fewer than four labels and wherever a text has room. Each with its text and where it
    // is drawn, in the coordinates of plotWidget().
    struct XLabel {
        double value;
        QString text;
        QRectF rect;
    };
    std::vector<XLabel> addedXLabels() const;
    // The tooltip texts of the bands that contain x, one per line; empty for none.
    QString bandToolTipAt(double x) const;

    ChartReadout readout() const;
    QString readoutText() const;

    // Where a value of a curve is drawn, in the coordinates of plotWidget().
    QPointF positionOf(double x, double y, int curve) const;
    // The widget that takes the mouse: hover, wheel and drag go to it.
    QWidget* plotWidget() const;

    int curveCount() const;
    // Unbroken pieces a curve is drawn in.
    int segmentCount(int curve) const;
    // Points handed to the drawing after thinning; the curve's data are kept in full.
    int drawnPointCount(int curve) const;

    bool exportPng(const QString& path);
    bool exportSvg(const QString& path);

public slots:
    // Fits every axis to the data again.
    void resetView();

signals:
    void readoutChanged(const QString& text);
    void viewChanged();

private:
    class Canvas;
    struct Curve;

    void rebuild();
    bool hasMarker(const Curve& curve) const;
    // Whether new curves can be drawn by the series and axes of those shown: the same titles,
    // colours, markers and number of unbroken pieces.
    bool sameDrawing(const std::vector<std::unique_ptr<Curve>>& fresh) const;
    void updateDrawnPoints();
    // Makes room beside the plot for the vertical axes the canvas draws.
    void updateAxisMargins();
    void updateReadout(const QPointF& position);
    void clearReadout();
    void settleForExport();
    void zoomX(const QPointF& position, double factor);
    double xPixel(double x) const;
    ColumnGrid columnGrid() const;
    QString formatReadout() const;

    Canvas* canvas_ = nullptr;
    QString xTitle_;
    ChartScale xScale_ = ChartScale::Linear;
    std::vector<std::unique_ptr<Curve>> curves_;
    std::vector<ChartBand> bands_;
    QString sharedYTitle_;
    ChartReadout readout_;
    bool updatingPoints_ = false;
    // What the drawn points were last thinned for, so that a repeated request (the plot area
    // announcing the size it already had, a range set twice) costs nothing on long traces.
    struct Thinning {
        int columns = 0;
        double from = 0.0;
        double to = 0.0;
        bool operator==(const Thinning&) const = default;
    };
    Thinning thinnedFor_;
    bool pointsStale_ = true;
    bool marginsOnlyGrow_ = false;
};

}  // namespace kivet
