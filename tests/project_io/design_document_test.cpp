// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/design_document_qt.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "project/kivet_file_qt.h"
#include "ratings/part_ratings.h"
#include "state/design_state.h"

namespace kivet {
namespace {

// What the document said, in order.
struct Heard {
    // Kept as sequences, not counts, so that a flip announced twice or in the wrong order fails
    // the comparison.
    std::vector<bool> modified;
    std::vector<QString> files;
    int records = 0;
    int sections = 0;
    int loads = 0;

    // The lambdas hold `this`, and the connections last as long as the sending document. A Heard
    // must therefore not be copied or moved, and the document must say nothing after it is gone.
    // The tests declare it after the document, so it is destroyed first.
    explicit Heard(DesignDocument& document) {
        QObject::connect(&document, &DesignDocument::modifiedChanged,
                         [this](bool now) { modified.push_back(now); });
        QObject::connect(&document, &DesignDocument::fileChanged,
                         [this](const QString& path) { files.push_back(path); });
        QObject::connect(&document, &DesignDocument::recordChanged, [this] { ++records; });
        QObject::connect(&document, &DesignDocument::sectionsChanged, [this] { ++sections; });
        QObject::connect(&document, &DesignDocument::loaded, [this] { ++loads; });
    }
};

TEST(DesignDocument, NothingIsModifiedBeforeTheStartDesignIsSettled) {
    DesignDocument document;
    Heard heard(document);
    document.record().voltage = 123.0f;
    // An edit before settling is still announced as a record change; it is the modified flag alone
    // that stays down.
    document.recordEdited();
    EXPECT_FALSE(document.modified());
    EXPECT_TRUE(heard.modified.empty());
    EXPECT_EQ(heard.records, 1);

    // The design as it stands then is the one the user starts from; only the first settles.
    document.settleStartDesign();
    // Settling takes 123 V as the design to compare with, so the edit made before it no longer
    // counts as a difference.
    EXPECT_FALSE(document.modified());
    document.record().voltage = 124.0f;
    document.recordEdited();
    ASSERT_TRUE(document.modified());
    // Were this second call honoured, 124 V would become the new start and the flag would fall. It
    // stays up, and the list of flips below ends with a single true.
    document.settleStartDesign();
    EXPECT_TRUE(document.modified());
    EXPECT_EQ(heard.modified, std::vector<bool>{true});
}

// Judged by what the file would hold: a value typed and typed back, in the record or in a
// section, is no change; each flip is said once.
TEST(DesignDocument, AChangeIsJudgedByTheFilesContent) {
    DesignDocument document;
    document.settleStartDesign();
    Heard heard(document);

    const float voltage = document.record().voltage;
    // 300 raises the flag, 310 changes nothing about it, and the start voltage lowers it again:
    // three record changes but two flips.
    for (const float typed : {300.0f, 310.0f, voltage}) {
        document.record().voltage = typed;
        document.recordEdited();
    }
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(heard.modified, (std::vector<bool>{true, false}));
    EXPECT_EQ(heard.records, 3);

    // Sections follow the same rule through sectionsEdited, and the old text has to come back
    // exactly for the flag to fall.
    const std::string points = document.sections().curves.points;
    document.sections().curves.points = "77";
    document.sectionsEdited();
    EXPECT_TRUE(document.modified());
    document.sections().curves.points = points;
    document.sectionsEdited();
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(heard.sections, 2);

    // The ratings have an accessor of their own but are announced as a section, since they are
    // stored among the sections.
    document.ratings().rectifier.dropVoltage = 40.0;
    document.sectionsEdited();
    EXPECT_TRUE(document.modified());
    // Ties the judgement to the file: the snapshot equals the text encoded from the record and all
    // the sections.
    EXPECT_EQ(document.snapshot(), encodeKivet(document.record(), document.sections().all()));
}

TEST(DesignDocument, ASaveMakesTheDesignTheFilesAndNamesItOnce) {
    DesignDocument document;
    Heard heard(document);
    document.settleStartDesign();
    // Edit, save, edit, save gives the flips true, false, true, false; the last call, with an
    // empty path, finds the design unmodified and adds none.
    document.record().turns = 2500;
    document.recordEdited();
    ASSERT_TRUE(document.modified());

    document.markSaved(QStringLiteral("/designs/a.kivet"));
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.filePath(), QStringLiteral("/designs/a.kivet"));
    document.record().turns = 2600;
    document.recordEdited();
    // The second save to the same path clears the flag but must not announce the name again, so
    // the path appears once in the list.
    document.markSaved(QStringLiteral("/designs/a.kivet"));
    // An empty path leaves the design without a file, which is a change of name and is announced.
    document.markSaved(QString());
    EXPECT_TRUE(document.filePath().isEmpty());
    EXPECT_EQ(heard.files, (std::vector<QString>{QStringLiteral("/designs/a.kivet"), QString()}));
    EXPECT_EQ(heard.modified, (std::vector<bool>{true, false, true, false}));
}

TEST(DesignDocument, AFreshStartGivesEverySectionItsStartValuesAndSaysItLoaded) {
    DesignDocument document;
    Heard heard(document);
    // Values are changed in the record, two sections and the ratings without announcing the edits,
    // so the reset has to restore them whether or not it was told.
    document.record().voltage = 250.0f;
    document.sections().curves.points = "77";
    document.sections().simulation.timeLimit = "45";
    document.ratings().ratings[RatingId::CapacitorVoltage] = 450.0;
    document.ratings().rectifier.kind = RectifierModelKind::ValveLaw;

    document.resetToStart();
    EXPECT_EQ(heard.loads, 1);
    // An untouched document is the yardstick, so the test needs no list of start values and
    // follows them when they change.
    const DesignDocument fresh;
    EXPECT_EQ(document.snapshot(), fresh.snapshot());
    EXPECT_EQ(document.ratings().rectifier.kind, RectifierModelKind::Ideal);
    EXPECT_FALSE(document.ratings().ratings[RatingId::CapacitorVoltage].has_value());
}

// The application's document works on the record it is given; every document has ratings of
// its own, so that two designs never share them.
TEST(DesignDocument, ARecordGivenIsWorkedOnAndTheRatingsAreEachDocumentsOwn) {
    // Declared before the document that works on it, so it outlives that document.
    DesignState record;
    DesignDocument given(record);
    given.record().voltage = 321.0f;
    EXPECT_EQ(record.voltage, 321.0f);
    EXPECT_EQ(&given.record(), &record);

    DesignDocument other;
    given.ratings().rectifier.dropVoltage = 33.0;
    given.ratings().ratings[RatingId::PeakInverseVoltage] = 1550.0;
    // Compared with a default model, not a number, so the check holds if the default drop changes.
    EXPECT_EQ(other.ratings().rectifier.dropVoltage, RectifierModel{}.dropVoltage);
    EXPECT_FALSE(other.ratings().ratings[RatingId::PeakInverseVoltage].has_value());
    EXPECT_NE(given.snapshot(), other.snapshot());
}

}  // namespace
}  // namespace kivet
