// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_painter_qt.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <array>

#include "filter/filter_ids.h"
#include "filter/main_inputs.h"
#include "ratings/rating_texts_qt.h"
#include "report/report_pages_qt.h"
#include "report/report_texts_qt.h"
#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"
#include "ui/language_qt.h"
#include "ui/rendered_pictures_qt.h"

namespace kivet {

namespace {

// A passed check is plain; a failed one is marked as the ratings window marks an exceeded
// rating, a close one as it marks a close one.
const QColor kFailedBackground(255, 220, 220);
const QColor kCloseBackground(255, 245, 200);

// One line of the tables of inputs or results. The name and the unit are kept as source strings:
// QT_TRANSLATE_NOOP only marks them for the translation files, and word() translates them when the
// report is painted, so the tables can be constexpr and still follow the language.
struct Quantity {
    int controlId;
    const char* name;  // with its symbol
    const char* unit;
};

// The main window's nine inputs and ten results, named as a document names them.
constexpr std::array<Quantity, 9> kInputs = {{
    {kVoltageEdit, QT_TRANSLATE_NOOP("DesignReport", "U — действующее напряжение полуобмотки"),
     QT_TRANSLATE_NOOP("DesignReport", "В")},
    {kMainsFrequencyEdit, QT_TRANSLATE_NOOP("DesignReport", "f — частота сети"),
     QT_TRANSLATE_NOOP("DesignReport", "Гц")},
    {kResistanceEdit, QT_TRANSLATE_NOOP("DesignReport", "R — сумма активных сопротивлений"),
     QT_TRANSLATE_NOOP("DesignReport", "Ом")},
    {kInductanceEdit, QT_TRANSLATE_NOOP("DesignReport", "L — индуктивность дросселя"),
     QT_TRANSLATE_NOOP("DesignReport", "Гн")},
    {kCapacitanceEdit, QT_TRANSLATE_NOOP("DesignReport", "C — ёмкость фильтра"),
     QT_TRANSLATE_NOOP("DesignReport", "мкФ")},
    {kQuiescentCurrentEdit, QT_TRANSLATE_NOOP("DesignReport", "Io — полный ток покоя"),
     QT_TRANSLATE_NOOP("DesignReport", "мА")},
    {kHarmonicAmplitudeEdit, QT_TRANSLATE_NOOP("DesignReport", "I1 — амплитуда гармоники тока"),
     QT_TRANSLATE_NOOP("DesignReport", "мА")},
    {kTurnsEdit, QT_TRANSLATE_NOOP("DesignReport", "N — число витков дросселя"), ""},
    {kCoreAreaEdit, QT_TRANSLATE_NOOP("DesignReport", "S — сечение сердечника дросселя"),
     QT_TRANSLATE_NOOP("DesignReport", "см²")},
}};

// Each id is looked up among the texts that filterTexts returns, and one that is not there leaves
// its value cell blank. The last two results are words, so they have no unit.
constexpr std::array<Quantity, 10> kResults = {{
    {kDcVoltageText,
     QT_TRANSLATE_NOOP("DesignReport", "Uo — постоянная составляющая выходного напряжения"),
     QT_TRANSLATE_NOOP("DesignReport", "В")},
    {kRippleText,
     QT_TRANSLATE_NOOP("DesignReport", "Пульсации выходного напряжения от пика до пика (I1 = 0)"),
     QT_TRANSLATE_NOOP("DesignReport", "мВ")},
    {kRippleRmsText, QT_TRANSLATE_NOOP("DesignReport", "Пульсации, действующее значение"),
     QT_TRANSLATE_NOOP("DesignReport", "мВ")},
    {kDcInductionText,
     QT_TRANSLATE_NOOP("DesignReport", "Bo — индукция постоянного подмагничивания"),
     QT_TRANSLATE_NOOP("DesignReport", "Тл")},
    {kDangerousFrequencyText, QT_TRANSLATE_NOOP("DesignReport", "Наиболее опасная частота"),
     QT_TRANSLATE_NOOP("DesignReport", "Гц")},
    {kMaxInductionText, QT_TRANSLATE_NOOP("DesignReport", "Bmax — индукция на опасной частоте"),
     QT_TRANSLATE_NOOP("DesignReport", "Тл")},
    {kMinInductionText, QT_TRANSLATE_NOOP("DesignReport", "Bmin — индукция на опасной частоте"),
     QT_TRANSLATE_NOOP("DesignReport", "Тл")},
    {kMinInductanceText,
     QT_TRANSLATE_NOOP("DesignReport", "Lmin — наименьшая индуктивность (L > Lmin)"),
     QT_TRANSLATE_NOOP("DesignReport", "Гн")},
    {kTransientText, QT_TRANSLATE_NOOP("DesignReport", "Характер переходных процессов"), ""},
    {kVerdictText, QT_TRANSLATE_NOOP("DesignReport", "Проверка исходных данных"), ""},
}};

// An empty unit is returned as it is, without a look-up in the translations.
QString word(const char* source) {
    return source[0] == '\0' ? QString() : DesignReport::tr(source);
}

QString number(const char* format, double value) {
    return fromCore(formatNumber(format, value));
}

// Takes a value already in percent, not a fraction: 12.34 becomes "12.3 %". The second % sign
// stays as it is, since arg() replaces only a % followed by a number.
QString percent(double value) {
    return DesignReport::tr("%1 %").arg(number("%.1f", value));
}

// The ten result texts as the main window writes them, with its words in the report's language.
FilterTexts resultTexts(const ReportInput& input) {
    // The two worded results are translated first and handed over as finished UTF-8 strings, so
    // that filterTexts can put them among the numbers.
    const std::string transient =
        coreWord(transientCharacterText(input.analysis.transient)).toStdString();
    const std::string verdict = coreWord(filterVerdictText(input.analysis.verdict)).toStdString();
    return filterTexts(input.analysis, transient, verdict);
}

// Returns the first text with this id, without the spaces around it, or an empty string when there
// is none.
QString resultText(const FilterTexts& texts, int controlId) {
    for (const ControlText& text : texts) {
        if (text.controlId == controlId) {
            return fromCore(text.text).trimmed();
        }
    }
    return {};
}

// An id that is not a main input gives an empty string, so its row is still painted with a blank
// value. The text comes from the record, not from a window's field.
QString inputText(const ReportInput& input, int controlId) {
    const InputField* field = findMainInput(controlId);
    return field != nullptr ? fromCore(inputRefreshText(input.record, *field)).trimmed()
                            : QString();
}

// `verdict` is the word the reader sees and `judged` only picks the background, so the caller has
// to pass two that agree. Within and NotChecked both leave the row plain.
TableRow checkRow(const QString& check, const QString& found, const QString& margin,
                  const QString& verdict, Verdict judged) {
    QBrush background;
    if (judged == Verdict::Exceeded) {
        background = kFailedBackground;
    } else if (judged == Verdict::Close) {
        background = kCloseBackground;
    }
    return {{check, found, margin, verdict}, background};
}

QString passed(bool pass) {
    return pass ? DesignReport::tr("выполнено") : DesignReport::tr("не выполнено");
}

// What passes, what does not, and by how much: the analysis's own checks, every rating that was
// checked, and what the simulation found of the choke current.
void paintVerdicts(ReportPages& pages, const ReportInput& input) {
    std::vector<TableRow> rows;
    // Counts exactly the rows marked Exceeded. A close rating and a row given only for information
    // leave it alone, so a new check must raise it together with its failed row.
    int failed = 0;
    const FilterAnalysis& analysis = input.analysis;
    const DesignState& record = input.record;

    // Only InputError fails this row. A cut-off verdict passes here and fails in the next row, so
    // that one fault is not counted twice.
    const bool inputsOk = analysis.verdict != FilterVerdict::InputError;
    failed += inputsOk ? 0 : 1;
    rows.push_back(checkRow(DesignReport::tr("Исходные данные"),
                            coreWord(filterVerdictText(analysis.verdict)), QStringLiteral("—"),
                            passed(inputsOk), inputsOk ? Verdict::Within : Verdict::Exceeded));

    // The choke current flows without a break while K = Io - H I1 stays positive.
    const double residual = analysis.quantities.residualCurrent;
    const bool continuous = analysis.verdict != FilterVerdict::CutOff;
    failed += continuous ? 0 : 1;
    // The verdict decides whether the row passes, while the residual current supplies the figures:
    // K of 0.08 A at a quiescent current of 0.1 A reads 80.00 mA with a margin of 80.0 %. With no
    // quiescent current the margin would divide by zero, so a dash stands there.
    rows.push_back(checkRow(DesignReport::tr("Ток дросселя без отсечки: K = Io − H·I1 > 0"),
                            DesignReport::tr("K = %1 мА").arg(number("%.2f", residual * 1000.0)),
                            record.quiescentCurrent != 0.0f
                                ? percent(100.0 * residual / record.quiescentCurrent)
                                : QStringLiteral("—"),
                            passed(continuous), continuous ? Verdict::Within : Verdict::Exceeded));

    const double inductance = record.inductance;
    const double least = record.minInductance;
    // The comparison is strict, so L equal to Lmin fails. The margin is a share of L: L = 5 and
    // Lmin = 2 give 60.0 %, while L = 2 and Lmin = 5 give -150.0 %.
    const bool inductive = inductance > least;
    failed += inductive ? 0 : 1;
    rows.push_back(checkRow(DesignReport::tr("Индуктивный характер нагрузки: L > Lmin"),
                            DesignReport::tr("L = %1 Гн, Lmin = %2 Гн")
                                .arg(number("%.2f", inductance), number("%.2f", least)),
                            inductance != 0.0 ? percent(100.0 * (inductance - least) / inductance)
                                              : QStringLiteral("—"),
                            passed(inductive), inductive ? Verdict::Within : Verdict::Exceeded));

    // Given for information: the character of the transient neither passes nor fails, so it does
    // not touch the count.
    rows.push_back(checkRow(DesignReport::tr("Характер переходных процессов"),
                            coreWord(transientCharacterText(analysis.transient)),
                            QStringLiteral("—"), DesignReport::tr("к сведению"),
                            Verdict::NotChecked));

    if (input.ratingsEntered) {
        for (const StressLine& line : input.ratingReport.lines) {
            // Lines without a verdict, a found value or a limit are left out. The code below reads
            // the value and the limit without asking again, so this test must stay ahead of it;
            // only the margin may still be absent, and it then becomes a dash.
            if (line.verdict == Verdict::NotChecked || !line.value || !line.limit) {
                continue;
            }
            // The found value and the limit are both written in the unit of the line's rating, so
            // the two can be compared directly.
            const RatingUnit unit = ratingInfo(line.rating).unit;
            failed += line.verdict == Verdict::Exceeded ? 1 : 0;
            rows.push_back(checkRow(
                DesignReport::tr("%1 (%2)").arg(RatingTexts::stressName(line.stress),
                                                RatingTexts::sourceName(line.source)),
                DesignReport::tr("%1 при допустимом %2")
                    .arg(ratingValueText(*line.value, unit), ratingValueText(*line.limit, unit)),
                line.margin ? percent(*line.margin) : QStringLiteral("—"),
                RatingTexts::verdictName(line.verdict), line.verdict));
        }
    } else {
        // One row says that no ratings were entered, so that their absence is not read as a pass.
        // It does not count as a failure, and the line above the table can still say that all
        // checks passed.
        rows.push_back(checkRow(DesignReport::tr("Допустимые значения деталей"),
                                DesignReport::tr("не введены"), QStringLiteral("—"),
                                DesignReport::tr("не проверялось"), Verdict::NotChecked));
    }

    // When the choke current stops in the simulation, the report's own notice becomes the finding.
    // Without a simulation the row is neutral and leaves the count as it is.
    if (input.simulation) {
        const SimulationReport& table = input.simulation->table;
        failed += table.chokeCurrentStops ? 1 : 0;
        rows.push_back(checkRow(DesignReport::tr("Моделирование: ток дросселя без отсечки"),
                                table.chokeCurrentStops ? simulationText(table.chokeCurrentNotice)
                                                        : DesignReport::tr("не прерывается"),
                                QStringLiteral("—"), passed(!table.chokeCurrentStops),
                                table.chokeCurrentStops ? Verdict::Exceeded : Verdict::Within));
    } else {
        rows.push_back(checkRow(DesignReport::tr("Моделирование"),
                                DesignReport::tr("не выполнялось"), QStringLiteral("—"),
                                QStringLiteral("—"), Verdict::NotChecked));
    }

    // The total stands above the table but depends on every row, so all the rows are gathered
    // before anything is painted.
    pages.heading(DesignReport::tr("Итоги проверок"), pages.lines(4));
    pages.text(failed == 0 ? DesignReport::tr("Итог: все проверки пройдены.")
                           : DesignReport::tr("Итог: не пройдено проверок: %1.").arg(failed),
               true);
    // The flags follow the order of the headers: only the margin, the third column, is aligned
    // right.
    pages.table({DesignReport::tr("Проверка"), DesignReport::tr("Найдено"),
                 DesignReport::tr("Запас"), DesignReport::tr("Вывод")},
                rows, {false, false, true, false});
    if (input.ratingsEntered) {
        pages.text(RatingTexts::summary(input.ratingReport.summary));
    }
}

// The schematic, and beside it the inputs it stands for; the results below.
void paintQuantities(ReportPages& pages, const ReportInput& input, const FilterTexts& results) {
    const bool english = currentLanguage() == Language::English;
    // The schematic exists as a separate picture for English; any other language gets the common
    // one.
    const QImage schematic = renderedPicture(english ? QStringLiteral("schematic135_en@2x")
                                                     : QStringLiteral("schematic135@2x"));
    const int full = pages.width();
    // The picture takes 45 % of the width, and the table gets the rest less one gap. With a width
    // of 1000 and a gap of 16, the picture is 450 wide and the table starts at 466 and is 534
    // wide.
    const int pictureWidth = full * 9 / 20;
    std::vector<TableRow> inputs;
    inputs.reserve(kInputs.size());
    for (const Quantity& q : kInputs) {
        inputs.push_back({{word(q.name), inputText(input, q.controlId), word(q.unit)}, QBrush()});
    }
    // Room for the taller of the two, so that neither breaks to the next page.
    pages.heading(DesignReport::tr("Схема и исходные данные"), pages.lines(14));
    // Page breaks are off until endColumns, so the room asked for by the heading above is what
    // keeps the picture and the table on the page. A longer list of inputs needs more lines there.
    pages.beginColumns();
    pages.column(0, pictureWidth);
    pages.space();
    // A picture that could not be loaded takes no height, and the table keeps its place on the
    // right.
    pages.image(schematic, pictureWidth);
    pages.column(pictureWidth + pages.gap(), full - pictureWidth - pages.gap());
    pages.table(
        {DesignReport::tr("Величина"), DesignReport::tr("Значение"), DesignReport::tr("Единица")},
        inputs, {false, true, false});
    // Brings back the full width and puts the cursor below the taller column; the results would
    // otherwise be painted in the narrow right one.
    pages.endColumns();

    std::vector<TableRow> found;
    found.reserve(kResults.size());
    for (const Quantity& q : kResults) {
        found.push_back({{word(q.name), resultText(results, q.controlId), word(q.unit)}, QBrush()});
    }
    pages.heading(DesignReport::tr("Результаты расчёта"), pages.lines(4));
    pages.table(
        {DesignReport::tr("Величина"), DesignReport::tr("Значение"), DesignReport::tr("Единица")},
        found, {false, true, false});
}

void paintRectifierAndAssumptions(ReportPages& pages, const ReportInput& input) {
    const DesignState& record = input.record;
    const PartRatings& ratings = input.ratings.ratings;
    pages.heading(DesignReport::tr("Выпрямитель и модели"), pages.lines(3));
    // The words about the circuit are fixed; only the part's name varies, and it is known only
    // when a preset was chosen.
    pages.text(DesignReport::tr("Выпрямитель: двухполупериодный со средней точкой трансформатора; "
                                "вентиль: %1.")
                   .arg(ratings.preset ? fromCore(ratings.preset->part)
                                       : DesignReport::tr("не выбран из справочника")));
    pages.text(DesignReport::tr("Модель вентиля в моделировании: %1.")
                   .arg(modelText(input.ratings.rectifier)));
    // The resistance and the leakage inductance are each optional, and a missing one drops its
    // sentence instead of printing a zero. The inductance is held in henries and shown in
    // millihenries: 0.05 becomes 50.0.
    const HalfWinding winding = halfWinding(ratings);
    if (winding.resistance) {
        pages.text(DesignReport::tr("Сопротивление полуобмотки в моделировании: %1 Ом.")
                       .arg(number("%.1f", *winding.resistance)));
    }
    if (winding.leakageInductance) {
        pages.text(DesignReport::tr("Индуктивность рассеяния полуобмотки: %1 мГн.")
                       .arg(number("%.1f", *winding.leakageInductance * 1000.0)));
    }

    pages.heading(DesignReport::tr("Допущения"), pages.lines(3));
    // The three values go into one arg() call, which replaces all the places in a single pass.
    pages.text(DesignReport::tr("Сеть: %1 В, %2 Гц; полуобмотка трансформатора: %3 В действующих.")
                   .arg(number("%.2f", record.mainsVoltage), number("%.2f", record.mainsFrequency),
                        number("%.2f", record.voltage)));
    pages.text(DesignReport::tr(
        "Расчёт: идеальный двухполупериодный выпрямитель с Г-образным LC-фильтром (дроссель на "
        "входе), всё активное сопротивление R последовательно с дросселем; нагрузка — ток покоя "
        "Io и гармоника I1 на наиболее опасной частоте. Расчёт относится только к этой схеме из "
        "одного звена."));
    // Names the runs in the order they are stored. All of them are given the same harmonic
    // frequency, but only the name of the harmonic run uses it.
    if (input.simulation) {
        QStringList runs;
        for (const ReportRunTraces& run : input.simulation->runs) {
            runs.append(reportRunName(run.kind, input.simulation->harmonicFrequency));
        }
        pages.text(
            DesignReport::tr("Моделирование (ngspice): %1; прогоны: %2.")
                .arg(simulationText(input.simulation->inputs), runs.join(QStringLiteral(", "))));
    } else {
        pages.text(DesignReport::tr("Моделирование не выполнялось: в отчёте только расчёт."));
    }
    if (input.ratingsEntered) {
        // A single line that comes from the simulation is enough for the text to name it as a
        // source of the stresses; otherwise only the formulas are named.
        const bool simulated = std::any_of(
            input.ratingReport.lines.begin(), input.ratingReport.lines.end(),
            [](const StressLine& line) { return line.source == StressSource::Simulation; });
        pages.text(simulated
                       ? DesignReport::tr("Нагрузки деталей: по формулам идеального выпрямителя и "
                                          "по моделированию с выбранной моделью вентиля.")
                       : DesignReport::tr("Нагрузки деталей: по формулам идеального выпрямителя."));
    }
}

}  // namespace

QString modelText(const RectifierModel& model) {
    // The ideal model leaves the switch for the return at the end, which also serves a value
    // outside the enumeration. Without a default label, a compiler can warn when a new kind is not
    // handled here.
    switch (model.kind) {
        case RectifierModelKind::Ideal:
            break;
        case RectifierModelKind::ValveLaw:
            // The current is held in amperes and shown in milliamperes, so 0.1 reads 100.0. The
            // constant is written with an exponent, which keeps five significant digits however
            // small it is.
            return DesignReport::tr(
                       "вакуумный диод, I = K·V^1.5 на анод, K по точке %1 В при %2 мА "
                       "(K = %3 А/В^1.5)")
                .arg(number("%.1f", model.dropVoltage), number("%.1f", model.dropCurrent * 1000.0),
                     number("%.4e", valveLawConstant(model)));
        case RectifierModelKind::Silicon:
            return DesignReport::tr("кремниевый диод (SPICE: IS = %1 А, N = %2, RS = %3 Ом)")
                .arg(number("%.4e", model.saturationCurrent),
                     number("%.4f", model.emissionCoefficient),
                     number("%.4f", model.ohmicResistance));
    }
    return DesignReport::tr("идеальный диод, всё R последовательно (как в расчёте)");
}

// `harmonicFrequency` matters only for the harmonic run; callers may pass any value for the
// others. The no-load run shares the last return with any value the switch does not name.
QString reportRunName(SupplyRunKind kind, double harmonicFrequency) {
    switch (kind) {
        case SupplyRunKind::Quiescent:
            return DesignReport::tr("при токе покоя");
        case SupplyRunKind::Harmonic:
            return DesignReport::tr("с гармоникой %1 Гц").arg(number("%.2f", harmonicFrequency));
        case SupplyRunKind::NoLoad:
            break;
    }
    return DesignReport::tr("без нагрузки");
}

QString reportTitle(const std::string& designName) {
    return DesignReport::tr("Отчёт о расчёте: %1").arg(fromCore(designName));
}

// Paints the whole report in one pass, in the order of the calls below, and each section continues
// where the cursor of `pages` was left. Returns false when painting cannot begin, with nothing
// drawn, or when the painter fails to finish.
bool paintReport(QPagedPaintDevice& device, const ReportInput& input) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // Must be set before the first text, because the sizes on the pages are scaled from it: the
    // title at 1.4 is 12.6 points and the table text at 0.9 is 8.1.
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // Holds references to the device and the painter, so both have to outlive it.
    ReportPages pages(device, painter);
    pages.text(reportTitle(input.designName), true, 1.4);
    pages.text(DesignReport::tr("kivet, версия %1; %2")
                   .arg(fromCore(input.version), fromCore(input.date)));
    const FilterTexts results = resultTexts(input);
    paintVerdicts(pages, input);
    paintQuantities(pages, input, results);
    paintRectifierAndAssumptions(pages, input);

    // The detailed sections start on a fresh page even when the summary leaves room below it.
    pages.newPage();
    paintChokeSection(pages, input);
    paintImpedanceSection(pages, input);
    paintCurvesSection(pages, input);
    paintSimulationSection(pages, input);
    paintRatingsSection(pages, input);
    paintSupplySection(pages, input);
    paintSupplyChecksSection(pages, input);
    paintSynthesisSection(pages, input);
    // Ends painting explicitly instead of leaving it to the destructor, so that the caller learns
    // whether it succeeded.
    return painter.end();
}

}  // namespace kivet
