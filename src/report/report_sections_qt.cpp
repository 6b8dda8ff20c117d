// SPDX-License-Identifier: GPL-3.0-or-later
// The report's pages after the first: the choke design, the output impedance, the design curves,
// the simulation and the part ratings, each from the core's results.
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>

#include "choke/choke_design.h"
#include "choke/choke_ids.h"
#include "choke/choke_inputs.h"
#include "impedance/plot_geometry.h"
#include "impedance/plot_painter_qt.h"
#include "ratings/rating_texts_qt.h"
#include "report/report_pages_qt.h"
#include "report/report_plot_qt.h"
#include "report/report_texts_qt.h"
#include "simulation/simulation_texts_qt.h"
#include "state/field_text.h"

namespace kivet {

namespace {

// Lays out the report's later sections on a shared ReportPages, which hands out headings, tables,
// text and bands for drawings. Each paint function takes its part of ReportInput, turns the values
// into table rows or plot figures and passes them on in reading order, so the order of calls is
// the order on paper. The curves, simulation and ratings sections return before drawing a heading
// when their data is absent, while the choke and impedance sections work from the record and are
// painted whenever called. Both row colours are shared by the simulation and ratings tables.
const QColor kWarningBackground(255, 220, 220);
const QColor kCautionBackground(255, 245, 200);

// Pairs a control of the choke window with the untranslated text that serves as its lookup key.
// QT_TRANSLATE_NOOP returns the literal unchanged, so the translation waits until chokeLabel runs
// in the current language. Doubled or leading spaces in the literals belong to the key: tidying
// them here would make the lookup miss its translation.
struct ChokeLabel {
    int controlId;
    const char* label;  // the choke window's own label, in its context
};

// The choke window's fields by their labels there, inputs top to bottom, then the results.
constexpr std::array<ChokeLabel, 15> kChokeInputLabels = {{
    {kChokeCoreAreaEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "S - Сечение сердечника дросселя, кв.см.")},
    {kPermeabilityEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Магнитная проницаемость железа в рабочей точке")},
    {kPathLengthEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Lc -  Длина магнитной линии в сердечнике дросселя, см")},
    {kAirGapEdit, QT_TRANSLATE_NOOP("ChokeDialog", "Xв - Воздушный зазор в дросселе, мм")},
    {kWireDiameterEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Диаметр провода в дросселе без изоляции, мм")},
    {kWireDiameterInsulatedEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Диаметр провода в дросселе с изоляцией, мм")},
    {kInterlayerInsulationEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Толщина межслойной изоляции, мм")},
    {kLayerWidthEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Ширина слоя намотки (на рис. по горизонтали), мм")},
    {kLayerCountEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "m - Число слоев провода в катушке дросселя")},
    {kMeanTurnLengthEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Lv - Средняя длина витка в катушке дросселя, см")},
    {kPrimaryResistanceEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Сопротивление первички трасформатора, Ом")},
    {kSecondaryResistanceEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Сопротивление вторички трансформатора, Ом")},
    {kMainsVoltageEdit, QT_TRANSLATE_NOOP("ChokeDialog", "Напряжение сети, В")},
    {kChokeVoltageEdit,
     QT_TRANSLATE_NOOP("ChokeDialog", "Uef - Напряжение хол. хода вторички тр-ра, В")},
    {kRectifierResistanceEdit,
     QT_TRANSLATE_NOOP("ChokeDialog",
                       " R3 - Сопротивл. выпрямительного элемента  (кенотрона), Ом")},
}};

// The order here is the order of the result rows, whatever order the computed texts arrive in.
constexpr std::array<ChokeLabel, 7> kChokeResultLabels = {{
    {kTurnsPerLayerText, QT_TRANSLATE_NOOP("ChokeDialog", "n- Число витков в одном слое")},
    {kChokeTurnsText, QT_TRANSLATE_NOOP("ChokeDialog", "N - Общее число витков  в дросселе ")},
    {kWindingThicknessText, QT_TRANSLATE_NOOP("ChokeDialog", "Общая толшина слоев намотки, мм")},
    {kTransformerResistanceText,
     QT_TRANSLATE_NOOP("ChokeDialog", "R1 - Сопротивление трансформатора, ом")},
    {kChokeResistanceText, QT_TRANSLATE_NOOP("ChokeDialog", " R2 - Сопротивление дросселя, Ом")},
    {kChokeInductanceText, QT_TRANSLATE_NOOP("ChokeDialog", "L - Индуктивность дросселя, Гн")},
    {kChokeTotalResistanceText,
     QT_TRANSLATE_NOOP("ChokeDialog", "R=R1+R2+R3 - Суммарное актив. сопр. , ом")},
}};

QString chokeLabel(const char* label) {
    // Spaces are collapsed after the translation, since the lookup needs the key exactly as
    // written.
    return QCoreApplication::translate("ChokeDialog", label).simplified();
}

QString fixed(double value, int decimals) {
    // Builds a printf format first: 2 decimals give "%.2f", so 12.5 is passed through as 12.50.
    return fromCore(formatNumber("%." + std::to_string(decimals) + "f", value));
}

// A figure's band: tall enough to read on A4 at the page's width.
int plotHeight(const ReportPages& pages) {
    // Multiplied before the integer division: a page 1000 wide gives 450, where 9 / 20 taken first
    // would give 0.
    return pages.width() * 9 / 20;
}

}  // namespace

void paintChokeSection(ReportPages& pages, const ReportInput& input) {
    // The second argument is the height the heading needs below it, here six lines, so that it
    // does not end up alone at the foot of a page.
    pages.heading(DesignReport::tr("Конструктивный расчёт дросселя"), pages.lines(6));
    std::vector<TableRow> inputs;
    for (const ChokeLabel& label : kChokeInputLabels) {
        // An input with no matching field keeps its row with an empty value, so the table has the
        // same rows for every design.
        const InputField* field = findChokeInput(label.controlId);
        inputs.push_back(
            {{chokeLabel(label.label),
              field != nullptr ? fromCore(inputRefreshText(input.record, *field)).trimmed()
                               : QString()},
             QBrush()});
    }
    pages.table({DesignReport::tr("Исходные данные"), DesignReport::tr("Значение")}, inputs,
                {false, true});
    const ChokeTexts texts = chokeDisplayTexts(input.record);
    std::vector<TableRow> results;
    for (const ChokeLabel& label : kChokeResultLabels) {
        // Results are matched by control id. Unlike the inputs, a label with no matching text adds
        // no row at all.
        for (const ControlText& text : texts) {
            if (text.controlId == label.controlId) {
                results.push_back(
                    {{chokeLabel(label.label), fromCore(text.text).trimmed()}, QBrush()});
            }
        }
    }
    pages.table({DesignReport::tr("Результат"), DesignReport::tr("Значение")}, results,
                {false, true});
}

void paintImpedanceSection(ReportPages& pages, const ReportInput& input) {
    const ImpedancePlot plot = buildImpedancePlot(input.record.resistance, input.record.inductance,
                                                  input.record.capacitance);
    // The plot's own pixels, as its window has them; the frame is drawn within this box.
    int right = 0;
    // The extent is measured from the drawing operations other than text. Coordinates count up to
    // 2000 at most, so a single far-off point cannot shrink the rest of the plot to a speck.
    int bottom = 0;
    for (const PlotOp& op : plot.ops) {
        if (op.kind != PlotOp::Kind::Text) {
            right = std::max(right, std::min(op.x, 2000));
            bottom = std::max(bottom, std::min(op.y, 2000));
        }
    }
    // The 40 pixels leave a margin beyond the farthest stroke and also keep the divisor of the
    // scale above zero when there are no strokes.
    right += 40;
    bottom += 40;
    const int width = pages.width() * 4 / 5;
    // One factor serves both directions, so the plot keeps its shape. With strokes reaching 560 by
    // 360 the box is 600 by 400; on a page 1000 wide it becomes 800 by 533, at a scale of about
    // 1.33.
    const double scale = static_cast<double>(width) / right;
    const int height = static_cast<int>(bottom * scale);
    // The height has to be known before the heading is placed, so that heading, plot and the
    // caption's lines are asked for together.
    pages.heading(DesignReport::tr("Выходное сопротивление"), height + pages.lines(2));
    const QRect band = pages.band(height);
    QPainter& painter = pages.painter();
    // Inside this pair the origin is the band's corner and one unit is one plot pixel. Without the
    // restore, later sections would be drawn shifted and scaled.
    painter.save();
    painter.translate(band.topLeft());
    painter.scale(scale, scale);
    paintImpedancePlot(painter, plot);
    painter.restore();
    pages.text(DesignReport::tr("Модуль выходного сопротивления |Z|, Ом, от частоты f, Гц, "
                                "1…100 Гц, логарифмическая шкала; наибольшее |Z| = %1 Ом.")
                   .arg(fixed(plot.maximum, 2)));
}

void paintCurvesSection(ReportPages& pages, const ReportInput& input) {
    // Both an absent set and an empty one leave without a heading.
    if (!input.curves || input.curves->curves.empty()) {
        return;
    }
    const ReportCurves& curves = *input.curves;
    pages.heading(DesignReport::tr("Графики зависимостей"), plotHeight(pages));
    std::size_t index = 0;
    for (const ReportCurve& curve : curves.curves) {
        PlotFigure figure;
        figure.title =
            DesignReport::tr("%1 от %2").arg(fromCore(curve.name), fromCore(curves.inputName));
        figure.xTitle = fromCore(curves.inputName);
        figure.yTitle = fromCore(curve.name);
        figure.logarithmicX = curves.logarithmic;
        // Each curve gets a figure of its own, with its own y range, so quantities of different
        // size do not flatten each other. The running index still gives neighbouring figures
        // different colours.
        figure.series.push_back(
            {fromCore(curve.name), seriesColor(index++), curve.inputs, curve.values});
        paintPlotFigure(pages.painter(), pages.band(plotHeight(pages)), figure);
    }
}

void paintSimulationSection(ReportPages& pages, const ReportInput& input) {
    if (!input.simulation) {
        return;
    }
    const ReportSimulation& simulation = *input.simulation;
    pages.newPage();
    pages.heading(DesignReport::tr("Моделирование"), pages.lines(6));
    pages.text(simulationText(simulation.inputs));
    std::vector<TableRow> rows;
    // Set at the first row that only the simulation yields, so the heading appears once. Rows
    // after it are not tested for leaving the group, so the table must hold such rows together at
    // its end.
    bool ownHeading = false;
    for (const ReportRow& row : simulation.table.rows) {
        // What only the time domain shows comes under a heading of its own.
        if (row.simulationOnly && !ownHeading) {
            ownHeading = true;
            rows.push_back(
                {{DesignReport::tr("Только моделирование")}, QBrush(QColor(235, 235, 235))});
        }
        // The brush stays empty for marks not named below. A value that does not apply and one
        // that has not settled share the caution colour.
        QBrush background;
        if (row.mark == ReportMark::Warning) {
            background = kWarningBackground;
        } else if (row.mark == ReportMark::NotApplicable || row.mark == ReportMark::NotSettled) {
            background = kCautionBackground;
        }
        rows.push_back({{simulationText(row.quantity), simulationText(row.calculated),
                         simulationText(row.simulated), simulationText(row.difference)},
                        background});
    }
    pages.table({DesignReport::tr("Величина"), DesignReport::tr("Расчёт"),
                 DesignReport::tr("Моделирование"), DesignReport::tr("Разница")},
                rows, {false, true, true, true});
    if (!simulation.table.chokeCurrentNotice.empty()) {
        pages.text(simulationText(simulation.table.chokeCurrentNotice), true);
    }
    for (const SimulationMessage& note : simulation.table.notes) {
        pages.text(simulationText(note));
    }
    pages.space();
    // Every run that was measured, not only the one a window shows.
    for (const ReportRunTraces& run : simulation.runs) {
        // The run's name goes into both titles, which is what tells the figures of different runs
        // apart.
        const QString name = reportRunName(run.kind, simulation.harmonicFrequency);
        PlotFigure voltage;
        voltage.title = DesignReport::tr("Выходное напряжение от включения, %1").arg(name);
        voltage.xTitle = DesignReport::tr("t, с");
        voltage.yTitle = DesignReport::tr("Uo, В");
        // Voltage and current carry separate time vectors; each must be paired with its own,
        // because the plot draws only as many points as the shorter of x and y.
        voltage.series.push_back(
            {DesignReport::tr("Uo, В"), seriesColor(0), run.voltageTime, run.outputVoltage});
        paintPlotFigure(pages.painter(), pages.band(plotHeight(pages)), voltage);
        PlotFigure current;
        current.title = DesignReport::tr("Ток дросселя от включения, %1").arg(name);
        current.xTitle = DesignReport::tr("t, с");
        current.yTitle = DesignReport::tr("Ток дросселя, мА");
        current.series.push_back({DesignReport::tr("Ток дросселя, мА"), seriesColor(1),
                                  run.currentTime, run.chokeMilliamperes});
        paintPlotFigure(pages.painter(), pages.band(plotHeight(pages)), current);
    }
}

void paintRatingsSection(ReportPages& pages, const ReportInput& input) {
    if (!input.ratingsEntered) {
        return;
    }
    const PartRatings& ratings = input.ratings.ratings;
    pages.newPage();
    // Not alone at the foot of a page: with the head of the table and a few rows.
    pages.heading(DesignReport::tr("Элементы и их допустимые значения"), pages.lines(5));

    // As typed, a text that is no rating too; the list below says why each is none.
    std::vector<TableRow> entered;
    // One pass over the rating table fills both lists. A text that was typed but is no valid
    // rating lands in both: as typed in the table, and with its reason among the problems.
    QStringList problems;
    for (const RatingInfo& info : ratingTable()) {
        if (const std::string typed = ratings.text(info.id); !typed.empty()) {
            entered.push_back({{RatingTexts::partName(info.part), RatingTexts::ratingName(info.id),
                                fromCore(typed)},
                               QBrush()});
        }
        if (const RatingTextError wrong = ratings.textError(info.id);
            wrong != RatingTextError::None) {
            problems.append(DesignReport::tr("%1 — %2: %3")
                                .arg(RatingTexts::partName(info.part),
                                     RatingTexts::ratingName(info.id),
                                     RatingTexts::typedProblem(info.id, wrong)));
        }
    }
    pages.table({DesignReport::tr("Элемент"), DesignReport::tr("Допустимое значение"),
                 DesignReport::tr("Введено")},
                entered, {false, false, true});
    for (const QString& problem : problems) {
        pages.text(problem);
    }

    std::vector<TableRow> lines;
    for (const StressLine& line : input.ratingReport.lines) {
        const RatingUnit unit = ratingInfo(line.rating).unit;
        // An absent value or limit prints as a dash, so it cannot be mistaken for a zero. The unit
        // comes from the rating the line is checked against and serves load and limit alike.
        const auto value = [unit](const std::optional<double>& v) {
            return v ? ratingValueText(*v, unit) : QStringLiteral("—");
        };
        QString verdict = RatingTexts::verdictName(line.verdict);
        // A rating typed wrong is not checked for that reason, not for want of a rating.
        if (ratings.textError(line.rating) != RatingTextError::None && !line.limit &&
            line.stress != StressId::ChokePeakCurrent) {
            // Replaces the verdict only when the typed text is wrong, no limit was found and the
            // stress is not the choke's peak current. A line that still has a limit keeps its
            // computed verdict.
            verdict = DesignReport::tr("неверно введено");
        }
        // Exceeded and Close get colours; other verdicts stay plain. The verdict tested is the
        // computed one, not the replaced words, so a wrongly typed rating does not change the
        // colour.
        QBrush background;
        if (line.verdict == Verdict::Exceeded) {
            background = kWarningBackground;
        } else if (line.verdict == Verdict::Close) {
            background = kCautionBackground;
        }
        lines.push_back(
            {{RatingTexts::stressName(line.stress), RatingTexts::sourceName(line.source),
              value(line.value), value(line.limit),
              line.margin ? fixed(*line.margin, 1) : QStringLiteral("—"), verdict},
             background});
    }
    pages.space();
    pages.table(
        {DesignReport::tr("Величина"), DesignReport::tr("По"), DesignReport::tr("Нагрузка"),
         DesignReport::tr("Допустимо"), DesignReport::tr("Запас, %"), DesignReport::tr("Оценка")},
        lines, {false, false, true, true, true, false});
    // The summary and the voltage line close the section whatever the tables hold, even when no
    // stress line was found.
    pages.text(RatingTexts::summary(input.ratingReport.summary), true);
    pages.text(DesignReport::tr("Uo по расчёту (всё R последовательно): %1 В.")
                   .arg(ratingValueText(input.record.dcVoltage, RatingUnit::Volt)));
}

}  // namespace kivet
