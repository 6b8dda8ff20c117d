// SPDX-License-Identifier: GPL-3.0-or-later
// What the report tests share: a main window over the default design in Russian with a folder
// for its files, and the programs that read a PDF back.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "app/main_window_qt.h"
#include "ratings/ratings_design.h"
#include "state/design_state.h"
#include "ui/language_qt.h"

namespace kivet::test {

// pdftotext and pdftoppm, which scripts/install-deps.sh installs.
inline bool havePdfTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Runs `program` headless to its end; its standard output, and its exit code in `status` (-1 when
// it did not end normally).
inline QString runProgram(const QString& program, const QStringList& arguments, int& status) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        status = -1;
        return {};
    }
    status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF, its lines as laid out on the page or, without `layout`, in reading order;
// empty when pdftotext fails.
inline QString pdfText(const QString& pdf, bool layout = false) {
    int status = 0;
    QStringList arguments{pdf, QStringLiteral("-")};
    if (layout) {
        arguments.prepend(QStringLiteral("-layout"));
    }
    const QString text = runProgram(QStringLiteral("pdftotext"), arguments, status);
    return status == 0 ? text : QString();
}

// The language is chosen before the window is made, as the program does.
struct RussianTexts {
    RussianTexts() { useLanguage(Language::Russian); }
};

// A main window over the default design with no part ratings (its document's own), and a scratch
// folder.
struct ReportScene : RussianTexts {
    ReportScene() = default;
    ReportScene(const ReportScene&) = delete;
    ReportScene& operator=(const ReportScene&) = delete;

    QTemporaryDir dir;
    DesignState state;
    CKivetDlg window{state};
};

}  // namespace kivet::test
