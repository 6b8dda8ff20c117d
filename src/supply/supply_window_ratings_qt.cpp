// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's «Элементы»: every part's ratings against the estimate's stresses and
// a simulation's, the ratings the design's, each edit of them one step of the window's history.
#include <QLabel>
#include <QPushButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <utility>

#include "ratings/element_ratings_model_qt.h"
#include "supply/supply_window_qt.h"
#include "ui/done_edit_step_qt.h"

namespace kivet {

namespace {}  // namespace

QWidget* SupplyWindow::buildRatings() {
    auto* page = new QWidget(this);
    auto* note = new QLabel(tr("Нагрузки каждого элемента по оценке и, после моделирования, по "
                               "моделированию, против номиналов; номинал вводится в таблице."),
                            page);
    note->setWordWrap(true);
    ratingsView_ = new ElementRatingsView(page);
    ratingsView_->setObjectName(QStringLiteral("supply.ratings"));
    connect(ratingsView_->ratingsModel(), &ElementRatingsModel::ratingsChanged, this,
            &SupplyWindow::ratingsEdited);
    takePreset_ = new QPushButton(tr("Взять из данных кенотрона"), page);
    takePreset_->setObjectName(QStringLiteral("supply.takePreset"));
    connect(takePreset_, &QPushButton::clicked, this, [this] {
        if (const RectifierPreset* preset = rectifierPreset()) {
            ratingsView_->ratingsModel()->takePreset(*preset);
        }
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(takePreset_, 0, Qt::AlignLeft);
    layout->addWidget(ratingsView_, 1);
    return page;
}

void SupplyWindow::refreshRatings() {
    ElementRatingsModel* model = ratingsView_->ratingsModel();
    refreshingRatings_ = true;
    // The table is reset only when what it shows changes, so that a rating's edit (which changes
    // no stress) leaves the rows and the selection as they were.
    const bool analysed = !ratedCircuit_ || !(*ratedCircuit_ == design_.circuit) ||
                          ratedFrequency_ != options_.harmonicFrequency;
    if (!ratedCircuit_ || !(*ratedCircuit_ == design_.circuit)) {
        // A run of another circuit says nothing of this one.
        model->setCircuit(design_.circuit);
        ratedCircuit_ = design_.circuit;
    }
    const ElementRatings ratings = designRatings(design_);
    if (!(model->ratings() == ratings)) {
        model->setRatings(ratings);
    }
    if (analysed) {
        ratedFrequency_ = options_.harmonicFrequency;
        if (analysis_.problems.empty()) {
            model->setStresses(analysis_.stresses, StressSource::Formula);
        } else {
            model->clearStresses(StressSource::Formula);
        }
    }
    const RectifierPreset* preset = rectifierPreset();
    takePreset_->setEnabled(preset != nullptr);
    takePreset_->setText(preset != nullptr
                             ? tr("Взять из данных %1").arg(QString::fromStdString(preset->part))
                             : tr("Взять из данных кенотрона"));
    refreshingRatings_ = false;
}

const RectifierPreset* SupplyWindow::rectifierPreset() const {
    for (const RectifierPreset& each : presets_.table.presets) {
        if (!design_.rectifierPart.empty() && each.part == design_.rectifierPart) {
            return &each;
        }
    }
    return nullptr;
}

void SupplyWindow::setSimulatedStresses(const SupplyCircuit& circuit,
                                        const CircuitStresses& stresses) {
    if (circuit == design_.circuit) {
        ratingsView_->ratingsModel()->setStresses(stresses, StressSource::Simulation);
    }
}

void SupplyWindow::ratingsEdited() {
    if (refreshingRatings_) {
        return;
    }
    // The texts of the elements the chain has now; those of elements it has not stay, so that
    // undoing a section's removal finds its ratings again.
    std::map<StressKey, std::string> typed = design_.ratings;
    std::map<StressKey, RatingOrigin> origins = design_.ratingOrigins;
    for (const ElementRating& rating : ratingsView_->ratingsModel()->ratings().ratings) {
        if (rating.text.empty()) {
            typed.erase(rating.key);
        } else {
            typed[rating.key] = rating.text;
        }
        if (rating.from) {
            origins[rating.key] =
                RatingOrigin{rating.from->part, rating.from->origin == PresetOrigin::User,
                             rating.from->source, rating.from->atAnodeVoltage};
        } else {
            origins.erase(rating.key);
        }
    }
    if (typed == design_.ratings && origins == design_.ratingOrigins) {
        return;
    }
    // A rating is no edit of the chain: a design that follows the main window goes on following.
    SupplyDesign before = design_;
    SupplyDesign after = design_;
    after.ratings = std::move(typed);
    after.ratingOrigins = std::move(origins);
    const auto selected = selectedSection();
    undo_->push(new DoneEditStep(
        tr("номинал"), [this, before, selected] { setDesign(before, selected); },
        [this, after, selected] { setDesign(after, selected); }));
    setDesign(after, selected);
}

}  // namespace kivet
