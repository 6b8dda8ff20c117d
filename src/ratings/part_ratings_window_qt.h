// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "ratings/preset_library_qt.h"
#include "ratings/rating_check.h"
#include "ratings/ratings_design.h"
#include "simulation/simulation_runner_qt.h"
#include "state/design_state.h"
#include "supply/simulation_texts.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableWidget;

namespace kivet {

// "Элементы и их допустимые значения": the ratings of the parts from their datasheets, offered
// from the presets with their sources, the rectifier model the simulation uses, and a table of
// every stress against its rating with the margin and a verdict. Reads the record and never
// writes it; the ratings and the rectifier model are written to `design`. Non-modal.
class PartRatingsWindow : public QDialog {
    Q_OBJECT
public:
    // «Смоделировать» asks `runner` for its runs, and the window takes the stresses of every
    // sequence the runner ends, whoever asked for it. Without a runner the window makes one of
    // its own that simulates with `design`'s model.
    PartRatingsWindow(const DesignState& record, RatingsDesign& design, QWidget* owner,
                      SimulationRunner* runner = nullptr);
    ~PartRatingsWindow() override;

    // Shows the ratings and the rectifier model `design` holds now, after a project file has
    // replaced them.
    void showDesign();

    // Takes the stresses of a simulation, as if this window had run it. They are dropped when
    // the record's inputs, the model or the transformer's values change.
    void setSimulatedStresses(const SimulationStresses& measured);
    bool hasSimulation() const { return simulated_.has_value(); }
    bool simulationRunning() const;
    SimulationRunner* runner() const { return runner_; }

    const RatingReport& report() const { return report_; }
    // The table's row of a stress line, or -1.
    int rowOf(StressId stress, StressSource source) const;

    QLineEdit* ratingEdit(RatingId id) const { return ratingEdits_[index(id)]; }
    QPushButton* takeButton(RatingId id) const { return takeButtons_[index(id)]; }
    QLabel* presetValueLabel(RatingId id) const { return presetValues_[index(id)]; }
    QComboBox* presetBox() const { return presetBox_; }
    QLabel* presetInfoLabel() const { return presetInfo_; }
    QPushButton* takeAllButton() const { return takeAllButton_; }
    QRadioButton* modelButton(RectifierModelKind kind) const;
    QLineEdit* dropVoltageEdit() const { return dropVoltageEdit_; }
    QLineEdit* dropCurrentEdit() const { return dropCurrentEdit_; }
    QLineEdit* shareEdit() const { return shareEdit_; }
    QPushButton* simulateButton() const { return simulateButton_; }
    QTableWidget* table() const { return table_; }
    QLabel* summaryLabel() const { return summary_; }
    QLabel* errorsLabel() const { return errors_; }
    QLabel* modelLabel() const { return modelInfo_; }
    QLabel* splitLabel() const { return splitInfo_; }
    QLabel* dropLabel() const { return dropInfo_; }
    QLabel* simulationStatus() const { return status_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static std::size_t index(RatingId id) { return static_cast<std::size_t>(id); }
    void fitOnScreen();
    void buildLayout();
    QWidget* buildRatingsPane();
    QWidget* buildModelPane();
    void ratingEdited(RatingId id);
    void modelEdited();
    void showModel(const RectifierModel& model);
    void presetChosen();
    void takePreset(RatingId id);
    void takeModelPreset();
    void recordChanged();
    void dropSimulation();
    void startSimulation();
    void stressesMeasured(const SimulationStresses& measured);
    void updateModelInfo();
    void updateTable();
    const RectifierPreset* chosenPreset() const;
    static QString capacitorInputLimits(const RectifierPreset& preset);

    const DesignState& record_;
    RatingsDesign& design_;
    PresetLibrary library_;

    QComboBox* presetBox_ = nullptr;
    QLabel* presetInfo_ = nullptr;
    std::array<QLineEdit*, kRatingCount> ratingEdits_{};
    std::array<QLabel*, kRatingCount> presetValues_{};
    std::array<QPushButton*, kRatingCount> takeButtons_{};
    QPushButton* takeAllButton_ = nullptr;
    QLabel* errors_ = nullptr;

    QButtonGroup* modelGroup_ = nullptr;
    QLineEdit* dropVoltageEdit_ = nullptr;
    QLineEdit* dropCurrentEdit_ = nullptr;
    QLineEdit* saturationEdit_ = nullptr;
    QLineEdit* emissionEdit_ = nullptr;
    QLineEdit* ohmicEdit_ = nullptr;
    QComboBox* modelPresetBox_ = nullptr;
    QPushButton* takeModelButton_ = nullptr;
    QLabel* splitInfo_ = nullptr;
    QLineEdit* shareEdit_ = nullptr;
    QLabel* modelInfo_ = nullptr;

    QSplitter* splitter_ = nullptr;
    QPushButton* simulateButton_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* dropInfo_ = nullptr;

    // While showDesign sets the preset box, which must not write the design's preset.
    bool showingDesign_ = false;
    bool placed_ = false;
    RatingReport report_;
    // The stresses of the last simulation, with the inputs and the model it ran with.
    std::optional<SimulationStresses> simulated_;
    SimulationRunner* runner_ = nullptr;
    bool asked_ = false;  // the runs going on are this window's
};

}  // namespace kivet
