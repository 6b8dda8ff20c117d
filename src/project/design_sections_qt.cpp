// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/design_sections_qt.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <optional>
#include <string>

#include "project/section_values_qt.h"
#include "sweep/curves_settings.h"

namespace kivet {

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

// A field missing from a section that the program knows is damage, as a field missing from the
// design is: every file of this format holds all of a section's fields, and the setting would
// otherwise fall back to its start value unseen, for the next save to lose what the file held. (A
// field added to a section later must be read as absent-tolerant, or the version raised.) A field
// the program does not know is skipped, as an unknown section is. A typed text longer than any
// field holds is refused.
bool curvesFromJson(const QJsonObject& object, CurvesSettings& settings, QString& problem) {
    SectionReader reader(object, {}, problem);
    std::string input;
    if (!reader.text("input", input)) {
        return false;
    }
    if (input.empty()) {
        settings.input = 0;
    } else if (const std::optional<int> id = curvesInputByName(input)) {
        settings.input = *id;
    } else {
        return reader.refuse("input");
    }
    QJsonArray entries;
    if (!reader.text("from", settings.from) || !reader.text("to", settings.to) ||
        !reader.text("points", settings.points) ||
        !reader.boolean("logarithmic", settings.logarithmic) || !reader.array("results", entries)) {
        return false;
    }
    settings.results.clear();
    for (const auto& entry : entries) {
        const std::optional<int> id =
            entry.isString() ? curvesResultByName(entry.toString().toStdString()) : std::nullopt;
        if (!id || std::find(settings.results.begin(), settings.results.end(), *id) !=
                       settings.results.end()) {
            return reader.refuse("results");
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
    SectionReader reader(object, {}, problem);
    return reader.boolean("dangerousFrequency", settings.dangerousFrequency) &&
           reader.text("frequency", settings.frequency) &&
           reader.text("timeLimit", settings.timeLimit) &&
           reader.boolean("noLoadRun", settings.noLoadRun);
}

// The ratings section holds the flat texts the ratings give, each under its key.
QJsonObject ratingsToJson(const RatingsDesign& ratings) {
    QJsonObject object;
    // No key is spelled out here; the section holds whatever toFlatValues yields.
    for (const auto& [key, value] : toFlatValues(ratings.ratings, ratings.rectifier)) {
        object.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    return object;
}

bool ratingsFromJson(const QJsonObject& object, RatingsDesign& ratings, QString& problem) {
    FlatValues values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (!it.value().isString() || it.value().toString().size() > kSectionNameLimit) {
            return badValue(problem, it.key());
        }
        values[key] = it.value().toString().toStdString();
    }
    RestoredRatings restored = fromFlatValues(values);
    if (!restored.rejectedKeys.empty()) {
        return badValue(problem, QString::fromStdString(restored.rejectedKeys.front()));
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
