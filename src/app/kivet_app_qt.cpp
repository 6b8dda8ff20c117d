#include "app/kivet_app_qt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <string_view>

#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"
#include "ui/help_dialog_qt.h"

namespace kivet {

CKivetApp theApp;

bool CKivetApp::InitInstance() {
    CKivetDlg dialog(designState());
    mainWindow_ = &dialog;
    if (!startupFile_.isEmpty()) {
        // Once the window shows, so that an error box has it as its owner.
        QMetaObject::invokeMethod(
            &dialog, [&dialog, path = startupFile_] { dialog.openProject(path); },
            Qt::QueuedConnection);
    }
    dialog.exec();
    mainWindow_ = nullptr;
    return false;
}

void CKivetApp::OnHelp() {
    showHelp(QApplication::activeWindow());
}

namespace {

void describeCommandLine(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("kivet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVET_VERSION_STRING));
    parser.setApplicationDescription(
        QStringLiteral("Расчет выпрямителя с Г-фильтром для лампового усилителя"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Файл проекта (*.mrv), открываемый при запуске."),
                                 QStringLiteral("[file]"));
}

// --help and --version answer on the terminal and need no display.
bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" ||
            arg == "--version") {
            return true;
        }
    }
    return false;
}

}  // namespace

int runApplication(CKivetApp& app, int argc, char** argv) {
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication terminal(argc, argv);
        QCommandLineParser parser;
        describeCommandLine(parser);
        parser.process(terminal);  // prints and ends the process
        return 0;
    }

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(KIVET_APPLICATION_ID));
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(application);  // an unknown option is reported and ends the process
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        parser.showHelp(2);
    }
    if (!files.isEmpty()) {
        app.setStartupFile(files.front());
    }

    QApplication::setWindowIcon(applicationIcon());
    HelpKey helpKey([&app] { app.OnHelp(); });
    if (!app.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}

}  // namespace kivet
