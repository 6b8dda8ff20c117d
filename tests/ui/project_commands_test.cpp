// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_commands_qt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "project/project_file.h"
#include "project_files_fixture.h"
#include "resources/dialog_template.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::bytesOf;
using test::distinctImage;
using test::expectMessage;
using test::ProjectFilesTest;

// Exercises saving and opening a project at three levels: the command functions called directly,
// the same commands behind buttons 1072 and 1073 of a CKivetDlg, and the toolkit's real dialogs.
// The first two levels take their answers from ScriptedDialogs, which replies at once and records
// what was asked and reported; tests then compare the folder's contents, the error text and the
// record. Records are compared as the bytes encodeProject gives. Real dialogs block the call that
// opens them, so their handler has to be registered before that call and has to close the dialog
// for the call to return.
class ProjectCommandsTest : public ProjectFilesTest {};
using test::putFloat;
using test::putLittleEndian;

// Answers the dialogs as a user would, and keeps what an error box would have shown.
class ScriptedDialogs : public ProjectDialogs {
public:
    // The answers start out empty, which the commands take as a cancelled dialog, so a test that
    // expects a file to be used has to set a path first.
    QString saveAnswer;
    QString openAnswer;
    int saveAsked = 0;
    int openAsked = 0;
    // Shared by the save and open questions, so it holds the owner of the latest one. Error boxes
    // keep theirs apart in errorOwner, which lets a test tell the two apart.
    QWidget* askedOwner = nullptr;
    QStringList errorTitles;
    QStringList errors;
    QWidget* errorOwner = nullptr;

    QString saveFileName(QWidget* owner) override {
        ++saveAsked;
        askedOwner = owner;
        return saveAnswer;
    }
    QString openFileName(QWidget* owner) override {
        ++openAsked;
        askedOwner = owner;
        return openAnswer;
    }
    void showError(QWidget* owner, const QString& title, const QString& message) override {
        errorOwner = owner;
        errorTitles << title;
        errors << message;
    }
    // These tests open over unsaved edits on purpose; the question is unsaved_work_test's.
    UnsavedChoice askToSave(QWidget*, const QString&) override { return UnsavedChoice::Discard; }
};

// The name has no suffix on purpose. The folder must list exactly "design" afterwards, so an added
// ".mrv" or a leftover temporary file would fail the comparison.
TEST_F(ProjectCommandsTest, SaveCommandUsesTheNameAsTyped) {
    QWidget owner;
    ScriptedDialogs dialogs;
    dialogs.saveAnswer = path("design");
    EXPECT_TRUE(runSaveProject(&owner, dialogs, DesignState{}));
    EXPECT_EQ(dialogs.saveAsked, 1);
    EXPECT_EQ(dialogs.askedOwner, &owner);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(QStringList{"design"}, entries());
    EXPECT_EQ(readFile("design"), bytesOf(encodeProject(DesignState{})));
}

TEST_F(ProjectCommandsTest, CancelledCommandsTouchNothing) {
    writeFile("design.mrv", distinctImage());
    QWidget owner;
    ScriptedDialogs dialogs;  // both answers empty: the user cancelled
    DesignState state;
    // Taken before the commands run and compared with a fresh encoding afterwards, so a change to
    // an encoded field of the record shows up even though both commands return false.
    const QByteArray original = bytesOf(encodeProject(state));
    int loads = 0;

    EXPECT_FALSE(runSaveProject(&owner, dialogs, state));
    EXPECT_FALSE(runOpenProject(&owner, dialogs, state, [&] { ++loads; }));

    EXPECT_EQ(dialogs.saveAsked, 1);
    EXPECT_EQ(dialogs.openAsked, 1);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(bytesOf(encodeProject(state)), original);
    EXPECT_EQ(QStringList{"design.mrv"}, entries());
    EXPECT_EQ(readFile("design.mrv"), distinctImage());
}

TEST_F(ProjectCommandsTest, OpenCommandRunsTheRefreshOnlyAfterALoad) {
    writeFile("design.mrv", distinctImage());
    QWidget owner;
    ScriptedDialogs dialogs;
    DesignState state;
    QByteArray seenByRefresh;
    int loads = 0;
    // Encodes the record at the moment the refresh is called, not after the command returns. That
    // is how the test can tell that loading comes before refreshing.
    const auto refresh = [&] {
        ++loads;
        seenByRefresh = bytesOf(encodeProject(state));
    };

    dialogs.openAnswer = path("design.mrv");
    EXPECT_TRUE(runOpenProject(&owner, dialogs, state, refresh));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(seenByRefresh, distinctImage());  // the record is loaded before the refresh runs
    EXPECT_TRUE(dialogs.errors.isEmpty());

    dialogs.openAnswer = path("missing.mrv");
    EXPECT_FALSE(runOpenProject(&owner, dialogs, state, refresh));
    // The counter still holds the 1 from the successful open; a refresh after the failed load
    // would make it 2.
    EXPECT_EQ(loads, 1);
    // Stops the test when the list is empty, because the front() calls below need at least one
    // entry.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errorTitles.front(), "Открыть проект");
    EXPECT_EQ(dialogs.errorOwner, &owner);
    EXPECT_EQ(dialogs.errors.front(), "Не удалось открыть проект из файла «" +
                                          QDir::toNativeSeparators(path("missing.mrv")) +
                                          "»: файл не найден.");
}

TEST_F(ProjectCommandsTest, SaveCommandReportsAFailure) {
    // A folder under the chosen name makes the write fail without relying on file permissions,
    // which would not stop a test run as root.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));
    QWidget owner;
    ScriptedDialogs dialogs;
    dialogs.saveAnswer = path("folder.mrv");
    EXPECT_FALSE(runSaveProject(&owner, dialogs, DesignState{}));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errorTitles.front(), "Сохранить проект");
    EXPECT_EQ(dialogs.errorOwner, &owner);
    EXPECT_EQ(dialogs.errors.front(), "Не удалось сохранить проект в файл «" +
                                          QDir::toNativeSeparators(path("folder.mrv")) +
                                          "»: это папка, а не файл.");
}

// The main window with scripted dialogs, over a record of its own and a folder of its own.
class MainWindowProjectTest : public ProjectFilesTest {
protected:
    // The base fixture comes first, then the scripted dialogs, so that they are in place before a
    // test presses a project button. The window is made active last, and a failed activation ends
    // the test here.
    void SetUp() override {
        ProjectFilesTest::SetUp();
        window.setProjectDialogs(&dialogs);
        window.move(40, 40);
        ASSERT_TRUE(test::activate(&window));
    }

    std::string text(int id) const { return window.edit(id)->text().toStdString(); }

    // Every edit field of the window, inputs and results alike.
    std::map<int, QString> allTexts() const {
        // Walks the dialog template instead of a fixed list of ids, so an edit field added to the
        // template is compared without changing the tests.
        std::map<int, QString> texts;
        for (const ControlTemplate& control : mainDialogTemplate().controls) {
            if (control.kind == ControlKind::Edit) {
                texts[control.id] = window.edit(control.id)->text();
            }
        }
        return texts;
    }

    // An empty name becomes an empty answer, meaning cancel, rather than a path built from
    // nothing. click() runs the command before it returns, so callers can check files and errors
    // on the next line.
    void save(const QString& name) {
        dialogs.saveAnswer = name.isEmpty() ? QString() : path(name);
        window.button(1072)->click();
    }

    void open(const QString& name) {
        dialogs.openAnswer = name.isEmpty() ? QString() : path(name);
        window.button(1073)->click();
    }

    // The record's bytes, piValue included, which no project carries.
    QByteArray recordBytes() const {
        // The float is compared through its bit pattern, written as a decimal number after the
        // image. Two values that print alike but differ in the last bit therefore still count as
        // different.
        return bytesOf(encodeProject(state)) +
               QByteArray::number(std::bit_cast<std::uint32_t>(state.piValue));
    }

    // The order of these members matters. The window works on this very record and is given the
    // address of the dialogs, so it is declared last: it is built after both and destroyed before
    // them.
    DesignState state;
    ScriptedDialogs dialogs;
    CKivetDlg window{state};
};

// Compares with a fixed image instead of calling encodeProject again. A changed start value or
// field order would alter both sides of a round trip alike and pass there, but it fails here. Hex
// text makes the differing byte readable in the failure output.
TEST_F(MainWindowProjectTest, SavingTheStartUpDesignWritesTheKnownImage) {
    save("start.mrv");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(dialogs.askedOwner, &window);
    EXPECT_EQ(readFile("start.mrv").toHex(' ').toUpper().toStdString(),
              "B8 0B 00 00 00 00 16 43 EF EE 6E 3E 8A C8 D3 3E 28 33 59 3D 00 00 C8 43 "
              "00 00 A0 41 17 B7 D1 3A 00 00 20 41 CD CC CC 3D CD CC 4C 3E 00 00 E0 40 "
              "E9 7E C0 3F 00 00 48 42 00 00 A5 43 0B 60 74 40 B8 0B 00 00 00 00 16 43 "
              "00 00 C8 43 00 00 A0 41 00 00 E0 40 00 00 FA 44 00 00 C8 41 00 00 F0 41 "
              "00 00 80 3F 66 66 66 3F 33 33 73 3F 00 00 A0 40 00 00 70 41 00 00 5C 43 "
              "19 00 00 00 00 00 00 00 CD CC CC 3D 00 00 C8 42 00 00 F0 41 00 00 00 00 "
              "00 00 00 00 00 00 FA 42");
}

TEST_F(MainWindowProjectTest, OpeningASavedDesignBringsBackWhatWasSaved) {
    save("design.mrv");
    const QByteArray savedRecord = recordBytes();
    const std::map<int, QString> savedTexts = allTexts();

    // The user goes on editing, then thinks better of it.
    window.edit(1005)->setText("250");
    window.edit(1006)->setText("470");
    window.edit(1000)->setText("1200");
    // Makes sure the typing has reached the record. Without a difference here, the comparisons
    // after the open would hold even if nothing had been loaded.
    ASSERT_NE(recordBytes(), savedRecord);

    open("design.mrv");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(recordBytes(), savedRecord);
    EXPECT_EQ(allTexts(), savedTexts);
    EXPECT_EQ(text(1005), " 400.00  ");
    EXPECT_EQ(text(1006), " 1600.00  ");
    EXPECT_EQ(text(1000), "3000   ");
}

TEST_F(MainWindowProjectTest, OpenShowsTheLoadedInputsRoundedAndRecomputes) {
    QByteArray bytes = bytesOf(encodeProject(DesignState{}));
    // The offsets count bytes from the start of the encoded image. The values are picked so that
    // rounding, a field not shown and an outdated result each leave a trace that can be checked.
    putFloat(bytes, 20, 400.126f);                                // voltage
    putFloat(bytes, 28, 0.0012345670256763697f);                  // capacitance
    putFloat(bytes, 32, 12.5f);                                   // spare
    putFloat(bytes, 56, 999.0f);                                  // dcVoltage, a stale result
    // The cast keeps the bit pattern of the negative number: -3 goes in as 0xFFFFFFFD and has to
    // come back as -3, which the layerCount check confirms.
    putLittleEndian(bytes, 120, static_cast<std::uint32_t>(-3));  // layerCount
    writeFile("loaded.mrv", bytes);

    open("loaded.mrv");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(text(1005), " 400.13  ");
    // The field's text is read back into the record, so the record takes on the rounded value:
    // 400.126 is shown as 400.13, and the float nearest to that is 400.1300048828125.
    EXPECT_EQ(static_cast<double>(state.voltage), 400.1300048828125);
    EXPECT_EQ(text(1006), " 1234.57  ");
    // The field shows the stored value times 1,000,000: 0.001234567 becomes 1234.567, is shown as
    // 1234.57 and is read back as about 0.00123457.
    EXPECT_EQ(static_cast<double>(state.capacitance), 0.0012345700524747372);
    // Values no field shows keep what the file held.
    EXPECT_EQ(state.spare, 12.5f);
    EXPECT_EQ(state.layerCount, -3);
    // The results are those of the loaded inputs, not the file's.
    DesignState check = state;
    // analyseFilter writes results into the record it is given, so it gets a copy. The window's
    // own record stays as the open command left it and can be compared with the fresh results.
    const auto expected = analyseFilter(check);
    // The copy starts with the window's own dcVoltage, so equality with it alone would prove less.
    // This line shows directly that the 999 from the file has been replaced.
    EXPECT_NE(state.dcVoltage, 999.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.dcVoltage),
              std::bit_cast<std::uint32_t>(check.dcVoltage));
    for (const ControlText& output : expected) {
        EXPECT_EQ(text(output.controlId), output.text) << "control " << output.controlId;
    }
}

TEST_F(MainWindowProjectTest, TheChokeWindowShowsTheLoadedChokeInputs) {
    QByteArray bytes = bytesOf(encodeProject(DesignState{}));
    putFloat(bytes, 84, 1500.0f);                                 // permeability
    putFloat(bytes, 96, 0.5f);                                    // airGap
    putLittleEndian(bytes, 120, static_cast<std::uint32_t>(40));  // layerCount
    writeFile("choke.mrv", bytes);
    open("choke.mrv");
    ASSERT_TRUE(dialogs.errors.isEmpty());

    std::map<int, std::string> shown;
    // Registered before the click on 1041, because that click does not return until the choke
    // window has closed. The texts are copied out while the window is open and compared
    // afterwards.
    test::onNextModal(
        [&](QWidget* modal) {
            auto* choke = qobject_cast<TemplateDialog*>(modal);
            if (choke == nullptr) {
                ADD_FAILURE() << "no choke window";
                return;
            }
            // The fields may still be blank when the handler starts. Waiting runs the event loop
            // until the first one is filled; reading at once could pick up empty texts.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !choke->edit(1005)->text().isEmpty(); }));
            for (const int id : {1005, 1043, 1068}) {
                shown[id] = choke->edit(id)->text().toStdString();
            }
            choke->reject();
        },
        &window);
    window.button(1041)->click();
    // If the handler gave up early, the map has no such entry and operator[] yields an empty
    // string, so these comparisons fail as well.
    EXPECT_EQ(shown[1005], " 1500.00  ");
    EXPECT_EQ(shown[1043], " 0.50  ");
    EXPECT_EQ(shown[1068], " 40  ");
}

TEST_F(MainWindowProjectTest, CancelledDialogsChangeNothing) {
    const QByteArray record = recordBytes();
    const std::map<int, QString> texts = allTexts();
    save({});
    open({});
    EXPECT_EQ(dialogs.saveAsked, 1);
    EXPECT_EQ(dialogs.openAsked, 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(recordBytes(), record);
    EXPECT_EQ(allTexts(), texts);
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(MainWindowProjectTest, AFailedOpenLeavesTheWindowAsItWas) {
    // A typed input that differs from the start value: the refreshes that the command's dialogs
    // cause keep it, and nothing of the refused file arrives.
    window.edit(1024)->setText(" 7.12  ");
    // The start-up image spelled out above is 152 bytes long, so 151 bytes is the nearest length
    // that is too short; the six-byte file is cut off in its second four-byte field.
    writeFile("short.mrv", distinctImage().left(151));
    writeFile("six.mrv", distinctImage().left(6));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));
    writeFile("regular.txt", "text");
    const QByteArray record = recordBytes();
    const std::map<int, QString> texts = allTexts();

    // "regular.txt/x.mrv" uses a plain file as if it were a folder, so the path cannot exist,
    // though its first part does.
    const QString names[] = {"missing.mrv", "folder.mrv", "regular.txt/x.mrv", "short.mrv",
                             "six.mrv"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Emptied in each round so that the size check below counts the errors of this name and
        // not those of earlier ones.
        dialogs.errors.clear();
        open(name);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(dialogs.errorOwner, &window);
        EXPECT_TRUE(dialogs.errors.front().contains(QDir::toNativeSeparators(path(name))));
        EXPECT_EQ(recordBytes(), record);
        EXPECT_EQ(allTexts(), texts);
        // A window left disabled would also swallow the next round's click, since click() does
        // nothing on a disabled button.
        EXPECT_TRUE(window.isEnabled());
    }
}

TEST_F(MainWindowProjectTest, AFailedSaveLeavesTheWindowAndThePreviousFileAsTheyWere) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));
    writeFile("regular.txt", "text");
    const QByteArray record = recordBytes();
    const std::map<int, QString> texts = allTexts();

    for (const QString& name : {QString("folder.mrv"), QString("regular.txt/x.mrv")}) {
        SCOPED_TRACE(name.toStdString());
        dialogs.errors.clear();
        save(name);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(dialogs.errorTitles.front(), "Сохранить проект");
        EXPECT_TRUE(dialogs.errors.front().contains(QDir::toNativeSeparators(path(name))));
    }
    EXPECT_EQ(recordBytes(), record);
    EXPECT_EQ(allTexts(), texts);
    EXPECT_EQ(readFile("regular.txt"), "text");
    // Listing the whole folder shows that the refused saves left no partly written or temporary
    // file beside the two entries made above.
    EXPECT_EQ((QStringList{"folder.mrv", "regular.txt"}), entries());
}

// A file whose known section cannot be read is refused like any other damaged file: the box names
// the file and the section, and the window keeps its design, its sections, its file and its
// title, so that no later save can write the section's start value over what the file held.
TEST_F(MainWindowProjectTest, AFileWithADamagedSectionIsRefusedAndChangesNothing) {
    window.sections().simulation.timeLimit = "45";
    window.sections().curves.points = "77";
    save("current.kivet");
    ASSERT_TRUE(dialogs.errors.isEmpty());
    window.sections().simulation.timeLimit = "30";
    window.edit(1005)->setText(" 410.00  ");
    save("other.kivet");
    ASSERT_TRUE(dialogs.errors.isEmpty());
    const QByteArray valid = readFile("other.kivet");
    // The design the user goes back to before trying the damaged files.
    open("current.kivet");
    ASSERT_TRUE(dialogs.errors.isEmpty());
    const QByteArray record = recordBytes();
    const std::map<int, QString> texts = allTexts();
    const CurvesSettings curves = window.sections().curves;
    const SimulationSettings simulation = window.sections().simulation;
    const QString title = window.windowTitle();
    ASSERT_EQ(simulation.timeLimit, "45");

    const auto replaced = [&](const char* from, const char* to) {
        QByteArray text = valid;
        EXPECT_TRUE(text.contains(from)) << from;
        return text.replace(from, to);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* section;
        const char* reason;
    };
    const Case cases[] = {
        {"no curves input", replaced("\"input\":", "\"inpu\":"), "curves",
         "в разделе нет значения «input»"},
        {"time limit renamed", replaced("\"timeLimit\":", "\"timeLimjt\":"), "simulation",
         "в разделе нет значения «timeLimit»"},
        {"a byte of a section key", replaced("\"simulation\":", "\"simulatinn\":"), "simulation",
         "но есть незнакомый раздел «simulatinn»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("damaged.kivet", c.bytes);
        dialogs.errors.clear();
        open("damaged.kivet");
        ASSERT_EQ(dialogs.errors.size(), 1);
        const QString& shown = dialogs.errors.front();
        EXPECT_TRUE(shown.startsWith("Не удалось открыть проект из файла «" +
                                     QDir::toNativeSeparators(path("damaged.kivet")) + "»: "))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("«%1»").arg(QString::fromLatin1(c.section))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
        EXPECT_EQ(recordBytes(), record);
        EXPECT_EQ(allTexts(), texts);
        EXPECT_EQ(window.sections().curves, curves);
        EXPECT_EQ(window.sections().simulation, simulation);
        EXPECT_EQ(window.currentFile(), path("current.kivet"));
        EXPECT_EQ(window.windowTitle(), title);
        // Saving now writes the design the window holds to its own file, never the damaged one.
        EXPECT_TRUE(window.saveToCurrentFile());
        EXPECT_EQ(readFile("damaged.kivet"), c.bytes);
    }
}

// Chooses the filter named `filter` in the dialog's box of file types with the arrow keys, as a
// user would; false when the dialog has no such filter.
bool chooseFilter(QFileDialog* dialog, const QString& filter) {
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types == nullptr) {
        return false;
    }
    const int wanted = types->findText(filter);
    types->setFocus();
    for (int i = 0; i < types->count() && wanted >= 0 && types->currentIndex() != wanted; ++i) {
        QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }
    return wanted >= 0 && types->currentIndex() == wanted;
}

// Answers the next file dialog with `fullPath` as a user would: choosing the file type `filter`
// first when one is named, then the name, then pressing the dialog's button. `chosen` runs once
// the dialog has taken the name; `beforeAccept` just before the button is pressed (to answer a
// question the dialog asks). A dialog that does not take the name is cancelled, so that the test
// fails rather than hangs.
void answerNextFileDialog(QWidget* owner, const QString& fullPath,
                          const std::function<void()>& chosen = {}, const QString& filter = {},
                          const std::function<void(QFileDialog*)>& beforeAccept = {}) {
    test::onNextModal(
        [=](QWidget* modal) {
            QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no file dialog";
                if (modal != nullptr) {
                    modal->close();
                }
                return;
            }
            if (!filter.isEmpty() && !chooseFilter(dialog, filter)) {
                ADD_FAILURE() << "no filter " << filter.toStdString();
            }
            if (chosen) {
                QObject::connect(dialog, &QFileDialog::fileSelected, dialog, chosen);
            }
            // The dialog lists folders in the background and may refill its name box as the list
            // arrives; the name is typed only once the folder is listed, then taken at once.
            auto* model = dialog->findChild<QFileSystemModel*>();
            const QString folder = QFileInfo(fullPath).absolutePath();
            bool listed = false;
            if (model != nullptr) {
                QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                                 [&listed, folder](const QString& loaded) {
                                     listed = listed || loaded == folder;
                                 });
            }
            dialog->selectFile(fullPath);
            if (model != nullptr && !QTest::qWaitFor([&listed] { return listed; }, 2000)) {
                // Listed before the connection: nothing more will arrive.
            }
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nameBox != nullptr) {
                nameBox->setText(fullPath);
            }
            if (beforeAccept) {
                beforeAccept(dialog);
            }
            QMetaObject::invokeMethod(dialog, "accept");
            if (dialog != nullptr && dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog did not take " << fullPath.toStdString();
                dialog->reject();
            }
        },
        owner);
}

TEST_F(ProjectCommandsTest, TheWindowsOwnDialogsSaveUnderTheNameAsTypedAndReportFailures) {
    DesignState state;
    CKivetDlg window{state};  // no dialogs set: the toolkit's own
    ASSERT_TRUE(test::activate(&window));
    // Each dialog looks into a folder of its own that is empty, so that nothing in it can be
    // offered in place of the typed name.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("saved"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("failed"));

    // The 152-byte filter uses a name without an extension as typed.
    answerNextFileDialog(&window, path("saved/design"), {}, "MORVA файлы (*.mrv)");
    window.button(1072)->click();
    EXPECT_EQ(QStringList{"design"}, QDir(path("saved")).entryList(QDir::Files));
    EXPECT_EQ(readFile("saved/design"), bytesOf(encodeProject(state)));

    // A failure the dialog cannot foresee: the name it took turns into a folder before the file
    // is written, as when another program gets there first.
    QString shown;
    answerNextFileDialog(&window, path("failed/taken.mrv"), [&] {
        QDir(path("failed")).mkdir("taken.mrv");
        test::onNextModal(
            [&](QWidget* box) {
                auto* message = qobject_cast<QMessageBox*>(box);
                if (message == nullptr) {
                    ADD_FAILURE() << "no message box";
                    if (box != nullptr) {
                        box->close();
                    }
                    return;
                }
                EXPECT_EQ(message->icon(), QMessageBox::Critical);
                EXPECT_EQ(message->parentWidget(), &window);
                EXPECT_EQ(message->windowTitle(), "Сохранить проект");
                shown = message->text();
                message->accept();
            },
            &window);
    });
    window.button(1072)->click();
    EXPECT_EQ(shown.toStdString(),
              ("Не удалось сохранить проект в файл «" +
               QDir::toNativeSeparators(path("failed/taken.mrv")) + "»: это папка, а не файл.")
                  .toStdString());
    EXPECT_TRUE(QDir(path("failed/taken.mrv")).isEmpty());
    EXPECT_EQ(QStringList{"taken.mrv"},
              QDir(path("failed")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The chosen filter decides what a name typed without an extension becomes: the full project's
// filter adds .kivet and writes the full project, the 152-byte one keeps the name as typed; a
// typed extension is kept under either, and the format follows it.
TEST_F(ProjectCommandsTest, TheKivetFilterGivesANameWithoutExtensionItsExtension) {
    DesignState state;
    CKivetDlg window{state};  // no dialogs set: the toolkit's own
    ASSERT_TRUE(test::activate(&window));
    window.sections().simulation.timeLimit = "45";
    const QString kivet = QStringLiteral("Проекты kivet (*.kivet)");
    const QString mrv = QStringLiteral("MORVA файлы (*.mrv)");
    struct Case {
        QString filter;  // empty: the one the dialog starts with
        QString typed;
        QString written;
        bool fullProject;
    };
    const Case cases[] = {
        {{}, "el34_pp", "el34_pp.kivet", true},       {kivet, "el34_pp", "el34_pp.kivet", true},
        {kivet, "el34_pp.mrv", "el34_pp.mrv", false}, {kivet, "el34.pp", "el34.pp", false},
        {mrv, "el34_pp", "el34_pp", false},           {mrv, "el34_pp.kivet", "el34_pp.kivet", true},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.filter + " " + c.typed).toStdString());
        // A folder of its own for each, empty, so that nothing in it is offered for the name.
        const QString name = QStringLiteral("f%1").arg(++folder);
        ASSERT_TRUE(QDir(dir_.path()).mkdir(name));
        answerNextFileDialog(&window, path(name + "/" + c.typed), {}, c.filter);
        window.button(1072)->click();
        EXPECT_EQ(QStringList{c.written}, QDir(path(name)).entryList(QDir::Files));
        const QByteArray bytes = readFile(name + "/" + c.written);
        if (c.fullProject) {
            DesignState opened;
            DesignSections sections;
            EXPECT_TRUE(loadKivetFile(path(name + "/" + c.written), opened, sections.all()).ok);
            EXPECT_EQ(sections.simulation.timeLimit, "45");
            EXPECT_EQ(bytesOf(encodeProject(opened)), bytesOf(encodeProject(state)));
        } else {
            EXPECT_EQ(bytes, bytesOf(encodeProject(state)));
        }
        EXPECT_EQ(window.currentFile(), path(name + "/" + c.written));
    }
}

// The extension is added before the dialog looks for a file to overwrite, so that the question
// is asked about the file that will be replaced.
TEST_F(ProjectCommandsTest, OverwritingAsksFirstAboutTheNameWithItsAddedExtension) {
    DesignState state;
    CKivetDlg window{state};
    ASSERT_TRUE(test::activate(&window));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("saved"));
    writeFile("saved/el34_pp.kivet", "old");
    QString asked;
    answerNextFileDialog(&window, path("saved/el34_pp"), {}, {}, [&](QFileDialog* dialog) {
        test::onNextModal(
            [&](QWidget* box) {
                auto* question = qobject_cast<QMessageBox*>(box);
                if (question == nullptr) {
                    ADD_FAILURE() << "no question";
                    if (box != nullptr) {
                        box->close();
                    }
                    return;
                }
                asked = question->text();
                question->button(QMessageBox::Yes)->click();
            },
            dialog);
    });
    window.button(1072)->click();
    EXPECT_TRUE(asked.contains("el34_pp.kivet")) << asked.toStdString();
    EXPECT_EQ(QStringList{"el34_pp.kivet"}, QDir(path("saved")).entryList(QDir::Files));
    EXPECT_NE(readFile("saved/el34_pp.kivet"), "old");
}

// The report's dialog adds .pdf to a name typed without an extension, and keeps a typed one.
TEST_F(ProjectCommandsTest, TheReportDialogGivesANameWithoutExtensionPdf) {
    DesignState state;
    CKivetDlg window{state};
    ASSERT_TRUE(test::activate(&window));
    const std::pair<QString, QString> cases[] = {{"report", "report.pdf"},
                                                 {"report.PDF", "report.PDF"}};
    int folder = 0;
    for (const auto& [typed, written] : cases) {
        SCOPED_TRACE(typed.toStdString());
        const QString name = QStringLiteral("r%1").arg(++folder);
        ASSERT_TRUE(QDir(dir_.path()).mkdir(name));
        answerNextFileDialog(&window, path(name + "/" + typed));
        window.OnReport();
        EXPECT_EQ(QStringList{written}, QDir(path(name)).entryList(QDir::Files));
        EXPECT_TRUE(readFile(name + "/" + written).startsWith("%PDF"));
    }
}

// Runs `inspect` on the next modal window, then closes it.
void whenModalAppears(const std::function<void(QWidget*)>& inspect) {
    test::onNextModal([inspect](QWidget* modal) {
        if (modal == nullptr) {
            return;
        }
        // A failed ASSERT inside `inspect` leaves only that function. The closing below still
        // runs, so the blocked caller returns.
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
}

TEST(SystemProjectDialogs, FileDialogsOfferOnlyProjectsAndTheSuffixFollowsTheFilter) {
    QWidget owner;
    SystemProjectDialogs dialogs;
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "save" : "open");
        bool inspected = false;
        whenModalAppears([&](QWidget* modal) {
            inspected = true;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The full project first; opening offers both at once before either alone.
            const QStringList expected =
                saving ? QStringList{"Проекты kivet (*.kivet)", "MORVA файлы (*.mrv)"}
                       : QStringList{"Все проекты (*.kivet *.mrv)", "Проекты kivet (*.kivet)",
                                     "MORVA файлы (*.mrv)"};
            EXPECT_EQ(dialog->nameFilters(), expected);
            if (saving) {
                // The full project's filter adds its extension; the 152-byte one adds none.
                EXPECT_EQ(dialog->selectedNameFilter(), expected.front());
                EXPECT_EQ(dialog->defaultSuffix(), "kivet");
                EXPECT_TRUE(chooseFilter(dialog, expected.back()));
                EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
                EXPECT_TRUE(chooseFilter(dialog, expected.front()));
                EXPECT_EQ(dialog->defaultSuffix(), "kivet");
            } else {
                EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
            }
            EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog->acceptMode(),
                      saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        });
        const QString chosen = saving ? dialogs.saveFileName(&owner) : dialogs.openFileName(&owner);
        EXPECT_TRUE(inspected);
        EXPECT_TRUE(chosen.isEmpty());  // cancelled
    }
}

TEST(SystemProjectDialogs, ErrorsShowAStopIcon) {
    QWidget owner;
    SystemProjectDialogs dialogs;
    bool inspected = false;
    // Registered before showError, which returns only once the box has been closed. The path in
    // the message is plain text here, so no such file is needed.
    whenModalAppears([&](QWidget* modal) {
        inspected = true;
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->windowTitle(), "Открыть проект");
        EXPECT_EQ(box->text(), "Не удалось открыть проект из файла «/x.mrv»: файл не найден.");
        EXPECT_EQ(box->parentWidget(), &owner);
    });
    dialogs.showError(&owner, "Открыть проект",
                      "Не удалось открыть проект из файла «/x.mrv»: файл не найден.");
    EXPECT_TRUE(inspected);
}

}  // namespace
}  // namespace kivet
