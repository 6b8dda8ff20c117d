// SPDX-License-Identifier: GPL-3.0-or-later
// How many refreshes each user action runs, and in which windows. Every refresh parses each
// input back into the record, so a value no field can show as a number (inf, nan) turns into
// another with every extra refresh and stays with a missing one; the tests put such values in
// the record so that both show. Runs headless here and under a virtual X server with no window
// manager (ctest refresh_sequence_xvfb and scripts/stress-nested-windows.sh).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "app/main_window_qt.h"
#include "choke/choke_inputs.h"
#include "choke/choke_window_qt.h"
#include "filter/main_inputs.h"
#include "project/project_commands_qt.h"
#include "project/project_file.h"
#include "refresh_log.h"
#include "resources/control_ids.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each question is a real modal window over the main window, which the window system activates
// and the test closes, as a user closes a file dialog; then the scripted answer is given.
class WindowedDialogs : public ProjectDialogs {
public:
    QString saveAnswer;
    QString openAnswer;
    int errors = 0;

    QString saveFileName(QWidget* owner) override { return ask(owner, saveAnswer); }
    QString openFileName(QWidget* owner) override { return ask(owner, openAnswer); }
    void showError(QWidget* owner, const QString&, const QString&) override {
        ++errors;
        ask(owner, {});
    }
    // The table's record holds values the fields round, so opening a design first asks what to
    // do with them: one more window over the main window, answered "discard".
    UnsavedChoice askToSave(QWidget* owner, const QString&) override {
        ++questions;
        ask(owner, {});
        return UnsavedChoice::Discard;
    }
    int questions = 0;

private:
    static QString ask(QWidget* owner, const QString& answer) {
        QDialog question(owner);
        question.resize(200, 100);
        test::onNextModal(
            [](QWidget* modal) {
                if (modal != nullptr) {
                    EXPECT_TRUE(QTest::qWaitFor([modal] { return modal->isActiveWindow(); }));
                    modal->close();
                }
            },
            owner);
        question.exec();
        return answer;
    }
};

enum class Closing { CloseButton, CaptionCloseBox, AltF4 };

class RefreshSequenceTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        main_.setProjectDialogs(&dialogs_);
        main_.move(40, 40);
        ASSERT_TRUE(test::activate(&main_));
        settle();
        log_.take();
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Lets every activation the window system still owes arrive, so that a late one would show.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return main_.isActiveWindow(); }));
        test::flushEvents();
    }

    // Presses "Конструктивный расчет", waits inside the choke window until it is active, runs
    // `inChoke` and closes the window the given way.
    void runChoke(Closing closing, const std::function<void(Cchoke&)>& inChoke = {}) {
        bool ran = false;
        test::onNextModal(
            [&](QWidget* modal) {
                auto* choke = qobject_cast<Cchoke*>(modal);
                ran = choke != nullptr;
                if (choke == nullptr) {
                    if (modal != nullptr) {
                        modal->close();
                    }
                    return;
                }
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == choke; }));
                test::flushEvents();
                if (inChoke) {
                    inChoke(*choke);
                }
                close(*choke, closing);
            },
            &main_);
        QTest::mouseClick(main_.button(kChokeDesignButton), Qt::LeftButton);
        EXPECT_TRUE(ran) << "the choke window did not open";
        settle();
    }

    static void close(Cchoke& choke, Closing closing) {
        switch (closing) {
            case Closing::CloseButton:
                QTest::mouseClick(choke.button(kCloseButton), Qt::LeftButton);
                break;
            case Closing::CaptionCloseBox:
                choke.close();  // what the close box sends
                break;
            case Closing::AltF4:
                QTest::keyClick(choke.edit(kLayerCountEdit), Qt::Key_F4, Qt::AltModifier);
                break;
        }
        if (choke.isVisible()) {
            ADD_FAILURE() << "the choke window did not close";
            choke.reject();
        }
    }

    void type(QLineEdit* field, const QString& keys) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
    }

    std::string mainText(int id) const { return main_.edit(id)->text().toStdString(); }

    QByteArray savedBytes(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray bytesOf(const DesignState& state) {
        const ProjectBytes image = encodeProject(state);
        return {reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())};
    }

    QTemporaryDir dir_;
    WindowedDialogs dialogs_;
    DesignState state_;
    CKivetDlg main_{state_};
    test::RefreshLog log_{main_};
};

struct Action {
    const char* name;
    std::function<void(RefreshSequenceTest&)> run;
    const char* refreshes;
    // What R, held as inf when the action starts, shows afterwards: "  inf  " after exactly one
    // refresh of the main window since it was put there.
    const char* resistanceShown;
    // The action activates a window of its own and then the one it left, which an X server with
    // no window manager does not do on request.
    bool switchesWindows = false;
};

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.name;
}

class RefreshSequenceTable : public RefreshSequenceTest,
                             public ::testing::WithParamInterface<Action> {};

// Opening the choke window deactivates the main window and activates the choke window; closing
// it, whichever way, deactivates the choke window and activates the main window again; a file
// dialog, an error box or the question about unsaved work deactivates and activates the main
// window; a loaded project is shown by one more refresh of the main window.
TEST_P(RefreshSequenceTable, EachUserActionRunsOneRefreshPerActivationChange) {
    const Action& action = GetParam();
    if (action.switchesWindows && QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        GTEST_SKIP() << "the window system does not switch windows on request";
    }
    // Values no field shows as a number, in both windows' inputs.
    state_.resistance = kInf;
    state_.inductance = kNaN;
    state_.permeability = kInf;
    state_.airGap = kNaN;
    action.run(*this);
    settle();
    EXPECT_EQ(log_.take(), action.refreshes);
    EXPECT_EQ(mainText(kResistanceEdit), action.resistanceShown);
}

std::function<void(RefreshSequenceTest&)> chokeWindow(Closing closing, bool transfer) {
    return [closing, transfer](RefreshSequenceTest& test) {
        test.runChoke(closing, [transfer](Cchoke& choke) {
            if (transfer) {
                QTest::mouseClick(choke.button(kTransferButton), Qt::LeftButton);
            }
        });
    };
}

// The user switches to another window and back to `window`: one deactivation, one activation.
void switchAwayAndBack(QWidget& window) {
    QWidget other;
    other.resize(100, 100);
    other.move(700, 40);
    EXPECT_TRUE(test::activate(&other));
    EXPECT_TRUE(test::activate(&window));
}

std::function<void(RefreshSequenceTest&)> mainSwitchedAwayAndBack() {
    return [](RefreshSequenceTest& test) { switchAwayAndBack(test.main_); };
}

std::function<void(RefreshSequenceTest&)> chokeSwitchedAwayAndBack() {
    return [](RefreshSequenceTest& test) {
        test.runChoke(Closing::CloseButton, [](Cchoke& choke) { switchAwayAndBack(choke); });
    };
}

// Presses a project button, the dialog answering with `answer` in the test's folder (nullptr:
// cancelled). A file to open holds R as inf.
std::function<void(RefreshSequenceTest&)> projectCommand(int button, const char* answer) {
    return [button, answer](RefreshSequenceTest& test) {
        const QString chosen = answer != nullptr ? test.path(answer) : QString();
        test.dialogs_.saveAnswer = chosen;
        test.dialogs_.openAnswer = chosen;
        if (button == kOpenProjectButton && answer != nullptr &&
            QString::fromUtf8(answer) == QStringLiteral("inf.mrv")) {
            DesignState design;
            design.resistance = kInf;
            QFile file(chosen);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(RefreshSequenceTest::bytesOf(design));
        }
        QTest::mouseClick(test.main_.button(button), Qt::LeftButton);
    };
}

// "Печать...", its dialog cancelled: a step nested in the main window like a file dialog.
std::function<void(RefreshSequenceTest&)> printDialogCancelled() {
    return [](RefreshSequenceTest& test) {
        test::onNextModal(
            [](QWidget* modal) {
                if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                    dialog->reject();
                } else if (modal != nullptr) {
                    modal->close();
                }
            },
            &test.main_);
        test.main_.OnPrint();
    };
}

std::string actionName(const ::testing::TestParamInfo<Action>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    UserActions, RefreshSequenceTable,
    ::testing::Values(
        Action{"ChokeClosedWithItsButton", chokeWindow(Closing::CloseButton, false),
               "main choke choke main", " 0.00  "},
        Action{"ChokeClosedWithTheCaptionCloseBox", chokeWindow(Closing::CaptionCloseBox, false),
               "main choke choke main", " 0.00  "},
        Action{"ChokeClosedWithAltF4", chokeWindow(Closing::AltF4, false), "main choke choke main",
               " 0.00  "},
        Action{"MainSwitchedAwayAndBack", mainSwitchedAwayAndBack(), "main main", " 0.00  ", true},
        Action{"ChokeSwitchedAwayAndBack", chokeSwitchedAwayAndBack(),
               "main choke choke choke choke main", " 0.00  ", true},
        Action{"TransferThenClose", chokeWindow(Closing::CloseButton, true),
               "main choke choke main", " 175.97  "},
        Action{"SaveProject", projectCommand(kSaveProjectButton, "saved.mrv"), "main main",
               " 0.00  "},
        Action{"OpenProject", projectCommand(kOpenProjectButton, "inf.mrv"),
               "main main main main main", "  inf  "},
        Action{"CancelTheSaveDialog", projectCommand(kSaveProjectButton, nullptr), "main main",
               " 0.00  "},
        Action{"CancelTheOpenDialog", projectCommand(kOpenProjectButton, nullptr),
               "main main main main", " 0.00  "},
        Action{"OpenAMissingFile", projectCommand(kOpenProjectButton, "missing.mrv"),
               "main main main main main main", " 0.00  "},
        Action{"CancelThePrintDialog", printDialogCancelled(), "main main", " 0.00  "}),
    actionName);

// The toolkit's own file dialog, cancelled: it takes the activation and gives it back.
TEST_F(RefreshSequenceTest, CancellingTheToolkitsFileDialogRefreshesOnOpeningAndOnClosing) {
    main_.setProjectDialogs(nullptr);
    for (const int button : {kSaveProjectButton, kOpenProjectButton}) {
        test::onNextModal(
            [](QWidget* modal) {
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }));
                    dialog->reject();
                } else if (modal != nullptr) {
                    modal->close();
                }
            },
            &main_);
        main_.button(button)->click();
        settle();
        EXPECT_EQ(log_.take(), "main main") << button;
    }
}

// The choke window closed before the window system has activated it: its closing refresh still
// rounds the typed insulation and resets the untransferred S and Uef, and a save right after
// writes that record.
TEST_F(RefreshSequenceTest, ClosingTheChokeWindowBeforeItsActivationStillRefreshesIt) {
    bool activeWhenClosed = true;
    log_.onNextChokeShown([&](Cchoke& choke) {
        activeWhenClosed = choke.isActiveWindow();
        type(choke.edit(kInterlayerInsulationEdit), QStringLiteral("0.123"));
        type(choke.edit(kChokeCoreAreaEdit), QStringLiteral("25"));
        type(choke.edit(kChokeVoltageEdit), QStringLiteral("300"));
        QTest::mouseClick(choke.button(kCloseButton), Qt::LeftButton);
    });
    dialogs_.saveAnswer = path("closed.mrv");
    QTest::mouseClick(main_.button(kChokeDesignButton), Qt::LeftButton);
    QTest::mouseClick(main_.button(kSaveProjectButton), Qt::LeftButton);
    ASSERT_FALSE(activeWhenClosed) << "the activation came before the window closed";

    EXPECT_EQ(state_.interlayerInsulation, 0.12f);
    EXPECT_EQ(state_.chokeCoreArea, 20.0f);
    EXPECT_EQ(state_.chokeVoltage, 400.0f);
    EXPECT_EQ(savedBytes("closed.mrv"), bytesOf(state_));
    settle();
    EXPECT_EQ(log_.take(), "main choke choke main main main");
}

// U typed as 1e39 is stored as inf. The main window's deactivation writes "  inf  " and reads
// it back as 0, which the choke window takes over; the main window shows 0.00 only at its next
// refresh, when the choke window has closed.
TEST_F(RefreshSequenceTest, WhileTheChokeWindowIsOpenTheMainWindowShowsItsLastRefresh) {
    type(main_.edit(kVoltageEdit), QStringLiteral("1e39"));
    ASSERT_TRUE(std::isinf(state_.voltage));
    runChoke(Closing::CloseButton, [this](Cchoke& choke) {
        EXPECT_EQ(mainText(kVoltageEdit), "  inf  ");
        EXPECT_EQ(choke.edit(kChokeVoltageEdit)->text().toStdString(), " 0.00  ");
        EXPECT_EQ(state_.chokeVoltage, 0.0f);
    });
    EXPECT_EQ(mainText(kVoltageEdit), " 0.00  ");
}

// A wire diameter of 0 gives an infinite resistance, which the transfer carries into R; the one
// refresh of the main window as the choke window closes shows it as inf.
TEST_F(RefreshSequenceTest, AnInfiniteTransferredResistanceShowsAsInfAfterClosing) {
    runChoke(Closing::CloseButton, [this](Cchoke& choke) {
        type(choke.edit(kWireDiameterEdit), QStringLiteral("0"));
        QTest::mouseClick(choke.button(kTransferButton), Qt::LeftButton);
    });
    EXPECT_EQ(mainText(kResistanceEdit), "  inf  ");
    EXPECT_EQ(state_.resistance, 0.0f);  // what the refresh read back
}

// Choke inputs the record holds as inf and nan (a loaded project can) show as such when the
// window opens: its activation refresh runs once.
TEST_F(RefreshSequenceTest, ChokeInputsHeldAsInfAndNanShowSoWhenTheWindowOpens) {
    state_.permeability = kInf;
    state_.airGap = kNaN;
    runChoke(Closing::CloseButton, [](Cchoke& choke) {
        EXPECT_EQ(choke.edit(kPermeabilityEdit)->text().toStdString(), "  inf  ");
        EXPECT_EQ(choke.edit(kAirGapEdit)->text().toStdString(), "  nan  ");
    });
}

// A project holding NaN in R (offset 4) shows it as nan: the main window refreshes once after
// the load.
TEST_F(RefreshSequenceTest, AProjectWithNanInResistanceShowsNan) {
    DesignState design;
    design.resistance = kNaN;
    QFile file(path("nan.mrv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytesOf(design));
    file.close();
    dialogs_.openAnswer = path("nan.mrv");
    QTest::mouseClick(main_.button(kOpenProjectButton), Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs_.errors, 0);
    EXPECT_EQ(mainText(kResistanceEdit), "  nan  ");
    EXPECT_EQ(log_.take(), "main main main");
}

}  // namespace
}  // namespace kivet
