// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/element_ratings_model_qt.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <utility>

#include "ratings/rating_texts_qt.h"
#include "state/field_text.h"

namespace kivet {
namespace {

// The colours of the ratings window's table: an exceeded rating as a warning, a close one as a
// caution.
const QColor kWarningBackground(255, 211, 200);
const QColor kWarningText(150, 0, 0);
const QColor kCautionBackground(255, 236, 196);

}  // namespace

ElementRatingsModel::ElementRatingsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Ratings are carried over by key before the rows are rebuilt. Both sets of stresses must go,
// because an element of the new circuit may bear the same name as an old one and would be matched
// with its values. Views are told by the model reset; ratingsChanged is not emitted.
void ElementRatingsModel::setCircuit(const SupplyCircuit& circuit) {
    circuit_ = circuit;
    ratings_ = ratingsOf(circuit_, ratings_);
    estimate_.reset();
    simulated_.reset();
    rebuild();
}

// Replaces one of the two result sets and leaves the other, so an estimate and a run can be shown
// together. The names in the stresses must be those of the circuit last set, as the rows are
// matched by name.
void ElementRatingsModel::setStresses(const CircuitStresses& stresses, StressSource source) {
    (source == StressSource::Formula ? estimate_ : simulated_) = stresses;
    rebuild();
}

// Clearing the simulation removes its rows. Clearing the estimate keeps its rows, and the values
// that come from the circuit, such as the input capacitance, are still shown and judged.
void ElementRatingsModel::clearStresses(StressSource source) {
    (source == StressSource::Formula ? estimate_ : simulated_).reset();
    rebuild();
}

// The given ratings are fitted to the current circuit: unknown keys are dropped and missing ones
// are added blank. The circuit therefore has to be set first, or the element ratings find no match
// and are lost.
void ElementRatingsModel::setRatings(const ElementRatings& ratings) {
    ratings_ = ratingsOf(circuit_, ratings);
    rebuild();
    emit ratingsChanged();
}

void ElementRatingsModel::takePreset(const RectifierPreset& preset) {
    const bool capacitorInput = inputCapacitor(circuit_).has_value();
    bool taken = false;
    for (ElementRating& rating : ratings_.ratings) {
        if (const std::optional<SourcedValue> value =
                presetRating(preset, rating.key.kind, capacitorInput)) {
            // The number is written as text, as if it had been typed, because the text is the only
            // place a rating keeps its value.
            rating.text = ratingText(value->value);
            rating.from = RatingSource{preset.part, preset.origin, value->source, std::nullopt};
            // Only the supply resistance is tied to an anode voltage, and only where the preset
            // states one; for the other kinds atAnodeVoltage stays empty.
            if (rating.key.kind == StressKind::AnodeSupplyResistance &&
                preset.minSupplyResistanceAt) {
                rating.from->atAnodeVoltage = preset.minSupplyResistanceAt->value;
            }
            taken = true;
        }
    }
    // One reset and one signal cover all ratings taken. A preset that gives nothing for this
    // circuit leaves the rows and the listeners alone.
    if (taken) {
        rebuild();
        emit ratingsChanged();
    }
}

// For changes that may add or remove rows. lines_ has to be replaced between the two reset calls,
// and a reset makes views drop their selection and any open editor, which is why setData does not
// come through here.
void ElementRatingsModel::rebuild() {
    beginResetModel();
    lines_ = checkedLines();
    endResetModel();
}

std::vector<RatingLine> ElementRatingsModel::checkedLines() const {
    // Without an estimate the rows still list every rating, so that they can be typed.
    std::vector<RatingLine> lines = checkElementRatings(
        circuit_, ratings_, estimate_ ? *estimate_ : CircuitStresses{}, StressSource::Formula);
    if (simulated_) {
        std::vector<RatingLine> run =
            checkElementRatings(circuit_, ratings_, *simulated_, StressSource::Simulation);
        // The simulation repeats the same ratings after the estimate's: with 20 lines each, rows 0
        // to 19 are the estimate's and 20 to 39 the run's.
        lines.insert(lines.end(), run.begin(), run.end());
    }
    return lines;
}

// `where` is matched with the line's, not with the rating key's: it takes the anode's name for a
// per-anode rating and an empty string for the rectifier or transformer as a whole. The row found
// is good until the lines are next rebuilt.
int ElementRatingsModel::rowOf(StressKind kind, const std::string& where,
                               StressSource source) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const RatingLine& line = lines_[i];
        if (line.rating.kind == kind && line.where == where && line.source == source) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A table has no child rows, so a valid parent, which is a cell, must report none.
int ElementRatingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int ElementRatingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant ElementRatingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) {
        return {};
    }
    const RatingLine& line = lines_[static_cast<std::size_t>(index.row())];
    // Looked up by the rating's key, not by the row's `where`, so that the rows of several anodes,
    // and those of the estimate and the run, show one shared text.
    const ElementRating* rating = ratings_.find(line.rating);
    const RatingUnit unit = stressKindInfo(line.rating.kind).unit;
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
            case kPart:
                return RatingTexts::ratedName(line.rating.kind, line.where);
            case kQuantity:
                return RatingTexts::stressKindName(line.rating.kind);
            case kSource:
                return RatingTexts::sourceName(line.source);
            case kStress:
                return line.value ? ratingValueText(*line.value, unit) : QStringLiteral("—");
            case kRating:
                // The text as typed, not the parsed limit, so that opening the editor gives back
                // exactly what was entered, a wrong entry included.
                return rating != nullptr ? QString::fromStdString(rating->text) : QString();
            case kMargin:
                return line.margin ? QString::fromStdString(formatNumber("%.1f", *line.margin))
                                   : QStringLiteral("—");
            case kVerdict:
                // An error in the text comes before the verdict. Such a line has no limit and
                // would otherwise read as merely not checked, without saying why.
                if (rating != nullptr && rating->error() != RatingTextError::None) {
                    return RatingTexts::textError(rating->error());
                }
                return RatingTexts::verdictName(line.verdict);
            case kFrom:
                return rating != nullptr ? RatingTexts::ratingFrom(rating->from) : QString();
            default:
                return {};
        }
    }
    if (role == Qt::ToolTipRole && column == kFrom && rating != nullptr) {
        return RatingTexts::ratingFrom(rating->from);
    }
    if (role == Qt::TextAlignmentRole && column >= kStress && column <= kMargin) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    }
    // The range relies on the order of Column: it covers the stress, the rating, the margin and
    // the verdict. An exceeded line gets both background and text colour, a close one the
    // background alone.
    if (column >= kStress && column <= kVerdict) {
        if (role == Qt::BackgroundRole && line.verdict == Verdict::Exceeded) {
            return QBrush(kWarningBackground);
        }
        if (role == Qt::ForegroundRole && line.verdict == Verdict::Exceeded) {
            return QBrush(kWarningText);
        }
        if (role == Qt::BackgroundRole && line.verdict == Verdict::Close) {
            return QBrush(kCautionBackground);
        }
    }
    return {};
}

QVariant ElementRatingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case kPart:
            return tr("Элемент");
        case kQuantity:
            return tr("Величина");
        case kSource:
            return tr("По");
        case kStress:
            return tr("Нагрузка");
        case kRating:
            return tr("Допустимо");
        case kMargin:
            return tr("Запас, %");
        case kVerdict:
            return tr("Оценка");
        case kFrom:
            return tr("Источник значения");
        default:
            return {};
    }
}

Qt::ItemFlags ElementRatingsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == kRating) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

// Commits an edit of the rating column; other columns and roles are refused. Text that cannot be
// read as a rating is accepted and shows its error in the verdict column.
bool ElementRatingsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != kRating ||
        index.row() >= static_cast<int>(lines_.size())) {
        return false;
    }
    const StressKey key = lines_[static_cast<std::size_t>(index.row())].rating;
    const std::string text = value.toString().toStdString();
    const ElementRating* rating = ratings_.find(key);
    // An editor closed without a change ends here. Going on would clear the rating's preset source
    // and announce a change that did not happen.
    if (rating == nullptr || rating->text == text) {
        return false;
    }
    // Passing no source makes the rating forget the preset it came from.
    ratings_.setText(key, text);
    // Every row of the rating changes with it, the other anodes' too; the rows stay the same,
    // so the editor that wrote it is not reset away under its own commit.
    lines_ = checkedLines();
    // The whole table is announced, since the shared text, margin, verdict and source can change
    // on several rows. The valid index shows that there is at least one row, so the last row's
    // number is not negative.
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, kColumnCount - 1));
    emit ratingsChanged();
    return true;
}

ElementRatingsView::ElementRatingsView(QWidget* parent)
    : QTableView(parent), model_(new ElementRatingsModel(this)) {
    // The model goes in before the header is set up, because a resize mode for a single section
    // needs that section to exist. The view is the model's parent and deletes it.
    setModel(model_);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The sources are long addresses: their column takes what is left, and a tooltip the rest.
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call above, which sets the mode of every section and would undo this one.
    horizontalHeader()->setSectionResizeMode(ElementRatingsModel::kFrom, QHeaderView::Stretch);
}

}  // namespace kivet
