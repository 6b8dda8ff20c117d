// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "supply/engine_protocol.h"
#include "supply/simulation_texts.h"
#include "supply/spice_engine.h"

namespace kivet {

// Several circuits simulated at once, each by an ngspice of its own: ngspice keeps its state in
// globals, one analysis per process, so the pool keeps W worker processes (the program
// kivet-engine-worker, supply/engine_worker_main.cpp, which loads the shared library through
// SpiceEngine) and hands each the next job as it finishes the last. A worker that crashes, hangs
// or answers nonsense is killed and replaced; only its job fails, with a typed message, and the
// program that owns the pool goes on.
//
// POSIX processes and a socket pair per worker rather than QProcess: the pool belongs with the
// engine in the Qt-free kivet_spice, where the core's tolerance runs and the benchmarks use it
// without an event loop, and one poll() over the sockets serves every worker from the calling
// thread. No socket or file has a name: two pools, or two test runs, never meet.
//
// Memory: the parent holds at most one answer per worker at a time (the vectors of one run,
// handed to `done` and then freed), whatever the number of jobs.

enum class EngineJobFailure : unsigned char {
    None,        // the worker answered: result holds the engine's own status and vectors
    NotStarted,  // the worker program could not be started
    Crashed,     // the worker ended before it answered
    Hung,        // no answer within replyTimeout: the worker was killed
    Garbled,     // the answer was no frame of this protocol: the worker was killed
};

struct EngineJobResult {
    EngineJobFailure failure = EngineJobFailure::None;
    SimulationMessage message;  // the failure's account when failure is not None
    SpiceRunResult result;      // when failure is None
};

struct EnginePoolOptions {
    unsigned workers = 0;  // 0: one per hardware thread
    // The worker program; empty: engineWorkerProgram().
    std::string program;
    // Seconds a worker may take over one job before it counts as hung. A run that settles ends
    // within seconds; one that never settles ends at its stop time, well within this.
    double replyTimeout = 600.0;
    // NAME=value entries added to the workers' environment, over the process's own.
    std::vector<std::string> environment;
};

struct EnginePoolRun {
    std::size_t finished = 0;  // jobs handed to `done`
    bool cancelled = false;
};

// Where the worker program is: beside the running program (the build tree), else in the
// installation's libexec folder relative to it, so that an installation can move. The first of
// those that exists; the installed place when neither does.
std::string engineWorkerProgram();

class EnginePool {
public:
    explicit EnginePool(EnginePoolOptions options = {});
    ~EnginePool();  // ends every worker
    EnginePool(const EnginePool&) = delete;
    EnginePool& operator=(const EnginePool&) = delete;

    unsigned workerCount() const;
    // How many worker processes have been started so far; for tests and diagnostics.
    int startedWorkers() const;
    // The longest answer so far, in bytes: the parent's memory stays within a few times this
    // per worker. For the benchmarks.
    std::size_t largestAnswer() const;

    // Runs jobs 0 ... count - 1, at most workerCount() at a time, in order of their index. The
    // job's request comes from `request(index)` just before it is sent, its tag set to the
    // index (nothing: the job has nothing to run and is passed over); `done(index, result)` is
    // called as each job ends, in the order they end. Both are called on this thread, one at a
    // time. Returns when every job has ended, or within milliseconds of `stop` being requested:
    // the workers' current runs are killed (their replacements start with the next job) and
    // those jobs get no `done`.
    // Blocks until then: a window calls it on a thread of its own and posts what `done` hears to
    // its own thread. One run at a time: a pool's workers serve one caller.
    using RequestSource = std::function<std::optional<EngineRequest>(std::size_t)>;
    EnginePoolRun run(std::size_t count, const RequestSource& request,
                      const std::function<void(std::size_t, EngineJobResult&&)>& done,
                      const std::stop_token& stop = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kivet
