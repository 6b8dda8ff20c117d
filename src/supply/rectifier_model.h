// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "state/design_state.h"

namespace kivet {

// How the simulation draws each anode of the full-wave rectifier.
enum class RectifierModelKind {
    // A near-ideal diode; the record's R stands for every resistance in the current's path, the
    // rectifier's own included. The analysis makes the same assumption.
    Ideal,
    // A vacuum diode: I = K * V^1.5 for V > 0, else 0, per anode, with K fitted to one drop point
    // of the datasheet. Its drop replaces the linear rectifier share R3 of the series R.
    ValveLaw,
    // A silicon junction: the standard SPICE diode with IS, N and RS. Its drop also replaces R3.
    Silicon,
};

struct RectifierModel {
    RectifierModelKind kind = RectifierModelKind::Ideal;
    // Valve law: the datasheet's "tube voltage drop, V at mA per anode", in V and A.
    double dropVoltage = 50.0;
    double dropCurrent = 0.275;
    // Silicon: saturation current (A), emission coefficient, ohmic resistance (ohm). The start
    // values are those of a common 1 A, 1000 V silicon rectifier.
    double saturationCurrent = 7.02767e-9;
    double emissionCoefficient = 1.80803;
    double ohmicResistance = 0.0341512;
    // The rectifier's linear share R3 of R, when the user corrects the choke window's value.
    std::optional<double> rectifierShare;

    bool operator==(const RectifierModel&) const = default;
};

// Why a rectifier model cannot be simulated.
enum class RectifierModelError {
    None,
    DropPoint,        // the drop voltage or current is not finite and positive
    DiodeParameters,  // IS, N not finite and positive, or RS not finite and non-negative
    Share,            // R3 not finite and non-negative, or larger than R
};

RectifierModelError checkRectifierModel(const RectifierModel& model, const DesignState& record);

// One half of the centre-tapped secondary as the user's datasheet describes it. Each value left
// empty leaves the circuit as the analysis draws it.
struct HalfWinding {
    // Ohm. Stands for the transformer's whole share R1 of R, as seen from one half-winding.
    std::optional<double> resistance;
    std::optional<double> leakageInductance;  // H

    bool empty() const { return !resistance && !leakageInductance; }
    bool operator==(const HalfWinding&) const = default;
};

// Why a half-winding cannot be simulated.
enum class HalfWindingError {
    None,
    Values,  // a value that is not finite and non-negative
    Share,   // R1 not finite and non-negative, or R1 with the rectifier's R3 larger than R
};

HalfWindingError checkHalfWinding(const HalfWinding& winding, const RectifierModel& model,
                                  const DesignState& record);

// K of I = K * V^1.5 through the drop point: K = I / V^1.5.
double valveLawConstant(const RectifierModel& model);
// The drop of the valve law at `current` per anode: V = (I / K)^(2/3).
double valveLawDrop(double constant, double current);

// R3 as used: the correction when there is one, else the choke window's rectifierResistance.
double rectifierShare(const RectifierModel& model, const DesignState& record);
// The linear resistance the simulation puts in series with the choke: R for the ideal diode, and
// R - R3 when the rectifier is modelled by its own law; less the choke window's R1 when the
// half-winding's own resistance takes its place. Never below zero.
double simulatedSeriesResistance(const RectifierModel& model, const DesignState& record,
                                 const HalfWinding& winding = {});
// The linear resistance in the path of the current while one half-winding conducts: the series
// resistance and the half-winding's own.
double conductingPathResistance(const RectifierModel& model, const DesignState& record,
                                const HalfWinding& winding = {});

}  // namespace kivet
