// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_netlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace kivet {
namespace {

bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}
bool nonNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

}  // namespace

std::string netlistTitle(SupplyRunKind kind) {
    switch (kind) {
        case SupplyRunKind::Quiescent:
            return "* kivet supply, quiescent load";
        case SupplyRunKind::Harmonic:
            return "* kivet supply, quiescent load with a harmonic";
        case SupplyRunKind::NoLoad:
            break;
    }
    return "* kivet supply, no load";
}

std::string spiceNumber(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

namespace {

std::string shortNumber(double value, int digits = 3) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    return std::string(text, static_cast<std::size_t>(written.ptr - text));
}

}  // namespace

SimulationMessage validateSimulationInputs(const DesignState& record,
                                           const SupplyRunRequest& request,
                                           const RectifierModel& rectifier,
                                           const HalfWinding& winding) {
    const auto refuse = [](SimulationText form, std::vector<std::string> arguments = {}) {
        return simulationMessage(form, std::move(arguments));
    };
    if (!positive(record.voltage)) {
        return refuse(SimulationText::InputVoltage);
    }
    if (!nonNegative(record.resistance)) {
        return refuse(SimulationText::InputResistance);
    }
    if (record.resistance < kSmallestResistance) {
        return refuse(SimulationText::InputResistanceTooSmall, {shortNumber(kSmallestResistance)});
    }
    if (!positive(record.inductance)) {
        return refuse(SimulationText::InputInductance);
    }
    if (!positive(record.capacitance)) {
        return refuse(SimulationText::InputCapacitance);
    }
    if (!positive(record.mainsFrequency)) {
        return refuse(SimulationText::InputMains);
    }
    if (request.kind != SupplyRunKind::NoLoad && !nonNegative(record.quiescentCurrent)) {
        return refuse(SimulationText::InputQuiescent);
    }
    if (request.kind == SupplyRunKind::Harmonic) {
        if (!nonNegative(record.harmonicAmplitude)) {
            return refuse(SimulationText::InputHarmonicAmplitude);
        }
        if (!positive(request.harmonicFrequency)) {
            return refuse(SimulationText::InputHarmonicFrequency);
        }
        // Even the shortest run the check accepts would take more than kMaximumSteps.
        if (const double highest = highestHarmonicFrequency(record);
            request.harmonicFrequency > highest) {
            return refuse(SimulationText::InputHarmonicFrequencyTooHigh, {shortNumber(highest, 6)});
        }
    }
    switch (checkRectifierModel(rectifier, record)) {
        case RectifierModelError::None:
            break;
        case RectifierModelError::DropPoint:
            return refuse(SimulationText::InputRectifierDropPoint);
        case RectifierModelError::DiodeParameters:
            return refuse(SimulationText::InputRectifierDiode);
        case RectifierModelError::Share:
            return refuse(SimulationText::InputRectifierShare);
    }
    switch (checkHalfWinding(winding, rectifier, record)) {
        case HalfWindingError::None:
            break;
        case HalfWindingError::Values:
            return refuse(SimulationText::InputHalfWinding);
        case HalfWindingError::Share:
            return refuse(SimulationText::InputHalfWindingShare);
    }
    if (!positive(request.stopTime)) {
        return refuse(SimulationText::InputStopTime);
    }
    // Fewer periods than the settling rule compares hold nothing to measure.
    const double shortest = kShortestRunPeriods / static_cast<double>(record.mainsFrequency);
    if (request.stopTime < shortest) {
        return refuse(SimulationText::InputStopTimeTooShort, {shortNumber(shortest)});
    }
    return {};
}

namespace {

double mainsStepOf(const DesignState& record) {
    return 1.0 / static_cast<double>(record.mainsFrequency) / kStepsPerPeriod;
}

double coarsestHarmonicStep(const SupplyRunRequest& request) {
    return 1.0 / request.harmonicFrequency / kFewestStepsPerHarmonicPeriod;
}

}  // namespace

double maximumStep(const DesignState& record, const SupplyRunRequest& request) {
    const double mainsStep = mainsStepOf(record);
    if (request.kind == SupplyRunKind::Harmonic) {
        const double fine = 1.0 / request.harmonicFrequency / kStepsPerHarmonicPeriod;
        const double needed = std::min(std::max(fine, request.stopTime / kMaximumSteps),
                                       coarsestHarmonicStep(request));
        return std::min(mainsStep, needed);
    }
    return mainsStep;
}

double highestHarmonicFrequency(const DesignState& record) {
    return kMaximumSteps * static_cast<double>(record.mainsFrequency) /
           (kFewestStepsPerHarmonicPeriod * kShortestRunPeriods);
}

double runStopTime(const DesignState& record, const SupplyRunRequest& request) {
    return std::min(request.stopTime, longestStopTime(record, request));
}

double longestStopTime(const DesignState& record, const SupplyRunRequest& request) {
    double step = mainsStepOf(record);
    if (request.kind == SupplyRunKind::Harmonic) {
        step = std::min(step, coarsestHarmonicStep(request));
    }
    return kMaximumSteps * step;
}

double loadOnsetVoltage(const DesignState& record) {
    const double rectified = 0.9 * static_cast<double>(record.voltage);
    const double working =
        rectified - static_cast<double>(record.resistance) *
                        std::max(static_cast<double>(record.quiescentCurrent), 0.0);
    return kLoadOnsetFraction * (working > 0.0 ? working : rectified);
}

bool windingInAnodePath(const HalfWinding& winding) {
    return winding.resistance.value_or(0.0) > 0.0 || winding.leakageInductance.value_or(0.0) > 0.0;
}

std::vector<std::string> buildSupplyNetlist(const DesignState& record,
                                            const SupplyRunRequest& request,
                                            const RectifierModel& rectifier,
                                            const HalfWinding& winding) {
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const std::string mains = spiceNumber(record.mainsFrequency);
    const double step = maximumStep(record, request);

    std::vector<std::string> lines;
    lines.push_back(netlistTitle(request.kind));
    // The two halves of the centre-tapped winding; a negative amplitude puts the second in exact
    // opposite phase, which a 180 degree phase would only approximate in floating point.
    lines.push_back("VWA wa 0 SIN(0 " + spiceNumber(crest) + " " + mains + ")");
    lines.push_back("VWB wb 0 SIN(0 " + spiceNumber(-crest) + " " + mains + ")");
    // Each half-winding carries its own valve's current: alone, but for the moments the current
    // passes from one valve to the other, when both carry it. Its resistance and leakage
    // inductance therefore belong in its own path. There the inductance slows the handover,
    // during which the cathode follows the mean of the two windings, which costs the DC output
    // 2 f L Io; in the common path it would merely add to the choke. A resistance drops the same
    // in either path while one valve conducts; in its own path it also shares the current during
    // the handover as the windings do.
    std::string anode[2] = {"wa", "wb"};
    const char* const side[2] = {"a", "b"};
    const char* const card[2] = {"A", "B"};
    // Each card twice, once for each half, from the anode's path so far to a new node.
    const auto inAnodePath = [&](const std::string& element, const std::string& node,
                                 const std::string& value) {
        for (int half = 0; half < 2; ++half) {
            std::string next = node;
            next += side[half];
            std::string line = element;
            line.append(card[half]).append(" ").append(anode[half]).append(" ").append(next);
            line.append(" ").append(value);
            lines.push_back(std::move(line));
            anode[half] = std::move(next);
        }
    };
    if (const double resistance = winding.resistance.value_or(0.0); resistance > 0.0) {
        inAnodePath("RW", "r", spiceNumber(resistance));
    }
    if (const double leakage = winding.leakageInductance.value_or(0.0); leakage > 0.0) {
        const std::string from[2] = {anode[0], anode[1]};
        inAnodePath("LW", "l", spiceNumber(leakage) + " IC=0");
        // A damping network across each leakage inductance, as the winding's own capacitance
        // and losses are in the transformer. Without it nothing but inductances would join the
        // valves' cathode to the rest of the circuit, and a valve turning off against its
        // inductance would have nowhere to put the last of its current: ngspice cannot take a
        // step at the first handover then. It is critically damped with L, its time constant a
        // thousandth of the mains period; a quarter of that or 2.5 times it moved the default
        // design's output by under 2e-3 of the drop the inductance causes.
        const double tau = kDampingPeriodFraction / static_cast<double>(record.mainsFrequency);
        for (int half = 0; half < 2; ++half) {
            lines.push_back(std::string("RD") + card[half] + " " + from[half] + " d" + side[half] +
                            " " + spiceNumber(2.0 * leakage / tau));
            lines.push_back(std::string("CD") + card[half] + " d" + side[half] + " " + anode[half] +
                            " " + spiceNumber(tau * tau / leakage) + " IC=0");
        }
    }
    // Zero-volt sources in series with the valves measure their currents.
    lines.push_back("VIA " + anode[0] + " aa 0");
    lines.push_back("VIB " + anode[1] + " ab 0");
    if (rectifier.kind == RectifierModelKind::ValveLaw) {
        // I = K V^1.5 forward. Its slope is zero at V = 0, so the solver meets no corner when a
        // valve starts or stops; but with both valves blocked and the choke's current gone
        // nothing would fix the cathode's voltage, so each valve also leaks a nanosiemens, as
        // the ideal diode leaks its nanoampere.
        const std::string k = spiceNumber(valveLawConstant(rectifier));
        lines.push_back("BA aa k I=" + k + "*pwr(max(v(aa,k),0),1.5)+1e-9*v(aa,k)");
        lines.push_back("BB ab k I=" + k + "*pwr(max(v(ab,k),0),1.5)+1e-9*v(ab,k)");
    } else {
        const char* model = rectifier.kind == RectifierModelKind::Silicon ? "SILICON" : "VALVE";
        lines.push_back(std::string("DA aa k ") + model);
        lines.push_back(std::string("DB ab k ") + model);
    }
    // For the ideal diode R stands for every resistance in the current's path, the valves'
    // included, so the valve model itself is close to ideal; a rectifier drawn by its own law
    // leaves its share R3 out, and a half-winding with its own resistance the share R1. A zero
    // resistance becomes a short: the solver would quietly put a milliohm in place of a 0 ohm
    // resistor.
    const double series = simulatedSeriesResistance(rectifier, record, winding);
    if (series > 0.0) {
        lines.push_back("RS k ch " + spiceNumber(series));
    } else {
        lines.push_back("VRS k ch 0");
    }
    lines.push_back("LCH ch out " + spiceNumber(record.inductance) + " IC=0");
    lines.push_back("COUT out 0 " + spiceNumber(record.capacitance) + " IC=0");
    // The load's current as the amplifier would draw it from a supply at its working voltage,
    // made as a voltage on a node of its own (1 ohm to ground) so that the source writes it
    // exactly. Until the output has first reached loadOnsetVoltage the load takes it in
    // proportion to the highest output so far (while the output rises, as a resistance): an
    // amplifier draws nothing from a supply that has no voltage yet. From then on it takes it in
    // full, whatever the output does, as the analysis's load does. What the output has reached is
    // held by a peak detector of its own, a diode into a capacitor fed from a copy of the output,
    // which loads nothing.
    switch (request.kind) {
        case SupplyRunKind::Quiescent:
            lines.push_back("ILOAD 0 ld DC " + spiceNumber(record.quiescentCurrent));
            break;
        case SupplyRunKind::Harmonic:
            // A 90 degree phase turns the sine into Io + I1 cos(2 pi f t).
            lines.push_back("ILOAD 0 ld SIN(" + spiceNumber(record.quiescentCurrent) + " " +
                            spiceNumber(record.harmonicAmplitude) + " " +
                            spiceNumber(request.harmonicFrequency) + " 0 0 90)");
            break;
        case SupplyRunKind::NoLoad:
            break;
    }
    if (request.kind != SupplyRunKind::NoLoad) {
        lines.push_back("RLD ld 0 1");
        lines.push_back("EONSET on 0 out 0 1");
        lines.push_back("DONSET on pk ONSET");
        lines.push_back("CONSET pk 0 1e-06 IC=0");
        lines.push_back("BLOAD out 0 I=v(ld)*min(1,max(v(pk),0)/" +
                        spiceNumber(loadOnsetVoltage(record)) + ")");
    }
    // The valves hand the current over where the windings cross zero, within microvolts: a step
    // of the solver that straddles that instant makes an error of the size of the current
    // times the step, which rings a lightly damped filter. A pulse source alone on a node of its
    // own puts breakpoints there, so that a step ends exactly at each crossing.
    const double half = 0.5 / static_cast<double>(record.mainsFrequency);
    const double edge = half * 1e-7;
    lines.push_back("VBRK brk 0 PULSE(0 1 0 " + spiceNumber(edge) + " " + spiceNumber(edge) + " " +
                    spiceNumber(0.5 * half) + " " + spiceNumber(half) + ")");
    lines.push_back("RBRK brk 0 1");
    if (request.kind != SupplyRunKind::NoLoad) {
        // The peak detector's diode: its drop at the microamperes that charge its capacitor is a
        // fifth of a volt, beside the hundred volts or so of the onset.
        lines.push_back(".model ONSET D(IS=1e-9)");
    }
    if (rectifier.kind == RectifierModelKind::Silicon) {
        // No breakdown voltage and no charge storage: the reverse voltage is to be measured,
        // not limited, and recovery is far faster than the mains.
        lines.push_back(".model SILICON D(IS=" + spiceNumber(rectifier.saturationCurrent) +
                        " N=" + spiceNumber(rectifier.emissionCoefficient) +
                        " RS=" + spiceNumber(rectifier.ohmicResistance) + ")");
    } else if (rectifier.kind == RectifierModelKind::Ideal) {
        // Forward drop of a few millivolts at the currents of a supply, a nanoampere of reverse
        // leakage, no charge storage. Its slope resistance, 0.26 mV over the current, adds to R
        // and kept a 10 ohm filter's swing within 1e-5. A sharper knee (N = 0.001) made the
        // solver give up ("Timestep too small") in one of every five random designs whose choke
        // current stops, where a valve turns off against the capacitor alone; the tolerance could
        // not be eased instead, as 1e-6 still gave up and costs the swing its precision.
        lines.push_back(".model VALVE D(IS=1e-9 N=" + spiceNumber(kIdealDiodeEmission) + ")");
    }
    std::string options = ".options reltol=" + spiceNumber(kSolverRelativeTolerance);
    if (winding.leakageInductance.value_or(0.0) > 0.0) {
        // A blocked valve's path now holds its nanoampere of leakage through an inductance, and
        // the default picoampere of absolute tolerance has the solver chase it until it gives up.
        // A microampere is a millionth of the currents of a supply.
        options += " abstol=" + spiceNumber(kLeakageAbsoluteTolerance);
    }
    lines.push_back(options);
    // "uic": start from the initial conditions above, which is the moment of switching on,
    // rather than from a DC operating point.
    const double printStep = std::max(step, request.stopTime / kPrintStepsPerRun);
    lines.push_back(".tran " + spiceNumber(printStep) + " " + spiceNumber(request.stopTime) +
                    " 0 " + spiceNumber(step) + " uic");
    lines.push_back(windingInAnodePath(winding)
                        ? ".save v(out) v(k) i(lch) i(via) i(vib) v(aa) v(ab)"
                        : ".save v(out) v(k) i(lch) i(via) i(vib)");
    lines.push_back(".end");
    return lines;
}

}  // namespace kivet
