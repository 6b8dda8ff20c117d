#include "simulation/simulation_report.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "state/field_text.h"

namespace kivet {
namespace {

constexpr const char* kNotMeasured = "—";
constexpr const char* kNotApplicable = "расчёт неприменим";
// Per cent of Uo above the settled ripple's top from which the switch-on counts as overshooting.
constexpr double kVisibleOvershoot = 0.1;

std::string fixed(double value, int decimals) {
    std::string text = formatNumber("%." + std::to_string(decimals) + "f", value);
    // A value that rounds to zero shows no sign: the solver's -3e-10 A is simply no current.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// The core flux density that a choke current gives, computed the way the analysis computes Bo.
double induction(const DesignState& record, double current) {
    const double coreTurns =
        (static_cast<double>(record.coreArea) * 0.0001) * static_cast<double>(record.turns);
    return (current * static_cast<double>(record.inductance)) / coreTurns;
}

std::string secondsText(double seconds) {
    return fixed(seconds, seconds < 10.0 ? 3 : 2);
}

class RowsBuilder {
public:
    explicit RowsBuilder(std::vector<ReportRow>& rows) : rows_(rows) {}

    // A quantity both give; `run` is the run that measures it, null until it is measured.
    void compared(std::string quantity, double calculated, const SupplyMeasurements* run,
                  double simulated, int decimals, bool failsOnCutOff) {
        ReportRow row;
        row.quantity = std::move(quantity);
        row.calculated = fixed(calculated, decimals);
        if (run == nullptr) {
            row.simulated = kNotMeasured;
        } else {
            row.simulated = fixed(simulated, decimals);
            if (failsOnCutOff && run->chokeCurrentStops) {
                row.difference = kNotApplicable;
                row.mark = ReportMark::NotApplicable;
            } else {
                row.difference = relativeDifference(calculated, simulated, decimals);
                row.mark = run->settled ? ReportMark::None : ReportMark::NotSettled;
            }
        }
        rows_.push_back(std::move(row));
    }

    void own(std::string quantity, const SupplyMeasurements* run, std::string simulated,
             std::string remark = {}, ReportMark mark = ReportMark::None) {
        ReportRow row;
        row.quantity = std::move(quantity);
        row.simulationOnly = true;
        if (run == nullptr) {
            row.simulated = kNotMeasured;
        } else {
            row.simulated = std::move(simulated);
            row.difference = std::move(remark);
            row.mark = mark;
        }
        rows_.push_back(std::move(row));
    }

private:
    std::vector<ReportRow>& rows_;
};

std::string settlingText(const SupplyMeasurements& run) {
    if (run.settled) {
        return "за " + secondsText(run.tailStart) + " с";
    }
    return "не установился за " + secondsText(run.simulatedTime) + " с";
}

}  // namespace

std::string relativeDifference(double calculated, double simulated, int decimals) {
    const double difference = simulated - calculated;
    if (!std::isfinite(difference)) {
        return kNotMeasured;
    }
    std::string text;
    if (calculated != 0.0 && std::isfinite(calculated)) {
        text = fixed(100.0 * difference / std::fabs(calculated), 2) + " %";
    } else {
        text = fixed(difference, decimals);
    }
    if (!text.starts_with('-')) {
        text.insert(text.begin(), '+');
    }
    return text;
}

std::string describeSimulatedInputs(const DesignState& record, double harmonicFrequency) {
    const auto value = [](double v) { return fixed(v, 2); };
    return "U = " + value(record.voltage) + " В, R = " + value(record.resistance) +
           " Ом, L = " + value(record.inductance) +
           " Гн, C = " + value(static_cast<double>(record.capacitance) * 1000000.0) +
           " мкФ, сеть " + value(record.mainsFrequency) +
           " Гц, Io = " + value(static_cast<double>(record.quiescentCurrent) * 1000.0) +
           " мА, I1 = " + value(static_cast<double>(record.harmonicAmplitude) * 1000.0) +
           " мА на f = " + value(harmonicFrequency) + " Гц";
}

SimulationReport buildSimulationReport(const SimulationReportInput& input) {
    SimulationReport report;
    DesignState record = input.record;
    FilterQuantities quantities;
    const FilterTexts texts = analyseFilter(record, quantities);
    const bool calculatedCutOff = texts[3].text == kVerdictCutOff;
    const SupplyMeasurements* quiescent = input.quiescent;
    const SupplyMeasurements* harmonic = input.harmonic;
    const SupplyMeasurements* noLoad = input.noLoad;
    const double f = input.harmonicFrequency;
    const std::string atF = " на f = " + fixed(f, 2) + " Гц";

    RowsBuilder rows(report.rows);
    rows.compared("Uo, В", record.dcVoltage, quiescent,
                  quiescent != nullptr ? quiescent->outputVoltage : 0.0, 2, true);
    rows.compared("Пульсации от пика до пика при I1 = 0, мВ", quantities.ripplePeakToPeak,
                  quiescent, quiescent != nullptr ? quiescent->peakToPeak * 1000.0 : 0.0, 3, true);
    rows.compared("Пульсации, эффективное значение, мВ", quantities.rippleRms, quiescent,
                  quiescent != nullptr ? quiescent->rippleRms * 1000.0 : 0.0, 3, true);
    // The mean choke current is Io whether or not the current stops, so Bo holds either way.
    rows.compared("Bo, Тл", record.dcInduction, quiescent,
                  quiescent != nullptr ? induction(record, quiescent->meanChokeCurrent) : 0.0, 3,
                  false);
    rows.compared("Bmax, Тл", record.maxInduction, harmonic,
                  harmonic != nullptr ? induction(record, harmonic->highestChokeCurrent) : 0.0, 3,
                  true);
    rows.compared("Bmin, Тл", record.minInduction, harmonic,
                  harmonic != nullptr ? induction(record, harmonic->lowestChokeCurrent) : 0.0, 3,
                  true);
    const double swing =
        static_cast<double>(record.harmonicAmplitude) *
        outputImpedance(f, record.resistance, record.inductance, record.capacitance);
    rows.compared("Амплитуда Uo" + atF + ", В", swing, harmonic,
                  harmonic != nullptr ? harmonic->swingAmplitude : 0.0, 3, true);

    // Whether the choke current stops: the verdict against each loaded run.
    {
        ReportRow row;
        row.quantity = "Отсечка тока дросселя";
        row.calculated = calculatedCutOff ? "да" : "нет";
        if (quiescent == nullptr && harmonic == nullptr) {
            row.simulated = kNotMeasured;
        } else {
            std::string simulated;
            const auto add = [&simulated](const SupplyMeasurements* run, const char* where) {
                if (run != nullptr && run->chokeCurrentStops) {
                    simulated += simulated.empty() ? "да: " : ", ";
                    simulated += where;
                }
            };
            add(quiescent, "при токе покоя");
            add(harmonic, "с гармоникой");
            const bool simulatedCutOff = !simulated.empty();
            row.simulated = simulatedCutOff ? simulated : "нет";
            row.difference = simulatedCutOff == calculatedCutOff ? "совпадает" : "расходится";
        }
        report.rows.push_back(std::move(row));
    }

    // The character of the switch-on transient: what the analysis names, against how far the
    // simulated output overshoots the top of its settled ripple.
    {
        ReportRow row;
        row.quantity = "Переходный процесс при включении";
        const std::string_view character = texts[2].text;
        row.calculated = std::string(character.substr(0, character.find(" (")));
        if (quiescent == nullptr) {
            row.simulated = kNotMeasured;
        } else {
            const double settledTop = quiescent->outputVoltage + 0.5 * quiescent->peakToPeak;
            const double overshoot =
                100.0 * (quiescent->highestOutputVoltage - settledTop) / quiescent->outputVoltage;
            row.simulated = overshoot >= kVisibleOvershoot
                                ? "выброс Uo на " + fixed(overshoot, 1) + " %"
                                : std::string("без выброса");
        }
        report.rows.push_back(std::move(row));
    }

    const auto milliamperes = [](double amperes) { return fixed(amperes * 1000.0, 1); };
    rows.own("Наибольшее Uo после включения, В", quiescent,
             quiescent != nullptr ? fixed(quiescent->highestOutputVoltage, 2) + " при t = " +
                                        secondsText(quiescent->highestOutputVoltageTime) + " с"
                                  : std::string());
    rows.own("Бросок тока вентиля при включении, мА", quiescent,
             quiescent != nullptr ? milliamperes(quiescent->switchOnSurge) : std::string());
    if (quiescent != nullptr) {
        const double peak = std::max(quiescent->valves[0].peak, quiescent->valves[1].peak);
        const double rms = std::max(quiescent->valves[0].rms, quiescent->valves[1].rms);
        rows.own("Ток вентиля пиковый, мА", quiescent, milliamperes(peak));
        rows.own("Ток вентиля действующий, мА", quiescent, milliamperes(rms));
        rows.own("Наименьший ток дросселя (ток покоя), мА", quiescent,
                 milliamperes(quiescent->lowestChokeCurrent));
    } else {
        rows.own("Ток вентиля пиковый, мА", nullptr, {});
        rows.own("Ток вентиля действующий, мА", nullptr, {});
        rows.own("Наименьший ток дросселя (ток покоя), мА", nullptr, {});
    }
    rows.own("Наименьший ток дросселя (с гармоникой), мА", harmonic,
             harmonic != nullptr ? milliamperes(harmonic->lowestChokeCurrent) : std::string());

    // The working voltage the rating is held against: the simulated one where the choke current
    // stops, since the calculated one does not hold there.
    const bool workingSimulated = quiescent != nullptr;
    const double working = workingSimulated ? quiescent->outputVoltage : record.dcVoltage;
    if (noLoad != nullptr) {
        const std::string basis =
            noLoad->ratingBasis == CapacitorRatingBasis::Overshoot
                ? " (выброс при t = " + secondsText(noLoad->highestOutputVoltageTime) + " с)"
                : " (амплитуда U√2)";
        const double ratio = noLoad->capacitorRating / working;
        const bool warn = std::isfinite(ratio) && working > 0.0 && ratio > kCapacitorRatingMargin;
        rows.own("Напряжение конденсатора без нагрузки, В", noLoad,
                 fixed(noLoad->capacitorRating, 2) + basis,
                 relativeDifference(working, noLoad->capacitorRating, 2) + " к рабочему Uo",
                 warn ? ReportMark::Warning : ReportMark::None);
        if (warn) {
            report.notes.push_back("Без нагрузки конденсатор заряжается до " +
                                   fixed(noLoad->capacitorRating, 0) +
                                   " В, намного выше рабочего Uo: его номинальное напряжение "
                                   "должно быть не ниже этого.");
        }
    } else {
        rows.own("Напряжение конденсатора без нагрузки, В", nullptr, {});
    }

    const struct {
        const char* name;
        const SupplyMeasurements* run;
    } runs[] = {{"Установление (ток покоя)", quiescent},
                {"Установление (с гармоникой)", harmonic},
                {"Установление (без нагрузки)", noLoad}};
    for (const auto& run : runs) {
        rows.own(run.name, run.run, run.run != nullptr ? settlingText(*run.run) : std::string(), {},
                 run.run != nullptr && !run.run->settled && run.run != noLoad
                     ? ReportMark::NotSettled
                     : ReportMark::None);
    }

    report.chokeCurrentStops = (quiescent != nullptr && quiescent->chokeCurrentStops) ||
                               (harmonic != nullptr && harmonic->chokeCurrentStops);
    if (report.chokeCurrentStops) {
        report.chokeCurrentNotice =
            "Ток дросселя прерывается: расчётные значения здесь неприменимы, верны значения "
            "моделирования.";
        const double calculatedUo = record.dcVoltage;
        if (quiescent != nullptr && quiescent->chokeCurrentStops && calculatedUo > 0.0 &&
            quiescent->outputVoltage > calculatedUo) {
            report.chokeCurrentNotice +=
                " Uo выше расчётного на " +
                fixed(100.0 * (quiescent->outputVoltage / calculatedUo - 1.0), 0) + " %.";
        }
    }
    const double dangerous = quantities.dangerousFrequency;
    if (harmonic != nullptr && std::fabs(dangerous - f) > 0.005) {
        report.notes.push_back(
            "Bmax и Bmin расчёта относятся к гармонике на наиболее опасной частоте (" +
            fixed(dangerous, 2) + " Гц), моделирования — к гармонике на f = " + fixed(f, 2) +
            " Гц.");
    }
    const bool unsettled = (quiescent != nullptr && !quiescent->settled) ||
                           (harmonic != nullptr && !harmonic->settled);
    if (unsettled) {
        report.notes.push_back(
            "Прогон не установился за отведённое время: значения моделирования взяты по его "
            "последним периодам и ещё могут измениться.");
    }
    return report;
}

}  // namespace kivet
