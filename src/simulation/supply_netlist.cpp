// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/supply_netlist.h"

#include "simulation/simulation_texts.h"
#include "state/translatable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace kivet {
namespace {

bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}
bool nonNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

std::string title(SupplyRunKind kind) {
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

}  // namespace

std::string spiceNumber(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

std::string validateSimulationInputs(const DesignState& record, const SupplyRunRequest& request,
                                     const RectifierModel& rectifier) {
    if (!positive(record.voltage)) {
        return KIVET_TRANSLATE_NOOP("CoreText",
                                    "Напряжение U должно быть конечным и положительным");
    }
    if (!nonNegative(record.resistance)) {
        return KIVET_TRANSLATE_NOOP("CoreText",
                                    "Сопротивление R должно быть конечным и неотрицательным");
    }
    if (!positive(record.inductance)) {
        return KIVET_TRANSLATE_NOOP("CoreText",
                                    "Индуктивность L должна быть конечной и положительной");
    }
    if (!positive(record.capacitance)) {
        return KIVET_TRANSLATE_NOOP("CoreText", "Ёмкость C должна быть конечной и положительной");
    }
    if (!positive(record.mainsFrequency)) {
        return KIVET_TRANSLATE_NOOP("CoreText",
                                    "Частота сети должна быть конечной и положительной");
    }
    if (request.kind != SupplyRunKind::NoLoad && !nonNegative(record.quiescentCurrent)) {
        return KIVET_TRANSLATE_NOOP("CoreText",
                                    "Ток покоя Io должен быть конечным и неотрицательным");
    }
    if (request.kind == SupplyRunKind::Harmonic) {
        if (!nonNegative(record.harmonicAmplitude)) {
            return KIVET_TRANSLATE_NOOP(
                "CoreText", "Амплитуда гармоники тока I1 должна быть конечной и неотрицательной");
        }
        if (!positive(request.harmonicFrequency)) {
            return KIVET_TRANSLATE_NOOP(
                "CoreText", "Частота гармоники тока должна быть конечной и положительной");
        }
    }
    switch (checkRectifierModel(rectifier, record)) {
        case RectifierModelError::None:
            break;
        case RectifierModelError::DropPoint:
            return KIVET_TRANSLATE_NOOP(
                "CoreText", "Падение напряжения на вентиле и его ток должны быть положительными");
        case RectifierModelError::DiodeParameters:
            return KIVET_TRANSLATE_NOOP("CoreText", "Параметры модели диода недопустимы");
        case RectifierModelError::Share:
            return KIVET_TRANSLATE_NOOP("CoreText",
                                        "Сопротивление выпрямителя R3 должно лежать между 0 и R");
    }
    if (!positive(request.stopTime)) {
        return KIVET_TRANSLATE_NOOP("CoreText",
                                    "Время моделирования должно быть конечным и положительным");
    }
    // Memory grows with the run, so its length is bounded by the number of steps it takes.
    const double longest = kMaximumSteps * maximumStep(record, request);
    if (request.stopTime > longest) {
        char text[32];
        const auto written =
            std::to_chars(text, text + sizeof text, longest, std::chars_format::general, 3);
        return fillTextForm(kSimulationTooLong,
                            {std::string_view(text, static_cast<std::size_t>(written.ptr - text))});
    }
    return {};
}

double maximumStep(const DesignState& record, const SupplyRunRequest& request) {
    double frequency = record.mainsFrequency;
    if (request.kind == SupplyRunKind::Harmonic) {
        frequency = std::max(frequency, request.harmonicFrequency);
    }
    return 1.0 / frequency / kStepsPerPeriod;
}

std::vector<std::string> buildSupplyNetlist(const DesignState& record,
                                            const SupplyRunRequest& request,
                                            const RectifierModel& rectifier) {
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const std::string mains = spiceNumber(record.mainsFrequency);
    const double step = maximumStep(record, request);

    std::vector<std::string> lines;
    lines.push_back(title(request.kind));
    // The two halves of the centre-tapped winding; a negative amplitude puts the second in exact
    // opposite phase, which a 180 degree phase would only approximate in floating point.
    lines.push_back("VWA wa 0 SIN(0 " + spiceNumber(crest) + " " + mains + ")");
    lines.push_back("VWB wb 0 SIN(0 " + spiceNumber(-crest) + " " + mains + ")");
    // Zero-volt sources in series with the valves measure their currents.
    lines.push_back("VIA wa aa 0");
    lines.push_back("VIB wb ab 0");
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
    // leaves its share R3 out. A zero resistance becomes a short: the solver would quietly put a
    // milliohm in place of a 0 ohm resistor.
    const double series = simulatedSeriesResistance(rectifier, record);
    if (series > 0.0) {
        lines.push_back("RS k ch " + spiceNumber(series));
    } else {
        lines.push_back("VRS k ch 0");
    }
    lines.push_back("LCH ch out " + spiceNumber(record.inductance) + " IC=0");
    lines.push_back("COUT out 0 " + spiceNumber(record.capacitance) + " IC=0");
    switch (request.kind) {
        case SupplyRunKind::Quiescent:
            lines.push_back("ILOAD out 0 DC " + spiceNumber(record.quiescentCurrent));
            break;
        case SupplyRunKind::Harmonic:
            // A 90 degree phase turns the sine into Io + I1 cos(2 pi f t).
            lines.push_back("ILOAD out 0 SIN(" + spiceNumber(record.quiescentCurrent) + " " +
                            spiceNumber(record.harmonicAmplitude) + " " +
                            spiceNumber(request.harmonicFrequency) + " 0 0 90)");
            break;
        case SupplyRunKind::NoLoad:
            break;
    }
    if (rectifier.kind == RectifierModelKind::Silicon) {
        // No breakdown voltage and no charge storage: the reverse voltage is to be measured,
        // not limited, and recovery is far faster than the mains.
        lines.push_back(".model SILICON D(IS=" + spiceNumber(rectifier.saturationCurrent) +
                        " N=" + spiceNumber(rectifier.emissionCoefficient) +
                        " RS=" + spiceNumber(rectifier.ohmicResistance) + ")");
    } else if (rectifier.kind == RectifierModelKind::Ideal) {
        // Forward drop of a few millivolts at the currents of a supply, a nanoampere of reverse
        // leakage, no charge storage.
        lines.push_back(".model VALVE D(IS=1e-9 N=0.01)");
    }
    lines.push_back(".options reltol=" + spiceNumber(kSolverRelativeTolerance));
    // "uic": start from the initial conditions above, which is the moment of switching on,
    // rather than from a DC operating point.
    lines.push_back(".tran " + spiceNumber(step) + " " + spiceNumber(request.stopTime) + " 0 " +
                    spiceNumber(step) + " uic");
    lines.push_back(".save v(out) v(k) i(lch) i(via) i(vib)");
    lines.push_back(".end");
    return lines;
}

}  // namespace kivet
