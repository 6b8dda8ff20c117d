// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

#include "report/report_input.h"

namespace kivet {

// The report's words, in the context they have always been translated in.
class DesignReport {
    Q_DECLARE_TR_FUNCTIONS(DesignReport)
};

class ReportPages;

inline QString fromCore(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The pages after the first, each of a window's subject (report_sections_qt.cpp).
void paintChokeSection(ReportPages& pages, const ReportInput& input);
void paintImpedanceSection(ReportPages& pages, const ReportInput& input);
void paintCurvesSection(ReportPages& pages, const ReportInput& input);
void paintSimulationSection(ReportPages& pages, const ReportInput& input);
void paintRatingsSection(ReportPages& pages, const ReportInput& input);

// The supply's pages: its schematic, nodes, stresses and assumptions (report_supply_qt.cpp),
// then its hum, mains corners, tolerances and switch-on (report_supply_checks_qt.cpp).
void paintSupplySection(ReportPages& pages, const ReportInput& input);
void paintSupplyChecksSection(ReportPages& pages, const ReportInput& input);
// The design search's page: its targets, the candidate chosen with its margins and the others,
// or what none could meet (report_synthesis_qt.cpp).
void paintSynthesisSection(ReportPages& pages, const ReportInput& input);
// A supply's schematic across the column, as the supply window draws it (report_supply_qt.cpp).
void paintSupplySchematic(ReportPages& pages, const SupplyDesign& design,
                          const SupplyAnalysis& analysis);
// The estimate's options as the supply window takes them: the first load's frequency.
AnalysisOptions supplyAnalysisOptions(const SupplyDesign& design);

// How the rectifier's model is simulated, named with its parameters.
QString modelText(const RectifierModel& model);

// The name of a simulation run, as the report words it.
QString reportRunName(SupplyRunKind kind, double harmonicFrequency);

}  // namespace kivet
