// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window_qt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/about_dialog_qt.h"
#include "app/design_report_qt.h"
#include "app/late_windows_qt.h"
#include "app/recent_designs_qt.h"
#include "app/window_geometry_qt.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "impedance/graph_window_qt.h"
#include "kivet/version.h"
#include "project/project_commands_qt.h"
#include "ratings/part_ratings_window_qt.h"
#include "resources/control_ids.h"
#include "resources/string_table.h"
#include "simulation/simulation_runner_qt.h"
#include "ui/activation_refresh_qt.h"
#include "ui/help_dialog_qt.h"
#include "ui/input_binder_qt.h"
#include "ui/keyboard_filter_qt.h"
#include "ui/language_qt.h"
#include "ui/nested_modal_qt.h"
#include "ui/record_watch_qt.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <string>
#endif

namespace kivet {

namespace {

struct Handler {
    int controlId;
    void (CKivetDlg::*handler)();
};

// Which handler answers the change of which input. The output fields' changes are not listened
// to.
constexpr Handler kChangeHandlers[] = {
    {kTurnsEdit, &CKivetDlg::OnChangeTurns},
    {kResistanceEdit, &CKivetDlg::OnChangeResistance},
    {kCoreAreaEdit, &CKivetDlg::OnChangeCoreArea},
    {kVoltageEdit, &CKivetDlg::OnChangeVoltage},
    {kCapacitanceEdit, &CKivetDlg::OnChangeCapacitance},
    {kHarmonicAmplitudeEdit, &CKivetDlg::OnChangeHarmonicAmplitude},
    {kQuiescentCurrentEdit, &CKivetDlg::OnChangeQuiescentCurrent},
    {kInductanceEdit, &CKivetDlg::OnChangeInductance},
    {kMainsFrequencyEdit, &CKivetDlg::OnChangeMainsFrequency},
};

constexpr Handler kButtonHandlers[] = {
    {kChokeDesignButton, &CKivetDlg::OnChokeDesign},
    {kOutputImpedanceButton, &CKivetDlg::OnOutputImpedance},
    {kSaveProjectButton, &CKivetDlg::OnSaveProject},
    {kOpenProjectButton, &CKivetDlg::OnOpenProject},
    {kDesignCurvesButton, &CKivetDlg::OnDesignCurves},
    {kSimulationButton, &CKivetDlg::OnSimulation},
};

// The template's caption is the title, 13 blanks and the version in one literal; in another
// language the title and the word before the version are translated on their own.
QString mainWindowCaption() {
    return QCoreApplication::translate("MainDialog", "Расчет выпрямителя с Г-фильтром") +
           QString(13, QLatin1Char(' ')) + QCoreApplication::translate("MainDialog", "Версия ") +
           QStringLiteral(KIVET_VERSION_STRING);
}

// The dialogs of the project commands, each run as a step nested in the main window: a file
// dialog or an error box takes the activation from the window and hands it back, with the
// window's refresh at each change, before the command goes on.
class NestedProjectDialogs final : public ProjectDialogs {
public:
    NestedProjectDialogs(ProjectDialogs& dialogs, ActivationRefresh& owner)
        : dialogs_(dialogs), owner_(owner) {}

    QString saveFileName(QWidget* owner) override {
        QString path;
        runNestedStep(owner_, [&] { path = dialogs_.saveFileName(owner); });
        return path;
    }
    QString openFileName(QWidget* owner) override {
        QString path;
        runNestedStep(owner_, [&] { path = dialogs_.openFileName(owner); });
        return path;
    }
    void showError(QWidget* owner, const QString& title, const QString& message) override {
        runNestedStep(owner_, [&] { dialogs_.showError(owner, title, message); });
    }
    UnsavedChoice askToSave(QWidget* owner, const QString& designName) override {
        UnsavedChoice choice = UnsavedChoice::Cancel;
        runNestedStep(owner_, [&] { choice = dialogs_.askToSave(owner, designName); });
        return choice;
    }

private:
    ProjectDialogs& dialogs_;
    ActivationRefresh& owner_;
};

class LateWindowsText {
    Q_DECLARE_TR_FUNCTIONS(LateWindowsText)
};

// The windows of the late module, or nullptr after telling the user why they cannot open; the
// box is a nested step of the owner's when the owner keeps its activation refreshes.
const LateWindows* lateWindowsFor(QWidget* owner, ActivationRefresh* activation = nullptr) {
    const LateWindows* windows = lateWindows();
    if (windows == nullptr) {
        const auto explain = [owner] {
            QMessageBox::critical(
                owner, LateWindowsText::tr("Ошибка"),
                LateWindowsText::tr(
                    "Окно не может быть открыто: не загружен модуль окон kivet.\n%1")
                    .arg(lateWindowsError()));
        };
        if (activation != nullptr) {
            runNestedStep(*activation, explain);
        } else {
            explain();
        }
    }
    return windows;
}

// Opens the design curves of `subject` beside `owner`, as its child, so that the owner's modal
// run does not block them; made on first use and kept in `window` until the owner goes.
void openDesignCurves(QWidget*& window, const DesignState& state, CurvesSubject subject,
                      QWidget* owner) {
    openNonModal(window, [&]() -> QWidget* {
        const LateWindows* windows = lateWindowsFor(owner);
        QWidget* curves =
            windows != nullptr ? windows->designCurves(state, subject, owner) : nullptr;
        if (curves != nullptr) {
            nameHelpKey(curves);
        }
        return curves;
    });
}

// The handler of one input's change, or nullptr for a control no input table lists.
auto changeHandlerFor(int controlId) -> void (CKivetDlg::*)() {
    for (const Handler& entry : kChangeHandlers) {
        if (entry.controlId == controlId) {
            return entry.handler;
        }
    }
    return nullptr;
}

}  // namespace

CKivetDlg::CKivetDlg(DesignState& state, QWidget* parent)
    : CKivetDlg(*new DesignDocument(state), parent) {
    // The window keeps the document it was made with, as its child.
    document_.setParent(this);
}

CKivetDlg::CKivetDlg(DesignDocument& document, QWidget* parent)
    : TemplateDialog(mainDialogTemplate(), parent),
      document_(document),
      state_(document_.record()),
      binder_(new InputBinder(
          this, state_, kMainInputs, [this] { recompute(); },
          [this](const InputField& field) { (this->*changeHandlerFor(field.controlId))(); })),
      keyboardFilter_(new KeyboardFilter(this)),
      projectDialogs_(&systemProjectDialogs()) {
    activation_ = new ActivationRefresh(this, [this] { refreshFromRecord(); });
    connect(&document_, &DesignDocument::modifiedChanged, this, &CKivetDlg::setWindowModified);
    connect(&document_, &DesignDocument::fileChanged, this, [this] { updateTitle(); });
    connect(&document_, &DesignDocument::loaded, this, [this] { afterProjectLoaded(); });
    updateTitle();
    for (const Handler& entry : kButtonHandlers) {
        connect(button(entry.controlId), &QPushButton::clicked, this, entry.handler);
    }
    OnInitDialog();
}

CKivetDlg::~CKivetDlg() {
    // Where the user left the resizable windows is where they open next time.
    if (designCurves_ != nullptr) {
        saveWindowGeometry(*designCurves_, QStringLiteral("curves"));
    }
    if (simulationWindow_ != nullptr) {
        saveWindowGeometry(*simulationWindow_, QStringLiteral("simulation"));
    }
    if (synthesisWindow_ != nullptr) {
        saveWindowGeometry(*synthesisWindow_, QStringLiteral("synthesis"));
    }
    if (supplyWindow_ != nullptr) {
        saveWindowGeometry(*supplyWindow_, QStringLiteral("supply"));
    }
}

void CKivetDlg::OnInitDialog() {
#ifdef Q_OS_WIN
    const QString aboutItem = QString::fromUtf8(loadString(kAboutItemString));
    HMENU systemMenu = ::GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
    if (systemMenu != nullptr) {
        const std::wstring curves = tr("&Графики зависимостей").toStdWString();
        ::AppendMenuW(systemMenu, MF_STRING, ID_SYSMENU_DESIGN_CURVES, curves.c_str());
    }
    if (systemMenu != nullptr && !aboutItem.isEmpty()) {
        const std::wstring text = aboutItem.toStdWString();
        ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(systemMenu, MF_STRING, ID_SYSMENU_ABOUT, text.c_str());
    }
#endif
    createCommands();
    setWindowIcon(applicationIcon());
    setAcceptDrops(true);
    edit(kTurnsEdit)->setFocus(Qt::OtherFocusReason);
}

void CKivetDlg::recompute() {
    const FilterAnalysis analysis = analyseFilterNumbers(state_);
    binder_->writeOutputs(
        filterTexts(analysis, coreWord(transientCharacterText(analysis.transient)).toStdString(),
                    coreWord(filterVerdictText(analysis.verdict)).toStdString()));
    RecordWatch::announce(state_);
    document_.recordEdited();
}

QString CKivetDlg::designName() const {
    const QString path = document_.filePath();
    return path.isEmpty() ? tr("Без имени") : QFileInfo(path).fileName();
}

void CKivetDlg::updateTitle() {
    // The template's caption stays as it is; the design's name and the modified mark follow it.
    setWindowTitle(mainWindowCaption() + QStringLiteral(" — ") + designName() +
                   QStringLiteral("[*]"));
    setWindowModified(designModified());
}

void CKivetDlg::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList paths = recentDesigns();
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        QAction* item = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    recentMenu_->setEnabled(!paths.isEmpty());
}

QWidget* CKivetDlg::simulationWindow() const {
    return simulationWindow_;
}

void CKivetDlg::OnReport() {
    const QString key = QStringLiteral("report");
    QString path;
    runNestedStep(*activation_, [&] {
        useQtDialogTexts();
        // A name typed without an extension gets .pdf, which the filter promises.
        path = askSaveFileName(this, tr("Отчёт о расчёте"), dialogFolder(key),
                               {{QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")}});
    });
    if (path.isEmpty()) {
        return;
    }
    rememberDialogFolder(key, path);
    const QString error = writeDesignReport(path, *this);
    if (!error.isEmpty()) {
        NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
        dialogs.showError(this, tr("Отчёт о расчёте"), error);
    }
}

void CKivetDlg::showError(const QString& title, const QString& message) {
    NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
    dialogs.showError(this, title, message);
}

void CKivetDlg::OnPrint() {
    // Printing needs Qt's print support, which the module brings when it is first used.
    if (const LateWindows* windows = lateWindowsFor(this, activation_); windows != nullptr) {
        windows->printReport(*this, printFile_);
    }
}

void CKivetDlg::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        forgetDesign(path);
        fillRecentMenu();
        NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
        dialogs.showError(this, projectCommandText(kOpenProjectTitle),
                          tr("Файл «%1» не найден; он убран из списка недавних проектов.")
                              .arg(QDir::toNativeSeparators(path)));
        return;
    }
    openProject(path);
}

void CKivetDlg::markSaved(const QString& path) {
    if (!path.isEmpty()) {
        rememberDesign(path);
        // The list of recent designs may have been empty, and its menu disabled, until now.
        fillRecentMenu();
    }
    // The title follows the file, the modified mark the snapshot.
    document_.markSaved(path);
}

bool CKivetDlg::maySetDesignAside() {
    if (!designModified()) {
        return true;
    }
    NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
    switch (dialogs.askToSave(this, designName())) {
        case UnsavedChoice::Save:
            return saveToCurrentFile();
        case UnsavedChoice::Discard:
            return true;
        case UnsavedChoice::Cancel:
            break;
    }
    return false;
}

void CKivetDlg::reject() {
    // Closing by the title bar, Alt+F4 or the window menu all end here.
    if (!maySetDesignAside()) {
        return;
    }
    TemplateDialog::reject();
}

void CKivetDlg::changeInput(int controlId) {
    binder_->storeInput(*findMainInput(controlId));
    recompute();
}

void CKivetDlg::OnChangeTurns() {
    changeInput(kTurnsEdit);
}

void CKivetDlg::OnChangeResistance() {
    changeInput(kResistanceEdit);
}

void CKivetDlg::OnChangeCoreArea() {
    changeInput(kCoreAreaEdit);
}

void CKivetDlg::OnChangeVoltage() {
    changeInput(kVoltageEdit);
}

void CKivetDlg::OnChangeCapacitance() {
    changeInput(kCapacitanceEdit);
}

void CKivetDlg::OnChangeHarmonicAmplitude() {
    changeInput(kHarmonicAmplitudeEdit);
}

void CKivetDlg::OnChangeQuiescentCurrent() {
    changeInput(kQuiescentCurrentEdit);
}

void CKivetDlg::OnChangeInductance() {
    changeInput(kInductanceEdit);
}

void CKivetDlg::OnChangeMainsFrequency() {
    changeInput(kMainsFrequencyEdit);
}

void CKivetDlg::OnActivate() {
    activation_->refresh();
}

void CKivetDlg::refreshFromRecord() {
    binder_->refreshInputs();
    recompute();
    // The first refresh rounds the start values to what the fields show, one field at a time:
    // the design the user starts from, unchanged, is the one it leaves.
    document_.settleStartDesign();
}

bool CKivetDlg::event(QEvent* event) {
    const bool handled = TemplateDialog::event(event);
    if (activation_ != nullptr) {  // null while the constructor adds the children
        activation_->handleEvent(*event);
    }
    return handled;
}

void CKivetDlg::setVisible(bool visible) {
    if (!visible && isVisible()) {
        activation_->deactivate();  // hidden, the window is no longer active
    }
    TemplateDialog::setVisible(visible);
    if (visible && isVisible()) {
        activation_->activate();
    }
}

bool CKivetDlg::OnSysCommand(unsigned commandId) {
    if ((commandId & 0xFFF0u) != ID_SYSMENU_ABOUT) {
        return false;
    }
    CAboutDlg about(this);
    runNested(about);
    return true;
}

int CKivetDlg::runNested(QDialog& dialog) {
    return runNestedModal(*activation_, dialog);
}

#ifdef Q_OS_WIN
bool CKivetDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG") {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == ID_SYSMENU_DESIGN_CURVES) {
            OnDesignCurves();
            *result = 0;
            return true;
        }
        if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == ID_SYSMENU_ABOUT) {
            // The About box runs its own loop; start it once the menu has finished.
            QMetaObject::invokeMethod(
                this, [this] { OnSysCommand(ID_SYSMENU_ABOUT); }, Qt::QueuedConnection);
            *result = 0;
            return true;
        }
    }
    return TemplateDialog::nativeEvent(eventType, message, result);
}
#else
void CKivetDlg::contextMenuEvent(QContextMenuEvent* event) {
    windowMenu_->exec(event->globalPos());
}
#endif

void CKivetDlg::OnChokeDesign() {
    // Owned by this window, which the dialog centres itself over when it is shown.
    Cchoke choke(state_, this);
    nameHelpKey(&choke);
    QWidget* chokeCurves = nullptr;
    connect(&choke, &Cchoke::curvesRequested, &choke, [this, &choke, &chokeCurves] {
        openDesignCurves(chokeCurves, state_, CurvesSubject::Choke, &choke);
    });
    runNested(choke);
}

void CKivetDlg::OnOutputImpedance() {
    CGraph graph(state_, this);
    nameHelpKey(&graph);
    runNested(graph);
}

void CKivetDlg::OnDesignCurves() {
    openNonModal(designCurves_, [this]() -> QWidget* {
        const LateWindows* windows = lateWindowsFor(this, activation_);
        if (windows == nullptr) {
            return nullptr;
        }
        QWidget* window = windows->designCurves(state_, CurvesSubject::Filter, this);
        nameHelpKey(window);
        windows->useCurvesSettings(window, sections().curves, [this] { settingsChanged(); });
        restoreWindowGeometry(*window, QStringLiteral("curves"));
        return window;
    });
}

void CKivetDlg::OnSimulation() {
    openNonModal(simulationWindow_, [this]() -> QWidget* {
        const LateWindows* windows = lateWindowsFor(this, activation_);
        if (windows == nullptr) {
            return nullptr;
        }
        QWidget* window =
            windows->simulation(state_, this, simulationRunner(), [this] { OnPartRatings(); });
        nameHelpKey(window);
        windows->useSimulationSettings(window, sections().simulation,
                                       [this] { settingsChanged(); });
        // Beside the main window rather than over it, as far as the screen allows.
        const QRect screen = this->screen()->availableGeometry();
        const QSize size = window->size();
        const int x = std::max(screen.left(), std::min(frameGeometry().right() + 12,
                                                       screen.right() + 1 - size.width()));
        const int y = std::max(
            screen.top(), std::min(frameGeometry().top(), screen.bottom() + 1 - size.height()));
        window->move(x, y);
        restoreWindowGeometry(*window, QStringLiteral("simulation"));
        return window;
    });
}

void CKivetDlg::OnSupply() {
    openNonModal(supplyWindow_, [this]() -> QWidget* {
        const LateWindows* windows = lateWindowsFor(this, activation_);
        if (windows == nullptr) {
            return nullptr;
        }
        QWidget* window = windows->supply(state_, sections().ratings, this, simulationRunner());
        nameHelpKey(window);
        windows->useSupplyDesign(window, sections().supply, [this] { settingsChanged(); });
        restoreWindowGeometry(*window, QStringLiteral("supply"));
        return window;
    });
}

void CKivetDlg::OnSynthesis() {
    openNonModal(synthesisWindow_, [this]() -> QWidget* {
        const LateWindows* windows = lateWindowsFor(this, activation_);
        if (windows == nullptr) {
            return nullptr;
        }
        QWidget* window = windows->synthesis(this, [this](const SupplyDesign& candidate) {
            OnSupply();
            if (supplyWindow_ != nullptr) {
                lateWindows()->applySupplyCandidate(supplyWindow_, candidate);
            }
        });
        nameHelpKey(window);
        windows->useSynthesisDesign(window, sections().synthesis, [this] { settingsChanged(); });
        restoreWindowGeometry(*window, QStringLiteral("synthesis"));
        return window;
    });
}

void CKivetDlg::OnPartRatings() {
    if (partRatings_ == nullptr) {
        partRatings_ = new PartRatingsWindow(state_, document_.ratings(), this, simulationRunner());
        nameHelpKey(partRatings_);
        // A design loaded into the document reaches the ratings it shows.
        connect(&document_, &DesignDocument::loaded, partRatings_, &PartRatingsWindow::showDesign);
    }
    partRatings_->show();
    partRatings_->raise();
    partRatings_->activateWindow();
}

SimulationRunner* CKivetDlg::simulationRunner() {
    // Made when a window first needs it, so that start-up neither loads the engine nor the
    // windows' module; both windows show what it runs, with the design's one model.
    if (simulationRunner_ == nullptr) {
        simulationRunner_ = new SimulationRunner(this);
        simulationRunner_->setModelSource([this] {
            const RatingsDesign& design = document_.ratings();
            return SupplyModel{design.rectifier, halfWinding(design.ratings)};
        });
    }
    return simulationRunner_;
}

PartRatingsWindow* CKivetDlg::partRatingsWindow() const {
    return partRatings_;
}

void CKivetDlg::setProjectDialogs(ProjectDialogs* dialogs) {
    projectDialogs_ = dialogs != nullptr ? dialogs : &systemProjectDialogs();
}

void CKivetDlg::OnSaveProject() {
    // The file dialog takes the activation, and its refresh rounds the inputs before they are
    // saved.
    NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
    const QString path = runSaveProjectAs(this, dialogs, state_, sections().all());
    if (!path.isEmpty()) {
        markSaved(path);
    }
}

bool CKivetDlg::saveToCurrentFile() {
    if (currentFile().isEmpty()) {
        OnSaveProject();
        return !currentFile().isEmpty() && !designModified();
    }
    NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
    const QString path = currentFile();
    if (!saveProjectPath(this, dialogs, path, state_, sections().all())) {
        return false;
    }
    markSaved(path);
    return true;
}

bool CKivetDlg::openProject(const QString& path) {
    if (!maySetDesignAside()) {
        return false;
    }
    NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
    if (!openProjectPath(this, dialogs, path, state_, sections().all(),
                         [this] { document_.announceLoaded(); })) {
        return false;
    }
    markSaved(path);
    return true;
}

void CKivetDlg::afterProjectLoaded() {
    OnActivate();
    // Open only if the module is loaded already.
    if (designCurves_ != nullptr) {
        lateWindows()->useCurvesSettings(designCurves_, sections().curves,
                                         [this] { settingsChanged(); });
    }
    if (simulationWindow_ != nullptr) {
        lateWindows()->useSimulationSettings(simulationWindow_, sections().simulation,
                                             [this] { settingsChanged(); });
    }
    if (supplyWindow_ != nullptr) {
        lateWindows()->useSupplyDesign(supplyWindow_, sections().supply,
                                       [this] { settingsChanged(); });
    }
    if (synthesisWindow_ != nullptr) {
        lateWindows()->useSynthesisDesign(synthesisWindow_, sections().synthesis,
                                          [this] { settingsChanged(); });
    }
}

void CKivetDlg::settingsChanged() {
    document_.sectionsEdited();
}

void CKivetDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedProjectPath(event->mimeData()->urls()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CKivetDlg::dropEvent(QDropEvent* event) {
    const QString path = droppedProjectPath(event->mimeData()->urls());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The drag source waits for the drop to end; the file opens once it has.
    QMetaObject::invokeMethod(
        this, [this, path] { openProject(path); }, Qt::QueuedConnection);
}

void CKivetDlg::OnNewDesign() {
    if (!maySetDesignAside()) {
        return;
    }
    // The design a fresh start shows: the record's start values and every section's, reaching
    // the inputs and the open windows as a loaded design does.
    document_.resetToStart();
    markSaved(QString());
}

void CKivetDlg::OnOpenProject() {
    if (!maySetDesignAside()) {
        return;
    }
    // A loaded project reaches the window the way any change of the record does: the inputs are
    // rewritten and parsed back one by one, then everything is recomputed. The file dialog's own
    // refreshes come before the load.
    NestedProjectDialogs dialogs(*projectDialogs_, *activation_);
    const QString path = runOpenProjectPath(this, dialogs, state_, sections().all(),
                                            [this] { document_.announceLoaded(); });
    if (!path.isEmpty()) {
        markSaved(path);
    }
}

}  // namespace kivet
