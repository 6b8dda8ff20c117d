// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kivet_app_qt.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "state/design_state.h"
#include "ui/help_dialog_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// Drives the application object through its real modal windows, once for the main window and once
// for help. Each test queues a callback with onNextModal, then makes the call or key press that
// opens the window. The callback runs inside the modal loop, copies what it sees into locals and
// closes the window, and the expectations run after control returns.
TEST(Application, InitInstanceRunsTheMainWindowModallyAndReturnsFalseWhenItCloses) {
    const DesignState defaults;
    bool sawWindow = false;
    QString shownTurns;
    QString shownVerdict;
    test::onNextModal([&](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        const auto* window = qobject_cast<CKivetDlg*>(modal);
        sawWindow = window != nullptr && window == theApp.mainWindow() && window->isModal();
        // The field texts are copied only once the window is active, and while it still exists:
        // mainWindow() is null again after InitInstance returns.
        if (QTest::qWaitFor([modal] { return modal->isActiveWindow(); }) && window != nullptr) {
            shownTurns = window->edit(1000)->text();
            shownVerdict = window->edit(1049)->text();
        }
        // Ends the modal run; without it InitInstance would not return to the test.
        modal->close();
    });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(theApp.mainWindow(), nullptr);
    // The window worked on the process record, whose defaults survive the refreshes.
    EXPECT_EQ(shownTurns, QStringLiteral("3000   "));
    EXPECT_EQ(shownVerdict, QString::fromUtf8(kVerdictOk));
    EXPECT_EQ(designState().capacitance, defaults.capacitance);
    EXPECT_EQ(designState().dcVoltage, 330.0f);
}

TEST(Application, F1OpensOneHelpWindowThatExplainsTheQuantitiesAndVerdicts) {
    DesignState state;
    CKivetDlg window(state);
    ASSERT_TRUE(test::activate(&window));
    HelpKey helpKey([] { theApp.OnHelp(); });

    QString title;
    QString help;
    bool nested = false;
    test::onNextModal(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<HelpDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            help = dialog->browser()->toPlainText();
            // F1 in the help window itself does not open another.
            QTest::keyClick(dialog->browser(), Qt::Key_F1);
            // Any other active modal widget at this point means the second F1 opened a window on
            // top.
            nested = QApplication::activeModalWidget() != dialog;
            dialog->close();
        },
        &window);
    // The key click returns only after the help window has closed, so title, help and nested are
    // already filled in below.
    QTest::keyClick(window.edit(1024), Qt::Key_F1);

    EXPECT_EQ(title, QStringLiteral("Справка"));
    EXPECT_FALSE(nested);
    for (const char* phrase :
         {"витков", "кв.см", "мкФ", "мА", "Гн", "Тл", "мВ", "Гц", kVerdictOk, kVerdictInputError,
          "отсечка тока", "уменьшите I1 или увеличьте Io, C, R, L"}) {
        EXPECT_TRUE(help.contains(QString::fromUtf8(phrase))) << phrase;
    }
}

}  // namespace
}  // namespace kivet
