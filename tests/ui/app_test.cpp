// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kivet_app_qt.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <string>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "project/design_document_qt.h"
#include "state/design_state.h"
#include "ui/help_dialog_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// Runs the application object and its help through real windows, and checks the help's promises
// against the filter analysis. The two window tests register a handler before the step that opens
// a modal window: that step returns only once the handler has closed the window, so the handler
// copies out what the later checks compare. The verdict test opens no window and pairs sentences
// of the help with results of the analysis. The first test works on the process-wide record, the
// others on a record of their own.
TEST(Application, InitInstanceRunsTheMainWindowModallyAndReturnsFalseWhenItCloses) {
    const DesignState defaults;
    bool sawWindow = false;
    QString shownTurns;
    QString shownVerdict;
    test::onNextModal([&](QWidget* modal) {
        // A failed assertion here leaves only the handler, not the test; sawWindow then stays
        // false and fails the check below.
        ASSERT_NE(modal, nullptr);
        const auto* window = qobject_cast<CKivetDlg*>(modal);
        // The window works on the application's document.
        sawWindow = window != nullptr && window == theApp.mainWindow() && window->isModal() &&
                    &window->document() == &theApp.document();
        // Activation is what refreshes the fields, so they are read only after it. If the wait
        // times out, both strings stay empty and the comparisons below fail.
        if (QTest::qWaitFor([modal] { return modal->isActiveWindow(); }) && window != nullptr) {
            shownTurns = window->edit(1000)->text();
            shownVerdict = window->edit(1049)->text();
        }
        // Reached after a timed-out wait too, since InitInstance returns only when this window has
        // closed.
        modal->close();
    });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(theApp.mainWindow(), nullptr);
    // The window worked on the process record, whose defaults survive the refreshes.
    EXPECT_EQ(shownTurns, QStringLiteral("3000   "));
    EXPECT_EQ(shownVerdict, QString::fromUtf8(kVerdictOk));
    // Compared exactly: each refresh writes the value as text and reads it back, and that round
    // trip must not shift the default.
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
            // A second help window would be the active modal one by now, in place of this dialog.
            nested = QApplication::activeModalWidget() != dialog;
            dialog->close();
        },
        &window);
    QTest::keyClick(window.edit(1024), Qt::Key_F1);

    EXPECT_EQ(title, QStringLiteral("Справка"));
    EXPECT_FALSE(nested);
    // These are looked up in the rendered text, so markup inside a phrase does not matter. The
    // verdicts come from the program's own constants.
    for (const char* phrase :
         {"витков", "кв.см", "мкФ", "мА", "Гн", "Тл", "мВ", "Гц", kVerdictOk, kVerdictInputError,
          "отсечка тока", "уменьшите I1 или увеличьте Io, C, R, L"}) {
        EXPECT_TRUE(help.contains(QString::fromUtf8(phrase))) << phrase;
    }
}

// Every case the help's check of the inputs names, with the verdict it promises: the analysis
// must give that verdict, with the harmonic current of the start-up design and without one.
TEST(Application, TheHelpPromisesTheVerdictsTheAnalysisGives) {
    // This is the raw HTML, so each sentence below must stand in it unbroken by tags or line
    // breaks.
    const QString help = HelpDialog::helpHtml();
    const char* inputError =
        "одно из значений S, R, N, U, L, C, частота сети или Io равно нулю или отрицательно";
    const char* cutOff =
        "при Io, равном нулю или отрицательном, при отрицательном S или N и при R = 0, если I1 "
        "не равно нулю";
    // The table below restates these two sentences by hand. A change of wording stops the test
    // here, before stale cases are run.
    ASSERT_TRUE(help.contains(QString::fromUtf8(inputError)));
    ASSERT_TRUE(help.contains(QString::fromUtf8(cutOff)));

    struct Case {
        const char* name;
        void (*set)(DesignState&);
        bool setsHarmonic;  // the case sets I1 itself; the others hold with and without one
        FilterVerdict verdict;
    };
    // Zero and negative differ for S and N: zero is an input error, a negative value a cut-off. U,
    // L, C and the mains frequency give an input error both ways, Io a cut-off both ways.
    const Case cases[] = {
        {"S = 0", [](DesignState& s) { s.coreArea = 0.0f; }, false, FilterVerdict::InputError},
        {"N = 0", [](DesignState& s) { s.turns = 0; }, false, FilterVerdict::InputError},
        {"U = 0", [](DesignState& s) { s.voltage = 0.0f; }, false, FilterVerdict::InputError},
        {"U < 0", [](DesignState& s) { s.voltage = -400.0f; }, false, FilterVerdict::InputError},
        {"L = 0", [](DesignState& s) { s.inductance = 0.0f; }, false, FilterVerdict::InputError},
        {"L < 0", [](DesignState& s) { s.inductance = -7.0f; }, false, FilterVerdict::InputError},
        {"C = 0", [](DesignState& s) { s.capacitance = 0.0f; }, false, FilterVerdict::InputError},
        {"C < 0", [](DesignState& s) { s.capacitance = -0.0016f; }, false,
         FilterVerdict::InputError},
        {"mains 0", [](DesignState& s) { s.mainsFrequency = 0.0f; }, false,
         FilterVerdict::InputError},
        {"mains < 0", [](DesignState& s) { s.mainsFrequency = -50.0f; }, false,
         FilterVerdict::InputError},
        {"R = 0, I1 = 0",
         [](DesignState& s) {
             s.resistance = 0.0f;
             s.harmonicAmplitude = 0.0f;
         },
         true, FilterVerdict::InputError},
        {"R = 0", [](DesignState& s) { s.resistance = 0.0f; }, true, FilterVerdict::CutOff},
        {"R = 0, small I1",
         [](DesignState& s) {
             // Any I1 other than zero counts, however small: with R = 0, 1e-6 gives a cut-off
             // where exactly 0 gives an input error.
             s.resistance = 0.0f;
             s.harmonicAmplitude = 1e-6f;
         },
         true, FilterVerdict::CutOff},
        {"Io = 0", [](DesignState& s) { s.quiescentCurrent = 0.0f; }, false, FilterVerdict::CutOff},
        {"Io < 0", [](DesignState& s) { s.quiescentCurrent = -0.2f; }, false,
         FilterVerdict::CutOff},
        {"S < 0", [](DesignState& s) { s.coreArea = -20.0f; }, false, FilterVerdict::CutOff},
        {"N < 0", [](DesignState& s) { s.turns = -3000; }, false, FilterVerdict::CutOff},
    };
    for (const Case& c : cases) {
        for (const float harmonic : {0.1f, 0.0f}) {
            // With R = 0 the verdict depends on I1, so the plain "R = 0" case would fail in the
            // pass without a harmonic. The 14 other cases run twice and these 3 once, 31 runs in
            // all.
            if (c.setsHarmonic && harmonic == 0.0f) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + (harmonic > 0.0f ? ", I1 = 0.1" : ", I1 = 0"));
            DesignState state;
            // Set before the case's own change, which may overwrite it.
            state.harmonicAmplitude = harmonic;
            c.set(state);
            EXPECT_EQ(analyseFilterNumbers(state).verdict, c.verdict);
        }
    }
}

}  // namespace
}  // namespace kivet
