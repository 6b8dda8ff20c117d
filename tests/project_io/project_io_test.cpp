// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_io_qt.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "filter/filter_analysis.h"
#include "project/project_file.h"
#include "project_files_fixture.h"

namespace kivet {
namespace {

using test::bytesOf;
using test::ChildRun;
using test::ChildSave;
using test::distinctImage;
using test::expectMessage;
using test::kChildNotPrepared;
using test::ProjectFilesTest;
using test::putFloat;
using test::putLittleEndian;
using test::runInChild;
using test::saveWithFileSizeLimit;

// The state is decoded from an image whose bytes run from 0x21 to 0xB8 without a repeat, so a
// field that is lost, swapped or shifted on either the way out or the way back changes the bytes
// compared.
TEST_F(ProjectFilesTest, SaveThenOpenRestoresEveryField) {
    DesignState saved;
    const QByteArray image = distinctImage();
    // The span has a fixed extent, so the pointer must lead to exactly kProjectFileSize bytes;
    // distinctImage makes its array that long.
    decodeProject(std::span<const std::uint8_t, kProjectFileSize>(
                      reinterpret_cast<const std::uint8_t*>(image.constData()), kProjectFileSize),
                  saved);

    const ProjectResult save = saveProjectFile(path("design.mrv"), saved);
    ASSERT_TRUE(save.ok) << save.message.toStdString();
    EXPECT_TRUE(save.message.isEmpty());
    // The raw file is checked before it is loaded, so a mistake made alike in saving and loading
    // cannot cancel itself out.
    EXPECT_EQ(readFile("design.mrv"), image);

    // Loading into a fresh state matters: a field the load skipped would keep its start value and
    // show when the state is encoded again.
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
    // One row stands for one four-byte field, and 38 rows make 152 bytes. The image is written out
    // here instead of coming from encodeProject, so a change of layout fails the test even when
    // encoding and decoding still agree with each other.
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
    // QByteArray::fromHex skips characters that are not hex digits, so a mistyped table would only
    // come out shorter; the length check catches that before the contents are compared.
    ASSERT_EQ(expected.size(), 152);

    ASSERT_TRUE(saveProjectFile(path("start.mrv"), state).ok);
    EXPECT_EQ(readFile("start.mrv"), expected);
}

TEST_F(ProjectFilesTest, SavingOverALongerFileLeavesExactlyTheProject) {
    // The old file is 4096 bytes long. A save that wrote over its start without replacing the
    // whole would leave 3944 bytes of 'x' behind the project.
    writeFile("old.mrv", QByteArray(4096, 'x'));
    const DesignState state;
    ASSERT_TRUE(saveProjectFile(path("old.mrv"), state).ok);
    EXPECT_EQ(readFile("old.mrv"), bytesOf(encodeProject(state)));
    EXPECT_EQ(QStringList{"old.mrv"}, entries());
}

TEST_F(ProjectFilesTest, OpenReadsTheFirst152BytesOfALongerFile) {
    QByteArray bytes = distinctImage();
    // The tail makes the file 200 bytes long. 0xFF does not occur in the distinct image, so a
    // field taken from the tail would be noticed.
    bytes.append(QByteArray(48, '\xFF'));
    writeFile("long.mrv", bytes);
    DesignState state;
    ASSERT_TRUE(loadProjectFile(path("long.mrv"), state).ok);
    EXPECT_EQ(bytesOf(encodeProject(state)), distinctImage());
}

TEST_F(ProjectFilesTest, OpenTakesAnyBitPattern) {
    // Nothing in a project is judged when it is read: the windows and the analysis judge values.
    QByteArray bytes(152, '\xFF');  // every count -1, every float a NaN
    // Offsets count bytes and each field takes four, so offset 20 is the sixth field, 28 the
    // eighth and 120 the thirty-first. They must follow the project's layout if it ever changes.
    putFloat(bytes, 20, std::numeric_limits<float>::infinity());           // voltage
    putFloat(bytes, 28, -std::numeric_limits<float>::infinity());          // capacitance
    // The helper takes an unsigned value, so the bits are carried over unchanged: INT32_MIN
    // becomes 0x80000000 and is stored as 00 00 00 80.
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
    // Bytes are compared because a NaN is not equal even to itself. This also shows that the exact
    // NaN pattern survives decoding and encoding.
    EXPECT_EQ(bytesOf(encodeProject(state)), bytes);
}

TEST_F(ProjectFilesTest, AFailedOpenChangesNoField) {
    writeFile("regular.txt", "not a folder");
    writeFile("empty.mrv", {});
    writeFile("six.mrv", QByteArray(6, '\x01'));
    // One byte short of a project, the longest file that must still be refused.
    writeFile("short.mrv", distinctImage().left(151));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mrv"));

    struct Case {
        QString name;
        QString reason;
    };
    // The cases cover a missing file, a folder in the file's place, a file in a folder's place, a
    // missing folder, and files of 0, 6 and 151 bytes. When part of the path is at fault, the
    // reason names that part as well as the target.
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
        // Each case starts from a state of its own, so a change made by one failed load cannot
        // hide in the comparison of the next.
        DesignState state;
        state.piValue = 2.0f;
        const QByteArray original = bytesOf(encodeProject(state));
        const ProjectResult result = loadProjectFile(path(c.name), state);
        expectMessage(result, path(c.name), c.reason);
        EXPECT_TRUE(result.message.startsWith(u"Не удалось открыть проект из файла «"));
        EXPECT_EQ(bytesOf(encodeProject(state)), original);
        // piValue is not part of the encoded project, so the byte comparison above cannot see it
        // and it is checked separately.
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
    // These reasons include the closing quote before them and the full stop after them, so the
    // reason must follow the path directly and nothing else may come between it and the end of its
    // sentence.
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
    // entries() lists only the names at the top of the scratch folder, so the contents of the text
    // file and the inside of folder.mrv need checks of their own.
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
    // Either ending is right: a refused creation gives the first, while a system that mounts /sys
    // read-only, as containers often do, gives the second.
    EXPECT_TRUE(result.message.endsWith(u"нет доступа.") ||
                result.message.endsWith(u"диск доступен только для чтения."))
        << result.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ProjectFilesTest, ARelativeNameIsReportedByItsFullPath) {
    const QString oldCurrent = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the load,
    // before any check and before the scratch folder is removed.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    DesignState state;
    const ProjectResult result = loadProjectFile("missing.mrv", state);
    QDir::setCurrent(oldCurrent);
    expectMessage(result, path("missing.mrv"), "файл не найден");
}

TEST_F(ProjectFilesTest, ASaveThatRunsOutOfRoomKeepsThePreviousProject) {
    DesignState previous;
    // The voltage makes the old file differ from the default design saved over it, so old bytes
    // left in place can be told from a completed save.
    previous.voltage = 250.0f;
    const QByteArray previousBytes = bytesOf(encodeProject(previous));
    writeFile("design.mrv", previousBytes);

    // 100 bytes fit, the remaining 52 do not: the write is cut short, not refused outright.
    const ChildSave child = saveWithFileSizeLimit(
        [&] { return saveProjectFile(path("design.mrv"), DesignState{}); }, 100);
    ASSERT_TRUE(child.exited);
    // Status 0 means that the save reported a failure and 1 that it succeeded; kChildNotPrepared,
    // for a limit that could not be set, fails here too.
    ASSERT_EQ(child.status, 0) << "the save should have failed";
    // The child can hand back only its message and exit code, so a failed result is rebuilt from
    // the message; the status checked above already proved the failure.
    expectMessage({false, child.message}, path("design.mrv"),
                  "ошибка записи — нет места на диске или превышен допустимый размер файла");
    EXPECT_TRUE(child.message.endsWith(u"Прежнее содержимое файла не изменилось."))
        << child.message.toStdString();
    // The child shares the file system but ends inside runInChild, so its copy of the fixture
    // never removes the scratch folder and the parent can inspect what the save left.
    EXPECT_EQ(readFile("design.mrv"), previousBytes);
    EXPECT_EQ(QStringList{"design.mrv"}, entries());
}

TEST_F(ProjectFilesTest, ANewFileThatRunsOutOfRoomIsNotLeftHalfWritten) {
    const ChildSave child =
        saveWithFileSizeLimit([&] { return saveProjectFile(path("new.mrv"), DesignState{}); }, 100);
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.status, 0) << "the save should have failed";
    expectMessage({false, child.message}, path("new.mrv"),
                  "нет места на диске или превышен допустимый размер файла");
    // With no earlier file to keep, the message closes differently from the one for an overwritten
    // project.
    EXPECT_TRUE(child.message.endsWith(u"Файл не создан.")) << child.message.toStdString();
    // entries() includes hidden names, so an empty list rules out a leftover temporary file as
    // well as a partial new.mrv.
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

// The reasons of the messages come from the error code alone, whatever the file looks like.
TEST(FileErrorReason, TheCodeDecidesTheReason) {
    struct Case {
        int code;
        const char* systemText;
        const char* reason;
    };
    // For a code with a reason of its own the system's text must not appear, as with EACCES and
    // "Permission denied". EXDEV has none, so the system's text is passed on, and code 0 with an
    // empty text falls back to the unknown error.
    const Case cases[] = {
        {EROFS, "Read-only file system", "диск доступен только для чтения"},
        {EACCES, "Permission denied", "нет доступа"},
        {EPERM, "Operation not permitted", "нет доступа"},
        {ENOSPC, "", "нет места на диске или превышен допустимый размер файла"},
        {EFBIG, "", "нет места на диске или превышен допустимый размер файла"},
        {ENOENT, "", "файл не найден"},
        {ENOTDIR, "", "в пути к файлу вместо папки стоит файл"},
        {EXDEV, "Invalid cross-device link", "Invalid cross-device link"},
        {0, "", "неизвестная ошибка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(fileErrorReason(c.code, QString::fromUtf8(c.systemText)).toStdString(),
                  std::string(c.reason));
    }
}

// Writes `text` whole to a file of the kernel's, as a shell's echo would.
bool writeWhole(const char* name, const std::string& text) {
    // Without O_CREAT, a kernel that lacks the file makes this fail instead of creating an
    // ordinary one.
    const int fd = open(name, O_WRONLY);
    if (fd < 0) {
        return false;
    }
    // The text goes out in a single write because the kernel accepts an ID map only once and
    // whole. A short write and an error, which returns -1, both count as failure.
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Gives the calling process a user and mount namespace of its own with a small tmpfs over
// `folder`, seen by no other process: the disk the read-only test remounts. False where the
// system allows no such namespace.
bool mountPrivateDisk(const QString& folder) {
    // The IDs are read before unshare: in the new user namespace, until a map is written, the
    // process would see the overflow ID instead of its own.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // CLONE_NEWUSER is refused to a process with several threads; a child fresh from fork has just
    // one.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return false;
    }
    // The order counts: an unprivileged process may write gid_map only after setgroups is denied.
    // For user 1000 the uid map reads "0 1000 1", which makes that one user root inside the
    // namespace, with the right to mount there.
    if (!writeWhole("/proc/self/setgroups", "deny") ||
        !writeWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return false;
    }
    const QByteArray where = QFile::encodeName(folder);
    // All mounts are made private first, so the tmpfs mounted next does not spread to another
    // namespace. Its 64 KB are ample for the few small files of the test.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
}

bool remountReadOnly(const QString& folder) {
    // A remount replaces the flags of the mount, so MS_NOSUID and MS_NODEV are given again beside
    // MS_RDONLY.
    return mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                 MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

// On a read-only disk both an existing file and a new one are refused as such: the existing file
// is not taken for one the user may not write.
TEST_F(ProjectFilesTest, AReadOnlyDiskIsReportedAsSuchForAnExistingAndANewFile) {
    // The mount point is made before the fork, but the parent goes on seeing an empty folder
    // there: the tmpfs exists only in the child's namespace. That is why the child inspects the
    // files itself and sends its findings as text.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("disk"));
    const QString disk = path("disk");
    const QByteArray previous = bytesOf(encodeProject(DesignState{}));
    DesignState changed;
    changed.voltage = 250.0f;
    const ChildRun child = runInChild(
        [&] {
            if (!mountPrivateDisk(disk)) {
                return false;
            }
            QFile file(disk + "/old.mrv");
            // The file is closed before the remount: closing writes out what QFile still buffers,
            // and the kernel refuses to make a mount read-only while a file on it is open for
            // writing.
            return file.open(QIODevice::WriteOnly) && file.write(previous) == previous.size() &&
                   (file.close(), remountReadOnly(disk));
        },
        [&](QString& text) {
            const QStringList names = {"old.mrv", "new.mrv", "new.kivet"};
            for (const QString& name : names) {
                const QString target = disk + "/" + name;
                const ProjectResult result = name.endsWith(".kivet")
                                                 ? saveKivetFile(target, changed, {})
                                                 : saveProjectFile(target, changed);
                // One line goes out for each target. A save that wrongly succeeded puts "saved "
                // at the front, so its line cannot match the expected message.
                text += (result.ok ? QStringLiteral("saved ") : QString()) + result.message + '\n';
            }
            QFile old(disk + "/old.mrv");
            text += old.open(QIODevice::ReadOnly) && old.readAll() == previous
                        ? QStringLiteral("kept")
                        : QStringLiteral("changed");
            // The names on the disk join the last line, which must read "kept old.mrv"; a new.mrv
            // or new.kivet that had been created would be listed there.
            text += ' ' + QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ');
            return 0;
        });
    ASSERT_TRUE(child.exited);
    if (child.status == kChildNotPrepared) {
        GTEST_SKIP() << "no mount namespace of its own for a read-only disk";
    }
    const QStringList lines = child.text.split('\n');
    // Three messages, each ended by a newline, and the closing line without one split into four
    // parts.
    ASSERT_EQ(lines.size(), 4) << child.text.toStdString();
    const char* names[] = {"old.mrv", "new.mrv", "new.kivet"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].toStdString(),
                  ("Не удалось сохранить проект в файл «" +
                   QDir::toNativeSeparators(disk + "/" + names[i]) +
                   "»: файл не удаётся создать — диск доступен только для чтения.")
                      .toStdString());
    }
    EXPECT_EQ(lines[3].toStdString(), "kept old.mrv");
}

// A folder that takes no new files and a file that may not be written are refused as such, for
// a user without the right to them: root has every right, so as root the child becomes nobody.
TEST_F(ProjectFilesTest, AFileOrFolderTheUserMayNotWriteIsReportedAsNoAccess) {
    // The execute bits are there for the folders: without them another user could not reach the
    // files inside, and the refusal would not be about writing.
    constexpr auto kReadable = QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther | QFileDevice::ExeOwner |
                               QFileDevice::ExeGroup | QFileDevice::ExeOther;
    constexpr auto kWritable =
        kReadable | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    constexpr auto kReadOnlyFile =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QByteArray previous = bytesOf(encodeProject(DesignState{}));
    // A temporary folder is open to its owner alone, so the child turned nobody needs these rights
    // to get into the subfolders at all.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), kReadable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("open"));
    writeFile("locked/old.mrv", previous);
    writeFile("open/readonly.mrv", previous);
    // The file itself stays writable for everyone, so only its locked folder can be the cause of
    // the refusal. open/readonly.mrv is the reverse: a protected file in a folder that takes new
    // ones.
    ASSERT_TRUE(QFile::setPermissions(path("locked/old.mrv"), kWritable & ~QFileDevice::ExeOwner &
                                                                  ~QFileDevice::ExeGroup &
                                                                  ~QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path("open/readonly.mrv"), kReadOnlyFile));
    // The folder is locked only after its file has been written, since an ordinary user could not
    // create the file afterwards.
    ASSERT_TRUE(QFile::setPermissions(path("locked"), kReadable));
    ASSERT_TRUE(QFile::setPermissions(path("open"), kWritable));

    const QString names[] = {"locked/new.mrv", "locked/old.mrv", "open/readonly.mrv"};
    const ChildRun child = runInChild(
        [] {
            constexpr uid_t kNobody = 65534;
            // A user other than root is already bound by the permissions and stays as it is. Root
            // drops its groups and group ID before its user ID, because after setuid it would no
            // longer have the right to change them.
            return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 &&
                                      setuid(kNobody) == 0 && geteuid() == kNobody);
        },
        [&](QString& text) {
            for (const QString& name : names) {
                text += saveProjectFile(path(name), DesignState{}).message + '\n';
            }
            return 0;
        });
    // The write permission comes back before the first check that may end the test, so the scratch
    // folder can still be removed with what it holds.
    QFile::setPermissions(path("locked"), kWritable);
    ASSERT_TRUE(child.exited);
    if (child.status == kChildNotPrepared) {
        GTEST_SKIP() << "root could not become another user";
    }
    const QStringList lines = child.text.split('\n');
    // Each of the three messages ends with a newline, so the split yields a fourth, empty part.
    ASSERT_EQ(lines.size(), 4) << child.text.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].toStdString(), ("Не удалось сохранить проект в файл «" +
                                           QDir::toNativeSeparators(path(names[i])) +
                                           "»: файл не удаётся создать — нет доступа.")
                                              .toStdString());
    }
    // The messages alone do not prove that nothing was written, so both old files and the lists of
    // files in their folders are compared too.
    EXPECT_EQ(readFile("locked/old.mrv"), previous);
    EXPECT_EQ(readFile("open/readonly.mrv"), previous);
    EXPECT_EQ(QStringList{"old.mrv"}, QDir(path("locked")).entryList(QDir::Files));
    EXPECT_EQ(QStringList{"readonly.mrv"}, QDir(path("open")).entryList(QDir::Files));
}

}  // namespace
}  // namespace kivet
