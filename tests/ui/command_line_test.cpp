// SPDX-License-Identifier: GPL-3.0-or-later
// kivet started with a project file, a project dropped on the main window, and the options
// that answer on the terminal.

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/kivet_app_qt.h"
#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "kivet/version.h"
#include "project/project_file.h"
#include "state/design_state.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// A design other than the start values in every input the main window shows.
DesignState otherDesign() {
    DesignState design;
    design.turns = 2500;
    design.voltage = 300.0f;
    design.inductance = 5.0f;
    design.capacitance = 0.0001f;
    return design;
}

// Each test gets its own temporary directory for project files. A test builds the bytes with
// image(), puts them on disk with write() and passes the returned path to runWith().
class StartWithFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // EXPECT is used because ASSERT macros need a function returning void. The local QFile closes
    // on return, so the bytes are on disk before a caller uses the path.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The QByteArray constructor copies the encoded bytes, so the result outlives the local
    // `bytes`.
    static QByteArray image(const DesignState& design) {
        const ProjectBytes bytes = encodeProject(design);
        return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
    }

    // Runs the application's main window on `path` the way `kivet path` does, and hands the
    // window to `inspect` once it has settled; closes it afterwards.
    void runWith(const QString& path, const std::function<void(CKivetDlg&)>& inspect) {
        CKivetApp app;
        app.setStartupFile(path);
        // Stays false if no main window is shown, so a run in which `inspect` never executed
        // cannot pass silently.
        bool ran = false;
        // The error box of a refused file may already be up over the window when this runs.
        test::onNextShown([&app] { return app.mainWindow(); },
                          [&](QWidget* shown) {
                              auto* window = qobject_cast<CKivetDlg*>(shown);
                              ran = window != nullptr;
                              if (window != nullptr) {
                                  inspect(*window);
                                  window->close();
                              }
                          });
        // The hook above has to be registered first: the window is shown, inspected and closed
        // before InitInstance() returns.
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(ran);
    }

    QTemporaryDir dir_;
};

TEST_F(StartWithFile, AValidProjectShowsItsInputsAndResults) {
    DesignState expected = otherDesign();
    const QString path = write(QStringLiteral("other.mrv"), image(expected));
    // Runs after the file is written: the analysis takes the design by non-const reference, and
    // the file should hold the design as it was before. `expected` then carries results to compare
    // with the application's.
    analyseFilter(expected);
    runWith(path, [&](CKivetDlg& window) {
        // The field text includes its padding spaces, so the comparison must too. Once the voltage
        // shows, the other fields are read without waiting.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window.edit(kVoltageEdit)->text() == QStringLiteral(" 300.00  "); }));
        EXPECT_EQ(window.edit(kTurnsEdit)->text().toStdString(), "2500   ");
        // The record holds farads and the field shows microfarads: 0.0001 F reads as 100.00.
        EXPECT_EQ(window.edit(kCapacitanceEdit)->text().toStdString(), " 100.00  ");
        // A copy, so that analysing it here leaves the application's record as the window left it.
        DesignState shown = designState();
        for (const ControlText& output : analyseFilter(shown)) {
            EXPECT_EQ(window.edit(output.controlId)->text().toStdString(), output.text);
        }
        EXPECT_EQ(designState().dcVoltage, expected.dcVoltage);
    });
}

TEST_F(StartWithFile, AMissingOrShortFileShowsTheErrorBoxThenTheDefaultDesign) {
    // The first path is never created; the second file holds only the first 100 bytes of a valid
    // image.
    const QString cases[] = {dir_.filePath(QStringLiteral("missing.mrv")),
                             write(QStringLiteral("short.mrv"), image(otherDesign()).left(100))};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        // The record is shared by the whole process, so a design loaded by an earlier test or case
        // would otherwise still be in it.
        designState() = DesignState{};
        QString message;
        runWith(path, [&](CKivetDlg& window) {
            test::onNextModal(
                [&](QWidget* box) {
                    if (auto* messageBox = qobject_cast<QMessageBox*>(box)) {
                        message = messageBox->text();
                        EXPECT_EQ(messageBox->icon(), QMessageBox::Critical);
                    }
                    // Any box is closed, even one that is not a QMessageBox, because a modal box
                    // left open would keep blocking the window.
                    if (box != nullptr) {
                        box->close();
                    }
                },
                &window);
            // Waiting runs the event loop, which lets the hook fire; a non-empty message shows
            // that it met the box.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }));
            // The main window becomes the active modal widget again only once the box is gone; the
            // fields are read after that.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &window; }));
            EXPECT_EQ(window.edit(kTurnsEdit)->text().toStdString(), "3000   ");
            EXPECT_EQ(window.edit(kVoltageEdit)->text().toStdString(), " 400.00  ");
        });
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_EQ(designState().voltage, 400.0f);
    }
}

TEST_F(StartWithFile, AProjectDroppedOnTheWindowOpensAndOtherDropsAreRefused) {
    // This window works on a local record, not on designState(), so the checks below read `state`.
    DesignState state;
    CKivetDlg window(state);
    ASSERT_TRUE(test::activate(&window));
    // The upper-case extension checks that the match ignores case.
    const QString project = write(QStringLiteral("dropped.MRV"), image(otherDesign()));
    const QString text = write(QStringLiteral("notes.txt"), "notes");

    // Follows the order of a real drag: the drop is sent only if the enter event was accepted.
    // False therefore means a refusal at either step.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(200, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    };

    // In order: another extension, two projects at once, a URL that is not a local file, and no
    // URL at all.
    const QList<QUrl> refused[] = {
        {QUrl::fromLocalFile(text)},
        {QUrl::fromLocalFile(project), QUrl::fromLocalFile(project)},
        {QUrl(QStringLiteral("https://example.org/design.mrv"))},
        {},
    };
    for (const QList<QUrl>& urls : refused) {
        EXPECT_FALSE(drop(urls));
    }
    // Lets queued work run first, so that a load started by a refused drop would show up in the
    // voltage, which must still be the default 400.
    test::flushEvents();
    EXPECT_EQ(state.voltage, 400.0f);

    EXPECT_TRUE(drop({QUrl::fromLocalFile(project)}));
    // Accepting the drop does not have to mean the project is loaded yet, so the record is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.voltage == 300.0f; }));
    EXPECT_EQ(window.edit(kVoltageEdit)->text().toStdString(), " 300.00  ");
    EXPECT_EQ(window.edit(kTurnsEdit)->text().toStdString(), "2500   ");
}

TEST(CommandLine, VersionAndHelpAnswerWithoutADisplay) {
    QProcess kivet;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A platform plugin chosen here, such as offscreen, would let a GUI start without a display
    // and hide a dependence on one.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    kivet.setProcessEnvironment(environment);

    kivet.start(QStringLiteral(KIVET_BINARY), {QStringLiteral("--version")});
    ASSERT_TRUE(kivet.waitForFinished(10000));
    EXPECT_EQ(kivet.exitCode(), 0);
    EXPECT_EQ(kivet.readAllStandardOutput(), QByteArray("kivet " KIVET_VERSION_STRING "\n"));

    // The same QProcess can start again because the first run has finished; it keeps the stripped
    // environment.
    kivet.start(QStringLiteral(KIVET_BINARY), {QStringLiteral("--help")});
    ASSERT_TRUE(kivet.waitForFinished(10000));
    EXPECT_EQ(kivet.exitCode(), 0);
    EXPECT_TRUE(kivet.readAllStandardOutput().contains("[file]"));
}

}  // namespace
}  // namespace kivet
