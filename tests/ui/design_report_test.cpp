// SPDX-License-Identifier: GPL-3.0-or-later
// kivet --report on the start-up design: the PDF's text holds every input and result exactly as
// the main window shows them, and its pages render.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "project/project_io_qt.h"
#include "resources/dialog_template.h"
#include "ui/language_qt.h"

namespace kivet {
namespace {

QString run(const QString& program, const QStringList& arguments, int& status) {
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

TEST(DesignReport, HoldsEveryTextOfTheMainWindowAndRenders) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    useLanguage(Language::Russian);
    DesignState state;
    CKivetDlg window(state);
    const QString design = dir.filePath(QStringLiteral("start.kivet"));
    ASSERT_TRUE(saveKivetFile(design, state, window.sections().all()).ok);
    window.OnActivate();

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int status = 0;
    run(QStringLiteral(KIVET_BINARY),
        {QStringLiteral("--language"), QStringLiteral("ru"), QStringLiteral("--report"), pdf,
         design},
        status);
    ASSERT_EQ(status, 0);
    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, status);
    ASSERT_EQ(status, 0);
    int checked = 0;
    for (const ControlTemplate& control : mainDialogTemplate().controls) {
        if (control.kind != ControlKind::Edit) {
            continue;
        }
        const QString shown = window.edit(control.id)->text().trimmed();
        if (shown.isEmpty()) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(text.contains(shown)) << control.id << ": " << shown.toStdString();
    }
    EXPECT_GE(checked, 19);  // nine inputs and ten results
    EXPECT_TRUE(text.contains(QStringLiteral(KIVET_VERSION_STRING)));

    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf,
         dir.filePath(QStringLiteral("page"))},
        status);
    ASSERT_EQ(status, 0);
    const QStringList pages =
        QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_GT(QFile(dir.filePath(page)).size(), 1000) << page.toStdString();
    }
}

}  // namespace
}  // namespace kivet
