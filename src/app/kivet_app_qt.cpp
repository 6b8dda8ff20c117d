#include "app/kivet_app_qt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/dialog_builder_qt.h"
#include "app/help_dialog_qt.h"
#include "app/main_window_qt.h"
#include "state/design_state.h"

namespace kivet {

CKivetApp theApp;

bool CKivetApp::InitInstance() {
    CKivetDlg dialog(designState());
    mainWindow_ = &dialog;
    dialog.exec();
    mainWindow_ = nullptr;
    return false;
}

void CKivetApp::OnHelp() {
    showHelp(QApplication::activeWindow());
}

int runApplication(CKivetApp& app, int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    // The calculator speaks Russian whatever the system's language, and so must Qt's own file
    // dialogs and message-box buttons.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }
    HelpKey helpKey([&app] { app.OnHelp(); });
    if (!app.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}

}  // namespace kivet
