// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <optional>
#include <vector>

#include "ratings/element_ratings.h"
#include "ratings/part_presets.h"
#include "supply/circuit_stresses.h"
#include "supply/supply_circuit.h"

namespace kivet {

// The ratings of any supply's parts keyed by element name, as a table a window embeds: one row
// per stress against its rating, the estimate's rows first, then a simulation's. The rating
// column is edited in place, as typed; a rating the rectifier's anodes share is one text on each
// anode's row.
class ElementRatingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kPart,      // the element, the anode, the rectifier or the transformer
        kQuantity,  // the stress, with its unit
        kSource,    // calculated or simulated
        kStress,
        kRating,  // editable
        kMargin,
        kVerdict,
        kFrom,  // the preset and the source a rating was taken from
        kColumnCount
    };

    explicit ElementRatingsModel(QObject* parent = nullptr);

    // The circuit rated; the ratings of the elements it keeps are kept, and the stresses shown
    // are dropped, as they were of another circuit.
    void setCircuit(const SupplyCircuit& circuit);
    // The stresses of the estimate (Formula) or of a run (Simulation) of the circuit set.
    void setStresses(const CircuitStresses& stresses, StressSource source);
    void clearStresses(StressSource source);

    void setRatings(const ElementRatings& ratings);
    const ElementRatings& ratings() const { return ratings_; }
    // Every value the rectifier's preset gives for the circuit's ratings, with its source; a
    // value no source gives leaves the rating as it was.
    void takePreset(const RectifierPreset& preset);

    const std::vector<RatingLine>& lines() const { return lines_; }
    // The row of a line, or -1.
    int rowOf(StressKind kind, const std::string& where, StressSource source) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A rating's text or source changed, by an edit or a preset.
    void ratingsChanged();

private:
    void rebuild();
    std::vector<RatingLine> checkedLines() const;

    SupplyCircuit circuit_;
    ElementRatings ratings_;
    std::optional<CircuitStresses> estimate_;
    std::optional<CircuitStresses> simulated_;
    std::vector<RatingLine> lines_;
};

// The table of an ElementRatingsModel as a window embeds it: edited by a key or a double
// click, its quantity column stretched.
class ElementRatingsView : public QTableView {
    Q_OBJECT
public:
    explicit ElementRatingsView(QWidget* parent = nullptr);
    ElementRatingsModel* ratingsModel() const { return model_; }

private:
    ElementRatingsModel* model_;
};

}  // namespace kivet
