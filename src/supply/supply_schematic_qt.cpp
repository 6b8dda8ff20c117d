// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_schematic_qt.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kivet {

// Shows the schematic in a widget, shrinking it to fit and reporting clicks on its elements. A new
// design is copied in and a repaint asked for; the paint then records where each element was
// drawn, and both hit testing and the rectangle lookup read that record. The record is in the
// drawing's coordinates, so each user of it applies the current scale.
SupplySchematic::SupplySchematic(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("supply.schematic"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QSize SupplySchematic::sizeHint() const {
    return {static_cast<int>(naturalWidth_), static_cast<int>(SupplySchematicDrawing::kHeight)};
}

QSize SupplySchematic::minimumSizeHint() const {
    return {300, 120};
}

void SupplySchematic::showDesign(const SupplyDesign& design, const SupplyAnalysis& analysis) {
    design_ = design;
    analysis_ = analysis;
    // The width must be known before the geometry update, since the size hint is made from it.
    naturalWidth_ = SupplySchematicDrawing::naturalWidth(design_);
    updateGeometry();
    update();
}

double SupplySchematic::scale() const {
    const double byWidth = width() / naturalWidth_;
    const double byHeight = height() / SupplySchematicDrawing::kHeight;
    // The drawing is shrunk but never enlarged: a natural width of 600 in a widget 300 wide and
    // 230 high gives 0.5.
    return std::min({1.0, byWidth, byHeight});
}

QRectF SupplySchematic::elementRect(const QString& name) const {
    const double s = scale();
    for (const SchematicHit& hit : hits_) {
        if (hit.name == name) {
            return {hit.rect.left() * s, hit.rect.top() * s, hit.rect.width() * s,
                    hit.rect.height() * s};
        }
    }
    return {};
}

void SupplySchematic::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scale();
    painter.scale(s, s);
    hits_ =
        SupplySchematicDrawing::paint(painter, design_, analysis_, palette().color(QPalette::Text));
}

void SupplySchematic::mousePressEvent(QMouseEvent* event) {
    const double s = scale();
    // Dividing by the scale undoes the painter's, bringing the click into the coordinates of the
    // recorded rectangles.
    const QPointF at = event->position() / s;
    for (const SchematicHit& hit : hits_) {
        if (hit.rect.contains(at)) {
            emit elementClicked(hit.name);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

}  // namespace kivet
