// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/rectifier_model.h"

#include <algorithm>
#include <cmath>

namespace kivet {
namespace {

// Splits the record's single resistance R between the parts that the simulation draws by
// themselves and a linear remainder in series. The two checks report input that cannot be
// simulated, while the resistance functions return plain numbers and report no error, so the
// checks belong before them. Both sides take their shares from replacedShares, so what is checked
// is also what is subtracted.
bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

// R1 + R3 may round above R = R1 + R2 + R3 when R2 is zero and R was stored as a float32 sum:
// a deficit within the rounding of a float32 counts as none.
constexpr double kRoundingSlack = 1e-6;

// R3 counts once the rectifier has its own law, R1 once the winding has its own resistance; a
// leakage inductance alone removes nothing. With R3 = 50 and R1 = 60 ohm, both replaced, the sum
// is 110.
double replacedShares(const RectifierModel& model, const DesignState& record,
                      const HalfWinding& winding) {
    double shares = 0.0;
    if (model.kind != RectifierModelKind::Ideal) {
        shares += rectifierShare(model, record);
    }
    if (winding.resistance) {
        shares += static_cast<double>(record.transformerResistance);
    }
    return shares;
}

}  // namespace

RectifierModelError checkRectifierModel(const RectifierModel& model, const DesignState& record) {
    switch (model.kind) {
        case RectifierModelKind::Ideal:
            return RectifierModelError::None;
        case RectifierModelKind::ValveLaw:
            if (!positive(model.dropVoltage) || !positive(model.dropCurrent)) {
                return RectifierModelError::DropPoint;
            }
            break;
        case RectifierModelKind::Silicon:
            if (!positive(model.saturationCurrent) || !positive(model.emissionCoefficient) ||
                !std::isfinite(model.ohmicResistance) || model.ohmicResistance < 0.0) {
                return RectifierModelError::DiodeParameters;
            }
            break;
    }
    // The ideal diode has returned by now, since it leaves R whole. A share equal to R passes and
    // leaves no series resistance.
    const double share = rectifierShare(model, record);
    if (!std::isfinite(share) || share < 0.0 || share > static_cast<double>(record.resistance)) {
        return RectifierModelError::Share;
    }
    return RectifierModelError::None;
}

double valveLawConstant(const RectifierModel& model) {
    return model.dropCurrent / std::pow(model.dropVoltage, 1.5);
}

double valveLawDrop(double constant, double current) {
    // Written as a negation so that NaN also gives 0, along with zero and reverse current.
    if (!(current > 0.0)) {
        return 0.0;
    }
    // Squaring before the cube root gives the 2/3 power. Through 50 V at 0.275 A, K is about
    // 7.78e-4, and 0.1 A drops about 25.5 V.
    return std::cbrt((current / constant) * (current / constant));
}

double rectifierShare(const RectifierModel& model, const DesignState& record) {
    return model.rectifierShare.value_or(static_cast<double>(record.rectifierResistance));
}

HalfWindingError checkHalfWinding(const HalfWinding& winding, const RectifierModel& model,
                                  const DesignState& record) {
    for (const std::optional<double>& value : {winding.resistance, winding.leakageInductance}) {
        if (value && (!std::isfinite(*value) || *value < 0.0)) {
            return HalfWindingError::Values;
        }
    }
    // R1 is left unchecked here, because it stays inside R unless the winding brings its own
    // resistance.
    if (!winding.resistance) {
        return HalfWindingError::None;
    }
    const double whole = record.resistance;
    const double r1 = record.transformerResistance;
    if (!std::isfinite(r1) || r1 < 0.0 ||
        whole - replacedShares(model, record, winding) < -kRoundingSlack * whole) {
        return HalfWindingError::Share;
    }
    return HalfWindingError::None;
}

double simulatedSeriesResistance(const RectifierModel& model, const DesignState& record,
                                 const HalfWinding& winding) {
    const double whole = record.resistance;
    // The clamp turns a deficit that checkHalfWinding let through as rounding into exactly zero.
    return std::max(whole - replacedShares(model, record, winding), 0.0);
}

double conductingPathResistance(const RectifierModel& model, const DesignState& record,
                                const HalfWinding& winding) {
    // With R = 200, R3 = 50 and R1 = 60 replaced by a winding of 45 ohm, 90 stays in series and
    // the path is 135.
    return simulatedSeriesResistance(model, record, winding) + winding.resistance.value_or(0.0);
}

}  // namespace kivet
