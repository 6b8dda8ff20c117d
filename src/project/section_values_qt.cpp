// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/section_values_qt.h"

#include <QCoreApplication>
#include <charconv>
#include <system_error>

namespace kivet {

namespace {

// Turns numbers, counts, texts and lists into JSON values and reads them back with strict checks.
// Doubles and counts travel as strings through std::to_chars and std::from_chars, which ignore the
// locale, so a decimal point stays a point. A lookup by key goes through SectionReader::value,
// which tells an absent key from a wrong one; the typed methods then check the kind and content.
// Failures write into the caller's shared problem string and return false, so reads can be chained
// and stop at the first fault. The class only gives tr() its translation context.
class KivetFile {
    Q_DECLARE_TR_FUNCTIONS(KivetFile)
};

// The whole string must be a number: "1,5" stops at the comma and is refused, though `out` already
// holds 1 by then. "inf" is accepted, so a caller that needs a finite value must check for it.
bool parseNumber(const QJsonValue& value, double& out) {
    if (!value.isString()) {
        return false;
    }
    const std::string text = value.toString().toStdString();
    const auto read = std::from_chars(text.data(), text.data() + text.size(), out);
    return read.ec == std::errc{} && read.ptr == text.data() + text.size() && !text.empty();
}

// The limit counts UTF-16 units, not bytes: 64 Cyrillic letters pass a limit of 64 and become 128
// bytes in `out`. An empty text is accepted, and a refusal leaves `out` alone.
bool parseText(const QJsonValue& value, qsizetype limit, std::string& out) {
    if (!value.isString() || value.toString().size() > limit) {
        return false;
    }
    out = value.toString().toStdString();
    return true;
}

}  // namespace

QJsonValue numberValue(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer.
    // The shortest form of a double takes at most 24 characters, well within the buffer.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

QJsonValue optionalValue(const std::optional<double>& value) {
    return value ? numberValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue countValue(std::uint64_t value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

QJsonArray numbersValue(const std::vector<double>& values) {
    QJsonArray list;
    for (const double value : values) {
        list.append(numberValue(value));
    }
    return list;
}

QJsonArray textsValue(const std::vector<std::string>& texts) {
    QJsonArray list;
    for (const std::string& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

// The constant false lets a caller report and fail in one expression, as in `parse(...) ||
// badValue(...)`.
bool badValue(QString& problem, const QString& key) {
    problem = KivetFile::tr("значение «%1» записано неверно").arg(key);
    return false;
}

bool missingValue(QString& problem, const QString& key) {
    problem = KivetFile::tr("в разделе нет значения «%1»").arg(key);
    return false;
}

QString SectionReader::keyPath(const char* key) const {
    return path_.isEmpty() ? QString::fromLatin1(key)
                           : path_ + QLatin1Char('/') + QString::fromLatin1(key);
}

bool SectionReader::value(const char* key, QJsonValue& out) {
    out = object_.value(QString::fromLatin1(key));
    // An absent key gives Undefined, while a key holding null gives Null and passes here;
    // optionalNumber depends on that difference.
    return !out.isUndefined() || missingValue(problem_, keyPath(key));
}

bool SectionReader::number(const char* key, double& out) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    return parseNumber(value, out) || badValue(problem_, keyPath(key));
}

bool SectionReader::optionalNumber(const char* key, std::optional<double>& out) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    if (value.isNull()) {
        out.reset();
        return true;
    }
    // Parsed into a local first, so a malformed text leaves the caller's optional as it was.
    double read = 0.0;
    if (!parseNumber(value, read)) {
        return badValue(problem_, keyPath(key));
    }
    out = read;
    return true;
}

bool SectionReader::count(const char* key, std::uint64_t& out) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    // A value that is not a string becomes empty text and is refused below. "-1" is refused too,
    // since the unsigned parse takes no sign, as is 18446744073709551616, one past the largest
    // count.
    const std::string text = value.isString() ? value.toString().toStdString() : std::string();
    const auto read = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || read.ec != std::errc{} || read.ptr != text.data() + text.size()) {
        return badValue(problem_, keyPath(key));
    }
    return true;
}

bool SectionReader::text(const char* key, std::string& out, qsizetype limit) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    return parseText(value, limit, out) || badValue(problem_, keyPath(key));
}

bool SectionReader::boolean(const char* key, bool& out) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    if (!value.isBool()) {
        return badValue(problem_, keyPath(key));
    }
    out = value.toBool();
    return true;
}

bool SectionReader::object(const char* key, QJsonObject& out) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    if (!value.isObject()) {
        return badValue(problem_, keyPath(key));
    }
    out = value.toObject();
    return true;
}

bool SectionReader::array(const char* key, QJsonArray& out) {
    QJsonValue value;
    if (!this->value(key, value)) {
        return false;
    }
    if (!value.isArray() || value.toArray().size() > kSectionListLimit) {
        return badValue(problem_, keyPath(key));
    }
    out = value.toArray();
    return true;
}

bool SectionReader::numbers(const char* key, std::vector<double>& out) {
    QJsonArray list;
    if (!array(key, list)) {
        return false;
    }
    // Sized up front, so after a failure at index 2 the first two numbers are read and the later
    // ones are still 0.
    out.assign(static_cast<std::size_t>(list.size()), 0.0);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!parseNumber(list.at(i), out[static_cast<std::size_t>(i)])) {
            return badValue(problem_, keyPath(key) + QLatin1Char('/') + QString::number(i));
        }
    }
    return true;
}

bool SectionReader::texts(const char* key, std::vector<std::string>& out, qsizetype limit) {
    QJsonArray list;
    if (!array(key, list)) {
        return false;
    }
    out.assign(static_cast<std::size_t>(list.size()), std::string());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!parseText(list.at(i), limit, out[static_cast<std::size_t>(i)])) {
            return badValue(problem_, keyPath(key) + QLatin1Char('/') + QString::number(i));
        }
    }
    return true;
}

// `key` is used only to build the path in the message; the caller has already fetched `list` from
// under it.
bool SectionReader::entry(const QJsonArray& list, const char* key, qsizetype index,
                          QJsonObject& out) {
    if (!list.at(index).isObject()) {
        return badValue(problem_, keyPath(key) + QLatin1Char('/') + QString::number(index));
    }
    out = list.at(index).toObject();
    return true;
}

}  // namespace kivet
