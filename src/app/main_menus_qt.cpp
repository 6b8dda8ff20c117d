// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: one action per command, offered by the menu bar above the
// template and, for those it has always had, by the window menu.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "app/main_window_qt.h"
#include "resources/string_table.h"
#include "ui/help_dialog_qt.h"

namespace kivet {

namespace {

// The platform's keys for a standard command, or `fallback` where the platform has none (Save As
// and Quit have none under the Windows key scheme, which Qt also uses where no desktop says
// otherwise).
void useStandardKey(QAction& action, QKeySequence::StandardKey key, const QKeySequence& fallback) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (!keys.isEmpty()) {
        action.setShortcuts(keys);
    } else if (!fallback.isEmpty()) {
        action.setShortcut(fallback);
    }
}

}  // namespace

QAction* CKivetDlg::makeCommand(MainCommand which, const QString& text,
                                void (CKivetDlg::*handler)()) {
    auto* action = new QAction(text, this);
    if (handler != nullptr) {
        connect(action, &QAction::triggered, this, handler);
    }
    commands_[static_cast<std::size_t>(which)] = action;
    return action;
}

void CKivetDlg::createCommands() {
    // The bar is a menu of the program, not of the form: the toolkit's menu font, not the
    // template's.
    menuBar_ = new QMenuBar(this);
    menuBar_->setFont(QApplication::font(menuBar_));

    QAction* newDesign = makeCommand(MainCommand::New, tr("&Создать"), &CKivetDlg::OnNewDesign);
    useStandardKey(*newDesign, QKeySequence::New, {});
    QAction* open = makeCommand(MainCommand::Open, tr("&Открыть..."), &CKivetDlg::OnOpenProject);
    useStandardKey(*open, QKeySequence::Open, {});
    recentMenu_ = new QMenu(tr("&Недавние проекты"), this);
    connect(recentMenu_, &QMenu::aboutToShow, this, &CKivetDlg::fillRecentMenu);
    fillRecentMenu();
    QAction* save = makeCommand(MainCommand::Save, tr("Со&хранить"), nullptr);
    connect(save, &QAction::triggered, this, [this] { saveToCurrentFile(); });
    useStandardKey(*save, QKeySequence::Save, {});
    QAction* saveAs =
        makeCommand(MainCommand::SaveAs, tr("Сохранить &как..."), &CKivetDlg::OnSaveProject);
    useStandardKey(*saveAs, QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction* report = makeCommand(MainCommand::Report, tr("О&тчёт..."), &CKivetDlg::OnReport);
    QAction* print = makeCommand(MainCommand::Print, tr("&Печать..."), &CKivetDlg::OnPrint);
    useStandardKey(*print, QKeySequence::Print, {});
    QAction* quit = makeCommand(MainCommand::Quit, tr("&Выход"), nullptr);
    // Closing asks about unsaved changes, as the title bar's close button does.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    useStandardKey(*quit, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));

    QAction* choke = makeCommand(MainCommand::ChokeDesign, tr("&Конструктивный расчет дросселя"),
                                 &CKivetDlg::OnChokeDesign);
    QAction* impedance = makeCommand(MainCommand::OutputImpedance, tr("&Выходное сопротивление"),
                                     &CKivetDlg::OnOutputImpedance);
    QAction* curves = makeCommand(MainCommand::DesignCurves, tr("&Графики зависимостей"),
                                  &CKivetDlg::OnDesignCurves);
    QAction* simulation =
        makeCommand(MainCommand::Simulation, tr("&Моделирование"), &CKivetDlg::OnSimulation);
    QAction* ratings =
        makeCommand(MainCommand::PartRatings, tr("&Элементы и их допустимые значения"),
                    &CKivetDlg::OnPartRatings);
    QAction* supply = makeCommand(MainCommand::Supply, tr("&Блок питания"), &CKivetDlg::OnSupply);
    QAction* synthesis =
        makeCommand(MainCommand::Synthesis, tr("&Синтез блока питания"), &CKivetDlg::OnSynthesis);

    QAction* help = makeCommand(MainCommand::Help, tr("&Справка"), nullptr);
    connect(help, &QAction::triggered, this, [this] { showHelp(this); });
    useStandardKey(*help, QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));
    const QString aboutItem = QString::fromUtf8(loadString(kAboutItemString));
    QAction* about = makeCommand(MainCommand::About, aboutItem, nullptr);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(ID_SYSMENU_ABOUT); });

    QMenu* file = menuBar_->addMenu(tr("&Файл"));
    file->addAction(newDesign);
    file->addAction(open);
    file->addMenu(recentMenu_);
    file->addSeparator();
    file->addAction(save);
    file->addAction(saveAs);
    file->addSeparator();
    file->addAction(report);
    file->addAction(print);
    file->addSeparator();
    file->addAction(quit);
    QMenu* windows = menuBar_->addMenu(tr("&Окна"));
    windows->addActions({choke, impedance, curves, simulation, ratings, supply, synthesis});
    QMenu* helpMenu = menuBar_->addMenu(tr("&Справка"));
    helpMenu->addAction(help);
    if (!aboutItem.isEmpty()) {
        helpMenu->addAction(about);
    }
    // The help key named where the eye meets it first, beside the menus.
    auto* helpHint = new QLabel(helpKeyHint(), menuBar_);
    helpHint->setEnabled(false);
    helpHint->setContentsMargins(0, 0, 6, 0);
    menuBar_->setCornerWidget(helpHint, Qt::TopRightCorner);
    setMenuBar(menuBar_);

#ifndef Q_OS_WIN
    // X11 and Wayland window managers draw their own window menu and offer no way to add to it.
    windowMenu_ = new QMenu(this);
    windowMenu_->setSeparatorsCollapsible(false);
    QAction* closeAction = windowMenu_->addAction(tr("&Закрыть"));
    closeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    closeAction->setShortcutVisibleInContextMenu(true);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    // Where no window manager takes Alt+F4 for itself, the window still closes on it.
    addAction(closeAction);
    windowMenu_->addActions({curves, ratings, simulation});
    // The designs, apart from the windows.
    windowMenu_->addSeparator();
    windowMenu_->addMenu(recentMenu_);
    windowMenu_->addActions({report, print});
    if (!aboutItem.isEmpty()) {
        windowMenu_->addSeparator();
        windowMenu_->addAction(about);
    }
    auto* windowMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(windowMenuKey, &QShortcut::activated, this,
            [this] { windowMenu_->exec(mapToGlobal(QPoint(0, 0))); });
#endif
}

}  // namespace kivet
