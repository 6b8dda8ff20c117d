// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window_qt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "app/about_dialog_qt.h"
#include "app/design_report_qt.h"
#include "app/recent_designs_qt.h"
#include "app/window_geometry_qt.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "impedance/graph_window_qt.h"
#include "kivet/version.h"
#include "project/project_commands_qt.h"
#include "resources/control_ids.h"
#include "resources/string_table.h"
#include "simulation/simulation_window_qt.h"
#include "sweep/design_curves_window_qt.h"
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
    : TemplateDialog(mainDialogTemplate(), parent),
      state_(state),
      binder_(new InputBinder(
          this, state, kMainInputs, [this] { recompute(); },
          [this](const InputField& field) { (this->*changeHandlerFor(field.controlId))(); })),
      keyboardFilter_(new KeyboardFilter(this)),
      projectDialogs_(&systemProjectDialogs()) {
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
}

void CKivetDlg::OnInitDialog() {
    const QString aboutItem = QString::fromUtf8(loadString(kAboutItemString));
#ifdef Q_OS_WIN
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
#else
    // X11 and Wayland window managers draw their own window menu and offer no way to add to it.
    windowMenu_ = new QMenu(this);
    windowMenu_->setSeparatorsCollapsible(false);
    QAction* closeAction = windowMenu_->addAction(tr("&Закрыть"));
    closeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    closeAction->setShortcutVisibleInContextMenu(true);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    // Where no window manager takes Alt+F4 for itself, the window still closes on it.
    addAction(closeAction);
    designCurvesAction_ = windowMenu_->addAction(tr("&Графики зависимостей"));
    connect(designCurvesAction_, &QAction::triggered, this, &CKivetDlg::OnDesignCurves);
    QAction* simulationAction = windowMenu_->addAction(tr("&Моделирование"));
    connect(simulationAction, &QAction::triggered, this, &CKivetDlg::OnSimulation);
    // The designs, apart from the windows.
    windowMenu_->addSeparator();
    recentMenu_ = windowMenu_->addMenu(tr("&Недавние проекты"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &CKivetDlg::fillRecentMenu);
    fillRecentMenu();
    QAction* reportAction = windowMenu_->addAction(tr("&Отчёт..."));
    connect(reportAction, &QAction::triggered, this, &CKivetDlg::OnReport);
    if (!aboutItem.isEmpty()) {
        windowMenu_->addSeparator();
        aboutAction_ = windowMenu_->addAction(aboutItem);
        connect(aboutAction_, &QAction::triggered, this,
                [this] { OnSysCommand(ID_SYSMENU_ABOUT); });
    }
    auto* windowMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(windowMenuKey, &QShortcut::activated, this,
            [this] { windowMenu_->exec(mapToGlobal(QPoint(0, 0))); });
#endif
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, [this] { saveToCurrentFile(); });
    auto* openKey = new QShortcut(QKeySequence::Open, this);
    connect(openKey, &QShortcut::activated, this, &CKivetDlg::OnOpenProject);
    setWindowIcon(applicationIcon());
    setAcceptDrops(true);
    edit(kTurnsEdit)->setFocus(Qt::OtherFocusReason);
}

void CKivetDlg::recompute() {
    binder_->writeOutputs(analyseFilter(state_));
    RecordWatch::announce(state_);
    if (snapshotPending_) {
        // The first recompute follows the first refresh, which rounds the start values: that is
        // the design the user starts from, unchanged.
        snapshotPending_ = false;
        savedSnapshot_ = snapshot();
    }
    setWindowModified(designModified());
}

QByteArray CKivetDlg::snapshot() const {
    return encodeKivet(state_, sections_.all());
}

bool CKivetDlg::designModified() const {
    return !snapshotPending_ && snapshot() != savedSnapshot_;
}

QString CKivetDlg::designName() const {
    return currentFile_.isEmpty() ? tr("Без имени") : QFileInfo(currentFile_).fileName();
}

void CKivetDlg::updateTitle() {
    // The template's caption stays as it is; the design's name and the modified mark follow it.
    setWindowTitle(mainWindowCaption() + QStringLiteral(" — ") + designName() +
                   QStringLiteral("[*]"));
    setWindowModified(designModified());
}

void CKivetDlg::fillRecentMenu() {
#ifndef Q_OS_WIN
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
#endif
}

SimulationWindow* CKivetDlg::simulationWindow() const {
    return simulationWindow_;
}

void CKivetDlg::OnReport() {
    runNestedStep(
        this,
        [this] {
            useQtDialogTexts();
            const QString key = QStringLiteral("report");
            const QString path = QFileDialog::getSaveFileName(
                this, tr("Отчёт о расчёте"), dialogFolder(key), QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty()) {
                return;
            }
            rememberDialogFolder(key, path);
            const QString error = writeDesignReport(path, *this);
            if (!error.isEmpty()) {
                projectDialogs_->showError(this, tr("Отчёт о расчёте"), error);
            }
        },
        [this] { OnActivate(); });
}

void CKivetDlg::openRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        forgetDesign(path);
        fillRecentMenu();
        projectDialogs_->showError(this, projectCommandText(kOpenProjectTitle),
                                   tr("Файл «%1» не найден; он убран из списка недавних проектов.")
                                       .arg(QDir::toNativeSeparators(path)));
        return;
    }
    openProject(path);
}

void CKivetDlg::markSaved(const QString& path) {
    if (!path.isEmpty()) {
        rememberDesign(path);
    }
    currentFile_ = path;
    snapshotPending_ = false;
    savedSnapshot_ = snapshot();
    updateTitle();
}

bool CKivetDlg::maySetDesignAside() {
    if (!designModified()) {
        return true;
    }
    switch (projectDialogs_->askToSave(this, designName())) {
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
    refreshFromRecord();
}

void CKivetDlg::refreshFromRecord() {
    binder_->refreshInputs();
    recompute();
}

bool CKivetDlg::event(QEvent* event) {
    const bool handled = TemplateDialog::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        OnActivate();
    }
    return handled;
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
    return runNestedModal(this, dialog, [this] { OnActivate(); });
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
    runNested(choke);
}

void CKivetDlg::OnOutputImpedance() {
    CGraph graph(state_, this);
    runNested(graph);
}

void CKivetDlg::OnDesignCurves() {
    // A child window, so that this window's modal run does not block it.
    if (designCurves_ == nullptr) {
        designCurves_ = new DesignCurvesWindow(state_, CurvesSubject::Filter, this);
        designCurves_->useSettings(sections_.curves, [this] { settingsChanged(); });
        restoreWindowGeometry(*designCurves_, QStringLiteral("curves"));
    }
    designCurves_->show();
    designCurves_->raise();
    designCurves_->activateWindow();
}

void CKivetDlg::OnSimulation() {
    if (simulationWindow_ == nullptr) {
        simulationWindow_ = new SimulationWindow(state_, this);
        simulationWindow_->useSettings(sections_.simulation, [this] { settingsChanged(); });
        // Beside the main window rather than over it, as far as the screen allows.
        const QRect screen = this->screen()->availableGeometry();
        const QSize size = simulationWindow_->size();
        const int x = std::max(screen.left(), std::min(frameGeometry().right() + 12,
                                                       screen.right() + 1 - size.width()));
        const int y = std::max(
            screen.top(), std::min(frameGeometry().top(), screen.bottom() + 1 - size.height()));
        simulationWindow_->move(x, y);
        restoreWindowGeometry(*simulationWindow_, QStringLiteral("simulation"));
    }
    simulationWindow_->show();
    simulationWindow_->raise();
    simulationWindow_->activateWindow();
}

void CKivetDlg::setProjectDialogs(ProjectDialogs* dialogs) {
    projectDialogs_ = dialogs != nullptr ? dialogs : &systemProjectDialogs();
}

void CKivetDlg::OnSaveProject() {
    // The file dialog takes the activation, and its refresh rounds the inputs before they are
    // saved.
    runNestedStep(
        this,
        [this] {
            const QString path = runSaveProjectAs(this, *projectDialogs_, state_, sections_.all());
            if (!path.isEmpty()) {
                markSaved(path);
            }
        },
        [this] { OnActivate(); });
}

bool CKivetDlg::saveToCurrentFile() {
    if (currentFile_.isEmpty()) {
        OnSaveProject();
        return !currentFile_.isEmpty() && !designModified();
    }
    if (!saveProjectPath(this, *projectDialogs_, currentFile_, state_, sections_.all())) {
        return false;
    }
    markSaved(currentFile_);
    return true;
}

void CKivetDlg::openProject(const QString& path) {
    if (!maySetDesignAside()) {
        return;
    }
    runNestedStep(
        this,
        [this, &path] {
            if (openProjectPath(this, *projectDialogs_, path, state_, sections_.all(),
                                [this] { afterProjectLoaded(); })) {
                markSaved(path);
            }
        },
        [this] { OnActivate(); });
}

void CKivetDlg::afterProjectLoaded() {
    refreshFromRecord();
    if (designCurves_ != nullptr) {
        designCurves_->useSettings(sections_.curves, [this] { settingsChanged(); });
    }
    if (simulationWindow_ != nullptr) {
        simulationWindow_->useSettings(sections_.simulation, [this] { settingsChanged(); });
    }
}

void CKivetDlg::settingsChanged() {
    setWindowModified(designModified());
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

void CKivetDlg::OnOpenProject() {
    if (!maySetDesignAside()) {
        return;
    }
    // A loaded project reaches the window the way any change of the record does: the inputs are
    // rewritten and parsed back one by one, then everything is recomputed.
    runNestedStep(
        this,
        [this] {
            const QString path = runOpenProjectPath(this, *projectDialogs_, state_, sections_.all(),
                                                    [this] { afterProjectLoaded(); });
            if (!path.isEmpty()) {
                markSaved(path);
            }
        },
        [this] { OnActivate(); });
}

}  // namespace kivet
