// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "supply/supply_circuit.h"
#include "sweep/chain_sweep.h"
#include "ui/chart_view_qt.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace kivet {

// Design curves of a supply's chain: one of its values (an element's, the half-winding's, a
// load's current) stepped over a range, and the chosen results of every node, element and of the
// supply plotted against it, the current design marked. A panel for a window that owns the
// circuit: it reads what setCircuit hands it and redraws once the event loop is next idle (the
// same circuit handed again costs nothing). The input and the results are kept by their stable
// names (chainInputKey, chainResultKey) across circuits and renames, so editing the chain leaves
// the choice as it was where it still means something; the nodes are shown by the builder's
// names.
class SupplyCurvesPanel : public QWidget {
    Q_OBJECT
public:
    explicit SupplyCurvesPanel(QWidget* parent = nullptr);
    ~SupplyCurvesPanel() override;

    void setCircuit(const SupplyCircuit& circuit);
    // The builder's names of the nodes, by id, shown in the lists, the legend, the axis and the
    // table's header in place of the ids (a load's current by its node's name); a rename
    // relabels what is drawn without sweeping again.
    void setNodeLabels(const std::map<std::string, std::string>& labels);
    // The window's own analysis options (the loads' harmonic frequency, which the swing is
    // read at); the analysis' defaults until then.
    void setAnalysisOptions(const AnalysisOptions& options);
    // Sweeps and redraws now.
    void redraw();
    int redrawCount() const { return redrawCount_; }

    // Chooses the swept input by its key and sets the default range around its value; a key the
    // circuit does not have is ignored.
    void selectInput(const QString& key);
    QString selectedInput() const;
    // A quarter to four times the input's value, logarithmic; from 0 for an input holding 0.
    void setDefaultRange();
    // Plots a result (by its key) or takes it off the plot.
    void showResult(const QString& key, bool shown);
    std::vector<QString> shownResults() const { return shownResults_; }

    const ChainSweep& sweep() const { return sweep_; }
    const std::vector<ChartCurve>& curves() const { return curves_; }
    // Why nothing is plotted, in words; empty while something is.
    QString message() const;

    // The table of the curves, headed as the legend names them.
    std::string csv() const;
    bool exportCsv(const QString& path) const;
    using SavePathAsker =
        std::function<QString(QWidget* owner, const QString& caption, const QString& filter)>;
    void setSavePathAsker(SavePathAsker asker);

    QComboBox* inputBox() const { return inputBox_; }
    QLineEdit* fromEdit() const { return fromEdit_; }
    QLineEdit* toEdit() const { return toEdit_; }
    QLineEdit* pointsEdit() const { return pointsEdit_; }
    QCheckBox* logarithmicBox() const { return logarithmicBox_; }
    QListWidget* resultList() const { return resultList_; }
    QPushButton* defaultRangeButton() const { return defaultRangeButton_; }
    QPushButton* csvButton() const { return csvButton_; }
    QLabel* messageLabel() const { return messageLabel_; }
    ChartView* chart() const { return chart_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRedraw();
    void fillChoices();
    // What the lists, the legend and the axis call a result and an input.
    QString resultTitle(const ChainResultRef& result) const;
    QString inputTitle(const ChainInput& input) const;
    std::string loadSymbol(const std::string& load) const;
    // The drawn curves, the axis and the lists named again after a rename.
    void relabel();
    SweepRange typedRange() const;
    std::vector<ChainResultRef> chosenResults() const;
    QString problemText(const ChainSweepProblem& problem) const;

    SupplyCircuit circuit_;
    AnalysisOptions options_;
    bool hasCircuit_ = false;
    std::map<std::string, std::string> labels_;
    ChainSweep sweep_;
    std::vector<ChartCurve> curves_;
    QString inputKey_;
    QString plottedAxis_;
    std::vector<QString> shownResults_;
    // What the input box and the result list hold now: keys (and the inputs' titles).
    QStringList listedInputs_;
    QStringList listedResults_;
    int redrawCount_ = 0;
    // Set while the panel is hidden (another tab of its window) and the circuit has changed: it
    // redraws when shown again rather than on every edit nobody sees.
    bool stale_ = false;
    bool filling_ = false;
    SavePathAsker askSavePath_;

    QComboBox* inputBox_;
    QLineEdit* fromEdit_;
    QLineEdit* toEdit_;
    QLineEdit* pointsEdit_;
    QCheckBox* logarithmicBox_;
    QListWidget* resultList_;
    QPushButton* defaultRangeButton_;
    QPushButton* resetViewButton_;
    QPushButton* csvButton_;
    QLabel* messageLabel_;
    ChartView* chart_;
    QTimer* redrawTimer_;
};

}  // namespace kivet
