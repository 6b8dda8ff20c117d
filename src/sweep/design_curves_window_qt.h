// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "state/design_state.h"
#include "sweep/curves_settings.h"
#include "sweep/design_sweep.h"
#include "ui/chart_view_qt.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kivet {

// The design curves: one input stepped over a range, and the chosen results of every step
// plotted against it, each on a vertical axis of its own, with the current design marked. It
// reads the record and never writes it, and redraws whenever a calculating window announces a
// change of the record. Non-modal: the user keeps typing in the window that opened it.
class DesignCurvesWindow : public QDialog {
    Q_OBJECT
public:
    DesignCurvesWindow(const DesignState& record, CurvesSubject subject, QWidget* owner);
    ~DesignCurvesWindow() override;

    CurvesSubject subject() const { return subject_; }

    // Chooses the swept input by its control id and sets the default range around its value
    // (defaultSweepRange). An id the window does not sweep is ignored.
    void selectInput(int controlId);
    int selectedInput() const;
    // The default range around the input's current value, as selectInput sets it.
    void setDefaultRange();
    // Plots the result (an index into the subject's results) or takes it off the plot.
    void showResult(int result, bool shown);

    // Shows the design's settings and keeps them up to date as the user changes them, calling
    // `changed` after each change (design_curves_settings_qt.cpp).
    void useSettings(CurvesSettings& settings, std::function<void()> changed);

    // Sweeps and redraws now; otherwise a change redraws once the event loop is next idle.
    void redraw();
    // How often the plot has been redrawn: a burst of changes is drawn once.
    int redrawCount() const { return redrawCount_; }

    // What the last redraw plotted: per shown result its curve, marker included; empty while the
    // range is invalid. The range's fault in words; empty for a valid range.
    const std::vector<ChartCurve>& curves() const { return curves_; }
    const std::vector<ChartBand>& bands() const { return bands_; }
    QString rangeMessage() const;

    // The table of the last sweep as the CSV export writes it; empty while the range is invalid.
    std::string csv() const;
    bool exportCsv(const QString& path) const;
    bool exportPng(const QString& path);
    bool exportSvg(const QString& path);

    // The export buttons ask for a file name through this; by default the toolkit's save dialog.
    // It gets the dialog's caption and its filter, and returns the chosen path or an empty
    // string. A name without an extension gets the format's.
    using SavePathAsker =
        std::function<QString(QWidget* owner, const QString& caption, const QString& filter)>;
    void setSavePathAsker(SavePathAsker asker);

    QComboBox* inputBox() const { return inputBox_; }
    QLineEdit* fromEdit() const { return fromEdit_; }
    QLineEdit* toEdit() const { return toEdit_; }
    QLineEdit* pointsEdit() const { return pointsEdit_; }
    QCheckBox* logarithmicBox() const { return logarithmicBox_; }
    QCheckBox* resultBox(int result) const;
    QPushButton* defaultRangeButton() const { return defaultRangeButton_; }
    QPushButton* resetViewButton() const { return resetViewButton_; }
    QPushButton* pngButton() const { return pngButton_; }
    QPushButton* svgButton() const { return svgButton_; }
    QPushButton* csvButton() const { return csvButton_; }
    QLabel* messageLabel() const { return messageLabel_; }
    ChartView* chart() const { return chart_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::span<const SweepQuantity> inputs() const;
    std::span<const SweepQuantity> results() const;
    void scheduleRedraw();
    SweepRange typedRange() const;
    void plotFilter(const SweepRange& range, const SweepQuantity& input);
    void plotChoke(const SweepRange& range, const SweepQuantity& input);
    void exportWith(const QString& caption, const QString& filter,
                    const std::function<bool(const QString&)>& write);

    const DesignState& record_;
    CurvesSubject subject_;
    FilterSweep filterSweep_;
    ChokeSweep chokeSweep_;
    std::vector<ChartCurve> curves_;
    std::vector<ChartBand> bands_;
    SweepRangeError rangeError_ = SweepRangeError::None;
    int redrawCount_ = 0;
    // Set while the window is hidden and the record has changed: it redraws when shown again.
    bool stale_ = false;
    // The horizontal axis of the last redraw and the view the user had zoomed to, kept across
    // redraws of the same range so that typing in another window does not undo a zoom.
    QString plottedAxis_;
    SweepRange plottedRange_;
    std::pair<double, double> fittedView_;
    SavePathAsker askSavePath_;

    QComboBox* inputBox_;
    QLineEdit* fromEdit_;
    QLineEdit* toEdit_;
    QLineEdit* pointsEdit_;
    QCheckBox* logarithmicBox_;
    std::vector<QCheckBox*> resultBoxes_;
    QPushButton* defaultRangeButton_;
    QPushButton* resetViewButton_;
    QPushButton* pngButton_;
    QPushButton* svgButton_;
    QPushButton* csvButton_;
    QLabel* messageLabel_;
    ChartView* chart_;
    QTimer* redrawTimer_;

    void storeSettings();
    CurvesSettings* settings_ = nullptr;
    std::function<void()> settingsChanged_;
    bool applyingSettings_ = false;
};

}  // namespace kivet
