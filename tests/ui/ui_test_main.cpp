// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>

#include "app/late_windows_qt.h"
#include "scratch_user_folders_qt.h"
#include "ui/language_qt.h"

// The widgets need one application object for the whole run. Without a platform chosen the
// tests run headless, test discovery at build time included.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the program starts: a test that starts this program again may choose the language.
    kivet::prepareLanguage(argc, argv);
    // What the windows remember between runs goes to a folder of the run's own, never to the
    // user's settings; so does what the program remembers when a test starts it (the language
    // of --language), and a run of another test in parallel never sees it.
    const kivet::ScratchUserFolders userFolders;
    QApplication application(argc, argv);
    userFolders.useForSettings();
    // The windows the program loads from its module are linked into the tests.
    kivet::useLateWindows(kivet::linkedLateWindows());
    kivet::offerLateSvgRenderer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
