// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "../core/synthesis_test_targets.h"
#include "supply/synthesis_search.h"
#include "supply/synthesis_simulation.h"
#include "test_engine_pool.h"

namespace kivet {
namespace {

// The search's confirmation through the engine pool, against the engine of this process.

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Both engines run the same netlist with the same settling rule on the same library, so the
// numbers agree bit for bit, not merely within a tolerance.
void expectSameNumbers(const std::optional<ChainNumbers>& a, const std::optional<ChainNumbers>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a) {
        return;
    }
    EXPECT_EQ(a->solved, b->solved);
    EXPECT_TRUE(sameBits(a->dc, b->dc));
    EXPECT_TRUE(sameBits(a->peakToPeak, b->peakToPeak));
    EXPECT_TRUE(sameBits(a->rippleRms, b->rippleRms));
    EXPECT_TRUE(sameBits(a->highest, b->highest));
    EXPECT_TRUE(sameBits(a->dissipation, b->dissipation));
    EXPECT_TRUE(sameBits(a->inputChokeCurrent, b->inputChokeCurrent));
    EXPECT_TRUE(sameBits(a->peakAnodeCurrent, b->peakAnodeCurrent));
    EXPECT_TRUE(sameBits(a->rmsAnodeCurrent, b->rmsAnodeCurrent));
    EXPECT_TRUE(sameBits(a->reverseVoltage, b->reverseVoltage));
    EXPECT_TRUE(sameBits(a->halfWindingVoltage, b->halfWindingVoltage));
    ASSERT_EQ(a->criticalInductance.has_value(), b->criticalInductance.has_value());
    if (a->criticalInductance) {
        EXPECT_TRUE(sameBits(*a->criticalInductance, *b->criticalInductance));
    }
}

SeriesPart resistor(double ohms) {
    return {false, ohms, 0.0, std::nullopt, {}};
}

CandidateParts threeNodeParts(double winding, double first, double ohms) {
    CandidateParts parts;
    parts.transformer = "T" + std::to_string(static_cast<int>(winding));
    parts.halfWindingVoltage = winding;
    parts.windingResistance = 60.0;
    parts.capacitance = {first, 47e-6, 22e-6};
    parts.series = {{}, resistor(ohms), resistor(4700.0)};
    return parts;
}

// A few candidates of the three-node chain, one of which no engine can run (a capacitor of
// nothing), and a choke input with its own targets.
std::vector<SimulationJob> someJobs() {
    const SynthesisTargets targets = threeNodeTargets();
    std::vector<SimulationJob> jobs;
    for (const CandidateParts& parts :
         {threeNodeParts(350.0, 33e-6, 1000.0), threeNodeParts(325.0, 47e-6, 2200.0),
          threeNodeParts(375.0, 0.0, 1000.0), threeNodeParts(300.0, 22e-6, 470.0)}) {
        jobs.push_back({targets, parts, candidateCircuit(targets, parts)});
    }
    SynthesisTargets choke = threeNodeTargets();
    choke.input = InputChoice::Choke;
    // 7 H, 100 ohm, 150 mA: the 159Q's figures in shared/data/chokes.csv (secondary).
    choke.chokes.parts = {{"159Q", "chokes.csv", 7.0, 100.0, 0.15}};
    CandidateParts chokeParts = threeNodeParts(425.0, 33e-6, 1000.0);
    chokeParts.chokeInput = true;
    chokeParts.inputChoke = {true, 7.0, 100.0, 0.15, "159Q"};
    jobs.push_back({choke, chokeParts, candidateCircuit(choke, chokeParts)});
    return jobs;
}

std::vector<std::optional<ChainNumbers>> inThisProcess(const std::vector<SimulationJob>& jobs) {
    return oneAtATime(engineConfirmation())(jobs, {}, {});
}

TEST(SynthesisPool, GivesTheNumbersOfTheEngineInThisProcess) {
    const std::vector<SimulationJob> jobs = someJobs();
    const std::vector<std::optional<ChainNumbers>> reference = inThisProcess(jobs);
    ASSERT_EQ(reference.size(), jobs.size());
    EXPECT_FALSE(reference[2].has_value());
    for (const unsigned workers : {1U, 3U}) {
        SCOPED_TRACE(workers);
        EnginePool pool(test::poolOptions(workers));
        std::size_t finished = 0;
        const std::vector<std::optional<ChainNumbers>> pooled =
            poolBatch(pool)(jobs, [&] { ++finished; }, {});
        ASSERT_EQ(pooled.size(), jobs.size());
        EXPECT_EQ(finished, jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(i);
            expectSameNumbers(pooled[i], reference[i]);
            if (i != 2) {
                ASSERT_TRUE(pooled[i].has_value());
                EXPECT_TRUE(pooled[i]->solved);
                EXPECT_GT(pooled[i]->dc[0], 0.0);
            }
        }
    }
}

// A worker crashing in the middle of one job's run: that job alone has no numbers, and every
// other job has the numbers it has without the crash.
TEST(SynthesisPool, ACrashedWorkerFailsItsJobAlone) {
    const std::vector<SimulationJob> jobs = someJobs();
    const std::vector<std::optional<ChainNumbers>> reference = inThisProcess(jobs);
    for (const char* fault : {"crash:1", "garble:1", "exit:1"}) {
        SCOPED_TRACE(fault);
        EnginePool pool(test::poolOptions(2, fault));
        std::size_t finished = 0;
        const std::vector<std::optional<ChainNumbers>> pooled =
            poolBatch(pool)(jobs, [&] { ++finished; }, {});
        EXPECT_EQ(finished, jobs.size());
        ASSERT_EQ(pooled.size(), jobs.size());
        EXPECT_FALSE(pooled[1].has_value());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(i);
            if (i != 1) {
                expectSameNumbers(pooled[i], reference[i]);
            }
        }
    }
}

// A stop while a run goes on that would never end by itself (its worker hangs and the pool
// would wait ten minutes): the batch returns, the hung job and those after it without numbers.
TEST(SynthesisPool, StopEndsTheBatchWithoutWaitingForAHungRun) {
    const std::vector<SimulationJob> jobs = someJobs();
    EnginePool pool(test::poolOptions(2, "hang:1,hang:3,hang:4"));
    std::stop_source stop;
    std::size_t finished = 0;
    const std::vector<std::optional<ChainNumbers>> pooled = poolBatch(pool)(
        jobs,
        [&] {
            ++finished;
            // Job 0 ends, then job 2, which cannot be simulated, as it would be sent; job 1
            // hangs meanwhile.
            if (finished == 2) {
                stop.request_stop();
            }
        },
        stop.get_token());
    ASSERT_EQ(pooled.size(), jobs.size());
    EXPECT_EQ(finished, 2u);
    EXPECT_TRUE(pooled[0].has_value());
    for (const std::size_t i : {1U, 2U, 3U, 4U}) {
        EXPECT_FALSE(pooled[i].has_value()) << i;
    }
}

// The design the search should find again: a 2 x 350 V, 33 uF - 1 k - 47 uF - 4.7 k - 22 uF
// chain, its simulated voltages within 3 % and its ripples with 30 % to spare as the targets.
SynthesisTargets knownTargets() {
    SynthesisTargets targets = threeNodeTargets();
    const CandidateParts known = threeNodeParts(350.0, 33e-6, 1000.0);
    const std::optional<ChainNumbers> run =
        inThisProcess({{targets, known, candidateCircuit(targets, known)}})[0];
    if (!run) {
        ADD_FAILURE() << "the known design did not simulate";
        return targets;
    }
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        targets.nodes[i].voltage = run->dc[i];
        targets.nodes[i].tolerance = 0.03 * run->dc[i];
        targets.nodes[i].ripple = 1.3 * run->peakToPeak[i];
    }
    return targets;
}

void expectSameVerdict(const SynthesisCandidate& a, const SynthesisCandidate& b) {
    EXPECT_EQ(a.parts, b.parts);
    ASSERT_EQ(a.simulated.has_value(), b.simulated.has_value());
    if (!a.simulated) {
        return;
    }
    EXPECT_EQ(a.simulated->ran, b.simulated->ran);
    EXPECT_EQ(a.simulated->meets, b.simulated->meets);
    EXPECT_EQ(a.simulated->checks, b.simulated->checks);
}

TEST(SynthesisPool, TheSearchRanksAsWithTheEngineInThisProcess) {
    const SynthesisTargets targets = knownTargets();
    const SynthesisResult reference = runSynthesis(targets, {}, oneAtATime(engineConfirmation()));
    ASSERT_FALSE(reference.candidates.empty());
    ASSERT_TRUE(reference.candidates.front().simulated.has_value());
    EXPECT_TRUE(reference.candidates.front().simulated->meets);

    EnginePool pool(test::poolOptions(4));
    const SynthesisResult pooled = runSynthesis(targets, {}, poolBatch(pool));
    EXPECT_FALSE(pooled.cancelled);
    ASSERT_EQ(pooled.candidates.size(), reference.candidates.size());
    for (std::size_t i = 0; i < pooled.candidates.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameVerdict(pooled.candidates[i], reference.candidates[i]);
    }

    // The first candidate the analysis ranks (job 0) loses its worker: it alone is not run and
    // goes last; the others keep their verdicts and their order.
    EnginePool crashing(test::poolOptions(4, "crash:0"));
    const SynthesisResult crashed = runSynthesis(targets, {}, poolBatch(crashing));
    ASSERT_EQ(crashed.candidates.size(), reference.candidates.size());
    const SynthesisCandidate& last = crashed.candidates.back();
    ASSERT_TRUE(last.simulated.has_value());
    EXPECT_FALSE(last.simulated->ran);
    std::vector<SynthesisCandidate> others;
    for (const SynthesisCandidate& c : reference.candidates) {
        if (c.parts != last.parts) {
            others.push_back(c);
        }
    }
    ASSERT_EQ(others.size() + 1, crashed.candidates.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameVerdict(crashed.candidates[i], others[i]);
    }
}

}  // namespace
}  // namespace kivet
