// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_picker_qt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

#include "ratings/ratings_widgets_qt.h"

namespace kivet {
namespace {

using namespace ratings_widgets;

// Shows a catalogue's transformers or chokes as a read-only table and signals which row the user
// takes. setCatalogue stores a copy of the catalogue and has fill rebuild the table from it, one
// row per part in the same order. That shared order lets currentIndex turn the table's current row
// into an index into the catalogue, on which the getters, the button's state and choose all rest.
// The free functions turn parts and their optional values into cell texts and items, with a
// missing value shown as an empty cell.
const QColor kWarningText(150, 0, 0);

// A value in the file's own unit, as short as it reads: milliamperes back from amperes.
QString valueText(const std::optional<SourcedValue>& value, double scale = 1.0) {
    // The scale undoes the division made when the file was read: 0.15 A with a scale of 1000 shows
    // as 150 under the mA heading. A missing value gives an empty string, so it cannot be taken
    // for a measured 0.
    return value ? numberText(value->value * scale) : QString();
}

QTableWidgetItem* item(const QString& text, const QString& tip = {}) {
    auto* cell = new QTableWidgetItem(text);
    // Setting just these two flags drops ItemIsEditable, which a new item has by default. The item
    // belongs to nobody until setItem hands it to the table, so a result that is not placed there
    // would leak.
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!tip.isEmpty()) {
        cell->setToolTip(tip);
    }
    return cell;
}

// A value's cell, its source in the tooltip; an empty cell says nothing.
QTableWidgetItem* sourcedItem(const std::optional<SourcedValue>& value, double scale = 1.0) {
    auto* cell =
        item(valueText(value, scale), value ? QString::fromStdString(value->source) : QString());
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

// The mark is for display only; the part's name in the catalogue stays as written.
QString partName(const std::string& part, PresetOrigin origin) {
    const QString name = QString::fromStdString(part);
    return origin == PresetOrigin::User ? PartPicker::tr("%1 (свой файл)").arg(name) : name;
}

QString halfWindingText(const TransformerPart& part) {
    switch (part.secondary.reading) {
        case WindingReading::PerHalf:
            return valueText(part.halfWindingVoltage);
        case WindingReading::AmbiguousCt:
            return PartPicker::tr("неясно: вся обмотка или половина");
        case WindingReading::WholeWinding:
            // The dereference relies on readSecondaryVoltage, which returns WholeWinding only
            // together with a voltage. Code that fills a SecondaryVoltage in another way has to
            // keep that rule.
            return PartPicker::tr("одна обмотка, %1 В").arg(numberText(*part.secondary.voltage));
        case WindingReading::NotUnderstood:
            return PartPicker::tr("не прочитано");
        case WindingReading::Empty:
            break;
    }
    return {};
}

}  // namespace

// The table and the button have to exist before the connections and before fill, which use both.
// kind_ is fixed here, so one picker lists either transformers or chokes for its whole life.
PartPicker::PartPicker(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    table_ = new QTableWidget(this);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    take_ = pushButton(tr("Взять"), this);
    take_->setEnabled(false);
    auto* caution = wrappingLabel(this);
    caution->setText(
        tr("Значения взяты из указанных источников; многие источники вторичны. Пустое значение "
           "источником не дано и не подставляется. Решает паспорт вашей детали или измерение."));
    problems_ = wrappingLabel(this);
    QPalette palette = problems_->palette();
    palette.setColor(QPalette::WindowText, kWarningText);
    problems_->setPalette(palette);
    problems_->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(caution, 1);
    row->addWidget(take_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_, 1);
    layout->addLayout(row);
    layout->addWidget(problems_);

    connect(take_, &QPushButton::clicked, this, &PartPicker::choose);
    connect(table_, &QTableWidget::activated, this, &PartPicker::choose);
    // The signal's own arguments are ignored: currentIndex applies the same bounds check as
    // choose, so the button is enabled just when a click would emit something.
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this] { take_->setEnabled(currentIndex() >= 0); });
    // The catalogue is still empty here, but this gives the table its columns and headings before
    // the first setCatalogue.
    fill();
}

void PartPicker::setCatalogue(const PartCatalogue& catalogue, const QStringList& problems) {
    // Must come before fill, which reads the parts from catalogue_. The assignment also ends the
    // validity of pointers that currentTransformer or currentChoke returned earlier.
    catalogue_ = catalogue;
    problems_->setText(problems.join(QLatin1Char('\n')));
    problems_->setVisible(!problems.isEmpty());
    fill();
}

void PartPicker::fill() {
    // clear() removes items and headings but keeps the table's dimensions, so both branches set
    // the columns, headings and row count again. The current row goes too, so the user has to
    // select a part anew after each refill.
    table_->clear();
    if (kind_ == Kind::Transformer) {
        table_->setColumnCount(9);
        table_->setHorizontalHeaderLabels(
            {tr("Деталь"), tr("Изготовитель"), tr("Вторичная"), tr("На полуобмотку, В"),
             tr("Ток, мА"), tr("Сопротивление, Ом"), tr("Накал"), tr("ВА"), tr("Источник")});
        table_->setRowCount(static_cast<int>(catalogue_.transformers.size()));
        // Row r shows part r. The getters and both signals use the row as an index into the
        // catalogue, so sorting the table in place would hand over the wrong part.
        for (int r = 0; r < table_->rowCount(); ++r) {
            const TransformerPart& t = catalogue_.transformers[static_cast<std::size_t>(r)];
            const QString notes = QString::fromStdString(t.notes);
            const QString source = QString::fromStdString(t.source);
            table_->setItem(r, 0, item(partName(t.part, t.origin), notes));
            table_->setItem(r, 1, item(QString::fromStdString(t.maker)));
            table_->setItem(r, 2, item(QString::fromStdString(t.secondaryText), source));
            // The tooltip names the source where a voltage per half is shown; otherwise it offers
            // the row's notes, as there is no value to attribute.
            QTableWidgetItem* half =
                item(halfWindingText(t), t.halfWindingVoltage ? source : notes);
            if (t.halfWindingVoltage) {
                half->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // Red marks a text that is there but does not settle the voltage per half. An empty
            // cell and a whole winding's voltage keep the normal colour.
            if (t.secondary.reading == WindingReading::AmbiguousCt ||
                t.secondary.reading == WindingReading::NotUnderstood) {
                half->setForeground(kWarningText);
            }
            table_->setItem(r, 3, half);
            table_->setItem(r, 4, sourcedItem(t.ratedCurrent, 1000.0));
            table_->setItem(r, 5, sourcedItem(t.windingResistance));
            table_->setItem(r, 6, item(QString::fromStdString(t.heaterText), source));
            table_->setItem(r, 7, sourcedItem(t.voltAmperes));
            table_->setItem(r, 8, item(source, notes));
        }
    } else {
        table_->setColumnCount(6);
        table_->setHorizontalHeaderLabels({tr("Деталь"), tr("Изготовитель"), tr("L, Гн"),
                                           tr("Ток, мА"), tr("Сопротивление, Ом"), tr("Источник")});
        table_->setRowCount(static_cast<int>(catalogue_.chokes.size()));
        for (int r = 0; r < table_->rowCount(); ++r) {
            // The chokes follow the same rule of equal row and index as the transformers above.
            const ChokePart& c = catalogue_.chokes[static_cast<std::size_t>(r)];
            const QString notes = QString::fromStdString(c.notes);
            table_->setItem(r, 0, item(partName(c.part, c.origin), notes));
            table_->setItem(r, 1, item(QString::fromStdString(c.maker)));
            table_->setItem(r, 2, sourcedItem(c.inductance));
            table_->setItem(r, 3, sourcedItem(c.dcCurrent, 1000.0));
            table_->setItem(r, 4, sourcedItem(c.resistance));
            table_->setItem(r, 5, item(QString::fromStdString(c.source), notes));
        }
    }
    table_->resizeColumnsToContents();
    // The sources are long addresses: their column takes what is left.
    table_->horizontalHeader()->setStretchLastSection(true);
    // Set here as well as by the currentCellChanged handler, so the button agrees with the new
    // rows even if the refill raised no such signal.
    take_->setEnabled(currentIndex() >= 0);
}

// Gives -1 when no row is current. The comparison with the catalogue's size covers the moments
// during a refill when the table may still have the old catalogue's rows while catalogue_ is
// already the new one.
int PartPicker::currentIndex() const {
    const int row = table_->currentRow();
    const std::size_t count =
        kind_ == Kind::Transformer ? catalogue_.transformers.size() : catalogue_.chokes.size();
    return row >= 0 && static_cast<std::size_t>(row) < count ? row : -1;
}

// Null in a choke picker, whatever row is current. The pointer leads into the picker's own copy
// and holds until the next setCatalogue.
const TransformerPart* PartPicker::currentTransformer() const {
    const int at = currentIndex();
    return kind_ == Kind::Transformer && at >= 0
               ? &catalogue_.transformers[static_cast<std::size_t>(at)]
               : nullptr;
}

const ChokePart* PartPicker::currentChoke() const {
    const int at = currentIndex();
    return kind_ == Kind::Choke && at >= 0 ? &catalogue_.chokes[static_cast<std::size_t>(at)]
                                           : nullptr;
}

// Shared by the button and the table's activated signal. The table can be activated without regard
// to the button's state, hence the check for a valid row.
void PartPicker::choose() {
    const int at = currentIndex();
    if (at < 0) {
        return;
    }
    if (kind_ == Kind::Transformer) {
        emit transformerChosen(at);
    } else {
        emit chokeChosen(at);
    }
}

}  // namespace kivet
