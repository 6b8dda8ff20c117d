// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <bit>
#include <cstdint>
#include <functional>

#include "project/project_file.h"
#include "project/project_io_qt.h"

// Project images and a scratch folder, shared by the file tests and the command tests.
namespace kivet::test {

inline QByteArray bytesOf(const ProjectBytes& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()),
                      static_cast<qsizetype>(image.size()));
}

// A project image whose 152 bytes are all different, so every field holds a value of its own
// and a field read from the wrong place, or not at all, shows.
inline QByteArray distinctImage() {
    QByteArray bytes(static_cast<qsizetype>(kProjectFileSize), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0x21 + i);
    }
    return bytes;
}

inline void putLittleEndian(QByteArray& bytes, qsizetype offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}

inline void putFloat(QByteArray& bytes, qsizetype offset, float value) {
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
inline void expectMessage(const ProjectResult& result, const QString& fullPath,
                          const QString& reason) {
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("«" + QDir::toNativeSeparators(fullPath) + "»"))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(reason)) << result.message.toStdString();
}

// What a child process of runInChild reported.
struct ChildRun {
    bool exited = false;
    int status = -1;  // the child's exit code; kChildNotPrepared when `prepare` failed
    QString text;
};

inline constexpr int kChildNotPrepared = 3;

// Runs `body` in a child process, after `prepare` has made the conditions it tests there (a limit,
// a namespace of its own, another user), so that nothing of them reaches this process. The child
// sends the text `body` writes through a pipe and exits with the code `body` returns, or with
// kChildNotPrepared when `prepare` fails.
inline ChildRun runInChild(const std::function<bool()>& prepare,
                           const std::function<int(QString& text)>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!prepare()) {
            _exit(kChildNotPrepared);
        }
        QString message;
        const int code = body(message);
        const QByteArray text = message.toUtf8();
        if (write(fds[1], text.constData(), static_cast<size_t>(text.size())) != text.size()) {
            _exit(4);
        }
        close(fds[1]);
        _exit(code);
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
    ChildRun outcome;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(status);
    }
    outcome.text = QString::fromUtf8(text);
    return outcome;
}

struct ChildSave {
    bool exited = false;
    int status = -1;
    QString message;
};

// Runs `save` in a child process whose files may not grow past `sizeLimit` bytes, so the write of
// the project fails part way exactly as it does on a full disk, whoever runs the test. The child
// reports the message it got and exits 0 when the save failed, 1 when it succeeded.
inline ChildSave saveWithFileSizeLimit(const std::function<ProjectResult()>& save,
                                       rlim_t sizeLimit) {
    const ChildRun run = runInChild(
        [sizeLimit] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{sizeLimit, sizeLimit};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        [&save](QString& text) {
            const ProjectResult result = save();
            text = result.message;
            return result.ok ? 1 : 0;
        });
    return {run.exited, run.status, run.text};
}

}  // namespace kivet::test
