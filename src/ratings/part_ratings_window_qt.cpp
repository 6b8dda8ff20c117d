// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/part_ratings_window_qt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "ratings/rating_texts_qt.h"
#include "ratings/ratings_widgets_qt.h"
#include "resources/dialog_template.h"
#include "simulation/simulation_runner_qt.h"
#include "state/field_text.h"
#include "ui/dialog_builder_qt.h"
#include "ui/language_qt.h"
#include "ui/record_watch_qt.h"

namespace kivet {
namespace {

// A file under the home folder is named as a shell writes it: shorter, and the same words for
// every user.
QString shownPath(const QString& path) {
    const QString home = QDir::homePath();
    // The slash belongs to the comparison: without it a neighbour such as /home/ab would count as
    // lying under /home/a. The part cut out below still begins with that slash, so it follows the
    // tilde directly.
    if (path.startsWith(home + QLatin1Char('/'))) {
        return QStringLiteral("~") + QDir::toNativeSeparators(path.mid(home.size()));
    }
    return QDir::toNativeSeparators(path);
}

using namespace ratings_widgets;

// The colours the simulation table marks its warnings with: an exceeded rating as a warning, a
// close one as a caution.
const QColor kWarningBackground(255, 211, 200);
// Also the colour of the list of wrong entries and of the problems met while loading the presets.
const QColor kWarningText(150, 0, 0);
const QColor kCautionBackground(255, 236, 196);

// The order is shared by the header labels, the array of cells in updateTable and the ranges
// there: right alignment runs from kStress to kMargin and colouring from kStress to the end. A new
// column must be added in all of these places.
enum Column { kQuantity, kSource, kStress, kRating, kMargin, kVerdict, kColumnCount };

// Compares the representation, not the number. A NaN therefore equals itself, where == would
// report a change at every call and throw the results away.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The inputs a simulation of the supply depends on.
bool sameSimulationInputs(const DesignState& a, const DesignState& b) {
    // Fields of the record that are not listed here, such as dcVoltage, may change without
    // dropping the results. An input newly used by the simulation has to be added, or old results
    // would stay on show.
    return sameBits(a.voltage, b.voltage) && sameBits(a.resistance, b.resistance) &&
           sameBits(a.inductance, b.inductance) && sameBits(a.capacitance, b.capacitance) &&
           sameBits(a.quiescentCurrent, b.quiescentCurrent) &&
           sameBits(a.mainsFrequency, b.mainsFrequency) &&
           sameBits(a.rectifierResistance, b.rectifierResistance) &&
           sameBits(a.transformerResistance, b.transformerResistance);
}

}  // namespace

// The order of the steps matters. The presets are loaded before the layout, which lists them; the
// layout makes the widgets that showDesign fills; and the record's changes are listened to only
// when there is a table to update. The runner's slots use those widgets too, but no run is started
// in between.
PartRatingsWindow::PartRatingsWindow(const DesignState& record, RatingsDesign& design,
                                     QWidget* owner, SimulationRunner* runner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      record_(record),
      design_(design),
      library_(loadPresetLibrary()),
      runner_(runner) {
    // Without a runner from the caller the window makes its own, as its child. The model source
    // reads the design when it is asked, so a run uses the fields as they are then. A runner
    // passed in keeps the source it came with.
    if (runner_ == nullptr) {
        runner_ = new SimulationRunner(this);
        runner_->setModelSource([this] {
            return SupplyModel{design_.rectifier, halfWinding(design_.ratings)};
        });
    }
    // This hears every result of the runner, also of a run that this window did not start, so
    // setSimulatedStresses compares the inputs before the table uses them.
    connect(runner_, &SimulationRunner::stressesMeasured, this,
            [this](const auto& measured) { stressesMeasured(*measured); });
    connect(runner_, &SimulationRunner::started, this,
            [this] { simulateButton_->setEnabled(false); });
    connect(runner_, &SimulationRunner::finished, this, [this](bool cancelled) {
        simulateButton_->setEnabled(true);
        // asked_ is true only for a run started from this window, so a run cancelled elsewhere
        // leaves the status text alone. The flag is cleared in every case, ready for the next run.
        if (cancelled && std::exchange(asked_, false)) {
            status_->setText(tr("Моделирование прервано."));
        }
        asked_ = false;
    });
    setWindowTitle(tr("Элементы и их допустимые значения"));
    const DialogTemplate& mainTemplate = mainDialogTemplate();
    setFont(templateFont(mainTemplate.fontFamily, mainTemplate.fontPointSize));
    buildLayout();
    showDesign();
    connect(&RecordWatch::instance(), &RecordWatch::changed, this,
            [this](const DesignState* changed) {
                // The watch reports changes of any record; the address picks out the one this
                // window shows.
                if (changed == &record_) {
                    recordChanged();
                }
            });
    const QRect screenArea = screen()->availableGeometry();
    // Leaves 40 pixels of the screen free in each direction: on a usable area of 1366 by 768 the
    // window becomes 1240 by 728.
    const int width = std::min(1240, screenArea.width() - 40);
    resize(width, std::min(760, screenArea.height() - 40));
    // The table gets what its columns need; the fields and their sources the rest.
    splitter_->setSizes({width - 610, 600});
}

void PartRatingsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events come again whenever the window was hidden. Placing it only the first time keeps
    // the position and size the user has given it since.
    if (placed_) {
        return;
    }
    placed_ = true;
    // Qt centres a dialog over its owner and keeps the top left corner of its frame on the
    // screen, but not the bottom and right edges of the frame. Once more when the window system
    // has made the window, whose frame it may only then know.
    fitOnScreen();
    QTimer::singleShot(0, this, &PartRatingsWindow::fitOnScreen);
}

// The whole window, its frame too, on the part of its screen windows may take: smaller where the
// screen is (the form scrolls), moved in where it stands out.
void PartRatingsWindow::fitOnScreen() {
    const QScreen* where = screen();
    if (where == nullptr) {
        return;
    }
    const QRect area = where->availableGeometry();
    const QRect outer = frameGeometry();
    // What the frame adds around the contents. resize takes the size without the frame, so this is
    // subtracted from the area first and added again for the position.
    const QSize frame = outer.size() - size();
    const QSize fitted(std::min(width(), area.width() - frame.width()),
                       std::min(height(), area.height() - frame.height()));
    if (fitted != size()) {
        resize(fitted);
    }
    const QSize whole = size() + frame;
    // The inner minimum pulls the window in from the right, the outer maximum from the left, and
    // the left edge wins if both cannot hold. QRect::right is one less than the true edge, hence
    // the + 1. With an area from 0 to 1920, a window 1250 wide standing at 900 moves to 1920 -
    // 1250 = 670.
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - whole.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - whole.height()));
    // move and frameGeometry both count the frame, so the two points can be compared directly.
    if (QPoint(x, y) != outer.topLeft()) {
        move(x, y);
    }
}

void PartRatingsWindow::showDesign() {
    // Each field writes the design as it changes: show a copy.
    const RatingsDesign design = design_;
    for (const RatingInfo& info : ratingTable()) {
        // A text that differs from the one in the field runs ratingEdited, which stores it in the
        // design, marks the field and refreshes the table.
        ratingEdits_[index(info.id)]->setText(QString::fromStdString(design.ratings.text(info.id)));
    }
    // A part no presets file of this machine has shows as none, and the design keeps its name
    // until another is chosen: opening and saving a design loses nothing.
    int shown = 0;
    if (const std::optional<ChosenPreset>& chosen = design.ratings.preset) {
        for (std::size_t i = 0; i < library_.table.presets.size(); ++i) {
            const RectifierPreset& preset = library_.table.presets[i];
            if (preset.part == chosen->part && preset.origin == chosen->origin) {
                // The data of an entry is the preset's index, but its row is one further down
                // because of the entry for no preset, so the row is looked up.
                shown = presetBox_->findData(static_cast<int>(i));
                break;
            }
        }
    }
    // The box still refreshes the offered values through presetChosen, but its handler must not
    // store the selection: for a part that is not in the list that would erase the name from the
    // design.
    showingDesign_ = true;
    presetBox_->setCurrentIndex(std::max(shown, 0));
    showingDesign_ = false;
    // The name comes from the copy and not from the box, so a part without an entry here is still
    // there at the next save.
    design_.ratings.preset = design.ratings.preset;
    // Passes the copy, as showModel changes the design's own model while it fills the fields.
    showModel(design.rectifier);
    updateTable();
}

PartRatingsWindow::~PartRatingsWindow() = default;

bool PartRatingsWindow::simulationRunning() const {
    return runner_->running();
}

// Puts the ratings and the model in a scrolling pane on the left and the results on the right.
// Both panes on the left must be complete before presetChosen runs at the end, because it writes
// to widgets of each.
void PartRatingsWindow::buildLayout() {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The fields inside take the focus, not the pane around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* left = new QWidget(scroll);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(buildRatingsPane());
    leftLayout->addWidget(buildModelPane());
    leftLayout->addStretch(1);
    scroll->setWidget(left);

    simulateButton_ = pushButton(tr("Смоделировать"), this);
    // Enter in any field runs the simulation, as it does in the simulation window.
    simulateButton_->setDefault(true);
    status_ = wrappingLabel(this);
    status_->setText(tr("Без моделирования таблица показывает нагрузки по формулам."));
    auto* commands = new QHBoxLayout;
    commands->addWidget(simulateButton_);
    commands->addWidget(status_, 1);

    // Starts without rows; updateTable sets their number from the report.
    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setHorizontalHeaderLabels(
        {tr("Величина"), tr("По"), tr("Нагрузка"), tr("Допустимо"), tr("Запас, %"), tr("Оценка")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The name column takes the width that the other columns leave, which updateTable fits to
    // their contents.
    table_->horizontalHeader()->setSectionResizeMode(kQuantity, QHeaderView::Stretch);
    summary_ = wrappingLabel(this);
    QFont bold = summary_->font();
    bold.setBold(true);
    summary_->setFont(bold);
    dropInfo_ = wrappingLabel(this);

    auto* right = new QVBoxLayout;
    right->addLayout(commands);
    right->addWidget(table_, 1);
    right->addWidget(summary_);
    right->addWidget(dropInfo_);

    auto* tablePane = new QWidget(this);
    tablePane->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    // Dragging the divider can make a side narrow but cannot hide it.
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(scroll);
    splitter_->addWidget(tablePane);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter_);

    connect(simulateButton_, &QPushButton::clicked, this, &PartRatingsWindow::startSimulation);
    // The first entry was selected while the box was being filled, before its signal was
    // connected. This call brings the buttons, the labels and the list of models in line with it.
    presetChosen();
    presetBox_->setFocus();
}

QWidget* PartRatingsWindow::buildRatingsPane() {
    auto* group = new QGroupBox(tr("Допустимые значения по паспортам элементов"), this);
    auto* layout = new QVBoxLayout(group);

    presetBox_ = new QComboBox(group);
    // -1 stands for no preset; every other entry carries its index in the library, which
    // chosenPreset reads back.
    presetBox_->addItem(tr("— нет —"), -1);
    for (std::size_t i = 0; i < library_.table.presets.size(); ++i) {
        const RectifierPreset& preset = library_.table.presets[i];
        QString name = QString::fromStdString(preset.part);
        // A part of the user's own may have the same name as a shipped one, and the added words
        // tell the two entries apart.
        if (preset.origin == PresetOrigin::User) {
            name = tr("%1 (свой файл)").arg(name);
        }
        presetBox_->addItem(name, static_cast<int>(i));
    }
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(new QLabel(tr("Типовые значения выпрямителя:"), group));
    presetRow->addWidget(presetBox_, 1);
    takeAllButton_ = pushButton(tr("Взять все с источником"), group);
    presetRow->addWidget(takeAllButton_);
    layout->addLayout(presetRow);
    auto* caution = wrappingLabel(group);
    caution->setText(
        tr("Типовые значения взяты из указанных источников; многие источники вторичны и местами "
           "расходятся. Пустое значение источником не дано и не подставляется. Решает паспорт "
           "вашего элемента. Свои элементы: %1 (те же столбцы).")
            .arg(shownPath(userPresetFile())));
    layout->addWidget(caution);
    presetInfo_ = wrappingLabel(group);
    layout->addWidget(presetInfo_);
    // The presets are loaded once, with the window, so this text is not updated later.
    if (!library_.problems.isEmpty()) {
        auto* problems = wrappingLabel(group);
        problems->setText(library_.problems.join(QLatin1Char('\n')));
        QPalette palette = problems->palette();
        palette.setColor(QPalette::WindowText, kWarningText);
        problems->setPalette(palette);
        layout->addWidget(problems);
    }

    auto* grid = new QGridLayout;
    int row = 0;
    // Empty at first, so the first rating always gets a heading. A heading is added wherever the
    // part differs from the row before, so the table has to keep the ratings of one part together.
    std::optional<RatedPart> part;
    for (const RatingInfo& info : ratingTable()) {
        if (part != info.part) {
            part = info.part;
            auto* heading = new QLabel(RatingTexts::partName(info.part), group);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            grid->addWidget(heading, row++, 0, 1, 4);
        }
        auto* edit = new QLineEdit(group);
        edit->setFixedWidth(80);
        edit->setMaxLength(kRatingTextLimit);
        // Its own, so that the style sheet that marks a wrong text keeps the window's font.
        edit->setFont(font());
        edit->setPlaceholderText(tr("не задано"));
        auto* presetValue = new QLabel(group);
        presetValue->setWordWrap(true);
        presetValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* take = pushButton(tr("Взять"), group);
        // presetChosen enables the button when the chosen preset has a value for this rating.
        take->setEnabled(false);
        grid->addWidget(new QLabel(RatingTexts::ratingName(info.id), group), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(take, row, 2);
        grid->addWidget(presetValue, row, 3);
        ++row;
        // The three arrays share one index, that of the rating, so the other methods find the
        // field, the offered value and the button from the id alone.
        ratingEdits_[index(info.id)] = edit;
        presetValues_[index(info.id)] = presetValue;
        takeButtons_[index(info.id)] = take;
        // The lambdas outlive this pass of the loop, so each keeps its own copy of the id.
        const RatingId id = info.id;
        connect(edit, &QLineEdit::textChanged, this, [this, id] { ratingEdited(id); });
        connect(take, &QPushButton::clicked, this, [this, id] { takePreset(id); });
    }
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    errors_ = wrappingLabel(group);
    QPalette palette = errors_->palette();
    palette.setColor(QPalette::WindowText, kWarningText);
    errors_->setPalette(palette);
    errors_->hide();
    layout->addWidget(errors_);

    // Connected after the entries were added, so filling the box does not reach the design. From
    // here on a choice by the user refreshes the offers and is stored by name and origin.
    connect(presetBox_, &QComboBox::currentIndexChanged, this, [this] {
        presetChosen();
        if (!showingDesign_) {
            const RectifierPreset* preset = chosenPreset();
            design_.ratings.preset = preset != nullptr
                                         ? std::optional(ChosenPreset{preset->part, preset->origin})
                                         : std::nullopt;
        }
    });
    connect(takeAllButton_, &QPushButton::clicked, this, [this] {
        for (const RatingInfo& info : ratingTable()) {
            // The enabled buttons mark the values the preset really has. Ratings without one keep
            // what the user typed.
            if (takeButtons_[index(info.id)]->isEnabled()) {
                takePreset(info.id);
            }
        }
    });
    return group;
}

// The limits the seed's ratings have no field for, each with its source; a cell no source
// fills says nothing.
QString PartRatingsWindow::capacitorInputLimits(const RectifierPreset& preset) {
    // Puts the source next to every number, as the limits may come from different ones.
    const auto value = [](const SourcedValue& v) {
        return tr("%1 — %2").arg(numberText(v.value), QString::fromStdString(v.source));
    };
    QStringList limits;
    if (preset.maxInputCapacitance) {
        limits.append(
            tr("первый конденсатор не больше, мкФ: %1").arg(value(*preset.maxInputCapacitance)));
    }
    if (preset.minSupplyResistance) {
        limits.append(tr("сопротивление в цепи анода не меньше, Ом: %1")
                          .arg(value(*preset.minSupplyResistance)));
        // The voltage only qualifies the resistance above it, so it is not mentioned without that
        // resistance.
        if (preset.minSupplyResistanceAt) {
            limits.append(tr("это сопротивление дано при напряжении на анод, В: %1")
                              .arg(value(*preset.minSupplyResistanceAt)));
        }
    }
    if (preset.capacitorInputDcCurrent) {
        limits.append(tr("выпрямленный ток, А: %1").arg(value(*preset.capacitorInputDcCurrent)));
    }
    if (preset.capacitorInputAcVoltage) {
        limits.append(
            tr("переменное напряжение на анод, В: %1").arg(value(*preset.capacitorInputAcVoltage)));
    }
    QString text;
    if (!limits.isEmpty()) {
        // Each paragraph brings its own line break in front, so presetChosen can append the result
        // to its text, and an empty result adds no blank line.
        text += QLatin1Char('\n') +
                tr("Вход конденсатором: %1.").arg(limits.join(QStringLiteral("; ")));
    }
    // Choke input and warm-up are no limits of a capacitor input, so they stand as paragraphs of
    // their own outside the joined list.
    if (preset.minInputInductance) {
        text += QLatin1Char('\n') + tr("Вход дросселем: дроссель не меньше, Гн: %1.")
                                        .arg(value(*preset.minInputInductance));
    }
    if (preset.warmup) {
        text += QLatin1Char('\n') +
                tr("Разогрев (задержка включения), с: %1.").arg(value(*preset.warmup));
    }
    return text;
}

// Returns null for the entry without a preset. The pointer leads into library_, so it is valid
// only as long as that list is not changed; callers fetch it again each time instead of keeping
// it.
const RectifierPreset* PartRatingsWindow::chosenPreset() const {
    const int at = presetBox_->currentData().toInt();
    if (at < 0 || static_cast<std::size_t>(at) >= library_.table.presets.size()) {
        return nullptr;
    }
    return &library_.table.presets[static_cast<std::size_t>(at)];
}

// Shows what the selected preset offers without touching the ratings or the model in the design:
// values move only when a button is pressed. It runs for the user's choice, for showDesign and
// once at the end of buildLayout.
void PartRatingsWindow::presetChosen() {
    const RectifierPreset* preset = chosenPreset();
    for (const RatingInfo& info : ratingTable()) {
        // Null without a preset, and an empty optional where the source gives no value. Both
        // disable the button and clear the label, which also removes what the preset before had
        // shown.
        const std::optional<SourcedValue>* value =
            preset != nullptr ? &preset->ratings[index(info.id)] : nullptr;
        const bool offered = value != nullptr && value->has_value();
        takeButtons_[index(info.id)]->setEnabled(offered);
        presetValues_[index(info.id)]->setText(
            offered ? tr("%1 — %2").arg(numberText((*value)->value),
                                        QString::fromStdString((*value)->source))
                    : QString());
    }
    // Enabled for any preset, even one that has no values; the click then finds no enabled button
    // and does nothing.
    takeAllButton_->setEnabled(preset != nullptr);
    if (preset == nullptr) {
        presetInfo_->setText(QString());
    } else {
        // Both texts are filled in by one call, so a percent sign with a digit in the first is not
        // taken for a place to put the second.
        QString info = tr("Тип: %1. Аналоги: %2.")
                           .arg(preset->kind.empty() ? tr("источник не указывает")
                                                     : QString::fromStdString(preset->kind),
                                QString::fromStdString(preset->aliases));
        if (preset->dropVoltage) {
            // The source goes in last: filled in earlier, a "%2" inside it would be replaced by
            // the next value. The drop current is read without a test, so a preset with a drop
            // voltage must have it too.
            info +=
                QLatin1Char(' ') + tr("Падение: %1 В при %2 мА на анод — %3")
                                       .arg(numberText(preset->dropVoltage->value))
                                       .arg(numberText(preset->dropCurrent->value * 1000.0))
                                       .arg(QString::fromStdString(preset->dropVoltage->source));
        }
        info += capacitorInputLimits(*preset);
        if (!preset->notes.empty()) {
            info += QLatin1Char('\n') +
                    tr("Примечания источника: %1").arg(QString::fromStdString(preset->notes));
        }
        presetInfo_->setText(info);
    }
    // The models of the part: a drop point of the ratings file, then each law and diode model.
    modelPresetBox_->clear();
    // This entry carries -1, which takeModelPreset recognises as the drop point and not as an
    // index into the models.
    if (preset != nullptr && preset->dropVoltage) {
        modelPresetBox_->addItem(tr("%1 В при %2 мА — %3")
                                     .arg(numberText(preset->dropVoltage->value))
                                     .arg(numberText(preset->dropCurrent->value * 1000.0))
                                     .arg(QString::fromStdString(preset->dropVoltage->source)),
                                 -1);
    }
    if (preset != nullptr) {
        for (std::size_t i = 0; i < preset->models.size(); ++i) {
            const ModelPreset& model = preset->models[i];
            // A model without a constant of the valve law is taken to have diode parameters, which
            // are read without a test.
            const QString what = model.valveConstant
                                     ? tr("K = %1").arg(numberText(*model.valveConstant))
                                     : tr("IS = %1, N = %2, RS = %3")
                                           .arg(numberText(model.diode->saturationCurrent))
                                           .arg(numberText(model.diode->emissionCoefficient))
                                           .arg(numberText(model.diode->ohmicResistance));
            modelPresetBox_->addItem(tr("%1 — %2").arg(what, QString::fromStdString(model.source)),
                                     static_cast<int>(i));
            // The entry just added is the last one, and the notes of the source become its
            // tooltip.
            modelPresetBox_->setItemData(modelPresetBox_->count() - 1,
                                         QString::fromStdString(model.notes), Qt::ToolTipRole);
        }
    }
    // A preset may bring no model at all; the box and its button are then disabled together.
    modelPresetBox_->setEnabled(modelPresetBox_->count() > 0);
    takeModelButton_->setEnabled(modelPresetBox_->count() > 0);
}

void PartRatingsWindow::takePreset(RatingId id) {
    const RectifierPreset* preset = chosenPreset();
    // The preset may lack this rating, so the field is left as it is instead of being emptied.
    if (preset == nullptr || !preset->ratings[index(id)]) {
        return;
    }
    // Goes through the field as if it were typed: the change signal runs ratingEdited, which
    // stores and checks the value. The design is not written here.
    ratingEdits_[index(id)]->setText(numberText(preset->ratings[index(id)]->value));
}

void PartRatingsWindow::ratingEdited(RatingId id) {
    QLineEdit* edit = ratingEdits_[index(id)];
    // Stored before anything else, because the error, the list of problems and the table below are
    // all read from the design.
    design_.ratings.setText(id, edit->text().toStdString());
    // The field itself says that its text is no rating, where the user is looking.
    const RatingTextError error = design_.ratings.textError(id);
    if (error != RatingTextError::None) {
        edit->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid %1; background: %2; }")
                                .arg(kWarningText.name(), kWarningBackground.name()));
        edit->setToolTip(RatingTexts::typedProblem(id, error));
    } else {
        // Clears the marking of an earlier wrong text, so the field looks normal as soon as its
        // text is a rating or empty.
        edit->setStyleSheet(QString());
        edit->setToolTip(QString());
    }
    // Built anew from all ratings at each edit: mending one field must remove its line and leave
    // those of the others.
    QStringList problems;
    for (const RatingInfo& info : ratingTable()) {
        if (const RatingTextError wrong = design_.ratings.textError(info.id);
            wrong != RatingTextError::None) {
            problems.append(tr("%1 — %2: %3")
                                .arg(RatingTexts::partName(info.part),
                                     RatingTexts::ratingName(info.id),
                                     RatingTexts::typedProblem(info.id, wrong)));
        }
    }
    errors_->setText(problems.join(QLatin1Char('\n')));
    errors_->setVisible(!problems.isEmpty());
    // Only the transformer's resistance and leakage inductance are no limits. They feed the
    // simulation, so the model's texts change with them and results made with another half-winding
    // are dropped. A limit changes just the table, and the results stay usable.
    if (!ratingInfo(id).limit) {
        updateModelInfo();
        if (simulated_ && !(simulated_->winding == halfWinding(design_.ratings))) {
            dropSimulation();
        }
    }
    updateTable();
}

void PartRatingsWindow::recordChanged() {
    // Results are dropped only when an input of the simulation differs. The texts and the table
    // are refreshed in any case, since they show other values of the record as well.
    if (simulated_ && !sameSimulationInputs(simulated_->record, record_)) {
        dropSimulation();
    }
    updateModelInfo();
    updateTable();
}

void PartRatingsWindow::dropSimulation() {
    // Must come before updateTable, which passes the simulated circuit to the check as long as
    // results are there.
    simulated_.reset();
    status_->setText(tr("Данные или модель изменились: результаты моделирования сброшены."));
    updateTable();
}

void PartRatingsWindow::setSimulatedStresses(const SimulationStresses& measured) {
    // Stored first and compared afterwards, because a field or the record may have been edited
    // while the run was going on. Results for other inputs go out again through dropSimulation,
    // which also tells the user why the table shows none.
    simulated_ = measured;
    if (!sameSimulationInputs(measured.record, record_) ||
        !(measured.rectifier == design_.rectifier) ||
        !(measured.winding == halfWinding(design_.ratings))) {
        dropSimulation();
        return;
    }
    updateTable();
}

void PartRatingsWindow::startSimulation() {
    // The disabled button already stops a second click; this test covers a run whose start has not
    // yet reached the button.
    if (simulationRunning()) {
        return;
    }
    // The runs the simulation window makes by default, with the design's model: the stresses
    // of a loaded run with its harmonic count too.
    if (const SimulationMessage refused = runner_->start(record_, SupplySimulationOptions{});
        !refused.empty()) {
        status_->setText(
            tr("Моделирование не удалось: %1").arg(SimulationRunner::messageText(refused)));
        return;
    }
    // Set only after the runner has accepted the run. A refused start returns above, so a later
    // cancellation of someone else's run is not reported as this window's.
    asked_ = true;
    status_->setText(tr("Моделирование: прогоны при токе покоя, с гармоникой и без нагрузки..."));
}

void PartRatingsWindow::stressesMeasured(const SimulationStresses& measured) {
    status_->setText(measured.message.empty()
                         ? tr("Моделирование закончено.")
                         : tr("Моделирование не удалось: %1")
                               .arg(SimulationRunner::messageText(measured.message)));
    // A failed run leaves earlier results in the table. The call comes after the status text
    // because it may replace that text with the note that the inputs have changed.
    if (measured.message.empty()) {
        setSimulatedStresses(measured);
    }
}

// Rows of the table and lines of the report have the same index, so the position found is the row.
// Returns -1 when the report has no such line.
int PartRatingsWindow::rowOf(StressId stress, StressSource source) const {
    for (std::size_t i = 0; i < report_.lines.size(); ++i) {
        if (report_.lines[i].stress == stress && report_.lines[i].source == source) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PartRatingsWindow::updateTable() {
    // Without results the check gets a null pointer and works from the record alone. The report is
    // kept as a member because rowOf searches it, so it must be renewed together with the rows.
    report_ = checkRatings(record_, design_.ratings, simulated_ ? &simulated_->circuit : nullptr);
    table_->setRowCount(static_cast<int>(report_.lines.size()));
    for (std::size_t i = 0; i < report_.lines.size(); ++i) {
        const StressLine& line = report_.lines[i];
        // The stress and its limit share the unit of the rating they are compared by, so one
        // formatter serves both cells.
        const RatingUnit unit = ratingInfo(line.rating).unit;
        const auto value = [unit](const std::optional<double>& v) {
            return v ? ratingValueText(*v, unit) : QStringLiteral("—");
        };
        // The cells follow the order of Column. A missing value, limit or margin becomes a dash,
        // which keeps it apart from a real zero.
        QString cells[kColumnCount] = {
            RatingTexts::stressName(line.stress),
            RatingTexts::sourceName(line.source),
            value(line.value),
            value(line.limit),
            line.margin ? QString::fromStdString(formatNumber("%.1f", *line.margin))
                        : QStringLiteral("—"),
            RatingTexts::verdictName(line.verdict),
        };
        // A rating typed wrong is not checked for that reason, not for want of a rating; its
        // field says why.
        if (design_.ratings.textError(line.rating) != RatingTextError::None && !line.limit &&
            line.stress != StressId::ChokePeakCurrent) {
            cells[kVerdict] = tr("неверно введено");
        }
        for (int column = 0; column < kColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column >= kStress && column <= kMargin) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The colours begin at the stress column, so the name and the source stay readable as
            // plain text. A close value changes only the background and an exceeded one the
            // letters too.
            if (line.verdict == Verdict::Exceeded && column >= kStress) {
                item->setBackground(kWarningBackground);
                item->setForeground(kWarningText);
            } else if (line.verdict == Verdict::Close && column >= kStress) {
                item->setBackground(kCautionBackground);
            }
            // The table takes ownership of the item and deletes the one that stood in the cell, so
            // refilling it on every edit does not leak.
            table_->setItem(static_cast<int>(i), column, item);
        }
    }
    table_->resizeColumnsToContents();
    summary_->setText(RatingTexts::summary(report_.summary));

    // How far the rectifier's own drop moves Uo from the analysis, which keeps the whole R.
    QString drop = tr("Uo по расчёту (всё R последовательно): %1 В.")
                       .arg(ratingValueText(record_.dcVoltage, RatingUnit::Volt));
    // A run may exist without an output voltage; only the value from the analysis is then shown.
    if (simulated_ && simulated_->stresses.outputVoltage) {
        const SimulatedStresses& run = simulated_->stresses;
        drop += QLatin1Char(' ') + tr("Uo по моделированию: %1 В.")
                                       .arg(ratingValueText(*run.outputVoltage, RatingUnit::Volt));
        // The drop means something only together with its current, so both must be there. The
        // current is in amperes: 0.05 is shown as 50.0 mA.
        if (run.valveDropAtOperatingCurrent && run.operatingCurrent) {
            drop += QLatin1Char(' ') +
                    tr("Падение на вентиле при %1 мА: %2 В.")
                        .arg(fixed(*run.operatingCurrent * 1000.0, 1))
                        .arg(ratingValueText(*run.valveDropAtOperatingCurrent, RatingUnit::Volt));
        }
    }
    dropInfo_->setText(drop);
}

}  // namespace kivet
