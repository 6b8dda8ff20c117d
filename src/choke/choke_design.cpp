// SPDX-License-Identifier: GPL-3.0-or-later
#include "choke/choke_design.h"

#include <cstdint>

#include "state/field_text.h"

namespace kivet {

namespace {

// 0.4 x 3.1415926 as the double product, one ulp above the double nearest 1.25663704. With the
// 1e-8 below it is 4*pi*1e-9 henry for a section in cm^2 and lengths in cm.
constexpr double kInductanceConstant = 1.2566370400000002;
static_assert(kInductanceConstant == 0.4 * 3.1415926);
static_assert(kInductanceConstant != 1.25663704);

constexpr double kInductanceScale = 1e-8;
// The magnetic line crosses the gap twice, and the gap is in mm while the path is in cm.
constexpr double kGapFactor = 0.2;
// Ohm mm^2 per cm of copper wire.
constexpr double kWireResistanceFactor = 0.0002;

constexpr const char* kValueFormat = " %4.2f  ";
constexpr const char* kCountFormat = " %i  ";

// Turns wrap modulo 2^32 like the 32-bit product they are; unsigned arithmetic gives that wrap
// without the undefined behaviour of a signed overflow.
std::int32_t wrappingProduct(std::int32_t a, std::int32_t b) {
    const std::uint32_t product = static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b);
    return static_cast<std::int32_t>(product);
}

double wide(float value) {
    return static_cast<double>(value);
}

}  // namespace

void computeChokeDesign(DesignState& state) {
    // A partial turn does not fit into the layer, so the quotient is truncated, not rounded.
    const double turnsQuotient = wide(state.layerWidth) / wide(state.wireDiameterInsulated);
    state.turnsPerLayer = toInt32(turnsQuotient);

    state.windingThickness =
        toFloat32((wide(state.wireDiameterInsulated) + wide(state.interlayerInsulation)) *
                  static_cast<double>(state.layerCount));

    state.chokeTurns = wrappingProduct(state.turnsPerLayer, state.layerCount);

    // The primary referred to the secondary by the square of the voltage ratio.
    const double ratio = wide(state.chokeVoltage) / wide(state.mainsVoltage);
    state.transformerResistance = toFloat32((ratio * ratio) * wide(state.primaryResistance) +
                                            wide(state.secondaryResistance));

    // The order of these products decides the last bit of the stored inductance.
    const double turns = static_cast<double>(state.chokeTurns);
    double numerator = kInductanceConstant * wide(state.permeability);
    numerator = numerator * wide(state.chokeCoreArea);
    numerator = numerator * turns;
    numerator = turns * numerator;
    numerator = numerator * kInductanceScale;
    const double gap = wide(state.airGap) * kGapFactor;
    const double denominator = wide(state.permeability) * gap + wide(state.pathLength);
    state.chokeInductance = toFloat32(numerator / denominator);

    // The bare wire carries the current; the insulated diameter only sets the turns per layer.
    state.chokeResistance =
        toFloat32(((turns * wide(state.meanTurnLength)) * kWireResistanceFactor) /
                  (wide(state.wireDiameter) * wide(state.wireDiameter)));

    // The sum is taken over the stored floats, not over the double intermediates above.
    state.chokeTotalResistance =
        toFloat32((wide(state.chokeResistance) + wide(state.transformerResistance)) +
                  wide(state.rectifierResistance));
}

ChokeTexts chokeDisplayTexts(const DesignState& state) {
    return {{
        {kTransformerResistanceText, formatNumber(kValueFormat, wide(state.transformerResistance))},
        {kWindingThicknessText, formatNumber(kValueFormat, wide(state.windingThickness))},
        {kTurnsPerLayerText, formatNumber(kCountFormat, state.turnsPerLayer)},
        {kChokeTurnsText, formatNumber(kCountFormat, state.chokeTurns)},
        {kChokeResistanceText, formatNumber(kValueFormat, wide(state.chokeResistance))},
        {kChokeTotalResistanceText, formatNumber(kValueFormat, wide(state.chokeTotalResistance))},
        {kChokeInductanceText, formatNumber(kValueFormat, wide(state.chokeInductance))},
    }};
}

void transferChokeResult(DesignState& state) {
    state.turns = state.chokeTurns;
    state.resistance = state.chokeTotalResistance;
    state.voltage = state.chokeVoltage;
    state.coreArea = state.chokeCoreArea;
    state.inductance = state.chokeInductance;
}

}  // namespace kivet
