// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "filter/filter_ids.h"
#include "project/design_document_qt.h"
#include "project/design_fields.h"
#include "project/design_sections_qt.h"
#include "project/project_file.h"
#include "project/project_io_qt.h"
#include "project_files_fixture.h"
#include "ratings/ratings_design.h"
#include "sweep/design_sweep.h"

namespace kivet {
namespace {

using test::bytesOf;
using test::ChildSave;
using test::distinctImage;
using test::expectMessage;
using test::ProjectFilesTest;
using test::saveWithFileSizeLimit;

// Every field's bits, piValue included, which the .mrv image leaves out.
std::vector<std::uint32_t> fieldBits(const DesignState& state) {
    std::vector<std::uint32_t> bits;
    // Collects one word per field in the table's order. Bits are compared because float equality
    // would fail for a NaN equal to itself and would take -0 for +0. The visit is needed because
    // the member pointers differ in type, and bit_cast refuses to compile for a field that is not
    // 32 bits wide.
    for (const NamedDesignField& field : kDesignFields) {
        std::visit(
            [&](auto member) { bits.push_back(std::bit_cast<std::uint32_t>(state.*member)); },
            field.member);
    }
    return bits;
}

// Random bits in every field, with the patterns a plain decimal would lose drawn often: NaNs
// with payloads, infinities, negative zero, subnormals, and the float limits.
DesignState randomRecord(std::mt19937& random) {
    constexpr std::uint32_t kSpecial[] = {0x7fc00000u, 0xffc00000u, 0x7f800001u, 0x7fbfffffu,
                                          0x7f800000u, 0xff800000u, 0x80000000u, 0x00000001u,
                                          0x807fffffu, 0x7f7fffffu, 0xff7fffffu, 0x00800000u};
    DesignState state;
    for (const NamedDesignField& field : kDesignFields) {
        // A full 32-bit draw, so the integer fields meet negative and very large values too.
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        // About one field in four has its draw replaced by a special pattern; uniform bits alone
        // would hardly ever hit an exact value such as an infinity.
        if (random() % 4 == 0) {
            bits = kSpecial[random() % std::size(kSpecial)];
        }
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(state.*member)>;
                // The type comes from the member pointer, so the same word lands as a float in a
                // float field and as an int in an int field, with no numeric conversion to alter
                // it.
                state.*member = std::bit_cast<Value>(bits);
            },
            field.member);
    }
    return state;
}

// Fills the curves and simulation sections for the tests below. The values have to differ from the
// start values, or a section read from a file could not be told from one left alone or reset. A
// field added to either section should get such a value here too.
void setSections(DesignSections& sections) {
    sections.curves.input = kCapacitanceEdit;
    sections.curves.from = "0.0001";
    sections.curves.to = "1e-2";
    sections.curves.points = "250";
    sections.curves.logarithmic = false;
    sections.curves.results = {kSweepDcVoltage, kSweepDangerousFrequency, kSweepDcInduction};
    sections.simulation.dangerousFrequency = false;
    // The spaces are deliberate: the entry is text and must come back as typed, not trimmed or
    // rewritten as a number.
    sections.simulation.frequency = "  37.5 ";
    sections.simulation.timeLimit = "60";
    sections.simulation.noLoadRun = false;
}

TEST_F(ProjectFilesTest, KivetRoundTripKeepsEveryBitOfRandomRecords) {
    // A fixed seed makes the 1000 records the same in each run, so a failing index can be
    // reproduced.
    std::mt19937 random(20261216);
    DesignSections sections;
    for (int i = 0; i < 1000; ++i) {
        const DesignState saved = randomRecord(random);
        ASSERT_TRUE(saveKivetFile(path("random.kivet"), saved, sections.all()).ok);
        // A new state for each round, so that a field the loader skipped keeps its start value and
        // not the previous record's.
        DesignState opened;
        const ProjectResult result = loadKivetFile(path("random.kivet"), opened, sections.all());
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        // Stops at the first record that differs; a thousand reports of the same lost field would
        // help nobody.
        ASSERT_EQ(fieldBits(opened), fieldBits(saved)) << "record " << i;
    }
}

TEST_F(ProjectFilesTest, KivetCarriesTheOtherWindowsState) {
    DesignSections saved;
    setSections(saved);
    ASSERT_TRUE(saveKivetFile(path("d.kivet"), DesignState{}, saved.all()).ok);
    // Left at the start values, so that equality with the saved sections can come from the file
    // alone.
    DesignSections opened;
    DesignState state;
    ASSERT_TRUE(loadKivetFile(path("d.kivet"), state, opened.all()).ok);
    EXPECT_EQ(opened.curves, saved.curves);
    EXPECT_EQ(opened.simulation, saved.simulation);

    // The part ratings and the rectifier model, which the design's document holds.
    RatingsDesign ratings;
    ratings.ratings[RatingId::PeakInverseVoltage] = 1550.0;
    ratings.rectifier.kind = RectifierModelKind::ValveLaw;
    ratings.rectifier.dropVoltage = 44.0;
    ratings.rectifier.dropCurrent = 0.225;
    DesignDocument rated;
    // The ratings go in through the document because its sections() hands them to the save along
    // with the curves and the simulation; the reopened document gets them back the same way.
    rated.ratings() = ratings;
    ASSERT_TRUE(saveKivetFile(path("r.kivet"), rated.record(), rated.sections().all()).ok);
    DesignDocument reopened;
    ASSERT_TRUE(loadKivetFile(path("r.kivet"), reopened.record(), reopened.sections().all()).ok);
    EXPECT_EQ(reopened.ratings().ratings, ratings.ratings);
    EXPECT_EQ(reopened.ratings().rectifier, ratings.rectifier);

    // A file whose sections are all missing gives them their start values, in every version.
    for (const int version : {1, kKivetFormatVersion}) {
        SCOPED_TRACE(version);
        // Loading the full file first moves the sections away from their start values. Without it
        // the second round would begin with what the first had reset, and the checks after the
        // bare file would pass even if the loader did nothing.
        ASSERT_TRUE(loadKivetFile(path("d.kivet"), state, opened.all()).ok);
        ASSERT_EQ(opened.curves, saved.curves);
        // The bare file keeps the good file's design and has an empty object for its sections. The
        // key itself must stay: a file without "sections" is refused, as the faults below show.
        writeFile("bare.kivet", R"({"format":"kivet-design","version":)" +
                                    QByteArray::number(version) + R"(,"sections":{},"design":)" +
                                    QJsonDocument(QJsonDocument::fromJson(readFile("d.kivet"))
                                                      .object()
                                                      .value("design")
                                                      .toObject())
                                        .toJson() +
                                    "}");
        ASSERT_TRUE(loadKivetFile(path("bare.kivet"), state, opened.all()).ok);
        EXPECT_EQ(opened.curves, CurvesSettings{});
        EXPECT_EQ(opened.simulation, SimulationSettings{});
    }
}

TEST_F(ProjectFilesTest, MrvThroughKivetAndBackIsByteIdentical) {
    // Two images: one made to be distinct, and the encoding of a default design.
    for (const QByteArray& image : {distinctImage(), bytesOf(encodeProject(DesignState{}))}) {
        writeFile("a.mrv", image);
        DesignSections sections;
        DesignState first;
        ASSERT_TRUE(loadProjectFile(path("a.mrv"), first).ok);
        ASSERT_TRUE(saveKivetFile(path("b.kivet"), first, sections.all()).ok);
        // A second state, so that the final image is built from what the .kivet file held and not
        // from the first load. As the image leaves out piValue, this test says nothing about that
        // field; the random records cover it.
        DesignState second;
        ASSERT_TRUE(loadKivetFile(path("b.kivet"), second, sections.all()).ok);
        ASSERT_TRUE(saveProjectFile(path("c.mrv"), second).ok);
        EXPECT_EQ(readFile("c.mrv"), image);
    }
}

TEST_F(ProjectFilesTest, KivetFieldsAreNamedAndReadable) {
    DesignSections sections;
    ASSERT_TRUE(saveKivetFile(path("d.kivet"), DesignState{}, sections.all()).ok);
    // The searches below include the space after the colon, so they also depend on the indented
    // layout of the text; a compact writer would fail them with the same values.
    const QByteArray text = readFile("d.kivet");
    // The shortest decimals, not the doubles' long tails.
    EXPECT_TRUE(text.contains("\"capacitance\": 0.0016")) << text.toStdString();
    // The float nearest to this decimal is what the field holds. Written as a double it would show
    // further digits that a reader of the file has no use for.
    EXPECT_TRUE(text.contains("\"piValue\": 3.1415925")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"turns\": 3000")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"format\": \"kivet-design\"")) << text.toStdString();
}

// One damaged file: the name labels a failure in the test's output, the bytes are written to disk
// as they are, and the reason is the text the user's message must carry.
struct Fault {
    std::string name;
    QByteArray bytes;
    std::string reason;
};

// A copy of `root` with `change` made to the object of the section `key`.
QByteArray withSection(QJsonObject root, const QString& key,
                       const std::function<void(QJsonObject&)>& change) {
    // Qt's JSON objects are values, so what is taken out here is a copy; the section has to be put
    // back into the parts and the parts into the root, or the change is lost. A key that is absent
    // yields an empty object, so the same helper can add a new section.
    QJsonObject parts = root.value("sections").toObject();
    QJsonObject section = parts.value(key).toObject();
    change(section);
    parts.insert(key, section);
    root.insert("sections", parts);
    return QJsonDocument(root).toJson();
}

// A copy of `text` with one byte of the first `found` changed, as a damaged disk or a slip of an
// editor leaves it.
QByteArray withByteChanged(QByteArray text, const QByteArray& found, qsizetype at) {
    // The offset counts from the opening quote in the searched text. For "curves" with 4 that is
    // the v, 0x76, which becomes 0x77, a w, hence the «curwes» in the expected message. The length
    // stays the same and the JSON still parses, so the fault has to be found in the keys.
    const qsizetype where = text.indexOf(found);
    // If the text is not found the test fails here, and the bytes are returned unchanged instead
    // of being written at a negative position.
    EXPECT_GE(where, 0) << found.toStdString();
    if (where >= 0) {
        text[where + at] = static_cast<char>(text[where + at] ^ 0x01);
    }
    return text;
}

// Files whose known sections cannot be read; each one must refuse the file.
std::vector<Fault> sectionFaults(const QByteArray& valid) {
    const QJsonObject root = QJsonDocument::fromJson(valid).object();
    const QJsonObject parts = root.value("sections").toObject();
    std::vector<Fault> faults;
    // Every field of the curves and the simulation, missing alone.
    for (const QString& section : {QStringLiteral("curves"), QStringLiteral("simulation")}) {
        // The keys are read from the saved file, so a field added to either section gets its own
        // case without an edit here.
        const QStringList keys = parts.value(section).toObject().keys();
        // Guards the loop below: with no keys it would add no faults and the test would pass
        // without trying anything.
        EXPECT_FALSE(keys.isEmpty()) << section.toStdString();
        for (const QString& key : keys) {
            faults.push_back({"no " + section.toStdString() + "." + key.toStdString(),
                              withSection(root, section, [&](QJsonObject& o) { o.remove(key); }),
                              "раздел «" + section.toStdString() +
                                  "» записан неверно: в разделе нет значения «" +
                                  key.toStdString() + "»"});
        }
    }
    // An unknown field is skipped by itself, so the file is refused for the old name that is now
    // missing, and the message gives that name.
    faults.push_back(
        {"simulation.timeLimit renamed",
         withSection(root, "simulation",
                     [](QJsonObject& o) { o.insert("timeLimjt", o.take("timeLimit")); }),
         "раздел «simulation» записан неверно: в разделе нет значения «timeLimit»"});
    // Offset 3 is the L, which becomes an M. As with the rename above, the message names the field
    // the loader looked for.
    faults.push_back({"a byte of a field's key", withByteChanged(valid, "\"noLoadRun\"", 3),
                      "раздел «simulation» записан неверно: в разделе нет значения «noLoadRun»"});
    // A missing section alone is accepted, and so is an unknown one. Both together look like one
    // damaged key, and opening the file would silently replace the user's curves by the start
    // values; so the file is refused and the message names the two.
    faults.push_back({"a byte of a section's key", withByteChanged(valid, "\"curves\"", 4),
                      "в файле нет раздела «curves», но есть незнакомый раздел «curwes»"});
    // Here the e turns into a d, and the whole container is gone. That is refused, whereas a
    // container that is present but empty gives start values.
    faults.push_back({"a byte of the sections' key", withByteChanged(valid, "\"sections\"", 2),
                      "в файле нет раздела «sections»"});
    faults.push_back(
        {"a value of the wrong type",
         withSection(root, "simulation", [](QJsonObject& o) { o.insert("noLoadRun", "yes"); }),
         "раздел «simulation» записан неверно: значение «noLoadRun» записано неверно"});
    // The curves' input and results by name: a name this version does not know, a name repeated,
    // and the numbers of version 1 in a file of this version.
    const std::pair<const char*, QJsonValue> curvesValues[] = {
        {"results", QJsonArray{"dcVoltage", "noSuchResult"}},
        {"results", QJsonArray{"dcVoltage", "rippleRms", "dcVoltage"}},
        {"results", QJsonArray{0, 2}},
        {"results", "dcVoltage"},
        {"input", "turnz"},
        {"input", "Turns"},
        {"input", 1000},
        {"input", QJsonValue::Null},
    };
    // The same refusal is expected for the whole table, down to "Turns" with a capital: names are
    // matched exactly, and one bad entry in the results refuses the list instead of being dropped
    // from it.
    for (const auto& entry : curvesValues) {
        const char* key = entry.first;
        const QJsonValue& value = entry.second;
        // The value is wrapped in an array for the label because a QJsonDocument can write an
        // array or an object but not a bare value; 1000 shows up as "curves.input = [1000]".
        faults.push_back(
            {std::string("curves.") + key + " = " +
                 QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString(),
             withSection(root, "curves",
                         [&](QJsonObject& o) { o.insert(QString::fromLatin1(key), value); }),
             std::string("раздел «curves» записан неверно: значение «") + key +
                 "» записано неверно"});
    }
    return faults;
}

TEST_F(ProjectFilesTest, AFaultyKivetChangesNothing) {
    DesignSections good;
    ASSERT_TRUE(saveKivetFile(path("good.kivet"), DesignState{}, good.all()).ok);
    // The damaged files are derived from what the writer itself produced, so apart from the damage
    // they are files the loader would open.
    const QByteArray valid = readFile("good.kivet");
    QJsonObject root = QJsonDocument::fromJson(valid).object();
    // Works on a copy of the good root, so that the faults do not pile up from one case to the
    // next.
    const auto edited = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject copy = root;
        change(copy);
        return QJsonDocument(copy).toJson();
    };
    // An undefined value stands for removing the key; other values replace the field's.
    const auto inDesign = [&](const char* key, const QJsonValue& value) {
        return edited([&](QJsonObject& o) {
            QJsonObject design = o.value("design").toObject();
            if (value.isUndefined()) {
                design.remove(key);
            } else {
                design.insert(key, value);
            }
            o.insert("design", design);
        });
    };
    // Each case pairs damage with the reason the user must read. The newer-version text spells out
    // formats 5 and 4, so it has to be updated whenever kKivetFormatVersion is raised. The corrupt
    // case gives its length, 17, because the literal holds zero bytes that would otherwise end it
    // early. 4294967296 is 2^32, a whole number but too large for an int32, and the huge file is a
    // single byte over the limit.
    std::vector<Fault> faults = {
        {"truncated", valid.left(valid.size() / 2), "файл повреждён или обрезан"},
        {"empty", QByteArray(), "файл пуст"},
        {"corrupt", QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 17), "файл повреждён или обрезан"},
        {"a .mrv renamed", distinctImage(), "файл повреждён или обрезан"},
        {"another format", edited([](QJsonObject& o) { o.insert("format", "something-else"); }),
         "это не файл проекта kivet"},
        {"no format", edited([](QJsonObject& o) { o.remove("format"); }),
         "это не файл проекта kivet"},
        {"an array", "[1, 2, 3]", "это не файл проекта kivet"},
        {"a newer version",
         edited([](QJsonObject& o) { o.insert("version", kKivetFormatVersion + 1); }),
         "более новой версией программы (версия формата 5, эта программа читает версию 4)"},
        {"a version-1 input id that stood for no input", edited([](QJsonObject& o) {
             // Version 1 kept the input as a number, so a numeric id is the right form here and it
             // is the id itself that must be refused. The results are emptied so that they cannot
             // be what the loader objects to.
             o.insert("version", 1);
             QJsonObject parts = o.value("sections").toObject();
             QJsonObject curves = parts.value("curves").toObject();
             curves.insert("input", 1007);
             curves.insert("results", QJsonArray{});
             parts.insert("curves", curves);
             o.insert("sections", parts);
         }),
         "раздел «curves» записан неверно: значение «input» записано неверно"},
        {"version zero", edited([](QJsonObject& o) { o.insert("version", 0); }),
         "неизвестная версия формата"},
        {"version as text", edited([](QJsonObject& o) { o.insert("version", "1"); }),
         "неизвестная версия формата"},
        {"no design", edited([](QJsonObject& o) { o.remove("design"); }),
         "в файле нет раздела «design»"},
        {"a field missing", inDesign("airGap", QJsonValue::Undefined),
         "в файле нет значения «airGap»"},
        {"a float as a word", inDesign("voltage", "four hundred"),
         "значение «voltage» записано неверно"},
        {"a float past the float range", inDesign("voltage", 1e300),
         "значение «voltage» записано неверно"},
        {"a fractional int", inDesign("turns", 3000.5), "значение «turns» записано неверно"},
        {"an int past int32", inDesign("layerCount", 4294967296.0),
         "значение «layerCount» записано неверно"},
        {"a float as an object", inDesign("inductance", QJsonObject{}),
         "значение «inductance» записано неверно"},
        {"bad sections", edited([](QJsonObject& o) { o.insert("sections", 5); }),
         "раздел «sections» записан неверно"},
        {"a section of the wrong type", edited([](QJsonObject& o) {
             // The section is present but is a string where an object belongs, which is refused;
             // it is not treated like a section that is missing.
             o.insert("sections", QJsonObject{{"curves", "x"}});
         }),
         "раздел «curves» записан неверно"},
        {"a rating that is no number", edited([](QJsonObject& o) {
             // This file has no curves or simulation section. That alone is accepted, so the
             // refusal has to come from the rating.
             o.insert("sections", QJsonObject{{"ratings", QJsonObject{{"rectifier.drop_v", "x"}}}});
         }),
         "раздел «ratings» записан неверно: значение «rectifier.drop_v» записано неверно"},
        {"huge", QByteArray(kKivetFileSizeLimit + 1, ' '), "файл слишком велик для проекта"},
    };
    for (Fault& fault : sectionFaults(valid)) {
        faults.push_back(std::move(fault));
    }
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        writeFile("bad.kivet", fault.bytes);
        DesignState state;
        // The state and the sections start away from the values in the good file; otherwise a
        // loader that applied part of a bad file before refusing it would leave no trace to find.
        state.voltage = 250.0f;
        DesignSections sections;
        setSections(sections);
        // Taken before the load for the comparison afterwards. Bits are used so that a change too
        // small or too odd for float equality is noticed as well.
        const std::vector<std::uint32_t> before = fieldBits(state);
        const CurvesSettings curvesBefore = sections.curves;
        const SimulationSettings simulationBefore = sections.simulation;
        // The ratings are not touched by setSections, so one of their values is set here and
        // checked against the same number below.
        sections.ratings.rectifier.dropVoltage = 33.0;
        const ProjectResult result = loadKivetFile(path("bad.kivet"), state, sections.all());
        expectMessage(result, path("bad.kivet"), QString::fromStdString(fault.reason));
        EXPECT_TRUE(result.message.startsWith(u"Не удалось открыть проект из файла «"));
        // The opening words appear once: a reason passed up through several layers must not be
        // wrapped in the same sentence again.
        EXPECT_EQ(result.message.count(u"Не удалось"), 1);
        // Checked after a refusal for any of the reasons above, including faults in the sections,
        // which must not leave the design half of the file applied.
        EXPECT_EQ(fieldBits(state), before);
        EXPECT_EQ(sections.curves, curvesBefore);
        EXPECT_EQ(sections.simulation, simulationBefore);
        EXPECT_EQ(sections.ratings.rectifier.dropVoltage, 33.0);
    }
}

// What a later version may add opens here: a section or a field the program does not know is
// skipped, and a known section the file lacks takes its start value.
TEST_F(ProjectFilesTest, UnknownPartsAreSkippedAndAMissingSectionStartsAfresh) {
    DesignSections saved;
    setSections(saved);
    ASSERT_TRUE(saveKivetFile(path("d.kivet"), DesignState{}, saved.all()).ok);
    const QJsonObject root = QJsonDocument::fromJson(readFile("d.kivet")).object();
    // First an unknown field inside a known section; its known fields must still be read.
    QByteArray later =
        withSection(root, "simulation", [](QJsonObject& o) { o.insert("laterField", true); });
    // withSection returns text, so it is parsed again before the second change; starting from the
    // old root would lose the added field.
    QJsonObject laterRoot = QJsonDocument::fromJson(later).object();
    later = withSection(laterRoot, "laterSection", [](QJsonObject& o) { o.insert("x", 1); });
    writeFile("later.kivet", later);
    // Starts at the defaults, so the values compared below must have been read from around the
    // unknown parts.
    DesignSections opened;
    DesignState state;
    const ProjectResult result = loadKivetFile(path("later.kivet"), state, opened.all());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(opened.curves, saved.curves);
    EXPECT_EQ(opened.simulation, saved.simulation);

    QJsonObject older = root;
    QJsonObject parts = older.value("sections").toObject();
    // Removed, not renamed: with no unknown section beside the gap, the file counts as an older
    // one and not as a damaged one.
    parts.remove("simulation");
    older.insert("sections", parts);
    writeFile("older.kivet", QJsonDocument(older).toJson());
    DesignSections reopened;
    // The two sections start on opposite sides of what is expected. The simulation is filled so
    // that the loader has to reset it, and the curves are cleared so that they have to come from
    // the file.
    setSections(reopened);
    reopened.curves = {};
    ASSERT_TRUE(loadKivetFile(path("older.kivet"), state, reopened.all()).ok);
    EXPECT_EQ(reopened.curves, saved.curves);
    EXPECT_EQ(reopened.simulation, SimulationSettings{});
}

TEST_F(ProjectFilesTest, AFailedKivetSaveKeepsTheOldFile) {
    DesignSections sections;
    DesignState previous;
    previous.voltage = 250.0f;
    ASSERT_TRUE(saveKivetFile(path("design.kivet"), previous, sections.all()).ok);
    const QByteArray old = readFile("design.kivet");
    // The old text must be longer than the 200 bytes allowed below. The new design is of the same
    // kind, so a shorter text here would mean the limit might not be reached and the save might
    // succeed.
    ASSERT_GT(old.size(), 200);

    // Part of the text fits, the rest does not: the write is cut short, not refused outright.
    const ChildSave child = saveWithFileSizeLimit(
        [&] { return saveKivetFile(path("design.kivet"), DesignState{}, sections.all()); }, 200);
    ASSERT_TRUE(child.exited);
    // Status 0 is the expected outcome and means that the save reported a failure, not that it
    // succeeded.
    ASSERT_EQ(child.status, 0) << "the save should have failed";
    // The child's message is put into a failed result so that it can go through the same check as
    // the other errors.
    expectMessage({false, child.message}, path("design.kivet"),
                  "ошибка записи — нет места на диске или превышен допустимый размер файла");
    EXPECT_TRUE(child.message.endsWith(u"Прежнее содержимое файла не изменилось."));
    // The whole old file must survive, not merely a file of that name: a save that truncated the
    // target before writing would fail here.
    EXPECT_EQ(readFile("design.kivet"), old);
    // The directory holds the old file and nothing else, so the interrupted save left no partial
    // or temporary file behind. The folder for the later case is made after this check because it
    // would appear in the list.
    EXPECT_EQ(QStringList{"design.kivet"}, entries());

    // A path that cannot be written leaves the old file too.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.kivet"));
    // This path uses the saved design as if it were a directory, so nothing can be created below
    // it.
    const ProjectResult result =
        saveKivetFile(path("design.kivet/x.kivet"), DesignState{}, sections.all());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readFile("design.kivet"), old);
    const ProjectResult intoFolder =
        saveKivetFile(path("folder.kivet"), DesignState{}, sections.all());
    // A folder in the target's place gets a reason of its own, not the general write error.
    expectMessage(intoFolder, path("folder.kivet"), "это папка, а не файл");
    EXPECT_EQ(readFile("design.kivet"), old);
}

// The float tokens: what a plain JSON number cannot carry is spelt out.
TEST(FloatToken, SpellsOutWhatJsonCannotCarry) {
    // The text is compared for spelt-out tokens alone, so the rows for plain numbers leave it
    // empty.
    struct Case {
        std::uint32_t bits;
        bool isNumber;
        const char* text;
    };
    // The NaN rows show the rule for spelling: 0x7fc00000 has the word "nan", while other patterns
    // are written as hex digits so that their sign and payload survive. Negative zero goes the
    // same way, as "0x80000000".
    const Case cases[] = {
        {0x3f800000u, true, ""},             // 1
        {0x00000001u, true, ""},             // the smallest subnormal
        {0x7f7fffffu, true, ""},             // the largest float
        {0x00000000u, true, ""},             // +0
        {0x80000000u, false, "0x80000000"},  // -0
        {0x7f800000u, false, "inf"},
        {0xff800000u, false, "-inf"},
        {0x7fc00000u, false, "nan"},
        {0xffc00000u, false, "0xffc00000"},
        {0x7f800001u, false, "0x7f800001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const float value = std::bit_cast<float>(c.bits);
        const FloatToken token = floatToken(value);
        EXPECT_EQ(token.isNumber, c.isNumber);
        // The token's kind decides which reader is used. For -0 the path is bits, the text
        // "0x80000000", floatFromText, and the same bits again.
        const std::optional<float> back =
            token.isNumber ? floatFromNumber(token.number) : floatFromText(token.text);
        ASSERT_TRUE(back.has_value());
        // Compared as bits: -0 equals +0 as a float, and a NaN equals nothing, itself included.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), c.bits);
        if (!c.isNumber) {
            EXPECT_EQ(token.text, c.text);
        }
    }
    // The hex form takes exactly eight digits, so seven and nine are both refused. The words are
    // matched by case, which rules out "NaN", and "1.5" is refused because ordinary values are
    // stored as JSON numbers, not as text.
    for (const char* bad : {"", "0x", "0x1234567", "0x123456789", "0xzzzzzzzz", "NaN", "1.5"}) {
        EXPECT_FALSE(floatFromText(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace kivet
