// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu bar driven by real keys: every command reached by Alt and the letters of
// its menu and item, and by its standard shortcut, each doing what it says; the fields' own menus
// in every window; the help key named where help is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/about_dialog_qt.h"
#include "app/main_window_qt.h"
#include "app/recent_designs_qt.h"
#include "choke/choke_ids.h"
#include "choke/choke_window_qt.h"
#include "filter/main_inputs.h"
#include "impedance/graph_window_qt.h"
#include "project/kivet_file_qt.h"
#include "project/project_commands_qt.h"
#include "project/project_io_qt.h"
#include "project_files_fixture.h"
#include "ratings/part_ratings_window_qt.h"
#include "resources/control_ids.h"
#include "simulation/simulation_window_qt.h"
#include "sweep/design_curves_window_qt.h"
#include "ui/help_dialog_qt.h"
#include "ui/language_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::ProjectFilesTest;
using test::text;

// Answers the file dialogs of the project commands; the question about unsaved changes stays the
// real message box.
class FileAnswers : public ProjectDialogs {
public:
    // Handed back unchanged as the path the user would have picked, so a test sets it before it
    // runs a command that asks for a file name.
    QString saveAnswer;
    QString openAnswer;
    // The counters tell how often a command asked, so a test can also prove that no question came
    // up.
    int saveAsked = 0;
    int openAsked = 0;
    int unsavedAsked = 0;

    QString saveFileName(QWidget*) override {
        ++saveAsked;
        return saveAnswer;
    }
    QString openFileName(QWidget*) override {
        ++openAsked;
        return openAnswer;
    }
    // No test here expects an error, so one reported through the dialogs fails the test with its
    // message instead of opening a box that nobody would answer.
    void showError(QWidget*, const QString&, const QString& message) override {
        ADD_FAILURE() << message.toStdString();
    }
    // Counts the question, then passes it to the base class, whose message box the tests answer by
    // keys through answerNextQuestion.
    UnsavedChoice askToSave(QWidget* owner, const QString& designName) override {
        ++unsavedAsked;
        return ProjectDialogs::askToSave(owner, designName);
    }
};

// The key a label's mnemonic stands for, and the letter a user types for it.
Qt::Key mnemonicKey(const QString& label) {
    // Qt reads "&File" as the sequence Alt+F; taking key() of its first combination drops the Alt
    // and leaves Key_F. A label without a mnemonic gives an empty sequence, which must not be
    // indexed.
    const QKeySequence sequence = QKeySequence::mnemonic(label);
    return sequence.isEmpty() ? Qt::Key_unknown : sequence[0].key();
}

QString mnemonicLetter(const QString& label) {
    // The letter is the character after the first ampersand, so "&File" gives "F". A label with no
    // ampersand, or with one at its very end, gives an empty string.
    const qsizetype amp = label.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < label.size() ? QString(label.at(amp + 1)) : QString();
}

// The menu of the bar that holds `action`.
QMenu* menuHolding(const QMenuBar& bar, const QAction* action) {
    // Looks one level deep: an item inside a submenu is not found, but the action that opens the
    // submenu is, which is how the recent designs test finds their parent menu.
    for (QAction* top : bar.actions()) {
        if (top->menu() != nullptr && top->menu()->actions().contains(action)) {
            return top->menu();
        }
    }
    // The callers assert on this null before they use the menu.
    return nullptr;
}

// How a command is reached: by the letters of its menu and item, or by the shortcut of its action.
enum class Route { Keys, Shortcut };

class MainMenusTest : public ProjectFilesTest {
protected:
    // Puts the scripted dialogs in place before any command can run, and gives printing a file
    // under the fixture's path. The window has to be active at the end, since the tests drive it
    // by key events.
    void SetUp() override {
        ProjectFilesTest::SetUp();
        window.setProjectDialogs(&dialogs);
        window.setPrintFile(path("printed.pdf"));
        window.move(40, 40);
        ASSERT_TRUE(test::activate(&window));
    }

    // Checks the raw text just after typing, before the field has lost the focus and rewritten its
    // value, as "151" later becomes " 151.00  ". A failed ASSERT in this helper, as in the ones
    // below, leaves the helper but not the test that called it.
    void type(int id, const QString& keys) {
        test::typeInto(window.edit(id), keys);
        ASSERT_EQ(window.edit(id)->text(), keys);
    }

    // Alt and the menu's letter open the menu; the item's letter chooses it.
    void chooseByKeys(QAction* action) {
        // The menu is looked up from the action, so a command moved to another menu is still
        // reached by the letters it has there.
        QMenu* menu = menuHolding(*window.menuBar(), action);
        ASSERT_NE(menu, nullptr) << action->text().toStdString();
        ASSERT_TRUE(test::activate(&window));
        // The key goes out together with its text, because a mnemonic may be a Cyrillic letter,
        // which a plain key code would not spell.
        QTest::sendKeyEvent(QTest::Click, &window, mnemonicKey(menu->menuAction()->text()),
                            mnemonicLetter(menu->menuAction()->text()), Qt::AltModifier);
        // The item's letter is sent to the menu itself, so the menu must be the active popup
        // first; otherwise the next key would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }))
            << "Alt+" << mnemonicLetter(menu->menuAction()->text()).toStdString()
            << " opened no menu";
        QTest::sendKeyEvent(QTest::Click, menu, mnemonicKey(action->text()),
                            mnemonicLetter(action->text()), Qt::NoModifier);
    }

    void pressShortcut(const QAction* action) {
        // A command without a shortcut fails here, and the first combination of the sequence is
        // then read without risk of an empty one.
        ASSERT_FALSE(action->shortcut().isEmpty()) << action->text().toStdString();
        ASSERT_TRUE(test::activate(&window));
        const QKeyCombination key = action->shortcut()[0];
        // The key is sent to the widget that has the focus, often a field, so that the shortcut is
        // tested where a user would press it. With no focus widget the window takes the key.
        QWidget* focus = window.focusWidget() != nullptr ? window.focusWidget() : &window;
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    }

    // Runs one command by the route asked for. For a command that opens a modal window the handler
    // must be armed beforehand, because the dialog's own loop can hold this call until it is
    // closed.
    void run(MainCommand which, Route route) {
        QAction* action = window.command(which);
        ASSERT_NE(action, nullptr);
        if (route == Route::Keys) {
            chooseByKeys(action);
        } else {
            pressShortcut(action);
        }
    }

    // The next modal window, its class and its tooltip kept, closed again.
    void closeNextModal() {
        // Cleared first, so that a test waiting for a non-empty class name can't be satisfied by
        // an earlier window. When no modal window turns up, the name stays empty and that wait
        // fails.
        modalClass.clear();
        test::onNextModal([this](QWidget* modal) {
            if (modal == nullptr) {
                return;
            }
            // metaObject gives the class of the actual object, not of the QWidget pointer. Name
            // and tooltip are copied before close, after which the dialog may be gone.
            modalClass = modal->metaObject()->className();
            modalTip = modal->toolTip();
            modal->close();
        });
    }

    // Answers the next question about unsaved changes with Discard or Cancel, by keys.
    void answerNextQuestion(QMessageBox::StandardButton answer) {
        // Call this before the command that raises the question. The flag stays false if no
        // question comes, which the caller checks afterwards.
        asked = false;
        test::onNextModal([this, answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Some other modal window fails the test and is closed too, so that its loop ends and
            // the test doesn't hang.
            if (box == nullptr) {
                if (modal != nullptr) {
                    ADD_FAILURE() << "not the question: " << modal->metaObject()->className();
                    modal->close();
                }
                return;
            }
            asked = true;
            // Escape presses the button the message box treats as its escape button, here Cancel,
            // so this branch needs no button lookup.
            if (answer == QMessageBox::Cancel) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            QAbstractButton* button = box->button(answer);
            // Space presses the button that has the focus, so the focus has to be moved to it
            // first.
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        });
    }

    // Saves the design as `name` through the dialogs, as "Сохранить как..." does.
    void saveAs(const QString& name) {
        // This counts as one save question in dialogs.saveAsked, and the Save and SaveAs cases
        // include it in the numbers they expect.
        dialogs.saveAnswer = path(name);
        window.OnSaveProject();
        ASSERT_EQ(window.currentFile(), path(name));
    }

    // The bytes a file should hold for the design as it is now. Comparing them with the file on
    // disk checks the whole design and its sections at once, not one field.
    QByteArray designBytes() { return encodeKivet(state, window.sections().all()); }

    // The order of these members matters: the window is built from the state and points to the
    // dialogs, so both are declared before it and are destroyed after it.
    DesignState state;
    FileAnswers dialogs;
    CKivetDlg window{state};
    std::string modalClass;
    QString modalTip;
    bool asked = false;
};

// One row of the table below: a command, the route to it, and the name that goes into the test's
// name.
struct CommandCase {
    const char* name;
    MainCommand command;
    Route route;
};

// Joins the name and the route, as in "SaveByKeys" and "SaveByShortcut". Without the suffix the
// two rows of one command would share a name, and GoogleTest requires names to be unique.
std::string caseName(const ::testing::TestParamInfo<CommandCase>& info) {
    return std::string(info.param.name) +
           (info.param.route == Route::Keys ? "ByKeys" : "ByShortcut");
}

// Adds the table's parameter to the main window fixture, so each row runs with a fresh window and
// design.
class MainMenuCommand : public MainMenusTest, public ::testing::WithParamInterface<CommandCase> {};

// Both routes of a command go through the same case, so keys and shortcut are held to the same
// result.
TEST_P(MainMenuCommand, DoesWhatItSays) {
    const CommandCase& c = GetParam();
    switch (c.command) {
        case MainCommand::New: {
            // The design gets a file first, so that the empty current file checked below is the
            // work of New and not the starting condition. The edit to 151 then gives New an
            // unsaved change to ask about.
            saveAs(QStringLiteral("kept.kivet"));
            type(kResistanceEdit, QStringLiteral("151"));
            answerNextQuestion(QMessageBox::Discard);
            run(c.command, c.route);
            EXPECT_TRUE(asked) << "a change is set aside only after the question";
            // 150 is the start value, so the typed 151 has been dropped from the state; the next
            // check shows that the field was refreshed along with it.
            EXPECT_EQ(state.resistance, 150.0f);
            EXPECT_EQ(window.edit(kResistanceEdit)->text(), QStringLiteral(" 150.00  "));
            EXPECT_TRUE(window.currentFile().isEmpty());
            // The [*] is Qt's placeholder for the mark of a modified window. windowTitle returns
            // it as written, whether or not the mark is shown.
            EXPECT_TRUE(window.windowTitle().endsWith(text(" — Без имени[*]")));
            EXPECT_FALSE(window.isWindowModified());
            break;
        }
        case MainCommand::Open: {
            // The file holds 222 where a new design has 150, so the value can reach the state only
            // by loading. The open design has no changes, hence no answer to a question is
            // prepared.
            DesignState other;
            other.resistance = 222.0f;
            ASSERT_TRUE(saveKivetFile(path("other.kivet"), other, window.sections().all()).ok);
            dialogs.openAnswer = path("other.kivet");
            run(c.command, c.route);
            EXPECT_EQ(dialogs.openAsked, 1);
            EXPECT_EQ(state.resistance, 222.0f);
            EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" — other.kivet[*]")));
            break;
        }
        case MainCommand::Save: {
            saveAs(QStringLiteral("a.kivet"));
            type(kResistanceEdit, QStringLiteral("151"));
            // Shows that the change was noticed, so that the cleared flag after the command really
            // comes from saving.
            EXPECT_TRUE(window.isWindowModified());
            run(c.command, c.route);
            // The one question counted is from saveAs above; the command itself must add none.
            EXPECT_EQ(dialogs.saveAsked, 1) << "the design has a file: no question";
            EXPECT_EQ(readFile(QStringLiteral("a.kivet")), designBytes());
            EXPECT_FALSE(window.isWindowModified());
            break;
        }
        case MainCommand::SaveAs: {
            saveAs(QStringLiteral("a.kivet"));
            // Read before the edit, to compare with the same file after the design has been saved
            // under another name.
            const QByteArray first = readFile(QStringLiteral("a.kivet"));
            type(kResistanceEdit, QStringLiteral("151"));
            dialogs.saveAnswer = path("b.kivet");
            run(c.command, c.route);
            // One question from saveAs and one from the command.
            EXPECT_EQ(dialogs.saveAsked, 2);
            EXPECT_EQ(readFile(QStringLiteral("b.kivet")), designBytes());
            EXPECT_EQ(readFile(QStringLiteral("a.kivet")), first) << "the old file stays as it was";
            EXPECT_EQ(window.currentFile(), path("b.kivet"));
            EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" — b.kivet[*]")));
            EXPECT_FALSE(window.isWindowModified());
            break;
        }
        // Nothing was edited, so closing raises no question and needs no prepared answer.
        case MainCommand::Quit: {
            run(c.command, c.route);
            EXPECT_FALSE(window.isVisible());
            break;
        }
        case MainCommand::Report:
        case MainCommand::Print:
        case MainCommand::ChokeDesign:
        case MainCommand::OutputImpedance:
        case MainCommand::Help:
        case MainCommand::About: {
            // These commands open modal windows, told apart by class name. The names are taken
            // from the meta objects, so they carry any namespace and follow a renamed class.
            const std::map<MainCommand, std::string> expected = {
                {MainCommand::Report, QFileDialog::staticMetaObject.className()},
                {MainCommand::Print, QPrintDialog::staticMetaObject.className()},
                {MainCommand::ChokeDesign, Cchoke::staticMetaObject.className()},
                {MainCommand::OutputImpedance, CGraph::staticMetaObject.className()},
                {MainCommand::Help, HelpDialog::staticMetaObject.className()},
                {MainCommand::About, CAboutDlg::staticMetaObject.className()},
            };
            // Armed before run, since the dialog would otherwise wait in its own loop with nothing
            // to close it.
            closeNextModal();
            run(c.command, c.route);
            ASSERT_TRUE(QTest::qWaitFor([this] { return !modalClass.empty(); }));
            EXPECT_EQ(modalClass, expected.at(c.command));
            if (c.command == MainCommand::ChokeDesign ||
                c.command == MainCommand::OutputImpedance) {
                EXPECT_EQ(modalTip, helpKeyHint());
            }
            // The dialog was closed without being accepted, so the print file named in SetUp must
            // not have been written.
            EXPECT_FALSE(QFile::exists(path("printed.pdf")));
            break;
        }
        case MainCommand::DesignCurves:
        case MainCommand::Simulation:
        case MainCommand::PartRatings:
        case MainCommand::Supply:
        case MainCommand::Synthesis: {
            // Asks the main window anew on each call, because the pointer may be null until the
            // command has made the window. The explicit return type brings the different window
            // classes to one type, and default stands for PartRatings.
            const auto opened = [this, &c]() -> QWidget* {
                switch (c.command) {
                    case MainCommand::DesignCurves:
                        return window.designCurvesWindow();
                    case MainCommand::Simulation:
                        return window.simulationWindow();
                    case MainCommand::Supply:
                        return window.supplyWindow();
                    case MainCommand::Synthesis:
                        return window.synthesisWindow();
                    default:
                        return window.partRatingsWindow();
                }
            };
            run(c.command, c.route);
            // These windows open beside the main one without blocking it, so the test waits for
            // them to show instead of arming a modal handler.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return opened() != nullptr && opened()->isVisible(); }));
            EXPECT_EQ(opened()->toolTip(), helpKeyHint());
            opened()->close();
            break;
        }
    }
}

// Commands listed with Route::Keys alone are tested through the menu only. A Shortcut row needs an
// action that has a shortcut, or pressShortcut fails.
INSTANTIATE_TEST_SUITE_P(
    Menus, MainMenuCommand,
    ::testing::Values(CommandCase{"New", MainCommand::New, Route::Keys},
                      CommandCase{"New", MainCommand::New, Route::Shortcut},
                      CommandCase{"Open", MainCommand::Open, Route::Keys},
                      CommandCase{"Open", MainCommand::Open, Route::Shortcut},
                      CommandCase{"Save", MainCommand::Save, Route::Keys},
                      CommandCase{"Save", MainCommand::Save, Route::Shortcut},
                      CommandCase{"SaveAs", MainCommand::SaveAs, Route::Keys},
                      CommandCase{"SaveAs", MainCommand::SaveAs, Route::Shortcut},
                      CommandCase{"Report", MainCommand::Report, Route::Keys},
                      CommandCase{"Print", MainCommand::Print, Route::Keys},
                      CommandCase{"Print", MainCommand::Print, Route::Shortcut},
                      CommandCase{"Quit", MainCommand::Quit, Route::Keys},
                      CommandCase{"Quit", MainCommand::Quit, Route::Shortcut},
                      CommandCase{"ChokeDesign", MainCommand::ChokeDesign, Route::Keys},
                      CommandCase{"OutputImpedance", MainCommand::OutputImpedance, Route::Keys},
                      CommandCase{"DesignCurves", MainCommand::DesignCurves, Route::Keys},
                      CommandCase{"Simulation", MainCommand::Simulation, Route::Keys},
                      CommandCase{"PartRatings", MainCommand::PartRatings, Route::Keys},
                      CommandCase{"Supply", MainCommand::Supply, Route::Keys},
                      CommandCase{"Synthesis", MainCommand::Synthesis, Route::Keys},
                      CommandCase{"Help", MainCommand::Help, Route::Keys},
                      CommandCase{"Help", MainCommand::Help, Route::Shortcut},
                      CommandCase{"About", MainCommand::About, Route::Keys}),
    caseName);

// Within each menu every item has a letter of its own, so that one key chooses it.
TEST_F(MainMenusTest, EveryMenuHasOneLetterPerItem) {
    // The language is switched before the window is built, so its menus are made in that language.
    // The fixture's own window isn't the one examined here.
    for (const Language language : {Language::Russian, Language::English}) {
        useLanguage(language);
        DesignState other;
        CKivetDlg shown(other);
        QList<QMenu*> menus;
        QStringList tops;
        for (QAction* top : shown.menuBar()->actions()) {
            menus << top->menu();
            tops << mnemonicLetter(top->text()).toUpper();
        }
#ifndef Q_OS_WIN
        // The window menu is not in the menu bar, so it is added by hand, and only where the
        // platform isn't Windows.
        menus << shown.windowMenu();
#endif
        EXPECT_EQ(tops.size(), 3);
        // removeDuplicates returns how many entries it took out, so 0 means that all letters
        // differ. They were put in upper case because a mnemonic ignores case: "f" and "F" would
        // clash.
        EXPECT_EQ(tops.removeDuplicates(), 0) << tops.join(' ').toStdString();
        for (const QMenu* menu : menus) {
            QStringList letters;
            for (const QAction* item : menu->actions()) {
                if (!item->isSeparator()) {
                    // An item without a mnemonic would add an empty string, and a single one of
                    // those would slip past the duplicate check below.
                    EXPECT_FALSE(mnemonicLetter(item->text()).isEmpty())
                        << item->text().toStdString();
                    // In Russian each item must contain Cyrillic except the about action, which
                    // must contain none; in English no item may contain any.
                    EXPECT_EQ(test::hasCyrillic(item->text()),
                              language == Language::Russian && item != shown.aboutAction())
                        << item->text().toStdString();
                    letters << mnemonicLetter(item->text()).toUpper();
                }
            }
            EXPECT_EQ(letters.removeDuplicates(), 0) << letters.join(' ').toStdString();
        }
    }
    // The language is shared by the whole program, so it is put back for the tests that run after
    // this one. The checks above are EXPECTs, which don't leave the test early.
    useLanguage(Language::Russian);
}

TEST_F(MainMenusTest, NewAfterAChangeAsksFirstAndCancelKeepsTheDesign) {
    type(kResistanceEdit, QStringLiteral("151"));
    // Cancel must stop New completely: state, field and modified flag are all checked below to
    // still carry the 151.
    answerNextQuestion(QMessageBox::Cancel);
    run(MainCommand::New, Route::Shortcut);
    EXPECT_TRUE(asked);
    // The question took the activation and gave it back: the field shows its rounded value.
    EXPECT_EQ(state.resistance, 151.0f);
    EXPECT_EQ(window.edit(kResistanceEdit)->text(), QStringLiteral(" 151.00  "));
    EXPECT_TRUE(window.isWindowModified());

    // Typed back to the start value, the design is unchanged and New asks nothing.
    type(kResistanceEdit, QStringLiteral("150"));
    // The flag follows the values and not the act of typing: "150" equals the start value, so the
    // design counts as unchanged again.
    ASSERT_FALSE(window.isWindowModified());
    // The first New already counted one question, so the counter starts again from zero. No answer
    // is armed for the second New, as no question is expected.
    dialogs.unsavedAsked = 0;
    run(MainCommand::New, Route::Shortcut);
    EXPECT_EQ(dialogs.unsavedAsked, 0);
    EXPECT_EQ(window.edit(kResistanceEdit)->text(), QStringLiteral(" 150.00  "));
}

// The recent designs are a submenu of «Файл»: its letter opens it, the number chooses a design.
TEST_F(MainMenusTest, ARecentDesignOpensByKeys) {
    // Designs remembered from earlier would take the first place or leave the menu enabled, so the
    // list is emptied first.
    for (const QString& old : recentDesigns()) {
        forgetDesign(old);
    }
    // The list was changed behind the window's back, so the menu has to be filled again before its
    // disabled state means anything.
    window.fillRecentMenu();
    ASSERT_FALSE(window.recentMenu()->isEnabled());
    // Saved in this session, the design is the menu's first, though the list was empty at start.
    type(kVoltageEdit, QStringLiteral("333"));
    saveAs(QStringLiteral("recent.kivet"));
    // Goes back to the start voltage of 400, so the 333 checked at the end can come only from the
    // reopened file. The design has just been saved, so no question stands in the way.
    window.OnNewDesign();
    ASSERT_EQ(state.voltage, 400.0f);
    QMenu* recent = window.recentMenu();
    // A submenu is an item of its parent through its menuAction, and that is what the lookup
    // needs.
    QMenu* file = menuHolding(*window.menuBar(), recent->menuAction());
    ASSERT_NE(file, nullptr);
    QTest::sendKeyEvent(QTest::Click, &window, mnemonicKey(file->menuAction()->text()),
                        mnemonicLetter(file->menuAction()->text()), Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([file] { return QApplication::activePopupWidget() == file; }));
    QTest::sendKeyEvent(QTest::Click, file, mnemonicKey(recent->title()),
                        mnemonicLetter(recent->title()), Qt::NoModifier);
    // Once open, the submenu is the active popup in place of its parent, and the number key must
    // go to it.
    ASSERT_TRUE(QTest::qWaitFor([recent] { return QApplication::activePopupWidget() == recent; }));
    QTest::sendKeyEvent(QTest::Click, recent, Qt::Key_1, QStringLiteral("1"), Qt::NoModifier);
    EXPECT_EQ(window.currentFile(), path("recent.kivet"));
    EXPECT_EQ(state.voltage, 333.0f);
}

// The main window says which key opens the help, beside its menus.
TEST_F(MainMenusTest, TheMenuBarNamesTheHelpKey) {
    const auto* hint = qobject_cast<QLabel*>(window.menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), text("F1 — справка"));
    EXPECT_TRUE(hint->isVisible());
    // Ties the hint to the behaviour: if the help shortcut changed and the label didn't, this
    // check would fail.
    EXPECT_EQ(window.command(MainCommand::Help)->shortcut(), QKeySequence(Qt::Key_F1));
}

// The tooltip that names the help key shows over a window's face and its plain controls, but not
// over a table, a plot or a text, which have read-outs of their own.
TEST(HelpKeyTip, ShowsOverTheWindowButNotOverItsTables) {
    // The table covers x from 10 to 209 and y from 40 to 159 in a window of 240 by 180, so the
    // point (230, 170) used below lies on the bare window, outside both children.
    QDialog window;
    auto* label = new QLabel(QStringLiteral("N"), &window);
    label->setGeometry(10, 10, 80, 20);
    auto* table = new QTableWidget(4, 2, &window);
    table->setGeometry(10, 40, 200, 120);
    nameHelpKey(&window);
    window.resize(240, 180);
    ASSERT_TRUE(test::activate(&window));
    const auto tipOver = [](QWidget* widget, QPoint at) {
        // A hidden tip goes after a moment: wait until the last one has gone.
        QToolTip::hideText();
        // A tip still fading out would be read as the answer for the next widget, so each probe
        // starts with none visible.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        // sendEvent returns after the event has been handled, so the tip can be read at once. An
        // empty string stands for no tip.
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(window.toolTip(), text("F1 — справка"));
    // The label has no tooltip of its own: a tooltip event that a widget doesn't take goes on to
    // its parent, and the window's tip appears.
    EXPECT_EQ(tipOver(label, QPoint(5, 5)), helpKeyHint());
    EXPECT_EQ(tipOver(&window, QPoint(230, 170)), helpKeyHint());
    // In a table the mouse is over the viewport and not the table widget itself, so the event is
    // sent there, as in real use.
    EXPECT_EQ(tipOver(table->viewport(), QPoint(20, 20)), QString());
    QToolTip::hideText();
}

// A right-click in a field opens the field's own menu, in the program's language, and not the
// window menu; in every window that has fields.
enum class FieldWindow { Main, Choke, Graph, Curves, Simulation, Ratings };

// One row of the table below: the window to test and the name used for it in the test's name.
struct FieldCase {
    const char* name;
    FieldWindow window;
};

class FieldMenus : public ::testing::TestWithParam<FieldCase> {
protected:
    // Restores the language here and not at the end of the test, so that it also happens when an
    // ASSERT leaves the test early.
    void TearDown() override { useLanguage(Language::Russian); }

    // The field of the case's window, the window shown and active.
    QLineEdit* field(CKivetDlg& main, std::unique_ptr<QDialog>& own) {
        DesignState& state = main.state();
        switch (GetParam().window) {
            case FieldWindow::Main:
                EXPECT_TRUE(test::activate(&main));
                return main.edit(kTurnsEdit);
            case FieldWindow::Choke: {
                auto* choke = new Cchoke(state);
                // Ownership is taken before the first check, so the window is released whatever
                // happens next.
                own.reset(choke);
                EXPECT_TRUE(test::activate(choke));
                return choke->edit(kAirGapEdit);
            }
            case FieldWindow::Graph: {
                auto* graph = new CGraph(state);
                own.reset(graph);
                EXPECT_TRUE(test::activate(graph));
                return graph->edit(kGraphFrequencyEdit);
            }
            case FieldWindow::Curves: {
                main.OnDesignCurves();
                // The command opens the window and the accessor then returns it; the cast gives
                // null if the window is missing or of another class, and the activation is skipped
                // in that case.
                auto* curves = qobject_cast<DesignCurvesWindow*>(main.designCurvesWindow());
                EXPECT_TRUE(curves != nullptr && test::activate(curves));
                return curves != nullptr ? curves->pointsEdit() : nullptr;
            }
            case FieldWindow::Simulation: {
                main.OnSimulation();
                auto* simulation = qobject_cast<SimulationWindow*>(main.simulationWindow());
                EXPECT_TRUE(simulation != nullptr && test::activate(simulation));
                return simulation != nullptr ? simulation->frequencyEdit() : nullptr;
            }
            case FieldWindow::Ratings: {
                main.OnPartRatings();
                PartRatingsWindow* ratings = main.partRatingsWindow();
                EXPECT_TRUE(ratings != nullptr && test::activate(ratings));
                return ratings != nullptr ? ratings->ratingEdit(RatingId::PeakInverseVoltage)
                                          : nullptr;
            }
        }
        // Reached only if the parameter matches none of the cases above.
        return nullptr;
    }
};

TEST_P(FieldMenus, ARightClickOpensTheFieldsOwnMenuInTheProgramsLanguage) {
    for (const Language language : {Language::Russian, Language::English}) {
        SCOPED_TRACE(language == Language::Russian ? "Russian" : "English");
        useLanguage(language);
        DesignState state;
        // A new main window for each language, made after the switch, so nothing built in the
        // previous language is carried over.
        CKivetDlg main(state);
        main.move(40, 40);
        // Declared after the state and the main window, so a dialog held here is destroyed before
        // the design it works on.
        std::unique_ptr<QDialog> own;
        QLineEdit* edit = field(main, own);
        ASSERT_NE(edit, nullptr);
        // Whatever menu opens (the window menu would block in its own loop), its items are read
        // and it is closed again.
        bool shown = false;
        // Set while the popup is open, but afterwards only compared as an address, because the
        // menu may be deleted once it is closed.
        const QMenu* menu = nullptr;
        QStringList items;  // each item's words, without the key the menu shows beside them
        // Armed before the right-click is sent, because the popup may hold that call until it is
        // closed.
        test::onNextPopup([&](QWidget* popup) {
            shown = true;
            menu = qobject_cast<QMenu*>(popup);
            if (menu != nullptr) {
                for (const QAction* action : menu->actions()) {
                    if (!action->isSeparator()) {
                        // Qt puts the key after a tab, as in "&Undo" followed by Ctrl+Z; keeping
                        // the part before the tab makes the list independent of the platform's
                        // keys.
                        items << action->text().section(QLatin1Char('\t'), 0, 0);
                    }
                }
            }
            if (popup != nullptr) {
                popup->close();
            }
        });
        // What the window system makes of a right-click: the event reaches the widget under the
        // pointer and goes on to its parents while none takes it.
        const QPoint inside = edit->rect().center();
        // The event carries the point twice, in the field's own coordinates and on the screen, and
        // the two must name the same spot.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, edit->mapToGlobal(inside));
        QApplication::sendEvent(edit, &rightClick);
        // `shown` is set even when the handler gets no popup, so the wait can end with `menu`
        // still null; the next check catches that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }));
        ASSERT_NE(menu, nullptr) << "no menu opened";
#ifndef Q_OS_WIN
        EXPECT_NE(menu, main.windowMenu());
#endif
        if (language == Language::Russian) {
            // Seven is the number of items in the English list below, so a missing or extra item
            // shows in Russian too, where the words themselves aren't compared.
            EXPECT_EQ(items.size(), 7);
            for (const QString& item : items) {
                EXPECT_TRUE(test::hasCyrillic(item)) << item.toStdString();
            }
        } else {
            // The ampersands are part of the text and are compared with it. The extra parentheses
            // keep the commas of the braced list from splitting the macro's arguments.
            EXPECT_EQ(items, (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete",
                                          "Select All"}));
        }
    }
}

// One test for each window of the enum, each going through both languages.
INSTANTIATE_TEST_SUITE_P(Windows, FieldMenus,
                         ::testing::Values(FieldCase{"Main", FieldWindow::Main},
                                           FieldCase{"Choke", FieldWindow::Choke},
                                           FieldCase{"Graph", FieldWindow::Graph},
                                           FieldCase{"Curves", FieldWindow::Curves},
                                           FieldCase{"Simulation", FieldWindow::Simulation},
                                           FieldCase{"Ratings", FieldWindow::Ratings}),
                         [](const ::testing::TestParamInfo<FieldCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kivet
