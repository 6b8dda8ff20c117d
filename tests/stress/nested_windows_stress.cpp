// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and closing the choke window many times over, each time typing, transferring and saving
// right after the window has closed. Meant to run on a real X server with no window manager while
// other processes keep the CPU busy (scripts/stress-nested-windows.sh), where activations arrive
// late or not at all: the saved bytes must always be those of the refreshed record.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "project/project_commands_qt.h"
#include "project/project_file.h"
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

int iterations() {
    const int count = qEnvironmentVariableIntValue("KIVET_STRESS_ITERATIONS");
    return count > 0 ? count : 300;
}

TEST(NestedWindowsStress, EverySaveAfterClosingTheChokeWindowHoldsTheRefreshedRecord) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("design.mrv"));
    SaveTo dialogs(path);

    DesignState state;
    CKivetDlg window(state);
    window.setProjectDialogs(&dialogs);
    window.move(40, 40);
    ASSERT_TRUE(test::activate(&window));
    DesignState model = state;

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

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        const ProjectBytes expected = encodeProject(model);
        if (saved != QByteArray(reinterpret_cast<const char*>(expected.data()),
                                static_cast<qsizetype>(expected.size()))) {
            ++wrong;
            ADD_FAILURE() << "iteration " << i << ": the saved project is not the refreshed record";
            model = state;  // go on from what the windows hold
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace kivet
