// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing the choke window many times over, each time typing, transferring and saving
// right after the window has closed, or closing it before its activation has arrived. Meant to
// run on a real X server with no window manager while other processes keep the CPU busy
// (scripts/stress-nested-windows.sh), where activations arrive late or not at all: the saved bytes
// must always be those of the refreshed record, and each window refreshes once per change of its
// activation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>

#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "project/project_commands_qt.h"
#include "project/project_file.h"
#include "refresh_log.h"
#include "resources/control_ids.h"
#include "state/edit_cycle.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

class SaveTo : public ProjectDialogs {
public:
    explicit SaveTo(QString path) : path_(std::move(path)) {}
    QString saveFileName(QWidget*) override { return path_; }
    QString openFileName(QWidget*) override { return {}; }
    void showError(QWidget*, const QString&, const QString& message) override {
        ADD_FAILURE() << message.toStdString();
    }

private:
    QString path_;
};

// What the windows do to the record, with the widgets taken away: every refresh writes the
// field's text and reads it straight back.
void mainRefresh(DesignState& state) {
    refreshInputs(
        state, kMainInputs, [](const InputField&, const std::string& text) { return text; },
        [&state] { analyseFilter(state); });
    analyseFilter(state);
}

void chokeRefresh(DesignState& state) {
    copyMainValuesIntoChoke(state);
    refreshInputs(
        state, kChokeInputs, [](const InputField&, const std::string& text) { return text; },
        [&state] { computeChokeDesign(state); });
    computeChokeDesign(state);
}

void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// The refreshes of one round: opening the choke window (the main window's deactivation, the
// choke window's activation), closing it (its deactivation, the main window's activation), then
// the save dialog's deactivation and activation of the main window.
constexpr const char* kRoundRefreshes = "main choke choke main main main";

bool savedAsModel(const QString& path, const DesignState& model) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const ProjectBytes expected = encodeProject(model);
    return file.readAll() == QByteArray(reinterpret_cast<const char*>(expected.data()),
                                        static_cast<qsizetype>(expected.size()));
}

int iterations() {
    const int count = qEnvironmentVariableIntValue("KIVET_STRESS_ITERATIONS");
    return count > 0 ? count : 300;
}

// The main window with a save dialog that answers a file of a scratch folder, shown, its
// showing refresh taken, and the model of the record starting from what it holds.
class NestedWindowsStress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.setProjectDialogs(&dialogs);
        window.move(40, 40);
        ASSERT_TRUE(test::activate(&window));
        log.take();  // the refresh that showing ran
        model = state;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.mrv"));
    SaveTo dialogs{path};
    DesignState state;
    CKivetDlg window{state};
    test::RefreshLog log{window};
    DesignState model;
};

TEST_F(NestedWindowsStress, EverySaveAfterClosingTheChokeWindowHoldsTheRefreshedRecord) {
    const int count = iterations();
    int wrong = 0;
    for (int i = 0; i < count && wrong < 5; ++i) {
        // Digits that a refresh rounds away, so that a missed refresh shows in the bytes.
        const QString voltage = QStringLiteral("%1.1234").arg(300 + i % 150);
        const QString layers = QStringLiteral("%1.7").arg(1 + i % 40);
        typeInto(window.edit(kVoltageEdit), voltage);
        storeInputText(model, *findMainInput(kVoltageEdit), voltage.toStdString());
        analyseFilter(model);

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
                typeInto(choke->edit(kLayerCountEdit), layers);
                QTest::mouseClick(choke->button(kTransferButton), Qt::LeftButton);
                QTest::mouseClick(choke->button(kCloseButton), Qt::LeftButton);
            },
            &window);
        QTest::mouseClick(window.button(kChokeDesignButton), Qt::LeftButton);
        ASSERT_TRUE(ran) << "iteration " << i << ": the choke window did not open";
        // Saved at once, before any activation the window system may still deliver.
        window.button(kSaveProjectButton)->click();

        mainRefresh(model);  // opening the choke window deactivates the main window
        chokeRefresh(model);
        storeInputText(model, *findChokeInput(kLayerCountEdit), layers.toStdString());
        computeChokeDesign(model);
        transferChokeResult(model);
        chokeRefresh(model);  // closing
        mainRefresh(model);   // the main window active again, then the file dialog's refresh

        if (!savedAsModel(path, model)) {
            ++wrong;
            ADD_FAILURE() << "iteration " << i << ": the saved project is not the refreshed record";
            model = state;  // go on from what the windows hold
        }
        const std::string refreshes = log.take();
        if (refreshes != kRoundRefreshes) {
            ++wrong;
            ADD_FAILURE() << "iteration " << i << ": refreshes " << refreshes;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The choke window closed from the first turn of its own event loop, before the window system's
// activation of it is delivered, after typing digits the closing refresh rounds away and S and U
// that it resets; then saved at once.
TEST_F(NestedWindowsStress,
       ClosingTheChokeWindowBeforeItsActivationThenSavingWritesTheRoundedRecord) {
    const int count = iterations();
    int wrong = 0;
    int closedBeforeActivation = 0;
    for (int i = 0; i < count && wrong < 5; ++i) {
        const QString insulation = QStringLiteral("0.%1").arg(101 + i % 800);
        const QString coreArea = QStringLiteral("%1.456").arg(10 + i % 30);
        const QString voltage = QStringLiteral("%1.789").arg(200 + i % 200);
        bool ran = false;
        log.onNextChokeShown([&](Cchoke& choke) {
            ran = true;
            closedBeforeActivation += choke.isActiveWindow() ? 0 : 1;
            typeInto(choke.edit(kInterlayerInsulationEdit), insulation);
            typeInto(choke.edit(kChokeCoreAreaEdit), coreArea);
            typeInto(choke.edit(kChokeVoltageEdit), voltage);
            QTest::mouseClick(choke.button(kCloseButton), Qt::LeftButton);
        });
        QTest::mouseClick(window.button(kChokeDesignButton), Qt::LeftButton);
        ASSERT_TRUE(ran) << "iteration " << i << ": the choke window did not open";
        window.button(kSaveProjectButton)->click();

        mainRefresh(model);  // opening
        chokeRefresh(model);
        storeInputText(model, *findChokeInput(kInterlayerInsulationEdit), insulation.toStdString());
        storeInputText(model, *findChokeInput(kChokeCoreAreaEdit), coreArea.toStdString());
        storeInputText(model, *findChokeInput(kChokeVoltageEdit), voltage.toStdString());
        computeChokeDesign(model);
        chokeRefresh(model);  // closing
        mainRefresh(model);

        if (!savedAsModel(path, model)) {
            ++wrong;
            ADD_FAILURE() << "iteration " << i << ": the saved project is not the refreshed record";
            model = state;
        }
        const std::string refreshes = log.take();
        if (refreshes != kRoundRefreshes) {
            ++wrong;
            ADD_FAILURE() << "iteration " << i << ": refreshes " << refreshes;
        }
    }
    EXPECT_EQ(wrong, 0);
    // How often the window system had activated the window all the same; the test holds either
    // way, but a run where it always had would not have tried the case.
    std::printf("closed before its activation in %d of %d rounds\n", closedBeforeActivation, count);
    EXPECT_GT(closedBeforeActivation, 0);
}

}  // namespace
}  // namespace kivet
