#include "app/kivet_app_qt.h"

#include <QApplication>

#include "app/main_window_qt.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"
#include "ui/help_dialog_qt.h"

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
    HelpKey helpKey([&app] { app.OnHelp(); });
    if (!app.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}

}  // namespace kivet
