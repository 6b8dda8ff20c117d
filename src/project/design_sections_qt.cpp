// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/design_sections_qt.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <optional>
#include <string>

#include "sweep/curves_settings.h"

namespace kivet {

namespace {

class KivetFile {
    Q_DECLARE_TR_FUNCTIONS(KivetFile)
};

// A typed text of a window kept in the file. Longer texts than any field holds are refused.
constexpr qsizetype kTextLimit = 64;

bool badValue(QString& problem, const char* key) {
    problem = KivetFile::tr("значение «%1» записано неверно").arg(QString::fromLatin1(key));
    return false;
}

// A field missing from a section that the program knows is damage, as a field missing from the
// design is: every file of this format holds all of a section's fields, and the setting would
// otherwise fall back to its start value unseen, for the next save to lose what the file held. (A
// field added to a section later must be read as absent-tolerant, or the version raised.) A field
// the program does not know is skipped, as an unknown section is.
bool missingValue(QString& problem, const char* key) {
    problem = KivetFile::tr("в разделе нет значения «%1»").arg(QString::fromLatin1(key));
    return false;
}

// Each reader refuses a key that is absent or of the wrong type.
bool readText(const QJsonObject& object, const char* key, std::string& out, QString& problem) {
    const QJsonValue value = object.value(QString::fromLatin1(key));
    if (value.isUndefined()) {
        return missingValue(problem, key);
    }
    if (!value.isString() || value.toString().size() > kTextLimit) {
        return badValue(problem, key);
    }
    out = value.toString().toStdString();
    return true;
}

bool readBool(const QJsonObject& object, const char* key, bool& out, QString& problem) {
    const QJsonValue value = object.value(QString::fromLatin1(key));
    if (value.isUndefined()) {
        return missingValue(problem, key);
    }
    if (!value.isBool()) {
        return badValue(problem, key);
    }
    out = value.toBool();
    return true;
}

}  // namespace

// The input and the results by their names (sweep/curves_settings.h), so that the file does not
// hang on the window's control ids or on the order of its results. No input chosen yet is the
// empty name.
QJsonObject curvesToJson(const CurvesSettings& settings) {
    QJsonArray results;
    for (const int result : settings.results) {
        if (const char* name = curvesResultName(result)) {
            results.append(QString::fromLatin1(name));
        }
    }
    const char* input = curvesInputName(settings.input);
    return QJsonObject{
        {QStringLiteral("input"), QString::fromLatin1(input != nullptr ? input : "")},
        {QStringLiteral("from"), QString::fromStdString(settings.from)},
        {QStringLiteral("to"), QString::fromStdString(settings.to)},
        {QStringLiteral("points"), QString::fromStdString(settings.points)},
        {QStringLiteral("logarithmic"), settings.logarithmic},
        {QStringLiteral("results"), results},
    };
}

bool curvesFromJson(const QJsonObject& object, CurvesSettings& settings, QString& problem) {
    std::string input;
    if (!readText(object, "input", input, problem)) {
        return false;
    }
    if (input.empty()) {
        settings.input = 0;
    } else if (const std::optional<int> id = curvesInputByName(input)) {
        settings.input = *id;
    } else {
        return badValue(problem, "input");
    }
    if (!readText(object, "from", settings.from, problem) ||
        !readText(object, "to", settings.to, problem) ||
        !readText(object, "points", settings.points, problem) ||
        !readBool(object, "logarithmic", settings.logarithmic, problem)) {
        return false;
    }
    const QJsonValue results = object.value(QStringLiteral("results"));
    if (results.isUndefined()) {
        return missingValue(problem, "results");
    }
    if (!results.isArray()) {
        return badValue(problem, "results");
    }
    settings.results.clear();
    const QJsonArray entries = results.toArray();
    for (const auto& entry : entries) {
        const std::optional<int> id =
            entry.isString() ? curvesResultByName(entry.toString().toStdString()) : std::nullopt;
        if (!id || std::find(settings.results.begin(), settings.results.end(), *id) !=
                       settings.results.end()) {
            return badValue(problem, "results");
        }
        settings.results.push_back(*id);
    }
    std::sort(settings.results.begin(), settings.results.end());
    return true;
}

QJsonObject simulationToJson(const SimulationSettings& settings) {
    return QJsonObject{
        {QStringLiteral("dangerousFrequency"), settings.dangerousFrequency},
        {QStringLiteral("frequency"), QString::fromStdString(settings.frequency)},
        {QStringLiteral("timeLimit"), QString::fromStdString(settings.timeLimit)},
        {QStringLiteral("noLoadRun"), settings.noLoadRun},
    };
}

bool simulationFromJson(const QJsonObject& object, SimulationSettings& settings, QString& problem) {
    return readBool(object, "dangerousFrequency", settings.dangerousFrequency, problem) &&
           readText(object, "frequency", settings.frequency, problem) &&
           readText(object, "timeLimit", settings.timeLimit, problem) &&
           readBool(object, "noLoadRun", settings.noLoadRun, problem);
}

// The ratings section holds the flat texts the ratings give, each under its key.
QJsonObject ratingsToJson(const RatingsDesign& ratings) {
    QJsonObject object;
    for (const auto& [key, value] : toFlatValues(ratings.ratings, ratings.rectifier)) {
        object.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    return object;
}

bool ratingsFromJson(const QJsonObject& object, RatingsDesign& ratings, QString& problem) {
    FlatValues values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (!it.value().isString() || it.value().toString().size() > kTextLimit) {
            return badValue(problem, key.c_str());
        }
        values[key] = it.value().toString().toStdString();
    }
    RestoredRatings restored = fromFlatValues(values);
    if (!restored.rejectedKeys.empty()) {
        return badValue(problem, restored.rejectedKeys.front().c_str());
    }
    ratings.ratings = restored.ratings;
    ratings.rectifier = restored.rectifier;
    return true;
}

DesignSections::DesignSections()
    : curvesSection_(QStringLiteral("curves"), curves, curvesToJson, curvesFromJson),
      simulationSection_(QStringLiteral("simulation"), simulation, simulationToJson,
                         simulationFromJson),
      ratingsSection_(QStringLiteral("ratings"), ratings, ratingsToJson, ratingsFromJson),
      supplySection_(QStringLiteral("supply"), supply, supplyToJson, supplyFromJson),
      synthesisSection_(QStringLiteral("synthesis"), synthesis, synthesisToJson, synthesisFromJson),
      list_{&curvesSection_, &simulationSection_, &ratingsSection_, &supplySection_,
            &synthesisSection_} {}

}  // namespace kivet
