// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window_qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "app/about_dialog_qt.h"
#include "filter/filter_analysis.h"
#include "filter/filter_ids.h"
#include "filter/main_inputs.h"
#include "project/design_document_qt.h"
#include "project/project_io_qt.h"
#include "ratings/part_ratings_window_qt.h"
#include "state/design_state.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using Texts = std::map<int, std::string>;

// Holds the same ten ids as the keys of kDefaultOutputTexts. The first test uses this list to
// prove the results start blank and the map to prove they fill in, so a new result field belongs
// in both.
constexpr int kOutputIds[] = {1031, 1035, 1033, 1049, 1002, 1025, 1034, 1027, 1069, 1074};

// The default design as the first activation shows it, each value in its field's format.
const Texts kDefaultInputTexts = {
    {1000, "3000   "},   {1003, " 150.00  "},  {1004, " 20.00  "},
    {1005, " 400.00  "}, {1006, " 1600.00  "}, {1022, " 100.00  "},
    {1023, " 200.00  "}, {1024, " 7.00  "},    {1026, " 50.00"},
};

// The results of the default design.
const Texts kDefaultOutputTexts = {
    {1031, "0.00"},       {1035, " 330.00  "},  {1033, "апериодический (наилучший случай)"},
    {1049, "Без ошибок"}, {1002, "   0.414  "}, {1025, "   0.053  "},
    {1034, "   0.233  "}, {1027, "3.82"},       {1069, "108.520"},
    {1074, "38.368"},
};

// The fixture pairs a plain DesignState with a window that writes into it, so a test can drive the
// fields and inspect the record, or change the record and watch the fields. Nothing is shown
// during SetUp: a test calls showActive() itself, which lets the first one look at the window
// before its first activation. The ASSERT macros inside the helpers leave only the helper, so the
// test body runs on after such a failure.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window.move(40, 40); }

    void showActive() { ASSERT_TRUE(test::activate(&window)); }

    // Switches to another window and back, as the user does when leaving the application and
    // returning to it: one deactivation and one activation.
    void switchAwayAndBack() {
        // The second window lives only inside this call. Checking that the main window really lost
        // the activation matters, because otherwise the second activate() could succeed without a
        // deactivation having taken place.
        QWidget other;
        other.resize(100, 100);
        other.move(700, 40);
        ASSERT_TRUE(test::activate(&other));
        ASSERT_FALSE(window.isActiveWindow());
        ASSERT_TRUE(test::activate(&window));
    }

    std::string text(int id) const { return window.edit(id)->text().toStdString(); }

    // Replaces a field's text by typing, one keystroke at a time.
    void type(int id, const QString& keys) {
        QLineEdit* field = window.edit(id);
        field->setFocus();
        // Select all and Delete empty the field first, so it passes through the empty text and
        // every prefix of the new one. The closing assertion proves that the field accepted each
        // key, including text that is not a number, such as "abc".
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
        ASSERT_EQ(field->text(), keys);
    }

    // Compares whole strings, padding spaces included. Ids missing from the map are not checked,
    // so a test may list just the results it cares about. EXPECT rather than ASSERT reports every
    // wrong field in one run.
    void expectTexts(const Texts& expected) const {
        for (const auto& [id, value] : expected) {
            EXPECT_EQ(text(id), value) << "control " << id;
        }
    }

    // Must be declared before the window: members are built in this order and destroyed in
    // reverse, so the record the window writes into outlives it.
    DesignState state;
    CKivetDlg window{state};
};

TEST_F(MainWindowTest, FieldsStayEmptyUntilTheFirstActivationFillsThemWithTheDefaults) {
    for (const InputField& field : kMainInputs) {
        EXPECT_TRUE(window.edit(field.controlId)->text().isEmpty());
    }
    for (int id : kOutputIds) {
        EXPECT_TRUE(window.edit(id)->text().isEmpty());
    }

    showActive();
    expectTexts(kDefaultInputTexts);
    expectTexts(kDefaultOutputTexts);
    EXPECT_EQ(window.focusWidget(), window.edit(1000));

    // The defaults survive their round trip through the fields unchanged.
    const DesignState defaults;
    // Exact float comparison is intended. The harmonic amplitude, for instance, is shown as "
    // 100.00  " and has to read back as the very float the default holds, although field and
    // record use different units.
    EXPECT_EQ(state.turns, defaults.turns);
    EXPECT_EQ(state.resistance, defaults.resistance);
    EXPECT_EQ(state.voltage, defaults.voltage);
    EXPECT_EQ(state.coreArea, defaults.coreArea);
    EXPECT_EQ(state.capacitance, defaults.capacitance);
    EXPECT_EQ(state.harmonicAmplitude, defaults.harmonicAmplitude);
    EXPECT_EQ(state.quiescentCurrent, defaults.quiescentCurrent);
    EXPECT_EQ(state.inductance, defaults.inductance);
    EXPECT_EQ(state.mainsFrequency, defaults.mainsFrequency);
}

TEST_F(MainWindowTest, EveryKeystrokeStoresTheFieldAndRecalculatesAllResults) {
    showActive();

    QLineEdit* resistance = window.edit(1003);
    resistance->setFocus();
    // The keys are sent one by one here instead of through type(), so that the record can be
    // checked after each of them: empty, 1, 12 and 120.
    QTest::keyClick(resistance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(resistance, Qt::Key_Delete);
    // An empty field counts as zero. The result in 1035 is 360 less 0.2 A times the resistance:
    // 360.00 at 0, 359.80 at 1 and 336.00 at 120.
    EXPECT_EQ(state.resistance, 0.0f);
    EXPECT_EQ(text(1035), " 360.00  ");
    EXPECT_EQ(text(1049), kVerdictCutOff);
    QTest::keyClick(resistance, Qt::Key_1);
    EXPECT_EQ(state.resistance, 1.0f);
    EXPECT_EQ(text(1035), " 359.80  ");
    QTest::keyClick(resistance, Qt::Key_2);
    EXPECT_EQ(state.resistance, 12.0f);
    QTest::keyClick(resistance, Qt::Key_0);
    EXPECT_EQ(state.resistance, 120.0f);
    // Compared with the default design, the change from 150 to 120 moves only 1035, 1033, 1069 and
    // 1074; the other six results keep their default texts.
    expectTexts({
        {1031, "0.00"},
        {1035, " 336.00  "},
        {1033, "нерезонансный (хороший случай)"},
        {1049, "Без ошибок"},
        {1002, "   0.414  "},
        {1025, "   0.053  "},
        {1034, "   0.233  "},
        {1027, "3.82"},
        {1069, "108.543"},
        {1074, "38.376"},
    });

    // A resonant filter, then the same filter with a harmonic strong enough to cut the choke
    // current off.
    type(1024, "10");
    type(1006, "100");
    type(1003, "100");
    type(1022, "20");
    expectTexts({
        {1031, "4.91"},
        {1035, " 340.00  "},
        {1033, "резонансный (наихудший случай)"},
        {1049, "Без ошибок"},
        {1002, "   0.504  "},
        {1025, "   0.163  "},
        {1034, "   0.333  "},
        {1027, "2.82"},
        {1069, "1218.787"},
        {1074, "430.906"},
    });
    // Only the harmonic rises, from 20 to 100. The values in 1002 and 1025 spread around the same
    // middle: (0.504 + 0.163) / 2 and (0.931 - 0.264) / 2 both give 0.3335. The lower one has now
    // fallen below zero, which brings the cut-off verdict.
    type(1022, "100");
    expectTexts({
        {1049, kVerdictCutOff},
        {1002, "   0.931  "},
        {1025, "  -0.264  "},
        {1027, "-3.18"},
    });
    // The calculation also leaves its result in the record: 360 - 0.2 * 100 = 340, the value that
    // field 1035 showed above.
    EXPECT_EQ(state.dcVoltage, 340.0f);
}

// One row of the storing test. Exactly one of the two member pointers is set and selects the
// record field to read. A double represents each int32 and float exactly, so one expected value
// serves both kinds without a tolerance.
struct StoreCase {
    int controlId;
    const char* text;
    float DesignState::*floatField;
    std::int32_t DesignState::*intField;
    double expected;
};

TEST_F(MainWindowTest, EachInputStoresItsTextInItsFieldAndUnit) {
    // Turns drop their fraction toward zero, so 3000.9 gives 3000 and -0.5 gives 0, and 1e10,
    // beyond the int32 range, gives the smallest int32. Text without a leading number gives 0, and
    // a comma ends the number, so "0,5" is 0. 1e39 exceeds the float range and becomes infinity.
    // Capacitance is scaled by a millionth (100 to 0.0001), the two currents by a thousandth (20
    // to 0.02).
    const StoreCase cases[] = {
        {1000, "3000.9", nullptr, &DesignState::turns, 3000},
        {1000, "-0.5", nullptr, &DesignState::turns, 0},
        {1000, "1e3", nullptr, &DesignState::turns, 1000},
        {1000, "abc", nullptr, &DesignState::turns, 0},
        {1000, "1e10", nullptr, &DesignState::turns, std::numeric_limits<std::int32_t>::min()},
        {1003, "120", &DesignState::resistance, nullptr, 120.0f},
        {1004, "12.5", &DesignState::coreArea, nullptr, 12.5f},
        {1005, "1e39", &DesignState::voltage, nullptr, std::numeric_limits<float>::infinity()},
        {1006, "100", &DesignState::capacitance, nullptr, 0.0001f},
        {1022, "20", &DesignState::harmonicAmplitude, nullptr, 0.02f},
        {1023, "200", &DesignState::quiescentCurrent, nullptr, 0.2f},
        {1024, "0,5", &DesignState::inductance, nullptr, 0.0f},
        {1024, "7.1234", &DesignState::inductance, nullptr, 7.1234f},
        {1026, "60", &DesignState::mainsFrequency, nullptr, 60.0f},
    };
    showActive();
    for (const StoreCase& c : cases) {
        type(c.controlId, QString::fromUtf8(c.text));
        const double stored = c.intField != nullptr ? static_cast<double>(state.*c.intField)
                                                    : static_cast<double>(state.*c.floatField);
        EXPECT_EQ(stored, c.expected) << "control " << c.controlId << " text " << c.text;
    }
}

TEST_F(MainWindowTest, OnlyTheFirst99CharactersOfAFieldAreRead) {
    showActive();
    // The 99th character ends the number: what follows it is never read.
    const QString text = QString(98, QLatin1Char(' ')) + QStringLiteral("57");
    // The text is 100 characters long: 98 spaces, then 5 as the 99th and 7 as the 100th, hence 5
    // and not 57. It is set in one go without key events, so storing has to follow text changes
    // made by the program too.
    window.edit(1003)->setText(text);
    EXPECT_EQ(state.resistance, 5.0f);
}

struct RoundingCase {
    int controlId;
    const char* typed;
    const char* shownAfterSwitch;
    const char* verdictAfterSwitch;
};

TEST_F(MainWindowTest, SwitchingAwayAndBackRoundsEachInputToWhatItsFieldShows) {
    // 7.125 is exact in binary, so it is a true tie and shows that ties round up to 7.13. 0.0047
    // rounds to 0.00, which makes the stored capacitance zero and turns the verdict into an input
    // error. The oversized turns count comes back as the smallest int32.
    const RoundingCase cases[] = {
        {1024, "7.125", " 7.13  ", kVerdictOk},
        {1024, "7.1234", " 7.12  ", kVerdictOk},
        {1006, "0.0047", " 0.00  ", kVerdictInputError},
        {1000, "1e10", "-2147483648   ", kVerdictCutOff},
    };
    showActive();
    for (const RoundingCase& c : cases) {
        // The refresh writes the record into the fields before reading them back, so resetting the
        // record and switching once clears the previous case out of the fields as well.
        state = DesignState{};
        switchAwayAndBack();
        type(c.controlId, QString::fromUtf8(c.typed));
        switchAwayAndBack();
        EXPECT_EQ(text(c.controlId), c.shownAfterSwitch) << c.typed;
        EXPECT_EQ(text(1049), c.verdictAfterSwitch) << c.typed;
        // What is stored is what the field shows, read back as if typed.
        DesignState reread = state;
        // Storing the shown text once more must change nothing. The three comparisons cover the
        // three fields that the cases type into.
        storeInputText(reread, *findMainInput(c.controlId), c.shownAfterSwitch);
        EXPECT_EQ(reread.turns, state.turns);
        EXPECT_EQ(reread.inductance, state.inductance);
        EXPECT_EQ(reread.capacitance, state.capacitance);
    }
    // These belong to the last case, the one with the smallest int32 as turns. A result that
    // prints as zero keeps its minus sign.
    EXPECT_EQ(text(1002), "  -0.000  ");
    EXPECT_EQ(text(1025), "  -0.000  ");
    EXPECT_EQ(text(1034), "  -0.000  ");
}

TEST_F(MainWindowTest, TheRefreshReadsBackAFieldWhoseTextDoesNotChange) {
    showActive();
    // Another window changed the record behind this one's fields; its text stays " 7.00  ",
    // which the refresh must still parse back.
    state.inductance = 7.004f;
    // QLineEdit emits no textChanged when the new text equals the old one, so a refresh relying on
    // that signal alone would leave 7.004 in the record while the field says 7.00.
    switchAwayAndBack();
    EXPECT_EQ(text(1024), " 7.00  ");
    EXPECT_EQ(state.inductance, 7.0f);
}

TEST_F(MainWindowTest, EnterAndEscapeNeitherReachTheFieldsNorPressButtonsNorClose) {
    showActive();
    // A QDialog normally lets Enter press its default button and Escape reject the dialog. The
    // three spies would catch a pressed button 1073, a finished dialog and a Return that got
    // through to the field.
    QSignalSpy openClicked(window.button(1073), &QPushButton::clicked);
    QSignalSpy finished(&window, &QDialog::finished);
    QSignalSpy inductanceEdited(window.edit(1024), &QLineEdit::returnPressed);
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
    // An input, a result field, a button and the dialog itself each get the focus in turn, since a
    // key press starts at the focused widget and may be handled there before it reaches the
    // dialog.
    QWidget* targets[] = {window.edit(1024), window.edit(1074), window.button(1072), &window};
    for (QWidget* target : targets) {
        target->setFocus();
        for (Qt::Key key : keys) {
            QTest::keyClick(target, key);
        }
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(openClicked.count(), 0);
    EXPECT_EQ(inductanceEdited.count(), 0);
    expectTexts(kDefaultInputTexts);

    // Other keys still reach the fields.
    window.edit(1024)->setFocus();
    // Backspace at the end removes one of the two trailing spaces of " 7.00  ", which proves that
    // the key filter lets ordinary editing keys pass.
    QTest::keyClick(window.edit(1024), Qt::Key_End);
    QTest::keyClick(window.edit(1024), Qt::Key_Backspace);
    EXPECT_EQ(text(1024), " 7.00 ");
}

TEST_F(MainWindowTest, TheCloseButtonAndAltF4StillCloseTheWindow) {
    showActive();
    QSignalSpy finished(&window, &QDialog::finished);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Rejected);

#ifndef Q_OS_WIN
    // The same window is shown again after its close. The spy keeps counting from before, so the
    // second close brings the total to 2.
    showActive();
    window.edit(1024)->setFocus();
    QTest::keyClick(window.edit(1024), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(finished.count(), 2);
#endif
}

#ifndef Q_OS_WIN
TEST_F(MainWindowTest, TheWindowMenuEndsWithASeparatorAndTheAboutItem) {
    ASSERT_NE(window.windowMenu(), nullptr);
    const QList<QAction*> actions = window.windowMenu()->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
    EXPECT_EQ(actions.last(), window.aboutAction());
    EXPECT_EQ(actions.last()->text(), QStringLiteral("&About kivet..."));
}

TEST_F(MainWindowTest, ARightClickAndAltSpaceOpenTheWindowMenu) {
    showActive();
    QMenu* shown = nullptr;
    // Arms a handler for the next popup, and has to be called before the event that opens the
    // menu. The expectations follow directly after each event, so the handler must have run by the
    // time the event call returns.
    const auto closeMenu = [&shown] {
        test::onNextPopup([&shown](QWidget* popup) {
            shown = qobject_cast<QMenu*>(popup);
            if (popup != nullptr) {
                popup->close();
            }
        });
    };

    closeMenu();
    const QPoint inside(20, 200);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, window.mapToGlobal(inside));
    QApplication::sendEvent(&window, &rightClick);
    EXPECT_EQ(shown, window.windowMenu());

    // The shortcut answers only while the window is active; give it the activation back from
    // the menu, which the headless platform does not always do.
    ASSERT_TRUE(test::activate(&window));
    // Cleared so that the second check cannot pass on the menu left over from the right click.
    shown = nullptr;
    closeMenu();
    QTest::keyClick(window.windowHandle(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(shown, window.windowMenu());
}

TEST_F(MainWindowTest, TheAboutItemOpensTheAboutBoxAndClosingItRefreshesTheWindow) {
    showActive();
    type(1024, "7.125");
    std::string shownWhileOpen;
    QString caption;
    QStringList labels;
    // Armed before the action is triggered, because the checks after trigger() rely on the box
    // having been opened, inspected and closed by then. The captured locals carry what was seen
    // out of the handler.
    test::onNextModal([&](QWidget* modal) {
        auto* about = qobject_cast<CAboutDlg*>(modal);
        ASSERT_NE(about, nullptr);
        caption = about->windowTitle();
        for (const QLabel* label : about->findChildren<QLabel*>()) {
            labels.append(label->text());
        }
        shownWhileOpen = text(1024);
        // Another window would change the record now; the main window shows it on return.
        state.inductance = 7.5f;
        QTest::mouseClick(about->button(1), Qt::LeftButton);
    });
    window.aboutAction()->trigger();
    EXPECT_EQ(caption, QStringLiteral("About kivet"));
    EXPECT_TRUE(labels.contains(QStringLiteral("kivet Version 1.0")));
    // Opening the box deactivated the window, which rewrote and rounded the inputs.
    EXPECT_EQ(shownWhileOpen, " 7.13  ");
    // Closing it activated the window again, which rewrote them from the record.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.isActiveWindow(); }));
    EXPECT_EQ(text(1024), " 7.50  ");
}
#endif

TEST_F(MainWindowTest, TheAboutCommandIsRecognisedWithItsLowBitsIgnored) {
    showActive();
    int opened = 0;
    // The low four bits do not count: 0x0013 and 0x001F both reduce to 0x0010, while 0x0020 below
    // stays different. A true result means the window handled the command itself.
    for (unsigned command : {0x0010u, 0x0013u, 0x001Fu}) {
        test::onNextModal([&](QWidget* modal) {
            if (qobject_cast<CAboutDlg*>(modal) != nullptr) {
                ++opened;
                modal->close();
            }
        });
        EXPECT_TRUE(window.OnSysCommand(command));
    }
    EXPECT_EQ(opened, 3);
    // Move, close and the other platform commands are left to the platform.
    EXPECT_FALSE(window.OnSysCommand(0xF010));
    EXPECT_FALSE(window.OnSysCommand(0xF060));
    EXPECT_FALSE(window.OnSysCommand(0x0020));
}

TEST_F(MainWindowTest, TheAboutBoxClosesWithEnterAndWithEscape) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        CAboutDlg about(&window);
        // Queued before exec(), so it fires inside the box's own event loop. Should the key fail
        // to close the box, done(-1) ends exec() instead of letting the test hang, with a result
        // that is neither Accepted nor Rejected.
        QTimer::singleShot(0, &about, [&about, key] {
            QTest::keyClick(&about, key);
            if (about.isVisible()) {
                ADD_FAILURE() << "the key did not close the About box";
                about.done(-1);
            }
        });
        const int result = about.exec();
        EXPECT_EQ(result, key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The window keeps no design of its own: it writes into its document and shows what the
// document says, the file's name and the modified mark, and a design loaded into it.
TEST(MainWindowDocument, TheWindowWritesIntoItsDocumentAndShowsWhatItSays) {
    DesignDocument document;
    CKivetDlg window(document);
    // Addresses are compared, not values: the window must work on the caller's document and its
    // record, not on copies. The document is declared first so that it outlives the window.
    EXPECT_EQ(&window.document(), &document);
    EXPECT_EQ(&window.state(), &document.record());
    ASSERT_TRUE(test::activate(&window));
    // The first activation fills the fields and reads them back, and that alone must not count as
    // a change to the design.
    EXPECT_FALSE(document.modified());

    QSignalSpy records(&document, &DesignDocument::recordChanged);
    test::typeInto(window.edit(kVoltageEdit), QStringLiteral("300"));
    EXPECT_EQ(document.record().voltage, 300.0f);
    EXPECT_GT(records.count(), 0);
    EXPECT_TRUE(document.modified());
    EXPECT_TRUE(window.isWindowModified());

    document.markSaved(QStringLiteral("/designs/b.kivet"));
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("b.kivet")))
        << window.windowTitle().toStdString();

    // Writing straight to the record tells the window nothing; announceLoaded() is what makes it
    // refresh. The announcement does not clear the modified mark either, and 250 differs from the
    // 300 that was marked as saved.
    document.record().voltage = 250.0f;
    document.announceLoaded();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.edit(kVoltageEdit)->text() == QStringLiteral(" 250.00  "); }));
    EXPECT_TRUE(window.isWindowModified());
}

// The ratings window shows the ratings of the document it was given: a design opened into the
// document reaches it while it is open.
TEST(MainWindowDocument, AnOpenedDesignReachesTheOpenRatingsWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DesignDocument rated;
    // A separate document produces the file, so the 630 that appears later can only come from
    // loading it. The rating travels in the sections passed to saveKivetFile(), next to the
    // record.
    rated.ratings().ratings[RatingId::CapacitorVoltage] = 630.0;
    const QString path = dir.filePath(QStringLiteral("rated.kivet"));
    ASSERT_TRUE(saveKivetFile(path, rated.record(), rated.sections().all()).ok);

    DesignDocument document;
    CKivetDlg window(document);
    ASSERT_TRUE(test::activate(&window));
    window.OnPartRatings();
    PartRatingsWindow* ratings = window.partRatingsWindow();
    ASSERT_NE(ratings, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ratings->isVisible(); }));
    // Empty before the file is opened, which shows that the open window is updated in place and
    // did not pick up the rating when it was created.
    EXPECT_TRUE(ratings->ratingEdit(RatingId::CapacitorVoltage)->text().isEmpty());

    ASSERT_TRUE(window.openProject(path));
    EXPECT_EQ(document.ratings().ratings[RatingId::CapacitorVoltage], 630.0);
    // Checked without waiting: the rating must have reached the edit by the time openProject()
    // returns.
    EXPECT_EQ(ratings->ratingEdit(RatingId::CapacitorVoltage)->text(), QStringLiteral("630"));
    EXPECT_EQ(document.filePath(), path);
    ratings->close();
}

}  // namespace
}  // namespace kivet
