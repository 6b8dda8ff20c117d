// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <span>
#include <utility>

#include "state/design_state.h"

namespace kivet {

// The .kivet project: a JSON object
//   {"format": "kivet-design", "version": 4,
//    "design": {"turns": 3000, "resistance": 150, ...every field of the record by name...},
//    "sections": {"curves": {...}, "simulation": {...}, ...}}
// Floats are written as design_fields.h's FloatToken says, so that every bit comes back. Each
// section holds the design-level state of one subsystem; a subsystem adds its own by giving a
// ProjectSection to the file functions, and the codec knows none of them by name. A section the
// program does not know is skipped when opening; a known section missing from the file is given
// its start value (a file of a version that did not have it yet). A known section that cannot be
// read refuses the whole file, as any other damage does: one of the wrong shape, one missing a
// field of its own, and one missing beside a section the program does not know, which can only be
// its own key damaged, since a version of the format only ever adds sections. Nothing in a file
// stands for a meaning by a number: the values of a section are named by stable names (the
// record's field names, the quantities' names), never by control ids or table indices. A file of
// an older version opens through the migrations of kivet_migrations_qt.h; one of a newer version
// is refused. Files are always written in the current version.
inline constexpr const char* kKivetFormatName = "kivet-design";
inline constexpr int kKivetFormatVersion = 4;
// A design is a few kilobytes; a file far larger than any design is refused before it is read.
inline constexpr qint64 kKivetFileSizeLimit = 1 << 20;

// One subsystem's part of the file. Opening is two steps, so that a fault anywhere in the file
// changes nothing: every section first reads its object into a value held aside (or its start
// value when the file has none), and only when the whole file has been read does each apply it.
class ProjectSection {
public:
    virtual ~ProjectSection() = default;

    // The section's key under "sections"; never changes once written to files, and a section
    // is never dropped while the format's version stays (see above).
    virtual QString key() const = 0;
    virtual QJsonObject write() const = 0;
    // Reads `object` into the held-aside value. A wrong shape or a missing value gives false and
    // says, in a few words of the current language, which value is wrong.
    virtual bool read(const QJsonObject& object, QString& problem) = 0;
    // Holds the section's start value aside, for a file that has no such section.
    virtual void readAbsent() = 0;
    // Makes the held-aside value the design's.
    virtual void apply() = 0;
};

// A section over a plain settings struct: `toJson` and `fromJson` are the subsystem's own.
template <typename Settings>
class SettingsSection final : public ProjectSection {
public:
    using ToJson = QJsonObject (*)(const Settings&);
    using FromJson = bool (*)(const QJsonObject&, Settings&, QString& problem);

    SettingsSection(QString key, Settings& settings, ToJson toJson, FromJson fromJson)
        : key_(std::move(key)), settings_(settings), toJson_(toJson), fromJson_(fromJson) {}

    QString key() const override { return key_; }
    QJsonObject write() const override { return toJson_(settings_); }
    bool read(const QJsonObject& object, QString& problem) override {
        pending_ = Settings{};
        return fromJson_(object, pending_, problem);
    }
    void readAbsent() override { pending_ = Settings{}; }
    void apply() override { settings_ = pending_; }

private:
    QString key_;
    Settings& settings_;
    ToJson toJson_;
    FromJson fromJson_;
    Settings pending_{};
};

using ProjectSections = std::span<ProjectSection* const>;

// The file's text for `state` and the sections. The same design gives the same bytes.
QByteArray encodeKivet(const DesignState& state, ProjectSections sections);

// Reads a whole .kivet text into `state` and the sections. On failure nothing changes and
// `problem` says what is wrong with the file, without naming it.
bool decodeKivet(const QByteArray& text, DesignState& state, ProjectSections sections,
                 QString& problem);

// Whether a path names a .kivet file by its extension (any case); otherwise it is a .mrv.
bool isKivetPath(const QString& path);

}  // namespace kivet
