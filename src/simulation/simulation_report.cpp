// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_report.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "state/field_text.h"

namespace kivet {
namespace {

// Builds the table that sets the filter analysis beside the measurements of up to three simulated
// runs: quiescent, harmonic and no-load. buildSimulationReport analyses its own copy of the
// record, then appends rows through RowsBuilder, whose order of calls is the order of the table. A
// run that is null still gets its rows, with a dash in the simulated cell, so the table keeps its
// shape while results arrive. Numbers pass through fixed() and relativeDifference(), which settle
// signs and decimals for the whole report. inductionExtremesAt repeats part of the analysis at the
// run's own harmonic frequency, so that both columns describe the same condition.
constexpr const char* kNotMeasured = "—";
using Text = SimulationText;
// Per cent of Uo above the settled ripple's top from which the switch-on counts as overshooting.
constexpr double kVisibleOvershoot = 0.1;

// The set searched includes the minus itself, so only a text made wholly of a sign, zeros and a
// point loses its sign: -0.04 gives "0.0" at one decimal but stays "-0.04" at two.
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
    // The factor 0.0001 turns square centimetres into square metres, so the result is in tesla: 10
    // cm² and 1000 turns give 1.0, and 0.1 A through 5 H then gives 0.5 T.
    const double coreTurns =
        (static_cast<double>(record.coreArea) * 0.0001) * static_cast<double>(record.turns);
    return (current * static_cast<double>(record.inductance)) / coreTurns;
}

std::string secondsText(double seconds) {
    // The decimals are chosen from the unrounded value, so 9.9996 is written "10.000" while 10.0
    // is written "10.00".
    return fixed(seconds, seconds < 10.0 ? 3 : 2);
}

SimulationMessage word(Text form) {
    return simulationMessage(form);
}

SimulationMessage number(double value, int decimals) {
    return verbatim(fixed(value, decimals));
}

// Appends one finished row per call to a vector it does not own; the vector must outlive the
// builder. Rows that fit neither method are pushed straight into the same vector, and they keep
// their place because nothing is buffered here.
class RowsBuilder {
public:
    explicit RowsBuilder(std::vector<ReportRow>& rows) : rows_(rows) {}

    // A quantity both give; `run` is the run that measures it, null until it is measured.
    void compared(SimulationMessage quantity, double calculated, const SupplyMeasurements* run,
                  double simulated, int decimals, bool failsOnCutOff) {
        ReportRow row;
        row.quantity = std::move(quantity);
        row.calculated = number(calculated, decimals);
        // Without a run the `simulated` argument is ignored, so callers pass 0.0; the difference
        // stays empty and the mark stays None.
        if (run == nullptr) {
            row.simulated = verbatim(kNotMeasured);
        } else {
            row.simulated = number(simulated, decimals);
            // Cut-off is tested before settling: a run in which the current stops and which also
            // hit its time limit is marked NotApplicable, not NotSettled. Quantities that hold
            // despite cut-off pass false and are still compared.
            if (failsOnCutOff && run->chokeCurrentStops) {
                row.difference = word(Text::NotApplicable);
                row.mark = ReportMark::NotApplicable;
            } else {
                // The difference is taken from the unrounded values, so it can be non-zero where
                // both cells show the same digits.
                row.difference = verbatim(relativeDifference(calculated, simulated, decimals));
                row.mark = run->settled ? ReportMark::None : ReportMark::NotSettled;
            }
        }
        rows_.push_back(std::move(row));
    }

    // Arguments are evaluated before the null test inside, so a caller must not dereference a null
    // run while building `simulated`; hence the conditional expressions at the calls.
    void own(Text quantity, const SupplyMeasurements* run, SimulationMessage simulated,
             SimulationMessage remark = {}, ReportMark mark = ReportMark::None) {
        ReportRow row;
        row.quantity = word(quantity);
        row.simulationOnly = true;
        if (run == nullptr) {
            row.simulated = verbatim(kNotMeasured);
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

// The run must not be null. The RatingKnown ending is tested first, because such a run stopped for
// its own reason and its `settled` flag says nothing useful to the reader.
SimulationMessage settlingText(const SupplyMeasurements& run) {
    if (run.end == RunEnd::RatingKnown) {
        // Often known within the first steps: a time that three decimals would show as zero.
        const double t = run.simulatedTime;
        // 0.00042 s is written "0.00042" rather than "0.000"; a time of exactly zero still goes
        // through secondsText.
        return simulationMessage(Text::RatingKnownIn,
                                 {t > 0.0 && t < 0.001 ? fixed(t, 5) : secondsText(t)});
    }
    if (run.settled) {
        // A settled run reports where its settled tail begins, not how long it was simulated; the
        // unsettled one below can only give the time it ran.
        return simulationMessage(Text::SettledIn, {secondsText(run.tailStart)});
    }
    return simulationMessage(Text::NotSettledIn, {secondsText(run.simulatedTime)});
}

// The analysis's character of the transient, without the remark the main window adds.
SimulationMessage transientCharacter(TransientCharacter transient) {
    switch (transient) {
        case TransientCharacter::Aperiodic:
            return word(Text::Aperiodic);
        case TransientCharacter::NonResonant:
            return word(Text::NonResonant);
        case TransientCharacter::Resonant:
            break;
    }
    return word(Text::Resonant);
}

}  // namespace

std::string relativeDifference(double calculated, double simulated, int decimals) {
    const double difference = simulated - calculated;
    // An infinite or NaN value on either side makes the difference non-finite, and the cell then
    // shows the dash.
    if (!std::isfinite(difference)) {
        return kNotMeasured;
    }
    std::string text;
    if (calculated != 0.0 && std::isfinite(calculated)) {
        // Dividing by the magnitude keeps the sign as the direction of change even for a negative
        // calculated value: -0.5 against -0.4 gives "+20.00 %". For 400 against 400.16 it gives
        // "+0.04 %".
        text = fixed(100.0 * difference / std::fabs(calculated), 2) + " %";
    } else {
        text = fixed(difference, decimals);
    }
    // fixed() has already dropped the minus of a value that rounds to zero, so a tiny negative
    // difference reads "+0.00 %".
    if (!text.starts_with('-')) {
        text.insert(text.begin(), '+');
    }
    return text;
}

// The order of operations, the grouping and each rounding to float32 matter: rearranging them
// algebraically can change the last bits, and the figures would no longer equal those of the
// analysis. The core area and turns must be non-zero.
InductionExtremes inductionExtremesAt(const DesignState& analysed,
                                      const FilterQuantities& quantities, double frequency) {
    // The analysis's own steps, with its float32 roundings, for the harmonic at `frequency`.
    const double coreTurns =
        (static_cast<double>(analysed.coreArea) * 0.0001) * static_cast<double>(analysed.turns);
    const double pi = analysed.piValue;
    const double omega0 = quantities.naturalAngularFrequency;
    const double omega0Squared = omega0 * omega0;
    const double alpha = quantities.damping;
    const double fourAlphaSquared = alpha * (4.0 * alpha);
    // The ripple is taken at twice the mains frequency, for example 100 Hz on 50 Hz mains.
    const double omega2 = static_cast<double>(quantities.mainsAngularFrequency) +
                          static_cast<double>(quantities.mainsAngularFrequency);
    const float gain2f = toFloat32(omega2 / static_cast<double>(quantities.rippleModulus));
    const double rippleAmplitude = static_cast<double>(analysed.voltage) * 0.6;
    const float rippleInduction =
        toFloat32((rippleAmplitude * static_cast<double>(gain2f)) / coreTurns);
    // At the most dangerous frequency the analysis's own angular frequency, so that the figures
    // are the main window's.
    const double omegaR = frequency == quantities.dangerousFrequency
                              ? static_cast<double>(quantities.dangerousAngularFrequency)
                              : (pi + pi) * frequency;
    // This and the next lines give q = sqrt((w0² - w²)² + 4a²w²), where w is omegaR and a the
    // damping. At w = w0 the first term vanishes and only the damping limits the gain, to w0 / 2a.
    const float d2 = toFloat32(omega0Squared - omegaR * omegaR);
    const float qSquared = toFloat32(omegaR * (omegaR * fourAlphaSquared) +
                                     static_cast<double>(d2) * static_cast<double>(d2));
    const float q = toFloat32(std::sqrt(static_cast<double>(qSquared)));
    const float harmonicGain = toFloat32(omega0Squared / static_cast<double>(q));
    const float harmonicInduction = toFloat32(((static_cast<double>(analysed.harmonicAmplitude) *
                                                static_cast<double>(analysed.inductance)) /
                                               coreTurns) *
                                              static_cast<double>(harmonicGain));
    const double bo = analysed.dcInduction;
    // Ripple and harmonic are added as if their peaks coincide, which gives the widest range
    // around Bo: 1.0 T with 0.1 T and 0.2 T gives 1.3 and 0.7. The lowest value is not clamped and
    // may be negative.
    return {toFloat32((bo + static_cast<double>(rippleInduction)) +
                      static_cast<double>(harmonicInduction)),
            toFloat32((bo - static_cast<double>(rippleInduction)) -
                      static_cast<double>(harmonicInduction))};
}

SimulationMessage describeSimulatedInputs(const DesignState& record, double harmonicFrequency) {
    const auto value = [](double v) { return fixed(v, 2); };
    // The values are passed by position, so their order has to match the form. Capacitance is
    // scaled from farads to microfarads (0.0001 becomes "100.00"), the two currents from amperes
    // to milliamperes.
    return simulationMessage(
        Text::Inputs,
        {value(record.voltage), value(record.resistance), value(record.inductance),
         value(static_cast<double>(record.capacitance) * 1000000.0), value(record.mainsFrequency),
         value(static_cast<double>(record.quiescentCurrent) * 1000.0),
         value(static_cast<double>(record.harmonicAmplitude) * 1000.0), value(harmonicFrequency)});
}

SimulationReport buildSimulationReport(const SimulationReportInput& input) {
    SimulationReport report;
    // A copy, since the input is const; dcVoltage and dcInduction are read from it further down,
    // so the analysis has to run on it first.
    DesignState record = input.record;
    const FilterAnalysis analysis = analyseFilterNumbers(record);
    const FilterQuantities& quantities = analysis.quantities;
    const bool calculatedCutOff = analysis.verdict == FilterVerdict::CutOff;
    const SupplyMeasurements* quiescent = input.quiescent;
    const SupplyMeasurements* harmonic = input.harmonic;
    const SupplyMeasurements* noLoad = input.noLoad;
    const double f = input.harmonicFrequency;

    RowsBuilder rows(report.rows);
    rows.compared(word(Text::OutputVoltage), record.dcVoltage, quiescent,
                  quiescent != nullptr ? quiescent->outputVoltage : 0.0, 2, true);
    // The measured ripple is in volts and the calculated one in millivolts, hence the factor 1000
    // here and in the next row.
    rows.compared(word(Text::RipplePeakToPeak), quantities.ripplePeakToPeak, quiescent,
                  quiescent != nullptr ? quiescent->peakToPeak * 1000.0 : 0.0, 3, true);
    rows.compared(word(Text::RippleRms), quantities.rippleRms, quiescent,
                  quiescent != nullptr ? quiescent->rippleRms * 1000.0 : 0.0, 3, true);
    // The mean choke current is Io whether or not the current stops, so Bo holds either way.
    rows.compared(word(Text::DcInduction), record.dcInduction, quiescent,
                  quiescent != nullptr ? induction(record, quiescent->meanChokeCurrent) : 0.0, 3,
                  false);
    // Bmax and Bmin at the run's own frequency: the main window's are at the most dangerous one.
    const InductionExtremes atRun = inductionExtremesAt(record, quantities, f);
    rows.compared(word(Text::MaxInduction), atRun.highest, harmonic,
                  harmonic != nullptr ? induction(record, harmonic->highestChokeCurrent) : 0.0, 3,
                  true);
    rows.compared(word(Text::MinInduction), atRun.lowest, harmonic,
                  harmonic != nullptr ? induction(record, harmonic->lowestChokeCurrent) : 0.0, 3,
                  true);
    // Current amplitude times output impedance gives the voltage amplitude: 0.01 A into 20 ohms is
    // 0.2 V. It is an amplitude, not peak to peak, like the swingAmplitude it is compared with.
    const double swing =
        static_cast<double>(record.harmonicAmplitude) *
        outputImpedance(f, record.resistance, record.inductance, record.capacitance);
    rows.compared(simulationMessage(Text::Swing, {fixed(f, 2)}), swing, harmonic,
                  harmonic != nullptr ? harmonic->swingAmplitude : 0.0, 3, true);

    // Whether the choke current stops: the verdict against each loaded run.
    {
        ReportRow row;
        row.quantity = word(Text::CutOff);
        row.calculated = word(calculatedCutOff ? Text::Yes : Text::No);
        // One measured run is enough to fill the row, so "No" speaks only for the runs measured so
        // far and may change when the other arrives.
        if (quiescent == nullptr && harmonic == nullptr) {
            row.simulated = verbatim(kNotMeasured);
        } else {
            std::vector<SimulationArgument> where;
            if (quiescent != nullptr && quiescent->chokeCurrentStops) {
                where.push_back({Text::AtQuiescent, {}});
            }
            if (harmonic != nullptr && harmonic->chokeCurrentStops) {
                where.push_back({Text::WithHarmonic, {}});
            }
            const bool simulatedCutOff = !where.empty();
            if (where.size() == 2) {
                row.simulated = {Text::YesInBoth, std::move(where)};
            } else if (where.size() == 1) {
                row.simulated = {Text::YesIn, std::move(where)};
            } else {
                row.simulated = word(Text::No);
            }
            // Agreement means the same yes or no; a stop in either run counts as a simulated
            // cut-off, whichever run it was.
            row.difference =
                word(simulatedCutOff == calculatedCutOff ? Text::Agrees : Text::Disagrees);
        }
        report.rows.push_back(std::move(row));
    }

    // The character of the switch-on transient: what the analysis names, against how far the
    // simulated output overshoots the top of its settled ripple.
    {
        ReportRow row;
        row.quantity = word(Text::Transient);
        row.calculated = transientCharacter(analysis.transient);
        if (quiescent == nullptr) {
            row.simulated = verbatim(kNotMeasured);
        } else {
            // Half the peak-to-peak ripple above the mean is the settled top. With 400 V, 2 V of
            // ripple and a highest output of 421 V, the top is 401 V and the overshoot 20 / 400,
            // or 5.0 %.
            const double settledTop = quiescent->outputVoltage + 0.5 * quiescent->peakToPeak;
            const double overshoot =
                100.0 * (quiescent->highestOutputVoltage - settledTop) / quiescent->outputVoltage;
            // The threshold equals the last decimal shown, so a reported overshoot never reads
            // "0.0".
            row.simulated = overshoot >= kVisibleOvershoot
                                ? simulationMessage(Text::Overshoot, {fixed(overshoot, 1)})
                                : word(Text::NoOvershoot);
        }
        report.rows.push_back(std::move(row));
    }

    const auto milliamperes = [](double amperes) { return number(amperes * 1000.0, 1); };
    rows.own(Text::HighestVoltage, quiescent,
             quiescent != nullptr
                 ? simulationMessage(Text::ValueAtTime,
                                     {fixed(quiescent->highestOutputVoltage, 2),
                                      secondsText(quiescent->highestOutputVoltageTime)})
                 : SimulationMessage{});
    rows.own(Text::SwitchOnSurge, quiescent,
             quiescent != nullptr ? milliamperes(quiescent->switchOnSurge) : SimulationMessage{});
    if (quiescent != nullptr) {
        // The higher of the two valves is shown for each quantity, so peak and rms may come from
        // different valves.
        const double peak = std::max(quiescent->valves[0].peak, quiescent->valves[1].peak);
        const double rms = std::max(quiescent->valves[0].rms, quiescent->valves[1].rms);
        rows.own(Text::ValvePeak, quiescent, milliamperes(peak));
        rows.own(Text::ValveRms, quiescent, milliamperes(rms));
        rows.own(Text::LowestChokeQuiescent, quiescent,
                 milliamperes(quiescent->lowestChokeCurrent));
    } else {
        // The same three rows in the same order as above, so the table does not shift when the run
        // is measured.
        rows.own(Text::ValvePeak, nullptr, {});
        rows.own(Text::ValveRms, nullptr, {});
        rows.own(Text::LowestChokeQuiescent, nullptr, {});
    }
    rows.own(
        Text::LowestChokeHarmonic, harmonic,
        harmonic != nullptr ? milliamperes(harmonic->lowestChokeCurrent) : SimulationMessage{});

    // The working voltage the rating is held against: the simulated one where the choke current
    // stops, since the calculated one does not hold there.
    const bool workingSimulated = quiescent != nullptr;
    // The simulated voltage serves as soon as the quiescent run exists, whether or not the current
    // stops; until then the calculated one stands in.
    const double working = workingSimulated ? quiescent->outputVoltage : record.dcVoltage;
    if (noLoad != nullptr) {
        std::string rating = fixed(noLoad->capacitorRating, 2);
        SimulationMessage shown =
            noLoad->ratingBasis == CapacitorRatingBasis::Overshoot
                ? simulationMessage(Text::RatingOvershoot,
                                    {rating, secondsText(noLoad->highestOutputVoltageTime)})
                : simulationMessage(Text::RatingPeak, {rating});
        const double ratio = noLoad->capacitorRating / working;
        // A rating of 460 V against 400 V gives 1.15 and warns at a margin of 1.1. A zero working
        // voltage gives no finite ratio and therefore no warning.
        const bool warn = std::isfinite(ratio) && working > 0.0 && ratio > kCapacitorRatingMargin;
        rows.own(Text::CapacitorVoltage, noLoad, std::move(shown),
                 simulationMessage(Text::ToWorking,
                                   {relativeDifference(working, noLoad->capacitorRating, 2)}),
                 warn ? ReportMark::Warning : ReportMark::None);
        if (warn) {
            report.notes.push_back(
                simulationMessage(Text::CapacitorNote, {fixed(noLoad->capacitorRating, 0)}));
        }
    } else {
        rows.own(Text::CapacitorVoltage, nullptr, {});
    }

    const struct {
        Text name;
        const SupplyMeasurements* run;
    } runs[] = {{Text::SettlingQuiescent, quiescent},
                {Text::SettlingHarmonic, harmonic},
                {Text::SettlingNoLoad, noLoad}};
    for (const auto& run : runs) {
        // An unsettled no-load run is not marked, since it may end as soon as the capacitor rating
        // is known.
        rows.own(run.name, run.run,
                 run.run != nullptr ? settlingText(*run.run) : SimulationMessage{}, {},
                 run.run != nullptr && !run.run->settled && run.run != noLoad
                     ? ReportMark::NotSettled
                     : ReportMark::None);
    }

    // Only the loaded runs count here; the no-load run does not raise the notice.
    report.chokeCurrentStops = (quiescent != nullptr && quiescent->chokeCurrentStops) ||
                               (harmonic != nullptr && harmonic->chokeCurrentStops);
    if (report.chokeCurrentStops) {
        report.chokeCurrentNotice = word(Text::ChokeCurrentStops);
        const double calculatedUo = record.dcVoltage;
        // The plain notice is replaced only if the quiescent run itself stops and its output
        // exceeds a positive calculated value, which also guards the division: 500 V against 400 V
        // is reported as 25 per cent above. A stop in the harmonic run alone keeps the plain
        // notice.
        if (quiescent != nullptr && quiescent->chokeCurrentStops && calculatedUo > 0.0 &&
            quiescent->outputVoltage > calculatedUo) {
            report.chokeCurrentNotice = {
                Text::VoltageAbove,
                {{Text::ChokeCurrentStops, {}},
                 {Text::None, fixed(100.0 * (quiescent->outputVoltage / calculatedUo - 1.0), 0)}}};
        }
    }
    // Tested apart from the row marks, so the note also appears where cut-off has put
    // NotApplicable in place of NotSettled.
    const bool unsettled = (quiescent != nullptr && !quiescent->settled) ||
                           (harmonic != nullptr && !harmonic->settled);
    if (unsettled) {
        report.notes.push_back(word(Text::UnsettledNote));
    }
    return report;
}

}  // namespace kivet
