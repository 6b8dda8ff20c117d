// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_impedance_panel_qt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "supply/circuit_analysis.h"
#include "supply/supply_texts_qt.h"
#include "ui/chart_canvas_qt.h"

namespace kivet {

namespace {

QIcon swatch(const QColor& color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

}  // namespace

SupplyImpedancePanel::SupplyImpedancePanel(QWidget* parent)
    : QWidget(parent),
      nodeList_(new QListWidget(this)),
      messageLabel_(new QLabel(this)),
      readoutLabel_(new QLabel(this)),
      resetViewButton_(new QPushButton(tr("Весь график"), this)),
      chart_(new ChartView(this)),
      redrawTimer_(new QTimer(this)) {
    chart_->setXAxis(tr("f, Гц"), ChartScale::Logarithmic);
    // One axis for every node: the nodes compare by height.
    chart_->setSharedYAxis(tr("|Z|, Ом"));
    chart_->setMinimumSize(420, 280);
    resetViewButton_->setAutoDefault(false);

    messageLabel_->setWordWrap(true);
    messageLabel_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    messageLabel_->hide();
    readoutLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readoutLabel_->setMinimumHeight(fontMetrics().height());

    nodeList_->setToolTip(
        tr("Отмеченные узлы показаны на графике; у каждого узла — его "
           "наибольший пик выходного сопротивления и его частота"));
    nodeList_->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("B+1: 0000 Ом, 00.00 Гц")));

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Узлы и их резонансы:"), this));
    side->addWidget(nodeList_, 1);
    side->addWidget(resetViewButton_);

    auto* plotColumn = new QVBoxLayout;
    plotColumn->addWidget(messageLabel_);
    plotColumn->addWidget(chart_, 1);
    plotColumn->addWidget(readoutLabel_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(side);
    layout->addLayout(plotColumn, 1);

    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(0);
    connect(redrawTimer_, &QTimer::timeout, this, [this] { redraw(); });
    connect(resetViewButton_, &QPushButton::clicked, chart_, &ChartView::resetView);
    connect(chart_, &ChartView::readoutChanged, readoutLabel_, [this](const QString& text) {
        readoutLabel_->setText(QString(text).replace(QLatin1Char('\n'), QStringLiteral("   ")));
    });
    connect(nodeList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_) {
            return;
        }
        showNode(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
}

SupplyImpedancePanel::~SupplyImpedancePanel() = default;

void SupplyImpedancePanel::setCircuit(const SupplyCircuit& circuit) {
    // The window hands its circuit over on every change of its design, a rename or a check's
    // entry as well: only a circuit of other values is analysed again.
    if (hasCircuit_ && circuit == circuit_) {
        return;
    }
    circuit_ = circuit;
    hasCircuit_ = true;
    scheduleRedraw();
}

void SupplyImpedancePanel::setNodeLabels(const std::map<std::string, std::string>& labels) {
    if (labels == labels_) {
        return;
    }
    labels_ = labels;
    // The curves already drawn are only named again; a redraw to come names them itself.
    if (!stale_ && !redrawTimer_->isActive()) {
        plot();
    }
}

void SupplyImpedancePanel::setAnalysisOptions(const AnalysisOptions& options) {
    if (options == options_) {
        return;
    }
    options_ = options;
    scheduleRedraw();
}

void SupplyImpedancePanel::scheduleRedraw() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    redrawTimer_->start();
}

void SupplyImpedancePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        redraw();
    }
}

void SupplyImpedancePanel::showNode(const QString& node, bool shown) {
    const auto at = std::find(hiddenNodes_.begin(), hiddenNodes_.end(), node);
    if (shown == (at == hiddenNodes_.end())) {
        return;
    }
    if (shown) {
        hiddenNodes_.erase(at);
    } else {
        hiddenNodes_.push_back(node);
    }
    scheduleRedraw();
}

bool SupplyImpedancePanel::nodeShown(const QString& node) const {
    return std::find(hiddenNodes_.begin(), hiddenNodes_.end(), node) == hiddenNodes_.end();
}

void SupplyImpedancePanel::redraw() {
    redrawTimer_->stop();
    stale_ = false;
    ++redrawCount_;
    impedances_.clear();
    QString message;
    if (hasCircuit_) {
        const SupplyAnalysis analysis = analyseSupply(circuit_, options_);
        if (!analysis.problems.empty()) {
            message = tr("Схема содержит ошибки: выходное сопротивление не рассчитано");
        } else if (analysis.nodes.empty()) {
            message = tr("Оценка для этой схемы не получена: выходное сопротивление не рассчитано");
        } else {
            impedances_ = nodeImpedances(analysis);
        }
    }
    messageLabel_->setText(message);
    messageLabel_->setVisible(!message.isEmpty());
    plot();
}

void SupplyImpedancePanel::plot() {
    curves_.clear();
    filling_ = true;
    const int keepRow = nodeList_->currentRow();
    nodeList_->clear();
    for (std::size_t i = 0; i < impedances_.size(); ++i) {
        const NodeImpedanceCurve& node = impedances_[i];
        // The id keeps the node's choice; the builder's name is what the list and legend show.
        const QString name = QString::fromStdString(node.node);
        const QString shown = nodeText(labels_, node.node);
        // The node's place in the chain: a node keeps its colour whichever others are shown.
        const QColor color = curveColor(i);
        // The highest resonance names the node: a rise towards DC is no frequency to avoid.
        std::optional<std::size_t> resonance;
        for (const std::size_t at : node.resonances) {
            if (!resonance || node.impedance[at] > node.impedance[*resonance]) {
                resonance = at;
            }
        }
        const QString peak = resonance ? tr("%1: %2 Ом на %3 Гц")
                                             .arg(shown, chartText(node.impedance[*resonance]),
                                                  chartText(node.frequency[*resonance]))
                                       : tr("%1: без резонанса").arg(shown);
        auto* item = new QListWidgetItem(swatch(color), peak, nodeList_);
        item->setData(Qt::UserRole, name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(nodeShown(name) ? Qt::Checked : Qt::Unchecked);
        if (!nodeShown(name)) {
            continue;
        }
        ChartCurve curve;
        // The legend and the read-out name the node; the shared axis says what is plotted.
        curve.title = shown;
        curve.color = color;
        // |Z| spans decades between a resonance and the band's end.
        curve.yScale = ChartScale::Logarithmic;
        curve.x = node.frequency;
        curve.y = node.impedance;
        if (resonance) {
            curve.markerX = node.frequency[*resonance];
            curve.markerY = node.impedance[*resonance];
        }
        curves_.push_back(std::move(curve));
    }
    if (keepRow >= 0 && keepRow < nodeList_->count()) {
        nodeList_->setCurrentRow(keepRow);
    }
    filling_ = false;
    // A zoom survives the redraw: the user who zoomed in on a resonance and types a value wants
    // to see that stretch change.
    const std::pair<double, double> view = chart_->xRange();
    const bool zoomed = fittedView_ && view != *fittedView_;
    chart_->setCurves(curves_);
    fittedView_ = chart_->xRange();
    if (zoomed) {
        chart_->setXRange(view.first, view.second);
    }
}

}  // namespace kivet
