// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/circuit_netlist.h"
#include "supply/circuit_simulation.h"
#include "supply/circuit_stresses.h"

namespace kivet {
namespace {

// The estimate against the engine's run of the same chain: the figures the supply window shows
// as calculated beside simulated.

RectifierModel modelOf(RectifierModelKind kind) {
    // Only the kind is set; the remaining fields keep the defaults of RectifierModel, so every
    // chain that uses the same kind shares one set of diode or valve parameters.
    RectifierModel model;
    model.kind = kind;
    return model;
}

// The name is both the label in a failure trace and the key by which the harmonic test finds its
// chains, so renaming a chain in the table means renaming it there too. It points at a string
// literal, which outlives every copy of the struct.
struct Chain {
    const char* name;
    SupplyCircuit circuit;
};

// Sets what all the chains have in common: 50 Hz mains, the winding's resistance, the rectifier's
// law and "B1" as the node it feeds. Callers add the chain and the loads, and overwrite the
// arrangement or the rectifier's node where they differ.
SupplyCircuit base(RectifierModelKind kind, double voltage, double windingResistance) {
    SupplyCircuit circuit;
    // The voltage is an rms figure: the blocking test below takes sqrt(2) times it as the crest,
    // so 300 here means about 424 V at the peak.
    circuit.mains = {voltage, 50.0};
    circuit.transformer.halfWinding.resistance = windingResistance;
    circuit.rectifier.model = modelOf(kind);
    circuit.rectifierNode = "B1";
    return circuit;
}

// Builds the table anew on each call, so a test may copy and alter a circuit without touching what
// another test sees. Each block is one supply, chosen to pair an input type, a rectifier law and a
// depth of filtering.
std::vector<Chain> chains() {
    std::vector<Chain> table;
    {
        // C-L-C and two R-C nodes, the last with a bleeder: a push-pull output stage's supply.
        SupplyCircuit c = base(RectifierModelKind::Ideal, 300.0, 60.0);
        // Elements stand in order from the rectifier outwards. A series element names the node it
        // leads to, and the shunt elements after it sit on that node: L1 goes from B1 to B2, then
        // C2 hangs on B2. Reordering the lines therefore changes the circuit.
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.5},
                   {ElementKind::SeriesInductor, "L1", "B2", 2.0, 80.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B3", 1000.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0},
                   {ElementKind::SeriesResistor, "R2", "B4", 4700.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C4", "B4", 4.7e-6, 0.0}};
        // Only B4 has a bleeder, the 47e3. At 350 V it would take about 7.4 mA beside the 0.005 of
        // the load itself, so the current in the series elements depends on the voltage being
        // solved for and is not simply the sum of the loads.
        c.loads = {{"OUT", "B2", 0.1, 0.0, std::nullopt, std::nullopt},
                   {"SCREEN", "B3", 0.02, 0.0, std::nullopt, std::nullopt},
                   {"DRIVER", "B4", 0.005, 0.0, 47e3, std::nullopt}};
        table.push_back({"capacitor input, ideal diode, four nodes", c});
    }
    {
        // A rectifier valve's law with the anode's own resistor, C-R-C.
        SupplyCircuit c = base(RectifierModelKind::ValveLaw, 350.0, 80.0);
        c.rectifier.anodeResistance = 20.0;
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 40e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B2", 470.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 47e-6, 0.0}};
        c.loads = {{"AMP", "B2", 0.12, 0.0, 100e3, std::nullopt}};
        table.push_back({"capacitor input, valve law, C-R-C", c});
    }
    {
        // A silicon rectifier into one capacitor, and a bleeder on it.
        SupplyCircuit c = base(RectifierModelKind::Silicon, 250.0, 25.0);
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.1}};
        c.loads = {{"AMP", "B1", 0.15, 0.0, 220e3, std::nullopt}};
        table.push_back({"capacitor input, silicon, one capacitor", c});
    }
    {
        // A silicon rectifier behind a series resistor into C-R-C.
        SupplyCircuit c = base(RectifierModelKind::Silicon, 280.0, 20.0);
        // R0 comes first and ends at B1, so the rectifier needs a node of its own ahead of it.
        // With the "B1" left by base() both ends of the resistor would carry one name.
        c.rectifierNode = "K";
        c.chain = {{ElementKind::SeriesResistor, "R0", "B1", 15.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B2", 1000.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 47e-6, 0.0}};
        c.loads = {{"OUT", "B1", 0.1, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B2", 0.01, 0.0, 100e3, std::nullopt}};
        table.push_back({"capacitor input behind a resistor, silicon, C-R-C", c});
    }
    {
        // Choke input feeding an L-C and an R-C node.
        SupplyCircuit c = base(RectifierModelKind::Ideal, 400.0, 50.0);
        // A choke input keeps its current flowing between half-cycles only above a critical
        // inductance, near R / (6 pi f) for a full-wave rectifier. Here the load is around 2000
        // ohms, which gives 2000 / 942, or some 2.1 H, and the 10 H stands well clear of it. Much
        // lighter loads or a much smaller choke would turn this into a circuit of another
        // behaviour.
        c.chain = {{ElementKind::SeriesInductor, "L1", "B2", 10.0, 100.0},
                   {ElementKind::ShuntCapacitor, "C1", "B2", 50e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B3", 2200.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B3", 22e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.15, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B3", 0.01, 0.0, 68e3, std::nullopt}};
        table.push_back({"choke input, ideal diode, L-C-R-C", c});
    }
    {
        // The harmonic test uses this chain as well. Its 8 H and 40 uF resonate near 8.9 Hz, which
        // puts that test's 20 Hz above the resonance; changing either part moves the case.
        SupplyCircuit c = base(RectifierModelKind::ValveLaw, 400.0, 60.0);
        c.chain = {{ElementKind::SeriesInductor, "L1", "B2", 8.0, 120.0},
                   {ElementKind::ShuntCapacitor, "C1", "B2", 40e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.2, 0.0, std::nullopt, std::nullopt}};
        table.push_back({"choke input, valve law, L-C", c});
    }
    {
        // Choke input from silicon diodes, four sections: L-C, then three R-C.
        SupplyCircuit c = base(RectifierModelKind::Silicon, 330.0, 35.0);
        // The choke ends at B1 in this chain, so the rectifier's side of it takes the name "K".
        c.rectifierNode = "K";
        c.chain = {{ElementKind::SeriesInductor, "L1", "B1", 12.0, 130.0},
                   {ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B2", 680.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 47e-6, 0.0},
                   {ElementKind::SeriesResistor, "R2", "B3", 3300.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0},
                   {ElementKind::SeriesResistor, "R3", "B4", 10e3, 0.0},
                   {ElementKind::ShuntCapacitor, "C4", "B4", 10e-6, 0.0}};
        c.loads = {{"OUT", "B1", 0.12, 0.0, std::nullopt, std::nullopt},
                   {"SCREEN", "B2", 0.012, 0.0, std::nullopt, std::nullopt},
                   {"DRIVER", "B3", 0.006, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B4", 0.002, 0.0, 150e3, std::nullopt}};
        table.push_back({"choke input, silicon, four sections", c});
    }
    {
        // Five sections after the first capacitor: L-C, then four R-C down to a preamplifier.
        SupplyCircuit c = base(RectifierModelKind::ValveLaw, 360.0, 70.0);
        // At 100 Hz the four R-C sections divide the ripple by roughly 14, 30, 30 and 63, close to
        // 780,000 together. Even 10 V of ripple at B2 would leave about 13 uV at B6, far under the
        // 1e-5 share of the mean that the test asks for, so at such nodes only the dc voltage is
        // compared.
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 32e-6, 0.0},
                   {ElementKind::SeriesInductor, "L1", "B2", 5.0, 90.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 50e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B3", 470.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C3", "B3", 47e-6, 0.0},
                   {ElementKind::SeriesResistor, "R2", "B4", 2200.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C4", "B4", 22e-6, 0.0},
                   {ElementKind::SeriesResistor, "R3", "B5", 4700.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C5", "B5", 10e-6, 0.0},
                   {ElementKind::SeriesResistor, "R4", "B6", 10e3, 0.0},
                   {ElementKind::ShuntCapacitor, "C6", "B6", 10e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.12, 0.0, std::nullopt, std::nullopt},
                   {"SCREEN", "B3", 0.015, 0.0, std::nullopt, std::nullopt},
                   {"DRIVER", "B4", 0.008, 0.0, std::nullopt, std::nullopt},
                   {"PHASE", "B5", 0.004, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B6", 0.002, 0.0, 220e3, std::nullopt}};
        table.push_back({"capacitor input, valve law, five sections", c});
    }
    {
        // A silicon bridge on a plain secondary into C-R-C-R-C: two diodes' drops and the
        // winding's resistance once each half-cycle.
        SupplyCircuit c = base(RectifierModelKind::Silicon, 300.0, 12.0);
        c.rectifier.arrangement = RectifierArrangement::Bridge;
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.2},
                   {ElementKind::SeriesResistor, "R1", "B2", 220.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
                   {ElementKind::SeriesResistor, "R2", "B3", 3300.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C3", "B3", 47e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.12, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B3", 0.01, 0.0, 100e3, std::nullopt}};
        table.push_back({"capacitor input, silicon bridge, C-R-C-R-C", c});
    }
    {
        // A bridge of diodes with a resistor each, the winding's leakage left out.
        SupplyCircuit c = base(RectifierModelKind::Ideal, 250.0, 8.0);
        c.rectifier.arrangement = RectifierArrangement::Bridge;
        // Two diodes conduct in series in a bridge, so the charging current meets both resistors
        // and the winding once: 2 x 10 + 8 = 28 ohms.
        c.rectifier.anodeResistance = 10.0;
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 68e-6, 0.0}};
        c.loads = {{"AMP", "B1", 0.15, 0.0, 150e3, std::nullopt}};
        table.push_back({"capacitor input, ideal-diode bridge, one capacitor", c});
    }
    {
        // Choke input from a silicon bridge, the winding's leakage slowing each handover.
        SupplyCircuit c = base(RectifierModelKind::Silicon, 420.0, 30.0);
        c.rectifier.arrangement = RectifierArrangement::Bridge;
        // No other chain in this table sets a leakage inductance, so this is the one that
        // exercises the overlap, when the outgoing pair of diodes still conducts while the
        // incoming pair takes over.
        c.transformer.halfWinding.leakageInductance = 20e-3;
        c.chain = {{ElementKind::SeriesInductor, "L1", "B2", 10.0, 110.0},
                   {ElementKind::ShuntCapacitor, "C1", "B2", 47e-6, 0.0},
                   {ElementKind::SeriesResistor, "R1", "B3", 1500.0, 0.0},
                   {ElementKind::ShuntCapacitor, "C2", "B3", 22e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.15, 0.0, std::nullopt, std::nullopt},
                   {"PRE", "B3", 0.01, 0.0, 68e3, std::nullopt}};
        table.push_back({"choke input, silicon bridge with leakage, L-C-R-C", c});
    }
    {
        // A valve-law bridge into a choke input, one section.
        SupplyCircuit c = base(RectifierModelKind::ValveLaw, 380.0, 40.0);
        c.rectifier.arrangement = RectifierArrangement::Bridge;
        c.chain = {{ElementKind::SeriesInductor, "L1", "B2", 12.0, 150.0},
                   {ElementKind::ShuntCapacitor, "C1", "B2", 33e-6, 0.0}};
        c.loads = {{"OUT", "B2", 0.1, 0.0, std::nullopt, std::nullopt}};
        table.push_back({"choke input, valve-law bridge, L-C", c});
    }
    return table;
}

// Each chain goes through analyseSupply and simulateCircuit, and the simulation is the reference
// for every comparison. The margins follow the quantity: 2 % for dc figures, 4 % for dissipation,
// 10 % for those that depend on the shape of ripple or current pulses. A failed ASSERT in the test
// body ends the whole test, so the chains after it are not run; a failed EXPECT lets them go on.
TEST(CircuitAnalysis, EstimatesEachNodeAsTheSimulationMeasuresIt) {
    for (const Chain& chain : chains()) {
        SCOPED_TRACE(chain.name);
        const SupplyAnalysis analysis = analyseSupply(chain.circuit);
        ASSERT_TRUE(analysis.problems.empty());
        ASSERT_EQ(analysis.status, EstimateStatus::Applies);
        CircuitSimulationOptions options;
        // With the harmonic and no-load runs switched off one run is left, the loaded steady
        // state, which is why exactly one is expected and runs[0] can be read without looking at
        // its kind.
        options.harmonic = false;
        options.noLoad = false;
        // The slowest chain has to settle within this time, or the check on m.settled fails before
        // any figure is compared.
        options.stopTime = 10.0;
        const CircuitSimulation simulation = simulateCircuit(chain.circuit, options);
        ASSERT_TRUE(simulation.problems.empty());
        ASSERT_EQ(simulation.runs.size(), 1u);
        const CircuitMeasurements& m = simulation.runs[0].measurements;
        ASSERT_TRUE(m.settled);
        // These two decide whether ripple is compared at all for this chain. With a mean of 400 V,
        // an input ripple of 40 V or more skips the ripple checks of all its nodes, while their dc
        // voltages are still checked.
        const double inputRipple = m.node(analysis.inputNode)->peakToPeak;
        const double inputVoltage = m.node(analysis.inputNode)->mean;
        // What each part takes in the loaded run: the steady state's figures (the switch-on
        // surge and the no-load voltage are the simulation's alone).
        const CircuitStresses simulatedStress = circuitStresses(chain.circuit, {m});
        // The ASSERTs return from the lambda alone, so a missing figure is reported and the
        // remaining figures are still compared. They also guard the dereferences that follow.
        const auto close = [](const std::optional<double>& ours,
                              const std::optional<double>& simulated, double share) {
            ASSERT_TRUE(ours.has_value());
            ASSERT_TRUE(simulated.has_value());
            // The margin is a share of the simulated value: 0.2 A at a share of 0.1 allows 0.02 A
            // either way. A simulated value of exactly zero would leave no margin.
            EXPECT_NEAR(*ours, *simulated, share * std::abs(*simulated));
        };
        for (const auto& [name, stress] : analysis.stresses.elements) {
            SCOPED_TRACE(name);
            // Both sides are keyed by element name; at() throws if the simulation has no entry for
            // one the estimate lists, and the test fails there.
            const ElementStress& s = simulatedStress.elements.at(name);
            switch (stress.kind) {
                case ElementKind::ShuntCapacitor: {
                    // Where the solver still resolves its node's ripple.
                    const std::string& wanted = name;
                    // Stresses are keyed by element but ripple is measured by node, so the chain
                    // is searched for the node this capacitor sits on. The lambda captures
                    // "wanted" because a structured binding such as "name" could not be captured
                    // before C++20.
                    const auto element =
                        std::find_if(chain.circuit.chain.begin(), chain.circuit.chain.end(),
                                     [&wanted](const ChainElement& e) { return e.name == wanted; });
                    const NodeMeasurement& at = *m.node(element->node);
                    // At a mean of 400 V this asks for more than 4 mV peak to peak. Below that the
                    // simulated ripple is too close to the solver's own error to serve as a
                    // reference.
                    if (at.peakToPeak > 1e-5 * at.mean) {
                        close(stress.rippleCurrent, s.rippleCurrent, 0.1);
                    }
                    break;
                }
                case ElementKind::SeriesInductor:
                    close(stress.dcCurrent, s.dcCurrent, 0.02);
                    break;
                case ElementKind::SeriesResistor:
                    // Dissipation goes with the square of the current, so the 2 % allowed on a dc
                    // current becomes about 4 % here (1.02 squared is 1.0404).
                    close(stress.dissipation, s.dissipation, 0.04);
                    break;
            }
        }
        for (const std::string& anode : anodeNames(chain.circuit)) {
            SCOPED_TRACE(anode);
            const AnodeStress& ours = analysis.stresses.anodes.at(anode);
            const AnodeStress& simulated = simulatedStress.anodes.at(anode);
            close(ours.peakCurrent, simulated.peakCurrent, 0.1);
            // The average is fixed by the dc load and so is held to 2 %; the peak and rms values
            // depend on how narrow the charging pulse is and get 10 %.
            close(ours.averageCurrent, simulated.averageCurrent, 0.02);
            close(ours.rmsCurrent, simulated.rmsCurrent, 0.1);
        }
        close(analysis.stresses.transformer.rmsCurrent, simulatedStress.transformer.rmsCurrent,
              0.1);
        for (const NodeAnalysis& node : analysis.nodes) {
            SCOPED_TRACE(node.node);
            const NodeMeasurement& simulated = *m.node(node.node);
            EXPECT_NEAR(node.dcVoltage, simulated.mean, 0.02 * simulated.mean);
            // Ripple that the solver still resolves, of a first capacitor that holds its voltage.
            if (inputRipple < 0.1 * inputVoltage && simulated.peakToPeak > 1e-5 * simulated.mean) {
                EXPECT_NEAR(node.ripplePeakToPeak, simulated.peakToPeak,
                            0.1 * simulated.peakToPeak);
                EXPECT_NEAR(node.rippleRms, simulated.rippleRms, 0.1 * simulated.rippleRms);
            }
        }
    }
}

// The swing a load's harmonic current makes at its node, I1 |Z(f)|, against the harmonic run's:
// the output impedance through a capacitor input's regulation and through a choke input's
// source, below, at and above the L-C section's resonance.
TEST(CircuitAnalysis, EstimatesTheLoadHarmonicsSwingAsTheHarmonicRunMeasuresIt) {
    // Kept in a local because the iterator found below points into it for the length of each pass.
    const std::vector<Chain> table = chains();
    struct Case {
        // A std::string, so that comparing it with a chain's name compares the text and not two
        // pointers.
        std::string chain;
        const char* node;
        double frequency;
    };
    const Case cases[] = {
        // C-L-C: the section's resonance is near 11 Hz.
        {"capacitor input, ideal diode, four nodes", "B2", 10.0},
        {"capacitor input, ideal diode, four nodes", "B2", 40.0},
        // L-C at 7 Hz.
        {"choke input, ideal diode, L-C-R-C", "B2", 3.0},
        {"choke input, ideal diode, L-C-R-C", "B2", 7.0},
        // The valve's own slope in the source.
        {"choke input, valve law, L-C", "B2", 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain + " at " + std::to_string(c.frequency));
        const auto chain = std::find_if(table.begin(), table.end(),
                                        [&c](const Chain& t) { return t.name == c.chain; });
        // Catches a chain renamed in the table before the end iterator is dereferenced.
        ASSERT_NE(chain, table.end());
        // The table is const; the harmonic current is added to a copy, so the next case on the
        // same chain starts from the plain circuit.
        SupplyCircuit circuit = chain->circuit;
        for (NodeLoad& load : circuit.loads) {
            if (load.node == c.node) {
                // The swing is this amplitude times the impedance at the node: 100 ohms would show
                // as 1 V. Loads at other nodes stay as they were, so the swing at the node comes
                // from this current alone.
                load.harmonicAmplitude = 0.01;
            }
        }
        AnalysisOptions analysisOptions;
        analysisOptions.harmonicFrequency = c.frequency;
        const SupplyAnalysis analysis = analyseSupply(circuit, analysisOptions);
        ASSERT_TRUE(analysis.problems.empty());
        CircuitSimulationOptions options;
        // Here the quiescent and no-load runs are the ones left out, leaving the harmonic run as
        // the single entry.
        options.quiescent = false;
        options.noLoad = false;
        options.harmonicFrequency = c.frequency;
        // At the lowest frequency, 3 Hz, this leaves room for 18 periods in which to settle and
        // measure.
        options.stopTime = 6.0;
        const CircuitSimulation simulation = simulateCircuit(circuit, options);
        ASSERT_EQ(simulation.runs.size(), 1u);
        const CircuitMeasurements& m = simulation.runs[0].measurements;
        ASSERT_TRUE(m.settled);
        const double simulated = m.node(c.node)->swingAmplitude;
        EXPECT_NEAR(analysis.node(c.node)->loadSwing, simulated, 0.1 * simulated);
    }
}

// With no load a centre-tapped anode blocks twice the crest, a bridge's diode the crest alone;
// the transformer's winding carries the current of both of a bridge's pairs.
TEST(CircuitAnalysis, EachArrangementsDiodesBlockWhatTheSimulationMeasures) {
    for (const RectifierArrangement arrangement :
         {RectifierArrangement::FullWaveCentreTap, RectifierArrangement::Bridge}) {
        SCOPED_TRACE(static_cast<int>(arrangement));
        SupplyCircuit c = base(RectifierModelKind::Silicon, 300.0, 12.0);
        c.rectifier.arrangement = arrangement;
        c.chain = {{ElementKind::ShuntCapacitor, "C1", "B1", 100e-6, 0.0}};
        c.loads = {{"AMP", "B1", 0.1, 0.0, std::nullopt, std::nullopt}};
        const SupplyAnalysis analysis = analyseSupply(c);
        ASSERT_TRUE(analysis.problems.empty());
        CircuitSimulationOptions options;
        // Leaves the loaded run and the no-load run. Both are needed: the first gives the
        // winding's current, the second the highest reverse voltage, since a capacitor that
        // nothing discharges stays near the crest.
        options.harmonic = false;
        options.stopTime = 4.0;
        const CircuitSimulation simulation = simulateCircuit(c, options);
        ASSERT_EQ(simulation.runs.size(), 2u);
        const CircuitStresses simulated =
            circuitStresses(c, {simulation.runs[0].measurements, simulation.runs[1].measurements});
        const double crest = std::sqrt(2.0) * 300.0;
        // For 300 V the crest is 424.3 V. A centre-tapped anode swings to minus that while the
        // capacitor holds its cathode at plus that, 848.5 V in all; a bridge's blocking diode sees
        // only the 424.3 V.
        const double blocked = arrangement == RectifierArrangement::Bridge ? crest : 2.0 * crest;
        // Without this an empty or partial map would let the loop below pass with anodes
        // unchecked.
        ASSERT_EQ(simulated.anodes.size(), anodeNames(c).size());
        for (const auto& [anode, stress] : simulated.anodes) {
            SCOPED_TRACE(anode);
            ASSERT_TRUE(stress.reverseVoltage.has_value());
            EXPECT_NEAR(*stress.reverseVoltage, blocked, 0.01 * blocked);
            // The estimate is compared exactly, not within a margin, so analyseSupply has to
            // arrive at the very same double; even a reordered multiplication there could differ
            // in the last bit. The simulated value above gets 1 %, about 4.2 V for the bridge.
            EXPECT_EQ(*analysis.stresses.anodes.at(anode).reverseVoltage, blocked);
        }
        EXPECT_NEAR(*analysis.stresses.transformer.rmsCurrent, *simulated.transformer.rmsCurrent,
                    0.1 * *simulated.transformer.rmsCurrent);
        EXPECT_NEAR(*analysis.stresses.transformer.voltAmperes, *simulated.transformer.voltAmperes,
                    0.1 * *simulated.transformer.voltAmperes);
    }
}

}  // namespace
}  // namespace kivet
