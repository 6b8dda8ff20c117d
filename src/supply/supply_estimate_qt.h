// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "supply/circuit_analysis.h"
#include "supply/supply_design.h"

class QLabel;
class QTableWidget;

namespace kivet {

// A value as the window's fields and lists show it: the fewest significant digits (at most ten)
// that give it back to within a float's precision, so that a value the record holds as a float
// (1600 uF) shows as typed rather than as its binary neighbour.
QString supplyValueText(double value);

// The words of a supply's typed problem and of the estimate's warnings, in the current language.
QString supplyProblemText(const SupplyProblem& problem);
QString analysisWarningText(const AnalysisWarning& warning, const SupplyDesign& design);

// The estimate of a supply, as the power supply window shows it: a table per node (DC, ripple,
// current, output impedance peak, the swing of its load's harmonic with the 5 % warning), the
// stresses of every element, the rectifier's figures, the critical inductance of a choke input
// and the resonances; the seed's numbers in the main window's formats. Labelled an estimate that
// the simulation confirms.
class SupplyEstimateView : public QWidget {
    Q_OBJECT
public:
    explicit SupplyEstimateView(QWidget* parent);

    void showEstimate(const SupplyDesign& design, const SupplyAnalysis& analysis);

    QTableWidget* nodeTable() const { return nodes_; }
    QTableWidget* elementTable() const { return elements_; }
    QString summaryText() const;

private:
    QLabel* notice_;
    QLabel* summary_;
    QLabel* warnings_;
    QTableWidget* nodes_;
    QTableWidget* elements_;
};

// The swing a node's load makes at its own harmonic frequency, I1 |Z(f)|, V peak; zero without
// a harmonic.
double nodeSwing(const SupplyDesign& design, const SupplyAnalysis& analysis,
                 const std::string& node);

}  // namespace kivet
