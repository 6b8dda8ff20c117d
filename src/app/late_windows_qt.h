// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "report/report_input.h"
#include "simulation/simulation_settings.h"
#include "state/design_state.h"
#include "supply/supply_circuit.h"
#include "supply/supply_design.h"
#include "supply/synthesis_design.h"
#include "sweep/curves_settings.h"

class QWidget;

namespace kivet {

class CKivetDlg;
class SimulationRunner;

// The windows that need Qt Charts and the SVG library, the design curves and the simulation (and
// the power supply window beside them),
// live in a module of their own, kivet_late_windows, loaded when one of them first opens: the
// program neither maps nor relocates those libraries before. The module calls into the rest of
// kivet through the program, which exports it.

// What the module offers, through one table its entry point (kLateWindowsEntry, extern "C")
// returns. kLateWindowsVersion changes with the table's layout, so that a stale module left in
// the library folder is refused rather than called wrongly.
struct LateWindows {
    int version;
    // The design curves of `subject`, a child window of `owner`.
    QWidget* (*designCurves)(const DesignState& record, CurvesSubject subject, QWidget* owner);
    // The curves window follows `settings` and calls `changed` when the user changes them.
    void (*useCurvesSettings)(QWidget* curves, CurvesSettings& settings,
                              std::function<void()> changed);
    // The simulation window, a child window of `owner`, showing the runs of `runner`, which the
    // ratings window shares; `partRatings` runs when the user asks for the part ratings from it.
    QWidget* (*simulation)(DesignState& record, QWidget* owner, SimulationRunner* runner,
                           std::function<void()> partRatings);
    void (*useSimulationSettings)(QWidget* simulation, SimulationSettings& settings,
                                  std::function<void()> changed);
    // An SVG picture drawn at `size` (logical pixels; invalid: its own) and device pixel ratio.
    QPixmap (*renderSvg)(const QString& path, QSize size, qreal devicePixelRatio);
    // "Печать...": the print dialog over `window`, then the design report on the printer chosen;
    // with `toFile` set, the printer starts as a PDF printer writing there.
    void (*printReport)(CKivetDlg& window, const QString& toFile);
    // What the report takes of a simulation window (its measured runs, their table and traces)
    // and of a design curves window (the curves it plots); nothing while they have none.
    std::optional<ReportSimulation> (*simulationForReport)(const QWidget* simulation);
    std::optional<ReportCurves> (*curvesForReport)(const QWidget* curves);
    // The simulation panel of a whole supply (CircuitSimulationPanel), for embedding in the
    // window that edits the supply, running through `runner`; and the circuit it shows next.
    QWidget* (*circuitSimulationPanel)(SimulationRunner* runner, QWidget* parent);
    void (*setPanelCircuit)(QWidget* panel, const SupplyCircuit& circuit);
    // «Блок питания», a child window of `owner`, over the record for its main-window template;
    // its simulation tab runs through `runner`, the design's one.
    QWidget* (*supply)(DesignState& record, const RatingsDesign& ratings, QWidget* owner,
                       SimulationRunner* runner);
    // The supply window follows the design's `design` and calls `changed` when the user changes
    // it.
    void (*useSupplyDesign)(QWidget* supply, SupplyDesign& design, std::function<void()> changed);
    // The runs the supply window's simulation made of `circuit`, every node's voltage of each;
    // nothing when it has simulated none, or another circuit.
    std::vector<ReportSupplyRun> (*supplyRunsForReport)(const QWidget* supply,
                                                        const SupplyCircuit& circuit);
    // The supply window's design becomes a candidate's (its circuit, node names and rectifier
    // part), in one step of its undo stack.
    void (*applySupplyCandidate)(QWidget* supply, const SupplyDesign& candidate);
    // «Синтез блока питания», a child window of `owner`; `apply` takes the candidate the builder
    // applies.
    QWidget* (*synthesis)(QWidget* owner, std::function<void(const SupplyDesign&)> apply);
    // The synthesis window follows the design's `design` and calls `changed` when the user
    // changes it or a search ends.
    void (*useSynthesisDesign)(QWidget* synthesis, SynthesisDesign& design,
                               std::function<void()> changed);
};
inline constexpr int kLateWindowsVersion = 9;
inline constexpr char kLateWindowsEntry[] = "kivet_late_windows";

// The table of the module, loaded on the first call from the folder beside the program (the
// build tree) or from the library folder of the installation; or the table handed to
// useLateWindows. nullptr when the module cannot be loaded, and lateWindowsError() says why.
const LateWindows* lateWindows();
QString lateWindowsError();

// Programs that link the windows in (the tests and benchmarks) hand over their table instead.
void useLateWindows(const LateWindows& windows);

// Lets the template windows draw pictures through the module, loading it when first needed.
void offerLateSvgRenderer();

// The table of the windows linked into this program: the module's own, and the tests'.
const LateWindows& linkedLateWindows();

}  // namespace kivet
