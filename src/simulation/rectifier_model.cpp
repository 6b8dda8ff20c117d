// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/rectifier_model.h"

#include <cmath>

namespace kivet {
namespace {

// The finiteness test also turns away infinity, which the comparison alone would let through.
bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

// The kind's own parameters are checked before the share, so the first fault found is the one
// reported. An ideal rectifier returns at once, its share unchecked.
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
            // The ohmic resistance, unlike the other two, may be zero.
            if (!positive(model.saturationCurrent) || !positive(model.emissionCoefficient) ||
                !std::isfinite(model.ohmicResistance) || model.ohmicResistance < 0.0) {
                return RectifierModelError::DiodeParameters;
            }
            break;
    }
    const double share = rectifierShare(model, record);
    // A share equal to the whole resistance passes and leaves a series resistance of 0; a larger
    // one would make it negative.
    if (!std::isfinite(share) || share < 0.0 || share > static_cast<double>(record.resistance)) {
        return RectifierModelError::Share;
    }
    return RectifierModelError::None;
}

// Solves I = K * V^1.5 for K at the given drop point: 0.1 A at 25 V gives 0.1 / 125 = 0.0008. The
// drop voltage must be positive.
double valveLawConstant(const RectifierModel& model) {
    return model.dropCurrent / std::pow(model.dropVoltage, 1.5);
}

double valveLawDrop(double constant, double current) {
    // Written as a negation so that NaN also gives a drop of 0.
    if (!(current > 0.0)) {
        return 0.0;
    }
    // The inverse of the law, (I / K)^(2/3): 0.1 A with K = 0.0008 gives 125, squared 15625, whose
    // cube root is 25 V again.
    return std::cbrt((current / constant) * (current / constant));
}

double rectifierShare(const RectifierModel& model, const DesignState& record) {
    return model.rectifierShare.value_or(static_cast<double>(record.rectifierResistance));
}

double simulatedSeriesResistance(const RectifierModel& model, const DesignState& record) {
    const double whole = record.resistance;
    if (model.kind == RectifierModelKind::Ideal) {
        return whole;
    }
    // The rectifier model itself accounts for its share, so leaving it in the resistor would count
    // it twice: 150 ohms with a share of 50 leaves 100.
    return whole - rectifierShare(model, record);
}

}  // namespace kivet
