// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the design report: the printed pages are the report's, with their tables, schematic
// and plots drawn on them (not blank), and the print dialog opens from the window menu and prints
// nothing when cancelled.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "app/design_report_qt.h"
#include "app/main_window_qt.h"
#include "app/report_printing_qt.h"
#include "ratings/ratings_design.h"
#include "report_test_support.h"
#include "ui/language_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// The share of each page of `pdf` that is not white, rendered in grey at a low resolution.
std::vector<double> inkOfPages(const QString& pdf, const QTemporaryDir& dir) {
    const QString prefix = dir.filePath(QFileInfo(pdf).completeBaseName());
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"),
                                              QStringLiteral("30"), pdf, prefix});
    if (!render.waitForFinished(120000) || render.exitCode() != 0) {
        return {};
    }
    std::vector<double> ink;
    const QStringList pages =
        QDir(dir.path())
            .entryList({QFileInfo(pdf).completeBaseName() + QStringLiteral("-*.pgm")}, QDir::Files,
                       QDir::Name);
    for (const QString& page : pages) {
        const QImage image(dir.filePath(page));
        qsizetype dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 224) {
                    ++dark;
                }
            }
        }
        ink.push_back(static_cast<double>(dark) /
                      (static_cast<double>(image.width()) * image.height()));
    }
    return ink;
}

// The printed pages are the written report's, each with as much drawn on it: a page whose
// drawing reached the printer blank would be nearly white.
TEST(ReportPrinting, PrintsTheReportsPagesWithTheirDrawings) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    QTemporaryDir& dir = scene.dir;
    CKivetDlg& window = scene.window;
    window.sections().ratings.ratings[RatingId::CapacitorVoltage] = 450.0;
    window.OnActivate();
    const QString written = dir.filePath(QStringLiteral("written.pdf"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const QString writeError = writeDesignReport(written, window);
    QPrinter printer(QPrinter::HighResolution);
    prepareReportPrinter(printer, window);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    const QString printError = printDesignReport(printer, window);
    window.sections().ratings = RatingsDesign{};
    ASSERT_EQ(writeError, QString());
    ASSERT_EQ(printError, QString());

    const std::vector<double> writtenInk = inkOfPages(written, dir);
    const std::vector<double> printedInk = inkOfPages(printed, dir);
    ASSERT_GE(writtenInk.size(), 2U);
    ASSERT_EQ(printedInk.size(), writtenInk.size());
    for (std::size_t page = 0; page < writtenInk.size(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_GT(printedInk[page], 0.8 * writtenInk[page]);
        EXPECT_LT(printedInk[page], 1.5 * writtenInk[page]);
    }
    // The headings and the ratings stay text.
    const QString text = test::pdfText(printed);
    EXPECT_TRUE(text.contains(QStringLiteral("Отчёт о расчёте: Без имени")));
    EXPECT_TRUE(text.contains(QStringLiteral("Наибольшее напряжение конденсатора, В")));
    EXPECT_TRUE(text.contains(QStringLiteral("превышено")));
}

// An output that cannot be written gives one message naming it, for the PDF and the printer.
TEST(ReportPrinting, AnUnwritableOutputIsReported) {
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    QTemporaryDir& dir = scene.dir;
    CKivetDlg& window = scene.window;
    const QString missing =
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("no such folder/report.pdf")));
    const QString written = writeDesignReport(missing, window);
    EXPECT_TRUE(written.contains(missing)) << written.toStdString();
    QPrinter printer(QPrinter::HighResolution);
    prepareReportPrinter(printer, window);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(missing);
    const QString printed = printDesignReport(printer, window);
    EXPECT_TRUE(printed.contains(missing)) << printed.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

#ifndef Q_OS_WIN
// "Печать..." chosen in the window menu with the keyboard opens the print dialog: Escape prints
// nothing, Enter prints the report to the output the dialog shows (here a file).
TEST(ReportPrinting, TheMenuOpensThePrintDialog) {
    if (!test::havePdfTools()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    test::ReportScene scene;
    ASSERT_TRUE(scene.dir.isValid());
    QTemporaryDir& dir = scene.dir;
    CKivetDlg& window = scene.window;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    window.setPrintFile(printed);
    window.move(40, 40);

    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(answer == Qt::Key_Escape ? "Escape" : "Return");
        ASSERT_TRUE(test::activate(&window));
        bool menuShown = false;
        QString dialogTitle;
        test::onNextPopup([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            menuShown = menu == window.windowMenu();
            if (!menuShown) {
                if (popup != nullptr) {
                    popup->close();
                }
                return;
            }
            for (int step = 0; step < 20 && menu->activeAction() != window.printAction(); ++step) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            test::onNextModal([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                    dialogTitle = dialog->windowTitle();
                    // Where a user's key goes: the dialog's field that has the focus.
                    test::activate(dialog);
                    QWidget* focus = dialog->focusWidget();
                    QTest::keyClick(focus != nullptr ? focus : dialog, answer);
                }
            });
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(window.windowHandle(), Qt::Key_Space, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogTitle.isEmpty(); }));
        ASSERT_TRUE(menuShown);
        EXPECT_EQ(dialogTitle, QStringLiteral("Печать отчёта"));
        // The main window is itself a modal dialog.
        ASSERT_TRUE(QTest::qWaitFor([] {
            return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) == nullptr;
        }));
        if (answer == Qt::Key_Escape) {
            EXPECT_FALSE(QFile::exists(printed));
        } else {
            ASSERT_TRUE(QFile::exists(printed));
            EXPECT_TRUE(
                test::pdfText(printed).contains(QStringLiteral("Отчёт о расчёте: Без имени")));
            EXPECT_GE(inkOfPages(printed, dir).size(), 2U);
        }
    }
}
#endif

}  // namespace
}  // namespace kivet
