// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_schematic_painter_qt.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <charconv>

#include "state/field_text.h"

namespace kivet {

namespace {

// Lays a supply's chain out from left to right and draws it with fixed measures, in coordinates
// that do not depend on the widget or page. The width calculation and the painting take each
// element's room from the same slot function, so a change to a slot moves both together. Painting
// walks the chain once with a running x, draws each element in its slot, writes a node's figures
// where a run of elements ends, and collects the rectangle of each element for the caller to match
// clicks against.
constexpr double kLineY = 60.0;
constexpr double kGroundY = 150.0;
constexpr double kSourceWidth = 130.0;
constexpr double kSeriesWidth = 110.0;
constexpr double kShuntWidth = 80.0;
constexpr double kNodeTextWidth = 120.0;

QString valueText(double value) {
    char buffer[64];
    // Four significant digits, with a point whatever the locale: 47.126 gives 47.13. From 10000 up
    // this format turns to an exponent, 15000 giving 1.5e+04.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

QString elementValue(const ChainElement& element) {
    switch (element.kind) {
        case ElementKind::SeriesInductor:
            return SupplySchematicDrawing::tr("%1 Гн").arg(valueText(element.value));
        case ElementKind::SeriesResistor:
            // Going over to kilohms at 1000 keeps common values out of exponent form: 22000 is
            // written as 22.
            return element.value >= 1000.0
                       ? SupplySchematicDrawing::tr("%1 кОм").arg(valueText(element.value / 1000.0))
                       : SupplySchematicDrawing::tr("%1 Ом").arg(valueText(element.value));
        case ElementKind::ShuntCapacitor:
            // A capacitor leaves the switch for the return below, which turns farads into
            // microfarads: 0.000047 becomes 47.
            break;
    }
    return SupplySchematicDrawing::tr("%1 мкФ").arg(valueText(element.value * 1e6));
}

// Whether the node after element `index` is shown with its figures: the chain's nodes that end
// a run of elements (a series element followed by another series element shows its node too).
bool endsNode(const std::vector<ChainElement>& chain, std::size_t index) {
    // In a chain of capacitor, choke, capacitor this is true for the first (a series element
    // follows), false for the choke (its node goes on into the capacitor) and true for the last.
    // The size test must come first, as it keeps the index inside the chain.
    return index + 1 == chain.size() || isSeries(chain[index + 1].kind);
}

// The room an element takes along the line: a capacitor that ends a node makes room for the
// node's figures below it.
double slotWidth(const std::vector<ChainElement>& chain, std::size_t index) {
    if (isSeries(chain[index].kind)) {
        return kSeriesWidth;
    }
    // A capacitor that ends a node takes 120 instead of 80; one followed by another capacitor
    // keeps 80, as it has no figures to write.
    return endsNode(chain, index) ? std::max(kShuntWidth, kNodeTextWidth) : kShuntWidth;
}

}  // namespace

// Source, slots, then room for the figures of a node at the far right end. Capacitor, choke,
// capacitor gives 130 + 120 + 110 + 120 + 120 = 600; an empty chain gives 250.
double SupplySchematicDrawing::naturalWidth(const SupplyDesign& design) {
    double width = kSourceWidth;
    const std::vector<ChainElement>& chain = design.circuit.chain;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        width += slotWidth(chain, i);
    }
    return width + kNodeTextWidth;
}

std::vector<SchematicHit> SupplySchematicDrawing::paint(QPainter& painter,
                                                        const SupplyDesign& design,
                                                        const SupplyAnalysis& analysis,
                                                        const QColor& ink) {
    const QPen line(ink, 1.5);
    painter.setPen(line);
    std::vector<SchematicHit> hits;
    const SupplyCircuit& circuit = design.circuit;

    // The transformer and the rectifier as one block.
    const QRectF source(10.0, kLineY - 25.0, 90.0, 50.0);
    painter.drawRect(source);
    const bool bridge = circuit.rectifier.arrangement == RectifierArrangement::Bridge;
    painter.drawText(source, Qt::AlignCenter,
                     tr("%1 В ~\n%2")
                         .arg(valueText(circuit.mains.halfWindingVoltage),
                              bridge ? tr("мост") : tr("выпрямитель")));
    painter.drawLine(QPointF(source.right(), kLineY), QPointF(kSourceWidth, kLineY));
    painter.drawLine(QPointF(source.center().x(), source.bottom()),
                     QPointF(source.center().x(), kGroundY));

    double x = kSourceWidth;
    std::string node = circuit.rectifierNode;
    // Draws a node's dot on the line and its text under the ground rail. The brush is filled only
    // for the dot and cleared again, or the resistor boxes drawn later would be filled too.
    const auto nodeFigures = [&](double at, const std::string& name) {
        painter.setBrush(painter.pen().color());
        painter.drawEllipse(QPointF(at, kLineY), 3.0, 3.0);
        painter.setBrush(Qt::NoBrush);
        QStringList text{QString::fromStdString(nodeLabel(design, name))};
        // With a problem in the analysis, or a node it does not hold, only the label is written,
        // so no figures of a failed estimate appear.
        if (const NodeAnalysis* figures = analysis.node(name);
            figures != nullptr && analysis.problems.empty()) {
            text.append(
                tr("%1 В").arg(QString::fromStdString(formatNumber("%4.2f", figures->dcVoltage))));
            text.append(
                tr("%1 В p-p")
                    .arg(QString::fromStdString(formatNumber("%5.3f", figures->ripplePeakToPeak))));
            const NodeLoadValues load = nodeLoadValues(design, name);
            // A node that feeds no load gets no current line; 0.045 A is written as 45.0.
            if (load.quiescentCurrent > 0.0) {
                text.append(tr("%1 мА").arg(
                    QString::fromStdString(formatNumber("%.1f", load.quiescentCurrent * 1e3))));
            }
        }
        painter.drawText(QRectF(at + 4.0, kGroundY + 6.0, kNodeTextWidth, 70.0),
                         Qt::AlignLeft | Qt::AlignTop, text.join(QLatin1Char('\n')));
    };
    const std::vector<ChainElement>& chain = circuit.chain;
    // When the chain starts with a capacitor, that capacitor's slot shows the first node.
    // Otherwise no slot would show the rectifier's node, so it is drawn here.
    if (chain.empty() || isSeries(chain.front().kind)) {
        nodeFigures(x, node);
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const ChainElement& element = chain[i];
        const QString name = QString::fromStdString(element.name);
        const double width = slotWidth(chain, i);
        painter.setPen(line);
        painter.drawLine(QPointF(x, kGroundY), QPointF(x + width, kGroundY));
        if (isSeries(element.kind)) {
            // The body leaves a 25 lead on each side, so a slot of 110 holds a body of 60.
            const QRectF body(x + 25.0, kLineY - 10.0, width - 50.0, 20.0);
            painter.drawLine(QPointF(x, kLineY), QPointF(body.left(), kLineY));
            painter.drawLine(QPointF(body.right(), kLineY), QPointF(x + width, kLineY));
            if (element.kind == ElementKind::SeriesResistor) {
                painter.drawRect(body);
            } else {
                QPainterPath coil;
                const int turns = 4;
                const double turn = body.width() / turns;
                coil.moveTo(body.left(), kLineY);
                for (int t = 0; t < turns; ++t) {
                    // Each arc starts at the left end of its circle and sweeps clockwise over the
                    // top to the right end, where the next begins, so the path stays unbroken.
                    // Four turns in a body of 60 are 15 wide each.
                    coil.arcTo(QRectF(body.left() + t * turn, kLineY - turn / 2.0, turn, turn),
                               180.0, -180.0);
                }
                painter.drawPath(coil);
            }
            painter.drawText(QRectF(x, kLineY - 48.0, width, 34.0),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             tr("%1\n%2").arg(name, elementValue(element)));
            // The rectangle spans the name, the value and the body, from y 12 to 72, so a click on
            // the words counts as well.
            hits.push_back({name, QRectF(x, kLineY - 48.0, width, 60.0)});
            // The node lies at the right end of the slot. When a capacitor follows, nothing is
            // written here, because the last capacitor of that run shows the node.
            if (endsNode(chain, i)) {
                nodeFigures(x + width, element.node);
            }
        } else {
            // The centre comes from the plain shunt width, not the slot's, so the symbol stays 40
            // from the left edge even in a slot widened to 120.
            const double cx = x + kShuntWidth / 2.0;
            const double plateY = (kLineY + kGroundY) / 2.0;
            painter.drawLine(QPointF(x, kLineY), QPointF(x + width, kLineY));
            painter.drawLine(QPointF(cx, kLineY), QPointF(cx, plateY - 4.0));
            painter.drawLine(QPointF(cx - 14.0, plateY - 4.0), QPointF(cx + 14.0, plateY - 4.0));
            painter.drawLine(QPointF(cx - 14.0, plateY + 4.0), QPointF(cx + 14.0, plateY + 4.0));
            painter.drawLine(QPointF(cx, plateY + 4.0), QPointF(cx, kGroundY));
            painter.drawText(QRectF(cx + 16.0, plateY - 18.0, width, 36.0),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             tr("%1\n%2").arg(name, elementValue(element)));
            // Starts 4 below the line, so that the wire itself is not part of the capacitor's
            // area.
            hits.push_back({name, QRectF(x, kLineY + 4.0, kShuntWidth, kGroundY - kLineY - 4.0)});
            if (endsNode(chain, i)) {
                nodeFigures(cx, element.node);
            }
        }
        x += width;
    }
    // The slots drew the ground rail only from the source's width onwards; this joins it to the
    // source's own lead.
    painter.drawLine(QPointF(source.center().x(), kGroundY), QPointF(kSourceWidth, kGroundY));
    return hits;
}

}  // namespace kivet
