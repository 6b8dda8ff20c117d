// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <span>

#include "impedance/plot_geometry.h"

class QPainter;

namespace kivet {

// The drawing state the plot is painted with: red text on an opaque cream box, black one-pixel
// lines, no antialiasing anywhere, so that every pixel is either the background, black, red or
// cream.
inline const QColor kPlotTextColor{255, 0, 0};
inline const QColor kPlotTextBackground{235, 235, 215};
inline const QColor kPlotLineColor{0, 0, 0};

// The font of the plot's texts: a bold sans serif whose boxes are 16 pixels high, as the
// platform's system font has them.
QFont plotFont();

// Paints the operations in order onto `painter`, in its device's pixels (the painter is expected
// to have no transformation), with the words of the texts in the current language
// (ui/language_qt.h). A line covers its start pixel and not its end pixel; a text's box
// is filled with the cream before its characters are drawn, so later texts cover earlier lines
// and later lines cross earlier boxes. Whatever the coordinates, the cost is bounded by the
// pixels that land on the device, never by the length of a line.
void paintPlotOps(QPainter& painter, std::span<const PlotOp> ops);

inline void paintImpedancePlot(QPainter& painter, const ImpedancePlot& plot) {
    paintPlotOps(painter, plot.ops);
}

}  // namespace kivet
