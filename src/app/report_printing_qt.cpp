// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the design report: in the late windows module, since it alone needs Qt's print
// support.
#include "app/report_printing_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "app/design_report_qt.h"
#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "ui/language_qt.h"

namespace kivet {

namespace {

// Prints the design report through Qt's print support. One QPrinter goes through the whole run: it
// gets its page setup, the print dialog may change it, and the report is then painted on it, so
// the user's choices reach the output. A painting failure travels back as text and ends in an
// error box.
class DesignReport {
    Q_DECLARE_TR_FUNCTIONS(DesignReport)
};

}  // namespace

// Has to run before the dialog opens: a later call would overwrite the page size and margins
// chosen there.
void prepareReportPrinter(QPrinter& printer, const CKivetDlg& window) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(reportPageMargins(), QPageLayout::Millimeter);
    printer.setDocName(reportTitle(window));
    printer.setCreator(QStringLiteral("kivet " KIVET_VERSION_STRING));
}

// Returns an empty string on success, otherwise the translated message naming the PDF file or
// printer.
QString printDesignReport(QPrinter& printer, CKivetDlg& window) {
    if (!paintDesignReport(printer, window)) {
        const QString output = printer.outputFormat() == QPrinter::PdfFormat
                                   ? QDir::toNativeSeparators(printer.outputFileName())
                                   : printer.printerName();
        return DesignReport::tr("Не удалось напечатать отчёт на «%1».").arg(output);
    }
    return {};
}

void printReport(CKivetDlg& window, const QString& toFile) {
    QPrinter printer(QPrinter::HighResolution);
    prepareReportPrinter(printer, window);
    if (!toFile.isEmpty()) {
        // Set explicitly, so that a file name without the .pdf suffix still yields a PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(toFile);
    }
    useQtDialogTexts();
    // The main window's command, in its translation context.
    const QString title = QCoreApplication::translate("kivet::CKivetDlg", "Печать отчёта");
    QPrintDialog dialog(&printer, &window);
    dialog.setWindowTitle(title);
    // Cancelling leaves here before anything is painted.
    if (window.runNested(dialog) != QDialog::Accepted) {
        return;
    }
    const QString error = printDesignReport(printer, window);
    if (!error.isEmpty()) {
        window.showError(title, error);
    }
}

}  // namespace kivet
