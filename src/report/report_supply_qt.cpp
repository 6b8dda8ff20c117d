// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page of the power supply: its schematic with its values, each node's figures, each
// part's stresses against its ratings, the resonances and what the estimate assumes.
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ratings/rating_texts_qt.h"
#include "report/report_pages_qt.h"
#include "report/report_plot_qt.h"
#include "report/report_texts_qt.h"
#include "supply/supply_estimate_qt.h"
#include "supply/supply_schematic_painter_qt.h"
#include "supply/supply_texts_qt.h"

namespace kivet {

namespace {

// Puts the supply's figures on pages of the report and also gives the design-search page its
// schematic drawing. paintSupplySection runs the analysis once and hands that same result to the
// painters of the schematic, the node table, the filter figures, the stresses and the assumptions,
// so their numbers agree with one another. When the analysis reports problems, only those and the
// assumptions are printed. The painters share no state but the page and the painter behind
// ReportPages, so the order of the calls is the order on paper. The simulated runs come from the
// input, not from the analysis.
const QColor kFailedBackground(255, 220, 220);
const QColor kCloseBackground(255, 245, 200);

// The schematic's words in its own units, so that scaled to the page's width they read as the
// report's small print.
constexpr int kSchematicFontPixels = 12;
// The most the schematic is enlarged: a short chain would otherwise fill half the page.
constexpr double kSchematicMostScale = 2.6;

// Turns a node's internal name into the label the design gives it, so the tables, the resonance
// lines and the plots name a node alike.
QString label(const SupplyDesign& design, const std::string& node) {
    return fromCore(nodeLabel(design, node));
}

// Builds one row per analysed node. The direct voltage, ripple and impedance come from the
// analysis, while the load current and the harmonic are read from the design by node name.
void paintNodes(ReportPages& pages, const SupplyDesign& design, const SupplyAnalysis& analysis) {
    std::vector<TableRow> rows;
    for (const NodeAnalysis& node : analysis.nodes) {
        const NodeLoadValues load = nodeLoadValues(design, node.node);
        // A swing above 5 % of the node's direct voltage turns the row red: at 300 V the bound is
        // 15 V, so 16 V is marked and 15 V is not. The test for a positive voltage keeps a node at
        // zero from being marked for the smallest swing.
        const bool swingHigh = node.dcVoltage > 0.0 && node.loadSwing > 0.05 * node.dcVoltage;
        // The cells must stay in the order of the headings below. Ripple and current are
        // multiplied by 1e3 to match the mV and mA of those headings, so 0.0125 V goes in as 12.5.
        // The swing means something only with a harmonic load, hence the dash when loadHarmonic is
        // not above zero.
        rows.push_back(
            {{label(design, node.node), supplyNumber(node.dcVoltage, 2),
              supplyNumber(node.ripplePeakToPeak * 1e3, 2), supplyNumber(node.rippleRms * 1e3, 2),
              supplyNumber(load.quiescentCurrent * 1e3, 1), supplyNumber(node.impedancePeak, 1),
              supplyNumber(node.impedancePeakFrequency, 1),
              node.loadHarmonic > 0.0 ? supplyNumber(node.loadSwing, 3) : QStringLiteral("—")},
             swingHigh ? QBrush(kFailedBackground) : QBrush()});
    }
    pages.text(
        DesignReport::tr("Пульсации: от пика до пика и действующее значение; пик "
                         "выходного сопротивления |Z| в диапазоне 1 Гц – 10 кГц и его "
                         "частота; размах — I1·|Z| на частоте нагрузки."));
    // One flag per heading, false for the node's name and true for the seven columns of numbers. A
    // new column needs its heading, its flag and its cell in the rows above together.
    pages.table(
        {DesignReport::tr("Узел"), DesignReport::tr("Uo, В"), DesignReport::tr("p-p, мВ"),
         DesignReport::tr("RMS, мВ"), DesignReport::tr("Ток, мА"), DesignReport::tr("|Z| пик, Ом"),
         DesignReport::tr("при, Гц"), DesignReport::tr("Размах, В")},
        rows, {false, true, true, true, true, true, true, true});
}

void paintFilterFigures(ReportPages& pages, const SupplyDesign& design,
                        const SupplyAnalysis& analysis) {
    // The critical inductance is optional, and its line is left out when the analysis gives none.
    // The margin is a separate optional, so NAN stands in for it rather than reading an empty
    // value.
    if (analysis.criticalInductance) {
        pages.text(DesignReport::tr("Критическая индуктивность первого дросселя: %1 Гн; запас "
                                    "L / Lкр = %2 (оценка).")
                       .arg(supplyNumber(*analysis.criticalInductance, 2),
                            supplyNumber(analysis.inductanceMargin.value_or(NAN), 2)));
    }
    for (const SupplyAnalysis::Resonance& resonance : analysis.resonances) {
        pages.text(DesignReport::tr("Резонанс звена %1 — %2: %3 Гц (оценка).")
                       .arg(fromCore(resonance.inductor), label(design, resonance.node),
                            supplyNumber(resonance.frequency, 1)));
    }
    for (const AnalysisWarning& warning : analysis.warnings) {
        pages.text(analysisWarningText(warning, design));
    }
}

// Judges the analysis's stresses against the part ratings and prints one row for each line the
// check returns. The stresses are passed as formula results, not simulated ones, in keeping with
// the word "estimate" in the heading.
void paintStresses(ReportPages& pages, const ReportSupply& supply, const SupplyAnalysis& analysis) {
    const std::vector<RatingLine> lines = checkElementRatings(
        supply.design.circuit, supply.ratings, analysis.stresses, StressSource::Formula);
    std::vector<TableRow> rows;
    for (const RatingLine& line : lines) {
        // The unit follows from the kind of stress, so it is looked up for each line. The lambda
        // then formats both the load and the limit in that unit, and gives a dash for whichever of
        // the two is absent.
        const RatingUnit unit = stressKindInfo(line.rating.kind).unit;
        const auto value = [unit](const std::optional<double>& v) {
            return v ? ratingValueText(*v, unit) : QStringLiteral("—");
        };
        // A default QBrush paints nothing, so a verdict other than Exceeded or Close leaves the
        // row plain. Exceeded gives red and Close gives yellow.
        QBrush background;
        if (line.verdict == Verdict::Exceeded) {
            background = kFailedBackground;
        } else if (line.verdict == Verdict::Close) {
            background = kCloseBackground;
        }
        rows.push_back(
            {{RatingTexts::ratedName(line.rating.kind, line.where),
              RatingTexts::stressKindName(line.rating.kind), value(line.value), value(line.limit),
              line.margin ? supplyNumber(*line.margin, 1) : QStringLiteral("—"),
              RatingTexts::verdictName(line.verdict)},
             background});
    }
    pages.heading(DesignReport::tr("Нагрузки элементов блока питания (оценка)"), pages.lines(5));
    pages.table(
        {DesignReport::tr("Элемент"), DesignReport::tr("Величина"), DesignReport::tr("Нагрузка"),
         DesignReport::tr("Допустимо"), DesignReport::tr("Запас, %"), DesignReport::tr("Оценка")},
        rows, {false, false, true, true, true, false});
}

// The centre-tap case breaks out to the return after the switch, so that text also serves as the
// result for a value no case names.
QString arrangementText(RectifierArrangement arrangement) {
    switch (arrangement) {
        case RectifierArrangement::FullWaveCentreTap:
            break;
        case RectifierArrangement::Bridge:
            return DesignReport::tr("мостовой на одной обмотке");
        case RectifierArrangement::HalfWave:
            return DesignReport::tr("однополупериодный");
    }
    return DesignReport::tr("двухполупериодный со средней точкой трансформатора");
}

void paintSupplyAssumptions(ReportPages& pages, const ReportSupply& supply,
                            const SupplyAnalysis& analysis) {
    // Reads the circuit from the design and takes only the kind of filter input from the analysis,
    // which is why this part can be printed even when the analysis has reported problems.
    const SupplyCircuit& circuit = supply.design.circuit;
    pages.heading(DesignReport::tr("Выпрямитель и допущения блока питания"), pages.lines(4));
    // An empty rectifierPart means the rectifier was not taken by name, and the line then says
    // that its values were entered by hand.
    pages.text(DesignReport::tr("Выпрямитель: %1; вентиль: %2.")
                   .arg(arrangementText(circuit.rectifier.arrangement),
                        supply.design.rectifierPart.empty()
                            ? DesignReport::tr("введён вручную")
                            : fromCore(supply.design.rectifierPart)));
    pages.text(DesignReport::tr("Модель вентиля: %1.").arg(modelText(circuit.rectifier.model)));
    // The anode resistor is mentioned only when there is one; zero stands for none.
    if (circuit.rectifier.anodeResistance > 0.0) {
        pages.text(DesignReport::tr("Сопротивление в цепи каждого анода: %1 Ом.")
                       .arg(supplyNumber(circuit.rectifier.anodeResistance, 1)));
    }
    // The winding's resistance and leakage inductance are both optional and print as dashes when
    // missing. The inductance is held in henries and shown in millihenries: 0.005 becomes 5.
    const HalfWinding& winding = circuit.transformer.halfWinding;
    pages.text(
        DesignReport::tr("Сеть: %1 Гц; обмотка: %2 В действующих, сопротивление %3 Ом, "
                         "индуктивность рассеяния %4 мГн.")
            .arg(supplyNumber(circuit.mains.frequency, 1),
                 supplyNumber(circuit.mains.halfWindingVoltage, 1),
                 winding.resistance ? supplyNumber(*winding.resistance, 1) : QStringLiteral("—"),
                 winding.leakageInductance ? supplyNumber(*winding.leakageInductance * 1e3, 1)
                                           : QStringLiteral("—")));
    // The method described has to be the one behind the figures, so the text is chosen by the
    // input the analysis reports: conduction angle with peak charging for a capacitor, the mean of
    // the rectified sine for a choke.
    pages.text(analysis.input == FilterInput::Capacitor
                   ? DesignReport::tr(
                         "Оценка: ёмкостный вход, решение по углу отсечки выпрямителя с пиковым "
                         "зарядом; пульсации 2f и её гармоник ослабляются звено за звеном по "
                         "комплексным сопротивлениям. Моделирование подтверждает оценку.")
                   : DesignReport::tr(
                         "Оценка: дроссельный вход, среднее выпрямленной синусоиды при "
                         "непрерывном токе дросселя; пульсации 2f и её гармоник ослабляются звено "
                         "за звеном по комплексным сопротивлениям. Моделирование подтверждает "
                         "оценку."));
    pages.text(
        DesignReport::tr("Токи нагрузок: постоянные, гармоника I1 на частоте нагрузки; "
                         "напряжения конденсаторов — пиковые без нагрузки."));
}

}  // namespace

// Draws the schematic at the largest scale that fits the page width, up to the cap. With a page
// 1000 wide, a chain 500 wide is drawn at 2.0, while one 300 wide would need 3.33 and is held at
// 2.6. Both callers skip the drawing when the analysis has problems.
void paintSupplySchematic(ReportPages& pages, const SupplyDesign& design,
                          const SupplyAnalysis& analysis) {
    const double natural = SupplySchematicDrawing::naturalWidth(design);
    const double scale = std::min(kSchematicMostScale, pages.width() / natural);
    // Rounded up, so that the band reserved for the drawing is not a fraction of a unit shorter
    // than the scaled schematic.
    const int height = static_cast<int>(std::ceil(SupplySchematicDrawing::kHeight * scale));
    const QRect band = pages.band(height);
    QPainter& painter = pages.painter();
    // The painter is the one the rest of the report draws with. Without this pair of save and
    // restore, the shift, the scale and the small font would carry over into what follows.
    painter.save();
    // The shift comes before the scale so that the band's corner stays in page units. The other
    // way round, a band starting at 400 would be drawn from 800 at a scale of 2.
    painter.translate(band.topLeft());
    painter.scale(scale, scale);
    QFont font = painter.font();
    // The size is in the schematic's units and is enlarged with the drawing: 12 pixels at a scale
    // of 2 come out 24 high.
    font.setPixelSize(kSchematicFontPixels);
    painter.setFont(font);
    SupplySchematicDrawing::paint(painter, design, analysis, Qt::black);
    painter.restore();
}

// The analysis takes a single harmonic frequency, so the first load's is used for the whole chain.
// With no loads the default options stand, and front() is not called on an empty list.
AnalysisOptions supplyAnalysisOptions(const SupplyDesign& design) {
    AnalysisOptions options;
    if (!design.circuit.loads.empty()) {
        options.harmonicFrequency = loadFrequency(design, design.circuit.loads.front().name);
    }
    return options;
}

// Every run the window simulated of this chain: the nodes' voltages from switch-on, one plot a
// run, each node by the builder's name.
void paintSupplyRuns(ReportPages& pages, const ReportSupply& supply) {
    // Without runs even the heading is left out, so the section does not end in an empty title.
    if (supply.runs.empty()) {
        return;
    }
    pages.heading(DesignReport::tr("Моделирование блока питания"), pages.lines(3));
    for (const ReportSupplyRun& run : supply.runs) {
        PlotFigure figure{DesignReport::tr("Напряжения узлов от включения, %1")
                              .arg(reportRunName(run.kind, run.harmonicFrequency)),
                          DesignReport::tr("t, с"),
                          DesignReport::tr("U, В"),
                          false,
                          {}};
        for (std::size_t i = 0; i < run.nodes.size(); ++i) {
            const ReportSupplyTrace& trace = run.nodes[i];
            // The colour goes by the node's position in the run, so runs that list their nodes in
            // the same order show a node in the same colour.
            figure.series.push_back(
                {label(supply.design, trace.node), seriesColor(i), trace.time, trace.volts});
        }
        // The plot's height is 9/20 of its width: 1000 wide gives 450. Multiplying first matters,
        // since 9 / 20 alone is zero in integer arithmetic.
        paintPlotFigure(pages.painter(), pages.band(pages.width() * 9 / 20), figure);
        pages.space();
    }
}

// Entry point for the supply's part of the report. It returns before newPage when the input holds
// no supply, so such a report gets no blank page.
void paintSupplySection(ReportPages& pages, const ReportInput& input) {
    if (!input.supply) {
        return;
    }
    const ReportSupply& supply = *input.supply;
    const SupplyAnalysis analysis =
        analyseSupply(supply.design.circuit, supplyAnalysisOptions(supply.design));
    pages.newPage();
    pages.heading(supply.design.followsMainWindow
                      ? DesignReport::tr("Блок питания (по главному окну)")
                      : DesignReport::tr("Блок питания"),
                  pages.lines(3));
    pages.text(
        DesignReport::tr("Все величины этой страницы — оценка расчётом по цепочке; "
                         "моделирование её подтверждает."));
    // With problems in the chain the schematic, tables, stresses and simulated runs are all
    // skipped. The problems are listed, and the assumptions follow so that the reader can still
    // see the values entered.
    if (!analysis.problems.empty()) {
        for (const SupplyProblem& problem : analysis.problems) {
            pages.text(supplyProblemText(problem));
        }
        paintSupplyAssumptions(pages, supply, analysis);
        return;
    }
    paintSupplySchematic(pages, supply.design, analysis);
    pages.space();
    pages.heading(DesignReport::tr("Узлы (оценка)"), pages.lines(4));
    paintNodes(pages, supply.design, analysis);
    paintFilterFigures(pages, supply.design, analysis);
    pages.space();
    paintStresses(pages, supply, analysis);
    pages.space();
    paintSupplyAssumptions(pages, supply, analysis);
    pages.space();
    paintSupplyRuns(pages, supply);
}

}  // namespace kivet
