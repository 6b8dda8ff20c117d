// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace kivet {

// A plot for paper: curves drawn as vector paths over a framed area with ticks, their numbers,
// the axis titles and a legend, every word of it text.
struct PlotSeries {
    QString name;
    QColor color;
    std::vector<double> x;
    std::vector<double> y;
};

struct PlotFigure {
    QString title;
    QString xTitle;
    QString yTitle;
    bool logarithmicX = false;
    std::vector<PlotSeries> series;
};

void paintPlotFigure(QPainter& painter, const QRect& area, const PlotFigure& figure);

// The colours the report's plots give their series, in turn.
QColor seriesColor(std::size_t index);

}  // namespace kivet
