#include "app/kivet_app_qt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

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

int runApplication(CKivetApp& app, int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kivet"));
    QApplication::setApplicationVersion(QStringLiteral(KIVET_VERSION_STRING));
    QGuiApplication::setDesktopFileName(QStringLiteral(KIVET_APPLICATION_ID));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Расчет выпрямителя с Г-фильтром для лампового усилителя"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Файл проекта (*.mrv), открываемый при запуске."),
                                 QStringLiteral("[file]"));
    parser.process(application);  // --help and --version print and end the process here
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
