// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "report/report_input.h"

class QWidget;

namespace kivet {

// What the design report takes of the late windows, from their results: the simulation window's
// measured runs with the table it shows of them, and the curves the design curves window plots.
// Nothing for a window that is hidden or has nothing to show. In the late windows module, behind
// its table (app/late_windows_qt.h).
std::optional<ReportSimulation> simulationForReport(const QWidget* window);
std::optional<ReportCurves> curvesForReport(const QWidget* window);

}  // namespace kivet
