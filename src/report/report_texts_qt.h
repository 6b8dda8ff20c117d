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

// The name of a simulation run, as the report words it.
QString reportRunName(SupplyRunKind kind, double harmonicFrequency);

}  // namespace kivet
