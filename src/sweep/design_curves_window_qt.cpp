// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/design_curves_window_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "choke/choke_inputs.h"
#include "filter/main_inputs.h"
#include "state/input_field.h"
#include "sweep/sweep_bounds.h"
#include "ui/dialog_builder_qt.h"
#include "ui/language_qt.h"
#include "ui/record_watch_qt.h"

namespace kivet {

namespace {

// Sweeps one input of a design record over a typed range, plots the ticked results and exports
// them as PNG, SVG or CSV. Edits and announced record changes end in scheduleRedraw, which starts
// a timer while the window is visible and otherwise marks it stale for showEvent. The timer runs
// redraw, which reads the controls, checks the range, lets plotFilter or plotChoke fill the curves
// and hands them to the chart. The sweeps and the range error that redraw keeps are what csv and
// rangeMessage read, so both speak of the last redraw and not of text typed since.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An input error leaves nothing to plot; a cut-off still has curves, under the analysis's red.
const QColor kInputErrorBandColor(120, 120, 120, 60);

// The first question of a supply's designer, what the capacitance buys in ripple and costs in
// output voltage, and of a choke's, how the inductance falls as the air gap widens.
constexpr int kDefaultFilterInput = kCapacitanceEdit;
constexpr std::array<int, 2> kDefaultFilterResults = {kSweepDcVoltage, kSweepRipplePeakToPeak};
constexpr int kDefaultChokeInput = kAirGapEdit;
constexpr std::array<int, 1> kDefaultChokeResults = {kSweepChokeInductance};
constexpr int kDefaultPoints = 500;

// A word of the sweep tables as the window shows it, in the current language.
QString word(const char* russian) {
    return coreWord(russian);
}

// The sweep's words for its titles and the CSV, in the current language.
std::string shownWord(const char* russian) {
    return coreWord(russian).toStdString();
}

QString title(const SweepQuantity& quantity) {
    return QString::fromStdString(sweepQuantityTitle(quantity, shownWord));
}

// Six significant digits: a default bound reads as a round number, not as a float32's tail.
QString boundText(double value) {
    char buffer[64];
    // The number is written with a decimal point whatever the locale, and without a terminating
    // zero, so the length comes from result.ptr. A float32 0.1 widened to 0.10000000149 reads
    // "0.1", and 1234567 reads "1.23457e+06".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// Each subject has its own lookup of input descriptions. The result may be null, which
// setDefaultRange tests before using it.
const InputField* inputField(CurvesSubject subject, int controlId) {
    return subject == CurvesSubject::Filter ? findMainInput(controlId) : findChokeInput(controlId);
}

// Where one step ends and the next begins, halfway between them as the axis draws them.
double midway(double a, double b, bool logarithmic) {
    // Between 10 and 1000 this gives 100 on a logarithmic axis and 505 on a linear one. Taking the
    // two roots separately keeps the product a * b from overflowing.
    return logarithmic ? std::sqrt(a) * std::sqrt(b) : a + (b - a) / 2.0;
}

// The extension a filter such as "PNG (*.png)" offers: "png".
QString filterSuffix(const QString& filter) {
    // The first cut leaves "png)", the second drops the bracket and what follows. It expects a
    // filter with a single pattern; with two, the second pattern would end up in the extension.
    return filter.section(QLatin1String("*."), 1).section(QLatin1Char(')'), 0, 0);
}

// `path` ending in the format's extension: a name typed without it (or with a dot of its own, as
// "C 4.7") gets it; one that has it, in any case, stays as typed.
QString withSuffix(const QString& path, const QString& suffix) {
    // The suffix is what follows the last dot: "C 4.7" has the suffix "7" and becomes "C 4.7.png",
    // while "plot.PNG" stays as it is.
    return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0
               ? path
               : path + QLatin1Char('.') + suffix;
}

QString defaultSavePath(QWidget* owner, const QString& caption, const QString& filter) {
    useQtDialogTexts();
    QFileDialog dialog(owner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the extension to a bare name before it asks about replacing a file.
    dialog.setDefaultSuffix(filterSuffix(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // An empty path is how exportWith learns that the user cancelled.
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QPushButton* pushButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Enter in a range field must not press a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Builds the controls, connects them and picks the starting input and results. The record is held
// by reference, so it must outlive the window. The signals are already connected when the defaults
// are set at the end, but the window is still hidden then, so scheduleRedraw only marks it stale
// and no sweep runs.
DesignCurvesWindow::DesignCurvesWindow(const DesignState& record, CurvesSubject subject,
                                       QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      record_(record),
      subject_(subject),
      askSavePath_(defaultSavePath),
      inputBox_(new QComboBox(this)),
      fromEdit_(new QLineEdit(this)),
      toEdit_(new QLineEdit(this)),
      pointsEdit_(new QLineEdit(this)),
      logarithmicBox_(new QCheckBox(tr("логарифмическая шкала"), this)),
      defaultRangeButton_(pushButton(tr("Вокруг текущего значения"), this)),
      resetViewButton_(pushButton(tr("Весь график"), this)),
      pngButton_(pushButton(tr("Сохранить PNG..."), this)),
      svgButton_(pushButton(tr("Сохранить SVG..."), this)),
      csvButton_(pushButton(tr("Сохранить таблицу CSV..."), this)),
      messageLabel_(new QLabel(this)),
      chart_(new ChartView(this)),
      redrawTimer_(new QTimer(this)) {
    setModal(false);
    setWindowTitle(subject == CurvesSubject::Filter
                       ? tr("Графики зависимостей")
                       : tr("Графики зависимостей: конструктивный расчет дросселя"));

    for (const SweepQuantity& input : inputs()) {
        QString text = word(input.name);
        if (input.unit[0] != '\0') {
            text += QStringLiteral(", ") + word(input.unit);
        }
        // The control id travels as the item's data, so selectInput and selectedInput work by id.
        // The row matters too: redraw uses it as an index into inputs(), so items must be added in
        // that order and not sorted.
        inputBox_->addItem(text, input.id);
    }
    inputBox_->setMaxVisibleItems(static_cast<int>(inputs().size()));

    for (QLineEdit* bound : {fromEdit_, toEdit_, pointsEdit_}) {
        bound->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    }
    defaultRangeButton_->setToolTip(
        tr("От четверти до учетверенного текущего значения, логарифмическая шкала; при нулевом "
           "значении от 0 до учетверенного начального значения, линейная шкала"));
    pointsEdit_->setText(boundText(kDefaultPoints));

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(tr("от"), this));
    rangeRow->addWidget(fromEdit_);
    rangeRow->addWidget(new QLabel(tr("до"), this));
    rangeRow->addWidget(toEdit_);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(new QLabel(tr("точек"), this));
    rangeRow->addWidget(pointsEdit_);
    rangeRow->addSpacing(8);
    rangeRow->addWidget(logarithmicBox_);
    rangeRow->addWidget(defaultRangeButton_);
    rangeRow->addStretch();

    auto* sweepBox = new QGroupBox(tr("Изменяемая величина"), this);
    auto* sweepLayout = new QVBoxLayout(sweepBox);
    sweepLayout->addWidget(inputBox_);
    sweepLayout->addLayout(rangeRow);

    auto* resultsBox = new QGroupBox(tr("Результаты"), this);
    auto* resultsLayout = new QVBoxLayout(resultsBox);
    for (const SweepQuantity& result : results()) {
        auto* box = new QCheckBox(title(result), resultsBox);
        box->setToolTip(word(result.name));
        resultsLayout->addWidget(box);
        // A box's position here is its result's index; resultBox, plotFilter and plotChoke rely on
        // it.
        resultBoxes_.push_back(box);
        connect(box, &QCheckBox::toggled, this, [this] { scheduleRedraw(); });
    }
    resultsLayout->addStretch();

    messageLabel_->setWordWrap(true);
    messageLabel_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    messageLabel_->hide();

    auto* hint =
        new QLabel(tr("Указатель над графиком показывает значения; колесо мыши и рамка "
                      "увеличивают, двойной щелчок или правая кнопка возвращают весь график. "
                      "Точка на кривой — текущий расчет."),
                   this);
    hint->setWordWrap(true);
    hint->setEnabled(false);

    auto* plotColumn = new QVBoxLayout;
    plotColumn->addWidget(messageLabel_);
    plotColumn->addWidget(chart_, 1);
    plotColumn->addWidget(hint);
    chart_->setMinimumSize(520, 340);

    auto* middle = new QHBoxLayout;
    middle->addWidget(resultsBox);
    middle->addLayout(plotColumn, 1);

    auto* closeButton = pushButton(tr("Закрыть"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetViewButton_);
    buttons->addWidget(pngButton_);
    buttons->addWidget(svgButton_);
    buttons->addWidget(csvButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sweepBox);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // With a zero interval the timer fires once the pending events have been handled. Starting it
    // again while it runs only restarts it, so a burst of changes ends in one redraw.
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(0);
    connect(redrawTimer_, &QTimer::timeout, this, [this] { redraw(); });
    connect(&RecordWatch::instance(), &RecordWatch::changed, this,
            [this](const DesignState* changed) {
                // The watch is shared and passes the address of the record that changed, so a
                // change of another record is ignored here. With this window as the connection's
                // context, Qt drops the connection when the window is destroyed.
                if (changed == &record_) {
                    scheduleRedraw();
                }
            });

    // Qt emits activated when the user picks an item, not when setCurrentIndex is called, which is
    // why selectInput sets the default range itself.
    connect(inputBox_, &QComboBox::activated, this, [this] { setDefaultRange(); });
    for (QLineEdit* edit : {fromEdit_, toEdit_, pointsEdit_}) {
        // Qt emits textEdited for typing and not for setText, so filling the fields from code
        // schedules nothing; setDefaultRange therefore asks for its redraw explicitly.
        connect(edit, &QLineEdit::textEdited, this, [this] { scheduleRedraw(); });
    }
    connect(logarithmicBox_, &QCheckBox::toggled, this, [this] { scheduleRedraw(); });
    connect(defaultRangeButton_, &QPushButton::clicked, this, [this] { setDefaultRange(); });
    connect(resetViewButton_, &QPushButton::clicked, chart_, &ChartView::resetView);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(pngButton_, &QPushButton::clicked, this, [this] {
        exportWith(tr("Сохранить графики"), QStringLiteral("PNG (*.png)"),
                   [this](const QString& path) { return exportPng(path); });
    });
    connect(svgButton_, &QPushButton::clicked, this, [this] {
        exportWith(tr("Сохранить графики"), QStringLiteral("SVG (*.svg)"),
                   [this](const QString& path) { return exportSvg(path); });
    });
    connect(csvButton_, &QPushButton::clicked, this, [this] {
        exportWith(tr("Сохранить таблицу"), QStringLiteral("CSV (*.csv)"),
                   [this](const QString& path) { return exportCsv(path); });
    });

    const bool filter = subject == CurvesSubject::Filter;
    // The two lists are arrays of different lengths and so of different types; viewing both as
    // spans gives the conditional one type.
    for (const int result : filter ? std::span<const int>(kDefaultFilterResults)
                                   : std::span<const int>(kDefaultChokeResults)) {
        showResult(result, true);
    }
    // Takes the range from the record as it stands now. The record-change handler above redraws
    // the curves but leaves the typed range alone.
    selectInput(filter ? kDefaultFilterInput : kDefaultChokeInput);
    resize(880, 600);
    // Nothing is swept until the window shows.
    stale_ = true;
}

DesignCurvesWindow::~DesignCurvesWindow() = default;

std::span<const SweepQuantity> DesignCurvesWindow::inputs() const {
    if (subject_ == CurvesSubject::Filter) {
        return kFilterSweepInputs;
    }
    return kChokeSweepInputs;
}

std::span<const SweepQuantity> DesignCurvesWindow::results() const {
    if (subject_ == CurvesSubject::Filter) {
        return kFilterSweepResults;
    }
    return kChokeSweepResults;
}

void DesignCurvesWindow::selectInput(int controlId) {
    // findData gives -1 for an id that no item carries, and then both the choice and the range
    // stay as they were.
    const int index = inputBox_->findData(controlId);
    if (index < 0) {
        return;
    }
    inputBox_->setCurrentIndex(index);
    setDefaultRange();
}

int DesignCurvesWindow::selectedInput() const {
    return inputBox_->currentData().toInt();
}

void DesignCurvesWindow::setDefaultRange() {
    const InputField* field = inputField(subject_, selectedInput());
    if (field == nullptr) {
        return;
    }
    // Bounds and scale are copied into the controls, but the points field is left alone, so a
    // count the user typed survives a change of input.
    const SweepRange range = defaultSweepRange(record_, *field, kDefaultPoints);
    fromEdit_->setText(boundText(range.from));
    toEdit_->setText(boundText(range.to));
    // Toggling schedules the redraw itself only when the box changes.
    logarithmicBox_->setChecked(range.scale == SweepScale::Logarithmic);
    scheduleRedraw();
}

// Goes through the check box, whose toggled signal schedules the redraw. Asking for the state it
// already has emits nothing and so redraws nothing.
void DesignCurvesWindow::showResult(int result, bool shown) {
    resultBox(result)->setChecked(shown);
}

QCheckBox* DesignCurvesWindow::resultBox(int result) const {
    // at() throws on an index without a box. A negative index turns into a huge unsigned one and
    // throws as well.
    return resultBoxes_.at(static_cast<std::size_t>(result));
}

// While the window is hidden, changes cost no calculation: they collapse into the stale_ flag,
// which showEvent reads. While it is visible, they collapse into one pending timer.
void DesignCurvesWindow::scheduleRedraw() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    redrawTimer_->start();
}

void DesignCurvesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events can also come from the window system, for example on restoring a minimised
    // window; the flag keeps those from sweeping again when nothing has changed.
    if (stale_) {
        redraw();
    }
}

// Hands over the texts as they were typed. Whether they make a usable range is settled by
// validateSweepRange in redraw.
SweepRange DesignCurvesWindow::typedRange() const {
    return typedSweepRange(fromEdit_->text().toStdString(), toEdit_->text().toStdString(),
                           pointsEdit_->text().toStdString(), logarithmicBox_->isChecked());
}

QString DesignCurvesWindow::rangeMessage() const {
    return word(sweepRangeErrorText(rangeError_));
}

void DesignCurvesWindow::redraw() {
    // A direct call takes over the work of a pending timer; without the stop the same state would
    // be swept a second time.
    redrawTimer_->stop();
    stale_ = false;
    ++redrawCount_;

    // The constructor fills the box and selects a row before a redraw can run, so the index is a
    // valid one.
    const SweepQuantity& input = inputs()[static_cast<std::size_t>(inputBox_->currentIndex())];
    const SweepRange range = typedRange();
    rangeError_ = validateSweepRange(range);
    const QString axis = title(input);
    const ChartScale scale =
        range.scale == SweepScale::Logarithmic ? ChartScale::Logarithmic : ChartScale::Linear;

    // A zoom survives a redraw of the same range: the user who zoomed in and types in another
    // window wants to see the same stretch change.
    const bool sameRange = axis == plottedAxis_ && scale == chart_->xScale() &&
                           range.from == plottedRange_.from && range.to == plottedRange_.to &&
                           range.points == plottedRange_.points;
    // The view must be read here, before the axis and the curves are replaced, because the user's
    // zoom is known only to the chart.
    const std::pair<double, double> view = chart_->xRange();
    // The exact comparison works because fittedView_ was itself read back from the chart: a view
    // nobody touched is equal to the last bit, and a difference means that it was changed.
    const bool zoomed = sameRange && view != fittedView_;

    // The title stands for the input in this test, so a title that reads differently in another
    // language also counts as a new axis.
    if (axis != plottedAxis_ || scale != chart_->xScale()) {
        chart_->setXAxis(axis, scale);
    }
    plottedAxis_ = axis;
    // Noted even when the range is invalid. Passing through an invalid range while typing
    // therefore drops the zoom, since the next range is compared with that one.
    plottedRange_ = range;
    // Cleared before the range is judged, so an invalid range leaves an empty chart and no rows of
    // an earlier sweep behind.
    curves_.clear();
    bands_.clear();
    filterSweep_ = {};
    chokeSweep_ = {};

    const bool valid = rangeError_ == SweepRangeError::None;
    messageLabel_->setText(rangeMessage());
    messageLabel_->setVisible(!valid);
    for (QPushButton* button : {pngButton_, svgButton_, csvButton_}) {
        button->setEnabled(valid);
    }
    if (valid) {
        if (subject_ == CurvesSubject::Filter) {
            plotFilter(range, input);
        } else {
            plotChoke(range, input);
        }
    }
    chart_->setCurves(curves_);
    chart_->setBands(bands_);
    // Taken before a zoom is put back, so it stays the unzoomed view. The next redraw then still
    // sees the restored zoom as a zoom and keeps it again.
    fittedView_ = chart_->xRange();
    if (zoomed && valid) {
        chart_->setXRange(view.first, view.second);
    }
}

// Fills curves_ and bands_, which redraw has already emptied, from a valid range: one curve for
// each ticked result, then shading for each run of steps whose verdict is not Ok.
void DesignCurvesWindow::plotFilter(const SweepRange& range, const SweepQuantity& input) {
    filterSweep_ = sweepFilter(record_, input.id, range);
    // The marker comes from the record itself and not from the nearest step, so it sits at the
    // current value even when that falls between two points of the sweep.
    const std::optional<FilterSweepRow> design = filterDesignRow(record_, input.id);
    const std::vector<FilterSweepRow>& rows = filterSweep_.rows;
    // Where the input is out of bounds the analysis's numbers mean nothing: the curves break
    // there. A cut-off design is still a design, so its curves stay under the shading.
    const auto plotted = [](const FilterSweepRow& row, int result) {
        return row.verdict == FilterVerdict::InputError
                   ? kNaN
                   : row.results[static_cast<std::size_t>(result)];
    };
    for (int result = 0; result < kFilterSweepResultCount; ++result) {
        if (!resultBox(result)->isChecked()) {
            continue;
        }
        ChartCurve curve;
        curve.title = title(kFilterSweepResults[static_cast<std::size_t>(result)]);
        // The result's own index: a curve keeps its colour whichever others are shown with it.
        curve.color = curveColor(static_cast<std::size_t>(result));
        curve.x.reserve(rows.size());
        curve.y.reserve(rows.size());
        for (const FilterSweepRow& row : rows) {
            // Plots against the value read back from the record, not the one asked for. Where
            // storing a value rounds it, as a whole number of turns would, neighbouring steps can
            // share one x.
            curve.x.push_back(row.applied);
            curve.y.push_back(plotted(row, result));
        }
        // There is no design row when the input's field is not found; the curve then keeps the
        // marker values it was created with.
        if (design) {
            curve.markerX = design->applied;
            curve.markerY = plotted(*design, result);
        }
        curves_.push_back(std::move(curve));
    }

    const bool logarithmic = range.scale == SweepScale::Logarithmic;
    // Walks the rows in runs of equal verdict. With rows at 10, 20, 30, 40 and 50 on a linear axis
    // and only 30 and 40 cut off, first is 2 and last is 3, and the band reaches from 25 to 45.
    for (std::size_t first = 0; first < rows.size();) {
        const FilterVerdict verdict = rows[first].verdict;
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1].verdict == verdict) {
            ++last;
        }
        if (verdict != FilterVerdict::Ok) {
            ChartBand band;
            // Neighbouring runs compute the same midpoint, so their bands meet without gap or
            // overlap. At either end of the sweep there is no neighbour, and the band stops at the
            // outermost row.
            band.from = first == 0
                            ? rows[first].applied
                            : midway(rows[first - 1].applied, rows[first].applied, logarithmic);
            band.to = last + 1 == rows.size()
                          ? rows[last].applied
                          : midway(rows[last].applied, rows[last + 1].applied, logarithmic);
            band.toolTip = word(filterVerdictText(verdict));
            // Other verdicts keep the colour a ChartBand starts with.
            if (verdict == FilterVerdict::InputError) {
                band.color = kInputErrorBandColor;
            }
            bands_.push_back(band);
        }
        // last is never below first, so each pass moves on by at least one row and the loop ends.
        first = last + 1;
    }
}

// Works as plotFilter does, but choke rows carry no verdict: the numbers are plotted as they come,
// with no breaks, and bands_ stays as empty as redraw left it.
void DesignCurvesWindow::plotChoke(const SweepRange& range, const SweepQuantity& input) {
    chokeSweep_ = sweepChoke(record_, input.id, range);
    const std::optional<ChokeSweepRow> design = chokeDesignRow(record_, input.id);
    for (int result = 0; result < kChokeSweepResultCount; ++result) {
        if (!resultBox(result)->isChecked()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(result);
        ChartCurve curve;
        curve.title = title(kChokeSweepResults[index]);
        curve.color = curveColor(index);
        curve.x.reserve(chokeSweep_.rows.size());
        curve.y.reserve(chokeSweep_.rows.size());
        for (const ChokeSweepRow& row : chokeSweep_.rows) {
            curve.x.push_back(row.applied);
            curve.y.push_back(row.results[index]);
        }
        if (design) {
            curve.markerX = design->applied;
            curve.markerY = design->results[index];
        }
        curves_.push_back(std::move(curve));
    }
}

// Formats the rows kept from the last redraw without calculating again. The empty string for an
// invalid range is what exportCsv turns into a failure.
std::string DesignCurvesWindow::csv() const {
    if (rangeError_ != SweepRangeError::None) {
        return {};
    }
    return subject_ == CurvesSubject::Filter ? sweepCsv(filterSweep_, shownWord)
                                             : sweepCsv(chokeSweep_, shownWord);
}

bool DesignCurvesWindow::exportCsv(const QString& path) const {
    const std::string bytes = csv();
    if (bytes.empty()) {
        return false;
    }
    // Opened without the text flag, so the bytes reach the disk unchanged and line ends are not
    // translated on Windows.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    // QFile buffers, so a full disk may show only on flushing; both the byte count and the flush
    // must succeed. The file closes when the object goes out of scope.
    return file.write(bytes.data(), size) == size && file.flush();
}

bool DesignCurvesWindow::exportPng(const QString& path) {
    return chart_->exportPng(path);
}

bool DesignCurvesWindow::exportSvg(const QString& path) {
    return chart_->exportSvg(path);
}

void DesignCurvesWindow::setSavePathAsker(SavePathAsker asker) {
    // An empty asker brings the standard dialog back. Storing it as it is would make the next
    // export throw when it calls the function.
    askSavePath_ = asker ? std::move(asker) : SavePathAsker(defaultSavePath);
}

// Shared by the three export buttons: ask for a name, complete its extension, confirm a
// replacement, write, and report a failure. Cancelling the dialog or declining the replacement
// ends it silently. The writer tells success from failure by its return value.
void DesignCurvesWindow::exportWith(const QString& caption, const QString& filter,
                                    const std::function<bool(const QString&)>& write) {
    const QString chosen = askSavePath_(this, caption, filter);
    if (chosen.isEmpty()) {
        return;
    }
    const QString path = withSuffix(chosen, filterSuffix(filter));
    // The dialog asked about replacing the name it was given; a file the extension leads to is
    // asked about here.
    if (path != chosen && QFileInfo::exists(path)) {
        useQtDialogTexts();
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, caption,
            tr("Файл %1 уже существует. Заменить его?").arg(QDir::toNativeSeparators(path)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Closing the question without an answer does not count as consent; only Yes goes on to
        // the writer.
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    if (!write(path)) {
        useQtDialogTexts();
        QMessageBox::critical(
            this, caption, tr("Не удалось записать файл %1.").arg(QDir::toNativeSeparators(path)));
    }
}

}  // namespace kivet
