// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design_report_qt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>

#include "app/late_windows_qt.h"
#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "kivet/version.h"
#include "ratings/element_ratings.h"
#include "ratings/part_ratings_window_qt.h"
#include "ratings/rating_check.h"
#include "report/report_painter_qt.h"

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

}  // namespace

std::optional<ReportSupply> reportSupply(const DesignState& record, const RatingsDesign& ratings,
                                         const SupplyDesign& design) {
    // A supply that follows the main window is the first page's circuit again: it earns pages of
    // its own only once the builder has asked something of it there.
    if (design.followsMainWindow && design.checks == SupplyChecks{}) {
        return std::nullopt;
    }
    ReportSupply supply{design, {}, {}};
    if (design.followsMainWindow) {
        // The chain is the record's as the window would draw it now, rated as the main window's
        // ratings rate the seed's parts.
        supply.design.circuit = supplyTemplate(SupplyTemplate::MainWindow, record,
                                               ratings.rectifier, halfWinding(ratings.ratings))
                                    .circuit;
        supply.ratings = seedElementRatings(ratings.ratings, supply.design.circuit);
    } else {
        supply.ratings = designRatings(supply.design);
    }
    return supply;
}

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
    // Those windows live in the late windows module, loaded once either has opened.
    if (const QWidget* simulation = window.simulationWindow(); simulation != nullptr) {
        input.simulation = lateWindows()->simulationForReport(simulation);
    }
    if (const QWidget* curves = window.designCurvesWindow(); curves != nullptr) {
        input.curves = lateWindows()->curvesForReport(curves);
    }
    input.supply = reportSupply(input.record, input.ratings, window.sections().supply);
    input.synthesis = reportSynthesis(window.sections().synthesis);
    // The supply's own simulation, when its window has run the chain the design holds now.
    if (const QWidget* supply = window.supplyWindow(); supply != nullptr && input.supply) {
        input.supply->runs =
            lateWindows()->supplyRunsForReport(supply, input.supply->design.circuit);
    }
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
