// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved-work guard of the main window, driven through real keys: the modified mark, the
// question before closing or opening another design, and Ctrl+S / Ctrl+O.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window_qt.h"
#include "app/recent_designs_qt.h"
#include "app/window_geometry_qt.h"
#include "filter/main_inputs.h"
#include "project/project_commands_qt.h"
#include "project/project_file.h"
#include "project_files_fixture.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::ProjectFilesTest;

// Answers the file dialogs; the question about unsaved changes stays the real message box.
class FileAnswers : public ProjectDialogs {
public:
    QString saveAnswer;
    QString openAnswer;
    int saveAsked = 0;
    int openAsked = 0;
    QStringList errors;

    QString saveFileName(QWidget*) override {
        ++saveAsked;
        return saveAnswer;
    }
    QString openFileName(QWidget*) override {
        ++openAsked;
        return openAnswer;
    }
    void showError(QWidget*, const QString&, const QString& message) override { errors << message; }
};

enum class Answer { Save, Discard, Cancel };

class UnsavedWorkTest : public ProjectFilesTest {
protected:
    void SetUp() override {
        ProjectFilesTest::SetUp();
        window.setProjectDialogs(&dialogs);
        window.move(40, 40);
        ASSERT_TRUE(test::activate(&window));
    }

    void type(int id, const QString& keys) {
        QLineEdit* field = window.edit(id);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
        ASSERT_EQ(field->text(), keys);
    }

    // Answers the next question about unsaved changes with keys, and keeps its text; `asked`
    // stays false when no question came.
    void answerNextQuestion(Answer answer, QWidget* owner) {
        asked = false;
        watched = false;
        test::onNextModal(
            [this, answer](QWidget* modal) {
                watched = true;
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (box == nullptr) {
                    if (modal != nullptr) {
                        ADD_FAILURE() << "not the question";
                        modal->close();
                    }
                    return;
                }
                asked = true;
                question = box->text();
                switch (answer) {
                    case Answer::Save:
                        QTest::keyClick(box, Qt::Key_Return);  // Save is the default
                        break;
                    case Answer::Cancel:
                        QTest::keyClick(box, Qt::Key_Escape);
                        break;
                    case Answer::Discard: {
                        QAbstractButton* discard = box->button(QMessageBox::Discard);
                        discard->setFocus();
                        QTest::keyClick(discard, Qt::Key_Space);
                        break;
                    }
                }
            },
            owner);
    }

    DesignState state;
    FileAnswers dialogs;
    CKivetDlg window{state};
    bool asked = false;
    bool watched = false;
    QString question;
};

TEST_F(UnsavedWorkTest, TheTitleNamesTheDesignAndMarksAChange) {
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" — Без имени[*]")));
    EXPECT_FALSE(window.isWindowModified());
    type(kResistanceEdit, "151");
    EXPECT_TRUE(window.isWindowModified());
    // Typed back, the design is the one it was: no change.
    type(kResistanceEdit, "150");
    EXPECT_FALSE(window.isWindowModified());

    type(kResistanceEdit, "151");
    dialogs.saveAnswer = path("first.kivet");
    QTest::keyClick(window.edit(kResistanceEdit), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveAsked, 1);  // no file yet: Ctrl+S asks for one
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" — first.kivet[*]")));
    EXPECT_FALSE(window.isWindowModified());

    // With a file, Ctrl+S saves there without asking.
    type(kResistanceEdit, "152");
    EXPECT_TRUE(window.isWindowModified());
    QTest::keyClick(window.edit(kResistanceEdit), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveAsked, 1);
    EXPECT_FALSE(window.isWindowModified());
    DesignState opened;
    DesignSections sections;
    ASSERT_TRUE(loadKivetFile(path("first.kivet"), opened, sections.all()).ok);
    EXPECT_EQ(opened.resistance, 152.0f);
}

TEST_F(UnsavedWorkTest, ClosingAsksOnlyWhenSomethingChanged) {
    // NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): a case table reads in this order
    struct Case {
        const char* name;
        bool change;
        Answer answer;
        bool asks;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"nothing changed", false, Answer::Cancel, false, true, false},
        {"cancel", true, Answer::Cancel, true, false, false},
        {"discard", true, Answer::Discard, true, true, false},
        {"save", true, Answer::Save, true, true, true},
    };
    // Each case has a window of its own; the fixture's would be taken for the question.
    window.hide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        FileAnswers answers;
        CKivetDlg main(record);
        main.setProjectDialogs(&answers);
        ASSERT_TRUE(test::activate(&main));
        QSignalSpy finished(&main, &QDialog::finished);
        const QString target = path(QString::fromLatin1(c.name) + ".kivet");
        answers.saveAnswer = target;
        if (c.change) {
            QLineEdit* field = main.edit(kVoltageEdit);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, "405");
            EXPECT_TRUE(main.isWindowModified());
        }
        answerNextQuestion(c.answer, &main);
        main.edit(kTurnsEdit)->setFocus();
        QTest::keyClick(main.edit(kTurnsEdit), Qt::Key_F4, Qt::AltModifier);
        // Without a question the watcher gives up after its time and finds nothing.
        ASSERT_TRUE(QTest::qWaitFor([this] { return watched; }, 10000));
        EXPECT_EQ(asked, c.asks);
        if (c.asks) {
            EXPECT_EQ(question, QStringLiteral("Сохранить изменения в проекте «Без имени»?"));
        }
        EXPECT_EQ(!main.isVisible(), c.closes);
        EXPECT_EQ(finished.count(), c.closes ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(target), c.saved);
        if (!c.closes) {
            EXPECT_TRUE(main.isWindowModified());
            EXPECT_EQ(record.voltage, 405.0f);  // the change is kept
        }
        main.hide();
    }
}

TEST_F(UnsavedWorkTest, OpeningAnotherDesignAsksFirst) {
    DesignState other;
    other.voltage = 300.0f;
    DesignSections sections;
    ASSERT_TRUE(saveKivetFile(path("other.kivet"), other, sections.all()).ok);
    dialogs.openAnswer = path("other.kivet");

    type(kResistanceEdit, "151");
    answerNextQuestion(Answer::Cancel, &window);
    QTest::keyClick(window.edit(kResistanceEdit), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialogs.openAsked, 0);  // cancelled before the file dialog
    EXPECT_EQ(state.resistance, 151.0f);
    EXPECT_TRUE(window.isWindowModified());

    // The closed question hands the activation back to the window, on its own time.
    ASSERT_TRUE(test::activate(&window));
    answerNextQuestion(Answer::Discard, &window);
    QTest::keyClick(window.edit(kResistanceEdit), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialogs.openAsked, 1);
    EXPECT_EQ(state.voltage, 300.0f);
    EXPECT_EQ(state.resistance, 150.0f);
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" — other.kivet[*]")));

    // Unchanged since it was opened: the next open asks nothing.
    dialogs.openAnswer.clear();
    ASSERT_TRUE(test::activate(&window));
    QTest::keyClick(window.edit(kResistanceEdit), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openAsked, 2);
}

#ifndef Q_OS_WIN
TEST_F(UnsavedWorkTest, RecentDesignsAreRememberedAndAMissingOneIsRemoved) {
    QSettings(QSettings::UserScope, "kivet", "kivet").clear();
    DesignSections sections;
    for (const char* name : {"a.kivet", "b.mrv"}) {
        ASSERT_TRUE(saveKivetFile(path("a.kivet"), DesignState{}, sections.all()).ok);
        ASSERT_TRUE(saveProjectFile(path("b.mrv"), DesignState{}).ok);
        dialogs.openAnswer = path(name);
        ASSERT_TRUE(test::activate(&window));
        QTest::keyClick(window.edit(kTurnsEdit), Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_EQ(recentDesigns(), (QStringList{path("b.mrv"), path("a.kivet")}));
    window.fillRecentMenu();
    ASSERT_EQ(window.recentMenu()->actions().size(), 2);
    EXPECT_EQ(window.recentMenu()->actions().at(0)->text(), QStringLiteral("&1 b.mrv"));

    // Chosen from the menu, a design opens as Ctrl+O opens it.
    window.recentMenu()->actions().at(1)->trigger();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" — a.kivet[*]")));
    EXPECT_EQ(recentDesigns().front(), path("a.kivet"));

    // A design gone from the disk is removed from the list, with a message.
    ASSERT_TRUE(QFile::remove(path("b.mrv")));
    window.fillRecentMenu();
    window.recentMenu()->actions().at(1)->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().contains(u"не найден; он убран из списка"));
    EXPECT_EQ(recentDesigns(), QStringList{path("a.kivet")});
    EXPECT_EQ(window.recentMenu()->actions().size(), 1);

    // Only the last eight are kept, newest first.
    for (int i = 0; i < 10; ++i) {
        rememberDesign(path(QStringLiteral("d%1.kivet").arg(i)));
    }
    const QStringList kept = recentDesigns();
    ASSERT_EQ(kept.size(), kRecentDesignCount);
    EXPECT_EQ(kept.front(), path("d9.kivet"));
    EXPECT_EQ(kept.back(), path("d2.kivet"));
}
#endif

TEST_F(ProjectFilesTest, EachFileDialogOpensInTheFolderItLastChoseIn) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("designs"));
    rememberDialogFolder(QStringLiteral("openProject"), path("designs/a.kivet"));
    rememberDialogFolder(QStringLiteral("saveProject"), path("gone/b.kivet"));
    EXPECT_EQ(dialogFolder(QStringLiteral("openProject")), path("designs"));
    // A folder that no longer exists is not offered.
    EXPECT_EQ(dialogFolder(QStringLiteral("saveProject")), QString());

    QWidget owner;
    SystemProjectDialogs dialogs;
    QString shown;
    test::onNextModal([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            shown = dialog->directory().absolutePath();
            dialog->reject();
        } else if (modal != nullptr) {
            modal->close();
        }
    });
    EXPECT_TRUE(dialogs.openFileName(&owner).isEmpty());
    EXPECT_EQ(shown, path("designs"));
}

TEST(WindowGeometry, AKeptPlaceComesBackAndStaysOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect kept;
        QRect restored;
    };
    const QRect inside(area.topLeft() + QPoint(30, 40), QSize(300, 200));
    const Case cases[] = {
        {"on the screen", inside, inside},
        // The screen it was on is gone: back on the nearest one, at its edge.
        {"far off", QRect(area.right() + 5000, area.bottom() + 5000, 300, 200),
         QRect(area.right() + 1 - 300, area.bottom() + 1 - 200, 300, 200)},
        // Larger than the screen now: shrunk to it.
        {"too large", QRect(area.topLeft(), area.size() * 2), area},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget left;
        left.setGeometry(c.kept);
        saveWindowGeometry(left, QStringLiteral("test"));
        QWidget opened;
        ASSERT_TRUE(restoreWindowGeometry(opened, QStringLiteral("test")));
        EXPECT_EQ(opened.geometry(), c.restored);
    }
    QWidget never;
    EXPECT_FALSE(restoreWindowGeometry(never, QStringLiteral("never-kept")));
}

}  // namespace
}  // namespace kivet
