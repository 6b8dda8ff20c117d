// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Drives one choke window over its own record, through real widgets and key events.
class ChokeWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        window_.reset();
        other_.reset();
    }

    void open() {
        window_ = std::make_unique<Cchoke>(state_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    QString text(int id) const { return window_->edit(id)->text(); }

    // Replaces the field's text the way a user does: select all, then type character by
    // character, each keystroke raising its own change.
    void type(int id, const QString& keys) {
        QLineEdit* edit = window_->edit(id);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, keys);
    }

    // The user switches to another application and back: one deactivation, one activation.
    void switchAwayAndBack() {
        if (!other_) {
            other_ = std::make_unique<QWidget>();
            other_->resize(100, 100);
        }
        other_->show();
        other_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other_.get()));
        ASSERT_FALSE(window_->isActiveWindow());
        other_->hide();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    DesignState state_;
    std::unique_ptr<Cchoke> window_;
    std::unique_ptr<QWidget> other_;
};

TEST_F(ChokeWindowTest, FirstOpeningShowsTheDefaultsAndTheirResults) {
    const DesignState defaults;
    open();

    struct Shown {
        int id;
        const char* text;
    };
    const Shown inputs[] = {
        {1068, " 25  "},     {1066, " 100.00  "},  {1059, " 0.10  "},  {1004, " 20.00  "},
        {1056, " 400.00  "}, {1005, " 2000.00  "}, {1042, " 25.00  "}, {1045, " 30.00  "},
        {1044, " 0.90  "},   {1058, " 0.95  "},    {1046, " 5.00  "},  {1047, " 15.00  "},
        {1048, " 220.00  "}, {1049, " 125.00  "},  {1043, " 1.00  "},
    };
    for (const Shown& shown : inputs) {
        EXPECT_EQ(text(shown.id).toStdString(), shown.text) << "input " << shown.id;
    }
    const Shown outputs[] = {
        {1067, " 105  "},   {1037, " 2625  "}, {1065, " 26.25  "},  {1050, " 31.53  "},
        {1052, " 19.44  "}, {1053, " 8.15  "}, {1054, " 175.97  "},
    };
    for (const Shown& shown : outputs) {
        EXPECT_EQ(text(shown.id).toStdString(), shown.text) << "output " << shown.id;
    }

    // Every default already has at most two decimals, so the parse-back changes none of them.
    for (const InputField& field : kChokeInputs) {
        EXPECT_EQ(inputShownValue(state_, field), inputShownValue(defaults, field))
            << field.controlId;
    }
    EXPECT_EQ(state_.chokeTurns, 2625);
    EXPECT_EQ(state_.chokeInductance, 8.149661f);
    EXPECT_EQ(state_.chokeTotalResistance, 175.97337f);
    EXPECT_TRUE(window_->edit(1004)->hasFocus());
}

TEST_F(ChokeWindowTest, ResultsFollowEveryKeystrokeAndTheFieldKeepsItsText) {
    open();
    type(1068, "3");  // 105 turns a layer, 3 layers
    EXPECT_EQ(text(1037).toStdString(), " 315  ");
    EXPECT_EQ(text(1065).toStdString(), " 3.15  ");
    QTest::keyClicks(window_->edit(1068), "0");
    EXPECT_EQ(text(1037).toStdString(), " 3150  ");
    EXPECT_EQ(text(1068).toStdString(), "30");
}

TEST_F(ChokeWindowTest, LayerCountIsTruncatedAndShownWholeAfterTheNextActivationChange) {
    struct Case {
        const char* typed;
        std::int32_t stored;
        const char* refreshed;
    };
    const Case cases[] = {
        {"2.9", 2, " 2  "},
        {"-2.9", -2, " -2  "},
        {"3e9", kInt32Min, " -2147483648  "},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(1068, c.typed);
        EXPECT_EQ(state_.layerCount, c.stored);
        EXPECT_EQ(text(1068).toStdString(), c.typed);
        switchAwayAndBack();
        EXPECT_EQ(text(1068).toStdString(), c.refreshed);
        EXPECT_EQ(state_.layerCount, c.stored);
    }
}

TEST_F(ChokeWindowTest, ACommaEndsTheNumber) {
    open();
    type(1058, "0,95");
    EXPECT_EQ(state_.wireDiameterInsulated, 0.0f);
    EXPECT_EQ(text(1058).toStdString(), "0,95");
    // 100 mm over a zero diameter: an infinite quotient gives the out-of-range count, and 25
    // layers of it wrap to the same number.
    EXPECT_EQ(text(1067).toStdString(), " -2147483648  ");
    EXPECT_EQ(text(1037).toStdString(), " -2147483648  ");
    switchAwayAndBack();
    EXPECT_EQ(text(1058).toStdString(), " 0.00  ");
}

TEST_F(ChokeWindowTest, TypedDecimalsCountUntilTheRefreshRoundsThemToWhatIsShown) {
    open();
    type(1044, "0.315");
    EXPECT_EQ(state_.wireDiameter, 0.315f);
    // R2 = 2625 turns x 30 cm x 0.0002 / d^2
    EXPECT_EQ(text(1052).toStdString(), " 158.73  ");
    switchAwayAndBack();
    EXPECT_EQ(text(1044).toStdString(), " 0.31  ");
    EXPECT_EQ(state_.wireDiameter, 0.31f);
    EXPECT_EQ(text(1052).toStdString(), " 163.89  ");
}

TEST_F(ChokeWindowTest, EveryActivationTakesVoltageAndCoreSectionFromTheMainWindow) {
    open();
    // What the main window's edits leave in the record while the choke window is inactive.
    state_.voltage = 300.456f;
    state_.coreArea = 25.0f;
    switchAwayAndBack();
    EXPECT_EQ(text(1056).toStdString(), " 300.46  ");
    EXPECT_EQ(text(1004).toStdString(), " 25.00  ");
    EXPECT_EQ(state_.chokeVoltage, 300.46f);
    EXPECT_EQ(state_.chokeCoreArea, 25.0f);
    // R1 = (300.46 / 220)^2 x 5 + 15; L grows with S from 8.1497 H at 20 cm^2.
    EXPECT_EQ(text(1050).toStdString(), " 24.33  ");
    EXPECT_EQ(text(1053).toStdString(), " 10.19  ");
    // The main window's own values are only read.
    EXPECT_EQ(state_.voltage, 300.456f);
}

TEST_F(ChokeWindowTest, AnEditedCoreSectionLastsUntilTheNextActivationChangeUnlessTransferred) {
    for (const bool transfer : {false, true}) {
        SCOPED_TRACE(transfer ? "with transfer" : "without transfer");
        state_ = DesignState{};
        open();
        type(1004, "25");
        EXPECT_EQ(state_.chokeCoreArea, 25.0f);
        EXPECT_EQ(text(1053).toStdString(), " 10.19  ");
        if (transfer) {
            QTest::mouseClick(window_->button(kTransferButton), Qt::LeftButton);
        }
        switchAwayAndBack();
        EXPECT_EQ(text(1004).toStdString(), transfer ? " 25.00  " : " 20.00  ");
        EXPECT_EQ(text(1053).toStdString(), transfer ? " 10.19  " : " 8.15  ");
        EXPECT_EQ(state_.coreArea, transfer ? 25.0f : 20.0f);
    }
}

TEST_F(ChokeWindowTest, TransferCarriesTheResultIntoTheMainInputsAndChangesNothingShown) {
    open();
    QStringList before;
    for (QLineEdit* edit : window_->findChildren<QLineEdit*>()) {
        before << edit->text();
    }
    QTest::mouseClick(window_->button(kTransferButton), Qt::LeftButton);
    EXPECT_TRUE(window_->isVisible());
    QStringList after;
    for (QLineEdit* edit : window_->findChildren<QLineEdit*>()) {
        after << edit->text();
    }
    EXPECT_EQ(after, before);

    QTest::mouseClick(window_->button(kCloseButton), Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->result(), QDialog::Rejected);
    EXPECT_EQ(state_.turns, 2625);
    EXPECT_EQ(state_.resistance, 175.97337f);
    EXPECT_EQ(state_.voltage, 400.0f);
    EXPECT_EQ(state_.coreArea, 20.0f);
    EXPECT_EQ(state_.inductance, 8.149661f);
}

TEST_F(ChokeWindowTest, EveryWayOfClosingRefreshesOnceMoreAndLeavesTheMainInputsAlone) {
    enum class Closing { Button, CaptionCloseBox, AltF4 };
    for (const Closing closing : {Closing::Button, Closing::CaptionCloseBox, Closing::AltF4}) {
        SCOPED_TRACE(static_cast<int>(closing));
        state_ = DesignState{};
        open();
        type(1004, "25");
        type(1056, "300");
        // A layer count typed as "25.0" reads as " 25  " once a refresh has rewritten it.
        type(1068, "25.0");
        QSignalSpy refreshes(window_->edit(1068), &QLineEdit::textChanged);
        if (closing == Closing::Button) {
            QTest::mouseClick(window_->button(kCloseButton), Qt::LeftButton);
        } else if (closing == Closing::CaptionCloseBox) {
            window_->close();  // what the close box sends, and Alt+F4 under a window manager
        } else {
            QTest::keyClick(window_->edit(1056), Qt::Key_F4, Qt::AltModifier);
        }
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(window_->result(), QDialog::Rejected);
        test::flushEvents();  // a deactivation the platform delivers late must not refresh again
        EXPECT_EQ(refreshes.count(), 1);
        EXPECT_EQ(text(1068).toStdString(), " 25  ");
        // The closing deactivation took S and Uef back from the main window and recomputed.
        EXPECT_EQ(state_.chokeCoreArea, 20.0f);
        EXPECT_EQ(state_.chokeVoltage, 400.0f);
        EXPECT_EQ(state_.chokeInductance, 8.149661f);
        EXPECT_EQ(state_.transformerResistance, 31.528925f);
        EXPECT_EQ(text(1004).toStdString(), " 20.00  ");

        const DesignState defaults;
        EXPECT_EQ(state_.turns, defaults.turns);
        EXPECT_EQ(state_.resistance, defaults.resistance);
        EXPECT_EQ(state_.voltage, defaults.voltage);
        EXPECT_EQ(state_.coreArea, defaults.coreArea);
        EXPECT_EQ(state_.inductance, defaults.inductance);
    }
}

TEST_F(ChokeWindowTest, ChokeOnlyInputsSurviveClosingAndReopening) {
    open();
    type(1005, "1500");
    type(1058, "0.5");
    type(1004, "25");
    QTest::mouseClick(window_->button(kCloseButton), Qt::LeftButton);
    window_.reset();

    open();
    EXPECT_EQ(text(1005).toStdString(), " 1500.00  ");
    EXPECT_EQ(text(1058).toStdString(), " 0.50  ");
    EXPECT_EQ(text(1067).toStdString(), " 200  ");  // 100 mm / 0.5 mm
    EXPECT_EQ(text(1004).toStdString(), " 20.00  ");
}

TEST_F(ChokeWindowTest, EnterAndEscapeNeitherCloseTheWindowNorPressAButton) {
    open();
    const std::array<QWidget*, 3> targets = {window_->edit(1004), window_->edit(1068),
                                             window_->button(kTransferButton)};
    for (QWidget* target : targets) {
        target->setFocus();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            EXPECT_TRUE(window_->isVisible()) << target->objectName().toStdString();
        }
    }
    EXPECT_EQ(state_.turns, 3000);  // no transfer
    EXPECT_EQ(text(1004).toStdString(), " 20.00  ");
}

TEST_F(ChokeWindowTest, TabVisitsTheInputsAndButtonsInTemplateOrder) {
    open();
    const int expected[] = {1005, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049,
                            1055, 1056, 1058, 1059, 1066, 1068, 2,    1075, 1004};
    ASSERT_TRUE(window_->edit(1004)->hasFocus());
    for (const int id : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window_->control(id)) << "expected " << id;
    }
}

TEST_F(ChokeWindowTest, OutputsAreReadOnly) {
    open();
    for (const int id : {1067, 1037, 1065, 1050, 1052, 1053, 1054}) {
        QLineEdit* edit = window_->edit(id);
        const QString shown = edit->text();
        edit->setFocus();
        QTest::keyClicks(edit, "9");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), shown) << id;
    }
}

TEST_F(ChokeWindowTest, ShownWindowIsModalWithoutMinimiseMaximiseOrDefaultButton) {
    open();
    EXPECT_TRUE(window_->isModal());
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Showing a dialog that has none makes the first auto-default button the default.
    for (const int id : {int{kTransferButton}, int{kCloseButton}}) {
        EXPECT_FALSE(window_->button(id)->isDefault()) << id;
    }
}

TEST_F(ChokeWindowTest, FiguresKeepTheirProportionsWhenFittedIntoTheirBoxes) {
    open();
    QList<QLabel*> figures;
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            figures.append(label);
        }
    }
    ASSERT_EQ(figures.size(), 2);
    for (const QLabel* figure : figures) {
        const QPixmap pixmap = figure->pixmap();
        const QSizeF shown = pixmap.deviceIndependentSize();
        EXPECT_LE(shown.width(), 168);
        EXPECT_LE(shown.height(), 170);
        EXPECT_NEAR(shown.width() / shown.height(), 168.0 / 170.0, 0.01);
        EXPECT_EQ(figure->size(), shown.toSize());
        EXPECT_EQ(pixmap.toImage().pixelColor(2, 2), QColor(Qt::cyan));
    }
}

// The choke window as the main window's button opens it: modal over the main window, which
// shows what the choke window transferred once it is active again.
class ChokeFromMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_.move(40, 40);
        ASSERT_TRUE(test::activate(&main_));
    }

    // Presses "Конструктивный расчет" and runs `inChoke` inside the choke window's modal run;
    // returns once that run has ended and the main window is active again.
    void openChoke(const std::function<void(Cchoke&)>& inChoke) {
        bool ran = false;
        test::onNextModal(
            [&](QWidget* modal) {
                auto* choke = qobject_cast<Cchoke*>(modal);
                ran = true;
                if (choke == nullptr) {
                    ADD_FAILURE() << "the choke window did not open";
                    if (modal != nullptr) {
                        modal->close();
                    }
                    return;
                }
                // A window shown over its owner counts as active while the owner is, so
                // qWaitForWindowActive would not wait for the choke window's own activation.
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == choke; }));
                inChoke(*choke);
                if (choke->isVisible()) {
                    QTest::mouseClick(choke->button(kCloseButton), Qt::LeftButton);
                }
            },
            &main_);
        QTest::mouseClick(main_.button(1041), Qt::LeftButton);
        ASSERT_TRUE(ran);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
    }

    std::string mainText(int id) const { return main_.edit(id)->text().toStdString(); }

    void expectMainResultsOfTheRecord() const {
        DesignState copy = state_;
        for (const ControlText& output : analyseFilter(copy)) {
            EXPECT_EQ(mainText(output.controlId), output.text) << "control " << output.controlId;
        }
    }

    DesignState state_;
    CKivetDlg main_{state_};
};

TEST_F(ChokeFromMainWindowTest, OpensCentredOverTheMainWindowAndTakesItsVoltageAndCoreSection) {
    // Low enough that the taller choke window fits on the screen when centred.
    main_.move(100, 100);
    QLineEdit* voltage = main_.edit(1005);
    voltage->setFocus();
    QTest::keyClick(voltage, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(voltage, "300");
    const QWidget& mainWindow = main_;
    openChoke([&](Cchoke& choke) {
        EXPECT_EQ(QApplication::activeModalWidget(), &choke);
        EXPECT_EQ(choke.parentWidget(), &mainWindow);
        const QPoint offset = choke.frameGeometry().center() - mainWindow.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2);
        EXPECT_EQ(choke.edit(1056)->text().toStdString(), " 300.00  ");
        EXPECT_EQ(choke.edit(1004)->text().toStdString(), " 20.00  ");
        EXPECT_EQ(choke.edit(1037)->text().toStdString(), " 2625  ");
    });
}

TEST_F(ChokeFromMainWindowTest, TransferThenCloseShowsTheChokeResultInTheMainAnalysis) {
    openChoke([&](Cchoke& choke) {
        QTest::mouseClick(choke.button(kTransferButton), Qt::LeftButton);
        // Nothing reaches the main window's fields while the choke window is open.
        EXPECT_EQ(mainText(1000), "3000   ");
    });
    EXPECT_EQ(mainText(1000), "2625   ");
    EXPECT_EQ(mainText(1003), " 175.97  ");
    EXPECT_EQ(mainText(1005), " 400.00  ");
    EXPECT_EQ(mainText(1004), " 20.00  ");
    EXPECT_EQ(mainText(1024), " 8.15  ");
    // The main window's refresh rounds what it shows back into the record.
    EXPECT_EQ(state_.turns, 2625);
    EXPECT_EQ(state_.resistance, 175.97f);
    EXPECT_EQ(state_.inductance, 8.15f);
    expectMainResultsOfTheRecord();
    EXPECT_NE(mainText(1035), " 330.00  ");  // the default design's Uo
}

TEST_F(ChokeFromMainWindowTest, ClosingWithoutTransferChangesNoMainInput) {
    const DesignState before = state_;
    QStringList shown;
    for (const int id : {1000, 1003, 1004, 1005, 1006, 1022, 1023, 1024, 1026}) {
        shown << main_.edit(id)->text();
    }
    openChoke([&](Cchoke& choke) {
        for (const int id : {1068, 1004, 1056, 1049}) {
            QLineEdit* edit = choke.edit(id);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, "7");
        }
    });
    QStringList after;
    for (const int id : {1000, 1003, 1004, 1005, 1006, 1022, 1023, 1024, 1026}) {
        after << main_.edit(id)->text();
    }
    EXPECT_EQ(after, shown);
    EXPECT_EQ(state_.turns, before.turns);
    EXPECT_EQ(state_.resistance, before.resistance);
    EXPECT_EQ(state_.voltage, before.voltage);
    EXPECT_EQ(state_.coreArea, before.coreArea);
    EXPECT_EQ(state_.inductance, before.inductance);
    // The choke-only inputs stay for the next opening; its copies of U and S do not.
    EXPECT_EQ(state_.layerCount, 7);
    EXPECT_EQ(state_.rectifierResistance, 7.0f);
    EXPECT_EQ(state_.chokeCoreArea, 20.0f);
    EXPECT_EQ(state_.chokeVoltage, 400.0f);
    openChoke([&](Cchoke& choke) {
        EXPECT_EQ(choke.edit(1068)->text().toStdString(), " 7  ");
        EXPECT_EQ(choke.edit(1049)->text().toStdString(), " 7.00  ");
    });
}

// Opening the window deactivates the main window first: its refresh rounds a typed U that no
// float holds (1e39 is stored as inf, shown as "inf" and read back as 0) before the choke window
// takes U over, so the choke window shows and holds what the main window holds.
TEST_F(ChokeFromMainWindowTest, TheMainRefreshOnOpeningComesBeforeTheChokeActivation) {
    QLineEdit* voltage = main_.edit(1005);
    voltage->setFocus();
    QTest::keyClick(voltage, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(voltage, "1e39");
    ASSERT_TRUE(std::isinf(state_.voltage));
    openChoke([&](Cchoke& choke) {
        EXPECT_EQ(choke.edit(1056)->text().toStdString(), " 0.00  ");
        EXPECT_EQ(state_.voltage, 0.0f);
        EXPECT_EQ(state_.chokeVoltage, 0.0f);
    });
    EXPECT_EQ(mainText(1005), " 0.00  ");
}

}  // namespace
}  // namespace kivet
