// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_report_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>

#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "kivet/version.h"
#include "ratings/part_ratings_window_qt.h"
#include "report/report_painter_qt.h"
#include "simulation/simulation_runner_qt.h"
#include "simulation/simulation_window_qt.h"
#include "sweep/design_curves_window_qt.h"
#include "ui/language_qt.h"

namespace kivet {

namespace {

class DesignReport {
    Q_DECLARE_TR_FUNCTIONS(DesignReport)
};

const QMarginsF kPageMargins(15, 15, 15, 15);

// A text typed wrong counts: the report lists it.
bool hasRatings(const RatingsDesign& design) {
    return std::any_of(ratingTable().begin(), ratingTable().end(), [&](const RatingInfo& info) {
        return !design.ratings.text(info.id).empty();
    });
}

// The runs the simulation window shows, in the order they run.
std::optional<ReportSimulation> simulationOf(const CKivetDlg& window) {
    // The window comes from the late windows module, whose meta-object the program lacks: its
    // inline accessors are all the report uses of it.
    const auto* simulation = static_cast<const SimulationWindow*>(window.simulationWindow());
    if (simulation == nullptr || !simulation->isVisible() || !simulation->hasRun()) {
        return std::nullopt;
    }
    const auto measured = [&](SupplyRunKind kind) -> const SimulationRun* {
        const std::shared_ptr<const SimulationRun>& run = simulation->result(kind);
        return run && run->measured() ? run.get() : nullptr;
    };
    ReportSimulation report;
    SimulationReportInput input;
    input.record = simulation->runRecord();
    input.harmonicFrequency = simulation->runFrequency();
    for (const SupplyRunKind kind :
         {SupplyRunKind::Quiescent, SupplyRunKind::Harmonic, SupplyRunKind::NoLoad}) {
        const SimulationRun* run = measured(kind);
        if (run == nullptr) {
            continue;
        }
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
    if (report.runs.empty()) {
        return std::nullopt;
    }
    report.table = buildSimulationReport(input);
    report.inputs = describeSimulatedInputs(input.record, input.harmonicFrequency);
    report.harmonicFrequency = input.harmonicFrequency;
    return report;
}

// The main window's design curves as the window plots them: the core's sweep of the record.
std::optional<ReportCurves> curvesOf(const CKivetDlg& window) {
    if (window.designCurvesWindow() == nullptr || !window.designCurvesWindow()->isVisible()) {
        return std::nullopt;
    }
    // Like the simulation window, from the module: inline accessors and Qt's own widgets only.
    const auto* open = static_cast<const DesignCurvesWindow*>(window.designCurvesWindow());
    if (open->curves().empty()) {
        return std::nullopt;
    }
    const int input = open->inputBox()->currentData().toInt();
    ReportCurves curves;
    const auto word = [](const char* russian) { return coreWord(russian).toStdString(); };
    const auto named = [&](const auto& quantities) {
        for (const SweepQuantity& quantity : quantities) {
            if (quantity.id == input) {
                curves.inputName = sweepQuantityTitle(quantity, word);
            }
        }
    };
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

}  // namespace

ReportInput gatherReportInput(CKivetDlg& window) {
    ReportInput input;
    input.designName = window.designName().toStdString();
    input.version = KIVET_VERSION_STRING;
    // The date as numbers in ISO form, alike in every language and locale.
    input.date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // A copy: the report analyses and designs the choke as the windows would, and the
    // record stays as it is.
    input.record = window.state();
    input.analysis = analyseFilterNumbers(input.record);
    computeChokeDesign(input.record);
    input.ratings = window.sections().ratings;
    input.ratingsEntered = hasRatings(input.ratings);
    // The open ratings window holds the stresses of its last simulation too.
    if (const PartRatingsWindow* ratings = window.partRatingsWindow(); ratings != nullptr) {
        input.ratingReport = ratings->report();
    } else {
        input.ratingReport = checkRatings(input.record, input.ratings.ratings, nullptr);
    }
    input.simulation = simulationOf(window);
    input.curves = curvesOf(window);
    return input;
}

bool paintDesignReport(QPagedPaintDevice& device, CKivetDlg& window) {
    return paintReport(device, gatherReportInput(window));
}

QString writeDesignReport(const QString& path, CKivetDlg& window) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(reportTitle(window));
    writer.setCreator(QStringLiteral("kivet " KIVET_VERSION_STRING));
    if (!paintDesignReport(writer, window)) {
        return DesignReport::tr("Не удалось записать отчёт в файл «%1».")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }
    return {};
}

QString reportTitle(const CKivetDlg& window) {
    return reportTitle(window.designName().toStdString());
}

QMarginsF reportPageMargins() {
    return kPageMargins;
}

}  // namespace kivet
