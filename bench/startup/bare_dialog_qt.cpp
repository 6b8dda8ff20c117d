// SPDX-License-Identifier: GPL-3.0-or-later
// The yardsticks of scripts/startup-time.sh: the least a Qt Widgets program does to show an empty
// dialog of the main window's size (given as WIDTH HEIGHT), ending at its first paint the same
// way kivet does under KIVET_EXIT_AT_FIRST_PAINT. With a third argument the dialog also shows
// that text in one label: the least any window with words in it costs, fonts and all.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <charconv>
#include <string_view>

#include "app/first_paint_exit_qt.h"

namespace {

int sizeArgument(const char* text, int fallback) {
    const std::string_view view(text);
    int value = fallback;
    std::from_chars(view.data(), view.data() + view.size(), value);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kivet::exitAtFirstPaintIfAsked(&application);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare"));
    dialog.resize(argc > 2 ? sizeArgument(argv[1], 640) : 640,
                  argc > 2 ? sizeArgument(argv[2], 480) : 480);
    if (argc > 3) {
        auto* label = new QLabel(QString::fromUtf8(argv[3]), &dialog);
        label->move(10, 10);
    }
    dialog.show();
    return QApplication::exec();
}
