#include "project/project_commands_qt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "project/project_file.h"
#include "resources/dialog_template.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

QByteArray bytesOf(const ProjectBytes& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()),
                      static_cast<qsizetype>(image.size()));
}

// A project image whose 152 bytes are all different, so every field holds a value of its own
// and a field read from the wrong place, or not at all, shows.
QByteArray distinctImage() {
    QByteArray bytes(static_cast<qsizetype>(kProjectFileSize), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0x21 + i);
    }
    return bytes;
}

void putLittleEndian(QByteArray& bytes, qsizetype offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}

void putFloat(QByteArray& bytes, qsizetype offset, float value) {
    putLittleEndian(bytes, offset, std::bit_cast<std::uint32_t>(value));
}

class ProjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir_;
};

// Expects a refused transfer's message to name the file by its full path and give the reason.
void expectMessage(const ProjectResult& result, const QString& fullPath, const QString& reason) {
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("«" + QDir::toNativeSeparators(fullPath) + "»"))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(reason)) << result.message.toStdString();
}

TEST_F(ProjectFilesTest, SaveThenOpenRestoresEveryField) {
    DesignState saved;
    const QByteArray image = distinctImage();
    decodeProject(std::span<const std::uint8_t, kProjectFileSize>(
                      reinterpret_cast<const std::uint8_t*>(image.constData()), kProjectFileSize),
                  saved);

    const ProjectResult save = saveProjectFile(path("design.mrv"), saved);
    ASSERT_TRUE(save.ok) << save.message.toStdString();
    EXPECT_TRUE(save.message.isEmpty());
    EXPECT_EQ(readFile("design.mrv"), image);

    DesignState loaded;
    loaded.piValue = 3.0f;  // not part of a project: a load must leave it alone
    const ProjectResult load = loadProjectFile(path("design.mrv"), loaded);
    ASSERT_TRUE(load.ok) << load.message.toStdString();
    EXPECT_EQ(bytesOf(encodeProject(loaded)), image);
    EXPECT_EQ(loaded.piValue, 3.0f);
    EXPECT_EQ(QStringList{"design.mrv"}, entries());  // no temporary file stays behind
}

TEST_F(ProjectFilesTest, AProjectOfTheStartValuesIsTheKnownImage) {
    // The start values with the results the filter analysis gives them, as a project saved
    // right after start-up holds them.
    DesignState state;
    analyseFilter(state);
    const QByteArray expected = QByteArray::fromHex(
        "B80B0000"
        "00001643"
        "EFEE6E3E"
        "8AC8D33E"
        "2833593D"
        "0000C843"
        "0000A041"
        "17B7D13A"
        "00002041"
        "CDCCCC3D"
        "CDCC4C3E"
        "0000E040"
        "E97EC03F"
        "00004842"
        "0000A543"
        "0B607440"
        "B80B0000"
        "00001643"
        "0000C843"
        "0000A041"
        "0000E040"
        "0000FA44"
        "0000C841"
        "0000F041"
        "0000803F"
        "6666663F"
        "3333733F"
        "0000A040"
        "00007041"
        "00005C43"
        "19000000"
        "00000000"
        "CDCCCC3D"
        "0000C842"
        "0000F041"
        "00000000"
        "00000000"
        "0000FA42");
    ASSERT_EQ(expected.size(), 152);

    ASSERT_TRUE(saveProjectFile(path("start.mrv"), state).ok);
    EXPECT_EQ(readFile("start.mrv"), expected);
}

TEST_F(ProjectFilesTest, SavingOverALongerFileLeavesExactlyTheProject) {
    writeFile("old.mrv", QByteArray(4096, 'x'));
    const DesignState state;
    ASSERT_TRUE(saveProjectFile(path("old.mrv"), state).ok);
    EXPECT_EQ(readFile("old.mrv"), bytesOf(encodeProject(state)));
    EXPECT_EQ(QStringList{"old.mrv"}, entries());
}

TEST_F(ProjectFilesTest, OpenReadsTheFirst152BytesOfALongerFile) {
    QByteArray bytes = distinctImage();
    bytes.append(QByteArray(48, '\xFF'));
    writeFile("long.mrv", bytes);
    DesignState state;
    ASSERT_TRUE(loadProjectFile(path("long.mrv"), state).ok);
    EXPECT_EQ(bytesOf(encodeProject(state)), distinctImage());
}

TEST_F(ProjectFilesTest, OpenTakesAnyBitPattern) {
    // Nothing in a project is judged when it is read: the windows and the analysis judge values.
    QByteArray bytes(152, '\xFF');  // every count -1, every float a NaN
    putFloat(bytes, 20, std::numeric_limits<float>::infinity());           // voltage
    putFloat(bytes, 28, -std::numeric_limits<float>::infinity());          // capacitance
    putLittleEndian(bytes, 120, std::bit_cast<std::uint32_t>(INT32_MIN));  // layerCount
    writeFile("odd.mrv", bytes);

    DesignState state;
    ASSERT_TRUE(loadProjectFile(path("odd.mrv"), state).ok);
    EXPECT_EQ(state.turns, -1);
    EXPECT_TRUE(std::isnan(state.resistance));
    EXPECT_EQ(state.voltage, std::numeric_limits<float>::infinity());
    EXPECT_EQ(state.capacitance, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(state.layerCount, INT32_MIN);
    EXPECT_EQ(state.turnsPerLayer, -1);
    EXPECT_TRUE(std::isnan(state.rectifierResistance));
    EXPECT_EQ(bytesOf(encodeProject(state)), bytes);
}

TEST_F(ProjectFilesTest, AFailedOpenChangesNoField) {
    writeFile("regular.txt", "not a folder");
    writeFile("empty.mrv", {});
    writeFile("six.mrv", QByteArray(6, '\x01'));
    writeFile("short.mrv", distinctImage().left(151));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));

    struct Case {
        QString name;
        QString reason;
    };
    const Case cases[] = {
        {"missing.mrv", "файл не найден"},
        {"folder.mrv", "это папка, а не файл"},
        {"regular.txt/x.mrv",
         "«" + QDir::toNativeSeparators(path("regular.txt")) + "» — это файл, а не папка"},
        {"no-such-folder/x.mrv",
         "папка «" + QDir::toNativeSeparators(path("no-such-folder")) + "» не существует"},
        {"empty.mrv", "файл пуст, а проект занимает 152 байта"},
        {"six.mrv", "файл слишком короткий — в нём 6 байт, а проект занимает 152 байта"},
        {"short.mrv", "файл слишком короткий — в нём 151 байт, а проект занимает 152 байта"},
    };
    const QStringList before = entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        DesignState state;
        state.piValue = 2.0f;
        const QByteArray original = bytesOf(encodeProject(state));
        const ProjectResult result = loadProjectFile(path(c.name), state);
        expectMessage(result, path(c.name), c.reason);
        EXPECT_TRUE(result.message.startsWith(u"Не удалось открыть проект из файла «"));
        EXPECT_EQ(bytesOf(encodeProject(state)), original);
        EXPECT_EQ(state.piValue, 2.0f);
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(ProjectFilesTest, AFailedSaveCreatesAndChangesNothing) {
    writeFile("regular.txt", "not a folder");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));
    struct Case {
        QString name;
        QString reason;
    };
    const Case cases[] = {
        {"folder.mrv", "»: это папка, а не файл."},
        {"regular.txt/x.mrv",
         "»: «" + QDir::toNativeSeparators(path("regular.txt")) + "» — это файл, а не папка."},
        {"no-such-folder/x.mrv",
         "»: папка «" + QDir::toNativeSeparators(path("no-such-folder")) + "» не существует."},
    };
    const QStringList before = entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ProjectResult result = saveProjectFile(path(c.name), DesignState{});
        expectMessage(result, path(c.name), c.reason);
        EXPECT_TRUE(result.message.startsWith(u"Не удалось сохранить проект в файл «"));
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(readFile("regular.txt"), "not a folder");
    EXPECT_TRUE(QDir(path("folder.mrv")).isEmpty());
}

TEST_F(ProjectFilesTest, AFolderThatTakesNoNewFilesIsReportedAsSuch) {
    // The kernel's attribute folder admits no new files, for root either.
    if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir()) {
        GTEST_SKIP() << "no /sys";
    }
    const QString target = QStringLiteral("/sys/kivet-test.mrv");
    const ProjectResult result = saveProjectFile(target, DesignState{});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(
        u"Не удалось сохранить проект в файл «/sys/kivet-test.mrv»: файл не удаётся создать — "))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.endsWith(u"нет доступа.") ||
                result.message.endsWith(u"диск доступен только для чтения."))
        << result.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ProjectFilesTest, ARelativeNameIsReportedByItsFullPath) {
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    DesignState state;
    const ProjectResult result = loadProjectFile("missing.mrv", state);
    QDir::setCurrent(oldCurrent);
    expectMessage(result, path("missing.mrv"), "файл не найден");
}

struct ChildSave {
    bool exited = false;
    int status = -1;
    QString message;
};

// Saves in a child process whose files may not grow past `sizeLimit` bytes, so the write of the
// project fails part way exactly as it does on a full disk, whoever runs the test. The child
// reports the message it got through a pipe and exits 0 when the save failed, 1 when it
// succeeded.
ChildSave saveWithFileSizeLimit(const QString& target, const DesignState& state, rlim_t sizeLimit) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{sizeLimit, sizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(3);
        }
        const ProjectResult result = saveProjectFile(target, state);
        const QByteArray text = result.message.toUtf8();
        if (write(fds[1], text.constData(), static_cast<size_t>(text.size())) != text.size()) {
            _exit(4);
        }
        close(fds[1]);
        _exit(result.ok ? 1 : 0);
    }
    close(fds[1]);
    QByteArray text;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<qsizetype>(got));
    }
    close(fds[0]);
    ChildSave outcome;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(status);
    }
    outcome.message = QString::fromUtf8(text);
    return outcome;
}

TEST_F(ProjectFilesTest, ASaveThatRunsOutOfRoomKeepsThePreviousProject) {
    DesignState previous;
    previous.voltage = 250.0f;
    const QByteArray previousBytes = bytesOf(encodeProject(previous));
    writeFile("design.mrv", previousBytes);

    // 100 bytes fit, the remaining 52 do not: the write is cut short, not refused outright.
    const ChildSave child = saveWithFileSizeLimit(path("design.mrv"), DesignState{}, 100);
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.status, 0) << "the save should have failed";
    expectMessage({false, child.message}, path("design.mrv"),
                  "ошибка записи — нет места на диске или превышен допустимый размер файла");
    EXPECT_TRUE(child.message.endsWith(u"Прежнее содержимое файла не изменилось."))
        << child.message.toStdString();
    EXPECT_EQ(readFile("design.mrv"), previousBytes);
    EXPECT_EQ(QStringList{"design.mrv"}, entries());
}

TEST_F(ProjectFilesTest, ANewFileThatRunsOutOfRoomIsNotLeftHalfWritten) {
    const ChildSave child = saveWithFileSizeLimit(path("new.mrv"), DesignState{}, 100);
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.status, 0) << "the save should have failed";
    expectMessage({false, child.message}, path("new.mrv"),
                  "нет места на диске или превышен допустимый размер файла");
    EXPECT_TRUE(child.message.endsWith(u"Файл не создан.")) << child.message.toStdString();
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

// Answers the dialogs as a user would, and keeps what an error box would have shown.
class ScriptedDialogs : public ProjectDialogs {
public:
    QString saveAnswer;
    QString openAnswer;
    int saveAsked = 0;
    int openAsked = 0;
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
};

TEST_F(ProjectFilesTest, SaveCommandUsesTheNameAsTyped) {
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

TEST_F(ProjectFilesTest, CancelledCommandsTouchNothing) {
    writeFile("design.mrv", distinctImage());
    QWidget owner;
    ScriptedDialogs dialogs;  // both answers empty: the user cancelled
    DesignState state;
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

TEST_F(ProjectFilesTest, OpenCommandRunsTheRefreshOnlyAfterALoad) {
    writeFile("design.mrv", distinctImage());
    QWidget owner;
    ScriptedDialogs dialogs;
    DesignState state;
    QByteArray seenByRefresh;
    int loads = 0;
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
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errorTitles.front(), "Открыть проект");
    EXPECT_EQ(dialogs.errorOwner, &owner);
    EXPECT_EQ(dialogs.errors.front(), "Не удалось открыть проект из файла «" +
                                          QDir::toNativeSeparators(path("missing.mrv")) +
                                          "»: файл не найден.");
}

TEST_F(ProjectFilesTest, SaveCommandReportsAFailure) {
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
    void SetUp() override {
        ProjectFilesTest::SetUp();
        window.setProjectDialogs(&dialogs);
        window.move(40, 40);
        ASSERT_TRUE(test::activate(&window));
    }

    std::string text(int id) const { return window.edit(id)->text().toStdString(); }

    // Every edit field of the window, inputs and results alike.
    std::map<int, QString> allTexts() const {
        std::map<int, QString> texts;
        for (const ControlTemplate& control : mainDialogTemplate().controls) {
            if (control.kind == ControlKind::Edit) {
                texts[control.id] = window.edit(control.id)->text();
            }
        }
        return texts;
    }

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
        return bytesOf(encodeProject(state)) +
               QByteArray::number(std::bit_cast<std::uint32_t>(state.piValue));
    }

    DesignState state;
    ScriptedDialogs dialogs;
    CKivetDlg window{state};
};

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
    putFloat(bytes, 20, 400.126f);                                // voltage
    putFloat(bytes, 28, 0.0012345670256763697f);                  // capacitance
    putFloat(bytes, 32, 12.5f);                                   // spare
    putFloat(bytes, 56, 999.0f);                                  // dcVoltage, a stale result
    putLittleEndian(bytes, 120, static_cast<std::uint32_t>(-3));  // layerCount
    writeFile("loaded.mrv", bytes);

    open("loaded.mrv");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(text(1005), " 400.13  ");
    EXPECT_EQ(static_cast<double>(state.voltage), 400.1300048828125);
    EXPECT_EQ(text(1006), " 1234.57  ");
    EXPECT_EQ(static_cast<double>(state.capacitance), 0.0012345700524747372);
    // Values no field shows keep what the file held.
    EXPECT_EQ(state.spare, 12.5f);
    EXPECT_EQ(state.layerCount, -3);
    // The results are those of the loaded inputs, not the file's.
    DesignState check = state;
    const auto expected = analyseFilter(check);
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
    test::onNextModal(
        [&](QWidget* modal) {
            auto* choke = qobject_cast<TemplateDialog*>(modal);
            if (choke == nullptr) {
                ADD_FAILURE() << "no choke window";
                return;
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !choke->edit(1005)->text().isEmpty(); }));
            for (const int id : {1005, 1043, 1068}) {
                shown[id] = choke->edit(id)->text().toStdString();
            }
            choke->reject();
        },
        &window);
    window.button(1041)->click();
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
    // An input typed but not yet rounded by a refresh shows that no refresh ran either.
    window.edit(1024)->setText("7.1234");
    writeFile("short.mrv", distinctImage().left(151));
    writeFile("six.mrv", distinctImage().left(6));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));
    writeFile("regular.txt", "text");
    const QByteArray record = recordBytes();
    const std::map<int, QString> texts = allTexts();

    const QString names[] = {"missing.mrv", "folder.mrv", "regular.txt/x.mrv", "short.mrv",
                             "six.mrv"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        dialogs.errors.clear();
        open(name);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(dialogs.errorOwner, &window);
        EXPECT_TRUE(dialogs.errors.front().contains(QDir::toNativeSeparators(path(name))));
        EXPECT_EQ(recordBytes(), record);
        EXPECT_EQ(allTexts(), texts);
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
    EXPECT_EQ((QStringList{"folder.mrv", "regular.txt"}), entries());
}

// Answers the next file dialog with `fullPath` as a user would, by choosing it and pressing the
// dialog's button. `chosen` runs once the dialog has taken the name. A dialog that does not take
// it is cancelled, so that the test fails rather than hangs.
void answerNextFileDialog(QWidget* owner, const QString& fullPath,
                          std::function<void()> chosen = {}) {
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
            if (chosen) {
                QObject::connect(dialog, &QFileDialog::fileSelected, dialog, chosen);
            }
            // The dialog lists folders in the background and may refill its name box as the list
            // arrives; the name is typed only once that has settled, then taken at once.
            dialog->selectFile(fullPath);
            QTest::qWait(100);
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nameBox != nullptr) {
                nameBox->setText(fullPath);
            }
            QMetaObject::invokeMethod(dialog, "accept");
            if (dialog != nullptr && dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog did not take " << fullPath.toStdString();
                dialog->reject();
            }
        },
        owner);
}

TEST_F(ProjectFilesTest, TheWindowsOwnDialogsSaveUnderTheNameAsTypedAndReportFailures) {
    DesignState state;
    CKivetDlg window{state};  // no dialogs set: the toolkit's own
    ASSERT_TRUE(test::activate(&window));
    // Each dialog looks into a folder of its own that is empty, so that nothing in it can be
    // offered in place of the typed name.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("saved"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("failed"));

    answerNextFileDialog(&window, path("saved/design"));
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

// Runs `inspect` on the next modal window, then closes it.
void whenModalAppears(const std::function<void(QWidget*)>& inspect) {
    test::onNextModal([inspect](QWidget* modal) {
        if (modal == nullptr) {
            return;
        }
        inspect(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    });
}

TEST(SystemProjectDialogs, FileDialogsOfferOnlyProjectsAndAddNoSuffix) {
    QWidget owner;
    SystemProjectDialogs dialogs;
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "save" : "open");
        bool inspected = false;
        whenModalAppears([&](QWidget* modal) {
            inspected = true;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->nameFilters(), QStringList{"MORVA файлы (*.mrv)"});
            EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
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
