// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_estimate_qt.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <numbers>

#include "state/field_text.h"

namespace kivet {

namespace {

// Turns a supply's analysis into the Russian text and the two tables of the estimate view.
// showEstimate fills the widget and takes one of two paths: a list of problems with both tables
// emptied, or the summary, the warnings, the nodes and the elements. The analysis gives the
// computed figures while the design gives node labels and loads, so both must describe the same
// circuit. Currents, ripple and the conduction angle are scaled to mA, mV and degrees just before
// they are formatted. supplyValueText, the message functions and nodeSwing need no widget.
const QColor kWarningText(150, 0, 0);
const QColor kWarningBackground(255, 236, 196);

QString number(const char* format, double value) {
    return QString::fromStdString(formatNumber(format, value));
}

// The main window's formats: volts as " %4.2f  " trimmed, ripple in mV as "%5.3f".
QString volts(double value) {
    return number("%4.2f", value);
}
// Takes volts and shows millivolts: 0.0123 becomes 12.300.
QString ripple(double value) {
    return number("%5.3f", value * 1e3);
}
QString milliamperes(double value) {
    return number("%.1f", value * 1e3);
}

// The last return serves the capacitor and would also serve a kind added without a case here. Text
// goes through SupplyEstimateView::tr so that it is looked up among that class's translations.
QString elementWord(ElementKind kind) {
    switch (kind) {
        case ElementKind::SeriesInductor:
            return SupplyEstimateView::tr("дроссель");
        case ElementKind::SeriesResistor:
            return SupplyEstimateView::tr("резистор");
        case ElementKind::ShuntCapacitor:
            break;
    }
    return SupplyEstimateView::tr("конденсатор");
}

}  // namespace

// Finds the shortest text that reads back within a relative 1e-7 of the value by trying more
// significant digits in turn. 47e-6 first gives 5e-05, which is 6 % off, and then 4.7e-05, which
// is kept. to_chars does not follow the locale, so the decimal point is a dot on any system.
QString supplyValueText(double value) {
    char buffer[64];
    std::to_chars_result written{};
    // At least the integer digits, so that 100 is not written 1e+02 (nor 99.9999975 as 1e+02).
    const double magnitude = std::abs(value);
    // Starting at the count of integer digits keeps plain notation: 1000 starts at 4 and gives
    // 1000, where one digit would give 1e+03. The factor lifts 99.9999975 past 100, so it starts
    // at 3 and not 2. Below 1 and from 1e10 up the search starts at one digit, and the text may
    // carry an exponent.
    const int first = magnitude >= 1.0 && magnitude < 1e10
                          ? static_cast<int>(std::floor(std::log10(magnitude * (1.0 + 1e-7)))) + 1
                          : 1;
    for (int digits = first; digits <= 10; ++digits) {
        written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                digits);
        double back = 0.0;
        std::from_chars(buffer, written.ptr, back);
        // Infinity and NaN stop at the first try, since their difference is not a number and would
        // fail the comparison. Zero passes because equality is allowed.
        if (!std::isfinite(value) || std::abs(back - value) <= 1e-7 * std::abs(value)) {
            break;
        }
    }
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

// where is the name as the circuit holds it, not the builder's label, since no design is passed
// in. Kinds whose message has no %1 leave it unused.
QString supplyProblemText(const SupplyProblem& problem) {
    const QString where = QString::fromStdString(problem.element);
    switch (problem.kind) {
        case SupplyProblemKind::MainsVoltage:
            return SupplyEstimateView::tr("Напряжение обмотки должно быть больше нуля.");
        case SupplyProblemKind::MainsFrequency:
            return SupplyEstimateView::tr("Частота сети должна быть больше нуля.");
        case SupplyProblemKind::HalfWindingValues:
            return SupplyEstimateView::tr(
                "Сопротивление и индуктивность рассеяния обмотки не могут быть отрицательными.");
        case SupplyProblemKind::TransformerRating:
            return SupplyEstimateView::tr(
                "Номинальный ток трансформатора должен быть больше нуля.");
        case SupplyProblemKind::HeaterValues:
            return SupplyEstimateView::tr(
                       "Накальная обмотка %1: значения не могут быть "
                       "отрицательными.")
                .arg(where);
        case SupplyProblemKind::ArrangementUnsupported:
            return SupplyEstimateView::tr(
                "Эта схема выпрямителя пока не рассчитывается: расчёт и моделирование знают "
                "только двухполупериодную схему со средней точкой.");
        case SupplyProblemKind::RectifierDropPoint:
            return SupplyEstimateView::tr(
                "Падение напряжения кенотрона и ток, при котором оно дано, должны быть больше "
                "нуля.");
        case SupplyProblemKind::RectifierDiode:
            return SupplyEstimateView::tr("Параметры кремниевого диода вне допустимых пределов.");
        case SupplyProblemKind::AnodeResistance:
            return SupplyEstimateView::tr(
                "Сопротивление в цепи анода не может быть отрицательным.");
        case SupplyProblemKind::EmptyChain:
            return SupplyEstimateView::tr("В фильтре нет ни одного элемента: добавьте звено.");
        case SupplyProblemKind::ElementName:
            return SupplyEstimateView::tr("Имя элемента %1 недопустимо.").arg(where);
        case SupplyProblemKind::DuplicateName:
            return SupplyEstimateView::tr("Имя %1 встречается дважды.").arg(where);
        case SupplyProblemKind::NodeName:
            return SupplyEstimateView::tr("Имя узла %1 недопустимо.").arg(where);
        case SupplyProblemKind::NodeReused:
            return SupplyEstimateView::tr("Элемент %1 замыкается на уже пройденный узел.")
                .arg(where);
        case SupplyProblemKind::ShuntOffChain:
            return SupplyEstimateView::tr("Конденсатор %1 стоит не на узле цепочки.").arg(where);
        case SupplyProblemKind::ElementValue:
            return SupplyEstimateView::tr("Значение элемента %1 должно быть больше нуля.")
                .arg(where);
        case SupplyProblemKind::ElementResistance:
            return SupplyEstimateView::tr("Сопротивление элемента %1 не может быть отрицательным.")
                .arg(where);
        case SupplyProblemKind::LoadNode:
            return SupplyEstimateView::tr("Нагрузка %1 подключена к узлу, которого нет.")
                .arg(where);
        case SupplyProblemKind::LoadValues:
            return SupplyEstimateView::tr(
                       "Нагрузка %1: токи не могут быть отрицательными, а "
                       "резистор утечки должен быть больше нуля.")
                .arg(where);
        // The current in an inductance cannot jump, so a load that sets its own current needs
        // another path at the choke's end.
        case SupplyProblemKind::InductorIntoLoad:
            return SupplyEstimateView::tr(
                       "После дросселя %1 нет ни конденсатора, ни резистора утечки, ни следующего "
                       "звена: ток нагрузки не может сразу пройти через дроссель, такую цепь не "
                       "рассчитать.")
                .arg(where);
        case SupplyProblemKind::RunHarmonicFrequency:
            return SupplyEstimateView::tr("Частота гармоники тока должна быть больше нуля.");
        // The break leads to the return below the switch, so a kind added without a case would
        // also show the simulation time message.
        case SupplyProblemKind::RunStopTime:
            break;
    }
    return SupplyEstimateView::tr("Время моделирования задано неверно.");
}

QString analysisWarningText(const AnalysisWarning& warning, const SupplyDesign& design) {
    // This is the node's label; for the choke warning warning.where holds an element's name, so
    // that case uses it directly.
    const QString where = QString::fromStdString(nodeLabel(design, warning.where));
    switch (warning.kind) {
        case AnalysisWarningKind::ChokeBelowCritical:
            return SupplyEstimateView::tr(
                       "Дроссель %1 (%2 Гн) меньше критической индуктивности %3 Гн: его ток "
                       "прерывается, напряжения выше оценки; ответ даст моделирование.")
                .arg(QString::fromStdString(warning.where), number("%4.2f", warning.value),
                     number("%4.2f", warning.limit));
        // limit carries the node's full voltage here, not the 5 % threshold, which matches how
        // showEstimate builds this warning.
        case AnalysisWarningKind::LoadSwing:
            // The arguments go in by one arg call, so a label that itself holds %2 is not filled
            // in by a later one.
            return SupplyEstimateView::tr(
                       "Узел %1: размах от гармоники тока нагрузки %2 В больше 5 % напряжения "
                       "узла (%3 В).")
                .arg(where, number("%5.3f", warning.value), number("%4.2f", warning.limit));
        case AnalysisWarningKind::LargeInputRipple:
            return SupplyEstimateView::tr(
                       "Узел %1: пульсации %2 В больше 10 % напряжения; оценка пульсаций здесь "
                       "грубее.")
                .arg(where, number("%5.3f", warning.value));
        case AnalysisWarningKind::LeakageIgnored:
            break;
    }
    return SupplyEstimateView::tr(
        "Для ёмкостного входа оценка не учитывает индуктивность рассеяния обмотки.");
}

// The load's harmonic amplitude times the node's impedance at that load's own frequency: 0.05 A
// into 20 ohm gives 1 V. A node without a load gives 0 through the zero amplitude nodeLoadValues
// returns.
double nodeSwing(const SupplyDesign& design, const SupplyAnalysis& analysis,
                 const std::string& node) {
    const NodeLoadValues load = nodeLoadValues(design, node);
    if (load.harmonicAmplitude == 0.0) {
        return 0.0;
    }
    return load.harmonicAmplitude * analysis.impedance(node, load.frequency);
}

SupplyEstimateView::SupplyEstimateView(QWidget* parent) : QWidget(parent) {
    notice_ = new QLabel(
        tr("Оценка по формулам, пересчитывается при каждом изменении; моделирование схемы её "
           "подтверждает."),
        this);
    notice_->setWordWrap(true);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_ = new QLabel(this);
    warnings_->setWordWrap(true);
    QPalette palette = warnings_->palette();
    palette.setColor(QPalette::WindowText, kWarningText);
    warnings_->setPalette(palette);
    // The column count here, the headers and the column numbers in showEstimate must agree.
    nodes_ = new QTableWidget(0, 8, this);
    nodes_->setObjectName(QStringLiteral("estimate.nodes"));
    nodes_->setHorizontalHeaderLabels({tr("Узел"), tr("Uo, В"), tr("Пульсации, мВ p-p"),
                                       tr("Пульсации, мВ RMS"), tr("Ток, мА"), tr("|Z| max, Ом"),
                                       tr("на частоте, Гц"), tr("Размах при f, В")});
    elements_ = new QTableWidget(0, 7, this);
    elements_->setObjectName(QStringLiteral("estimate.elements"));
    elements_->setHorizontalHeaderLabels({tr("Элемент"), tr("Вид"), tr("Ток, мА"),
                                          tr("Напряжение, В"), tr("Ток пульсаций, мА RMS"),
                                          tr("Пиковый ток, мА"), tr("Мощность, Вт")});
    for (QTableWidget* table : {nodes_, elements_}) {
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        // Leaves the widths to the user and to the explicit fit at the end of showEstimate, rather
        // than measuring again after cell changes.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addWidget(summary_);
    layout->addWidget(warnings_);
    // Equal stretch: the tables share the height the labels leave over.
    layout->addWidget(nodes_, 1);
    layout->addWidget(elements_, 1);
}

// The text as last shown, which is the list of problems when there was no estimate.
QString SupplyEstimateView::summaryText() const {
    return summary_->text();
}

void SupplyEstimateView::showEstimate(const SupplyDesign& design, const SupplyAnalysis& analysis) {
    // The items stay and only their texts change, so that a keystroke relays out nothing that
    // did not change; the columns fit their contents once, at the end.
    const auto cell = [](QTableWidget* table, int row, int column, const QString& text) {
        // New rows come from setRowCount without items, so the first visit makes one; the name
        // column keeps its default alignment.
        QTableWidgetItem* item = table->item(row, column);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            if (column > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table->setItem(row, column, item);
        }
        if (item->text() != text) {
            item->setText(text);
        }
        // Clears a warning colour left by the previous estimate. A caller that wants the cell
        // coloured must do so after this call.
        item->setData(Qt::BackgroundRole, QVariant());
        return item;
    };
    // No figures are shown for a design with problems, and the old rows go so that they are not
    // taken for current ones.
    if (!analysis.problems.empty()) {
        QStringList problems{tr("Оценки нет, пока схема задана неверно:")};
        for (const SupplyProblem& problem : analysis.problems) {
            problems.append(supplyProblemText(problem));
        }
        summary_->setText(problems.join(QLatin1Char('\n')));
        warnings_->clear();
        nodes_->setRowCount(0);
        elements_->setRowCount(0);
        return;
    }
    QStringList lines;
    const RectifierAnalysis& rectifier = analysis.rectifier;
    lines.append(analysis.input == FilterInput::Capacitor ? tr("Ёмкостный вход.")
                                                          : tr("Дроссельный вход."));
    // conductionAngle is in radians, so pi / 2 is shown as 90.
    lines.append(tr("Выпрямитель: ток %1 мА, падение %2 В, угол отсечки %3°, пиковый ток анода "
                    "%4 мА, обратное напряжение %5 В.")
                     .arg(milliamperes(rectifier.dcCurrent), volts(rectifier.drop),
                          number("%.0f", rectifier.conductionAngle * 180.0 / std::numbers::pi),
                          milliamperes(rectifier.peakAnodeCurrent),
                          volts(rectifier.reverseVoltage)));
    // The line is left out when the analysis has no critical inductance; a missing margin shows as
    // 0.00.
    if (analysis.criticalInductance) {
        lines.append(tr("Критическая индуктивность %1 Гн, запас %2 раза.")
                         .arg(number("%4.2f", *analysis.criticalInductance),
                              number("%4.2f", analysis.inductanceMargin.value_or(0.0))));
    }
    for (const SupplyAnalysis::Resonance& resonance : analysis.resonances) {
        lines.append(tr("Резонанс %1 с ёмкостью узла %2: %3 Гц.")
                         .arg(QString::fromStdString(resonance.inductor),
                              QString::fromStdString(nodeLabel(design, resonance.node)),
                              number("%4.2f", resonance.frequency)));
    }
    // A status other than Applies adds a line of explanation, and the tables are still filled
    // below.
    switch (analysis.status) {
        case EstimateStatus::Applies:
            break;
        case EstimateStatus::ChokeBelowCritical:
            lines.append(tr("Дроссель меньше критического: напряжения узлов — нижняя граница."));
            break;
        case EstimateStatus::CapacitorInputUnsolved:
            lines.append(
                tr("Ёмкостный вход не решается: первый конденсатор разряжается между импульсами."));
            break;
        case EstimateStatus::NoFilterInput:
            lines.append(tr("В фильтре нет ни конденсатора, ни дросселя."));
            break;
    }
    summary_->setText(lines.join(QLatin1Char('\n')));

    QStringList warnings;
    for (const AnalysisWarning& warning : analysis.warnings) {
        // Left out here because the node loop below judges the swing itself at the load's own
        // frequency; taking both could list a node twice.
        if (warning.kind != AnalysisWarningKind::LoadSwing) {
            warnings.append(analysisWarningText(warning, design));
        }
    }
    // Surplus rows are dropped with their items, and the others are reused by position, not by
    // node.
    nodes_->setRowCount(static_cast<int>(analysis.nodes.size()));
    for (std::size_t i = 0; i < analysis.nodes.size(); ++i) {
        const NodeAnalysis& node = analysis.nodes[i];
        const int row = static_cast<int>(i);
        const NodeLoadValues load = nodeLoadValues(design, node.node);
        // What is drawn at this node alone, not what passes on to later ones. A 100 kohm bleeder
        // at 400 V adds 4 mA.
        double current = load.quiescentCurrent;
        if (load.bleeder) {
            current += node.dcVoltage / *load.bleeder;
        }
        cell(nodes_, row, 0, QString::fromStdString(nodeLabel(design, node.node)));
        cell(nodes_, row, 1, volts(node.dcVoltage));
        cell(nodes_, row, 2, ripple(node.ripplePeakToPeak));
        cell(nodes_, row, 3, ripple(node.rippleRms));
        cell(nodes_, row, 4, milliamperes(current));
        cell(nodes_, row, 5, number("%.1f", node.impedancePeak));
        cell(nodes_, row, 6, number("%4.2f", node.impedancePeakFrequency));
        // Each node's own load frequency decides its swing, so the warning is judged here.
        const double swing = nodeSwing(design, analysis, node.node);
        // The cell stays blank where the load has no harmonic current, rather than showing a swing
        // of zero.
        QTableWidgetItem* swingItem =
            cell(nodes_, row, 7, load.harmonicAmplitude > 0.0 ? number("%5.3f", swing) : QString());
        // At 400 V the threshold is 20 V. The colour is set after cell, which has just cleared the
        // background.
        if (swing > 0.05 * node.dcVoltage) {
            swingItem->setBackground(kWarningBackground);
            warnings.append(analysisWarningText(
                {AnalysisWarningKind::LoadSwing, node.node, swing, node.dcVoltage}, design));
        }
    }
    // Set after the node loop, which may have added swing warnings; an empty label is hidden so
    // that it takes no room in the layout.
    warnings_->setText(warnings.join(QLatin1Char('\n')));
    warnings_->setVisible(!warnings.isEmpty());

    elements_->setRowCount(static_cast<int>(analysis.elements.size()));
    for (std::size_t i = 0; i < analysis.elements.size(); ++i) {
        const ElementAnalysis& element = analysis.elements[i];
        const int row = static_cast<int>(i);
        cell(elements_, row, 0, QString::fromStdString(element.element));
        cell(elements_, row, 1, elementWord(element.kind));
        cell(elements_, row, 2, milliamperes(element.dcCurrent));
        cell(elements_, row, 3, volts(element.dcVoltage));
        cell(elements_, row, 4, milliamperes(element.rippleCurrent));
        cell(elements_, row, 5, milliamperes(element.peakCurrent));
        cell(elements_, row, 6, number("%.2f", element.dissipation));
    }
    // This overrides widths the user has dragged, at each new estimate.
    nodes_->resizeColumnsToContents();
    elements_->resizeColumnsToContents();
}

}  // namespace kivet
