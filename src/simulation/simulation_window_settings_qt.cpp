// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation window's part in the design's settings, apart from its layout and its runs.
#include <QCheckBox>
#include <QLineEdit>

#include "simulation/simulation_window_qt.h"

namespace kivet {

// Ties the four input widgets to one settings object in both directions: useSettings() fills the
// widgets from it, and each later user change makes storeSettings() write all four values back and
// then call `changed`. Only the address is kept, so the object must outlive its use here.
void SimulationWindow::useSettings(SimulationSettings& settings, std::function<void()> changed) {
    // Null only on the first call; connecting again for another design would store every change
    // twice.
    const bool connectOnce = settings_ == nullptr;
    settings_ = &settings;
    settingsChanged_ = std::move(changed);
    // setChecked() emits toggled: on a later call, line by line filling would otherwise store the
    // old noLoadBox_ state over settings.noLoadRun before it is read.
    applyingSettings_ = true;
    if (!settings.frequency.empty()) {
        userFrequency_ = QString::fromStdString(settings.frequency);
    }
    dangerousBox_->setChecked(settings.dangerousFrequency);
    limitEdit_->setText(QString::fromStdString(settings.timeLimit));
    noLoadBox_->setChecked(settings.noLoadRun);
    updateFrequency();
    applyingSettings_ = false;
    if (!connectOnce) {
        return;
    }
    connect(dangerousBox_, &QCheckBox::toggled, this, [this] { storeSettings(); });
    connect(noLoadBox_, &QCheckBox::toggled, this, [this] { storeSettings(); });
    connect(frequencyEdit_, &QLineEdit::textEdited, this, [this] { storeSettings(); });
    connect(limitEdit_, &QLineEdit::textEdited, this, [this] { storeSettings(); });
}

void SimulationWindow::storeSettings() {
    if (settings_ == nullptr || applyingSettings_) {
        return;
    }
    settings_->dangerousFrequency = dangerousBox_->isChecked();
    // Comes from userFrequency_, not the field's text, so an edit must have reached userFrequency_
    // before this slot runs; Qt calls slots in connection order.
    settings_->frequency = userFrequency_.toStdString();
    settings_->timeLimit = limitEdit_->text().toStdString();
    settings_->noLoadRun = noLoadBox_->isChecked();
    if (settingsChanged_) {
        settingsChanged_();
    }
}

}  // namespace kivet
