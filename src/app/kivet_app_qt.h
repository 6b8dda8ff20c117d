// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace kivet {

class DesignDocument;

// The application object. It owns the design document, made when the main window first needs
// it; the document works on the process's one record, which is complete before this object is
// constructed and lives until the process ends.
class CKivetApp {
public:
    CKivetApp();
    virtual ~CKivetApp();
    CKivetApp(const CKivetApp&) = delete;
    CKivetApp& operator=(const CKivetApp&) = delete;

    // Runs the main window modally on the process record and returns false, so that the
    // application ends when the main window closes.
    virtual bool InitInstance();

    // The Help command, raised by F1 in any window of the application.
    void OnHelp();

    // A project file to open as soon as the main window shows; empty for none.
    void setStartupFile(const QString& path) { startupFile_ = path; }

    // The main window while InitInstance runs it, otherwise nullptr.
    QWidget* mainWindow() const { return mainWindow_; }

    // The application's design: the process record with its sections, file and modified state.
    DesignDocument& document();

private:
    std::unique_ptr<DesignDocument> document_;
    QWidget* mainWindow_ = nullptr;
    QString startupFile_;
};

// The one application object, constructed during static initialisation.
extern CKivetApp theApp;

// What the framework does with the application object: sets up the toolkit, reads the command
// line (kivet [--language ru|en] [--report OUT.pdf] [FILE], --help, --version), picks the
// language (the one --language names, which is remembered for later runs; else the one an
// earlier --language chose; else the system's), routes the Help command to it, calls
// InitInstance and ends the process when InitInstance returns false.
int runApplication(CKivetApp& app, int argc, char** argv);

}  // namespace kivet
