// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_io_qt.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include "project/project_file.h"

namespace kivet {

namespace {

constexpr qint64 kImageSize = static_cast<qint64>(kProjectFileSize);

// The translation context of the messages, which are written in Russian.
class ProjectFile {
    Q_DECLARE_TR_FUNCTIONS(ProjectFile)
};

QString displayPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// "1 байт", "2 байта", "5 байт", "21 байт", "152 байта". A translation brings the plural forms
// of its own language; without one the source comes back with the number in it, and the three
// Russian forms are chosen here. The counts are at most the 152 bytes of a project.
QString byteCount(qint64 count) {
    const int n = static_cast<int>(count);
    QString translated = ProjectFile::tr("%n байт", "a size in bytes", n);
    if (translated != QStringLiteral("%1 байт").arg(n)) {
        return translated;
    }
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const bool teens = lastTwo >= 11 && lastTwo <= 14;
    const char16_t* word = u"байт";
    if (!teens && last >= 2 && last <= 4) {
        word = u"байта";
    }
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf16(word));
}

// The nearest existing ancestor folder of `path` when it is not a folder but a file, as in
// "notes.txt/design.mrv"; an empty string otherwise.
QString fileInPlaceOfFolder(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    for (;;) {
        const QFileInfo info(folder);
        if (info.exists()) {
            return info.isDir() ? QString() : info.absoluteFilePath();
        }
        const QString up = info.absolutePath();
        if (up == folder) {
            return {};
        }
        folder = up;
    }
}

// What is wrong with the path itself, judged from the file system rather than from an error code:
// these are the faults a user makes by choosing a wrong name, and they read best in their own
// words. An empty string when the path looks fine.
QString pathProblem(const QString& path, bool forSaving) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return ProjectFile::tr("это папка, а не файл");
    }
    const QString blocking = fileInPlaceOfFolder(path);
    if (!blocking.isEmpty()) {
        return ProjectFile::tr("«%1» — это файл, а не папка")
            .arg(QDir::toNativeSeparators(blocking));
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists()) {
        return ProjectFile::tr("папка «%1» не существует")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    }
    if (!forSaving && !info.exists()) {
        return ProjectFile::tr("файл не найден");
    }
    return {};
}

}  // namespace

// Qt's file classes keep only the system's text; the code is taken from errno right after the
// failing call, which is cleared before it so that a stale code is never reported.
QString fileErrorReason(int errorCode, const QString& systemText) {
    switch (errorCode) {
        case ENOENT:
            return ProjectFile::tr("файл не найден");
        case EISDIR:
            return ProjectFile::tr("это папка, а не файл");
        case ENOTDIR:
            return ProjectFile::tr("в пути к файлу вместо папки стоит файл");
        case EACCES:
        case EPERM:
            return ProjectFile::tr("нет доступа");
        case EROFS:
            return ProjectFile::tr("диск доступен только для чтения");
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return ProjectFile::tr("нет места на диске или превышен допустимый размер файла");
        case EIO:
            return ProjectFile::tr("ошибка ввода-вывода");
        case ENAMETOOLONG:
            return ProjectFile::tr("слишком длинное имя файла");
        case EMFILE:
        case ENFILE:
            return ProjectFile::tr("открыто слишком много файлов");
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return ProjectFile::tr("файл занят другой программой");
        default:
            break;
    }
    if (!systemText.isEmpty()) {
        return systemText;
    }
    return ProjectFile::tr("неизвестная ошибка");
}

namespace {

// The code behind a refused QSaveFile::open. QSaveFile turns down an existing file it may not
// write before it tries anything and keeps no code for it; the system is then asked the same
// question, and its answer tells a read-only disk (EROFS) from a file the user may not write
// (EACCES). Otherwise the code the open left stands.
int saveOpenErrorCode(const QString& path, int openError) {
    if (!QFileInfo::exists(path)) {
        return openError;
    }
    errno = 0;
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno != 0) {
        return errno;
    }
    return openError;
}

QString saveFailure(const QString& path, const QString& what) {
    return ProjectFile::tr("Не удалось сохранить проект в файл «%1»: %2.")
        .arg(displayPath(path), what);
}

QString loadFailure(const QString& path, const QString& what) {
    return ProjectFile::tr("Не удалось открыть проект из файла «%1»: %2.")
        .arg(displayPath(path), what);
}

ProjectResult failed(QString message) {
    return {false, std::move(message)};
}

// Writes all of `data`, going on after a short write so that the call which finally fails leaves
// its error code behind: a write cut short by a full disk or a file size limit reports only the
// count it managed, not the reason.
bool writeAll(QSaveFile& file, const char* data, qint64 size, int& errorCode) {
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0) {
            errorCode = errno;
            return false;
        }
        done += written;
    }
    return true;
}

// The save of either format: `bytes` replace the file at `path` whole or not at all.
ProjectResult saveFileBytes(const QString& path, const char* bytes, qint64 size) {
    if (path.isEmpty()) {
        return failed(ProjectFile::tr("Не удалось сохранить проект: не указано имя файла."));
    }
    const bool existedBefore = QFileInfo::exists(path);
    const QString keptNote = existedBefore
                                 ? ProjectFile::tr(" Прежнее содержимое файла не изменилось.")
                                 : ProjectFile::tr(" Файл не создан.");

    QSaveFile file(path);
    // Writing straight into the target would lose the previous project on a failure part way.
    file.setDirectWriteFallback(false);
    errno = 0;
    // Unbuffered, so that every write reaches the temporary file at once and its count and error
    // are seen here rather than inside commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int errorCode = saveOpenErrorCode(path, errno);
        const QString problem = pathProblem(path, true);
        if (!problem.isEmpty()) {
            return failed(saveFailure(path, problem));
        }
        const QString reason = fileErrorReason(errorCode, file.errorString());
        return failed(
            saveFailure(path, ProjectFile::tr("файл не удаётся создать — %1").arg(reason)));
    }

    int errorCode = 0;
    if (!writeAll(file, bytes, size, errorCode)) {
        const QString reason = fileErrorReason(errorCode, file.errorString());
        file.cancelWriting();  // the destructor then removes the temporary file
        return failed(saveFailure(path, ProjectFile::tr("ошибка записи — %1").arg(reason)) +
                      keptNote);
    }

    errno = 0;
    if (!file.commit()) {
        const int commitError = errno;
        return failed(
            saveFailure(path, ProjectFile::tr("не удаётся заменить файл — %1")
                                  .arg(fileErrorReason(commitError, file.errorString()))) +
            keptNote);
    }
    return {true, {}};
}

}  // namespace

ProjectResult saveProjectFile(const QString& path, const DesignState& state) {
    const ProjectBytes image = encodeProject(state);
    return saveFileBytes(path, reinterpret_cast<const char*>(image.data()), kImageSize);
}

ProjectResult loadProjectFile(const QString& path, DesignState& state) {
    if (path.isEmpty()) {
        return failed(ProjectFile::tr("Не удалось открыть проект: не указано имя файла."));
    }
    // A folder can be opened for reading on some systems; it is never a project.
    if (QFileInfo(path).isDir()) {
        return failed(loadFailure(path, ProjectFile::tr("это папка, а не файл")));
    }

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const int errorCode = errno;
        QString reason = pathProblem(path, false);
        if (reason.isEmpty()) {
            reason = fileErrorReason(errorCode, file.errorString());
        }
        return failed(loadFailure(path, reason));
    }

    // The whole image is read before any field is touched, so a file that ends early or fails
    // part way changes nothing.
    ProjectBytes image{};
    qint64 done = 0;
    while (done < kImageSize) {
        errno = 0;
        const qint64 got =
            file.read(reinterpret_cast<char*>(image.data()) + done, kImageSize - done);
        if (got < 0) {
            const int errorCode = errno;
            return failed(
                loadFailure(path, ProjectFile::tr("ошибка чтения — %1")
                                      .arg(fileErrorReason(errorCode, file.errorString()))));
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    if (done == 0) {
        return failed(loadFailure(
            path, ProjectFile::tr("файл пуст, а проект занимает %1").arg(byteCount(kImageSize))));
    }
    if (done < kImageSize) {
        return failed(loadFailure(
            path, ProjectFile::tr("файл слишком короткий — в нём %1, а проект занимает %2")
                      .arg(byteCount(done), byteCount(kImageSize))));
    }

    decodeProject(image, state);
    return {true, {}};
}

ProjectResult saveKivetFile(const QString& path, const DesignState& state,
                            ProjectSections sections) {
    const QByteArray text = encodeKivet(state, sections);
    return saveFileBytes(path, text.constData(), text.size());
}

ProjectResult loadKivetFile(const QString& path, DesignState& state, ProjectSections sections) {
    if (path.isEmpty()) {
        return failed(ProjectFile::tr("Не удалось открыть проект: не указано имя файла."));
    }
    if (QFileInfo(path).isDir()) {
        return failed(loadFailure(path, ProjectFile::tr("это папка, а не файл")));
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int errorCode = errno;
        QString reason = pathProblem(path, false);
        if (reason.isEmpty()) {
            reason = fileErrorReason(errorCode, file.errorString());
        }
        return failed(loadFailure(path, reason));
    }
    // Checked before reading, and again on what was read, since a special file may report no
    // size at all.
    if (file.size() > kKivetFileSizeLimit) {
        return failed(loadFailure(path, ProjectFile::tr("файл слишком велик для проекта")));
    }
    errno = 0;
    const QByteArray text = file.read(kKivetFileSizeLimit + 1);
    if (text.isNull() && file.error() != QFileDevice::NoError) {
        const int errorCode = errno;
        return failed(loadFailure(path, ProjectFile::tr("ошибка чтения — %1")
                                            .arg(fileErrorReason(errorCode, file.errorString()))));
    }
    if (text.size() > kKivetFileSizeLimit) {
        return failed(loadFailure(path, ProjectFile::tr("файл слишком велик для проекта")));
    }
    QString problem;
    if (!decodeKivet(text, state, sections, problem)) {
        return failed(loadFailure(path, problem));
    }
    return {true, {}};
}

}  // namespace kivet
