// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "supply/simulation_texts.h"

namespace kivet {

// The vectors of one analysis, in the engine's order, the scale ("time") among them.
struct SpiceVectors {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;  // values[i] belongs to names[i]

    // Null when there is no such vector.
    const std::vector<double>* find(std::string_view name) const;
    std::vector<double>* find(std::string_view name);
};

// The vectors of a run going on, as the library holds them: no copy is made, and the views are
// valid only during the call they are handed to.
struct SpiceVectorView {
    std::vector<std::string_view> names;
    std::vector<std::span<const double>> values;  // values[i] belongs to names[i]

    // Empty when there is no such vector.
    std::span<const double> find(std::string_view name) const;
};

enum class SpiceRunStatus {
    Finished,   // the analysis ran to its end
    Stopped,    // ended early because stopWhen asked for it
    Cancelled,  // cancel() or the stop token
    Failed,     // the library could not be loaded, refused the circuit, or gave up
    Busy,       // another run was going on; this one did nothing
};

struct SpiceProgress {
    double percent = 0.0;        // of endTime, 0 to 100
    double simulatedTime = 0.0;  // s, the last accepted time point
};

// Everything a caller hears during a run. The callbacks run on the thread that called run() or
// on the engine's own simulation thread, never on a GUI thread: a window forwards what it needs
// with a queued call. They must not call back into the engine.
struct SpiceRunHooks {
    // At each whole percent of endTime; never when endTime is not set.
    std::function<void(const SpiceProgress&)> progress;
    std::function<void(std::string_view line)> log;  // each line the engine prints
    // Asked on the simulation thread with the data so far each time the simulated time passes
    // another checkInterval seconds; true ends the run early with status Stopped, its vectors
    // ending with the point this call saw (whenever the library's thread then halts). It must be
    // quick: the simulation waits for it.
    double checkInterval = 0.0;
    std::function<bool(const SpiceVectorView&)> stopWhen;
    // A run that was not stopped must reach this simulated time (when positive), or it failed.
    double endTime = 0.0;
    std::stop_token stopToken;  // cancels like cancel()
};

struct SpiceRunResult {
    SpiceRunStatus status = SpiceRunStatus::Failed;
    // The engine's own account when not Finished or Stopped, translated where it is shown, and
    // what lies behind it: the library's error lines as they are and the engine's own notes.
    SimulationMessage message;
    std::vector<SimulationMessage> details;
    SpiceVectors
        vectors;  // everything accepted, also after a cancel or a failure; none after a crash
};

// Memory: the library keeps every accepted point of a run until the run is destroyed; the engine
// makes no copy while the run goes on (stopWhen reads the library's own vectors) and copies each
// vector once, at its final length, when the analysis has ended, so that a run's peak is the
// library's data and that one copy.
//
// ngspice used as a shared library, loaded at run time (dlopen) the first time a run needs it,
// so that starting the application costs nothing. It runs under the C locale whatever the
// process's locale is, so that it reads and writes numbers with decimal points. The library keeps
// global state and allows one analysis at a time in the whole process; hence one engine,
// instance(), and a second run started while one goes on returns Busy at once.
//
// Threads: run() blocks until the analysis has ended; call it from a worker thread. The analysis
// itself goes on in the library's background thread, so cancel() (from any thread) or the stop
// token halts it within a few tens of milliseconds, and the worker returns with what was computed
// so far.
//
// When the library reports a fatal error (its controlled exit) it cannot be used again: the
// engine unloads it, which really unmaps it and so drops its global state, and the next run
// loads it afresh. Should a build of the library stay mapped after dlclose, the engine loads
// later instances from private copies of the file instead.
class SpiceEngine {
public:
    struct Options {
        std::string library = "libngspice.so.0";  // found by soname
        bool privateCopies = false;  // load every instance from a private copy of the library
    };

    static SpiceEngine& instance();

    explicit SpiceEngine(Options options);
    ~SpiceEngine();
    SpiceEngine(const SpiceEngine&) = delete;
    SpiceEngine& operator=(const SpiceEngine&) = delete;

    // Loads the circuit, one card a line (title first, ".end" last), and runs its analysis.
    SpiceRunResult run(const std::vector<std::string>& netlist, const SpiceRunHooks& hooks);

    // Halts the run going on, if any. Safe from any thread, also while no run goes on.
    void cancel();
    bool running() const;

    // How many times the library has been loaded, and whether it is now; for diagnostics.
    int loadCount() const;
    // How many circuits run() has been handed to simulate, any instance; for diagnostics.
    static int runCount();
    bool loaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kivet
