// SPDX-License-Identifier: GPL-3.0-or-later
// The report's view of the late windows: in the module, beside the windows it reads.
#include "app/report_windows_qt.h"

#include <QCheckBox>

#include "simulation/simulation_report.h"
#include "simulation/simulation_runner_qt.h"
#include "simulation/simulation_window_qt.h"
#include "sweep/design_curves_window_qt.h"
#include "ui/language_qt.h"

namespace kivet {

// The runs the simulation window shows, in the order they run.
std::optional<ReportSimulation> simulationForReport(const QWidget* window) {
    // A null pointer and a widget of another class both come out of qobject_cast as null, so
    // either one gives the empty result. The null test has to stay first, since the other two
    // conditions go through the pointer.
    const auto* simulation = qobject_cast<const SimulationWindow*>(window);
    if (simulation == nullptr || !simulation->isVisible() || !simulation->hasRun()) {
        return std::nullopt;
    }
    // A run that does not exist and one that has not been measured both become null here. The
    // pointer handed out carries no share of ownership, so the run must stay held elsewhere while
    // it is in use.
    const auto measured = [&](SupplyRunKind kind) -> const SimulationRun* {
        const std::shared_ptr<const SimulationRun>& run = simulation->result(kind);
        return run && run->measured() ? run.get() : nullptr;
    };
    ReportSimulation report;
    SimulationReportInput input;
    input.record = simulation->runRecord();
    input.harmonicFrequency = simulation->runFrequency();
    // This order is the order of report.runs. A kind without a measured run is skipped, and its
    // pointer in `input` is then not assigned.
    for (const SupplyRunKind kind :
         {SupplyRunKind::Quiescent, SupplyRunKind::Harmonic, SupplyRunKind::NoLoad}) {
        const SimulationRun* run = measured(kind);
        if (run == nullptr) {
            continue;
        }
        // Points into the run instead of copying, so the run has to outlive the
        // buildSimulationReport call that reads `input`.
        const SupplyMeasurements* measurements = &run->measurements;
        switch (kind) {
            case SupplyRunKind::Quiescent:
                input.quiescent = measurements;
                break;
            case SupplyRunKind::Harmonic:
                input.harmonic = measurements;
                break;
            case SupplyRunKind::NoLoad:
                input.noLoad = measurements;
                break;
        }
        report.runs.push_back(
            {kind, run->voltageTime, run->outputVoltage, run->currentTime, run->chokeMilliamperes});
    }
    // hasRun() alone does not promise a measured run, so the result can still turn out empty at
    // this point.
    if (report.runs.empty()) {
        return std::nullopt;
    }
    report.table = buildSimulationReport(input);
    // Uses the same record and frequency that went into the table, so the described inputs and the
    // measured figures belong together.
    report.inputs = describeSimulatedInputs(input.record, input.harmonicFrequency);
    report.harmonicFrequency = input.harmonicFrequency;
    return report;
}

// The main window's design curves as the window plots them: the core's sweep of the record.
std::optional<ReportCurves> curvesForReport(const QWidget* window) {
    const auto* open = qobject_cast<const DesignCurvesWindow*>(window);
    if (open == nullptr || !open->isVisible() || open->curves().empty()) {
        return std::nullopt;
    }
    const int input = open->selectedInput();
    ReportCurves curves;
    const auto word = [](const char* russian) { return coreWord(russian).toStdString(); };
    // The table is taken as `auto` so that one body serves both input tables. When no id matches,
    // inputName stays as it was constructed.
    const auto named = [&](const auto& quantities) {
        for (const SweepQuantity& quantity : quantities) {
            if (quantity.id == input) {
                curves.inputName = sweepQuantityTitle(quantity, word);
            }
        }
    };
    // The selected id is looked up in the table of the window's own subject, not in both.
    if (open->subject() == CurvesSubject::Filter) {
        named(kFilterSweepInputs);
    } else {
        named(kChokeSweepInputs);
    }
    curves.logarithmic = open->logarithmicBox()->isChecked();
    for (const ChartCurve& shown : open->curves()) {
        curves.curves.push_back({shown.title.toStdString(), shown.x, shown.y});
    }
    return curves;
}

}  // namespace kivet
