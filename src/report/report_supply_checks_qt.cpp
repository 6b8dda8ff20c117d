// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page of the supply's checks: the hum at the speaker, the mains corners, the
// tolerance run and the switch-on, each computed from the design at painting time.
#include <QPainter>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "ratings/rating_texts_qt.h"
#include "report/report_pages_qt.h"
#include "report/report_plot_qt.h"
#include "report/report_texts_qt.h"
#include "state/field_text.h"
#include "supply/mains_corners.h"
#include "supply/supply_hum.h"
#include "supply/supply_texts_qt.h"
#include "supply/supply_tolerances.h"
#include "supply/switch_on.h"

namespace kivet {

namespace {

// Recomputes the supply's checks from the design and lays them out as one section: hum at the
// speaker, mains corners, Monte Carlo tolerances and switch-on. The entry point at the end
// analyses the supply once and shares that result with the hum, tolerance and switch-on parts; the
// corners run their own analysis of the circuit. One set of limits serves both the corners and the
// tolerance run. Typed settings arrive as text, and the hum, tolerance and switch-on parts each
// print a sentence and return when theirs cannot be used, so the parts after them still appear.
const QColor kFailedBackground(255, 220, 220);

// The corners in the order a builder reads them, low mains to high.
constexpr std::array<MainsCorner, kMainsCornerCount> kCornerColumns{
    MainsCorner::Minus15, MainsCorner::Minus10, MainsCorner::Nominal, MainsCorner::Plus10};

QString label(const SupplyDesign& design, const std::string& node) {
    return fromCore(nodeLabel(design, node));
}

bool blank(const std::string& text) {
    // Empty text counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

QString verdictWords(LimitVerdict verdict) {
    // The shared wording may be empty; a dash keeps the cell from looking forgotten.
    const QString words = verdictText(verdict);
    return words.isEmpty() ? QStringLiteral("—") : words;
}

// A target is met or not; the stresses' words ("exceeded") would say the opposite of a node
// below its target.
QString targetWords(LimitVerdict verdict) {
    // NotChecked leaves the switch and meets the dash below, as would a verdict added later
    // without a case here.
    switch (verdict) {
        case LimitVerdict::NotChecked:
            break;
        case LimitVerdict::Within:
            return DesignReport::tr("выполнено");
        case LimitVerdict::Exceeded:
            return DesignReport::tr("не выполнено");
    }
    return QStringLiteral("—");
}

int plotHeight(const ReportPages& pages) {
    return pages.width() * 9 / 20;
}

// --- Hum ------------------------------------------------------------------------------------

void paintHum(ReportPages& pages, const SupplyDesign& design, const SupplyAnalysis& analysis) {
    pages.heading(DesignReport::tr("Фон на выходе усилителя"), pages.lines(4));
    const SupplyChecks& checks = design.checks;
    // The settings are read from the typed text without a check here; the test before humAtSpeaker
    // decides whether the figures are usable.
    HumInputs inputs;
    inputs.ratedPower = readWholeFieldNumber(checks.ratedPower);
    inputs.loadImpedance = readWholeFieldNumber(checks.loadImpedance);
    // As the hum panel counts them: the nodes that feed a stage, those with a load.
    for (const std::string& node : chainNodes(design.circuit)) {
        // A node counts as loaded when at least one load of the circuit names it; nodes without a
        // load feed no stage and are left out.
        const bool loaded = std::any_of(design.circuit.loads.begin(), design.circuit.loads.end(),
                                        [&](const NodeLoad& load) { return load.node == node; });
        if (!loaded) {
            continue;
        }
        const auto found = checks.rejections.find(node);
        // A loaded node whose rejection is missing or blank is skipped rather than taken as 0 dB,
        // so the total covers just the stages with an entry.
        if (found != checks.rejections.end() && !blank(found->second)) {
            inputs.stages.push_back({node, readWholeFieldNumber(found->second)});
        }
    }
    // Power and impedance must both be finite and above zero. The section also needs at least one
    // stage, otherwise there is nothing to sum.
    const bool amplifierGiven = std::isfinite(inputs.ratedPower) && inputs.ratedPower > 0.0 &&
                                std::isfinite(inputs.loadImpedance) && inputs.loadImpedance > 0.0;
    if (!amplifierGiven || inputs.stages.empty()) {
        pages.text(
            DesignReport::tr("Не рассчитан: не введены выходная мощность усилителя, "
                             "сопротивление нагрузки и подавление пульсаций каскадами."));
        return;
    }
    const HumResult hum = humAtSpeaker(analysis, inputs);
    pages.text(DesignReport::tr("Усилитель: %1 Вт на %2 Ом; гармоники пульсаций и узлы "
                                "складываются по мощности.")
                   .arg(supplyNumber(inputs.ratedPower, 1), supplyNumber(inputs.loadImpedance, 1)));
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < hum.nodes.size(); ++i) {
        const NodeHum& node = hum.nodes[i];
        // The dominant entry is an optional index into hum.nodes. When it is empty it equals no
        // index, so no row is marked and the closing sentence is left out as well.
        rows.push_back(
            {{label(design, node.node), supplyNumber(node.rejection, 1),
              supplyNumber(node.millivoltsRms, 3),
              node.relativeToRated ? supplyNumber(*node.relativeToRated, 1) : QStringLiteral("—"),
              hum.dominant == i ? DesignReport::tr("преобладает") : QString()},
             QBrush()});
    }
    rows.push_back({{DesignReport::tr("Всего"), QString(), supplyNumber(hum.totalMillivoltsRms, 3),
                     hum.totalRelativeToRated ? supplyNumber(*hum.totalRelativeToRated, 1)
                                              : QStringLiteral("—"),
                     QString()},
                    QBrush()});
    pages.table({DesignReport::tr("Узел"), DesignReport::tr("Подавление, дБ"),
                 DesignReport::tr("Фон, мВ RMS"), DesignReport::tr("дБ к номинальной"),
                 DesignReport::tr("Доля")},
                rows, {false, true, true, true, false});
    if (hum.dominant) {
        pages.text(DesignReport::tr("Фон в сумме: %1 мВ RMS; преобладает узел %2.")
                       .arg(supplyNumber(hum.totalMillivoltsRms, 3),
                            label(design, hum.nodes[*hum.dominant].node)));
    }
}

// --- Corners --------------------------------------------------------------------------------

SupplyLimits limitsOf(const ReportSupply& supply) {
    // Starts from the limits the part ratings give and adds the typed node targets. A target must
    // be finite and above zero: 250 sets a floor of 250 V, while 0 leaves whatever limit was there
    // before.
    SupplyLimits limits = supplyLimitsOf(supply.design.circuit, supply.ratings);
    for (const auto& [node, text] : supply.design.checks.nodeTargets) {
        const double value = readWholeFieldNumber(text);
        if (std::isfinite(value) && value > 0.0) {
            limits.nodeTargets[node] = value;
        }
    }
    return limits;
}

void paintCorners(ReportPages& pages, const ReportSupply& supply, const SupplyLimits& limits) {
    const SupplyDesign& design = supply.design;
    // The analysis runs here on the circuit itself, and its result feeds the three tables below:
    // voltages by corner, the stresses and the node targets.
    const CornerResult corners = analyseCorners(design.circuit, limits);
    pages.heading(DesignReport::tr("Напряжение сети −15 %, −10 %, номинал, +10 %"), pages.lines(5));
    pages.text(
        DesignReport::tr("Полосы сети по EN 50160: ±10 % — обычная, +10/−15 % — широкая. "
                         "Каждый угол — оценка той же схемы с изменённым напряжением "
                         "обмотки."));
    QStringList headers{DesignReport::tr("Узел, Uo, В")};
    // Headers and cells both walk kCornerColumns, which keeps each voltage under its own corner.
    // The column flags passed with the table are written out by hand, one for the node and four
    // for the corners, so another corner needs another flag.
    for (const MainsCorner corner : kCornerColumns) {
        headers.append(cornerText(corner));
    }
    std::vector<TableRow> rows;
    for (const CornerNode& node : corners.nodes) {
        QStringList cells{label(design, node.node)};
        for (const MainsCorner corner : kCornerColumns) {
            // cornerIndex finds the corner's slot in the result, so the order on paper need not
            // match the order of storage. A corner without a voltage prints a dash.
            const std::optional<double>& value = node.dcVoltage[cornerIndex(corner)];
            cells.append(value ? supplyNumber(*value, 1) : QStringLiteral("—"));
        }
        rows.push_back({cells, QBrush()});
    }
    pages.table(headers, rows, {false, true, true, true, true});

    std::vector<TableRow> stresses;
    // The unit follows the kind of stress, so load and rating in a row are printed alike. A stress
    // without a rating shows a dash as its limit and is coloured only if its verdict is Exceeded.
    for (const CornerStress& stress : corners.stresses) {
        const RatingUnit unit = stressKindInfo(stress.key.kind).unit;
        stresses.push_back(
            {{RatingTexts::ratedName(stress.key.kind, stress.key.where),
              RatingTexts::stressKindName(stress.key.kind), cornerText(stress.corner),
              ratingValueText(stress.value, unit),
              stress.rating ? ratingValueText(*stress.rating, unit) : QStringLiteral("—"),
              verdictWords(stress.verdict)},
             stress.verdict == LimitVerdict::Exceeded ? QBrush(kFailedBackground) : QBrush()});
    }
    pages.space();
    pages.heading(DesignReport::tr("Нагрузки в худшем углу"), pages.lines(4));
    pages.table(
        {DesignReport::tr("Элемент"), DesignReport::tr("Величина"), DesignReport::tr("Угол"),
         DesignReport::tr("Нагрузка"), DesignReport::tr("Допустимо"), DesignReport::tr("Оценка")},
        stresses, {false, false, false, true, true, false});

    // The targets come last in this part, so returning here skips nothing but their table.
    if (corners.targets.empty()) {
        pages.text(DesignReport::tr("Наименьшие напряжения узлов не заданы."));
        return;
    }
    std::vector<TableRow> targets;
    for (const CornerTarget& target : corners.targets) {
        // Here Exceeded marks a node that misses its floor, hence the same colour as an overloaded
        // part but the words of targetWords.
        targets.push_back(
            {{label(design, target.node), cornerText(target.corner),
              target.voltage ? supplyNumber(*target.voltage, 1) : QStringLiteral("—"),
              supplyNumber(target.target, 1), targetWords(target.verdict)},
             target.verdict == LimitVerdict::Exceeded ? QBrush(kFailedBackground) : QBrush()});
    }
    pages.space();
    pages.table({DesignReport::tr("Узел"), DesignReport::tr("Угол"), DesignReport::tr("Uo, В"),
                 DesignReport::tr("Не ниже, В"), DesignReport::tr("Оценка")},
                targets, {false, false, true, true, false});
}

// --- Tolerances -----------------------------------------------------------------------------

// A histogram as a step curve over the deviation from `nominal` (%), each bin's share of the
// samples (%) held across its width.
PlotSeries deviationSeries(const Histogram& histogram, double nominal, std::size_t samples,
                           const QString& name, QColor color) {
    PlotSeries series{name, color, {}, {}};
    // With no bins, a zero nominal or no samples the divisions below have no meaning. The series
    // comes back without points but with its name and colour, so the node still appears in the
    // legend.
    if (histogram.counts.empty() || nominal == 0.0 || samples == 0) {
        return series;
    }
    const double width =
        (histogram.highest - histogram.lowest) / static_cast<double>(histogram.counts.size());
    // Percent from nominal: with a nominal of 200, a value of 190 gives -5 and 210 gives +5.
    const auto deviation = [&](double value) { return 100.0 * (value / nominal - 1.0); };
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        const double share = 100.0 * double(histogram.counts[i]) / double(samples);
        const double left = histogram.lowest + width * double(i);
        // Each bin adds two points at the same height, and the next bin starts where this one
        // ends, which draws the vertical step. For a range of 190 to 210 in 4 bins the width is 5;
        // with a nominal of 200, bin 0 runs from -5 % to -2.5 %, and 10 of 100 samples put it at
        // 10 %.
        series.x.push_back(deviation(left));
        series.y.push_back(share);
        series.x.push_back(deviation(left + width));
        series.y.push_back(share);
    }
    return series;
}

// NAN stands for no finite sample at all, which keeps an empty run distinct from a real 0 V.
struct Spread {
    double mean = NAN;
    double lowest = NAN;
    double highest = NAN;
};

Spread spreadOf(const std::vector<double>& values) {
    Spread spread;
    double sum = 0.0;
    std::size_t count = 0;
    for (const double value : values) {
        if (!std::isfinite(value)) {
            continue;
        }
        sum += value;
        // The first finite value seeds both ends. Comparing with the initial NAN would not work,
        // because std::min and std::max would return the NAN. For 200, NAN and 210 the result is a
        // mean of 205, lowest 200 and highest 210.
        spread.lowest = count == 0 ? value : std::min(spread.lowest, value);
        spread.highest = count == 0 ? value : std::max(spread.highest, value);
        ++count;
    }
    if (count > 0) {
        spread.mean = sum / double(count);
    }
    return spread;
}

ToleranceTable toleranceTable(const SupplyChecks& checks) {
    ToleranceTable table;
    // The order is a contract with checks.tolerances, which is read by position: electrolytic,
    // film, resistor, choke, mains. Changing one side alone would give a part another part's
    // tolerance.
    std::array<Tolerance*, 5> sides{&table.defaults.electrolytic, &table.defaults.film,
                                    &table.defaults.resistor, &table.defaults.choke,
                                    &table.defaults.mains};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // One typed figure is used for both sides of the tolerance. Nothing is rejected here; the
        // table goes through checkMonteCarlo before the run.
        const double value = readWholeFieldNumber(checks.tolerances[i]);
        *sides[i] = {value, value};
    }
    return table;
}

void paintTolerances(ReportPages& pages, const SupplyDesign& design, const SupplyAnalysis& analysis,
                     const SupplyLimits& limits) {
    const SupplyChecks& checks = design.checks;
    pages.heading(DesignReport::tr("Допуски деталей (Монте-Карло)"), pages.lines(4));
    const ToleranceTable table = toleranceTable(checks);
    MonteCarloOptions options;
    options.samples = checkedSampleCount(checks.samples);
    // The 0 merely fills the field when the seed is not valid. The seed is tested again below, so
    // a run never starts from that substitute, while a typed seed is printed and lets the run be
    // repeated.
    options.seed = checkedSeed(checks.seed).value_or(0);
    options.analysis = supplyAnalysisOptions(design);
    // Tolerances, options and circuit are checked together before the run, and a problem in one of
    // them replaces the whole part with a sentence.
    const std::vector<MonteCarloProblem> problems = checkMonteCarlo(design.circuit, table, options);
    if (!problems.empty() || !checkedSeed(checks.seed)) {
        pages.text(
            DesignReport::tr("Не рассчитаны: допуски, число испытаний или начальное число "
                             "введены неверно, либо схема не рассчитывается."));
        return;
    }
    const MonteCarloResult result = runMonteCarlo(design.circuit, table, limits, options);
    // The first arg call fills %1 to %5 at once; each later one fills the lowest marker left, so
    // samples must come before the seed.
    pages.text(
        DesignReport::tr("Допуски: электролитические конденсаторы ±%1 %, плёночные ±%2 %, "
                         "резисторы ±%3 %, дроссели ±%4 %, сеть ±%5 %; распределение равномерное "
                         "в пределах допуска. Испытаний: %6, начальное число %7.")
            .arg(supplyNumber(table.defaults.electrolytic.plus, 1),
                 supplyNumber(table.defaults.film.plus, 1),
                 supplyNumber(table.defaults.resistor.plus, 1),
                 supplyNumber(table.defaults.choke.plus, 1),
                 supplyNumber(table.defaults.mains.plus, 1))
            .arg(options.samples)
            .arg(options.seed));
    // The yield is a fraction, so 0.953 prints as 95.3 %. Computed and failed samples are given
    // beside it, so a reader sees how many samples stand behind the figure.
    pages.text(DesignReport::tr("Выход годных: %1 % (рассчитано %2, не рассчитано %3); годен "
                                "образец, у которого все нагрузки в допустимых значениях и все "
                                "узлы не ниже заданных напряжений.")
                   .arg(supplyNumber(result.yield * 100.0, 1))
                   .arg(result.computed)
                   .arg(result.failed),
               true);

    std::vector<TableRow> rows;
    for (const NodeSamples& node : result.nodes) {
        // Spread is taken over the node's finite samples. Ripple is held in volts and printed in
        // millivolts: 0.0123 becomes 12.30.
        const Spread dc = spreadOf(node.dcVoltage);
        const Spread ripple = spreadOf(node.rippleRms);
        rows.push_back({{label(design, node.node), supplyNumber(dc.mean, 1),
                         supplyNumber(dc.lowest, 1), supplyNumber(dc.highest, 1),
                         supplyNumber(ripple.mean * 1e3, 2), supplyNumber(ripple.highest * 1e3, 2)},
                        QBrush()});
    }
    pages.table(
        {DesignReport::tr("Узел"), DesignReport::tr("Uo среднее, В"),
         DesignReport::tr("Uo наим., В"), DesignReport::tr("Uo наиб., В"),
         DesignReport::tr("Пульсации RMS средн., мВ"), DesignReport::tr("Пульсации RMS наиб., мВ")},
        rows, {false, true, true, true, true, true});

    // Each figure holds one curve per node. Plotting the deviation in percent lets nodes of quite
    // different voltage share an x axis.
    PlotFigure dcFigure{DesignReport::tr("Распределение постоянного напряжения узлов"),
                        DesignReport::tr("Отклонение Uo от номинала, %"),
                        DesignReport::tr("Доля испытаний, %"),
                        false,
                        {}};
    PlotFigure rippleFigure{DesignReport::tr("Распределение пульсаций узлов"),
                            DesignReport::tr("Отклонение пульсаций RMS от номинала, %"),
                            DesignReport::tr("Доля испытаний, %"),
                            false,
                            {}};
    for (std::size_t i = 0; i < result.nodes.size(); ++i) {
        const NodeSamples& node = result.nodes[i];
        // The reference is the design's own analysis, not the mean of the samples, so a shift of
        // the whole distribution shows as an offset from 0 %. A node the analysis does not know is
        // left out of both figures.
        const NodeAnalysis* nominal = analysis.node(node.node);
        if (nominal == nullptr) {
            continue;
        }
        const QString name = label(design, node.node);
        // Shares are taken of the samples that were computed, not of the number asked for. The
        // colour follows the node's index, so a node looks the same in both figures even if
        // another was skipped.
        dcFigure.series.push_back(deviationSeries(node.dcHistogram, nominal->dcVoltage,
                                                  result.computed, name, seriesColor(i)));
        rippleFigure.series.push_back(deviationSeries(node.rippleHistogram, nominal->rippleRms,
                                                      result.computed, name, seriesColor(i)));
    }
    pages.space();
    paintPlotFigure(pages.painter(), pages.band(plotHeight(pages)), dcFigure);
    pages.space();
    paintPlotFigure(pages.painter(), pages.band(plotHeight(pages)), rippleFigure);
}

// --- Switch-on ------------------------------------------------------------------------------

void paintSwitchOn(ReportPages& pages, const SupplyDesign& design, const SupplyAnalysis& analysis) {
    const SupplyChecks& checks = design.checks;
    pages.heading(DesignReport::tr("Включение (оценка)"), pages.lines(4));
    SwitchOnTimes times;
    // A blank rectifier warm-up means none, 0 s. The other two times have no such default: a blank
    // there is passed on as it reads, for checkSwitchOnTimes to judge.
    times.rectifierWarmup =
        blank(checks.rectifierWarmup) ? 0.0 : readWholeFieldNumber(checks.rectifierWarmup);
    times.amplifierWarmup = readWholeFieldNumber(checks.amplifierWarmup);
    times.offTime = readWholeFieldNumber(checks.offTime);
    // The estimate is made only when the check reports no problem with the times for this circuit.
    if (!checkSwitchOnTimes(design.circuit, times).empty()) {
        pages.text(DesignReport::tr("Не рассчитано: времена прогрева или паузы введены неверно."));
        return;
    }
    const SwitchOnEstimate estimate = estimateSwitchOn(design.circuit, analysis, times);
    pages.text(DesignReport::tr("Холодный пуск: прогрев усилителя %1 с; до того нагрузка не "
                                "потребляет тока, и конденсаторы заряжаются до пика без нагрузки.")
                   .arg(supplyNumber(times.amplifierWarmup, 1)));
    std::vector<TableRow> rows;
    for (const auto& [capacitor, voltage] : estimate.coldCapacitorVoltage) {
        rows.push_back({{fromCore(capacitor), supplyNumber(voltage, 1)}, QBrush()});
    }
    pages.table({DesignReport::tr("Конденсатор"), DesignReport::tr("Наибольшее напряжение, В")},
                rows, {false, true});
    pages.space();
    pages.text(
        DesignReport::tr("Повторное включение горячим через %1 с: на первом конденсаторе "
                         "остаётся %2 В; бросок тока через анод ограничен сверху:")
            .arg(supplyNumber(times.offTime, 1), supplyNumber(estimate.remainingVoltage, 1)));
    std::vector<TableRow> surges;
    for (const auto& [anode, bound] : estimate.restartSurgeBound) {
        // A bound that is not finite means the circuit sets no ceiling, so words replace the
        // number. Finite bounds go from amperes to milliamperes: 1.25 prints as 1250.
        surges.push_back({{RatingTexts::ratedName(StressKind::RestartAnodeSurge, anode),
                           std::isfinite(bound) ? supplyNumber(bound * 1e3, 0)
                                                : DesignReport::tr("ограничен лишь вентилем")},
                          QBrush()});
    }
    pages.table({DesignReport::tr("Анод"), DesignReport::tr("Бросок тока не более, мА")}, surges,
                {false, true});
}

}  // namespace

void paintSupplyChecksSection(ReportPages& pages, const ReportInput& input) {
    if (!input.supply) {
        return;
    }
    const ReportSupply& supply = *input.supply;
    const SupplyAnalysis analysis =
        analyseSupply(supply.design.circuit, supplyAnalysisOptions(supply.design));
    // Tested before the new page is begun, so a supply that cannot be analysed adds neither a
    // blank page nor a lone heading.
    if (!analysis.problems.empty()) {
        return;
    }
    pages.newPage();
    pages.heading(DesignReport::tr("Проверки блока питания"), pages.lines(3));
    paintHum(pages, supply.design, analysis);
    pages.space();
    // Built once for both parts below, so the corner verdicts and the yield are judged by the same
    // ratings and node targets.
    const SupplyLimits limits = limitsOf(supply);
    paintCorners(pages, supply, limits);
    pages.space();
    paintTolerances(pages, supply.design, analysis, limits);
    pages.space();
    paintSwitchOn(pages, supply.design, analysis);
}

}  // namespace kivet
