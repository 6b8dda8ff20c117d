// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ratings/part_catalogue.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kivet {

// A list of the catalogue's transformers or chokes that a window embeds to take a part from:
// each value beside its source (the row's, in its own column and in each value's tooltip), an
// empty cell empty, a secondary that does not say its half-winding's voltage flagged rather
// than guessed. «Взять», Enter or a double click hands the chosen part over.
class PartPicker : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Transformer, Choke };

    PartPicker(Kind kind, QWidget* parent = nullptr);

    // The parts listed; `problems` (in words) are shown under the list.
    void setCatalogue(const PartCatalogue& catalogue, const QStringList& problems = {});

    // The part of the current row, or null.
    const TransformerPart* currentTransformer() const;
    const ChokePart* currentChoke() const;

    QTableWidget* table() const { return table_; }
    QPushButton* takeButton() const { return take_; }

signals:
    // The row's index into the catalogue's transformers or chokes.
    void transformerChosen(int index);
    void chokeChosen(int index);

private:
    void fill();
    void choose();
    int currentIndex() const;

    Kind kind_;
    PartCatalogue catalogue_;
    QTableWidget* table_ = nullptr;
    QPushButton* take_ = nullptr;
    QLabel* problems_ = nullptr;
};

}  // namespace kivet
