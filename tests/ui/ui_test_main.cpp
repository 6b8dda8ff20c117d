#include <gtest/gtest.h>

#include <QApplication>

// The window tests drive real widgets, which need an application object for the whole run. They
// run headless unless a platform is asked for, test discovery at build time included.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
