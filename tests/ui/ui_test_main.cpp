// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/late_windows_qt.h"
#include "ui/language_qt.h"

// The widgets need one application object for the whole run. Without a platform chosen the
// tests run headless, test discovery at build time included.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // As the program starts: a test that starts this program again may choose the language.
    kivet::prepareLanguage(argc, argv);
    QApplication application(argc, argv);
    // What the windows remember between runs goes to a folder of the run's own, never to the
    // user's settings.
    const QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // The windows the program loads from its module are linked into the tests.
    kivet::useLateWindows(kivet::linkedLateWindows());
    kivet::offerLateSvgRenderer();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
