// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of the kivet_late_windows module behind the table of app/late_windows_qt.h.
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/late_windows_qt.h"
#include "app/report_printing_qt.h"
#include "app/report_windows_qt.h"
#include "simulation/circuit_simulation_panel_qt.h"
#include "simulation/simulation_window_qt.h"
#include "supply/circuit_netlist.h"
#include "supply/circuit_stresses.h"
#include "supply/spice_run.h"
#include "supply/supply_impedance_panel_qt.h"
#include "supply/supply_window_qt.h"
#include "supply/synthesis_window_qt.h"
#include "sweep/design_curves_window_qt.h"
#include "sweep/supply_curves_panel_qt.h"

namespace kivet {

namespace {

// The functions in this namespace fill the kLinked table at its end, which is how the program
// reaches the module's window classes without naming them. Windows cross that boundary as plain
// QWidget pointers: one function makes a window under the owner it is given, and its partners cast
// the pointer back with an unchecked static_cast. A partner must therefore get a widget from its
// own maker, as passing another window's pointer is undefined behaviour.
QWidget* designCurves(const DesignState& record, CurvesSubject subject, QWidget* owner) {
    return new DesignCurvesWindow(record, subject, owner);
}

// The main window calls this when it makes its curves window and again after each project load, so
// useSettings has to accept repeated calls. Curves opened from the choke dialog never get here.
void useCurvesSettings(QWidget* curves, CurvesSettings& settings, std::function<void()> changed) {
    static_cast<DesignCurvesWindow*>(curves)->useSettings(settings, std::move(changed));
}

QWidget* simulation(DesignState& record, QWidget* owner, SimulationRunner* runner,
                    std::function<void()> partRatings) {
    auto* window = new SimulationWindow(record, owner, runner);
    // The window is also the connection's context, so the callback goes away with it. The callback
    // is invoked unchecked, and an empty std::function would throw.
    QObject::connect(window, &SimulationWindow::partRatingsRequested, window,
                     [partRatings = std::move(partRatings)] { partRatings(); });
    return window;
}

void useSimulationSettings(QWidget* window, SimulationSettings& settings,
                           std::function<void()> changed) {
    static_cast<SimulationWindow*>(window)->useSettings(settings, std::move(changed));
}

// The supply window with the tabs of the subsystems below it, each following the design's
// circuit: the simulation (on request, through the design's one runner), the output impedance
// and the design curves (once idle after an edit). A simulation's stresses reach the window's
// ratings.
QWidget* supply(DesignState& record, const RatingsDesign& ratings, QWidget* owner,
                SimulationRunner* runner) {
    auto* window = new SupplyWindow(record, ratings, owner);
    auto* simulation = new CircuitSimulationPanel(runner, window);
    simulation->setObjectName(QStringLiteral("supply.simulation"));
    auto* impedance = new SupplyImpedancePanel(window);
    impedance->setObjectName(QStringLiteral("supply.impedance"));
    auto* curves = new SupplyCurvesPanel(window);
    curves->setObjectName(QStringLiteral("supply.curves"));
    window->addPanel(simulation, SupplyWindow::tr("Моделирование"));
    window->addPanel(impedance, SupplyWindow::tr("Выходное сопротивление"));
    window->addPanel(curves, SupplyWindow::tr("Графики"));
    // Shared because connect keeps its own copy of follow: the direct call below and the later
    // signals must compare against the same last frequency.
    auto runFrequency = std::make_shared<double>(0.0);
    const auto follow = [window, simulation, impedance, curves, runFrequency] {
        const SupplyCircuit& circuit = window->design().circuit;
        const AnalysisOptions& options = window->analysisOptions();
        // Run options are passed on only when the frequency differs from the last one. With 100,
        // the first call sees 0.0 and sets it; an edit that leaves 100 alone skips this step.
        if (*runFrequency != options.harmonicFrequency) {
            *runFrequency = options.harmonicFrequency;
            simulation->setRunOptions(options.harmonicFrequency, kDefaultStopTime);
        }
        simulation->setCircuit(circuit);
        impedance->setAnalysisOptions(options);
        impedance->setCircuit(circuit);
        curves->setAnalysisOptions(options);
        curves->setCircuit(circuit);
        // Built afresh on each change, so a node that has left the chain keeps no old label.
        std::map<std::string, std::string> labels;
        for (const std::string& node : chainNodes(circuit)) {
            labels[node] = nodeLabel(window->design(), node);
        }
        simulation->setNodeLabels(labels);
        impedance->setNodeLabels(labels);
        curves->setNodeLabels(labels);
    };
    QObject::connect(window, &SupplyWindow::designChanged, window, follow);
    // The signal reports later changes only; this call gives the panels the circuit the window
    // opens with.
    follow();
    QObject::connect(
        simulation, &CircuitSimulationPanel::simulationFinished, window, [window, simulation] {
            // The stresses are computed from and handed over with the circuit that ran, since the
            // window's own may have been edited during the run.
            const auto& ran = simulation->ranRequest();
            std::vector<CircuitMeasurements> measured;
            for (const auto& run : simulation->runs()) {
                if (run->measured()) {
                    measured.push_back(run->measurements);
                }
            }
            // With no measured run the window is not called at all.
            if (ran != nullptr && !measured.empty()) {
                window->setSimulatedStresses(ran->circuit, circuitStresses(ran->circuit, measured));
            }
        });
    return window;
}

void useSupplyDesign(QWidget* window, SupplyDesign& design, std::function<void()> changed) {
    static_cast<SupplyWindow*>(window)->useDesign(design, std::move(changed));
}

void applySupplyCandidate(QWidget* window, const SupplyDesign& candidate) {
    static_cast<SupplyWindow*>(window)->applyCandidate(candidate);
}

QWidget* synthesis(QWidget* owner, std::function<void(const SupplyDesign&)> apply) {
    auto* window = new SynthesisWindow(owner);
    QObject::connect(
        window, &SynthesisWindow::applyRequested, window,
        [apply = std::move(apply)](const SupplyDesign& candidate) { apply(candidate); });
    return window;
}

void useSynthesisDesign(QWidget* window, SynthesisDesign& design, std::function<void()> changed) {
    static_cast<SynthesisWindow*>(window)->useDesign(design, std::move(changed));
}

QPixmap renderSvg(const QString& path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // A default QSize is invalid and selects the picture's own size; 0 by 0 counts as valid and
    // yields a null pixmap.
    const QSize natural = size.isValid() ? size : renderer.defaultSize();
    // The pixmap is allocated in device pixels: 100 by 50 at ratio 2 makes 200 by 100. With the
    // ratio set before painting starts, the painter works in logical units, so the 100 by 50
    // target below fills it.
    QPixmap pixmap(natural * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined until filled, and the SVG may not cover all of it.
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

std::vector<ReportSupplyRun> supplyRunsForReport(const QWidget* supply,
                                                 const SupplyCircuit& circuit) {
    std::vector<ReportSupplyRun> runs;
    // Found by type at any depth, so it does not matter which tab container holds the panel.
    const auto* panel = supply->findChild<const CircuitSimulationPanel*>();
    // Runs of a circuit edited since would misreport the present one, so they give an empty
    // result.
    if (panel == nullptr || !panel->ranRequest() || !(panel->ranRequest()->circuit == circuit)) {
        return runs;
    }
    const std::vector<std::string> nodes = chainNodes(circuit);
    for (const std::shared_ptr<const CircuitRun>& run : panel->runs()) {
        if (!run || !run->measured()) {
            continue;
        }
        // The reference stays valid only until the next emplace_back, which comes in a later
        // iteration.
        ReportSupplyRun& report = runs.emplace_back();
        report.kind = run->request.kind;
        report.harmonicFrequency = run->request.harmonicFrequency;
        // Looping over nodes first gives every run the chain's node order, whatever the order of
        // its traces; a node without a matching trace is left out.
        for (const std::string& node : nodes) {
            const SavedVector voltage = nodeVoltage(node);
            for (const CircuitTrace& trace : run->traces) {
                if (trace.vector == voltage) {
                    report.nodes.push_back({node, trace.time, trace.values});
                }
            }
        }
    }
    return runs;
}

// Entries are matched to the fields of LateWindows by position. One left off the end would still
// compile, as a null pointer.
constexpr LateWindows kLinked = {kLateWindowsVersion,    &designCurves,
                                 &useCurvesSettings,     &simulation,
                                 &useSimulationSettings, &renderSvg,
                                 &printReport,           &simulationForReport,
                                 &curvesForReport,       &circuitSimulationPanel,
                                 &setPanelCircuit,       &supply,
                                 &useSupplyDesign,       &supplyRunsForReport,
                                 &applySupplyCandidate,  &synthesis,
                                 &useSynthesisDesign};

}  // namespace

const LateWindows& linkedLateWindows() {
    return kLinked;
}

}  // namespace kivet

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT const kivet::LateWindows* kivet_late_windows() {
    // The table has static storage, so its address holds as long as the module stays loaded. The
    // loader reads the version through it before using any entry.
    return &kivet::linkedLateWindows();
}
