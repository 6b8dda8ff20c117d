// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

#include "supply/engine_pool.h"
#include "supply/engine_protocol.h"
#include "test_engine_pool.h"

namespace kivet {
namespace {

// An R-C from a sine; each job gets its own resistor, so that every answer is told apart.
std::vector<std::string> rcNetlist(std::size_t index) {
    // Job 0 gets 1000 ohm, job 3 gets 1300 ohm: the R-C's time constant grows from 1 ms by 0.1 ms
    // a job, so an answer handed to the wrong index would differ in its values. The run spans one
    // full period of the 50 Hz sine.
    return {"* rc",      "V1 a 0 SIN(0 1 50)", "R1 a b " + std::to_string(1000 + 100 * index),
            "C1 b 0 1u", ".tran 1e-4 0.02",    ".end"};
}

EngineRequest rcRequest(std::size_t index) {
    EngineRequest request;
    request.netlist = rcNetlist(index);
    request.vectors = {"time", "b"};
    // Must agree with the stop time in the netlist's .tran line, and with the end time given to
    // the in-process run these answers are compared with.
    request.endTime = 0.02;
    return request;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Collects the results by job index. A job that got no result is simply missing from the map, so
// its size tells how many were answered. The default token belongs to no stop source and can never
// ask for a stop.
std::map<std::size_t, EngineJobResult> runAll(EnginePool& pool, std::size_t count,
                                              const std::stop_token& stop = {}) {
    std::map<std::size_t, EngineJobResult> results;
    pool.run(
        count, [](std::size_t i) { return std::optional<EngineRequest>(rcRequest(i)); },
        [&](std::size_t i, EngineJobResult&& r) { results.emplace(i, std::move(r)); }, stop);
    return results;
}

TEST(EngineProtocol, CarriesEveryValueExactly) {
    EngineRequest request = rcRequest(3);
    // Eight different bytes, so that a tag cut to 32 bits or put together in the wrong order would
    // show.
    request.tag = 0x1234567890abcdefULL;
    request.checkInterval = 0.02;
    // Filled by position: the third, fourth and fifth values are the ripple frequency, the time
    // constant and the number of windows read back below.
    request.rule = {0.02, 0.0, 100.0, 0.35, 4, 1e-6};
    request.settleNodes = {"b1", "b2"};
    const std::vector<unsigned char> bytes = encodeRequest(request);
    const std::optional<EngineRequest> back = decodeRequest(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tag, request.tag);
    EXPECT_EQ(back->netlist, request.netlist);
    EXPECT_EQ(back->vectors, request.vectors);
    EXPECT_EQ(back->endTime, request.endTime);
    EXPECT_EQ(back->rule.rippleFrequency, 100.0);
    EXPECT_EQ(back->rule.transientTimeConstant, 0.35);
    EXPECT_EQ(back->rule.comparedWindows, 4);
    EXPECT_EQ(back->settleNodes, request.settleNodes);

    EngineReply reply;
    reply.tag = 7;
    reply.result.status = SpiceRunStatus::Stopped;
    reply.result.message = simulationMessage(SimulationText::SpiceStoppedAt, {"0.5"});
    reply.result.details = {
        verbatim("line"),
        simulationMessageWithWord(SimulationText::YesIn, SimulationText::AtQuiescent)};
    reply.result.vectors.names = {"time", "b"};
    // Values that a detour through text or float would spoil: 1e-300 is below float's range, and
    // 0.1 + 0.2 is not the double nearest 0.3. The second vector adds the sign of zero and a NaN,
    // hence the comparison by bits.
    reply.result.vectors.values = {{0.0, 1e-300, 0.1 + 0.2},
                                   {-0.0, std::numeric_limits<double>::quiet_NaN(), -1e308}};
    const std::vector<unsigned char> answer = encodeReply(reply);
    const std::optional<EngineReply> got = decodeReply(answer.data(), answer.size());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->tag, 7u);
    EXPECT_EQ(got->result.status, SpiceRunStatus::Stopped);
    EXPECT_EQ(got->result.message, reply.result.message);
    EXPECT_EQ(got->result.details, reply.result.details);
    EXPECT_EQ(got->result.vectors.names, reply.result.vectors.names);
    // Asserted rather than expected, because the loop below indexes both vectors.
    ASSERT_EQ(got->result.vectors.values.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(sameBits(got->result.vectors.values[i], reply.result.vectors.values[i]));
    }
}

TEST(EngineProtocol, RefusesDamagedFrames) {
    EngineReply reply;
    reply.result.vectors.names = {"time"};
    reply.result.vectors.values = {{1.0, 2.0}};
    const std::vector<unsigned char> good = encodeReply(reply);
    // Every shortened frame, a byte too many, another build's version, and a count far beyond
    // the frame (which must not be allocated).
    for (std::size_t size = 0; size < good.size(); ++size) {
        // The loop stops one short of the full size, so the whole frame is not among those to be
        // refused; the empty frame is.
        EXPECT_FALSE(decodeReply(good.data(), size)) << size;
    }
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(decodeReply(longer.data(), longer.size()));
    std::vector<unsigned char> otherVersion = good;
    // Flipping a bit changes the byte whatever the current version is, so this holds when the
    // version is raised.
    otherVersion[0] ^= 1U;
    EXPECT_FALSE(decodeReply(otherVersion.data(), otherVersion.size()));
    const std::vector<unsigned char> request = encodeRequest(rcRequest(0));
    // The version and tag take the first 12 bytes. Eight bytes of 0xff make the count 2^64 - 1, so
    // large that multiplying it by an element's size would wrap around in 64 bits.
    std::vector<unsigned char> huge = request;
    // The netlist's count follows the version and the tag.
    std::memset(huge.data() + 12, 0xff, 8);
    EXPECT_FALSE(decodeRequest(huge.data(), huge.size()));
}

// A worker's answer is what the engine in this process gives for the same netlist, bit for bit,
// whichever worker ran it.
TEST(EnginePool, AnswersAsTheEngineInProcess) {
    // Seven jobs on three workers: some worker must run more than one, so state left over from an
    // earlier netlist would show as a difference.
    EnginePool pool(test::poolOptions(3));
    const std::map<std::size_t, EngineJobResult> results = runAll(pool, 7);
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(pool.startedWorkers(), 3);
    for (const auto& [index, result] : results) {
        SCOPED_TRACE(index);
        ASSERT_EQ(result.failure, EngineJobFailure::None);
        ASSERT_EQ(result.result.status, SpiceRunStatus::Finished);
        SpiceRunHooks hooks;
        hooks.endTime = 0.02;
        const SpiceRunResult local = SpiceEngine::instance().run(rcNetlist(index), hooks);
        ASSERT_EQ(local.status, SpiceRunStatus::Finished);
        ASSERT_EQ(result.result.vectors.names, (std::vector<std::string>{"time", "b"}));
        for (const std::string name : {"time", "b"}) {
            // The time vector is compared too, so both runs must have taken the same steps, not
            // merely reached similar voltages.
            EXPECT_TRUE(sameBits(*result.result.vectors.find(name), *local.vectors.find(name)))
                << name;
        }
    }
}

// A worker that fails in any way fails its own job alone, with the account of how, and is
// replaced for the jobs after it.
TEST(EnginePool, AFailingWorkerFailsOnlyItsJob) {
    struct Case {
        // The kind of fault and the tag it strikes: "crash:2" hits job 2 alone.
        const char* fault;
        EngineJobFailure failure;
        SimulationMessage message;
        // In seconds. 600 keeps the timeout out of the cases that end by themselves; the 5 of the
        // hanging case is also the number in its message, and must still leave the healthy jobs
        // time to answer.
        double replyTimeout;
    };
    const Case cases[] = {
        {"crash:2", EngineJobFailure::Crashed,
         simulationMessage(SimulationText::WorkerKilledBySignal, {"6"}), 600.0},
        {"exit:2", EngineJobFailure::Crashed,
         simulationMessage(SimulationText::WorkerExited, {"3"}), 600.0},
        {"garble:2", EngineJobFailure::Garbled, simulationMessage(SimulationText::WorkerGarbled),
         600.0},
        {"hang:2", EngineJobFailure::Hung, simulationMessage(SimulationText::WorkerHung, {"5"}),
         5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EnginePoolOptions options = test::poolOptions(2, c.fault);
        options.replyTimeout = c.replyTimeout;
        EnginePool pool(options);
        const std::map<std::size_t, EngineJobResult> results = runAll(pool, 6);
        ASSERT_EQ(results.size(), 6u);
        for (const auto& [index, result] : results) {
            SCOPED_TRACE(index);
            if (index == 2) {
                EXPECT_EQ(result.failure, c.failure);
                EXPECT_EQ(result.message, c.message);
            } else {
                EXPECT_EQ(result.failure, EngineJobFailure::None);
                EXPECT_EQ(result.result.status, SpiceRunStatus::Finished);
                EXPECT_EQ(result.result.vectors.names.size(), 2u);
            }
        }
        // The failed worker is gone: the next run, which needs both, starts one in its place.
        const int started = pool.startedWorkers();
        // Jobs 0 and 1 only, which stay clear of the fault on 2.
        EXPECT_EQ(runAll(pool, 2).size(), 2u);
        // If the first run already needed a replacement, 3 were started and none is added; if it
        // ended with one worker left, 2 were started and this run brings the third.
        EXPECT_EQ(pool.startedWorkers(), std::max(started, 3));
    }
}

TEST(EnginePool, AMissingProgramFailsEachJobWithItsName) {
    EnginePoolOptions options;
    options.workers = 2;
    options.program = std::string(KIVET_ENGINE_WORKER) + ".missing";
    EnginePool pool(options);
    const std::map<std::size_t, EngineJobResult> results = runAll(pool, 3);
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [index, result] : results) {
        // A worker that can't be started still gives every job a result, rather than ending the
        // run early.
        EXPECT_EQ(result.failure, EngineJobFailure::NotStarted);
        EXPECT_EQ(result.message.form, SimulationText::WorkerNotStarted);
        ASSERT_EQ(result.message.arguments.size(), 2u);
        EXPECT_EQ(result.message.arguments[0].text, options.program);
    }
    // Failed attempts are not counted as started.
    EXPECT_EQ(pool.startedWorkers(), 0);
}

// Cancelling while a job runs that would never end by itself: run() returns, the job gets no
// result, its worker is killed (the next run starts one in its place) and the other stays.
TEST(EnginePool, CancelKillsTheRunsGoingOn) {
    EnginePool pool(test::poolOptions(2, "hang:0"));
    std::stop_source stop;
    std::vector<std::size_t> ended;
    const EnginePoolRun run = pool.run(
        2, [](std::size_t i) { return std::optional<EngineRequest>(rcRequest(i)); },
        [&](std::size_t i, EngineJobResult&& r) {
            EXPECT_EQ(r.failure, EngineJobFailure::None);
            ended.push_back(i);
            // Asked from within the callback, once job 1 has ended: job 0 hangs, so it is the only
            // one left to cancel.
            stop.request_stop();
        },
        stop.get_token());
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.finished, 1u);
    EXPECT_EQ(ended, std::vector<std::size_t>{1});
    // The killed worker is not replaced within the cancelled run.
    EXPECT_EQ(pool.startedWorkers(), 2);

    // The fault is on tag 0: the replacement hangs on it again, so the next run asks from 1 on.
    std::map<std::size_t, EngineJobResult> again;
    pool.run(
        3,
        [](std::size_t i) {
            // An empty request skips the job without a result: three are asked for and two
            // answered.
            return i == 0 ? std::nullopt : std::optional<EngineRequest>(rcRequest(i));
        },
        [&](std::size_t i, EngineJobResult&& r) { again.emplace(i, std::move(r)); });
    ASSERT_EQ(again.size(), 2u);
    for (const auto& [index, result] : again) {
        EXPECT_EQ(result.failure, EngineJobFailure::None) << index;
    }
    // The two from before plus one replacement; a fourth would mean that the surviving worker had
    // been lost as well.
    EXPECT_EQ(pool.startedWorkers(), 3);
}

TEST(EnginePool, AStopBeforeTheRunStartsNothing) {
    EnginePool pool(test::poolOptions(2));
    std::stop_source stop;
    stop.request_stop();
    const std::map<std::size_t, EngineJobResult> results = runAll(pool, 4, stop.get_token());
    EXPECT_TRUE(results.empty());
    // Workers start when a run needs them, not in the pool's constructor.
    EXPECT_EQ(pool.startedWorkers(), 0);
}

}  // namespace
}  // namespace kivet
