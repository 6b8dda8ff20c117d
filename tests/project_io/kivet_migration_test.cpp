// SPDX-License-Identifier: GPL-3.0-or-later
// Files of older versions of the .kivet format, and the current version kept bit for bit.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "filter/filter_ids.h"
#include "project/design_sections_qt.h"
#include "project/kivet_file_qt.h"
#include "project/kivet_migrations_qt.h"
#include "project/supply_section_qt.h"
#include "ratings/ratings_design.h"
#include "sweep/design_sweep.h"

namespace kivet {
namespace {

// What version 1 meant by its numbers, written out as that version's files hold them.
const std::map<int, const char*> kVersion1InputNames = {
    {0, ""},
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
const char* const kVersion1ResultNames[] = {
    "dcVoltage",   "ripplePeakToPeak", "rippleRms",    "dangerousFrequency", "resonantFrequency",
    "dcInduction", "maxInduction",     "minInduction", "minInductance",
};

QByteArray readSource(const QString& relative) {
    QFile file(QStringLiteral(KIVET_SOURCE_DIR "/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

QJsonObject jsonOf(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

struct Opened {
    bool ok = false;
    QString problem;
    DesignState state;
    QByteArray saved;  // the design written again, when it opened
};

// Opens a text as a design file and, if it opens, writes it again.
Opened openAndSave(const QByteArray& text) {
    Opened opened;
    DesignSections sections;
    opened.ok = decodeKivet(text, opened.state, sections.all(), opened.problem);
    if (opened.ok) {
        opened.saved = encodeKivet(opened.state, sections.all());
    }
    return opened;
}

// Every .kivet file the sources hold, by its path below the source folder, with its version.
std::map<QString, int> sourceKivetFiles() {
    std::map<QString, int> files;
    const QDir root(QStringLiteral(KIVET_SOURCE_DIR));
    for (const QString& folder :
         {QStringLiteral("docs"), QStringLiteral("fuzz"), QStringLiteral("tests")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.kivet")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = root.relativeFilePath(it.next());
            files[relative] = jsonOf(readSource(relative)).value("version").toInt();
        }
    }
    return files;
}

// A version-1 file's curves section as version 2 says it, by the numbers' meaning above.
QJsonObject curvesAsVersion2(QJsonObject curves) {
    const auto input = kVersion1InputNames.find(curves.value("input").toInt(-1));
    EXPECT_NE(input, kVersion1InputNames.end());
    curves.insert("input", input != kVersion1InputNames.end() ? input->second : "?");
    QJsonArray names;
    for (const auto& index : curves.value("results").toArray()) {
        names.append(kVersion1ResultNames[index.toInt()]);
    }
    curves.insert("results", names);
    return curves;
}

// Every file of an older version the sources hold: what it must become, or why it must be
// refused.
struct OlderFile {
    const char* path;
    const char* current;  // the same design in the current version, as kivet writes it; nullptr if
                          // refused
    const char* refusal;  // what the message says, naming the section
};

const OlderFile kOlderFiles[] = {
    {"fuzz/corpus/kivet_file/start_values_v1.kivet", "fuzz/corpus/kivet_file/start_values.kivet",
     nullptr},
    {"fuzz/corpus/kivet_file/sections_and_specials_v1.kivet",
     "fuzz/corpus/kivet_file/sections_and_specials.kivet", nullptr},
    {"fuzz/corpus/kivet_file/rated_example_v1.kivet", "docs/rated_example.kivet", nullptr},
    {"fuzz/corpus/kivet_file/damaged_sections_v1.kivet", nullptr,
     "раздел «simulation» записан неверно: в разделе нет значения «timeLimit»"},
    {"fuzz/corpus/kivet_file/start_values_v2.kivet", "fuzz/corpus/kivet_file/start_values.kivet",
     nullptr},
    {"fuzz/corpus/kivet_file/sections_and_specials_v2.kivet",
     "fuzz/corpus/kivet_file/sections_and_specials.kivet", nullptr},
    {"fuzz/corpus/kivet_file/rated_example_v2.kivet", "docs/rated_example.kivet", nullptr},
    {"fuzz/corpus/kivet_file/damaged_sections_v2.kivet", nullptr,
     "раздел «simulation» записан неверно: в разделе нет значения «timeLimit»"},
    {"fuzz/corpus/kivet_file/start_values_v3.kivet", "fuzz/corpus/kivet_file/start_values.kivet",
     nullptr},
    {"fuzz/corpus/kivet_file/sections_and_specials_v3.kivet",
     "fuzz/corpus/kivet_file/sections_and_specials.kivet", nullptr},
    {"fuzz/corpus/kivet_file/rated_example_v3.kivet", "docs/rated_example.kivet", nullptr},
    {"fuzz/corpus/kivet_file/supply_capacitor_input_v3.kivet",
     "fuzz/corpus/kivet_file/supply_capacitor_input.kivet", nullptr},
    {"fuzz/corpus/kivet_file/damaged_sections_v3.kivet", nullptr,
     "раздел «simulation» записан неверно: в разделе нет значения «timeLimit»"},
};

TEST(KivetMigration, EveryOlderFileOpensWithEveryValue) {
    const std::map<QString, int> files = sourceKivetFiles();
    std::vector<QString> listed;
    for (const OlderFile& file : kOlderFiles) {
        listed.emplace_back(QString::fromLatin1(file.path));
    }
    for (const auto& [path, version] : files) {
        EXPECT_TRUE(version >= 1 && version <= kKivetFormatVersion) << path.toStdString();
        if (version < kKivetFormatVersion) {
            EXPECT_NE(std::find(listed.begin(), listed.end(), path), listed.end())
                << path.toStdString() << " is a file of an older version missing from the table";
        }
    }
    for (const OlderFile& file : kOlderFiles) {
        SCOPED_TRACE(file.path);
        ASSERT_EQ(files.count(QString::fromLatin1(file.path)), 1u);
        const int oldVersion = files.at(QString::fromLatin1(file.path));
        ASSERT_LT(oldVersion, kKivetFormatVersion);
        const QByteArray text = readSource(QString::fromLatin1(file.path));
        const Opened opened = openAndSave(text);
        if (file.current == nullptr) {
            EXPECT_FALSE(opened.ok);
            EXPECT_EQ(opened.problem.toStdString(), file.refusal);
            continue;
        }
        ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
        // Written again, it is the current file beside it, byte for byte.
        EXPECT_EQ(opened.saved.toStdString(),
                  readSource(QString::fromLatin1(file.current)).toStdString());

        // Every value of the old file is in the new one: the design and every section as they
        // were, the curves' numbers by their names, and a section the old file lacked at its
        // start value.
        const QJsonObject before = jsonOf(text);
        const QJsonObject after = jsonOf(opened.saved);
        EXPECT_EQ(after.value("version").toInt(), kKivetFormatVersion);
        EXPECT_EQ(after.value("design"), before.value("design"));
        const QJsonObject oldParts = before.value("sections").toObject();
        const QJsonObject newParts = after.value("sections").toObject();
        const QJsonObject startParts =
            jsonOf(openAndSave(readSource("fuzz/corpus/kivet_file/start_values.kivet")).saved)
                .value("sections")
                .toObject();
        for (const QString& key : newParts.keys()) {
            SCOPED_TRACE(key.toStdString());
            if (!oldParts.contains(key)) {
                EXPECT_EQ(newParts.value(key), startParts.value(key));
            } else if (key == "curves" && oldVersion == 1) {
                EXPECT_EQ(newParts.value(key), curvesAsVersion2(oldParts.value(key).toObject()));
            } else {
                EXPECT_EQ(newParts.value(key), oldParts.value(key));
            }
        }
        for (const QString& key : oldParts.keys()) {
            EXPECT_TRUE(newParts.contains(key)) << key.toStdString();
        }
    }
}

// A version-1 file of the default design whose curves section is `curves`.
QByteArray version1File(const QJsonObject& curves) {
    QJsonObject root = jsonOf(readSource("fuzz/corpus/kivet_file/start_values_v1.kivet"));
    EXPECT_EQ(root.value("version").toInt(), 1);
    QJsonObject parts = root.value("sections").toObject();
    parts.insert("curves", curves);
    root.insert("sections", parts);
    return QJsonDocument(root).toJson();
}

QJsonObject version1Curves(const QJsonValue& input, const QJsonValue& results) {
    QJsonObject curves{{"from", "0.1"},  {"to", "12"},         {"points", "40"},
                       {"input", input}, {"results", results}, {"logarithmic", false}};
    if (input.isUndefined()) {
        curves.remove("input");
    }
    if (results.isUndefined()) {
        curves.remove("results");
    }
    return curves;
}

// The version-1 curves: each number the window wrote becomes the input or result it meant, in
// this program's terms, and anything else is refused with the section named.
TEST(KivetMigration, Version1CurvesByTheirMeaning) {
    struct Case {
        const char* name;
        QJsonValue input;
        QJsonValue results;
        int expectedInput;
        std::vector<int> expectedResults;
        const char* refusal;  // nullptr when the file opens
    };
    const Case cases[] = {
        {"never opened", 0, QJsonArray{}, 0, {}, nullptr},
        {"turns", 1000, QJsonArray{0}, kTurnsEdit, {kSweepDcVoltage}, nullptr},
        {"resistance", 1003, QJsonArray{1}, kResistanceEdit, {kSweepRipplePeakToPeak}, nullptr},
        {"core area", 1004, QJsonArray{2}, kCoreAreaEdit, {kSweepRippleRms}, nullptr},
        {"voltage", 1005, QJsonArray{3}, kVoltageEdit, {kSweepDangerousFrequency}, nullptr},
        {"capacitance", 1006, QJsonArray{4}, kCapacitanceEdit, {kSweepResonantFrequency}, nullptr},
        {"harmonic", 1022, QJsonArray{5}, kHarmonicAmplitudeEdit, {kSweepDcInduction}, nullptr},
        {"quiescent", 1023, QJsonArray{6}, kQuiescentCurrentEdit, {kSweepMaxInduction}, nullptr},
        {"inductance", 1024, QJsonArray{7}, kInductanceEdit, {kSweepMinInduction}, nullptr},
        {"mains frequency",
         1026,
         QJsonArray{8},
         kMainsFrequencyEdit,
         {kSweepMinInductance},
         nullptr},
        {"results in any order",
         1000,
         QJsonArray{8, 0, 2},
         kTurnsEdit,
         {kSweepDcVoltage, kSweepRippleRms, kSweepMinInductance},
         nullptr},
        {"an id no input had", 1007, QJsonArray{}, 0, {}, "«input»"},
        {"an output's id", 1035, QJsonArray{}, 0, {}, "«input»"},
        {"a negative id", -1000, QJsonArray{}, 0, {}, "«input»"},
        {"a fractional id", 1000.5, QJsonArray{}, 0, {}, "«input»"},
        {"an id past int32", 4294968296.0, QJsonArray{}, 0, {}, "«input»"},
        {"a name in version 1", "turns", QJsonArray{}, 0, {}, "«input»"},
        {"a boolean", true, QJsonArray{}, 0, {}, "«input»"},
        {"a result past the table", 1000, QJsonArray{9}, 0, {}, "«results»"},
        {"a negative result", 1000, QJsonArray{-1}, 0, {}, "«results»"},
        {"a fractional result", 1000, QJsonArray{0.5}, 0, {}, "«results»"},
        {"a result by name", 1000, QJsonArray{"dcVoltage"}, 0, {}, "«results»"},
        {"a result repeated", 1000, QJsonArray{2, 2}, 0, {}, "«results»"},
        {"results not a list", 1000, 0, 0, {}, "«results»"},
        {"no input", QJsonValue::Undefined, QJsonArray{}, 0, {}, "нет значения «input»"},
        {"no results", 1000, QJsonValue::Undefined, 0, {}, "нет значения «results»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState state;
        state.voltage = 250.0f;
        DesignSections sections;
        sections.curves.from = "untouched";
        QString problem;
        const bool ok = decodeKivet(version1File(version1Curves(c.input, c.results)), state,
                                    sections.all(), problem);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(problem.startsWith(u"раздел «curves» записан неверно: "))
                << problem.toStdString();
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.refusal))) << problem.toStdString();
            EXPECT_EQ(state.voltage, 250.0f);
            EXPECT_EQ(sections.curves.from, "untouched");
            continue;
        }
        ASSERT_TRUE(ok) << problem.toStdString();
        EXPECT_EQ(sections.curves.input, c.expectedInput);
        EXPECT_EQ(sections.curves.results, c.expectedResults);
        EXPECT_EQ(sections.curves.from, "0.1");
        EXPECT_EQ(sections.curves.to, "12");
        EXPECT_EQ(sections.curves.points, "40");
        EXPECT_FALSE(sections.curves.logarithmic);
    }
}

// The steps run in turn from the file's version; the step of version 1 names the curves' numbers
// and leaves every other part of the file as it was, version aside.
TEST(KivetMigration, TheStepsTakeAFileToTheCurrentVersion) {
    static_assert(kKivetMigrations.size() == kKivetFormatVersion - 1);
    const QJsonObject old = jsonOf(version1File(version1Curves(1004, QJsonArray{0, 2})));
    QJsonObject root = old;
    QString problem;
    ASSERT_TRUE(migrateKivet(root, 1, problem)) << problem.toStdString();
    EXPECT_EQ(root.value("version").toInt(), kKivetFormatVersion);
    EXPECT_EQ(root.value("design"), old.value("design"));
    QJsonObject oldParts = old.value("sections").toObject();
    QJsonObject parts = root.value("sections").toObject();
    EXPECT_EQ(parts.value("curves").toObject(),
              (QJsonObject{{"from", "0.1"},
                           {"to", "12"},
                           {"points", "40"},
                           {"input", "coreArea"},
                           {"results", QJsonArray{"dcVoltage", "rippleRms"}},
                           {"logarithmic", false}}));
    parts.remove("curves");
    oldParts.remove("curves");
    // Version 3's step says that the file's supply is the main window's.
    EXPECT_EQ(parts.value("supply").toObject(), supplySectionOfOlderFiles());
    EXPECT_TRUE(parts.value("supply").toObject().value("followsMainWindow").toBool());
    parts.remove("supply");
    EXPECT_EQ(parts, oldParts);
    root.remove("version");
    root.remove("sections");
    QJsonObject rest = old;
    rest.remove("version");
    rest.remove("sections");
    EXPECT_EQ(root, rest);

    // A file of the current version needs no step; one of no version the program had, none.
    QJsonObject current = root;
    ASSERT_TRUE(migrateKivet(current, kKivetFormatVersion, problem));
    EXPECT_EQ(current, root);
    for (const int version : {0, -1, kKivetFormatVersion + 1}) {
        QJsonObject other = old;
        EXPECT_FALSE(migrateKivet(other, version, problem)) << version;
    }
}

// A file kivet writes opens and is written again byte for byte, whatever the design and the
// curves' choices; and it is written in the current version.
TEST(KivetMigration, TheCurrentVersionRoundTripsBitForBit) {
    std::mt19937 random(20270102);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        DesignState state;
        state.voltage = std::uniform_real_distribution<float>(1.0f, 1000.0f)(random);
        state.turns = static_cast<std::int32_t>(random() % 100000);
        DesignSections sections;
        sections.curves.input = kFilterSweepInputs[random() % kFilterSweepInputs.size()].id;
        for (int result = 0; result < kFilterSweepResultCount; ++result) {
            if (random() % 2 == 0) {
                sections.curves.results.push_back(result);
            }
        }
        sections.curves.from = std::to_string(random() % 1000);
        sections.curves.logarithmic = random() % 2 == 0;
        sections.simulation.noLoadRun = random() % 2 == 0;
        const QByteArray saved = encodeKivet(state, sections.all());
        EXPECT_EQ(jsonOf(saved).value("version").toInt(), kKivetFormatVersion);
        const Opened opened = openAndSave(saved);
        ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
        EXPECT_EQ(opened.saved, saved);
    }
    // And so is every file of the current version the sources hold, the damaged one excepted.
    for (const auto& [path, version] : sourceKivetFiles()) {
        if (version != kKivetFormatVersion) {
            continue;
        }
        SCOPED_TRACE(path.toStdString());
        const QByteArray text = readSource(path);
        const Opened opened = openAndSave(text);
        if (path.contains("damaged")) {
            EXPECT_FALSE(opened.ok);
            continue;
        }
        ASSERT_TRUE(opened.ok) << opened.problem.toStdString();
        EXPECT_EQ(opened.saved.toStdString(), text.toStdString());
    }
}

}  // namespace
}  // namespace kivet
