#include "project/project_io_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "project/project_file.h"

namespace kivet {

namespace {

constexpr qint64 kImageSize = static_cast<qint64>(kProjectFileSize);

QString displayPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// "1 байт", "2 байта", "5 байт", "21 байт", "152 байта".
QString byteCount(qint64 count) {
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
        return QStringLiteral("это папка, а не файл");
    }
    const QString blocking = fileInPlaceOfFolder(path);
    if (!blocking.isEmpty()) {
        return QStringLiteral("«%1» — это файл, а не папка")
            .arg(QDir::toNativeSeparators(blocking));
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists()) {
        return QStringLiteral("папка «%1» не существует")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    }
    if (!forSaving && !info.exists()) {
        return QStringLiteral("файл не найден");
    }
    return {};
}

// The reason behind a failed system call, in the user's words where the code is one a user can
// act on, and the system's own text otherwise. Qt's file classes keep only the system's text; the
// code is taken from errno right after the failing call, which is cleared before it so that a
// stale code is never reported.
QString systemReason(int errorCode, const QString& systemText) {
    switch (errorCode) {
        case ENOENT:
            return QStringLiteral("файл не найден");
        case EISDIR:
            return QStringLiteral("это папка, а не файл");
        case ENOTDIR:
            return QStringLiteral("в пути к файлу вместо папки стоит файл");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет доступа");
        case EROFS:
            return QStringLiteral("диск доступен только для чтения");
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return QStringLiteral("нет места на диске или превышен допустимый размер файла");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя файла");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("открыто слишком много файлов");
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return QStringLiteral("файл занят другой программой");
        default:
            break;
    }
    if (!systemText.isEmpty()) {
        return systemText;
    }
    return QStringLiteral("неизвестная ошибка");
}

QString saveFailure(const QString& path, const QString& what) {
    return QStringLiteral("Не удалось сохранить проект в файл «%1»: %2.")
        .arg(displayPath(path), what);
}

QString loadFailure(const QString& path, const QString& what) {
    return QStringLiteral("Не удалось открыть проект из файла «%1»: %2.")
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

}  // namespace

ProjectResult saveProjectFile(const QString& path, const DesignState& state) {
    if (path.isEmpty()) {
        return failed(QStringLiteral("Не удалось сохранить проект: не указано имя файла."));
    }
    const bool existedBefore = QFileInfo::exists(path);
    const QString keptNote = existedBefore
                                 ? QStringLiteral(" Прежнее содержимое файла не изменилось.")
                                 : QStringLiteral(" Файл не создан.");

    QSaveFile file(path);
    // Writing straight into the target would lose the previous project on a failure part way.
    file.setDirectWriteFallback(false);
    errno = 0;
    // Unbuffered, so that every write reaches the temporary file at once and its count and error
    // are seen here rather than inside commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int errorCode = errno;
        const QString problem = pathProblem(path, true);
        if (!problem.isEmpty()) {
            return failed(saveFailure(path, problem));
        }
        const QString reason = existedBefore && !QFileInfo(path).isWritable()
                                   ? QStringLiteral("нет доступа")
                                   : systemReason(errorCode, file.errorString());
        return failed(saveFailure(path, QStringLiteral("файл не удаётся создать — ") + reason));
    }

    const ProjectBytes image = encodeProject(state);
    int errorCode = 0;
    if (!writeAll(file, reinterpret_cast<const char*>(image.data()), kImageSize, errorCode)) {
        const QString reason = systemReason(errorCode, file.errorString());
        file.cancelWriting();  // the destructor then removes the temporary file
        return failed(saveFailure(path, QStringLiteral("ошибка записи — ") + reason) + keptNote);
    }

    errno = 0;
    if (!file.commit()) {
        const int commitError = errno;
        return failed(saveFailure(path, QStringLiteral("не удаётся заменить файл — ") +
                                            systemReason(commitError, file.errorString())) +
                      keptNote);
    }
    return {true, {}};
}

ProjectResult loadProjectFile(const QString& path, DesignState& state) {
    if (path.isEmpty()) {
        return failed(QStringLiteral("Не удалось открыть проект: не указано имя файла."));
    }
    // A folder can be opened for reading on some systems; it is never a project.
    if (QFileInfo(path).isDir()) {
        return failed(loadFailure(path, QStringLiteral("это папка, а не файл")));
    }

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const int errorCode = errno;
        QString reason = pathProblem(path, false);
        if (reason.isEmpty()) {
            reason = systemReason(errorCode, file.errorString());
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
            return failed(loadFailure(path, QStringLiteral("ошибка чтения — ") +
                                                systemReason(errorCode, file.errorString())));
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    if (done == 0) {
        return failed(loadFailure(
            path, QStringLiteral("файл пуст, а проект занимает %1").arg(byteCount(kImageSize))));
    }
    if (done < kImageSize) {
        return failed(loadFailure(path, QStringLiteral("файл слишком короткий — в нём %1, а проект "
                                                       "занимает %2")
                                            .arg(byteCount(done), byteCount(kImageSize))));
    }

    decodeProject(image, state);
    return {true, {}};
}

}  // namespace kivet
