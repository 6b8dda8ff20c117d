// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kivet_app_qt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/design_report_qt.h"
#include "app/first_paint_exit_qt.h"
#include "app/main_window_qt.h"
#include "kivet/version.h"
#include "project/design_document_qt.h"
#include "project/project_commands_qt.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"
#include "ui/help_dialog_qt.h"
#include "ui/language_qt.h"

namespace kivet {

CKivetApp theApp;

CKivetApp::CKivetApp() = default;

CKivetApp::~CKivetApp() = default;

DesignDocument& CKivetApp::document() {
    // Made with the windows rather than with this object, which exists before the toolkit does.
    if (document_ == nullptr) {
        document_ = std::make_unique<DesignDocument>(designState());
    }
    return *document_;
}

bool CKivetApp::InitInstance() {
    CKivetDlg dialog(document());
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

// The translation context of the command line's texts.
class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

const QString kLanguageOption = QStringLiteral("language");
const QString kReportOption = QStringLiteral("report");

// The errors of a design opened for a report go to the terminal, not into a box.
class TerminalDialogs final : public ProjectDialogs {
public:
    QString saveFileName(QWidget*) override { return {}; }
    QString openFileName(QWidget*) override { return {}; }
    void showError(QWidget*, const QString&, const QString& message) override {
        std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    }
    UnsavedChoice askToSave(QWidget*, const QString&) override { return UnsavedChoice::Discard; }
};

// kivet --report OUT.pdf FILE: the report of a design file, with no window shown.
int writeReportOf(CKivetApp& app, const QString& out, const QString& file) {
    CKivetDlg dialog(app.document());
    TerminalDialogs dialogs;
    dialog.setProjectDialogs(&dialogs);
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    QCoreApplication::processEvents();
    // Opened as the window opens a file, so that the report names the design by its file.
    if (!file.isEmpty() && !dialog.openProject(file)) {
        return 1;
    }
    dialog.OnActivate();
    const QString error = writeDesignReport(out, dialog);
    if (!error.isEmpty()) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 1;
    }
    return 0;
}

void describeCommandLine(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("kivet"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVET_VERSION_STRING));
    parser.setApplicationDescription(
        CommandLine::tr("Расчет выпрямителя с Г-фильтром для лампового усилителя"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        kLanguageOption,
        CommandLine::tr("Язык интерфейса: ru (русский) или en (английский), запоминается до "
                        "следующего выбора; пока он не выбран — язык системы."),
        QStringLiteral("ru|en")));
    parser.addOption(QCommandLineOption(
        kReportOption,
        CommandLine::tr("Записать отчёт о расчёте файла проекта в PDF и выйти, не открывая окна."),
        QStringLiteral("out.pdf")));
    parser.addPositionalArgument(
        QStringLiteral("file"),
        CommandLine::tr("Файл проекта (*.kivet или *.mrv), открываемый при запуске."),
        QStringLiteral("[file]"));
}

const QString kLanguageKey = QStringLiteral("language");

// The language an earlier --language chose, or nothing. Read before the application object
// exists, so the settings are named here rather than by the application.
std::optional<Language> rememberedLanguage() {
    const QSettings stored(QSettings::UserScope, QStringLiteral("kivet"), QStringLiteral("kivet"));
    return languageNamed(stored.value(kLanguageKey).toString());
}

// A language the command line names is the user's choice for later runs too. Written only when
// it changes: writing the settings file costs a start that repeats the option far more than
// reading it.
void rememberLanguageOption(int argc, char** argv) {
    if (const std::optional<Language> option = languageOption(argc, argv)) {
        QSettings stored(QSettings::UserScope, QStringLiteral("kivet"), QStringLiteral("kivet"));
        const QString name =
            *option == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
        if (stored.value(kLanguageKey).toString() != name) {
            stored.setValue(kLanguageKey, name);
        }
    }
}

// The language the command line asks for, looked for before the texts of --help are written;
// without one (or with one the calculator does not speak, which the parser refuses afterwards)
// the language an earlier --language chose, else the system's.
Language requestedLanguage(int argc, char** argv) {
    if (const std::optional<Language> option = languageOption(argc, argv)) {
        return *option;
    }
    return rememberedLanguage().value_or(systemLanguage());
}

// Ends the process with the parser's usage error when the --language value names no language.
void checkLanguageValue(const QCommandLineParser& parser) {
    if (!parser.isSet(kLanguageOption) || languageNamed(parser.value(kLanguageOption))) {
        return;
    }
    const QString message = CommandLine::tr("Неизвестный язык «%1»: укажите ru или en.")
                                .arg(parser.value(kLanguageOption));
    std::fputs(qPrintable(QCoreApplication::applicationName() + QStringLiteral(": ") + message +
                          QLatin1Char('\n')),
               stderr);
    std::exit(2);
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
        useLanguage(requestedLanguage(argc, argv));
        rememberLanguageOption(argc, argv);
        QCommandLineParser parser;
        describeCommandLine(parser);
        parser.process(terminal);  // prints and ends the process
        return 0;
    }

    const Language language = requestedLanguage(argc, argv);
    prepareLanguage(language);
    QApplication application(argc, argv);
    exitAtFirstPaintIfAsked(&application);
    QGuiApplication::setDesktopFileName(QStringLiteral(KIVET_APPLICATION_ID));
    // Before any window or text is made; under Russian this loads nothing.
    useLanguage(language);
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(application);  // an unknown option is reported and ends the process
    checkLanguageValue(parser);
    rememberLanguageOption(argc, argv);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        parser.showHelp(2);
    }
    if (parser.isSet(kReportOption)) {
        return writeReportOf(app, parser.value(kReportOption), files.value(0));
    }
    if (!files.isEmpty()) {
        app.setStartupFile(files.front());
    }

    QApplication::setWindowIcon(applicationIcon());
    deferStandardIcons();
    HelpKey helpKey([&app] { app.OnHelp(); });
    if (!app.InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}

}  // namespace kivet
