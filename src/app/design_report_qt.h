// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kivet {

class CKivetDlg;

// Writes the design report of `window`'s design to a PDF at `path` (A4, in the current
// language): the program's version and the date, then the main window as it shows the design
// (the schematic, every input and result, the verdict), the choke design, the output impedance
// plot, and the design curves and the simulation when their windows are open. Each window is
// drawn as itself, so that the report holds exactly the texts the windows show. Returns an empty
// string, or what went wrong.
QString writeDesignReport(const QString& path, CKivetDlg& window);

}  // namespace kivet
