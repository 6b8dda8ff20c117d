// SPDX-License-Identifier: GPL-3.0-or-later
// The design curves window's part in the design's settings, apart from its layout and plotting.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "sweep/design_curves_window_qt.h"

namespace kivet {

// Ties the window's controls to a settings object that the caller owns and must keep alive while
// the window can store into it. useSettings copies the settings into the controls and, on its
// first call, connects their signals to storeSettings, which copies the controls back and then
// reports the change. The `applyingSettings_` flag keeps the first copy from triggering the
// second.
void DesignCurvesWindow::useSettings(CurvesSettings& settings, std::function<void()> changed) {
    // Must be read before `settings_` is set; connecting again on a later call would store and
    // report each edit repeatedly.
    const bool connectOnce = settings_ == nullptr;
    settings_ = &settings;
    settingsChanged_ = std::move(changed);
    // A design whose curves were never chosen keeps the window's own defaults, so that opening
    // the window is no change of the design.
    const int index = settings.input != 0 ? inputBox_->findData(settings.input) : -1;
    // An id the box does not hold also gives -1, and then the controls stay as they are.
    if (index >= 0) {
        // setChecked emits toggled, which on a later call would run storeSettings halfway through
        // and overwrite settings not yet applied.
        applyingSettings_ = true;
        inputBox_->setCurrentIndex(index);
        fromEdit_->setText(QString::fromStdString(settings.from));
        toEdit_->setText(QString::fromStdString(settings.to));
        pointsEdit_->setText(QString::fromStdString(settings.points));
        logarithmicBox_->setChecked(settings.logarithmic);
        for (std::size_t i = 0; i < resultBoxes_.size(); ++i) {
            const bool shown = std::find(settings.results.begin(), settings.results.end(),
                                         static_cast<int>(i)) != settings.results.end();
            resultBoxes_[i]->setChecked(shown);
        }
        applyingSettings_ = false;
        scheduleRedraw();
    }
    if (!connectOnce) {
        return;
    }
    connect(inputBox_, &QComboBox::activated, this, [this] { storeSettings(); });
    for (QLineEdit* edit : {fromEdit_, toEdit_, pointsEdit_}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { storeSettings(); });
    }
    connect(logarithmicBox_, &QCheckBox::toggled, this, [this] { storeSettings(); });
    // Text set by code does not emit textEdited, so the button needs its own connection.
    connect(defaultRangeButton_, &QPushButton::clicked, this, [this] { storeSettings(); });
    for (QCheckBox* box : resultBoxes_) {
        connect(box, &QCheckBox::toggled, this, [this] { storeSettings(); });
    }
}

void DesignCurvesWindow::storeSettings() {
    if (settings_ == nullptr || applyingSettings_) {
        return;
    }
    settings_->input = selectedInput();
    settings_->from = fromEdit_->text().toStdString();
    settings_->to = toEdit_->text().toStdString();
    settings_->points = pointsEdit_->text().toStdString();
    settings_->logarithmic = logarithmicBox_->isChecked();
    // Rebuilding from the boxes in index order keeps the list ascending and free of duplicates.
    settings_->results.clear();
    for (std::size_t i = 0; i < resultBoxes_.size(); ++i) {
        if (resultBoxes_[i]->isChecked()) {
            settings_->results.push_back(static_cast<int>(i));
        }
    }
    if (settingsChanged_) {
        settingsChanged_();
    }
}

}  // namespace kivet
