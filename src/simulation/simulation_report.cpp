// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_report.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "simulation/simulation_texts.h"
#include "state/field_text.h"
#include "state/translatable.h"

namespace kivet {
namespace {

constexpr const char* kNotMeasured = "—";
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
                row.difference = kReportNotApplicable;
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
        return fillTextForm(kReportSettledIn, {secondsText(run.tailStart)});
    }
    return fillTextForm(kReportNotSettledIn, {secondsText(run.simulatedTime)});
}

// The analysis's character of the transient without its remark in brackets.
std::string transientCharacter(std::string_view transient) {
    const struct {
        const char* full;
        const char* character;
    } characters[] = {{kTransientAperiodic, kReportAperiodic},
                      {kTransientNonResonant, kReportNonResonant},
                      {kTransientResonant, kReportResonant}};
    for (const auto& known : characters) {
        if (transient == known.full) {
            return known.character;
        }
    }
    return std::string(transient.substr(0, transient.find(" (")));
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
    return fillTextForm(
        kReportInputs,
        {value(record.voltage), value(record.resistance), value(record.inductance),
         value(static_cast<double>(record.capacitance) * 1000000.0), value(record.mainsFrequency),
         value(static_cast<double>(record.quiescentCurrent) * 1000.0),
         value(static_cast<double>(record.harmonicAmplitude) * 1000.0), value(harmonicFrequency)});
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

    RowsBuilder rows(report.rows);
    rows.compared(kReportOutputVoltage, record.dcVoltage, quiescent,
                  quiescent != nullptr ? quiescent->outputVoltage : 0.0, 2, true);
    rows.compared(kReportRipplePeakToPeak, quantities.ripplePeakToPeak, quiescent,
                  quiescent != nullptr ? quiescent->peakToPeak * 1000.0 : 0.0, 3, true);
    rows.compared(kReportRippleRms, quantities.rippleRms, quiescent,
                  quiescent != nullptr ? quiescent->rippleRms * 1000.0 : 0.0, 3, true);
    // The mean choke current is Io whether or not the current stops, so Bo holds either way.
    rows.compared(kReportDcInduction, record.dcInduction, quiescent,
                  quiescent != nullptr ? induction(record, quiescent->meanChokeCurrent) : 0.0, 3,
                  false);
    rows.compared(kReportMaxInduction, record.maxInduction, harmonic,
                  harmonic != nullptr ? induction(record, harmonic->highestChokeCurrent) : 0.0, 3,
                  true);
    rows.compared(kReportMinInduction, record.minInduction, harmonic,
                  harmonic != nullptr ? induction(record, harmonic->lowestChokeCurrent) : 0.0, 3,
                  true);
    const double swing =
        static_cast<double>(record.harmonicAmplitude) *
        outputImpedance(f, record.resistance, record.inductance, record.capacitance);
    rows.compared(fillTextForm(kReportSwing, {fixed(f, 2)}), swing, harmonic,
                  harmonic != nullptr ? harmonic->swingAmplitude : 0.0, 3, true);

    // Whether the choke current stops: the verdict against each loaded run.
    {
        ReportRow row;
        row.quantity = kReportCutOff;
        row.calculated = calculatedCutOff ? kReportYes : kReportNo;
        if (quiescent == nullptr && harmonic == nullptr) {
            row.simulated = kNotMeasured;
        } else {
            std::vector<std::string_view> where;
            if (quiescent != nullptr && quiescent->chokeCurrentStops) {
                where.emplace_back(kReportAtQuiescent);
            }
            if (harmonic != nullptr && harmonic->chokeCurrentStops) {
                where.emplace_back(kReportWithHarmonic);
            }
            const bool simulatedCutOff = !where.empty();
            if (where.size() == 2) {
                row.simulated = fillTextForm(kReportYesInBoth, {where[0], where[1]});
            } else if (where.size() == 1) {
                row.simulated = fillTextForm(kReportYesIn, {where[0]});
            } else {
                row.simulated = kReportNo;
            }
            row.difference = simulatedCutOff == calculatedCutOff ? kReportAgrees : kReportDisagrees;
        }
        report.rows.push_back(std::move(row));
    }

    // The character of the switch-on transient: what the analysis names, against how far the
    // simulated output overshoots the top of its settled ripple.
    {
        ReportRow row;
        row.quantity = kReportTransient;
        row.calculated = transientCharacter(texts[2].text);
        if (quiescent == nullptr) {
            row.simulated = kNotMeasured;
        } else {
            const double settledTop = quiescent->outputVoltage + 0.5 * quiescent->peakToPeak;
            const double overshoot =
                100.0 * (quiescent->highestOutputVoltage - settledTop) / quiescent->outputVoltage;
            row.simulated = overshoot >= kVisibleOvershoot
                                ? fillTextForm(kReportOvershoot, {fixed(overshoot, 1)})
                                : std::string(kReportNoOvershoot);
        }
        report.rows.push_back(std::move(row));
    }

    const auto milliamperes = [](double amperes) { return fixed(amperes * 1000.0, 1); };
    rows.own(kReportHighestVoltage, quiescent,
             quiescent != nullptr ? fillTextForm(kReportValueAtTime,
                                                 {fixed(quiescent->highestOutputVoltage, 2),
                                                  secondsText(quiescent->highestOutputVoltageTime)})
                                  : std::string());
    rows.own(kReportSwitchOnSurge, quiescent,
             quiescent != nullptr ? milliamperes(quiescent->switchOnSurge) : std::string());
    if (quiescent != nullptr) {
        const double peak = std::max(quiescent->valves[0].peak, quiescent->valves[1].peak);
        const double rms = std::max(quiescent->valves[0].rms, quiescent->valves[1].rms);
        rows.own(kReportValvePeak, quiescent, milliamperes(peak));
        rows.own(kReportValveRms, quiescent, milliamperes(rms));
        rows.own(kReportLowestChokeQuiescent, quiescent,
                 milliamperes(quiescent->lowestChokeCurrent));
    } else {
        rows.own(kReportValvePeak, nullptr, {});
        rows.own(kReportValveRms, nullptr, {});
        rows.own(kReportLowestChokeQuiescent, nullptr, {});
    }
    rows.own(kReportLowestChokeHarmonic, harmonic,
             harmonic != nullptr ? milliamperes(harmonic->lowestChokeCurrent) : std::string());

    // The working voltage the rating is held against: the simulated one where the choke current
    // stops, since the calculated one does not hold there.
    const bool workingSimulated = quiescent != nullptr;
    const double working = workingSimulated ? quiescent->outputVoltage : record.dcVoltage;
    if (noLoad != nullptr) {
        const std::string rating = fixed(noLoad->capacitorRating, 2);
        const std::string shown =
            noLoad->ratingBasis == CapacitorRatingBasis::Overshoot
                ? fillTextForm(kReportRatingOvershoot,
                               {rating, secondsText(noLoad->highestOutputVoltageTime)})
                : fillTextForm(kReportRatingPeak, {rating});
        const double ratio = noLoad->capacitorRating / working;
        const bool warn = std::isfinite(ratio) && working > 0.0 && ratio > kCapacitorRatingMargin;
        rows.own(kReportCapacitorVoltage, noLoad, shown,
                 fillTextForm(kReportToWorking,
                              {relativeDifference(working, noLoad->capacitorRating, 2)}),
                 warn ? ReportMark::Warning : ReportMark::None);
        if (warn) {
            report.notes.push_back(
                fillTextForm(kReportCapacitorNote, {fixed(noLoad->capacitorRating, 0)}));
        }
    } else {
        rows.own(kReportCapacitorVoltage, nullptr, {});
    }

    const struct {
        const char* name;
        const SupplyMeasurements* run;
    } runs[] = {{kReportSettlingQuiescent, quiescent},
                {kReportSettlingHarmonic, harmonic},
                {kReportSettlingNoLoad, noLoad}};
    for (const auto& run : runs) {
        rows.own(run.name, run.run, run.run != nullptr ? settlingText(*run.run) : std::string(), {},
                 run.run != nullptr && !run.run->settled && run.run != noLoad
                     ? ReportMark::NotSettled
                     : ReportMark::None);
    }

    report.chokeCurrentStops = (quiescent != nullptr && quiescent->chokeCurrentStops) ||
                               (harmonic != nullptr && harmonic->chokeCurrentStops);
    if (report.chokeCurrentStops) {
        report.chokeCurrentNotice = kReportChokeCurrentStops;
        const double calculatedUo = record.dcVoltage;
        if (quiescent != nullptr && quiescent->chokeCurrentStops && calculatedUo > 0.0 &&
            quiescent->outputVoltage > calculatedUo) {
            report.chokeCurrentNotice =
                fillTextForm(kReportVoltageAbove,
                             {report.chokeCurrentNotice,
                              fixed(100.0 * (quiescent->outputVoltage / calculatedUo - 1.0), 0)});
        }
    }
    const double dangerous = quantities.dangerousFrequency;
    if (harmonic != nullptr && std::fabs(dangerous - f) > 0.005) {
        report.notes.push_back(
            fillTextForm(kReportDangerousNote, {fixed(dangerous, 2), fixed(f, 2)}));
    }
    const bool unsettled = (quiescent != nullptr && !quiescent->settled) ||
                           (harmonic != nullptr && !harmonic->settled);
    if (unsettled) {
        report.notes.push_back(kReportUnsettledNote);
    }
    return report;
}

}  // namespace kivet
