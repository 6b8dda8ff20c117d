// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/kivet_file_qt.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <type_traits>
#include <variant>

#include "project/design_fields.h"
#include "project/kivet_migrations_qt.h"

namespace kivet {

namespace {

// The translation context of the file's faults, which complete the open command's message.
class KivetFile {
    Q_DECLARE_TR_FUNCTIONS(KivetFile)
};

// These keys are part of the file format: decodeKivet refuses a file that lacks any of them, so
// changing one shuts out files already saved.
const QString kFormatKey = QStringLiteral("format");
const QString kVersionKey = QStringLiteral("version");
const QString kDesignKey = QStringLiteral("design");
const QString kSectionsKey = QStringLiteral("sections");

// JSON has no infinity or NaN, so such values travel as strings. A finite one goes as the double
// nearest its shortest decimal: 0.1f is written as 0.1, not as 0.10000000149011612.
QJsonValue floatValue(float value) {
    const FloatToken token = floatToken(value);
    if (token.isNumber) {
        return token.number;
    }
    return QString::fromStdString(token.text);
}

// Takes back both shapes floatValue writes. A boolean, null, array or object gives nothing, which
// readDesign reports as a badly written value.
std::optional<float> readFloat(const QJsonValue& value) {
    if (value.isDouble()) {
        return floatFromNumber(value.toDouble());
    }
    if (value.isString()) {
        return floatFromText(value.toString().toStdString());
    }
    return std::nullopt;
}

// Strings are not converted: 5 is read, while "5" in quotes, 5.5 or a number beyond the int32
// range gives nothing.
std::optional<std::int32_t> readInt32(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return int32FromNumber(value.toDouble());
}

// Reads every field of the record from `design` into `out`; the first field missing or of the
// wrong shape ends it with `problem` set.
bool readDesign(const QJsonObject& design, DesignState& out, QString& problem) {
    for (const NamedDesignField& field : kDesignFields) {
        const QString name = QString::fromLatin1(field.name);
        const QJsonValue value = design.value(name);
        if (value.isUndefined()) {
            problem = KivetFile::tr("в файле нет значения «%1»").arg(name);
            return false;
        }
        // The type of the member pointer picks the reader, so 2.5 is accepted for a float field
        // and refused for an int32 one.
        const bool ok = std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(out.*member)>;
                if constexpr (std::is_same_v<Value, float>) {
                    const std::optional<float> read = readFloat(value);
                    if (read) {
                        out.*member = *read;
                    }
                    return read.has_value();
                } else {
                    const std::optional<std::int32_t> read = readInt32(value);
                    if (read) {
                        out.*member = *read;
                    }
                    return read.has_value();
                }
            },
            field.member);
        if (!ok) {
            problem = KivetFile::tr("значение «%1» записано неверно").arg(name);
            return false;
        }
    }
    return true;
}

// The first key of `parts` that no section of `sections` has; empty when all are known.
QString unknownSection(const QJsonObject& parts, ProjectSections sections) {
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const bool known =
            std::any_of(sections.begin(), sections.end(),
                        [&](const ProjectSection* s) { return s->key() == it.key(); });
        if (!known) {
            return it.key();
        }
    }
    return {};
}

}  // namespace

// DesignDocument compares these bytes to tell whether a design is modified, so equal states must
// give equal output. QJsonObject keeps its keys sorted, so the order of the insertions does not
// show in the file.
QByteArray encodeKivet(const DesignState& state, ProjectSections sections) {
    QJsonObject design;
    for (const NamedDesignField& field : kDesignFields) {
        const QString name = QString::fromLatin1(field.name);
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(state.*member)>;
                if constexpr (std::is_same_v<Value, float>) {
                    design.insert(name, floatValue(state.*member));
                } else {
                    design.insert(name, static_cast<qint64>(state.*member));
                }
            },
            field.member);
    }
    QJsonObject parts;
    for (const ProjectSection* section : sections) {
        parts.insert(section->key(), section->write());
    }
    QJsonObject root;
    root.insert(kFormatKey, QString::fromLatin1(kKivetFormatName));
    root.insert(kVersionKey, kKivetFormatVersion);
    root.insert(kDesignKey, design);
    root.insert(kSectionsKey, parts);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks from the outside in: syntax, format name, version, design, then sections. The first
// failure sets `problem` and returns false. `state` is assigned and the sections applied only
// after every check has passed.
bool decodeKivet(const QByteArray& text, DesignState& state, ProjectSections sections,
                 QString& problem) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        // Empty text is a parse error too, so it is told apart here; a file of nothing but
        // whitespace counts as empty.
        if (text.trimmed().isEmpty()) {
            problem = KivetFile::tr("файл пуст");
        } else {
            // The parser counts from zero and the message from one, so an error at offset 0 is
            // reported as 1.
            problem = KivetFile::tr("файл повреждён или обрезан — ошибка в знаке %1")
                          .arg(static_cast<qint64>(error.offset) + 1);
        }
        return false;
    }
    QJsonObject root = document.object();
    // object() gives an empty object when the document holds an array, and a format that is
    // missing or not a string reads as an empty string.
    if (!document.isObject() || root.value(kFormatKey).toString() != kKivetFormatName) {
        problem = KivetFile::tr("это не файл проекта kivet");
        return false;
    }
    const QJsonValue version = root.value(kVersionKey);
    const std::optional<std::int32_t> number = readInt32(version);
    if (!number || *number < 1 || *number > kKivetFormatVersion) {
        // Only a readable number above the current version gets the message about a newer program.
        // A missing version, 0, or 1.5 falls to the general one.
        problem = number && *number > kKivetFormatVersion
                      ? KivetFile::tr(
                            "файл записан более новой версией программы (версия "
                            "формата %1, эта программа читает версию %2)")
                            .arg(*number)
                            .arg(kKivetFormatVersion)
                      : KivetFile::tr("неизвестная версия формата");
        return false;
    }
    // An older file is brought to this version first, so that what follows reads one shape.
    if (!migrateKivet(root, *number, problem)) {
        return false;
    }
    const QJsonValue designValue = root.value(kDesignKey);
    if (!designValue.isObject()) {
        problem = KivetFile::tr("в файле нет раздела «%1»").arg(kDesignKey);
        return false;
    }
    // Fields are read into a copy, because readDesign may fail after it has already filled some of
    // them.
    DesignState read = state;
    if (!readDesign(designValue.toObject(), read, problem)) {
        return false;
    }
    // Every file of this format is written with its sections, if none: without them the key was
    // damaged, and every section would silently take its start value.
    const QJsonValue partsValue = root.value(kSectionsKey);
    if (partsValue.isUndefined()) {
        problem = KivetFile::tr("в файле нет раздела «%1»").arg(kSectionsKey);
        return false;
    }
    if (!partsValue.isObject()) {
        problem = KivetFile::tr("раздел «%1» записан неверно").arg(kSectionsKey);
        return false;
    }
    const QJsonObject parts = partsValue.toObject();
    QString absent;
    for (ProjectSection* section : sections) {
        const QJsonValue part = parts.value(section->key());
        if (part.isUndefined()) {
            // The first absent section is kept for the message below; each absent one still takes
            // its readAbsent values.
            if (absent.isEmpty()) {
                absent = section->key();
            }
            section->readAbsent();
            continue;
        }
        QString sectionProblem;
        // When the part is not an object, read() is skipped and sectionProblem stays empty, so the
        // message ends without a colon and detail.
        if (!part.isObject() || !section->read(part.toObject(), sectionProblem)) {
            problem = KivetFile::tr("раздел «%1» записан неверно").arg(section->key());
            if (!sectionProblem.isEmpty()) {
                problem += QStringLiteral(": ") + sectionProblem;
            }
            return false;
        }
    }
    // An absent section alone is accepted, and so is an unknown one alone. Both together suggest a
    // damaged name: with "curves" missing and "curvez" present, the file is refused rather than
    // the curves quietly taking their absent values.
    if (!absent.isEmpty()) {
        if (const QString unknown = unknownSection(parts, sections); !unknown.isEmpty()) {
            problem = KivetFile::tr(
                          "в файле нет раздела «%1», но есть незнакомый раздел «%2» — вероятно, "
                          "имя раздела повреждено")
                          .arg(absent, unknown);
            return false;
        }
    }
    // Nothing from here on can return false. The record is replaced before the sections are
    // applied, so apply() runs with the new record already in `state`.
    state = read;
    for (ProjectSection* section : sections) {
        section->apply();
    }
    return true;
}

// Looks only at the ending of the name, not at the disk: "A.KIVET" passes and "a.kivet.bak" does
// not.
bool isKivetPath(const QString& path) {
    return path.endsWith(QStringLiteral(".kivet"), Qt::CaseInsensitive);
}

}  // namespace kivet
