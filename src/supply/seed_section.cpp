// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/seed_section.h"

#include "filter/filter_analysis.h"

namespace kivet {
namespace {

// Recognises a supply circuit that is electrically the seed's single choke-input section, and
// gives it the seed's own analysis. seedSection compares the circuit's shape and values and
// returns either a float record or nothing; applySeedAnalysis runs the filter analysis on that
// record and overwrites the matching figures in a SupplyAnalysis. The second step writes to fixed
// indices, so the analysis must already hold three nodes, three elements and a resonance for the
// same circuit.
bool exactFloat(double value) {
    return static_cast<double>(static_cast<float>(value)) == value;
}

double optionalValue(const std::optional<double>& value) {
    return value.value_or(0.0);
}

}  // namespace

std::optional<SeedSection> seedSection(const SupplyCircuit& circuit) {
    const Transformer& transformer = circuit.transformer;
    // The sizes are tested here, before anything below indexes the chain or the loads. An empty
    // leakage inductance and an explicit zero count alike.
    if (circuit.rectifier.arrangement != RectifierArrangement::FullWaveCentreTap ||
        circuit.rectifier.model.kind != RectifierModelKind::Ideal ||
        optionalValue(transformer.halfWinding.leakageInductance) != 0.0 ||
        circuit.chain.size() != 3 || circuit.loads.size() != 1) {
        return std::nullopt;
    }
    const ChainElement& r = circuit.chain[0];
    const ChainElement& l = circuit.chain[1];
    const ChainElement& c = circuit.chain[2];
    const NodeLoad& load = circuit.loads[0];
    // The order must be resistor, choke, capacitor, with the load across the capacitor. Winding
    // resistance in the choke, series resistance in the capacitor or a bleeder rules the match
    // out, as the record filled below has no field for them.
    if (r.kind != ElementKind::SeriesResistor || l.kind != ElementKind::SeriesInductor ||
        c.kind != ElementKind::ShuntCapacitor || l.resistance != 0.0 || c.resistance != 0.0 ||
        c.node != l.node || load.node != l.node || load.bleeder) {
        return std::nullopt;
    }
    // The three resistances carry the same current in turn, so they add up to the record's one R:
    // 140 + 60 + 0 gives 200 ohm.
    const double resistance = r.value + optionalValue(transformer.halfWinding.resistance) +
                              circuit.rectifier.anodeResistance;
    for (const double value :
         {circuit.mains.halfWindingVoltage, circuit.mains.frequency, resistance, l.value, c.value,
          load.quiescentCurrent, load.harmonicAmplitude}) {
        // A value that a float cannot hold exactly would be analysed as a slightly different one,
        // so the circuit is refused: 0.5 passes, the double 0.1 does not. The resistance is tested
        // as a sum, so exact parts can still fail. NaN fails too, as it never equals itself.
        if (!exactFloat(value)) {
            return std::nullopt;
        }
    }
    SeedSection seed;
    seed.resistance = static_cast<float>(resistance);
    seed.inductance = static_cast<float>(l.value);
    seed.capacitance = static_cast<float>(c.value);
    seed.record.voltage = static_cast<float>(circuit.mains.halfWindingVoltage);
    seed.record.mainsFrequency = static_cast<float>(circuit.mains.frequency);
    seed.record.resistance = seed.resistance;
    seed.record.inductance = seed.inductance;
    seed.record.capacitance = seed.capacitance;
    seed.record.quiescentCurrent = static_cast<float>(load.quiescentCurrent);
    seed.record.harmonicAmplitude = static_cast<float>(load.harmonicAmplitude);
    return seed;
}

void applySeedAnalysis(const SeedSection& seed, SupplyAnalysis& analysis) {
    DesignState record = seed.record;
    const FilterAnalysis filter = analyseFilterNumbers(record);
    analysis.seedCircuit = true;
    analysis.seedResistance = seed.resistance;
    analysis.seedInductance = seed.inductance;
    analysis.seedCapacitance = seed.capacitance;
    const double uo = filter.dcVoltage;
    // Mean of the full-wave rectified winding voltage, with 0.9 for 2 * sqrt(2) / pi: 300 V gives
    // 270 V.
    analysis.nodes[0].dcVoltage = static_cast<double>(record.voltage) * 0.9;
    analysis.nodes[1].dcVoltage = uo;
    analysis.nodes[2].dcVoltage = uo;
    // The resistor takes the whole DC drop; the choke has none because seedSection accepts only a
    // choke of zero resistance, which is also why nodes 1 and 2 share one voltage.
    analysis.elements[0].dcVoltage = analysis.nodes[0].dcVoltage - uo;
    analysis.elements[1].dcVoltage = 0.0;
    analysis.elements[2].dcVoltage = uo;
    // The seed's ripple is its single 2f component's, in mV.
    analysis.nodes[2].ripplePeakToPeak =
        static_cast<double>(filter.quantities.ripplePeakToPeak) / 1000.0;
    analysis.nodes[2].rippleRms = filter.quantities.rippleRms / 1000.0;
    // Stored as it comes, negative values included; only the margin below turns those into 0. A 10
    // H choke against a minimum of 4 H has a margin of 2.5.
    analysis.criticalInductance = static_cast<double>(filter.minInductance);
    // A negative Lmin is the seed's cut-off (the load's harmonic outweighs its DC): no
    // inductance is enough.
    analysis.inductanceMargin =
        filter.minInductance > 0.0f && filter.quantities.residualCurrent >= 0.0f
            ? static_cast<double>(seed.inductance) / static_cast<double>(filter.minInductance)
            : 0.0;
    analysis.resonances[0].frequency = static_cast<double>(filter.resonantFrequency);
}

}  // namespace kivet
