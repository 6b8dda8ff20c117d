// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QRectF>
#include <QString>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/supply_design.h"

class QPainter;

namespace kivet {

// Where an element of the schematic was drawn, in the drawing's own coordinates.
struct SchematicHit {
    QString name;
    QRectF rect;
};

// The supply's schematic drawn from its chain on any painter, the window's and the report's
// alike: the transformer and rectifier, each series element on the line with its name and value,
// each shunt capacitor to ground, and at each node its name, voltage, ripple and current from the
// estimate. It draws in its own coordinates, naturalWidth by kHeight; the caller scales it.
class SupplySchematicDrawing {
    // The words were first the schematic widget's, and keep its context.
    Q_DECLARE_TR_FUNCTIONS(kivet::SupplySchematic)
public:
    static constexpr double kHeight = 230.0;
    static double naturalWidth(const SupplyDesign& design);
    // Paints with lines and words in `ink`; returns where each element was drawn.
    static std::vector<SchematicHit> paint(QPainter& painter, const SupplyDesign& design,
                                           const SupplyAnalysis& analysis, const QColor& ink);
};

}  // namespace kivet
