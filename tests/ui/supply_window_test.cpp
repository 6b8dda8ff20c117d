// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window through its widgets: a chain built from empty by keys and clicks, every
// step undone and redone, saved and reopened bit for bit; bad input kept with its message; the
// main window's own design shown with the main window's numbers.
#include "supply/supply_window_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <vector>

#include "app/main_window_qt.h"
#include "filter/filter_analysis.h"
#include "project/design_sections_qt.h"
#include "project/kivet_file_qt.h"
#include "project/project_commands_qt.h"
#include "project/project_io_qt.h"
#include "ratings/ratings_design.h"
#include "state/field_text.h"
#include "supply/supply_schematic_qt.h"
#include "ui/record_watch_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;
using test::typeInto;

class SupplyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.useDesign(sections.supply, [this] { ++changes; });
        ASSERT_TRUE(test::activate(&window));
    }

    QByteArray fileBytes() { return encodeKivet(record, sections.all()); }

    template <typename Widget>
    Widget* child(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPushButton* button(const char* label) {
        for (QPushButton* each : window.findChildren<QPushButton*>()) {
            if (each->text() == text(label)) {
                return each;
            }
        }
        ADD_FAILURE() << label;
        return nullptr;
    }
    QToolButton* toolButton(const char* label) {
        for (QToolButton* each : window.findChildren<QToolButton*>()) {
            if (each->text() == text(label)) {
                return each;
            }
        }
        ADD_FAILURE() << label;
        return nullptr;
    }

    // Types into a field and commits it with Return, as a user does; a letter QTest has no key
    // for (a Cyrillic one) goes as the key event of its text.
    void type(const char* key, const char* keys) {
        QLineEdit* field = window.field(QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        typeInto(field, QString());
        for (const QChar c : text(keys)) {
            if (c.unicode() < 128) {
                QTest::keyClicks(field, QString(c));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The combo box's item `steps` below (or above) its current one, by the arrow keys.
    void arrow(const char* name, int steps) {
        auto* box = child<QComboBox>(name);
        box->setFocus();
        for (int i = 0; i < std::abs(steps); ++i) {
            QTest::keyClick(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    // The "Добавить" menu's item `index` (L–C, R–C, R, L, C), by keys in the menu.
    void addSection(int index) {
        bool chosen = false;
        test::onNextPopup([&](QWidget* popup) {
            ASSERT_NE(popup, nullptr);
            for (int i = 0; i <= index; ++i) {
                QTest::keyClick(popup, Qt::Key_Down);
            }
            QTest::keyClick(popup, Qt::Key_Return);
            chosen = true;
        });
        QTest::mouseClick(toolButton("Добавить"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }));
    }

    void selectSection(int row) {
        QListWidget* list = window.sectionList();
        const QRect at = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_EQ(list->currentRow(), row);
    }

    // The keys in a field, which are the window's undo and redo rather than the field's own.
    void undoByKey() { QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier); }
    void redoByKey() {
        QTest::keyClick(focused(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QWidget* focused() {
        QLineEdit* field = window.field(QStringLiteral("mains.voltage"));
        field->setFocus();
        return field;
    }

    DesignState record;
    DesignSections sections;
    SupplyWindow window{record, sections.ratings, nullptr};
    int changes = 0;
};

TEST_F(SupplyWindowTest, AChainBuiltFromEmptyUndoesRedoesAndComesBackBitForBit) {
    // The empty template, then each step of the builder, with the file as it stands after it.
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"the empty template",
         [&] {
             auto* box = child<QComboBox>("supply.template");
             box->setFocus();
             QTest::keyClick(box, Qt::Key_End);
             QTest::mouseClick(button("Начать с шаблона"), Qt::LeftButton);
         }},
        {"a choke input", [&] { arrow("chain.input", 1); }},
        {"a capacitor input", [&] { arrow("chain.input", -1); }},
        {"the first capacitor's value", [&] { type("C1.value", "100"); }},
        {"an L-C after it",
         [&] {
             selectSection(1);
             addSection(0);
         }},
        {"its load", [&] { type("N2.load", "150"); }},
        {"its harmonic", [&] { type("N2.harmonic", "30"); }},
        {"its name", [&] { type("N2.name", "Выход"); }},
        {"an R-C after it", [&] { addSection(1); }},
        {"its resistance", [&] { type("R1.value", "2200"); }},
        {"its load", [&] { type("N3.load", "12"); }},
        {"its bleeder", [&] { type("N3.bleeder", "220"); }},
        {"a series R", [&] { addSection(2); }},
        {"the R-C up",
         [&] {
             selectSection(3);
             QTest::mouseClick(toolButton("Выше"), Qt::LeftButton);
         }},
        {"the lone L down",
         [&] {
             selectSection(1);
             QTest::mouseClick(toolButton("Ниже"), Qt::LeftButton);
         }},
        {"the series R removed",
         [&] {
             selectSection(4);
             QTest::mouseClick(toolButton("Удалить"), Qt::LeftButton);
         }},
        {"the mains frequency", [&] { type("mains.frequency", "60"); }},
        {"the valve law", [&] { arrow("rectifier.model", 1); }},
        {"its drop", [&] { type("rectifier.dropVoltage", "44"); }},
    };
    std::vector<QByteArray> files = {fileBytes()};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = window.undoStack()->count();
        step.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.undoStack()->count() == before + 1; }))
            << "each step is one step of the stack";
        EXPECT_EQ(encodeKivet(record, sections.all()), fileBytes());
        files.push_back(fileBytes());
        EXPECT_NE(files.back(), files[files.size() - 2]);
    }
    // The chain the steps built: C1, R1-C3 to N3, the choke input's L1 alone, L2-C2 to "Выход";
    // the series R gone.
    std::vector<std::string> chain;
    for (const ChainElement& element : window.design().circuit.chain) {
        chain.push_back(element.name + "@" + element.node);
    }
    EXPECT_EQ(chain,
              (std::vector<std::string>{"C1@K", "R1@N3", "C3@N3", "L1@N1", "L2@N2", "C2@N2"}));
    EXPECT_EQ(nodeLabel(window.design(), "N2"), "Выход");
    EXPECT_TRUE(window.analysis().problems.empty());

    // Every step undone by Ctrl+Z, then redone by Ctrl+Shift+Z, the file as it was at each. The
    // window is active again after the menus.
    ASSERT_TRUE(test::activate(&window));
    for (std::size_t i = files.size() - 1; i-- > 0;) {
        SCOPED_TRACE(i);
        undoByKey();
        EXPECT_EQ(window.undoStack()->index(), static_cast<int>(i));
        EXPECT_EQ(fileBytes().toStdString(), files[i].toStdString());
    }
    for (std::size_t i = 1; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        redoByKey();
        EXPECT_EQ(window.undoStack()->index(), static_cast<int>(i));
        EXPECT_EQ(fileBytes().toStdString(), files[i].toStdString());
    }

    // Saved, reopened into a fresh design and a fresh window: the same file, the same chain.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("supply.kivet"));
    ASSERT_TRUE(saveKivetFile(path, record, sections.all()).ok);
    DesignState reopenedRecord;
    DesignSections reopened;
    ASSERT_TRUE(loadKivetFile(path, reopenedRecord, reopened.all()).ok);
    EXPECT_EQ(encodeKivet(reopenedRecord, reopened.all()), files.back());
    SupplyWindow again(reopenedRecord, reopened.ratings, nullptr);
    again.useDesign(reopened.supply, [] {});
    EXPECT_EQ(again.design().circuit, window.design().circuit);
    EXPECT_EQ(again.field(QStringLiteral("rectifier.dropVoltage"))->text(), QStringLiteral("44"));
    EXPECT_EQ(encodeKivet(reopenedRecord, reopened.all()), files.back());
}

// A bad value keeps its text and says what is wrong beside the field, while the design keeps
// its last good value and the estimate goes on.
TEST_F(SupplyWindowTest, BadInputKeepsTheTextAndShowsItsMessage) {
    auto* box = child<QComboBox>("supply.template");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);  // the 5U4GB template
    QTest::mouseClick(button("Начать с шаблона"), Qt::LeftButton);
    ASSERT_EQ(window.design().origin, SupplyTemplate::CapacitorInput5U4GB);
    selectSection(1);
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
        // Whether a first part of the text is a good value, which the design took as it was
        // typed.
        bool goodPrefix = false;
    };
    const Case cases[] = {
        {"mains.voltage", "abc", "Напряжение половины обмотки: «abc» — не число"},
        {"mains.voltage", "0", "Напряжение половины обмотки: должно быть больше нуля"},
        {"mains.voltage", "425,5", "Напряжение половины обмотки: «425,5» — не число", true},
        {"mains.frequency", "", "Частота сети: нужно значение"},
        // Emptied on the way, the optional resistance is none for a moment.
        {"transformer.resistance", "-3",
         "Сопротивление половины обмотки: не может быть отрицательным", true},
        {"L1.value", "0", "L1, индуктивность: должно быть больше нуля"},
        {"L1.resistance", "-1", "L1, сопротивление: не может быть отрицательным"},
        {"C2.value", "1e", "C2, ёмкость: «1e» — не число", true},
        {"N1.frequency", "-10", "Частота гармоники f: должно быть больше нуля"},
        {"N1.bleeder", "0", "Резистор утечки: должно быть больше нуля"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SCOPED_TRACE(c.typed);
        const SupplyDesign before = window.design();
        QLineEdit* field = window.field(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        const QString good = field->text();
        typeInto(field, text(c.typed));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), text(c.typed)) << "what the user typed stays";
        if (!c.goodPrefix) {
            EXPECT_EQ(window.design(), before) << "the design keeps its last good value";
        }
        EXPECT_TRUE(window.analysis().problems.empty());
        EXPECT_FALSE(window.analysis().nodes.empty()) << "the rest still computes";
        bool shown = false;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            shown = shown || (label->isVisible() && label->text().contains(text(c.message)));
        }
        EXPECT_TRUE(shown) << "no message " << c.message;
        typeInto(field, good);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // A chain that feeds nothing says so, and the estimate stays.
    type("N1.load", "");
    type("N1.harmonic", "");
    for (const char* other : {"N2", "N3"}) {
        selectSection(other == std::string("N2") ? 2 : 3);
        type((std::string(other) + ".load").c_str(), "");
        type((std::string(other) + ".harmonic").c_str(), "");
    }
    bool told = false;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        told = told || (label->isVisible() && label->text().contains(text("ничего не питает")));
    }
    EXPECT_TRUE(told);
}

// The main window's design, followed: its numbers as the main window shows them, and a change
// of the record reaches the window.
TEST_F(SupplyWindowTest, TheMainWindowsDesignShowsItsNumbers) {
    const auto check = [&] {
        DesignState copy = record;
        const FilterAnalysis filter = analyseFilterNumbers(copy);
        const QTableWidget* nodes =
            window.findChild<QTableWidget*>(QStringLiteral("estimate.nodes"));
        ASSERT_NE(nodes, nullptr);
        const int out = nodes->rowCount() - 1;
        ASSERT_GE(out, 0);
        EXPECT_EQ(nodes->item(out, 1)->text().toStdString(),
                  formatNumber("%4.2f", static_cast<double>(filter.dcVoltage)));
        EXPECT_EQ(nodes->item(out, 2)->text().toStdString(),
                  formatNumber("%5.3f", static_cast<double>(filter.quantities.ripplePeakToPeak)));
        EXPECT_EQ(nodes->item(out, 3)->text().toStdString(),
                  formatNumber("%5.3f", filter.quantities.rippleRms));
    };
    EXPECT_TRUE(window.design().followsMainWindow);
    check();
    for (const float capacitance : {0.0005f, 0.0022f, 0.0001f}) {
        SCOPED_TRACE(capacitance);
        record.capacitance = capacitance;
        RecordWatch::announce(record);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const ChainElement& element : window.design().circuit.chain) {
                if (element.kind == ElementKind::ShuntCapacitor &&
                    element.value == static_cast<double>(capacitance)) {
                    return true;
                }
            }
            return false;
        }));
        check();
    }
    // Clicking an element of the schematic puts the focus into its value.
    auto* schematic = window.findChild<SupplySchematic*>();
    ASSERT_NE(schematic, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !schematic->elementRect(QStringLiteral("LCH")).isEmpty(); }));
    const QRectF at = schematic->elementRect(QStringLiteral("LCH"));
    QTest::mouseClick(schematic, Qt::LeftButton, {}, at.center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.focusWidget() == window.field(QStringLiteral("LCH.value")); }));
    // The record's float C of 100 uF shows as 100, not as its binary neighbour 99.9999975.
    ASSERT_NE(window.field(QStringLiteral("COUT.value")), nullptr);
    EXPECT_EQ(window.field(QStringLiteral("COUT.value"))->text(), QStringLiteral("100"));
}

// Following the main window, an edit of a value the record holds is an edit of the record, undone
// with it; an edit of anything else makes the design the window's own.
TEST_F(SupplyWindowTest, EditsOfTheMainWindowsValuesWriteTheRecord) {
    ASSERT_TRUE(window.design().followsMainWindow);
    selectSection(1);
    struct Step {
        const char* field;
        const char* typed;
        float DesignState::*member;
        float value;
    };
    const Step steps[] = {
        {"LCH.value", "5", &DesignState::inductance, 5.0f},
        {"COUT.value", "470", &DesignState::capacitance, 470e-6f},
        {"OUT.load", "150", &DesignState::quiescentCurrent, 0.15f},
        {"OUT.harmonic", "", &DesignState::harmonicAmplitude, 0.0f},
        {"mains.voltage", "350", &DesignState::voltage, 350.0f},
        {"mains.frequency", "60", &DesignState::mainsFrequency, 60.0f},
    };
    std::vector<DesignState> records = {record};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.field);
        type(step.field, step.typed);
        EXPECT_EQ(record.*step.member, step.value);
        EXPECT_TRUE(window.design().followsMainWindow);
        records.push_back(record);
    }
    // The chain is the record's, and so are its numbers.
    EXPECT_EQ(window.design().circuit,
              supplyTemplate(SupplyTemplate::MainWindow, record, RectifierModel{}, HalfWinding{})
                  .circuit);
    DesignState copy = record;
    EXPECT_EQ(window.analysis().nodes.back().dcVoltage,
              static_cast<double>(analyseFilterNumbers(copy).dcVoltage));
    for (std::size_t i = records.size() - 1; i-- > 0;) {
        SCOPED_TRACE(i);
        undoByKey();
        for (const Step& step : steps) {
            EXPECT_EQ(record.*step.member, records[i].*step.member) << step.field;
        }
    }
    redoByKey();
    EXPECT_EQ(record.inductance, 5.0f);
    // The series R is no value of the record: editing it makes the design the window's own.
    selectSection(0);
    type("RS.value", "100");
    EXPECT_FALSE(window.design().followsMainWindow);
    EXPECT_EQ(record.resistance, DesignState{}.resistance);
}

// The answers of the file dialogs, without a modal loop.
class Answers : public ProjectDialogs {
public:
    QString path;
    QString saveFileName(QWidget*) override { return path; }
    QString openFileName(QWidget*) override { return path; }
    void showError(QWidget*, const QString&, const QString& message) override {
        ADD_FAILURE() << message.toStdString();
    }
    UnsavedChoice askToSave(QWidget*, const QString&) override { return UnsavedChoice::Discard; }
};

// From the main window's «Окна» menu: the supply window writes the design's section, its edits
// mark the design modified, and opening a file shows the file's supply with a fresh history.
TEST(SupplyWindowInTheProgram, TheDesignsSectionFollowsTheWindowAndTheFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Answers answers;
    answers.path = folder.filePath(QStringLiteral("gz34.kivet"));
    DesignState state;
    CKivetDlg main(state);
    main.setProjectDialogs(&answers);
    ASSERT_TRUE(test::activate(&main));
    main.command(MainCommand::Supply)->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return main.supplyWindow() != nullptr && main.supplyWindow()->isVisible(); }));
    auto* window = static_cast<SupplyWindow*>(main.supplyWindow());
    const auto start = [&](int index) {
        auto* box = window->findChild<QComboBox*>(QStringLiteral("supply.template"));
        box->setCurrentIndex(index);
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == text("Начать с шаблона")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    };
    EXPECT_FALSE(main.isWindowModified());
    start(2);
    EXPECT_EQ(main.sections().supply.origin, SupplyTemplate::ChokeInputGZ34);
    EXPECT_TRUE(main.isWindowModified());
    main.OnSaveProject();
    EXPECT_FALSE(main.isWindowModified());
    start(3);
    EXPECT_TRUE(main.isWindowModified());
    ASSERT_TRUE(main.openProject(answers.path));
    EXPECT_EQ(window->design().origin, SupplyTemplate::ChokeInputGZ34);
    EXPECT_EQ(window->design(), main.sections().supply);
    EXPECT_EQ(window->undoStack()->count(), 0) << "the opened design's history starts afresh";
    EXPECT_FALSE(main.isWindowModified());
    window->close();
}

}  // namespace
}  // namespace kivet
