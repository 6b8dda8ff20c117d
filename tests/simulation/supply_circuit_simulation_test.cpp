// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ratings/element_ratings.h"
#include "simulation/spice_supply.h"
#include "simulation_text_support.h"
#include "supply/circuit_netlist.h"
#include "supply/circuit_stresses.h"
#include "supply/seed_circuit.h"
#include "supply/spice_engine.h"

namespace kivet {

void PrintTo(const SupplyProblem& problem, std::ostream* out) {
    *out << "{" << static_cast<int>(problem.kind) << ", \"" << problem.element << "\"}";
}

namespace {

// A supply that is not the seed's: a capacitor-input C-L-C section and two R-C nodes after it,
// each node with a stage's quiescent current, the last also with a bleeder. Its values keep the
// slowest mode near 30 ms, so that a run settles in well under a second.
constexpr double kDcr = 80.0;      // L1, ohm
constexpr double kR1 = 1000.0;     // ohm
constexpr double kR2 = 4700.0;     // ohm
constexpr double kBleeder = 47e3;  // ohm at B4
constexpr double kI2 = 0.1;        // A at B2
constexpr double kI3 = 0.02;       // A at B3
constexpr double kI4 = 0.005;      // A at B4

SupplyCircuit capacitorInputChain() {
    SupplyCircuit circuit;
    circuit.mains = {300.0, 50.0};
    circuit.transformer.halfWinding.resistance = 60.0;
    circuit.transformer.heaters = {{"H1", 6.3, 2.0}};
    circuit.rectifierNode = "B1";
    circuit.chain = {
        {ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.5},
        {ElementKind::SeriesInductor, "L1", "B2", 2.0, kDcr},
        {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
        {ElementKind::SeriesResistor, "R1", "B3", kR1, 0.0},
        {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0},
        {ElementKind::SeriesResistor, "R2", "B4", kR2, 0.0},
        {ElementKind::ShuntCapacitor, "C4", "B4", 4.7e-6, 0.0},
    };
    circuit.loads = {{"OUT", "B2", kI2, 0.0, std::nullopt, std::nullopt},
                     {"SCREEN", "B3", kI3, 0.0, std::nullopt, std::nullopt},
                     {"DRIVER", "B4", kI4, 0.0, kBleeder, std::nullopt}};
    return circuit;
}

// What ngspice's own .meas cards print into the log: "name = value from= ... to= ...".
std::map<std::string, double> measuredByNgspice(const std::vector<std::string>& log) {
    std::map<std::string, double> values;
    for (const std::string& line : log) {
        const std::size_t equals = line.find(" = ");
        if (equals == std::string::npos || !line.starts_with("stdout ")) {
            continue;
        }
        std::string name = line.substr(7, equals - 7);
        name.erase(name.find_last_not_of(' ') + 1);
        std::size_t start = line.find_first_not_of(' ', equals + 2);
        double value = 0.0;
        if (std::from_chars(line.data() + start, line.data() + line.size(), value).ec ==
            std::errc{}) {
            values[name] = value;
        }
    }
    return values;
}

// The hand calculation: with every capacitor's mean current zero once settled, the DC current
// of each series element is what the nodes after it draw, and each node lies that current times
// the element's resistance below the one before. From the simulated first node down, the
// bleeder's current at B4 makes it one linear equation in V4.
struct HandCalculation {
    double v[4];
    double inductorCurrent, r1Current, r2Current;

    explicit HandCalculation(double v1) {
        const double v4 = (v1 - kR2 * kI4 - kR1 * (kI3 + kI4) - kDcr * (kI2 + kI3 + kI4)) /
                          (1.0 + (kR2 + kR1 + kDcr) / kBleeder);
        r2Current = kI4 + v4 / kBleeder;
        r1Current = kI3 + r2Current;
        inductorCurrent = kI2 + r1Current;
        v[3] = v4;
        v[2] = v4 + kR2 * r2Current;
        v[1] = v[2] + kR1 * r1Current;
        v[0] = v[1] + kDcr * inductorCurrent;
    }
};

TEST(SimulateCircuit, AChainOfFourNodesMeasuresAsTheHandCalculationAndNgspiceSay) {
    const SupplyCircuit circuit = capacitorInputChain();
    CircuitSimulationOptions options;
    options.harmonic = false;
    options.stopTime = 2.0;
    const CircuitSimulation simulation = simulateCircuit(circuit, options);
    ASSERT_TRUE(simulation.problems.empty());
    ASSERT_EQ(simulation.runs.size(), 2u);
    const CircuitRunOutcome& quiescent = simulation.runs[0];
    ASSERT_EQ(quiescent.status, SpiceRunStatus::Stopped) << quiescent.engineMessage;
    const CircuitMeasurements& m = quiescent.measurements;
    EXPECT_TRUE(m.settled);
    EXPECT_LT(m.simulatedTime, 1.5);
    ASSERT_EQ(m.nodes.size(), 4u);
    ASSERT_EQ(m.elements.size(), circuit.chain.size());

    // DC against the hand calculation from the simulated first node.
    const HandCalculation hand(m.nodes[0].mean);
    for (std::size_t k = 1; k < 4; ++k) {
        SCOPED_TRACE(m.nodes[k].node);
        EXPECT_NEAR(m.nodes[k].mean, hand.v[k], 1e-6 * hand.v[k]);
        // Each section filters the ripple of the node before it.
        EXPECT_LT(m.nodes[k].peakToPeak, 0.1 * m.nodes[k - 1].peakToPeak);
    }
    EXPECT_NEAR(m.element("L1")->currentMean, hand.inductorCurrent, 1e-6 * hand.inductorCurrent);
    EXPECT_NEAR(m.element("R1")->currentMean, hand.r1Current, 1e-6 * hand.r1Current);
    EXPECT_NEAR(m.element("R2")->currentMean, hand.r2Current, 1e-6 * hand.r2Current);
    EXPECT_NEAR(m.element("R1")->voltageMean, kR1 * hand.r1Current, 1e-6 * kR1 * hand.r1Current);
    // The R-C nodes' ripple is far too small to add to I^2 R in six digits.
    EXPECT_NEAR(m.element("R2")->dissipation, kR2 * hand.r2Current * hand.r2Current,
                1e-6 * kR2 * hand.r2Current * hand.r2Current);
    EXPECT_NEAR(m.element("L1")->dissipation, kDcr * std::pow(m.element("L1")->currentRms, 2),
                1e-12);
    for (const char* capacitor : {"C1", "C2", "C3", "C4"}) {
        SCOPED_TRACE(capacitor);
        EXPECT_LT(std::abs(m.element(capacitor)->currentMean), 1e-6);
    }
    // The anodes take turns: each carries half the rectified current on average, peaks far above
    // it into the first capacitor, and blocks up to about the crest plus the first node.
    const double crest = circuit.mains.halfWindingVoltage * std::sqrt(2.0);
    ASSERT_EQ(m.anodes.size(), 2u);
    for (const AnodeMeasurement& anode : m.anodes) {
        SCOPED_TRACE(anode.anode);
        EXPECT_NEAR(anode.average, 0.5 * hand.inductorCurrent, 1e-3 * hand.inductorCurrent);
        EXPECT_GT(anode.peak, 3.0 * hand.inductorCurrent);
        EXPECT_GE(anode.surge, anode.peak);
        EXPECT_GT(anode.reverseVoltage, crest + 0.9 * m.nodes[0].mean);
        EXPECT_LT(anode.reverseVoltage, 2.0 * crest);
    }

    // The same netlist run once more through the engine's plain interface to the end of the
    // measured tail, with ngspice's own measurements over that tail. Independent of our
    // measuring code, not of our netlist, which the hand calculation checks.
    std::vector<std::string> netlist = renderNetlist(
        buildCircuitNetlist(circuit, SupplyRunRequest{SupplyRunKind::Quiescent, 10.0, m.tailEnd}));
    const std::string tail = " FROM=" + spiceNumber(m.tailStart) + " TO=" + spiceNumber(m.tailEnd);
    std::vector<std::string> meas;
    for (const char* node : {"b1", "b2", "b3", "b4"}) {
        meas.push_back(std::string(".meas tran avg_") + node + " AVG v(" + node + ")" + tail);
        meas.push_back(std::string(".meas tran pp_") + node + " PP v(" + node + ")" + tail);
    }
    meas.push_back(".meas tran avg_l1 AVG i(l1)" + tail);
    meas.push_back(".meas tran rms_l1 RMS i(l1)" + tail);
    meas.push_back(".meas tran rms_c1 RMS @c1[i]" + tail);
    meas.push_back(".meas tran avg_via AVG i(via)" + tail);
    meas.push_back(".meas tran max_vib MAX i(vib)" + tail);
    netlist.insert(netlist.end() - 1, meas.begin(), meas.end());
    std::vector<std::string> log;
    SpiceRunHooks hooks;
    hooks.endTime = m.tailEnd;
    hooks.log = [&log](std::string_view line) { log.emplace_back(line); };
    const SpiceRunResult plain = SpiceEngine::instance().run(netlist, hooks);
    ASSERT_EQ(plain.status, SpiceRunStatus::Finished) << plain.message;
    const std::map<std::string, double> ngspice = measuredByNgspice(log);
    // ngspice prints six or seven digits.
    const auto expectNgspice = [&ngspice](const std::string& name, double ours,
                                          double tolerance = 1e-6) {
        const auto found = ngspice.find(name);
        ASSERT_NE(found, ngspice.end()) << name;
        EXPECT_NEAR(ours, found->second, tolerance * std::abs(found->second)) << name;
    };
    for (const NodeMeasurement& node : m.nodes) {
        std::string name = node.node;
        name[0] = 'b';
        expectNgspice("avg_" + name, node.mean);
        expectNgspice("pp_" + name, node.peakToPeak);
    }
    expectNgspice("avg_l1", m.element("L1")->currentMean);
    // RMS figures come with six digits.
    expectNgspice("rms_l1", m.element("L1")->currentRms, 5e-6);
    // ngspice's RMS is not the trapezoid of the squares: on the first capacitor's current, all
    // charging pulses, it lies between the rectangle rules' results, 3e-5 below the trapezoid.
    expectNgspice("rms_c1", m.element("C1")->currentRms, 1e-4);
    expectNgspice("avg_via", m.anodes[0].average);
    expectNgspice("max_vib", m.anodes[1].peak);

    // Rated per element by name, over both runs.
    const CircuitRunOutcome& noLoad = simulation.runs[1];
    ASSERT_EQ(noLoad.status, SpiceRunStatus::Stopped) << noLoad.engineMessage;
    const CircuitStresses stresses =
        circuitStresses(circuit, {quiescent.measurements, noLoad.measurements});
    ASSERT_EQ(stresses.elements.size(), circuit.chain.size());
    for (const ChainElement& element : circuit.chain) {
        SCOPED_TRACE(element.name);
        const ElementStress& stress = stresses.elements.at(element.name);
        EXPECT_EQ(stress.kind, element.kind);
        EXPECT_EQ(stress.highestVoltage.has_value(), element.kind == ElementKind::ShuntCapacitor);
        EXPECT_EQ(stress.rippleCurrent.has_value(), element.kind == ElementKind::ShuntCapacitor);
        EXPECT_EQ(stress.dcCurrent.has_value(), element.kind == ElementKind::SeriesInductor);
        EXPECT_EQ(stress.peakCurrent.has_value(), element.kind == ElementKind::SeriesInductor);
        EXPECT_EQ(stress.dissipation.has_value(), element.kind == ElementKind::SeriesResistor);
    }
    // Unloaded, the last node climbs towards the crest: its capacitor's rating comes from the
    // no-load run, its ripple current from the loaded one.
    const ElementStress& c4 = stresses.elements.at("C4");
    EXPECT_GT(*c4.highestVoltage, m.nodes[3].highest + 50.0);
    EXPECT_LT(*c4.highestVoltage, crest);
    EXPECT_EQ(*c4.rippleCurrent, m.element("C4")->currentRms);
    EXPECT_EQ(*stresses.elements.at("L1").dcCurrent, m.element("L1")->currentMean);
    EXPECT_GE(*stresses.elements.at("L1").peakCurrent, m.element("L1")->currentPeak);
    EXPECT_EQ(
        *stresses.elements.at("R1").dissipation,
        std::max(m.element("R1")->dissipation, noLoad.measurements.element("R1")->dissipation));
    const double rms = std::max(m.anodes[0].rms, m.anodes[1].rms);
    EXPECT_EQ(*stresses.transformer.rmsCurrent, rms);
    EXPECT_DOUBLE_EQ(*stresses.transformer.voltAmperes, 2.0 * 300.0 * rms + 6.3 * 2.0);
    EXPECT_EQ(*stresses.anodes.at("A").reverseVoltage,
              std::max(m.anodes[0].reverseVoltage, noLoad.measurements.anodes[0].reverseVoltage));

    // The ratings of the same chain, keyed by its names, judged against these runs' stresses.
    ElementRatings ratings = ratingsOf(circuit);
    const double r2Watts = kR2 * hand.r2Current * hand.r2Current;
    ratings.setText({StressKind::ResistorDissipation, "R2"}, ratingText(1.05 * r2Watts));
    ratings.setText({StressKind::RectifierDcCurrent, ""}, "0.2");
    ratings.setText({StressKind::AnodeSupplyResistance, ""}, "75");
    ratings.setText({StressKind::TransformerVoltAmperes, ""}, "100");
    const std::vector<RatingLine> lines =
        checkElementRatings(circuit, ratings, stresses, StressSource::Simulation);
    const auto line = [&lines](StressKind kind, const std::string& where) -> const RatingLine& {
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const RatingLine& l) {
            return l.rating.kind == kind && l.where == where;
        });
        EXPECT_NE(found, lines.end()) << where;
        return *found;
    };
    EXPECT_EQ(line(StressKind::ResistorDissipation, "R2").verdict, Verdict::Close);
    EXPECT_EQ(*line(StressKind::ResistorDissipation, "R2").value,
              *stresses.elements.at("R2").dissipation);
    // The rectified current is what the chain draws: the hand calculation's through L1.
    const RatingLine& dc = line(StressKind::RectifierDcCurrent, "");
    EXPECT_NEAR(*dc.value, hand.inductorCurrent, 1e-3 * hand.inductorCurrent);
    EXPECT_EQ(dc.verdict, Verdict::Within);
    // 60 ohm of the half-winding is short of 75 on either anode.
    for (const char* anode : {"A", "B"}) {
        EXPECT_EQ(*line(StressKind::AnodeSupplyResistance, anode).value, 60.0);
        EXPECT_EQ(line(StressKind::AnodeSupplyResistance, anode).verdict, Verdict::Exceeded);
    }
    EXPECT_EQ(*line(StressKind::TransformerVoltAmperes, "").value,
              *stresses.transformer.voltAmperes);
}

// The seed's circuit built as a chain runs the seed's netlist but for the vectors it saves, so
// over the same simulated time every run measures as simulateSupply measures it.
TEST(SimulateCircuit, TheSeedsCircuitAsAChainMeasuresAsTheSeedsSimulation) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    struct Case {
        const char* name;
        RectifierModel rectifier;
        HalfWinding winding;
    };
    const Case cases[] = {
        {"ideal diode", RectifierModel{}, HalfWinding{}},
        {"valve law with the windings' values", valve, HalfWinding{40.0, 0.02}},
    };
    const DesignState record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SupplyCircuit circuit = seedCircuit(record, c.rectifier, c.winding);

        SupplySimulationOptions seedOptions;
        seedOptions.stopWhenSettled = false;
        seedOptions.stopTime = 0.5;
        seedOptions.rectifier = c.rectifier;
        seedOptions.winding = c.winding;
        const SupplySimulation seed = simulateSupply(record, seedOptions);
        CircuitSimulationOptions options;
        options.stopWhenSettled = false;
        options.stopTime = seedOptions.stopTime;
        options.harmonicFrequency = seedOptions.harmonicFrequency;
        const CircuitSimulation chain = simulateCircuit(circuit, options);
        ASSERT_TRUE(chain.problems.empty());
        ASSERT_EQ(seed.runs.size(), 3u);
        ASSERT_EQ(chain.runs.size(), 3u);
        for (std::size_t run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            const SupplyMeasurements& s = seed.runs[run].measurements;
            const CircuitMeasurements& m = chain.runs[run].measurements;
            ASSERT_EQ(chain.runs[run].status, SpiceRunStatus::Finished);
            EXPECT_EQ(chain.runs[run].traces.time(), seed.runs[run].time);
            EXPECT_EQ(m.tailStart, s.tailStart);
            EXPECT_EQ(m.tailEnd, s.tailEnd);
            const NodeMeasurement& out = *m.node("OUT");
            const auto same = [](double ours, double theirs) {
                EXPECT_NEAR(ours, theirs, 1e-9 * std::abs(theirs));
            };
            same(out.mean, s.outputVoltage);
            same(out.peakToPeak, s.peakToPeak);
            same(out.rippleRms, s.rippleRms);
            same(out.swingAmplitude, s.swingAmplitude);
            same(out.highest, s.highestOutputVoltage);
            same(m.element("LCH")->currentMean, s.meanChokeCurrent);
            same(m.element("LCH")->currentPeak, s.highestChokeCurrent);
            for (std::size_t anode = 0; anode < 2; ++anode) {
                same(m.anodes[anode].peak, s.valves[anode].peak);
                same(m.anodes[anode].rms, s.valves[anode].rms);
            }
            same(std::max(m.anodes[0].surge, m.anodes[1].surge), s.switchOnSurge);
        }
    }
}

TEST(SimulateCircuit, RefusesWhatCannotRunWithoutRunning) {
    const int loadsBefore = SpiceEngine::instance().loadCount();
    SupplyCircuit broken = capacitorInputChain();
    broken.chain[2].node = "B1";
    CircuitSimulation simulation = simulateCircuit(broken, CircuitSimulationOptions{});
    EXPECT_EQ(simulation.problems,
              (std::vector<SupplyProblem>{{SupplyProblemKind::ShuntOffChain, "C2"}}));
    EXPECT_TRUE(simulation.runs.empty());

    CircuitSimulationOptions shortRun;
    shortRun.stopTime = 0.05;  // under five mains periods
    simulation = simulateCircuit(capacitorInputChain(), shortRun);
    EXPECT_EQ(simulation.problems,
              (std::vector<SupplyProblem>{{SupplyProblemKind::RunStopTime, ""}}));
    CircuitSimulationOptions noFrequency;
    noFrequency.harmonicFrequency = 0.0;
    simulation = simulateCircuit(capacitorInputChain(), noFrequency);
    EXPECT_EQ(simulation.problems,
              (std::vector<SupplyProblem>{{SupplyProblemKind::RunHarmonicFrequency, ""}}));
    EXPECT_EQ(SpiceEngine::instance().loadCount(), loadsBefore);
}

}  // namespace
}  // namespace kivet
