#include <gtest/gtest.h>

#include <QApplication>

// The window tests need one application object for the whole run, created before any widget.
// They run headless unless a platform is named explicitly: test discovery runs this binary at
// build time, where there is no display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
