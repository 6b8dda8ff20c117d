// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chart_view_qt.h"

#include "chart/axis_ticks.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QXYSeries>
#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

namespace kivet {
namespace {

using test::text;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

ChartCurve curveOf(const char* title, std::vector<double> x, std::vector<double> y,
                   QColor color = {}) {
    ChartCurve curve;
    curve.title = text(title);
    curve.x = std::move(x);
    curve.y = std::move(y);
    curve.color = color;
    return curve;
}

std::vector<double> range(double from, double to, int count) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(from + (to - from) * i / (count - 1));
    }
    return values;
}

// A chart shown at a fixed size, with its layout settled.
class ChartViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_.resize(800, 500);
        view_.setXAxis(text("x, ед"), ChartScale::Linear);
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    }

    QChart* chart() const { return view_.findChild<QChartView*>()->chart(); }

    // Waits for the plot to be laid out after data or size changed.
    bool settled() {
        return QTest::qWaitFor([&] { return chart()->plotArea().width() > 300.0; });
    }

    QPoint pointAt(double x, double y, int curve = 0) const {
        return view_.positionOf(x, y, curve).toPoint();
    }

    void wheel(QPoint position, int delta) {
        QWidget* target = view_.plotWidget();
        QWheelEvent event(QPointF(position), QPointF(target->mapToGlobal(position)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    // How many pixels of a column inside the plot area are drawn in a strong blue.
    int bluePixelsInColumn(const QImage& image, int column) const {
        const QRectF area = chart()->plotArea();
        int count = 0;
        for (int row = static_cast<int>(area.top()) + 1; row < static_cast<int>(area.bottom());
             ++row) {
            const QColor pixel = image.pixelColor(column, row);
            if (pixel.blue() > 180 && pixel.red() < 110 && pixel.green() < 110) {
                ++count;
            }
        }
        return count;
    }

    ChartView view_;
};

TEST_F(ChartViewTest, NonFiniteValuesBreakTheCurve) {
    std::vector<double> x = range(0.0, 99.0, 100);
    std::vector<double> y = x;
    for (int i = 40; i < 45; ++i) {
        y[static_cast<std::size_t>(i)] = kNaN;
    }
    y[70] = kInf;
    x[85] = -kInf;
    view_.setCurves({curveOf("y, ед", x, y, QColor(0, 0, 255))});
    ASSERT_TRUE(settled());
    EXPECT_EQ(view_.segmentCount(0), 4);

    // Drawn: the gap between 39 and 45 stays empty, the curve left and right of it does not.
    const QImage image = view_.plotWidget()->grab().toImage();
    EXPECT_EQ(bluePixelsInColumn(image, pointAt(42.0, 0.0).x()), 0);
    EXPECT_GT(bluePixelsInColumn(image, pointAt(30.0, 0.0).x()), 0);
    EXPECT_GT(bluePixelsInColumn(image, pointAt(55.0, 0.0).x()), 0);

    // The readout has no value in a gap either, and interpolates elsewhere.
    const std::vector<double> values = view_.valuesAt(42.0);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(std::isnan(values[0]));
    EXPECT_DOUBLE_EQ(view_.valuesAt(30.5)[0], 30.5);
    EXPECT_TRUE(std::isnan(view_.valuesAt(120.0)[0]));
}

TEST_F(ChartViewTest, LogarithmicAxisDropsNonPositiveXAndSpacesDecadesEvenly) {
    view_.setXAxis(text("f, Гц"), ChartScale::Logarithmic);
    view_.setCurves({curveOf("y", {-1.0, 0.0, 1.0, 10.0, 100.0, 1000.0}, {5, 5, 1, 2, 3, 4})});
    ASSERT_TRUE(settled());
    EXPECT_EQ(view_.segmentCount(0), 1);
    EXPECT_NE(qobject_cast<QLogValueAxis*>(chart()->axes(Qt::Horizontal).value(0)), nullptr);
    EXPECT_EQ(view_.xRange(), std::make_pair(1.0, 1000.0));

    // Qt draws 10 and 100 a third and two thirds across; the readout and the bands use the
    // widget's own mapping, which has to agree with it.
    const QRectF area = chart()->plotArea();
    QAbstractSeries* series = chart()->series().value(0);
    for (const double x : {1.0, 10.0, 100.0, 1000.0, 31.6}) {
        const QPointF drawn = chart()->mapToPosition(QPointF(x, 2.5), series);
        const QPointF mine = view_.positionOf(x, 2.5, 0);
        EXPECT_NEAR(mine.x(), drawn.x(), 0.01) << x;
        EXPECT_NEAR(mine.y(), drawn.y(), 0.01) << x;
    }
    EXPECT_NEAR(view_.positionOf(10.0, 0.0, 0).x(), area.left() + area.width() / 3.0, 0.01);

    // Between two points the readout follows the straight line drawn on the log axis.
    EXPECT_DOUBLE_EQ(view_.valuesAt(std::sqrt(10.0))[0], 1.5);

    // Back on a linear axis the points left out come back.
    view_.setXAxis(text("f, Гц"), ChartScale::Linear);
    EXPECT_EQ(view_.segmentCount(0), 1);
    EXPECT_EQ(view_.xRange().first, -1.0);
}

TEST_F(ChartViewTest, ALogarithmicVerticalAxisDropsNonPositiveValuesAndSpacesDecadesEvenly) {
    view_.setXAxis(text("f, Гц"), ChartScale::Logarithmic);
    ChartCurve curve =
        curveOf("|Z|, Ом", {1.0, 10.0, 100.0, 1000.0, 10000.0}, {1000.0, 100.0, 0.0, 1.0, 0.1});
    curve.yScale = ChartScale::Logarithmic;
    curve.markerX = 1.0;
    curve.markerY = 1000.0;
    view_.setCurves({curve});
    ASSERT_TRUE(settled());
    EXPECT_EQ(view_.segmentCount(0), 2);
    const auto [low, high] = view_.yRange(0);
    EXPECT_NEAR(std::log10(low), -1.2, 1e-9);  // four decades padded by a twentieth either way
    EXPECT_NEAR(std::log10(high), 3.2, 1e-9);
    QAbstractSeries* series = chart()->series().value(0);
    for (const double y : {0.1, 1.0, 31.6, 1000.0}) {
        const QPointF drawn = chart()->mapToPosition(QPointF(100.0, y), series);
        const QPointF mine = view_.positionOf(100.0, y, 0);
        EXPECT_NEAR(mine.y(), drawn.y(), 0.01) << y;
    }
    const double decade = view_.positionOf(1.0, 1.0, 0).y() - view_.positionOf(1.0, 10.0, 0).y();
    EXPECT_NEAR(view_.positionOf(1.0, 10.0, 0).y() - view_.positionOf(1.0, 100.0, 0).y(), decade,
                0.01);

    // Between two points the read-out follows the line drawn: straight in the logarithm.
    EXPECT_NEAR(view_.valuesAt(std::sqrt(10.0))[0], std::sqrt(1000.0 * 100.0), 1e-9);

    // The same curve on a linear axis again: every point drawn, one piece.
    curve.yScale = ChartScale::Linear;
    view_.setCurves({curve});
    EXPECT_EQ(view_.segmentCount(0), 1);
    EXPECT_LT(view_.yRange(0).first, 0.0);
}

TEST_F(ChartViewTest, ASharedVerticalAxisFitsEveryCurve) {
    const std::vector<double> x = range(0.0, 10.0, 11);
    view_.setCurves(
        {curveOf("a", x, range(0.0, 10.0, 11)), curveOf("b", x, range(50.0, 100.0, 11))});
    ASSERT_TRUE(settled());
    EXPECT_NE(view_.yRange(0), view_.yRange(1));
    view_.setSharedYAxis(text("|Z|, Ом"));
    EXPECT_EQ(view_.yRange(0), view_.yRange(1));
    EXPECT_EQ(view_.yRange(0), paddedRange(0.0, 100.0));
    EXPECT_EQ(view_.positionOf(5.0, 60.0, 0), view_.positionOf(5.0, 60.0, 1));
    // New values keep the axis shared.
    view_.setCurves(
        {curveOf("a", x, range(0.0, 20.0, 11)), curveOf("b", x, range(50.0, 100.0, 11))});
    EXPECT_EQ(view_.yRange(0), view_.yRange(1));
    view_.setSharedYAxis({});
    EXPECT_EQ(view_.yRange(0), paddedRange(0.0, 20.0));
}

TEST_F(ChartViewTest, WheelAndDragZoomAndResetRestores) {
    view_.setCurves({curveOf("y", range(0.0, 100.0, 101), range(-50.0, 50.0, 101))});
    ASSERT_TRUE(settled());
    const auto fullX = view_.xRange();
    const auto fullY = view_.yRange(0);
    EXPECT_EQ(fullX, std::make_pair(0.0, 100.0));

    // One notch in: the axis narrows by the zoom step around the value under the pointer.
    const QPoint pointer = pointAt(30.0, 0.0);
    const QRectF area = chart()->plotArea();
    const double underPointer = (pointer.x() - area.left()) / area.width() * 100.0;
    wheel(pointer, 120);
    auto [from, to] = view_.xRange();
    EXPECT_NEAR(from, underPointer * (1.0 - 0.8), 1e-9);
    EXPECT_NEAR(to, underPointer + (100.0 - underPointer) * 0.8, 1e-9);
    // Back out from the same spot: the whole range again, as far as the layout kept still.
    wheel(view_.positionOf(underPointer, 0.0, 0).toPoint(), -120);
    EXPECT_NEAR(view_.xRange().first, 0.0, 0.5);
    EXPECT_NEAR(view_.xRange().second, 100.0, 0.5);

    // A rubber band from (20, 10) to (60, -30) becomes the view.
    QWidget* plot = view_.plotWidget();
    const QPoint start = pointAt(20.0, 10.0);
    const QPoint end = pointAt(60.0, -30.0);
    QTest::mousePress(plot, Qt::LeftButton, {}, start);
    QTest::mouseMove(plot, (start + end) / 2);
    QTest::mouseMove(plot, end);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, end);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.xRange().second < 70.0; }));
    std::tie(from, to) = view_.xRange();
    EXPECT_NEAR(from, 20.0, 0.5);
    EXPECT_NEAR(to, 60.0, 0.5);
    EXPECT_NEAR(view_.yRange(0).first, -30.0, 0.5);
    EXPECT_NEAR(view_.yRange(0).second, 10.0, 0.5);

    // A right click goes back to the whole plot, and so does the slot.
    QTest::mouseClick(plot, Qt::RightButton, {}, pointAt(40.0, 0.0));
    EXPECT_EQ(view_.xRange(), fullX);
    EXPECT_EQ(view_.yRange(0), fullY);
    view_.setXRange(10.0, 20.0);
    view_.resetView();
    EXPECT_EQ(view_.xRange(), fullX);
}

TEST_F(ChartViewTest, ReadoutShowsEveryCurveAtThePointer) {
    const std::vector<double> x = range(0.0, 100.0, 11);
    std::vector<double> square;
    square.reserve(x.size());
    for (const double value : x) {
        square.push_back(value * value);
    }
    std::vector<double> partial = range(0.0, 100.0, 11);
    partial.resize(5);  // ends at x = 40
    view_.setCurves({curveOf("2x, В", x, range(0.0, 200.0, 11)), curveOf("x², мА", x, square),
                     curveOf("x, Гн", partial, partial)});
    ASSERT_TRUE(settled());

    QString lastSignal;
    QObject::connect(&view_, &ChartView::readoutChanged,
                     [&](const QString& readout) { lastSignal = readout; });
    QTest::mouseMove(view_.plotWidget(), pointAt(25.0, 0.0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.readout().active; }));

    const ChartReadout readout = view_.readout();
    EXPECT_NEAR(readout.x, 25.0, 0.2);  // within a pixel
    ASSERT_EQ(readout.y.size(), 3u);
    EXPECT_NEAR(readout.y[0], 2.0 * readout.x, 1e-9);
    // Between the samples 20 and 30 the square is read off the straight line joining them.
    EXPECT_NEAR(readout.y[1], 400.0 + (readout.x - 20.0) * 50.0, 1e-9);
    EXPECT_NEAR(readout.y[2], readout.x, 1e-9);

    // Move on to where the third curve has ended.
    QTest::mouseMove(view_.plotWidget(), pointAt(70.0, 0.0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.readout().x > 60.0; }));
    const QStringList lines = view_.readoutText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(text("x, ед: 7"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(text("2x, В: 1"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(text("x², мА: 4"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], text("x, Гн: —"));
    EXPECT_EQ(lastSignal, view_.readoutText());

    // Leaving the plot ends the readout.
    QTest::mouseMove(view_.plotWidget(), QPoint(2, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view_.readout().active; }));
    EXPECT_TRUE(view_.readoutText().isEmpty());
}

TEST_F(ChartViewTest, OverAMarkerTheReadoutReadsTheMarkedPoint) {
    // A coarse curve of 1/x, so that the line between samples is far from the marked value.
    std::vector<double> inverse;
    const std::vector<double> x = range(1.0, 10.0, 4);
    inverse.reserve(x.size());
    for (const double value : x) {
        inverse.push_back(1.0 / value);
    }
    ChartCurve marked = curveOf("1/x", x, inverse);
    marked.markerX = 5.0;
    marked.markerY = 0.2;
    // Another curve without a marker is read at the marker's x.
    view_.setCurves({marked, curveOf("x", x, x)});
    ASSERT_TRUE(settled());

    QWidget* plot = view_.plotWidget();
    const QPointF marker = view_.positionOf(5.0, 0.2, 0);
    for (const double offset : {0.0, 4.0, -4.0}) {
        QTest::mouseMove(plot, QPoint(static_cast<int>(std::lround(marker.x() + offset)),
                                      static_cast<int>(marker.y())));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view_.readout().active; }));
        const ChartReadout readout = view_.readout();
        EXPECT_EQ(readout.x, 5.0) << offset;
        ASSERT_EQ(readout.y.size(), 2u);
        EXPECT_EQ(readout.y[0], 0.2) << offset;
        EXPECT_DOUBLE_EQ(readout.y[1], 5.0) << offset;
    }
    // Further away the curve is read as drawn again.
    QTest::mouseMove(plot,
                     QPoint(static_cast<int>(marker.x() + 30.0), static_cast<int>(marker.y())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.readout().x > 5.05; }));
    EXPECT_NE(view_.readout().y[0], 0.2);
}

// Over less than a few decades Qt's labels at the powers of ten alone are too few to read a
// value by; the chart adds round values between them, where Qt's own labels sit.
TEST_F(ChartViewTest, ShortLogarithmicRangesGetLabelsBetweenTheDecades) {
    view_.setXAxis(text("C, мкФ"), ChartScale::Logarithmic);
    const auto labelsFor = [&](double from, double to) {
        std::vector<double> x;
        x.reserve(50);
        for (int i = 0; i < 50; ++i) {
            x.push_back(from * std::pow(to / from, i / 49.0));
        }
        view_.setCurves({curveOf("y", x, x)});
        std::vector<double> values;
        for (const ChartView::XLabel& label : view_.addedXLabels()) {
            values.push_back(label.value);
        }
        return values;
    };
    ASSERT_TRUE(settled());
    EXPECT_EQ(labelsFor(100.0, 5000.0), (std::vector<double>{200.0, 500.0, 2000.0, 5000.0}));
    EXPECT_EQ(labelsFor(400.0, 6400.0), (std::vector<double>{500.0, 2000.0, 5000.0}));
    // Within one decade every digit that has room.
    const std::vector<double> within = labelsFor(2.0, 8.0);
    EXPECT_EQ(within, (std::vector<double>{2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}));
    // Enough decades need no help.
    EXPECT_TRUE(labelsFor(1.0, 1.0e4).empty());

    // The added labels share the row of Qt's own, do not overlap, and are drawn.
    labelsFor(100.0, 5000.0);
    const std::vector<ChartView::XLabel> labels = view_.addedXLabels();
    const QGraphicsTextItem* qtLabel = nullptr;
    for (QGraphicsItem* item : chart()->scene()->items()) {
        auto* textItem = dynamic_cast<QGraphicsTextItem*>(item);
        if (textItem != nullptr && textItem->isVisible() &&
            textItem->toPlainText() == QStringLiteral("1000") &&
            textItem->sceneBoundingRect().top() > chart()->plotArea().bottom()) {
            qtLabel = textItem;
        }
    }
    ASSERT_NE(qtLabel, nullptr);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_NEAR(labels[i].rect.center().y(), qtLabel->sceneBoundingRect().center().y(), 1.0);
        EXPECT_NEAR(labels[i].rect.center().x(), view_.positionOf(labels[i].value, 0.0, 0).x(),
                    0.01);
        EXPECT_FALSE(labels[i].rect.intersects(qtLabel->sceneBoundingRect()));
        if (i > 0) {
            EXPECT_FALSE(labels[i].rect.intersects(labels[i - 1].rect));
        }
    }
    EXPECT_EQ(labels.front().text, text("200"));
    const QImage image = view_.plotWidget()->grab().toImage();
    const QRect first = labels.front().rect.toAlignedRect();
    bool inked = false;
    for (int y = first.top(); y <= first.bottom() && !inked; ++y) {
        for (int x = first.left(); x <= first.right() && !inked; ++x) {
            inked = image.pixelColor(x, y).lightness() < 160;
        }
    }
    EXPECT_TRUE(inked);

    // A linear axis labels itself.
    view_.setXAxis(text("x"), ChartScale::Linear);
    EXPECT_TRUE(view_.addedXLabels().empty());
}

TEST_F(ChartViewTest, ReadoutNumbersUseAFullStopInACommaLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr);
    const QLocale qtDefault;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    view_.setCurves({curveOf("y", {0.0, 1.0}, {0.0, 0.5})});
    ASSERT_TRUE(settled());
    QTest::mouseMove(view_.plotWidget(), pointAt(0.5, 0.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view_.readout().active; }));
    // The numbers follow each title's ": ".
    const QStringList lines = view_.readoutText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        const QString number = line.section(QStringLiteral(": "), 1);
        EXPECT_TRUE(number.contains(QLatin1Char('.'))) << line.toStdString();
        EXPECT_FALSE(number.contains(QLatin1Char(','))) << line.toStdString();
    }

    QLocale::setDefault(qtDefault);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(ChartViewTest, BandsShowTheirToolTipWhileHovered) {
    view_.setCurves({curveOf("y", range(0.0, 100.0, 11), range(0.0, 100.0, 11))});
    view_.setBands({{20.0, 40.0, text("Ошибка ввода"), {}},
                    {35.0, 50.0, text("Неудачные параметры"), QColor(0, 0, 255, 60)}});
    ASSERT_TRUE(settled());
    EXPECT_EQ(view_.bandToolTipAt(37.0), text("Ошибка ввода\nНеудачные параметры"));
    EXPECT_TRUE(view_.bandToolTipAt(60.0).isEmpty());

    QWidget* plot = view_.plotWidget();
    QTest::mouseMove(plot, pointAt(30.0, 80.0));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QToolTip::isVisible() && QToolTip::text() == text("Ошибка ввода"); }));
    QTest::mouseMove(plot, pointAt(70.0, 80.0));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    // The band is shaded: its pixels differ from the plain background beside it.
    const QImage image = plot->grab().toImage();
    const QPoint inBand = pointAt(30.0, 90.0);
    const QPoint outside = pointAt(70.0, 90.0);
    EXPECT_NE(image.pixelColor(inBand), image.pixelColor(outside));
}

TEST_F(ChartViewTest, LongTracesAreThinnedForDrawingButKeptInFull) {
    constexpr int kCount = 1000000;
    std::vector<double> x(kCount);
    std::vector<double> y(kCount);
    for (int i = 0; i < kCount; ++i) {
        x[static_cast<std::size_t>(i)] = i * 1e-3;
        y[static_cast<std::size_t>(i)] = std::sin(i * 1e-3);
    }
    y[500001] = 10.0;  // one sample in a million must still show
    view_.setCurves({curveOf("U, В", x, y)});
    ASSERT_TRUE(settled());

    const int columns = static_cast<int>(std::ceil(chart()->plotArea().width()));
    EXPECT_LE(view_.drawnPointCount(0), 4 * columns + 2);
    EXPECT_GT(view_.drawnPointCount(0), columns);
    const auto* series = qobject_cast<QLineSeries*>(chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    double highest = -kInf;
    for (const QPointF& point : series->points()) {
        highest = std::max(highest, point.y());
    }
    EXPECT_EQ(highest, 10.0);

    // The data behind the drawing are whole: any sample reads back exactly.
    EXPECT_EQ(view_.valuesAt(x[123457])[0], y[123457]);

    // Zoomed in to 200 samples the drawing shows every one, plus one neighbour on each side.
    view_.setXRange(x[500000], x[500199]);
    EXPECT_EQ(view_.drawnPointCount(0), 202);
    view_.resetView();
    EXPECT_LE(view_.drawnPointCount(0), 4 * columns + 2);
}

TEST_F(ChartViewTest, EachCurveHasOneLegendEntryAndItsMarker) {
    ChartCurve first = curveOf("Uo, В", {0, 1, 2, 3, 4}, {1, kNaN, 3, kNaN, 5});
    first.markerX = 2.0;
    first.markerY = 3.0;
    ChartCurve second = curveOf("Bmax, Тл", {0, 4}, {0.1, 0.2});
    view_.setCurves({first, second});
    ASSERT_TRUE(settled());

    int visibleEntries = 0;
    for (QLegendMarker* marker : chart()->legend()->markers()) {
        visibleEntries += marker->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visibleEntries, 2);
    int markers = 0;
    for (QAbstractSeries* series : chart()->series()) {
        if (auto* scatter = qobject_cast<QScatterSeries*>(series)) {
            ++markers;
            ASSERT_EQ(scatter->count(), 1);
            EXPECT_EQ(scatter->at(0), QPointF(2.0, 3.0));
        }
    }
    EXPECT_EQ(markers, 1);
    // Each curve has an axis of its own.
    EXPECT_EQ(chart()->axes(Qt::Vertical).size(), 2);
    EXPECT_EQ(chart()->axes(Qt::Vertical).value(1)->titleText(), text("Bmax, Тл"));
}

// A window that redraws on every keystroke hands over new values for the same curves; they are
// drawn by the series and axes already there, and must look exactly as if built afresh.
TEST_F(ChartViewTest, NewValuesForTheSameCurvesReplaceThePointsOnly) {
    const auto pointsOf = [&](int series) {
        return qobject_cast<QXYSeries*>(chart()->series().value(series))->points();
    };
    ChartCurve first = curveOf("Uo, В", {1, 2, 3}, {10, 20, 30});
    first.markerX = 2.0;
    first.markerY = 20.0;
    view_.setCurves({first, curveOf("L, Гн", {1, 2, 3}, {1, 2, 3})});
    ASSERT_TRUE(settled());
    const QList<QAbstractAxis*> axes = chart()->axes();
    const QList<QAbstractSeries*> series = chart()->series();

    ChartCurve moved = curveOf("Uo, В", {1, 2, 3, 4}, {100, 200, 300, 400});
    moved.markerX = 3.0;
    moved.markerY = 300.0;
    view_.setCurves({moved, curveOf("L, Гн", {1, 2, 3, 4}, {4, 3, 2, 1})});
    EXPECT_EQ(chart()->axes(), axes);
    EXPECT_EQ(chart()->series(), series);
    EXPECT_EQ(pointsOf(0), (QList<QPointF>{{1, 100}, {2, 200}, {3, 300}, {4, 400}}));
    // Each curve's marker follows its line.
    EXPECT_EQ(pointsOf(2), (QList<QPointF>{{1, 4}, {2, 3}, {3, 2}, {4, 1}}));
    const auto* marker = qobject_cast<QScatterSeries*>(chart()->series().value(1));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->at(0), QPointF(3.0, 300.0));
    EXPECT_EQ(view_.xRange(), std::make_pair(1.0, 4.0));
    EXPECT_LT(view_.yRange(0).first, 100.0);
    EXPECT_GT(view_.yRange(0).second, 400.0);
    EXPECT_DOUBLE_EQ(view_.valuesAt(2.5)[1], 2.5);

    // New values over the same stretch and between the same extremes, as a keystroke in another
    // window may hand over, are drawn too, though neither the view nor the axes moved.
    const std::pair<double, double> yRange = view_.yRange(1);
    view_.setCurves({moved, curveOf("L, Гн", {1, 2, 3, 4}, {4, 2, 3, 1})});
    EXPECT_EQ(view_.xRange(), std::make_pair(1.0, 4.0));
    EXPECT_EQ(view_.yRange(1), yRange);
    EXPECT_EQ(pointsOf(2), (QList<QPointF>{{1, 4}, {2, 2}, {3, 3}, {4, 1}}));

    // A curve with nothing left to draw empties its series.
    view_.setCurves({moved, curveOf("L, Гн", {1, 2}, {kNaN, kNaN})});
    EXPECT_EQ(chart()->series(), series);
    EXPECT_TRUE(pointsOf(2).isEmpty());
    EXPECT_EQ(view_.segmentCount(1), 0);

    // A curve broken in two needs another series, a new title another axis: built afresh.
    view_.setCurves({moved, curveOf("L, Гн", {1, 2, 3, 4}, {1, kNaN, 3, 4})});
    EXPECT_EQ(view_.segmentCount(1), 2);
    EXPECT_EQ(chart()->series().size(), 4);
    view_.setCurves({moved, curveOf("R, Ом", {1, 2}, {1, 2})});
    EXPECT_EQ(chart()->axes(Qt::Vertical).value(1)->titleText(), text("R, Ом"));
    // Without its marker the first curve is drawn afresh too.
    view_.setCurves({curveOf("Uo, В", {1, 2}, {1, 2}), curveOf("R, Ом", {1, 2}, {1, 2})});
    for (QAbstractSeries* each : chart()->series()) {
        EXPECT_EQ(qobject_cast<QScatterSeries*>(each), nullptr);
    }
}

// Each curve's vertical axis is drawn beside the plot in the curve's colour, the first on the
// left, the second on the right; Qt's own vertical axes, which lay out rich text on every range
// change, only hold the ranges. While new values come in, the room beside the plot only grows,
// so that the plot does not jump as the user types; a reset fits it again.
TEST_F(ChartViewTest, VerticalAxesAreDrawnBesideThePlotInTheirCurvesColours) {
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    view_.setCurves({curveOf("Uo, В", range(1.0, 10.0, 10), range(100000.0, 300000.0, 10), blue),
                     curveOf("L, Гн", range(1.0, 10.0, 10), range(1.0, 2.0, 10), red)});
    ASSERT_TRUE(settled());
    for (QAbstractAxis* axis : chart()->axes(Qt::Vertical)) {
        EXPECT_FALSE(axis->isVisible());
    }
    const QRectF area = chart()->plotArea();
    const QImage image = view_.plotWidget()->grab().toImage();
    // Text is antialiased: a pixel counts when it is clearly of the colour's hue.
    const auto pixelsOf = [&](bool blueish, int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x) {
            for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                const int strong = blueish ? pixel.blue() : pixel.red();
                const int weak = blueish ? pixel.red() : pixel.blue();
                count += strong > 150 && weak < 90 && pixel.green() < 90 ? 1 : 0;
            }
        }
        return count;
    };
    const int left = static_cast<int>(area.left()) - 2;
    const int right = static_cast<int>(area.right()) + 3;
    EXPECT_GT(pixelsOf(true, 0, left), 20);  // labels and title
    EXPECT_EQ(pixelsOf(true, right, image.width()), 0);
    EXPECT_GT(pixelsOf(false, right, image.width()), 20);
    EXPECT_EQ(pixelsOf(false, 0, left), 0);

    // Labels of "300000" shrink to "3": the plot keeps its place until reset.
    const QMargins wide = chart()->margins();
    view_.setCurves({curveOf("Uo, В", range(1.0, 10.0, 10), range(1.0, 3.0, 10), blue),
                     curveOf("L, Гн", range(1.0, 10.0, 10), range(1.0, 2.0, 10), red)});
    EXPECT_EQ(chart()->margins(), wide);
    view_.resetView();
    EXPECT_LT(chart()->margins().left(), wide.left());
    EXPECT_EQ(chart()->margins().right(), wide.right());
}

TEST_F(ChartViewTest, ExportsPngAndSvg) {
    view_.setTitle(text("Кривые"));
    view_.setCurves({curveOf("Uo, В", range(1.0, 10.0, 10), range(300.0, 340.0, 10))});
    view_.setBands({{2.0, 3.0, text("Ошибка ввода"), {}}});
    ASSERT_TRUE(settled());

    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString png = directory.filePath(QStringLiteral("chart.png"));
    const QString svg = directory.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(view_.exportPng(png));
    ASSERT_TRUE(view_.exportSvg(svg));

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), view_.plotWidget()->size() * view_.devicePixelRatio());

    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), view_.plotWidget()->size()));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    // Texts are written word by word.
    EXPECT_TRUE(content.contains(text(">Кривые<")));
    EXPECT_TRUE(content.contains(text(">Uo, <")));
    // Only the axes in use: the horizontal axis the chart had before the data came is gone.
    EXPECT_EQ(content.count(text(">ед<")), 1);
}

}  // namespace
}  // namespace kivet
