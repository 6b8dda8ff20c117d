// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <array>
#include <cstddef>

#include "project/design_document_qt.h"
#include "project/design_sections_qt.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"

class QAction;
class QMenu;
class QMenuBar;

namespace kivet {

class ActivationRefresh;
class InputBinder;
class KeyboardFilter;
class PartRatingsWindow;
class SimulationRunner;
class ProjectDialogs;
struct InputField;

// Command ids: ID_RECALC names the recalculation that no control carries; ID_SYSMENU_ABOUT is
// the window menu's About item and ID_SYSMENU_DESIGN_CURVES its design curves item.
inline constexpr int ID_RECALC = 1001;
inline constexpr unsigned ID_SYSMENU_ABOUT = 0x0010;
inline constexpr unsigned ID_SYSMENU_DESIGN_CURVES = 0x0040;

// The commands of the main window's menu bar, one action each; the window menu of a right-click
// and Alt+Space offers some of the same actions.
enum class MainCommand : std::size_t {
    New,
    Open,
    Save,
    SaveAs,
    Report,
    Print,
    Quit,
    ChokeDesign,
    OutputImpedance,
    DesignCurves,
    Simulation,
    PartRatings,
    Supply,
    Synthesis,
    Help,
    About,
};
inline constexpr std::size_t kMainCommandCount = static_cast<std::size_t>(MainCommand::About) + 1;

// The main window: the nine inputs of the rectifier and filter, the ten results of the filter
// analysis, and the buttons that open the other windows. It holds no design values of its own:
// every input goes straight into the design's record, and every result is rewritten from the
// analysis. The design, its file and whether it is modified are the document's, which the
// window observes.
class CKivetDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CKivetDlg(DesignDocument& document, QWidget* parent = nullptr);
    // A window on `state` alone, with a document of its own over it.
    explicit CKivetDlg(DesignState& state, QWidget* parent = nullptr);
    ~CKivetDlg() override;

    // Showing the window activates it, and that refresh fills it, after the dialog has put the
    // focus into its first field; the activation event may come late, or with no window manager
    // on a busy machine not at all. Hiding it deactivates it.
    void setVisible(bool visible) override;

    // Runs the filter analysis and writes its ten texts.
    void recompute();

    // The change handlers of the nine inputs: each stores its field's value and recomputes.
    void OnChangeTurns();
    void OnChangeResistance();
    void OnChangeCoreArea();
    void OnChangeVoltage();
    void OnChangeCapacitance();
    void OnChangeHarmonicAmplitude();
    void OnChangeQuiescentCurrent();
    void OnChangeInductance();
    void OnChangeMainsFrequency();

    // Rewrites the inputs from the record, so that each shows and holds its rounded value, then
    // recomputes. Runs once on every change of the window's activation, and after a project has
    // been loaded.
    void OnActivate();

    // A window-menu command; returns false for commands the platform handles itself.
    bool OnSysCommand(unsigned commandId);

    // Runs a window owned by this one modally. This window is disabled meanwhile; its
    // deactivation refresh runs before the nested window opens, and its activation refresh as
    // soon as the nested window closes, so that it shows what the nested window changed in the
    // record whether or not the window system hands the activation back.
    int runNested(QDialog& dialog);

    void OnChokeDesign();
    void OnOutputImpedance();
    // Opens the design curves beside this window, which stays usable; made on first use and
    // kept, with its choices, until this window goes.
    void OnDesignCurves();
    QWidget* designCurvesWindow() const { return designCurves_; }
    // The simulation window when it has been opened; the design's record.
    QWidget* simulationWindow() const;
    DesignState& state() const { return state_; }
    DesignDocument& document() const { return document_; }
    // "Отчёт…": asks for a PDF file and writes the design report into it.
    void OnReport();
    // "Печать…": the pages of the report on the printer chosen in the print dialog.
    void OnPrint();
    // Printing goes to this PDF file rather than to a printer of the system, the print dialog
    // opening with its file output chosen; empty (as at start) for the system's printers.
    void setPrintFile(const QString& path) { printFile_ = path; }
    // An error box over this window, as a nested step of its refreshes.
    void showError(const QString& title, const QString& message);
    // Opens the simulation window beside this one, which stays usable; the window is made on
    // first use, so that start-up does not pay for it.
    void OnSimulation();
    // Opens the part ratings, "Элементы и их допустимые значения", beside this window; made on
    // first use.
    void OnPartRatings();
    PartRatingsWindow* partRatingsWindow() const;
    // Opens «Блок питания» beside this window; made on first use.
    void OnSupply();
    QWidget* supplyWindow() const { return supplyWindow_; }
    // Opens «Синтез блока питания» beside this window; made on first use. A candidate it applies
    // becomes the supply window's design, which opens for it.
    void OnSynthesis();
    QWidget* synthesisWindow() const { return synthesisWindow_; }
    // The one runner of the design's simulations, which the simulation and ratings windows share.
    SimulationRunner* simulationRunner();
    // "Создать": the start values, once unsaved changes have been dealt with.
    void OnNewDesign();
    // "Сохранить как..." and the button "Сохранить проект": asks for a file and saves into it.
    void OnSaveProject();
    void OnOpenProject();
    // Opens a project file already chosen, as "Открыть проект" opens the one it asks for; false
    // when the design stays as it was.
    bool openProject(const QString& path);
    // Ctrl+S: saves to the design's file when it has one, and asks for one as the button does
    // otherwise. Returns whether the design was saved.
    bool saveToCurrentFile();

    // The design's file (empty while it has none), and whether the design differs from what
    // was last saved or opened (DesignDocument).
    QString currentFile() const { return document_.filePath(); }
    bool designModified() const { return document_.modified(); }
    // The design's state beside the record: the curves', the simulation's, the ratings'.
    DesignSections& sections() { return document_.sections(); }
    // The title's design name: the file's name, or «Без имени».
    QString designName() const;
    // When the design has unsaved changes, asks whether to save them; false when the user
    // cancels (or a save fails), and the caller must then keep everything as it is.
    bool maySetDesignAside();

    // The window menu's recent designs (recent_designs_qt.h), rebuilt each time it opens; a
    // chosen design that no longer exists is removed with a message.
    void fillRecentMenu();
    void openRecent(const QString& path);

    // The file dialogs and error box the project commands show; nullptr restores the toolkit's
    // own. The window does not own them.
    void setProjectDialogs(ProjectDialogs* dialogs);

    // The menu bar above the template: «Файл», «Окна», «Справка».
    QMenuBar* menuBar() const { return menuBar_; }
    QAction* command(MainCommand which) const { return commands_[static_cast<std::size_t>(which)]; }
    QAction* aboutAction() const { return command(MainCommand::About); }
    QAction* designCurvesAction() const { return command(MainCommand::DesignCurves); }
    QAction* printAction() const { return command(MainCommand::Print); }
    // The recent designs, in «Файл» and in the window menu alike.
    QMenu* recentMenu() const { return recentMenu_; }
#ifndef Q_OS_WIN
    // Where the window manager's own menu cannot be extended, this menu stands in for it: it
    // opens on a right-click or Alt+Space and ends with a separator and the About item.
    QMenu* windowMenu() const {
        return windowMenu_;
    }
#endif

    // Closing with unsaved changes asks first.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    // A project file dropped on the window opens as if chosen in "Открыть проект".
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#else
    void contextMenuEvent(QContextMenuEvent* event) override;
#endif

private:
    void OnInitDialog();
    // The actions of the commands, the menu bar that offers them, and where the window manager's
    // menu cannot be extended, the window menu (main_menus_qt.cpp).
    void createCommands();
    QAction* makeCommand(MainCommand which, const QString& text, void (CKivetDlg::*handler)());
    void changeInput(int controlId);
    // The inputs rewritten from the record with parse-back, then one recompute: what an
    // activation does, and what a loaded project needs.
    void refreshFromRecord();
    // The design as last saved or opened is now the current one.
    void markSaved(const QString& path);
    // A loaded design reaches the inputs and the open windows.
    void afterProjectLoaded();
    // A window changed a setting of the design.
    void settingsChanged();
    void updateTitle();

    DesignDocument& document_;
    DesignState& state_;
    // Before the members the constructor makes: their making reaches event(), which asks it.
    ActivationRefresh* activation_ = nullptr;
    InputBinder* binder_;
    KeyboardFilter* keyboardFilter_;
    ProjectDialogs* projectDialogs_;
    QWidget* designCurves_ = nullptr;
    QPointer<QWidget> simulationWindow_;
    QPointer<QWidget> supplyWindow_;
    QPointer<QWidget> synthesisWindow_;
    QPointer<PartRatingsWindow> partRatings_;
    SimulationRunner* simulationRunner_ = nullptr;
    QString printFile_;
    QMenuBar* menuBar_ = nullptr;
    std::array<QAction*, kMainCommandCount> commands_{};
    QMenu* recentMenu_ = nullptr;
#ifndef Q_OS_WIN
    QMenu* windowMenu_ = nullptr;
#endif
};

}  // namespace kivet
