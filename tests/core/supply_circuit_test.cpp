// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_circuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "simulation/supply_measurements.h"
#include "simulation/supply_netlist.h"
#include "supply/circuit_dynamics.h"
#include "supply/circuit_netlist.h"
#include "supply/seed_circuit.h"

namespace kivet {

// Checks a supply circuit at three stages: validation of the description, the netlist cards
// rendered from it, and the time constants of its filter chain. Most tests start from a fresh
// four-node circuit, change one or two values and compare exact problems, card text or node lists.
// The chain tests compare against closed-form results or the seed's own formula, so their
// tolerances are relative and tight. The printer gives GoogleTest readable output for a mismatched
// problem; it sits outside the unnamed namespace, in the problem type's namespace, so that
// argument-dependent lookup finds it.
void PrintTo(const SupplyProblem& problem, std::ostream* out) {
    *out << "{" << static_cast<int>(problem.kind) << ", \"" << problem.element << "\"}";
}

namespace {

// A capacitor-input chain with two R-C nodes after its L-C section.
SupplyCircuit fourNodeChain() {
    SupplyCircuit circuit;
    // Half-winding voltage first, then the mains frequency.
    circuit.mains = {350.0, 50.0};
    circuit.transformer.halfWinding.resistance = 60.0;
    circuit.rectifierNode = "B1";
    // Order matters: a series element's node is its far end and becomes the node the chain has
    // reached, and a shunt must sit on that node. L1 thus carries the chain from B1 to B2, where
    // C2 hangs.
    circuit.chain = {
        {ElementKind::ShuntCapacitor, "C1", "B1", 47e-6, 0.5},
        {ElementKind::SeriesInductor, "L1", "B2", 2.0, 80.0},
        {ElementKind::ShuntCapacitor, "C2", "B2", 100e-6, 0.0},
        {ElementKind::SeriesResistor, "R1", "B3", 1000.0, 0.0},
        {ElementKind::ShuntCapacitor, "C3", "B3", 22e-6, 0.0},
        {ElementKind::SeriesResistor, "R2", "B4", 4700.0, 0.0},
        {ElementKind::ShuntCapacitor, "C4", "B4", 10e-6, 0.0},
    };
    // The third field is the load current and the fifth an optional bleeder resistance, so only
    // DRIVER has a bleeder, of 47 kilohms.
    circuit.loads = {{"OUT", "B2", 0.1, 0.0, std::nullopt, std::nullopt},
                     {"SCREEN", "B3", 0.02, 0.0, std::nullopt, std::nullopt},
                     {"DRIVER", "B4", 0.005, 0.0, 47e3, std::nullopt}};
    return circuit;
}

// A series element starts at the node reached before it: L1 leaves B1, R1 leaves B2 and R2 leaves
// B3. The two lists differ in length because nodes count once while starts run parallel to the
// chain's elements.
TEST(SupplyCircuit, NodesAndStartsFollowTheChain) {
    const SupplyCircuit circuit = fourNodeChain();
    EXPECT_EQ(chainNodes(circuit), (std::vector<std::string>{"B1", "B2", "B3", "B4"}));
    EXPECT_EQ(elementStartNodes(circuit),
              (std::vector<std::string>{"", "B1", "", "B2", "", "B3", ""}));
    EXPECT_TRUE(validateSupply(circuit).empty());
}

// Each case must yield exactly one problem, so a spoil that would upset other parts of the circuit
// also adjusts those parts. A new case needs the same care.
TEST(SupplyCircuit, ValidationNamesEachFaultAndItsPart) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*spoil)(SupplyCircuit&);
        SupplyProblem expected;
    };
    const Case cases[] = {
        {"mains voltage",
         [](SupplyCircuit& c) { c.mains.halfWindingVoltage = 0.0; },
         {SupplyProblemKind::MainsVoltage, ""}},
        {"mains frequency",
         [](SupplyCircuit& c) { c.mains.frequency = NAN; },
         {SupplyProblemKind::MainsFrequency, ""}},
        {"winding",
         [](SupplyCircuit& c) { c.transformer.halfWinding.leakageInductance = -1.0; },
         {SupplyProblemKind::HalfWindingValues, ""}},
        {"rated current",
         [](SupplyCircuit& c) { c.transformer.ratedRmsCurrent = 0.0; },
         {SupplyProblemKind::TransformerRating, ""}},
        {"heater",
         [](SupplyCircuit& c) {
             c.transformer.heaters.push_back({"H1", 6.3, -1.0});
         },
         {SupplyProblemKind::HeaterValues, "H1"}},
        {"half wave",
         [](SupplyCircuit& c) { c.rectifier.arrangement = RectifierArrangement::HalfWave; },
         {SupplyProblemKind::ArrangementUnsupported, ""}},
        {"drop point",
         [](SupplyCircuit& c) {
             // The model kind is set along with its field, so the case does not depend on the
             // default kind.
             c.rectifier.model.kind = RectifierModelKind::ValveLaw;
             c.rectifier.model.dropCurrent = 0.0;
         },
         {SupplyProblemKind::RectifierDropPoint, ""}},
        {"diode",
         [](SupplyCircuit& c) {
             c.rectifier.model.kind = RectifierModelKind::Silicon;
             c.rectifier.model.emissionCoefficient = -1.0;
         },
         {SupplyProblemKind::RectifierDiode, ""}},
        {"anode resistance",
         [](SupplyCircuit& c) { c.rectifier.anodeResistance = -1.0; },
         {SupplyProblemKind::AnodeResistance, ""}},
        {"empty chain",
         [](SupplyCircuit& c) { c.chain.clear(), c.loads.clear(); },
         {SupplyProblemKind::EmptyChain, ""}},
        {"name of the wrong kind",
         [](SupplyCircuit& c) { c.chain[1].name = "R9"; },
         {SupplyProblemKind::ElementName, "R9"}},
        {"name the netlist keeps",
         [](SupplyCircuit& c) { c.chain[3].name = "RWA"; },
         {SupplyProblemKind::ElementName, "RWA"}},
        {"name a bridge's netlist keeps",
         [](SupplyCircuit& c) { c.chain[3].name = "RRC"; },
         {SupplyProblemKind::ElementName, "RRC"}},
        {"name with an underscore",
         [](SupplyCircuit& c) { c.chain[0].name = "C1_ESR"; },
         {SupplyProblemKind::ElementName, "C1_ESR"}},
        {"same name in another case",
         [](SupplyCircuit& c) { c.chain[2].name = "c1"; },
         {SupplyProblemKind::DuplicateName, "c1"}},
        {"reserved node",
         [](SupplyCircuit& c) {
             // The rectifier's node and the first capacitor's node change together, or C1 would be
             // off the chain as well. Their differing case shows that node names match regardless
             // of case, and the problem reports the rectifier node's spelling.
             c.rectifierNode = "wa";
             c.chain[0].node = "WA";
         },
         {SupplyProblemKind::NodeName, "wa"}},
        {"node a bridge's netlist keeps",
         [](SupplyCircuit& c) {
             c.rectifierNode = "wm";
             c.chain[0].node = "WM";
         },
         {SupplyProblemKind::NodeName, "wm"}},
        {"node passed before",
         [](SupplyCircuit& c) {
             // R2 now ends on a node the chain has already passed. C4 and the DRIVER load move
             // with it, since a reference left on B4 would name a node that no longer exists and
             // add a second problem.
             c.chain[5].node = "b2";
             c.chain[6].node = "b2";
             c.loads[2].node = "B2";
         },
         {SupplyProblemKind::NodeReused, "b2"}},
        {"shunt elsewhere",
         [](SupplyCircuit& c) { c.chain[2].node = "B1"; },
         {SupplyProblemKind::ShuntOffChain, "C2"}},
        {"negative resistor",
         [](SupplyCircuit& c) { c.chain[3].value = -1.0; },
         {SupplyProblemKind::ElementValue, "R1"}},
        {"zero capacitor",
         [](SupplyCircuit& c) { c.chain[4].value = 0.0; },
         {SupplyProblemKind::ElementValue, "C3"}},
        {"ESR",
         [](SupplyCircuit& c) { c.chain[0].resistance = INFINITY; },
         {SupplyProblemKind::ElementResistance, "C1"}},
        {"load off the chain",
         [](SupplyCircuit& c) { c.loads[1].node = "B7"; },
         {SupplyProblemKind::LoadNode, "SCREEN"}},
        {"bleeder",
         [](SupplyCircuit& c) { c.loads[2].bleeder = 0.0; },
         {SupplyProblemKind::LoadValues, "DRIVER"}},
        {"two loads of one name",
         [](SupplyCircuit& c) { c.loads[1].name = "out"; },
         {SupplyProblemKind::DuplicateName, "out"}},
        {"a choke into the loads alone",
         [](SupplyCircuit& c) {
             // Keeps only C1 and L1, so the choke ends at B2 with no capacitor there. The loads
             // are replaced because B3 and B4 are gone, and the one that remains draws current
             // without a bleeder.
             c.chain.resize(2);
             c.loads = {{"OUT", "B2", 0.1, 0.0, std::nullopt, std::nullopt}};
         },
         {SupplyProblemKind::InductorIntoLoad, "L1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyCircuit circuit = fourNodeChain();
        c.spoil(circuit);
        // Comparing whole vectors catches a missing problem, a wrong part name and any extra
        // problem alike.
        EXPECT_EQ(validateSupply(circuit), std::vector<SupplyProblem>{c.expected});
    }
    // A choke's end that a bleeder, or no load at all, holds is no fault.
    for (const std::optional<double> bleeder :
         {std::optional<double>{47e3}, std::optional<double>{}}) {
        SupplyCircuit choke = fourNodeChain();
        choke.chain.resize(2);
        // With the bleeder present the load draws 0.1 A beside 47 kilohms; without it the current
        // is zero too, so nothing is drawn from the choke's end.
        choke.loads = {{"OUT", "B2", bleeder ? 0.1 : 0.0, 0.0, bleeder, std::nullopt}};
        EXPECT_TRUE(validateSupply(choke).empty());
    }
    // A zero resistor is a short, not a fault.
    SupplyCircuit shorted = fourNodeChain();
    shorted.chain[3].value = 0.0;
    EXPECT_TRUE(validateSupply(shorted).empty());
}

TEST(CircuitNetlist, ElementsWithResistancesAndLoadsGetCardsOfTheirOwn) {
    SupplyCircuit circuit = fourNodeChain();
    // At zero ohms R2 is rendered as a 0 V source, VR2, instead of a resistor card, which also
    // changes how its current is named below.
    circuit.chain[5].value = 0.0;
    const CircuitNetlist netlist =
        buildCircuitNetlist(circuit, SupplyRunRequest{SupplyRunKind::Harmonic, 12.0, 1.0});
    const std::vector<std::string> lines = renderNetlist(netlist);
    // Matches whole lines, so node order, letter case and number formatting are all part of the
    // expectation.
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("RWA wa ra 60"));
    // A 0 V source in series leaves the circuit unchanged and serves as an ammeter: its branch
    // current is the anode current saved as i(via).
    EXPECT_TRUE(has("VIA ra aa 0"));
    EXPECT_TRUE(has("DA aa b1 VALVE"));
    // C1 has a series resistance of 0.5 ohm, so it takes two cards joined at the inner node
    // c1_esr. L1 is split the same way at l1_dcr for its 80 ohms.
    EXPECT_TRUE(has("RC1_ESR b1 c1_esr 0.5"));
    EXPECT_TRUE(has("C1 c1_esr 0 4.7e-05 IC=0"));
    EXPECT_TRUE(has("L1 b1 l1_dcr 2 IC=0"));
    EXPECT_TRUE(has("RL1_DCR l1_dcr b2 80"));
    EXPECT_TRUE(has("R1 b2 b3 1000"));
    EXPECT_TRUE(has("VR2 b3 b4 0"));
    // In SPICE order the arguments are offset, amplitude, frequency, delay, damping and phase. The
    // load's 0.02 A is the offset, 12 comes from the run request, and a phase of 90 degrees turns
    // the sine into a cosine.
    EXPECT_TRUE(has("ISCREEN b3 0 SIN(0.02 0 12 0 0 90)"));
    EXPECT_TRUE(has("RDRIVER_BLEED b4 0 47000"));
    EXPECT_TRUE(
        has(".save v(b1) v(b2) v(b3) v(b4) v(aa) i(via) v(ab) i(vib) @c1[i] i(l1) @c2[i] "
            "@r1[i] @c3[i] i(vr2) @c4[i]"));
    // Inductors and voltage sources have a branch current of their own in the simulator, while a
    // capacitor's current is read as a device parameter. The zeroed R2 therefore follows the
    // source form.
    EXPECT_EQ(vectorName(elementCurrent(circuit.chain[1])), "l1#branch");
    EXPECT_EQ(vectorName(elementCurrent(circuit.chain[5])), "vr2#branch");
    EXPECT_EQ(vectorName(elementCurrent(circuit.chain[0])), "@c1[i]");
    EXPECT_EQ(vectorName(nodeVoltage("B3")), "b3");
    // The no-load run keeps the bleeder and drops the loads' sources.
    const std::vector<std::string> noLoad =
        renderNetlist(buildCircuitNetlist(circuit, SupplyRunRequest{SupplyRunKind::NoLoad}));
    EXPECT_EQ(std::count_if(noLoad.begin(), noLoad.end(),
                            [](const std::string& line) { return line.starts_with("I"); }),
              0);
    EXPECT_NE(std::find(noLoad.begin(), noLoad.end(), "RDRIVER_BLEED b4 0 47000"), noLoad.end());
}

// Two separate calculations must agree: the seed's filter formula, and the slowest mode found from
// the general circuit built from the same record.
TEST(ChainModes, TheSeedsSectionHasTheSeedsTimeConstant) {
    struct Case {
        const char* name;
        float resistance, inductance, capacitance;
    };
    // With 1 H and 100 microfarads, a series circuit is critically damped at 2 * sqrt(L / C) = 200
    // ohms. So 2000 ohms is far above it, and 199 ohms lies just below, where the two roots nearly
    // meet.
    const Case cases[] = {
        {"default, ringing", 150.0f, 7.0f, 1600e-6f},
        {"overdamped", 2000.0f, 1.0f, 100e-6f},
        {"nearly critical", 199.0f, 1.0f, 100e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        record.resistance = c.resistance;
        record.inductance = c.inductance;
        record.capacitance = c.capacitance;
        const double expected = filterTimeConstant(record);
        EXPECT_NEAR(slowestTimeConstant(seedCircuit(record, {}, {})), expected, 1e-9 * expected);
        // The same resistance as the half-winding's, in the source's path, changes nothing.
        SupplyCircuit inPath = seedCircuit(record, {}, {});
        inPath.transformer.halfWinding.resistance = c.resistance;
        // The seed's series resistor comes first in the chain; zeroing it keeps the moved
        // resistance from counting twice.
        inPath.chain[0].value = 0.0;
        EXPECT_NEAR(slowestTimeConstant(inPath), expected, 1e-9 * expected);
    }
}

TEST(ChainModes, AChainOfSectionsIsSlowerThanItsSlowestSection) {
    // Each R-C section alone decays with its own RC; coupled, the chain's slowest mode is slower
    // than any of them, which a rule judging one section would miss.
    SupplyCircuit circuit;
    // The half-winding's resistance feeds C1 and so forms the first R-C section, equal to the
    // R1-C2 section after it.
    circuit.transformer.halfWinding.resistance = 1000.0;
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "K", 10e-6, 0.0},
                     {ElementKind::SeriesResistor, "R1", "B2", 1000.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 10e-6, 0.0}};
    // Two equal R-C sections in a ladder: rates (3 -+ sqrt 5) / 2 over RC.
    const double rc = 1000.0 * 10e-6;
    // The slower rate is about 0.382 / RC, so with RC = 10 ms the time constant is about 26.18 ms,
    // well over either section's 10 ms.
    EXPECT_NEAR(slowestTimeConstant(circuit), rc * 2.0 / (3.0 - std::sqrt(5.0)), 1e-9 * rc);
    // Nothing to damp a loop: the mode never decays.
    SupplyCircuit lossless;
    lossless.chain = {{ElementKind::SeriesInductor, "L1", "B1", 1.0, 0.0},
                      {ElementKind::ShuntCapacitor, "C1", "B1", 1e-6, 0.0}};
    // The modes lie at +-1000i rad/s with no real part. The comparison is exact, so rounding must
    // not leave a large but finite time constant.
    EXPECT_EQ(slowestTimeConstant(lossless), std::numeric_limits<double>::infinity());
}

TEST(ChainModes, EigenvaluesOfKnownMatrices) {
    // A companion matrix of (s + 1)(s + 2)(s^2 + 2s + 5): roots -1, -2, -1 +- 2i.
    const std::vector<double> companion = {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -10, -19, -13, -5};
    // The matrix is passed flat, row by row, with its order. Its last row holds the negated
    // coefficients of s^4 + 5s^3 + 13s^2 + 19s + 10, lowest power first.
    std::vector<std::complex<double>> values = eigenvalues(companion, 4);
    ASSERT_EQ(values.size(), 4u);
    const std::complex<double> expected[] = {{-1, 0}, {-2, 0}, {-1, 2}, {-1, -2}};
    for (const std::complex<double>& e : expected) {
        // The order of the returned values is not assumed: each expected root looks for its
        // nearest value. The roots are far apart, so one value cannot satisfy two of them.
        double nearest = INFINITY;
        for (const std::complex<double>& v : values) {
            nearest = std::min(nearest, std::abs(v - e));
        }
        EXPECT_LT(nearest, 1e-9) << e;
    }
    // A rotation: the unshifted iteration would never converge.
    values = eigenvalues({0, -3, 3, 0}, 2);
    ASSERT_EQ(values.size(), 2u);
    // The pair is +-3i and either may come first, hence the magnitude.
    EXPECT_NEAR(std::abs(values[0].imag()), 3.0, 1e-12);
    EXPECT_NEAR(values[0].real(), 0.0, 1e-12);
}

}  // namespace
}  // namespace kivet
