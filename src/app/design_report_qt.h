// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;

namespace kivet {

class CKivetDlg;

// How a window reaches the page. As itself, its texts stay text that a PDF reader finds; as a
// picture taken on the screen first, it looks on the page as it looks on the screen whatever
// the device's resolution, which is what a printer needs.
enum class WindowDrawing { AsItself, AsPicture };

// Paints the design report of `window`'s design on `device` (in the current language), on the
// page size and margins the device has: the program's version and the date, then the main
// window as it shows the design (the schematic, every input and result, the verdict), the
// choke design, the output impedance plot, the design curves and the simulation when their
// windows are open, and the part ratings when the design has any: the values entered, a table
// of every stress against its rating with the margin and the verdict, and the summary, as the
// ratings window words them. Returns false when the device cannot be painted on.
bool paintDesignReport(QPagedPaintDevice& device, CKivetDlg& window, WindowDrawing drawing);

// The report written to a PDF at `path`, A4. Returns an empty string, or what went wrong.
QString writeDesignReport(const QString& path, CKivetDlg& window);

// The report's title and creator, for the document properties of any device it is painted on.
QString reportTitle(const CKivetDlg& window);
// The report's page margins in millimetres.
QMarginsF reportPageMargins();

}  // namespace kivet
