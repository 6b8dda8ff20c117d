// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_tolerances.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "supply_test_chains.h"

namespace kivet {
namespace {

// Choke input, ideal diode, loads of fixed current and no bleeder: every node's DC is the
// rectified sine's average less R times what flows, linear in the mains and in each resistor
// and untouched by L and C, so a symmetric draw leaves its mean at the nominal value.
SupplyCircuit linearChain() {
    SupplyCircuit circuit;
    circuit.mains = {400.0, 50.0};
    circuit.transformer.halfWinding.resistance = 60.0;
    circuit.chain = {{ElementKind::SeriesInductor, "L1", "B1", 20.0, 90.0},
                     {ElementKind::ShuntCapacitor, "C1", "B1", 50e-6, 0.2},
                     {ElementKind::SeriesResistor, "R1", "B2", 1500.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C2", "B2", 22e-6, 0.0},
                     {ElementKind::SeriesResistor, "R2", "B3", 10e3, 0.0},
                     {ElementKind::ShuntCapacitor, "C3", "B3", 10e-6, 0.0}};
    // R1 carries the B2 and B3 loads, 0.012 A, and so drops 1500 * 0.012 = 18 V. R2 carries only
    // the B3 load and drops 10000 * 0.002 = 20 V. These fixed currents keep each drop proportional
    // to its resistor.
    circuit.loads = {{"OUT", "B1", 0.15, 0.0, std::nullopt, std::nullopt},
                     {"DRV", "B2", 0.01, 0.0, std::nullopt, std::nullopt},
                     {"PRE", "B3", 0.002, 0.0, std::nullopt, std::nullopt}};
    return circuit;
}

ToleranceTable zeroTolerances() {
    ToleranceTable table;
    // Each pair is the minus and the plus side in per cent. An empty table is no substitute for
    // this one, because its defaults do spread the samples, as the yield test relies on.
    table.defaults = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
    return table;
}

// A vector holding a NaN never equals itself under ==. Comparing bit patterns lets NaN entries
// match and still catches a difference in the last place.
std::vector<std::uint64_t> bitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> out;
    out.reserve(values.size());
    for (const double v : values) {
        out.push_back(std::bit_cast<std::uint64_t>(v));
    }
    return out;
}

// With nothing to vary, every sample has to reproduce the nominal analysis exactly. This shows
// that neither the sampling step nor the workers disturb a value. Fifty samples do not divide
// evenly among three workers, so an unequal share is covered too.
TEST(MonteCarlo, WithEveryToleranceZeroEachSampleIsTheNominalAnalysis) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    MonteCarloOptions options;
    options.samples = 50;
    options.workers = 3;
    const MonteCarloResult result = runMonteCarlo(circuit, zeroTolerances(), {}, options);
    ASSERT_TRUE(result.problems.empty());
    EXPECT_EQ(result.computed, 50U);
    EXPECT_FALSE(result.cancelled);
    const SupplyAnalysis nominal = analyseSupply(circuit);
    ASSERT_EQ(result.nodes.size(), nominal.nodes.size());
    for (std::size_t n = 0; n < nominal.nodes.size(); ++n) {
        SCOPED_TRACE(nominal.nodes[n].node);
        // The expected column is the nominal figure repeated 50 times, so one comparison checks
        // both the number of samples and each value.
        EXPECT_EQ(bitsOf(result.nodes[n].dcVoltage),
                  bitsOf(std::vector<double>(50, nominal.nodes[n].dcVoltage)));
        EXPECT_EQ(bitsOf(result.nodes[n].rippleRms),
                  bitsOf(std::vector<double>(50, nominal.nodes[n].rippleRms)));
    }
    const std::vector<StressValue> stresses = listStresses(nominal.stresses);
    // The stress columns must come in the order listStresses gives for the nominal circuit, since
    // the two are paired by index.
    ASSERT_EQ(result.stresses.size(), stresses.size());
    for (std::size_t s = 0; s < stresses.size(); ++s) {
        EXPECT_EQ(result.stresses[s].key, stresses[s].key);
        EXPECT_EQ(bitsOf(result.stresses[s].values),
                  bitsOf(std::vector<double>(50, stresses[s].value)));
    }
    // With no rating or target given every computed sample meets them all.
    EXPECT_EQ(result.yield, 1.0);
}

// The mean of N independent draws lies within 4 standard errors of the expectation but for a
// chance of 6e-5; the seed is fixed, so the test is deterministic, and a bias in the draws of a
// fraction of a per cent of the tolerance would still show.
TEST(MonteCarlo, EachNodesMeanVoltageIsTheNominalWithinItsStandardError) {
    const SupplyCircuit circuit = linearChain();
    const SupplyAnalysis nominal = analyseSupply(circuit);
    ASSERT_EQ(nominal.status, EstimateStatus::Applies);
    MonteCarloOptions options;
    options.samples = 2000;
    options.seed = 20270102;
    ToleranceTable table;
    // Only B3 lies behind R2, so this override touches no other node. Five per cent of the 20 V
    // drop moves B3 by at most 1 V, little beside the spread from the mains.
    table.overrides["R2"] = {5.0, 5.0};
    const MonteCarloResult result = runMonteCarlo(circuit, table, {}, options);
    ASSERT_TRUE(result.problems.empty());
    ASSERT_EQ(result.computed, options.samples);
    for (std::size_t n = 0; n < result.nodes.size(); ++n) {
        SCOPED_TRACE(result.nodes[n].node);
        const std::vector<double>& v = result.nodes[n].dcVoltage;
        double sum = 0.0;
        for (const double x : v) {
            sum += x;
        }
        const double count = static_cast<double>(v.size());
        const double mean = sum / count;
        double square = 0.0;
        for (const double x : v) {
            square += (x - mean) * (x - mean);
        }
        // The divisor is count - 1 because the mean was estimated from the same samples.
        const double deviation = std::sqrt(square / (count - 1.0));
        // The mains' ±10 % alone spreads the DC by about 5.8 %: the draws really vary.
        EXPECT_GT(deviation, 0.03 * nominal.nodes[n].dcVoltage);
        // The standard error is the deviation over the root of the count. With 2000 samples and a
        // deviation of 5.8 %, it is about 0.13 %, so the mean has to lie within about 0.52 % of
        // the nominal voltage.
        EXPECT_LT(std::abs(mean - nominal.nodes[n].dcVoltage), 4.0 * deviation / std::sqrt(count));
    }
}

// A sample is determined by the seed and its index, not by the worker that happens to take it. Any
// random state shared between workers, or any result stored in order of completion, would break
// the equalities below.
TEST(MonteCarlo, TheSameSeedGivesTheSameRunOnOneOrFourWorkers) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    ToleranceTable table;
    table.capacitorTypes["C3"] = CapacitorType::Film;
    SupplyLimits limits;
    // The target makes the pass flags and the yield depend on the samples, so comparing them later
    // is not trivial.
    limits.nodeTargets["B3"] = 330.0;
    MonteCarloOptions options;
    options.samples = 200;
    options.seed = 77;
    options.workers = 1;
    const MonteCarloResult one = runMonteCarlo(circuit, table, limits, options);
    options.workers = 4;
    const MonteCarloResult four = runMonteCarlo(circuit, table, limits, options);
    ASSERT_EQ(one.nodes.size(), four.nodes.size());
    for (std::size_t n = 0; n < one.nodes.size(); ++n) {
        // The columns are compared without sorting, so sample i has to land in slot i whatever the
        // number of workers.
        EXPECT_EQ(bitsOf(one.nodes[n].dcVoltage), bitsOf(four.nodes[n].dcVoltage));
        EXPECT_EQ(bitsOf(one.nodes[n].rippleRms), bitsOf(four.nodes[n].rippleRms));
        EXPECT_EQ(one.nodes[n].dcHistogram.counts, four.nodes[n].dcHistogram.counts);
    }
    ASSERT_EQ(one.stresses.size(), four.stresses.size());
    for (std::size_t s = 0; s < one.stresses.size(); ++s) {
        EXPECT_EQ(bitsOf(one.stresses[s].values), bitsOf(four.stresses[s].values));
    }
    EXPECT_EQ(one.meetsLimits, four.meetsLimits);
    // A NaN would not equal itself here, so this also requires that both runs have a yield.
    EXPECT_EQ(one.yield, four.yield);
    // A different seed draws other parts.
    options.seed = 78;
    const MonteCarloResult other = runMonteCarlo(circuit, table, limits, options);
    // One differing sample is enough to satisfy this. It guards against a seed that is ignored,
    // which the checks above could not notice.
    EXPECT_NE(bitsOf(one.nodes[0].dcVoltage), bitsOf(other.nodes[0].dcVoltage));
}

// Calls sampleCircuit directly and runs no analysis, so the drawn values themselves are checked.
// The bounds are tested from both sides: no ratio may leave its tolerance, and the extremes must
// come close to its ends.
TEST(MonteCarlo, SamplesStayWithinTheirTolerancesAndSpanThem) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    ToleranceTable table;
    table.capacitorTypes["C3"] = CapacitorType::Film;
    // This tolerance is one-sided, 30 % down and nothing up, so the ratio for L1 must never rise
    // above 1. Swapped sides would show at once.
    table.overrides["L1"] = {30.0, 0.0};
    // These are the tolerances expected once the table is applied. C1 and R1 rely on the defaults,
    // C3 on its type, and L1 on its override.
    const struct {
        const char* element;
        double minus;
        double plus;
    } cases[] = {{"C1", 20.0, 20.0}, {"C3", 5.0, 5.0}, {"R1", 5.0, 5.0}, {"L1", 30.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // The element is looked up once in the nominal chain and its position is reused in each
        // sample, so sampling must keep the order of the chain.
        const auto nominal =
            std::find_if(circuit.chain.begin(), circuit.chain.end(),
                         [&](const ChainElement& e) { return e.name == c.element; });
        double lowest = std::numeric_limits<double>::infinity();
        double highest = 0.0;
        for (std::size_t i = 0; i < 2000; ++i) {
            const SupplyCircuit sample = sampleCircuit(circuit, table, 5, i);
            const double ratio =
                sample.chain[static_cast<std::size_t>(nominal - circuit.chain.begin())].value /
                nominal->value;
            lowest = std::min(lowest, ratio);
            highest = std::max(highest, ratio);
            // The mains is drawn as well, within 10 % of 360 V, which is 36 V either way. The
            // small addition allows for rounding.
            EXPECT_NEAR(sample.mains.halfWindingVoltage, 360.0, 36.0 + 1e-9);
        }
        // The extremes must reach the outer hundredth of the full width. For C1 the width is 0.4,
        // so the lowest ratio must be below 0.804 and the highest above 1.196. With uniform draws,
        // 2000 samples all miss such a hundredth with a chance of 0.99^2000, about 2e-9.
        const double width = (c.minus + c.plus) / 100.0;
        EXPECT_GE(lowest, 1.0 - c.minus / 100.0 - 1e-12);
        EXPECT_LE(highest, 1.0 + c.plus / 100.0 + 1e-12);
        EXPECT_LT(lowest, 1.0 - c.minus / 100.0 + 0.01 * width);
        EXPECT_GT(highest, 1.0 + c.plus / 100.0 - 0.01 * width);
    }
}

// Recomputes the verdict of each sample from the result's own columns and compares it with the
// flags, the utilisation and the yield that runMonteCarlo reports.
TEST(MonteCarlo, YieldIsTheShareOfSamplesMeetingEveryLimit) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const SupplyAnalysis nominal = analyseSupply(circuit);
    SupplyLimits limits;
    const StressKey rated{StressKind::CapacitorVoltage, "C2"};
    double rating = 0.0;
    for (const StressValue& s : listStresses(nominal.stresses)) {
        if (s.key == rated) {
            rating = s.value;
        }
    }
    // The rating stays at zero if the key is not in the list. Stopping here keeps the divisions
    // below from using it.
    ASSERT_GT(rating, 0.0);
    limits.ratings[rated] = rating;  // about half the samples, drawn above nominal mains, fail
    // The rating rejects samples with high mains and this target rejects those with low mains, so
    // both limits take part in deciding the yield.
    limits.nodeTargets["B3"] = 0.97 * nominal.node("B3")->dcVoltage;
    MonteCarloOptions options;
    options.samples = 400;
    options.bins = 8;
    const MonteCarloResult result = runMonteCarlo(circuit, {}, limits, options);
    ASSERT_TRUE(result.problems.empty());
    std::size_t meeting = 0;
    const auto line = std::find_if(result.stresses.begin(), result.stresses.end(),
                                   [&](const StressSamples& s) { return s.key == rated; });
    ASSERT_NE(line, result.stresses.end());
    for (std::size_t i = 0; i < options.samples; ++i) {
        // Both comparisons include equality: a value exactly at its limit passes. Index 2 has to
        // be node B3, the node the target names.
        const bool meets = line->values[i] <= rating &&
                           result.nodes[2].dcVoltage[i] >= limits.nodeTargets.at("B3");
        EXPECT_EQ(result.meetsLimits[i], meets);
        meeting += meets ? 1 : 0;
        // With a single rating, the worst utilisation is the value over that rating. The voltage
        // target does not enter into it.
        EXPECT_EQ(result.worstUtilisation[i], line->values[i] / rating);
    }
    // Together these two checks make sure that the limits split the samples. If all passed or all
    // failed, the flag comparison would prove little.
    EXPECT_GT(meeting, 0U);
    EXPECT_LT(meeting, options.samples);
    EXPECT_EQ(result.yield, static_cast<double>(meeting) / 400.0);
    std::size_t counted = 0;
    for (const std::size_t n : line->histogram.counts) {
        counted += n;
    }
    EXPECT_EQ(line->histogram.counts.size(), 8U);
    // The bins must add up to the number of samples, so neither the lowest nor the highest value
    // may fall outside them.
    EXPECT_EQ(counted, 400U);
}

// A small first capacitor under a heavy load finds no periodic solution below about 113 V: at
// 110 V the nominal circuit does not start, while the samples drawn above 113 V do.
TEST(MonteCarlo, ANominalThatDoesNotStartStillHasItsRatingsJudged) {
    // The default mains tolerance draws between 99 and 121 V around 110 V, which straddles the
    // starting point, so one run contains both outcomes.
    SupplyCircuit circuit;
    circuit.mains = {110.0, 50.0};
    circuit.transformer.halfWinding.resistance = 50.0;
    circuit.chain = {{ElementKind::ShuntCapacitor, "C1", "K", 2e-6, 0.0},
                     {ElementKind::SeriesResistor, "R1", "B1", 100.0, 0.0},
                     {ElementKind::ShuntCapacitor, "C2", "B1", 50e-6, 0.0}};
    circuit.loads = {{"OUT", "B1", 0.1, 0.0, std::nullopt, std::nullopt}};
    ASSERT_EQ(analyseSupply(circuit).status, EstimateStatus::CapacitorInputUnsolved);
    MonteCarloOptions options;
    options.samples = 300;
    // One volt is exceeded by every computed sample and a million volts by none, so the yield is
    // known in both cases without knowing the actual stress.
    for (const double rating : {1.0, 1e6}) {
        SCOPED_TRACE(rating);
        SupplyLimits limits;
        limits.ratings[{StressKind::CapacitorVoltage, "C1"}] = rating;
        const MonteCarloResult result = runMonteCarlo(circuit, {}, limits, options);
        ASSERT_TRUE(result.problems.empty());
        EXPECT_GT(result.computed, 0U);
        EXPECT_GT(result.failed, 0U);
        // Each sample ends as either computed or failed, so none is left as not run.
        EXPECT_EQ(result.computed + result.failed, 300U);
        // The stress lines are present even though the nominal circuit has no solution.
        EXPECT_FALSE(result.stresses.empty());
        // A failed sample meets nothing; a computed one meets the loose rating, not the tight.
        const double computedShare = static_cast<double>(result.computed) / 300.0;
        // The yield is taken over all 300 samples, not only the computed ones. If 120 were
        // computed, the loose rating would give 120 / 300 = 0.4 and the tight one 0.
        EXPECT_EQ(result.yield, rating > 1.0 ? computedShare : 0.0);
    }
}

// Requests a stop from inside the progress report and then checks that the counts, the outcomes
// and the unfilled columns agree with each other.
TEST(MonteCarlo, CancelStopsWithinASample) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    MonteCarloOptions options;
    // The run is made far longer than the 20 samples needed, so that it cannot finish before the
    // stop takes effect.
    options.samples = 100000;
    options.workers = 4;
    std::stop_source stop;
    std::size_t lastDone = 0;
    std::size_t calls = 0;
    const MonteCarloResult result = runMonteCarlo(
        circuit, {}, {}, options,
        [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 100000U);
            // Reports have to arrive one at a time, with the count rising by exactly one. The
            // plain counters captured here depend on that, as they have no lock of their own.
            EXPECT_EQ(done, lastDone + 1);
            lastDone = done;
            ++calls;
            // Reports can still arrive after the 20th. Asking again for a stop that was already
            // requested has no effect.
            if (done >= 20) {
                stop.request_stop();
            }
        },
        stop.get_token());
    EXPECT_TRUE(result.cancelled);
    // The stop comes in the report of the 20th sample; each of the other three workers
    // finishes at most the sample it had begun, and none takes another.
    EXPECT_GE(result.computed, 20U);
    EXPECT_LE(result.computed, 20U + 3U);
    // Each computed sample is reported, including those that finish after the stop.
    EXPECT_EQ(lastDone, result.computed);
    EXPECT_GT(calls, 0U);
    std::size_t notRun = 0;
    for (const SampleOutcome o : result.outcomes) {
        notRun += o == SampleOutcome::NotRun ? 1 : 0;
    }
    // Computed and not-run samples make up the whole total, so no sample may be counted as failed
    // because of the cancel.
    EXPECT_EQ(notRun, 100000U - result.computed);
    for (std::size_t i = 0; i < 100000; ++i) {
        if (result.outcomes[i] == SampleOutcome::NotRun) {
            // The columns keep their full length and sample i keeps slot i. NaN marks the slots
            // that were not run, where a zero would look like a node at 0 V.
            EXPECT_TRUE(std::isnan(result.nodes[0].dcVoltage[i]));
        }
    }
    // A cancelled run may give no yield or one over the samples it computed. As no limits are set,
    // the latter can only be 1.
    EXPECT_TRUE(std::isnan(result.yield) || result.yield == 1.0);

    // A stop before the run runs nothing.
    std::stop_source before;
    before.request_stop();
    // The progress callback is left empty, so a run must also work without one.
    const MonteCarloResult none = runMonteCarlo(circuit, {}, {}, options, {}, before.get_token());
    EXPECT_TRUE(none.cancelled);
    EXPECT_EQ(none.computed, 0U);
    EXPECT_TRUE(std::isnan(none.yield));
}

TEST(MonteCarlo, BadInputsAreRefusedWithTheirField) {
    const SupplyCircuit circuit = capacitorInputTwoNodes();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case spoils one input and leaves the others valid, so the expected list holds exactly
    // one problem with the name of its field.
    struct Case {
        const char* name;
        ToleranceTable table;
        std::size_t samples;
        std::size_t bins;
        std::vector<MonteCarloProblem> problems;
    };
    ToleranceTable negative;
    negative.defaults.film = {-1.0, 5.0};
    ToleranceTable over;
    // The plus side is just over 100 %, the first whole number outside the accepted range.
    over.defaults.choke = {10.0, 101.0};
    ToleranceTable notNumber;
    notNumber.overrides["R1"] = {nan, 5.0};
    ToleranceTable toZero;
    // A minus side of 100 % allows a factor of 1 - 100 / 100 = 0, which would draw a mains of zero
    // volts. It has a problem kind of its own, separate from a value out of range.
    toZero.defaults.mains = {100.0, 10.0};
    ToleranceTable unknown;
    unknown.overrides["C9"] = {5.0, 5.0};
    ToleranceTable resistorType;
    // R1 exists in the chain, so this is told apart from an unknown element: only its kind is
    // wrong.
    resistorType.capacitorTypes["R1"] = CapacitorType::Film;
    const Case cases[] = {
        {"no samples", {}, 0, 20, {{MonteCarloProblemKind::SampleCount, {}}}},
        {"too many samples", {}, kMaxSamples + 1, 20, {{MonteCarloProblemKind::SampleCount, {}}}},
        {"no bins", {}, 10, 0, {{MonteCarloProblemKind::BinCount, {}}}},
        {"a negative side", negative, 10, 20, {{MonteCarloProblemKind::ToleranceRange, "film"}}},
        {"over 100 %", over, 10, 20, {{MonteCarloProblemKind::ToleranceRange, "choke"}}},
        {"no number", notNumber, 10, 20, {{MonteCarloProblemKind::ToleranceRange, "R1"}}},
        {"a minus side to zero",
         toZero,
         10,
         20,
         {{MonteCarloProblemKind::MinusReachesZero, "mains"}}},
        {"an element not there", unknown, 10, 20, {{MonteCarloProblemKind::UnknownElement, "C9"}}},
        {"a type for a resistor",
         resistorType,
         10,
         20,
         {{MonteCarloProblemKind::NotACapacitor, "R1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonteCarloOptions options;
        options.samples = c.samples;
        options.bins = c.bins;
        const MonteCarloResult result = runMonteCarlo(circuit, c.table, {}, options);
        EXPECT_EQ(result.problems, c.problems);
        // A refused run returns no outcomes at all, rather than a list of samples marked as not
        // run.
        EXPECT_TRUE(result.outcomes.empty());
        EXPECT_EQ(result.computed, 0U);
    }
    SupplyCircuit broken = circuit;
    // A fault in the circuit itself is reported as a single problem without a field name,
    // whichever element caused it.
    broken.chain[0].value = -1.0;
    EXPECT_EQ(runMonteCarlo(broken, {}, {}, {}).problems,
              (std::vector<MonteCarloProblem>{{MonteCarloProblemKind::CircuitProblems, {}}}));
}

TEST(MonteCarlo, HistogramCountsEveryFiniteValueInItsBin) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The range 1 to 5 in four bins gives a width of 1. The value 1.0 falls in the first bin, 2.0
    // and 2.5 in the second, and 3.0 in the third. 5.0 would compute to a fifth bin and is put in
    // the last one. The NaN is dropped, so six inputs give five counts.
    const Histogram h = histogram({1.0, 2.0, 2.5, 3.0, 5.0, nan}, 4);
    EXPECT_EQ(h.lowest, 1.0);
    EXPECT_EQ(h.highest, 5.0);
    EXPECT_EQ(h.counts, (std::vector<std::size_t>{1, 2, 1, 1}));
    // Equal values leave a range of zero width, which cannot be divided into bins, so all of them
    // go into the first.
    const Histogram same = histogram({2.0, 2.0}, 3);
    EXPECT_EQ(same.counts, (std::vector<std::size_t>{2, 0, 0}));
    // With no values the bins are still there, all at zero, so a reader can rely on their number.
    EXPECT_EQ(histogram({}, 2).counts, (std::vector<std::size_t>{0, 0}));
}

}  // namespace
}  // namespace kivet
