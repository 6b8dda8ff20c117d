// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page of the design search: the targets the candidates answer, as the builder
// typed them, then the candidate chosen (the one applied to the supply, else the best) with its
// schematic, parts, numbers and every verdict with its margin, and the others ranked; or, when
// none fits, what could not be met.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "report/report_pages_qt.h"
#include "report/report_texts_qt.h"
#include "state/field_text.h"
#include "supply/circuit_analysis.h"
#include "supply/synthesis_texts_qt.h"

namespace kivet {

namespace {

// Prints a design search in two halves: what was asked for, then what was found. Entries are kept
// as typed text and pass through typed or typedList, which check them as numbers and carry a wrong
// mark that ends up as bold lines and red table rows. paintSynthesisSection shows the targets the
// search really used, and paintFound then picks one candidate for the detailed pages and leaves
// the others to a ranking table. Many of a candidate's values sit in parallel lists indexed by
// node, so the tables check an index against the list's length and print a dash where a list is
// shorter. The schematic is drawn by the same function as on the supply's own page.
const QColor kFailedBackground(255, 220, 220);

QString num(double value) {
    return synthesisNumber(value);
}

// An empty string counts as blank too, since all_of holds for an empty range. Only spaces and tabs
// are looked for, so text with some other white space in it is not blank.
bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// A typed entry as the report shows it: the text itself, or, when it is no number, the text as
// typed and marked so, never dropped.
struct Typed {
    QString text;
    // Set both for a required entry left blank and for text that is no number. A blank optional
    // entry is not wrong.
    bool wrong = false;
};

// Checks an entry without reformatting it. Text such as "6.3" is shown as typed, "abc" becomes
// «abc» — не число and is wrong, and a blank one is either wrong or a plain dash, depending on
// whether it is required.
Typed typed(const std::string& text, bool required) {
    if (blank(text)) {
        return required ? Typed{DesignReport::tr("(не введено)"), true}
                        : Typed{QStringLiteral("—"), false};
    }
    const QString shown = fromCore(text).trimmed();
    // The reader's result is used only for this test. Infinity is refused along with NaN, so a
    // value has to be finite to pass as a number.
    if (!std::isfinite(readWholeFieldNumber(text))) {
        return {DesignReport::tr("«%1» — не число").arg(shown), true};
    }
    return {shown, false};
}

// A list of values one can buy, as typed, marked when a word of it is no number or it is empty.
Typed typedList(const std::string& text) {
    // The list is parsed only to judge it; what gets printed is the typed text.
    const std::vector<double> values = entryList(text);
    // The test for an empty list has to be there: any_of over no values is false, so a blank entry
    // would otherwise pass as right.
    const bool wrong = values.empty() || std::any_of(values.begin(), values.end(),
                                                     [](double v) { return !std::isfinite(v); });
    if (!wrong) {
        // simplified() also shrinks the gaps inside the text, so "250   350" is printed as "250
        // 350".
        return {fromCore(text).simplified(), false};
    }
    // Tells nothing typed from something typed badly. One bad word brings the whole entry into the
    // message, not just that word.
    return blank(text)
               ? Typed{DesignReport::tr("(не введено)"), true}
               : Typed{DesignReport::tr("«%1» — не число").arg(fromCore(text).trimmed()), true};
}

// Lines whose typed parts are all right read plainly; one with a wrong part is marked bold.
void typedLine(ReportPages& pages, const QString& line, std::initializer_list<Typed> parts) {
    // One wrong part marks the whole line. The parts passed must be the same ones whose texts went
    // into the line, or a bad entry would be printed without its mark.
    const bool wrong =
        std::any_of(parts.begin(), parts.end(), [](const Typed& part) { return part.wrong; });
    pages.text(line, wrong);
}

QString eSeriesWord(ESeries series) {
    return QString::fromLatin1(eSeriesName(series));
}

// The resistor case leaves the switch for the last return, which also answers for a value no case
// names. The other word functions here are built the same way, with their first case as the
// fallback.
QString seriesChoiceWord(SeriesChoice choice) {
    switch (choice) {
        case SeriesChoice::Resistor:
            break;
        case SeriesChoice::Choke:
            return DesignReport::tr("дроссель");
        case SeriesChoice::Either:
            return DesignReport::tr("резистор или дроссель");
    }
    return DesignReport::tr("резистор");
}

QString inputChoiceWord(InputChoice choice) {
    switch (choice) {
        case InputChoice::Capacitor:
            break;
        case InputChoice::Choke:
            return DesignReport::tr("дроссельный");
        case InputChoice::Either:
            return DesignReport::tr("ёмкостный или дроссельный");
    }
    return DesignReport::tr("ёмкостный");
}

// Names a measure without its unit; measureValue below supplies the number with the unit. A new
// measure needs a case in both, or it would be printed as capacitor energy.
QString measureWord(SynthesisMeasure measure) {
    switch (measure) {
        case SynthesisMeasure::CapacitorEnergy:
            break;
        case SynthesisMeasure::ChokeEnergy:
            return DesignReport::tr("дроссели L·I²");
        case SynthesisMeasure::TransformerVoltAmperes:
            return DesignReport::tr("мощность трансформатора");
        case SynthesisMeasure::PartCount:
            return DesignReport::tr("число элементов");
    }
    return DesignReport::tr("энергия конденсаторов ½·C·U²");
}

// The unit goes with the measure: a value of 12 reads as "12 Дж" for capacitor energy, "12 В·А"
// for the transformer and a bare "12" for the count of parts.
QString measureValue(SynthesisMeasure measure, double value) {
    switch (measure) {
        case SynthesisMeasure::CapacitorEnergy:
            break;
        case SynthesisMeasure::ChokeEnergy:
            return DesignReport::tr("%1 Гн·А²").arg(num(value));
        case SynthesisMeasure::TransformerVoltAmperes:
            return DesignReport::tr("%1 В·А").arg(num(value));
        case SynthesisMeasure::PartCount:
            return num(value);
    }
    return DesignReport::tr("%1 Дж").arg(num(value));
}

QString names(const std::vector<std::string>& parts) {
    QStringList list;
    for (const std::string& part : parts) {
        list.append(fromCore(part));
    }
    return list.join(QStringLiteral(", "));
}

// --- The targets ----------------------------------------------------------------------------

// A table cell of a typed entry: short, so that the columns fit; what is wrong with it is said
// below the table.
QString cell(const std::string& text, const Typed& entry) {
    // A bad entry is cut down to the quoted text, so "abc" shows as «abc» and the words "не число"
    // are left to the note. A missing required entry has no text to quote and keeps its own
    // message.
    return entry.wrong && !blank(text) ? DesignReport::tr("«%1»").arg(fromCore(text).trimmed())
                                       : entry.text;
}

// Turns the typed targets into one table row per node and collects a note for each wrong cell on
// the way. A row is red when its node has no name or when one of its entries is wrong.
void paintNodeTargets(ReportPages& pages, const SynthesisEntries& entries) {
    std::vector<TableRow> rows;
    QStringList notes;
    for (std::size_t i = 0; i < entries.nodes.size(); ++i) {
        const NodeTargetEntry& node = entries.nodes[i];
        // These three decide which entries depend on others. A tolerance is required only with a
        // voltage, a rejection only with a hum limit, and both ends of the range as soon as one of
        // them is typed.
        const bool voltageGiven = !blank(node.voltage);
        const bool humGiven = !blank(node.hum);
        const bool rangeGiven = !blank(node.clearFrom) || !blank(node.clearTo);
        const QString name =
            blank(node.name) ? DesignReport::tr("без имени") : fromCore(node.name).trimmed();
        const QString shownName =
            node.optional ? DesignReport::tr("%1 (можно опустить)").arg(name) : name;
        // Ties an entry's raw text to its checked form and to its name in the notes. The text is a
        // reference into the entries, so a Column must not outlive them; here it lasts for one
        // pass of the loop.
        struct Column {
            const std::string& text;
            Typed entry;
            QString heading;
        };
        // The order here sets the order of the cells. With the name at index 0, these eight take
        // indexes 1 to 8, and the code below relies on the two ends of the range being 7 and 8.
        const Column columns[] = {
            {node.voltage, typed(node.voltage, false), DesignReport::tr("напряжение")},
            {node.tolerance, typed(node.tolerance, voltageGiven), DesignReport::tr("допуск")},
            {node.current, typed(node.current, false), DesignReport::tr("ток")},
            {node.ripple, typed(node.ripple, false), DesignReport::tr("пульсации")},
            {node.hum, typed(node.hum, false), DesignReport::tr("фон")},
            {node.rejection, typed(node.rejection, humGiven), DesignReport::tr("подавление")},
            {node.clearFrom, typed(node.clearFrom, rangeGiven),
             DesignReport::tr("частоты нагрузки от")},
            {node.clearTo, typed(node.clearTo, rangeGiven),
             DesignReport::tr("частоты нагрузки до")},
        };
        // A nameless node starts out wrong: its row turns red even if its numbers are fine. No
        // note is added for it, since the cell itself says that the name is missing.
        bool wrong = blank(node.name);
        QStringList cells{shownName};
        for (const Column& column : columns) {
            cells.append(cell(column.text, column.entry));
            if (column.entry.wrong) {
                wrong = true;
                // The note uses the bare name, without the words about the node being optional,
                // and carries the full message the cell had no room for.
                notes.append(
                    DesignReport::tr("%1, %2: %3").arg(name, column.heading, column.entry.text));
            }
        }
        // The range in one column: from – to.
        const QString range =
            rangeGiven ? DesignReport::tr("%1 – %2").arg(cells[7], cells[8]) : QStringLiteral("—");
        // The two ends are dropped only after the range has been made from them. Seven cells are
        // left, and the range and the series part bring the row to nine, one for each heading.
        // With 20 typed as the start and no end, the range reads "20 – (не введено)".
        cells.remove(7, 2);
        cells.append(range);
        // The series part is the one in front of the node, and the first node has no earlier node
        // to be joined to, so its choice is not shown.
        cells.append(i == 0 ? QStringLiteral("—") : seriesChoiceWord(node.series));
        rows.push_back({cells, wrong ? QBrush(kFailedBackground) : QBrush()});
    }
    pages.text(
        DesignReport::tr("Узлы от выпрямителя: напряжение с допуском при токе узла, пульсации "
                         "от пика до пика (p-p), фон в громкоговорителе с подавлением каскада, "
                         "частоты нагрузки, которых резонанс должен избегать, и элемент перед "
                         "узлом; узел без напряжения — звено фильтра."));
    pages.table({DesignReport::tr("Узел"), DesignReport::tr("U, В"), DesignReport::tr("±, В"),
                 DesignReport::tr("Ток,\nмА"), DesignReport::tr("p-p не\nболее, мВ"),
                 DesignReport::tr("Фон не\nболее, мВ"), DesignReport::tr("Подавление,\nдБ"),
                 DesignReport::tr("Вне частот,\nГц"), DesignReport::tr("Перед\nузлом")},
                rows, {false, true, true, true, true, true, true, true, false});
    // The notes come after the table in row order, and in bold, so that a shortened red cell can
    // be traced to its full message.
    for (const QString& note : notes) {
        pages.text(note, true);
    }
}

void paintTargets(ReportPages& pages, const SynthesisEntries& entries) {
    // The frequency is required, so a blank one is printed as missing within the sentence and
    // makes the line bold.
    const Typed frequency = typed(entries.frequency, true);
    typedLine(pages,
              DesignReport::tr("Сеть: %1 Гц; расчёт для %2.")
                  .arg(frequency.text, entries.band == SynthesisBand::Nominal
                                           ? DesignReport::tr("номинального напряжения сети")
                                           : DesignReport::tr("всех отклонений сети (−15 %, "
                                                              "−10 %, +10 %)")),
              {frequency});
    // An empty list is reported in bold instead of printing a table with headings and no rows.
    if (entries.nodes.empty()) {
        pages.text(DesignReport::tr("Узлы не заданы."), true);
    } else {
        paintNodeTargets(pages, entries);
    }

    // The second argument is the bold mark: a search with no rectifier chosen has nothing to build
    // on, so the line stands out.
    pages.text(entries.rectifiers.empty()
                   ? DesignReport::tr("Кенотроны: ни один не выбран.")
                   : DesignReport::tr("Кенотроны: %1.").arg(names(entries.rectifiers)),
               entries.rectifiers.empty());
    pages.text(DesignReport::tr("Вход фильтра: %1.").arg(inputChoiceWord(entries.input)));

    // Both limits of the range and the list of voltages are required. The three results are kept
    // in variables because they are needed twice, for the text and for the mark.
    const Typed cLow = typed(entries.capacitorLowest, true);
    const Typed cHigh = typed(entries.capacitorHighest, true);
    const Typed cVolts = typedList(entries.capacitorVoltages);
    typedLine(pages,
              DesignReport::tr("Конденсаторы: ряд %1 от %2 до %3 мкФ; рабочие напряжения %4 В.")
                  .arg(eSeriesWord(entries.capacitorSeries), cLow.text, cHigh.text, cVolts.text),
              {cLow, cHigh, cVolts});
    const Typed rLow = typed(entries.resistorLowest, true);
    const Typed rHigh = typed(entries.resistorHighest, true);
    const Typed rPowers = typedList(entries.resistorPowers);
    typedLine(pages,
              DesignReport::tr("Резисторы: ряд %1 от %2 до %3 Ом; мощности %4 Вт.")
                  .arg(eSeriesWord(entries.resistorSeries), rLow.text, rHigh.text, rPowers.text),
              {rLow, rHigh, rPowers});

    const QString listedChokes =
        entries.chokes.empty() ? DesignReport::tr("из списка — нет") : names(entries.chokes);
    // The fields for a made-to-order choke are read only when that option is on. Left blank with
    // the option off, they would otherwise be reported as missing.
    if (entries.freeChokes) {
        const Typed low = typed(entries.chokeLowest, true);
        const Typed high = typed(entries.chokeHighest, true);
        const Typed ohms = typed(entries.chokeOhmPerHenry, true);
        typedLine(pages,
                  DesignReport::tr("Дроссели: %1; на заказ: ряд %2 от %3 до %4 Гн, %5 Ом/Гн.")
                      .arg(listedChokes, eSeriesWord(entries.freeChokeSeries), low.text, high.text,
                           ohms.text),
                  {low, high, ohms});
    } else {
        pages.text(DesignReport::tr("Дроссели: %1; на заказ — нет.").arg(listedChokes));
    }

    const QString listedTransformers = entries.transformers.empty()
                                           ? DesignReport::tr("из списка — нет")
                                           : names(entries.transformers);
    // As with the chokes, the winding's range, step and resistance count only when a winding to
    // order is allowed; all four are then required.
    if (entries.freeWinding) {
        const Typed low = typed(entries.windingLowest, true);
        const Typed high = typed(entries.windingHighest, true);
        const Typed step = typed(entries.windingStep, true);
        const Typed ohms = typed(entries.windingResistance, true);
        typedLine(pages,
                  DesignReport::tr("Трансформаторы: %1; на заказ: половина обмотки от %2 до %3 В "
                                   "через %4 В, сопротивление половины %5 Ом.")
                      .arg(listedTransformers, low.text, high.text, step.text, ohms.text),
                  {low, high, step, ohms});
    } else {
        // Bold when no transformer is listed, because windings to order are off in this branch and
        // the search has none to choose from.
        pages.text(DesignReport::tr("Трансформаторы: %1; на заказ — нет.").arg(listedTransformers),
                   entries.transformers.empty());
    }

    const Typed rating = typed(entries.ratingMargin, true);
    const Typed critical = typed(entries.criticalMargin, true);
    typedLine(pages,
              DesignReport::tr("Запасы: каждый номинал не менее чем на %1 % выше нагрузки в "
                               "худшем случае; индуктивность входного дросселя на %2 % выше "
                               "критической; первая ёмкость и сопротивление в цепи анода — в "
                               "пределах кенотрона.")
                  .arg(rating.text, critical.text),
              {rating, critical});
    // The order of the measures is kept. A candidate's own measures are matched to this list by
    // index further down, so the two read in the same order.
    QStringList measures;
    for (const SynthesisMeasure measure : entries.minimise) {
        measures.append(measureWord(measure));
    }
    pages.text(
        entries.minimise.empty()
            ? DesignReport::tr("Наименьшее по: мера не выбрана.")
            : DesignReport::tr("Наименьшее по: %1.").arg(measures.join(QStringLiteral("; "))),
        entries.minimise.empty());
}

// --- The candidates -------------------------------------------------------------------------

QString transformerText(const CandidateParts& parts) {
    // An empty transformer name stands for a winding to order. The voltage is that of one half, so
    // 300 is written as 2×300.
    return parts.transformer.empty()
               ? DesignReport::tr("на заказ, 2×%1 В").arg(num(parts.halfWindingVoltage))
               : DesignReport::tr("%1, 2×%2 В")
                     .arg(fromCore(parts.transformer), num(parts.halfWindingVoltage));
}

QString inputText(const CandidateParts& parts) {
    return parts.chokeInput ? DesignReport::tr("дроссель %1 Гн").arg(num(parts.inputChoke.value))
                            : DesignReport::tr("конденсатор");
}

// The values are held in farads and listed in microfarads, in node order: 0.000047 gives 47.
QString capacitorsText(const CandidateParts& parts) {
    QStringList list;
    for (const double farads : parts.capacitance) {
        list.append(num(farads * 1e6));
    }
    return list.join(QStringLiteral(", "));
}

QString seriesValue(const SeriesPart& part) {
    return part.choke ? DesignReport::tr("%1 Гн").arg(num(part.value))
                      : DesignReport::tr("%1 Ом").arg(num(part.value));
}

// Entry n of the series list is the part in front of node n, so the count starts at 1. Three nodes
// give the parts at 1 and 2; what stands before the first node is told by inputText.
QString betweenText(const CandidateParts& parts) {
    QStringList list;
    for (std::size_t n = 1; n < parts.series.size(); ++n) {
        list.append(seriesValue(parts.series[n]));
    }
    return list.join(QStringLiteral(", "));
}

// Measures are paired by index with the kinds they were searched by. A value with no kind to match
// is still listed, only without a unit.
QString measuresText(const KeptCandidate& candidate, const std::vector<SynthesisMeasure>& kinds) {
    QStringList list;
    for (std::size_t i = 0; i < candidate.measures.size(); ++i) {
        list.append(i < kinds.size() ? measureValue(kinds[i], candidate.measures[i])
                                     : num(candidate.measures[i]));
    }
    return list.join(QStringLiteral(" / "));
}

// Whether a candidate meets every target and rating: by the analysis at every corner of the
// band, and by the simulation when it ran.
QString analysisVerdict(const KeptCandidate& candidate) {
    return candidate.meets ? DesignReport::tr("да") : DesignReport::tr("нет");
}

// A simulation that did not run gives a dash, which keeps it apart from one that ran and failed.
QString simulationVerdict(SimulatedOutcome outcome) {
    switch (outcome) {
        case SimulatedOutcome::NotRun:
            break;
        case SimulatedOutcome::Met:
            return DesignReport::tr("да");
        case SimulatedOutcome::NotMet:
            return DesignReport::tr("нет");
    }
    return QStringLiteral("—");
}

// A choke's own figures: its DC resistance, and the part it is when one was listed.
QString chokeText(const SeriesPart& part) {
    QString text = DesignReport::tr("%1 Гн, %2 Ом").arg(num(part.value), num(part.resistance));
    if (!part.name.empty()) {
        text += DesignReport::tr(" (%1)").arg(fromCore(part.name));
    }
    return text;
}

QString chokeRating(const SeriesPart& part) {
    return part.ratedCurrent ? DesignReport::tr("%1 А").arg(num(*part.ratedCurrent))
                             : QStringLiteral("—");
}

// Prints the parts shared by the whole supply as a sentence, then one row per node with its
// capacitor and the part in front of it.
void paintParts(ReportPages& pages, const KeptCandidate& candidate) {
    const CandidateParts& parts = candidate.parts;
    pages.text(DesignReport::tr("Кенотрон: %1; трансформатор: %2, сопротивление половины "
                                "обмотки %3 Ом; вход фильтра: %4.")
                   .arg(fromCore(candidate.rectifier), transformerText(parts),
                        num(parts.windingResistance), inputText(parts)));
    std::vector<TableRow> rows;
    for (std::size_t n = 0; n < candidate.nodes.size(); ++n) {
        const std::string& node = candidate.nodes[n];
        QString element = QStringLiteral("—");
        QString value;
        QString rating;
        // Node 0 has a part in front only with a choke input, and that one is held apart from the
        // series list. With a capacitor input the element stays a dash, and its value and rating
        // stay empty.
        if (n == 0 && parts.chokeInput) {
            element = QStringLiteral("L0");
            value = chokeText(parts.inputChoke);
            rating = chokeRating(parts.inputChoke);
        } else if (n > 0 && n < parts.series.size()) {
            const SeriesPart& part = parts.series[n];
            // A part is named after the node it feeds: for a node "B" the capacitor is CB and the
            // part before it RB or LB. The bracketed letter is added to a std::string, so this
            // joins text.
            element = fromCore((part.choke ? "L" : "R") + node);
            value = part.choke ? chokeText(part) : seriesValue(part);
            // The rating's meaning follows the part: current for a choke, power for a resistor.
            // Powers are indexed by node as well, and a missing one gives a dash.
            rating = part.choke ? chokeRating(part)
                     : n < parts.resistorPower.size()
                         ? DesignReport::tr("%1 Вт").arg(num(parts.resistorPower[n]))
                         : QStringLiteral("—");
        }
        // Capacitance and working voltage come from separate lists, and each is checked on its
        // own, so a gap in one does not hide the other.
        rows.push_back(
            {{fromCore(node), fromCore("C" + node),
              n < parts.capacitance.size() ? num(parts.capacitance[n] * 1e6) : QStringLiteral("—"),
              n < parts.capacitorVoltage.size() ? num(parts.capacitorVoltage[n])
                                                : QStringLiteral("—"),
              element, value, rating},
             QBrush()});
    }
    pages.table({DesignReport::tr("Узел"), DesignReport::tr("Конденсатор"), DesignReport::tr("мкФ"),
                 DesignReport::tr("Рабочее, В"), DesignReport::tr("Перед узлом"),
                 DesignReport::tr("Значение"), DesignReport::tr("Номинал")},
                rows, {false, false, true, true, false, false, true});
}

// Finds the typed target of a candidate's node. The typed name is trimmed before comparing, so " B
// " matches "B"; with repeated names the first entry wins. The pointer leads into the entries
// given and lasts no longer than they do, and it is null when no name matches.
const NodeTargetEntry* entryOf(const SynthesisEntries& entries, const std::string& node) {
    const auto found = std::find_if(
        entries.nodes.begin(), entries.nodes.end(),
        [&](const NodeTargetEntry& e) { return fromCore(e.name).trimmed() == fromCore(node); });
    return found != entries.nodes.end() ? &*found : nullptr;
}

// Reads one node's value and scales it for its column: 0.012 V with a scale of 1e3 gives 12 mV. An
// index past the end gives a dash instead of reading outside the list.
QString at(const std::vector<double>& values, std::size_t n, double scale) {
    return n < values.size() ? num(values[n] * scale) : QStringLiteral("—");
}

// Sets each node's target beside the calculated and simulated results. The targets must be the
// entries the search used, since the candidate was judged against those and not against what was
// typed later.
void paintNumbers(ReportPages& pages, const KeptCandidate& candidate,
                  const SynthesisEntries& searched) {
    // Decides for the whole table whether the simulated columns are filled. When no simulation ran
    // they show dashes, whatever the lists hold.
    const bool simulated = candidate.simulated != SimulatedOutcome::NotRun;
    std::vector<TableRow> rows;
    for (std::size_t n = 0; n < candidate.nodes.size(); ++n) {
        const NodeTargetEntry* target = entryOf(searched, candidate.nodes[n]);
        QString voltage = QStringLiteral("—");
        QString ripple = QStringLiteral("—");
        // A node with no matching target keeps both dashes, and its calculated results are still
        // shown.
        if (target != nullptr) {
            // Without a voltage there is no target to show, so the tolerance is left out as well.
            // With 300 and 10 typed, the cell reads "300 ± 10".
            if (!blank(target->voltage)) {
                voltage = DesignReport::tr("%1 ± %2").arg(typed(target->voltage, false).text,
                                                          typed(target->tolerance, true).text);
            }
            ripple = typed(target->ripple, false).text;
        }
        rows.push_back(
            {{fromCore(candidate.nodes[n]), voltage, at(candidate.dc, n, 1.0),
              simulated ? at(candidate.simulatedDc, n, 1.0) : QStringLiteral("—"), ripple,
              at(candidate.peakToPeak, n, 1e3),
              simulated ? at(candidate.simulatedPeakToPeak, n, 1e3) : QStringLiteral("—")},
             QBrush()});
    }
    pages.text(
        DesignReport::tr("U и пульсации от пика до пика (p-p) — расчётом при номинальном "
                         "напряжении сети; «модел.» — моделированием."));
    pages.table({DesignReport::tr("Узел"), DesignReport::tr("Цель, В"), DesignReport::tr("U, В"),
                 DesignReport::tr("U модел., В"), DesignReport::tr("p-p не более, мВ"),
                 DesignReport::tr("p-p, мВ"), DesignReport::tr("p-p модел., мВ")},
                rows, {false, true, true, true, true, true, true});
    // Three outcomes, not two: a candidate that was not simulated must not read as one that
    // failed.
    const QString simulation =
        candidate.simulated == SimulatedOutcome::NotRun ? DesignReport::tr("не моделировался")
        : candidate.simulated == SimulatedOutcome::Met ? DesignReport::tr("выполнены")
                                                       : DesignReport::tr("не выполнены");
    pages.text(
        DesignReport::tr("Все требования и номиналы по расчёту: %1; по моделированию: %2.")
            .arg(candidate.meets ? DesignReport::tr("выполнены") : DesignReport::tr("не выполнены"),
                 simulation));
}

// Prints one row for each check of the analysis and adds the simulation's verdict on the same
// check where there is one. The rows follow the analysis's list, so a check found only among the
// simulated ones gets no row.
void paintChecks(ReportPages& pages, const KeptCandidate& candidate) {
    std::vector<TableRow> rows;
    for (const CandidateCheck& check : candidate.checks) {
        const QString where =
            check.where.empty() ? DesignReport::tr("обмотка на заказ") : fromCore(check.where);
        // The same check as the simulation judged it at the nominal mains, where it ran.
        const auto run =
            std::find_if(candidate.simulatedChecks.begin(), candidate.simulatedChecks.end(),
                         [&check](const CandidateCheck& s) {
                             // The corner is left out of the match: the analysis names its worst
                             // one, while the simulation judged the check at the nominal mains.
                             return s.kind == check.kind && s.where == check.where;
                         });
        const bool judged = run != candidate.simulatedChecks.end();
        // Where both judged the check, both must agree that it is met. Where the simulation did
        // not judge it, the analysis decides alone.
        const bool met = check.met && (!judged || run->met);
        // The margin by the analysis, then the simulation's where it judged the check.
        QString margin = num(check.headroom * 100.0);
        // Headroom is held as a fraction and shown in percent. With 0.08 by the analysis and -0.02
        // by the simulation the cell joins 8 and -2, and if the simulation found the check not met
        // the row is red although the analysis passed it.
        if (judged) {
            margin += QStringLiteral(" / ") + num(run->headroom * 100.0);
        }
        // The corner, the value and the bound are the analysis's. A row that failed only in the
        // simulation can therefore show a value within its bound; the second margin explains the
        // verdict.
        rows.push_back({{checkWord(check.kind), where, cornerWord(check.corner),
                         valueText(check.kind, check.value), valueText(check.kind, check.bound),
                         margin, num(check.required * 100.0),
                         met ? DesignReport::tr("выполнено") : DesignReport::tr("не выполнено")},
                        met ? QBrush() : QBrush(kFailedBackground)});
    }
    pages.table(
        {DesignReport::tr("Проверка"), DesignReport::tr("Где"), DesignReport::tr("Худший случай"),
         DesignReport::tr("Значение"), DesignReport::tr("Граница"), DesignReport::tr("Запас, %"),
         DesignReport::tr("Нужен, %"), DesignReport::tr("Вывод")},
        rows, {false, false, false, true, true, true, true, false});
}

// Prints one candidate in full. The index is used without a check, so it must be below the number
// of candidates, which paintFound sees to.
void paintChosen(ReportPages& pages, const SynthesisFound& found, std::size_t chosen) {
    const KeptCandidate& candidate = found.candidates[chosen];
    // An empty optional compares unequal to an index, so nothing applied gives false here. The
    // same holds when the applied index was out of range and the caller fell back to 0.
    const bool applied = found.applied == chosen;
    // The number shown is the index plus one, the same numbering as in the table of the others.
    pages.heading(
        applied
            ? DesignReport::tr("Вариант %1 — применён к блоку питания").arg(chosen + 1)
            : DesignReport::tr("Лучший вариант (%1) — к блоку питания не применён").arg(chosen + 1),
        pages.lines(12));
    // A temporary design, needed only because the drawing function takes one. It holds the
    // candidate's circuit and the labels and changes nothing in the builder's own supply.
    SupplyDesign design;
    design.followsMainWindow = false;
    design.circuit = candidate.circuit;
    // The schematic names the nodes as the targets do.
    for (const std::string& node : candidate.nodes) {
        design.labels[node] = node;
    }
    // This analysis serves the drawing alone; the tables below use the figures kept with the
    // candidate. It runs with the default options, not with those supplyAnalysisOptions would
    // make.
    const SupplyAnalysis analysis = analyseSupply(design.circuit);
    // If the circuit cannot be analysed only the schematic is left out. The parts, numbers and
    // checks still follow, as they do not depend on this result.
    if (analysis.problems.empty()) {
        paintSupplySchematic(pages, design, analysis);
    }
    paintParts(pages, candidate);
    // Stops at the shorter of the two lists, so a value without a kind gets no line here, though
    // measuresText would list it as a bare number.
    for (std::size_t i = 0; i < candidate.measures.size() && i < found.searched.minimise.size();
         ++i) {
        const SynthesisMeasure measure = found.searched.minimise[i];
        pages.text(DesignReport::tr("Мера: %1 — %2.")
                       .arg(measureWord(measure), measureValue(measure, candidate.measures[i])));
    }
    pages.space();
    pages.heading(DesignReport::tr("Узлы варианта"), pages.lines(4));
    paintNumbers(pages, candidate, found.searched);
    pages.space();
    pages.heading(DesignReport::tr("Проверки варианта и их запасы"), pages.lines(4));
    pages.text(DesignReport::tr(
        "Запас: на сколько значение лучше границы в худшем случае; нужен — "
        "запас, которого требуют цели (0 %) и номиналы; после косой черты — запас, "
        "который нашло моделирование при номинальном напряжении сети."));
    paintChecks(pages, candidate);
}

void paintOthers(ReportPages& pages, const SynthesisFound& found, std::size_t chosen) {
    // With a single candidate the detailed pages have said it all, and a heading over an empty
    // table is avoided.
    if (found.candidates.size() < 2) {
        return;
    }
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < found.candidates.size(); ++i) {
        // The chosen candidate is skipped but keeps its number: with the second of three chosen,
        // the rows are numbered 1 and 3.
        if (i == chosen) {
            continue;
        }
        const KeptCandidate& c = found.candidates[i];
        // The rank is filled in first and the transformer's text last, so a percent sign in a
        // part's name is not taken for a place to fill. The row turns red when the analysis fails
        // or the simulation ran and failed; a candidate merely not simulated stays plain.
        rows.push_back({{DesignReport::tr("%1. %2").arg(i + 1).arg(transformerText(c.parts)),
                         fromCore(c.rectifier), inputText(c.parts), capacitorsText(c.parts),
                         betweenText(c.parts), measuresText(c, found.searched.minimise),
                         analysisVerdict(c), simulationVerdict(c.simulated)},
                        !c.meets || c.simulated == SimulatedOutcome::NotMet
                            ? QBrush(kFailedBackground)
                            : QBrush()});
    }
    pages.space();
    pages.heading(DesignReport::tr("Другие варианты"), pages.lines(4));
    pages.text(
        DesignReport::tr("По местам в поиске. Расчёт, модел.: выполняет ли вариант все "
                         "требования и номиналы по расчёту и по моделированию («—» — не "
                         "моделировался)."));
    pages.table(
        {DesignReport::tr("№. Трансформатор"), DesignReport::tr("Кенотрон"),
         DesignReport::tr("Вход"), DesignReport::tr("C, мкФ"), DesignReport::tr("Между узлами"),
         DesignReport::tr("Мера"), DesignReport::tr("Расчёт"), DesignReport::tr("Модел.")},
        rows, {false, false, false, false, false, true, false, false});
}

// Prints the remarks on the search first, as they bear on how the rest is read, then either what
// fell short or the candidates.
void paintFound(ReportPages& pages, const SynthesisFound& found, const SynthesisEntries& entries) {
    pages.space();
    pages.heading(DesignReport::tr("Результат поиска"), pages.lines(3));
    // The targets printed above are those of the search. If the entries have changed since, this
    // bold line warns that the candidates do not answer the new ones.
    if (entries != found.searched) {
        pages.text(DesignReport::tr("Требования изменены после поиска: варианты ниже отвечают "
                                    "требованиям, по которым искали (выше)."),
                   true);
    }
    // A cancelled search can still hold candidates, so the results are printed as usual, after a
    // note that they are the best of what had been examined.
    if (found.cancelled) {
        pages.text(DesignReport::tr("Поиск был прерван: ниже — лучшее из проверенного до того."),
                   true);
    }
    pages.text(DesignReport::tr("Проверено вариантов: %1; выполнили все требования при отборе: %2.")
                   .arg(found.screened)
                   .arg(found.survivors));
    // With no candidates the shortfalls take the place of the tables. Returning here also
    // guarantees that index 0 exists for the choice below.
    if (found.candidates.empty()) {
        pages.text(DesignReport::tr("Ни один вариант не выполняет всех требований."), true);
        for (const Shortfall& shortfall : found.shortfalls) {
            pages.text(shortfallText(shortfall));
        }
        return;
    }
    // The applied candidate is taken only if its index is still within the list; the optional is
    // tested before it is read. An applied index of 5 among three candidates falls back to 0, and
    // paintChosen then calls that one not applied.
    const std::size_t chosen =
        found.applied && *found.applied < found.candidates.size() ? *found.applied : 0;
    paintChosen(pages, found, chosen);
    paintOthers(pages, found, chosen);
}

}  // namespace

// Entry point for the design search's pages. Without a synthesis in the input it returns before
// newPage, so nothing is added to the report.
void paintSynthesisSection(ReportPages& pages, const ReportInput& input) {
    if (!input.synthesis) {
        return;
    }
    const SynthesisDesign& synthesis = *input.synthesis;
    pages.newPage();
    pages.heading(DesignReport::tr("Синтез блока питания"), pages.lines(4));
    // The lead-in changes with the source of the targets chosen below: those a search has used, or
    // entries not yet searched.
    pages.text(synthesis.found ? DesignReport::tr("Требования, по которым выполнен поиск:")
                               : DesignReport::tr("Требования (поиск по ним не выполнялся):"));
    // After a search its own copy of the entries is shown rather than the current ones, so the
    // targets on paper are those the verdicts below refer to. The current entries go to paintFound
    // only for comparison.
    paintTargets(pages, synthesis.found ? synthesis.found->searched : synthesis.entries);
    if (synthesis.found) {
        paintFound(pages, *synthesis.found, synthesis.entries);
    }
}

}  // namespace kivet
