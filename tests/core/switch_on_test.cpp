// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/switch_on.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/circuit_netlist.h"
#include "supply_test_chains.h"

namespace kivet {

// Tests how a supply is switched on, cold and after a short break in the mains. The entered times
// are checked first, then turned into event times: the crest at which the mains returns, and the
// start of each load. A drive built from such times changes single cards of the netlist, and the
// state of the storing cards is read back from traces filled in by hand. The last tests take the
// estimate made from the circuit analysis and fold its stresses into a common list. PrintTo sits
// in the named namespace because GoogleTest finds it there by argument-dependent lookup; in the
// unnamed one it would serve this file only.
void PrintTo(const SwitchOnProblem& problem, std::ostream* out) {
    *out << "{" << static_cast<int>(problem.kind) << ", \"" << problem.where << "\"}";
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Serves as bad input, as the start of a falling comparison and as the expected surge where no
// resistance limits it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// An empty expected list means the times are accepted. The list is compared whole, so both the
// order and the number of problems matter.
struct TimesCase {
    const char* name;
    SwitchOnTimes times;
    RectifierModelKind model;
    std::vector<SwitchOnProblem> expected;
};

// Without a loads map every load follows the amplifier's warm-up. The 15 s settle limit counts
// towards the length of a run, so a new case with long warm-ups can fail on that alone.
SwitchOnTimes timesWith(double rectifier, double amplifier, double off,
                        std::map<std::string, double> loads = {}, double settle = 15.0) {
    SwitchOnTimes times;
    times.rectifierWarmup = rectifier;
    times.amplifierWarmup = amplifier;
    times.offTime = off;
    times.loadWarmups = std::move(loads);
    times.settleLimit = settle;
    return times;
}

TEST(SwitchOnTest, TimesAreCheckedBeforeAnythingRuns) {
    using K = SwitchOnProblemKind;
    const RectifierModelKind valve = RectifierModelKind::ValveLaw;
    // A time outside its own range is expected without RunTooLong beside it, even when it is
    // infinite. The 40 s case passes the single checks; 40 s is under the 50 s span, but with the
    // settle limit it comes to 40 + 15 = 55 s. An empty name in a LoadWarmup problem means the
    // amplifier's common warm-up, a filled one that load's own entry.
    const std::vector<TimesCase> cases = {
        {"a directly heated valve and a late load", timesWith(3, 20, 4), valve, {}},
        {"a hot silicon rectifier", timesWith(0, 20, 4), RectifierModelKind::Silicon, {}},
        {"warm-up negative", timesWith(-1, 20, 4), valve, {{K::RectifierWarmup, {}}}},
        {"warm-up not a number", timesWith(kNaN, 20, 4), valve, {{K::RectifierWarmup, {}}}},
        {"warm-up infinite", timesWith(kInf, 20, 4), valve, {{K::RectifierWarmup, {}}}},
        {"warm-up beyond any valve's",
         timesWith(kLongestWarmup + 1, 1, 4),
         valve,
         {{K::RectifierWarmup, {}}}},
        {"a diode warming up",
         timesWith(3, 20, 4),
         RectifierModelKind::Ideal,
         {{K::WarmupNeedsValveLaw, {}}}},
        {"amplifier warm-up negative", timesWith(3, -0.5, 4), valve, {{K::LoadWarmup, {}}}},
        {"one load's warm-up not a number",
         timesWith(3, 20, 4, {{"PRE", kNaN}}),
         valve,
         {{K::LoadWarmup, "PRE"}}},
        {"a load the supply does not have",
         timesWith(3, 20, 4, {{"POWER", 1.0}}),
         valve,
         {{K::UnknownLoad, "POWER"}}},
        {"no off time", timesWith(3, 20, 0), valve, {{K::OffTime, {}}}},
        {"off time negative", timesWith(3, 20, -2), valve, {{K::OffTime, {}}}},
        {"off time not a number", timesWith(3, 20, kNaN), valve, {{K::OffTime, {}}}},
        {"off longer than a hot re-start",
         timesWith(3, 20, kLongestOffTime + 1),
         valve,
         {{K::OffTime, {}}}},
        {"no settling time", timesWith(3, 20, 4, {}, 0.0), valve, {{K::SettleLimit, {}}}},
        // At 50 Hz a run may span 50 s of its largest steps.
        {"a cold start longer than a run may be",
         timesWith(3, 40, 4),
         valve,
         {{K::RunTooLong, {}}}},
        {"all at once",
         timesWith(-1, kInf, kInf, {{"OUT", -1.0}}),
         valve,
         {{K::RectifierWarmup, {}}, {K::LoadWarmup, {}}, {K::LoadWarmup, "OUT"}, {K::OffTime, {}}}},
    };
    for (const TimesCase& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyCircuit circuit = capacitorInputTwoNodes();
        // The model is set for each case because the same 3 s warm-up is accepted for the valve
        // law and refused for a diode.
        circuit.rectifier.model.kind = c.model;
        EXPECT_EQ(checkSwitchOnTimes(circuit, c.times), c.expected);
    }
}

// A crest of the sine lies a quarter period after each whole period. At 50 Hz that is 0.005 s plus
// multiples of 0.02 s, so an off time of 3.0 gives 3.005; at 60 Hz an off time of 0.5 gives 0.5 +
// 1/240 = 0.50417.
TEST(SwitchOnTest, TheMainsReturnsAtTheFirstCrestAfterTheOffTime) {
    for (const double frequency : {50.0, 60.0}) {
        for (const double off : {0.5, 3.0, 3.005, 7.3}) {
            SupplyCircuit circuit = capacitorInputTwoNodes();
            circuit.mains.frequency = frequency;
            const double back = mainsReturnTime(circuit, off);
            // At 50 Hz the off time 3.005 is itself a crest, and rounding may put the result a
            // hair before it.
            EXPECT_GE(back, off - 1e-12);
            // Strictly less than one period, so a crest that falls on the off time must not be
            // skipped for the next one.
            EXPECT_LT(back - off, 1.0 / frequency);
            // Asking for +1 rules out the trough, where the sine is as steep in neither direction
            // but stands at -1.
            EXPECT_NEAR(std::sin(2.0 * std::numbers::pi * frequency * back), 1.0, 1e-9);
        }
    }
}

TEST(SwitchOnTest, LoadsStartAtTheirOwnWarmupOrTheAmplifiers) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    // PRE has its own 12 s; OUT is not named and falls back to the amplifier's 20 s.
    const SwitchOnTimes times = timesWith(4, 20, 3, {{"PRE", 12.0}});
    EXPECT_EQ(loadStarts(circuit, times),
              (std::map<std::string, double>{{"OUT", 20.0}, {"PRE", 12.0}}));
    EXPECT_EQ(firstLoadStart(circuit, times), 12.0);
    // The latest of the rectifier's 4 s and the loads' 12 s and 20 s. In the next check the
    // rectifier's 25 s comes after both loads and decides instead.
    EXPECT_EQ(lastColdEvent(circuit, times), 20.0);
    EXPECT_EQ(lastColdEvent(circuit, timesWith(25, 20, 3)), 25.0);
}

// Returns the first card of that element, or null, which the tests also use to show that a card is
// absent. The pointer leads into the netlist's own vector, so the netlist must outlive it and must
// not be a temporary.
const NetlistCard* cardNamed(const CircuitNetlist& netlist, const std::string& element) {
    const auto found = std::find_if(netlist.cards.begin(), netlist.cards.end(),
                                    [&](const NetlistCard& c) { return c.element == element; });
    return found == netlist.cards.end() ? nullptr : &*found;
}

// What each part of a drive puts into the netlist, and that a drive of nothing is the plain run's.
TEST(SwitchOnTest, TheDriveWarmsTheValveStartsTheLoadsAndGatesTheMains) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const SupplyRunRequest request{SupplyRunKind::Quiescent, 10.0, 20.0};
    const CircuitNetlist plain = buildCircuitNetlist(circuit, request);
    EXPECT_EQ(renderNetlist(buildCircuitNetlist(circuit, request, SwitchOnDrive{})),
              renderNetlist(plain));

    SwitchOnDrive cold;
    cold.rectifierWarmup = 2.5;
    // The largest step is 1/50/400 s = 0.00005 s, so the 0.14 A of OUT is reached at 8.00005 s.
    cold.loadStart = {{"OUT", 8.0}};
    const CircuitNetlist warming = buildCircuitNetlist(circuit, request, cold);
    ASSERT_NE(cardNamed(warming, "VEM"), nullptr);
    // The ramp runs from 0 to 1 over the 2.5 s warm-up. Both anode expressions carry it as a
    // factor, so the valve conducts nothing at first and follows its full law from 2.5 s on.
    EXPECT_EQ(cardNamed(warming, "VEM")->value, "PWL(0 0 2.5 1)");
    for (const char* anode : {"BA", "BB"}) {
        ASSERT_NE(cardNamed(warming, anode), nullptr);
        EXPECT_NE(cardNamed(warming, anode)->value.find("*v(em)*"), std::string::npos);
        EXPECT_EQ(cardNamed(plain, anode)->value.find("v(em)"), std::string::npos);
    }
    // OUT rises over one largest step from 8 s; PRE, not named, draws from the start.
    EXPECT_EQ(cardNamed(warming, "IOUT")->value, "PWL(0 0 8 0 8.00005 0.14)");
    EXPECT_EQ(cardNamed(warming, "IPRE")->value, cardNamed(plain, "IPRE")->value);

    SwitchOnDrive hot;
    hot.mainsReturn = 3.005;
    hot.hotLoadResistance = {{"OUT", 2500.0}};
    // C2 and C3 are left out and R1 is put in on purpose, to show what happens to a storing card
    // without an entry and to an entry without a storing card.
    hot.initialConditions = {{"C1", 410.0}, {"L1", 0.12}, {"R1", 5.0}};
    const CircuitNetlist restart = buildCircuitNetlist(circuit, request, hot);
    // This drive sets no rectifier warm-up, so the ramp source must not appear.
    EXPECT_EQ(cardNamed(restart, "VEM"), nullptr);
    EXPECT_EQ(cardNamed(restart, "VWA"), nullptr);
    ASSERT_NE(cardNamed(restart, "VMG"), nullptr);
    // The gate opens over one largest step, from 3.005 to 3.00505 s. The end goes through
    // spiceNumber so that the expected text has the same digits as the card.
    EXPECT_EQ(cardNamed(restart, "VMG")->value,
              "PWL(0 0 3.005 0 " + spiceNumber(3.005 + 1.0 / 50.0 / 400.0) + " 1)");
    ASSERT_NE(cardNamed(restart, "BWA"), nullptr);
    // A search from position 0 that must return 0 is a test for the start of the text: the gate
    // multiplies the whole winding voltage.
    EXPECT_EQ(cardNamed(restart, "BWA")->value.rfind("V=v(mg)*", 0), 0u);
    // The hot load is a resistor in place of the current source, so its current follows the node
    // voltage down instead of staying at 0.14 A.
    EXPECT_EQ(cardNamed(restart, "IOUT"), nullptr);
    ASSERT_NE(cardNamed(restart, "ROUT_HOT"), nullptr);
    EXPECT_EQ(cardNamed(restart, "ROUT_HOT")->value, "2500");
    EXPECT_EQ(cardNamed(restart, "C1")->initialCondition, 410.0);
    EXPECT_EQ(cardNamed(restart, "L1")->initialCondition, 0.12);
    // A storing card that the map does not name still gets a condition, and it is zero.
    EXPECT_EQ(cardNamed(restart, "C2")->initialCondition, 0.0);
    // A resistor holds no state: the condition is not written onto it.
    EXPECT_FALSE(cardNamed(restart, "R1")->initialCondition.has_value());
}

// The state of every capacitor and inductor, the winding's damping network and leakage
// included, from a run's vectors at one sample.
TEST(SwitchOnTest, StateIsEveryStoringCardsValueAtTheSample) {
    SupplyCircuit circuit = capacitorInputTwoNodes();
    // Without leakage there would be no LWA and LWB cards to read a state from.
    circuit.transformer.halfWinding.leakageInductance = 0.01;
    const CircuitNetlist netlist =
        buildCircuitNetlist(circuit, {SupplyRunKind::Quiescent, 10.0, 20.0});
    const std::vector<SavedVector> vectors = stateVectors(netlist);
    CircuitTraces traces;
    traces.names.emplace_back("time");
    // Sample 0 is zero in every vector, so reading the wrong sample cannot give the expected
    // values.
    traces.values.push_back({0.0, 1.0});
    double value = 1.0;
    for (const SavedVector& vector : vectors) {
        traces.names.push_back(vectorName(vector));
        traces.values.push_back({0.0, value});
        value *= 2.0;  // every sum and difference of them distinct
    }
    const auto at = [&traces](const std::string& name) { return traces.find(name)->at(1); };
    const std::map<std::string, double> state = stateAt(netlist, traces, 1);
    // C1 and C2 have an ESR, so their own voltage is at the inner node behind it; C3 has none and
    // is read at B3 itself. An inductor's state is its branch current. The damping capacitors have
    // neither end at ground, so theirs is a difference of two nodes. Comparing the whole map also
    // shows that no other card gets a state.
    const std::map<std::string, double> expected = {
        {"C1", at("c1_esr")},         {"C2", at("c2_esr")},         {"C3", at("b3")},
        {"L1", at("l1#branch")},      {"LWA", at("lwa#branch")},    {"LWB", at("lwb#branch")},
        {"CDA", at("da") - at("la")}, {"CDB", at("db") - at("lb")},
    };
    EXPECT_EQ(state, expected);

    // A vector the run lacks leaves its card out rather than at zero.
    const auto c2 = std::find(traces.names.begin(), traces.names.end(), "c2_esr");
    // Guards the write through the iterator below. The name is replaced, not erased, because names
    // and values are matched by position.
    ASSERT_NE(c2, traces.names.end());
    *c2 = "missing";
    EXPECT_EQ(stateAt(netlist, traces, 1).count("C2"), 0u);
    EXPECT_EQ(stateAt(netlist, traces, 1).count("C1"), 1u);
}

// The estimate's surge bound grows as the capacitor runs down, and nothing but the valve bounds
// it where the path has no resistance.
TEST(SwitchOnTest, EstimateBoundsTheSurgeByTheSourceResistance) {
    SupplyCircuit circuit = capacitorInputTwoNodes();
    const SupplyAnalysis analysis = analyseSupply(circuit);
    const double crest = std::sqrt(2.0) * circuit.mains.halfWindingVoltage;
    // The two start values let the first off time pass; after that the remaining voltage must fall
    // and the bound must rise strictly.
    double previous = 0.0;
    double remaining = kInf;
    for (const double off : {0.2, 1.0, 5.0}) {
        const SwitchOnEstimate estimate =
            estimateSwitchOn(circuit, analysis, timesWith(3, 20, off));
        EXPECT_LT(estimate.remainingVoltage, remaining);
        EXPECT_GE(estimate.remainingVoltage, 0.0);
        remaining = estimate.remainingVoltage;
        ASSERT_EQ(estimate.restartSurgeBound.size(), 2u);
        const double bound = estimate.restartSurgeBound.at("A");
        EXPECT_EQ(bound, estimate.restartSurgeBound.at("B"));
        // The crest is 1.414 * 360 = 509 V and the 70 ohm are the half winding's resistance. A
        // fully discharged capacitor would give 509 / 70 = 7.3 A, the most this bound can reach
        // here.
        EXPECT_DOUBLE_EQ(bound, (crest - remaining) / 70.0);
        EXPECT_GT(bound, previous);
        previous = bound;
        // Every capacitor charges below the crest before the load, and no lower than the last
        // node's bleeder and resistor let it.
        for (const auto& [name, voltage] : estimate.coldCapacitorVoltage) {
            EXPECT_LE(voltage, crest) << name;
            // The lowest is C3, where the 47 kohm bleeder and the 2200 ohm of R1 leave 47 / 49.2 =
            // 0.955 of the voltage at B2.
            EXPECT_GT(voltage, 0.9 * crest) << name;
        }
    }

    // As stresses: every capacitor's cold-start voltage and every anode's surge.
    const SwitchOnEstimate estimate = estimateSwitchOn(circuit, analysis, timesWith(3, 20, 1));
    std::vector<StressValue> stresses;
    foldSwitchOnStresses(switchOnStresses(estimate), stresses);
    std::vector<StressKey> keys;
    keys.reserve(stresses.size());
    for (const StressValue& s : stresses) {
        keys.push_back(s.key);
    }
    // The estimate gives no restart capacitor voltage, so that kind is absent from the keys.
    EXPECT_EQ(keys, (std::vector<StressKey>{{StressKind::ColdStartCapacitorVoltage, "C1"},
                                            {StressKind::ColdStartCapacitorVoltage, "C2"},
                                            {StressKind::ColdStartCapacitorVoltage, "C3"},
                                            {StressKind::RestartAnodeSurge, "A"},
                                            {StressKind::RestartAnodeSurge, "B"}}));

    // Removing the winding resistance and the valve law leaves a source resistance of zero, which
    // the assertion below makes sure of before the bound is judged.
    circuit.transformer.halfWinding.resistance.reset();
    circuit.rectifier.model.kind = RectifierModelKind::Silicon;
    const SupplyAnalysis silicon = analyseSupply(circuit);
    ASSERT_TRUE(silicon.problems.empty());
    ASSERT_EQ(silicon.rectifier.sourceResistance, 0.0);
    // The warm-up is 0 here because a rectifier without the valve law may not have one.
    const SwitchOnEstimate unbounded = estimateSwitchOn(circuit, silicon, timesWith(0, 20, 1));
    EXPECT_EQ(unbounded.restartSurgeBound.at("A"), kInf);

    // With a mains frequency that is no number the estimate stays empty instead of carrying NaN
    // on.
    circuit.mains.frequency = kNaN;
    EXPECT_TRUE(estimateSwitchOn(circuit, analyseSupply(circuit), timesWith(0, 20, 1))
                    .coldCapacitorVoltage.empty());
}

TEST(SwitchOnTest, FoldingAddsOwnKindsAndKeepsTheLargerOfOneKey) {
    // C1 stands here under another kind, so its 500 V must survive beside the cold-start 505 V. C2
    // stands under the same kind with 480 V, which must win over the 470 V folded in.
    std::vector<StressValue> stresses = {{{StressKind::CapacitorVoltage, "C1"}, 500.0},
                                         {{StressKind::ColdStartCapacitorVoltage, "C2"}, 480.0}};
    SwitchOnStresses switchOn;
    switchOn.coldStartCapacitorVoltage = {{"C1", 505.0}, {"C2", 470.0}};
    switchOn.restartCapacitorVoltage = {{"C1", 420.0}};
    switchOn.restartAnodeSurge = {{"A", 3.2}, {"B", 2.1}};
    foldSwitchOnStresses(switchOn, stresses);
    std::map<StressKey, double> byKey;
    for (const StressValue& s : stresses) {
        // emplace reports false for a key already present, which catches a fold that appends a
        // second value instead of merging.
        EXPECT_TRUE(byKey.emplace(s.key, s.value).second) << "one value per key";
    }
    const std::map<StressKey, double> expected = {
        {{StressKind::CapacitorVoltage, "C1"}, 500.0},
        {{StressKind::ColdStartCapacitorVoltage, "C1"}, 505.0},
        {{StressKind::ColdStartCapacitorVoltage, "C2"}, 480.0},
        {{StressKind::RestartCapacitorVoltage, "C1"}, 420.0},
        {{StressKind::RestartAnodeSurge, "A"}, 3.2},
        {{StressKind::RestartAnodeSurge, "B"}, 2.1},
    };
    EXPECT_EQ(byKey, expected);
    // Judged as every other stress is, by its key.
    SupplyLimits limits;
    // The folded surge of 3.2 A is above this rating of 2.5 A.
    limits.ratings[{StressKind::RestartAnodeSurge, "A"}] = 2.5;
    EXPECT_EQ(judgeStress(byKey.at({StressKind::RestartAnodeSurge, "A"}),
                          ratingOf(limits, {StressKind::RestartAnodeSurge, "A"})),
              LimitVerdict::Exceeded);
}

}  // namespace
}  // namespace kivet
