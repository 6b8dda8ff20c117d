// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_picker_qt.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "filter/filter_analysis.h"
#include "ratings/part_ratings_window_qt.h"
#include "ratings/preset_library_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;

// Drives the part picker and the ratings window through their widgets and checks what they show:
// cell texts, tooltips, label text and emitted signals. The fixture points XDG_DATA_HOME at a
// temporary directory before each test body runs, so a user parts file has to be written there
// before loadCatalogueLibrary is called. The loaded catalogue then goes to a picker, whose table
// is searched by part name because the tests do not fix row numbers. The ratings window test needs
// no catalogue and steps through the preset box by keys instead.
class PartPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never the user's own parts files: a data folder of this test's own.
        ASSERT_TRUE(dataHome_.isValid());
        // Kept before the variable is overwritten, since TearDown puts this value back for
        // whatever runs next in the same process.
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previousDataHome_); }

    // The parent directory is made first because opening a file for writing does not create
    // missing directories. The QFile closes when it goes out of scope, so the contents are on disk
    // by the time a loader runs after this call.
    static void write(const QString& path, const char* contents) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Compares the whole text of column 0, so "159P" does not match "159P (свой файл)". Gives -1
    // when no row matches, and needs an item in column 0 of every row it passes.
    static int rowOf(const QTableWidget* table, const QString& part) {
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == part) {
                return r;
            }
        }
        return -1;
    }

    // gtest builds a new fixture object for each test, so no test sees another's files; the
    // directory is removed with the object, after TearDown.
    QTemporaryDir dataHome_;
    QByteArray previousDataHome_;
};

TEST_F(PartPickerTest, ChokesWithTheirSourcesAndTheUsersOwnTakenByKeys) {
    // One row for each case: a part that is also shipped, a part of the user's own with maker and
    // resistance left empty, and one whose inductance is no number.
    write(userChokeFile(),
          "part,maker,inductance_h,dc_ma,dcr_ohm,source\n"
          "159P,Hammond,9.2,125,149,measured\n"
          "OWN-5H,,5,200,,my sheet\n"
          "BAD,,x,1,1,sheet\n");
    const CatalogueLibrary library = loadCatalogueLibrary();
    PartPicker picker(PartPicker::Kind::Choke);
    picker.setCatalogue(library.catalogue, library.problems);
    picker.resize(900, 400);
    picker.show();
    ASSERT_TRUE(test::activate(&picker));
    QTableWidget* table = picker.table();
    // 159P replaces a shipped row, OWN-5H adds one and BAD adds none, so 13 rows are 12 shipped
    // and one new.
    ASSERT_EQ(table->rowCount(), 13);
    EXPECT_EQ(library.problems.size(), 1);
    EXPECT_TRUE(library.problems.front().contains(QStringLiteral("inductance_h")));

    // The shipped 159P is the user's now, in its place; the user's own part comes last.
    const int own159 = rowOf(table, text("159P (свой файл)"));
    ASSERT_GE(own159, 0);
    EXPECT_EQ(rowOf(table, QStringLiteral("159P")), -1);
    EXPECT_EQ(table->item(own159, 2)->text(), QStringLiteral("9.2"));
    EXPECT_EQ(table->item(own159, 2)->toolTip(), QStringLiteral("measured"));
    const int own = rowOf(table, text("OWN-5H (свой файл)"));
    EXPECT_EQ(table->item(own, 4)->text(), QString());  // no resistance given: none shown
    const int j193 = rowOf(table, QStringLiteral("193J"));
    ASSERT_GE(j193, 0);
    EXPECT_EQ(table->item(j193, 2)->text(), QStringLiteral("10"));
    EXPECT_EQ(table->item(j193, 3)->text(), QString());
    EXPECT_EQ(table->item(j193, 5)->text(),
              QStringLiteral("eshazen/wiki:en/mdwiki/ThirdTubeAmp.md"));
    const int p159q = rowOf(table, QStringLiteral("159Q"));
    EXPECT_EQ(table->item(p159q, 3)->text(), QStringLiteral("150"));

    QSignalSpy chosen(&picker, &PartPicker::chokeChosen);
    table->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([table] { return table->hasFocus(); }));
    QTest::keyClick(table, Qt::Key_Home);
    // Only steps downwards, so it relies on Home having left the current row at or above j193; the
    // equality check after the loop catches a start below it.
    while (table->currentRow() < j193) {
        QTest::keyClick(table, Qt::Key_Down);
    }
    ASSERT_EQ(table->currentRow(), j193);
    ASSERT_NE(picker.currentChoke(), nullptr);
    EXPECT_EQ(picker.currentChoke()->part, "193J");
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    // takeFirst also empties the spy, so the count of 1 after the button click is that click's own
    // signal, not the one from Return.
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), j193);
    QTest::mouseClick(picker.takeButton(), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(PartPickerTest, ASecondaryThatDoesNotSayItsHalfIsFlaggedNotGuessed) {
    // No user file is written in this test, so the list of problems has to be empty.
    const CatalogueLibrary library = loadCatalogueLibrary();
    EXPECT_TRUE(library.problems.isEmpty());
    PartPicker picker(PartPicker::Kind::Transformer);
    picker.setCatalogue(library.catalogue);
    QTableWidget* table = picker.table();
    ASSERT_EQ(table->rowCount(), 2);
    const int edcor = rowOf(table, QStringLiteral("XPWR057"));
    const int antek = rowOf(table, QStringLiteral("AS1T230"));
    // Both rows are checked before use, as item() returns null for row -1 and the lines below
    // dereference it.
    ASSERT_GE(edcor, 0);
    ASSERT_GE(antek, 0);
    EXPECT_EQ(table->item(edcor, 2)->text(), QStringLiteral("420 CT"));
    EXPECT_EQ(table->item(edcor, 3)->text(), text("неясно: вся обмотка или половина"));
    EXPECT_EQ(table->item(edcor, 4)->text(), QStringLiteral("120"));
    EXPECT_EQ(table->item(edcor, 4)->toolTip(), QStringLiteral("voretaq7/theremin:BOM.txt"));
    EXPECT_EQ(table->item(edcor, 6)->text(), QStringLiteral("5V CT 3A; 6.3V CT 4A"));
    EXPECT_EQ(table->item(antek, 3)->text(), QStringLiteral("230"));
    EXPECT_EQ(table->item(antek, 4)->text(), QString());
    // Nothing has selected a row yet: a filled table alone is not enough to enable the button.
    EXPECT_FALSE(picker.takeButton()->isEnabled());
}

// The limits of a capacitor input and the warm-up, which have no field here, are shown beside the
// preset with their source; what no source gives is not mentioned.
TEST_F(PartPickerTest, TheRatingsWindowShowsAPresetsCapacitorInputLimitsWithTheirSource) {
    // Record and design are declared before the window so that they outlive it; the window keeps
    // working on the caller's design.
    DesignState record;
    analyseFilter(record);
    RatingsDesign design;
    PartRatingsWindow window(record, design, nullptr);
    ASSERT_TRUE(test::activate(&window));
    QComboBox* presets = window.presetBox();
    const auto choose = [&](const char* part) {
        const int at = presets->findText(text(part));
        // Index 0 is the entry for no preset and -1 means not found, so a real preset is above 0.
        // findText matches the whole text by default, which keeps "5U4G" from landing on "5U4GB".
        ASSERT_GT(at, 0) << part;
        presets->setFocus();
        while (presets->currentIndex() < at) {
            QTest::keyClick(presets, Qt::Key_Down);
        }
        // Successive choices may lie on either side of the current entry, so there is a loop for
        // each direction and at most one of them runs.
        while (presets->currentIndex() > at) {
            QTest::keyClick(presets, Qt::Key_Up);
        }
    };
    const QString ez40 = QStringLiteral("https://tubeofile.com/api/tubes/EZ40");
    choose("EZ80");
    const QString info = window.presetInfoLabel()->text();
    EXPECT_TRUE(info.contains(text("сопротивление в цепи анода не меньше, Ом: 300 — ") + ez40))
        << info.toStdString();
    EXPECT_TRUE(info.contains(text("при напряжении на анод, В: 350 — ") + ez40));
    EXPECT_TRUE(info.contains(text("выпрямленный ток, А: 0.09 — ") + ez40));
    EXPECT_FALSE(info.contains(text("первый конденсатор")));
    EXPECT_FALSE(info.contains(text("Разогрев")));
    choose("5U4G");
    const QString u4g = window.presetInfoLabel()->text();
    EXPECT_TRUE(u4g.contains(text("первый конденсатор не больше, мкФ: 40 — ")));
    EXPECT_TRUE(u4g.contains(text("Разогрев (задержка включения), с: 7 — ")));
    EXPECT_FALSE(u4g.contains(text("сопротивление в цепи анода")));
    choose("5U4GB");
    EXPECT_FALSE(window.presetInfoLabel()->text().contains(text("Вход конденсатором")));
}

}  // namespace
}  // namespace kivet
