// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the kivet_late_windows module behind the table of app/late_windows_qt.h.
#include <QPainter>
#include <QSvgRenderer>
#include <utility>

#include "app/late_windows_qt.h"
#include "app/report_printing_qt.h"
#include "app/report_windows_qt.h"
#include "simulation/circuit_simulation_panel_qt.h"
#include "simulation/simulation_window_qt.h"
#include "supply/supply_window_qt.h"
#include "supply/synthesis_window_qt.h"
#include "sweep/design_curves_window_qt.h"

namespace kivet {

namespace {

QWidget* designCurves(const DesignState& record, CurvesSubject subject, QWidget* owner) {
    return new DesignCurvesWindow(record, subject, owner);
}

void useCurvesSettings(QWidget* curves, CurvesSettings& settings, std::function<void()> changed) {
    static_cast<DesignCurvesWindow*>(curves)->useSettings(settings, std::move(changed));
}

QWidget* simulation(DesignState& record, QWidget* owner, SimulationRunner* runner,
                    std::function<void()> partRatings) {
    auto* window = new SimulationWindow(record, owner, runner);
    QObject::connect(window, &SimulationWindow::partRatingsRequested, window,
                     [partRatings = std::move(partRatings)] { partRatings(); });
    return window;
}

void useSimulationSettings(QWidget* window, SimulationSettings& settings,
                           std::function<void()> changed) {
    static_cast<SimulationWindow*>(window)->useSettings(settings, std::move(changed));
}

QWidget* supply(DesignState& record, const RatingsDesign& ratings, QWidget* owner) {
    return new SupplyWindow(record, ratings, owner);
}

void useSupplyDesign(QWidget* window, SupplyDesign& design, std::function<void()> changed) {
    static_cast<SupplyWindow*>(window)->useDesign(design, std::move(changed));
}

void applySupplyCircuit(QWidget* window, const SupplyCircuit& circuit) {
    static_cast<SupplyWindow*>(window)->applyCircuit(circuit);
}

QWidget* synthesis(QWidget* owner, std::function<bool()> engineBusy,
                   std::function<void(const SupplyCircuit&)> apply) {
    auto* window = new SynthesisWindow(std::move(engineBusy), owner);
    QObject::connect(window, &SynthesisWindow::applyRequested, window,
                     [apply = std::move(apply)](const SupplyCircuit& circuit) { apply(circuit); });
    return window;
}

QPixmap renderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    const QSize natural = size.isValid() ? size : renderer.defaultSize();
    QPixmap pixmap(natural * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(natural)));
    return pixmap;
}

QWidget* circuitSimulationPanel(SimulationRunner* runner, QWidget* parent) {
    return new CircuitSimulationPanel(runner, parent);
}

void setPanelCircuit(QWidget* panel, const SupplyCircuit& circuit) {
    static_cast<CircuitSimulationPanel*>(panel)->setCircuit(circuit);
}

constexpr LateWindows kLinked = {kLateWindowsVersion,
                                 &designCurves,
                                 &useCurvesSettings,
                                 &simulation,
                                 &useSimulationSettings,
                                 &renderSvg,
                                 &printReport,
                                 &simulationForReport,
                                 &curvesForReport,
                                 &circuitSimulationPanel,
                                 &setPanelCircuit,
                                 &supply,
                                 &useSupplyDesign,
                                 &applySupplyCircuit,
                                 &synthesis};

}  // namespace

const LateWindows& linkedLateWindows() {
    return kLinked;
}

}  // namespace kivet

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT const kivet::LateWindows* kivet_late_windows() {
    return &kivet::linkedLateWindows();
}
