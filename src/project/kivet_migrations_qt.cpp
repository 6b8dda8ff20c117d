// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/kivet_migrations_qt.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "project/design_fields.h"
#include "project/supply_section_qt.h"

namespace kivet {

namespace {

class KivetFile {
    Q_DECLARE_TR_FUNCTIONS(KivetFile)
};

const QString kSectionsKey = QStringLiteral("sections");

bool badSectionValue(QString& problem, const QString& section, const char* key) {
    problem = KivetFile::tr("раздел «%1» записан неверно").arg(section) + QStringLiteral(": ") +
              KivetFile::tr("значение «%1» записано неверно").arg(QString::fromLatin1(key));
    return false;
}

// Version 1 gave the swept input of the design curves as the main window's control id and the
// results shown as indices into the filter sweep's results, as both were then. They are written
// out here rather than taken from the window's enums, which may be renumbered since: a version-1
// file means what it meant when it was written.
constexpr std::pair<std::int32_t, const char*> kVersion1Inputs[] = {
    {1000, "turns"},
    {1003, "resistance"},
    {1004, "coreArea"},
    {1005, "voltage"},
    {1006, "capacitance"},
    {1022, "harmonicAmplitude"},
    {1023, "quiescentCurrent"},
    {1024, "inductance"},
    {1026, "mainsFrequency"},
};
constexpr const char* kVersion1Results[] = {
    "dcVoltage",   "ripplePeakToPeak", "rippleRms",    "dangerousFrequency", "resonantFrequency",
    "dcInduction", "maxInduction",     "minInduction", "minInductance",
};

std::optional<std::int32_t> wholeNumber(const QJsonValue& value) {
    return value.isDouble() ? int32FromNumber(value.toDouble()) : std::nullopt;
}

// The curves' input and results by name. 0, the window's own default, becomes the empty name.
bool curvesVersion1(QJsonObject& curves, QString& problem) {
    const QString section = QStringLiteral("curves");
    const QString inputKey = QStringLiteral("input");
    if (const QJsonValue input = curves.value(inputKey); !input.isUndefined()) {
        const std::optional<std::int32_t> id = wholeNumber(input);
        if (!id) {
            return badSectionValue(problem, section, "input");
        }
        QString name;
        if (*id != 0) {
            for (const auto& [oldId, oldName] : kVersion1Inputs) {
                if (oldId == *id) {
                    name = QString::fromLatin1(oldName);
                }
            }
            if (name.isEmpty()) {
                return badSectionValue(problem, section, "input");
            }
        }
        curves.insert(inputKey, name);
    }
    const QString resultsKey = QStringLiteral("results");
    if (const QJsonValue results = curves.value(resultsKey); !results.isUndefined()) {
        if (!results.isArray()) {
            return badSectionValue(problem, section, "results");
        }
        QJsonArray names;
        for (const auto& entry : results.toArray()) {
            const std::optional<std::int32_t> index = wholeNumber(entry);
            if (!index || *index < 0 ||
                *index >= static_cast<std::int32_t>(std::size(kVersion1Results))) {
                return badSectionValue(problem, section, "results");
            }
            names.append(QString::fromLatin1(kVersion1Results[*index]));
        }
        curves.insert(resultsKey, names);
    }
    return true;
}

// Version 2 names what version 1 numbered: the curves' input and results. Nothing else changed.
bool fromVersion1(QJsonObject& root, QString& problem) {
    const QJsonValue partsValue = root.value(kSectionsKey);
    if (!partsValue.isObject()) {
        return true;
    }
    QJsonObject parts = partsValue.toObject();
    const QString curvesKey = QStringLiteral("curves");
    const QJsonValue curvesValue = parts.value(curvesKey);
    if (!curvesValue.isObject()) {
        return true;
    }
    QJsonObject curves = curvesValue.toObject();
    if (!curvesVersion1(curves, problem)) {
        return false;
    }
    parts.insert(curvesKey, curves);
    root.insert(kSectionsKey, parts);
    return true;
}

// Version 3 adds the power supply's section. A file of version 2 had no supply of its own: its
// supply is the main window's, which the section says in so many words.
bool fromVersion2(QJsonObject& root, QString& /*problem*/) {
    const QJsonValue partsValue = root.value(kSectionsKey);
    if (!partsValue.isObject()) {
        return true;
    }
    QJsonObject parts = partsValue.toObject();
    const QString supplyKey = QStringLiteral("supply");
    if (!parts.contains(supplyKey)) {
        parts.insert(supplyKey, supplySectionOfOlderFiles());
    }
    root.insert(kSectionsKey, parts);
    return true;
}

// Version 4 adds the design search's section. A file of version 3 had no search of its own: it
// opens with the search's start values (its default targets, nothing found), which the codec
// gives every known section a file lacks; nothing of the file needs translating.
bool fromVersion3(QJsonObject& /*root*/, QString& /*problem*/) {
    return true;
}

}  // namespace

const std::array<KivetMigration, kKivetFormatVersion - 1> kKivetMigrations = {
    &fromVersion1,
    &fromVersion2,
    &fromVersion3,
};

bool migrateKivet(QJsonObject& root, int version, QString& problem) {
    if (version < 1 || version > kKivetFormatVersion) {
        problem = KivetFile::tr("неизвестная версия формата");
        return false;
    }
    for (int from = version; from < kKivetFormatVersion; ++from) {
        if (!kKivetMigrations.at(static_cast<std::size_t>(from - 1))(root, problem)) {
            return false;
        }
        root.insert(QStringLiteral("version"), from + 1);
    }
    return true;
}

}  // namespace kivet
