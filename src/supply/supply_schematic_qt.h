// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/supply_design.h"
#include "supply/supply_schematic_painter_qt.h"

namespace kivet {

// The supply's schematic, drawn from its chain: the transformer and rectifier, each series
// element on the line with its name and value, each shunt capacitor to ground, and at each node
// its name, voltage, ripple and current from the estimate. Clicking an element asks for its
// fields.
class SupplySchematic : public QWidget {
    Q_OBJECT
public:
    explicit SupplySchematic(QWidget* parent);

    void showDesign(const SupplyDesign& design, const SupplyAnalysis& analysis);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where an element is drawn, in the widget's coordinates; empty for one it does not show.
    QRectF elementRect(const QString& name) const;

signals:
    void elementClicked(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The scale and offset that fit the drawing's natural width into the widget's.
    double scale() const;

    SupplyDesign design_;
    SupplyAnalysis analysis_;
    std::vector<SchematicHit> hits_;
    double naturalWidth_ = 400.0;
};

}  // namespace kivet
