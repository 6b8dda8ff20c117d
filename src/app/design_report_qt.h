// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QString>

#include "report/report_input.h"

class QPagedPaintDevice;

namespace kivet {

class CKivetDlg;

// What the report of `window`'s design is painted from: the analysis and the choke design of
// its record, its ratings (as the ratings window checks them when it is open, with the stresses
// of its last simulation), the simulation window's measured runs and the design curves when
// those windows are open. Reads the windows' results, never their widgets.
ReportInput gatherReportInput(CKivetDlg& window);

// The supply's part of the report: a supply of its own, or one that follows the main window once
// the builder has entered checks of it; nothing else, so that a design of the main window alone
// reports as it always has. The ratings of a supply of its own are its parts' with no text yet.
std::optional<ReportSupply> reportSupply(const DesignState& record, const RatingsDesign& ratings,
                                         const SupplyDesign& design);

// Paints the design report of `window`'s design on `device` (in the current language), on the
// page size and margins the device has (report/report_painter_qt.h). Returns false when the
// device cannot be painted on.
bool paintDesignReport(QPagedPaintDevice& device, CKivetDlg& window);

// The report written to a PDF at `path`, A4. Returns an empty string, or what went wrong.
QString writeDesignReport(const QString& path, CKivetDlg& window);

// The report's title and creator, for the document properties of any device it is painted on.
QString reportTitle(const CKivetDlg& window);
// The report's page margins in millimetres.
QMarginsF reportPageMargins();

}  // namespace kivet
