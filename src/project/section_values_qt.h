// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivet {

// How the sections of the .kivet file that keep computed values write and read them: every
// double as the shortest text that reads back to the same bits (an infinity as "inf"), an empty
// optional as null, and a reader that refuses a key missing or of the wrong type by its path.

// Longer names than any part or node carries are refused.
inline constexpr qsizetype kSectionNameLimit = 64;
// A source longer than any row of the parts' data cites is refused.
inline constexpr qsizetype kSectionSourceLimit = 4096;
// A list longer than any chain or search keeps is refused before it is read further.
inline constexpr qsizetype kSectionListLimit = 256;

QJsonValue numberValue(double value);
QJsonValue optionalValue(const std::optional<double>& value);
// A count as its decimal text: a JSON number would lose the digits past 2^53.
QJsonValue countValue(std::uint64_t value);
QJsonArray numbersValue(const std::vector<double>& values);
QJsonArray textsValue(const std::vector<std::string>& texts);

// The section's problem, in a few words of the current language, naming the value by its path.
bool badValue(QString& problem, const QString& key);
bool missingValue(QString& problem, const QString& key);

// A reader of one object, which names the first key that is missing or wrong, with the path of
// the objects it lies in ("chain/2/value").
class SectionReader {
public:
    SectionReader(const QJsonObject& object, QString path, QString& problem)
        : object_(object), path_(std::move(path)), problem_(problem) {}

    QString keyPath(const char* key) const;
    QString& problem() { return problem_; }

    bool value(const char* key, QJsonValue& out);
    bool number(const char* key, double& out);
    bool optionalNumber(const char* key, std::optional<double>& out);
    bool count(const char* key, std::uint64_t& out);
    bool text(const char* key, std::string& out, qsizetype limit = kSectionNameLimit);
    // A text that cites a source (a path, an address or several), longer than any name.
    bool longText(const char* key, std::string& out) { return text(key, out, kSectionSourceLimit); }
    bool boolean(const char* key, bool& out);
    template <typename Enum>
    bool named(const char* key, Enum& out, std::optional<Enum> (*byName)(std::string_view)) {
        std::string name;
        if (!text(key, name)) {
            return false;
        }
        const std::optional<Enum> read = byName(name);
        if (!read) {
            return badValue(problem_, keyPath(key));
        }
        out = *read;
        return true;
    }
    bool object(const char* key, QJsonObject& out);
    bool array(const char* key, QJsonArray& out);
    // An array of numbers, or of texts, each as `number` and `text` read them.
    bool numbers(const char* key, std::vector<double>& out);
    bool texts(const char* key, std::vector<std::string>& out, qsizetype limit = kSectionNameLimit);
    // The entry of an array under `key`, which must be an object.
    bool entry(const QJsonArray& list, const char* key, qsizetype index, QJsonObject& out);
    // Refuses the value under `key` as wrong: for a check beyond its type (a length, a range).
    bool refuse(const char* key) { return badValue(problem_, keyPath(key)); }

private:
    const QJsonObject& object_;
    QString path_;
    QString& problem_;
};

}  // namespace kivet
