// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's parts from the catalogues: a transformer for the winding, a choke for
// an inductor, each one step of the window's history, each value with its row's source.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "ratings/part_picker_qt.h"
#include "ratings/part_ratings.h"
#include "ratings/preset_library_qt.h"
#include "supply/supply_window_qt.h"

namespace kivet {

namespace {

// Lets the user take a transformer or a choke from the catalogue, puts the row's values into the
// supply design and can later say where they came from. Both pick functions open pickRow's modal
// list, copy the design, overwrite only what the row provides and pass the finished copy to a
// single edit() call. They also record the part and maker, and catalogueSource searches the
// catalogue for that pair to quote the row's source.
QString partTitle(const std::string& part, const std::string& maker) {
    return maker.empty() ? QString::fromStdString(part)
                         : SupplyWindow::tr("%1 (%2)").arg(QString::fromStdString(part),
                                                           QString::fromStdString(maker));
}

// The catalogue's row in a modal list; -1 when none is taken.
int pickRow(QWidget* owner, PartPicker::Kind kind, const CatalogueLibrary& library,
            const QString& title) {
    // The dialog lives on the stack and is the parent of the widgets created below, so they are
    // deleted with it when the function returns.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("supply.catalogue"));
    dialog.setWindowTitle(title);
    auto* picker = new PartPicker(kind, &dialog);
    picker->setCatalogue(library.catalogue, library.problems);
    auto* cancel = new QPushButton(SupplyWindow::tr("Отмена"), &dialog);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(picker, 1);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    int chosen = -1;
    // Stores the index before accept() ends the exec() call below. The captured references stay
    // valid because the dialog, the context of both connections, does not outlive this function.
    const auto take = [&dialog, &chosen](int index) {
        chosen = index;
        dialog.accept();
    };
    QObject::connect(picker, &PartPicker::transformerChosen, &dialog, take);
    QObject::connect(picker, &PartPicker::chokeChosen, &dialog, take);
    dialog.resize(900, 420);
    picker->table()->setFocus();
    // Cancelling or closing the dialog gives Rejected, so the caller sees -1 and leaves the design
    // alone.
    return dialog.exec() == QDialog::Accepted ? chosen : -1;
}

}  // namespace

void SupplyWindow::pickTransformer() {
    const CatalogueLibrary& library = catalogue_;
    const int row =
        pickRow(this, PartPicker::Kind::Transformer, library, tr("Трансформатор из каталога"));
    if (row < 0) {
        return;
    }
    // The row is used as a position in the same catalogue the picker was given; at() throws if it
    // is out of range.
    const TransformerPart& part = library.catalogue.transformers.at(static_cast<std::size_t>(row));
    SupplyDesign after = design_;
    SupplyCircuit& circuit = after.circuit;
    // What the row gives replaces the builder's value; what it leaves empty stays theirs.
    const bool bridge = circuit.rectifier.arrangement == RectifierArrangement::Bridge;
    // With a bridge, halfWindingVoltage takes the voltage of the whole secondary, and only from a
    // row whose reading says so. With the other arrangements it takes the row's half-winding
    // figure. If the fitting figure is missing, the old voltage stays.
    if (!bridge && part.halfWindingVoltage) {
        circuit.mains.halfWindingVoltage = part.halfWindingVoltage->value;
    } else if (bridge && part.secondary.reading == WindingReading::WholeWinding &&
               part.secondary.voltage) {
        circuit.mains.halfWindingVoltage = *part.secondary.voltage;
    }
    if (part.windingResistance) {
        circuit.transformer.halfWinding.resistance = part.windingResistance->value;
    }
    if (part.ratedCurrent) {
        circuit.transformer.ratedRmsCurrent = part.ratedCurrent->value;
    }
    if (part.voltAmperes) {
        circuit.transformer.ratedVoltAmperes = part.voltAmperes->value;
    }
    // Gathered apart from the circuit so that a row without a complete heater leaves the present
    // list as it is; a single complete one replaces the whole list.
    std::vector<HeaterWinding> heaters;
    for (std::size_t i = 0; i < part.heaters.size(); ++i) {
        const CatalogueHeater& heater = part.heaters[i];
        if (heater.voltage && heater.current) {
            // The number is the heater's position in the row, not in the new list: if the second
            // of three has no current, the result is H1 and H3.
            heaters.push_back({"H" + std::to_string(i + 1), *heater.voltage, *heater.current});
        }
    }
    if (!heaters.empty()) {
        circuit.transformer.heaters = std::move(heaters);
    }
    after.transformerPart = CataloguePick{part.part, part.maker};
    // design_ has not been touched up to here; the whole change goes through edit().
    edit(tr("трансформатор из каталога"), [&after](SupplyDesign& design) { design = after; });
}

QString SupplyWindow::catalogueSource(const std::optional<CataloguePick>& pick) const {
    if (!pick) {
        return {};
    }
    const QString title = partTitle(pick->part, pick->maker);
    // Both the part and the maker must match, as two makers may use the same part name. An empty
    // optional lets the search go on to the next row.
    const auto source = [&](const std::string& part, const std::string& maker,
                            const std::string& cited) -> std::optional<QString> {
        if (part == pick->part && maker == pick->maker) {
            return tr("Из каталога: %1; источник: %2").arg(title, QString::fromStdString(cited));
        }
        return std::nullopt;
    };
    for (const TransformerPart& each : catalogue_.catalogue.transformers) {
        if (auto found = source(each.part, each.maker, each.source)) {
            return *found;
        }
    }
    for (const ChokePart& each : catalogue_.catalogue.chokes) {
        if (auto found = source(each.part, each.maker, each.source)) {
            return *found;
        }
    }
    // A design from another machine, whose own parts this one lacks.
    return tr("Из каталога: %1; в каталогах этой машины такой детали нет").arg(title);
}

void SupplyWindow::pickChoke(const std::string& element) {
    const CatalogueLibrary& library = catalogue_;
    const int row = pickRow(this, PartPicker::Kind::Choke, library,
                            tr("Дроссель %1 из каталога").arg(QString::fromStdString(element)));
    if (row < 0) {
        return;
    }
    const ChokePart& part = library.catalogue.chokes.at(static_cast<std::size_t>(row));
    SupplyDesign after = design_;
    // Elements are matched by name, and a figure the row lacks leaves the element's own in place.
    for (ChainElement& each : after.circuit.chain) {
        if (each.name == element) {
            if (part.inductance) {
                each.value = part.inductance->value;
            }
            if (part.resistance) {
                each.resistance = part.resistance->value;
            }
        }
    }
    if (part.dcCurrent) {
        // The rated DC current is the choke's rating, as the table shows a typed one.
        after.ratings[{StressKind::ChokeDcCurrent, element}] = ratingText(part.dcCurrent->value);
    }
    // Keyed by element, so a new pick replaces the earlier one for this choke and leaves those of
    // other chokes.
    after.chokeParts[element] = CataloguePick{part.part, part.maker};
    edit(tr("дроссель из каталога"), [&after](SupplyDesign& design) { design = after; });
}

}  // namespace kivet
