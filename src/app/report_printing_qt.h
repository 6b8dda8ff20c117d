// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPrinter;

namespace kivet {

class CKivetDlg;

// A printer set up for the report: A4 with the report's margins and its title, which the print
// dialog may then change.
void prepareReportPrinter(QPrinter& printer, const CKivetDlg& window);

// The report's pages on the printer the print dialog chose. Returns an empty string, or what
// went wrong.
QString printDesignReport(QPrinter& printer, CKivetDlg& window);

// The print dialog over `window`, then the report on the printer chosen, or a message of what
// went wrong; with `toFile` set, the printer starts as a PDF printer writing there.
void printReport(CKivetDlg& window, const QString& toFile);

}  // namespace kivet
