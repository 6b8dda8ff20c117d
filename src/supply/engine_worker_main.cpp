// SPDX-License-Identifier: GPL-3.0-or-later
// kivet-engine-worker: one ngspice of its own, loaded as the shared library by SpiceEngine, that
// runs the circuits the engine pool (supply/engine_pool.h) sends it. The library's state is
// global to a process, so a pool of these is how several circuits run at once, and a library
// that crashes takes only its own worker down.
//
//   kivet-engine-worker --serve    the protocol on descriptor 3, until the other end closes it
//   kivet-engine-worker --check    runs a small circuit, for the installation's checks
//   kivet-engine-worker --version
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kivet/version.h"
#include "supply/circuit_measurements.h"
#include "supply/engine_protocol.h"

#ifdef __linux__
#include <sys/prctl.h>
#include <unistd.h>
#endif

#ifdef KIVET_ENGINE_WORKER_FAULTS
#include <chrono>
#include <thread>
#endif

namespace kivet {
namespace {

constexpr int kProtocolDescriptor = 3;

#ifdef KIVET_ENGINE_WORKER_FAULTS
// The tests' build only: KIVET_ENGINE_WORKER_FAULT="crash:7,hang:9,garble:4,exit:2" makes this
// worker fail in that way during the run of the request with that tag, at the engine's first
// progress report, as a library that crashes or locks up mid-run would.
std::string_view faultFor(std::uint64_t tag) {
    const char* faults = std::getenv("KIVET_ENGINE_WORKER_FAULT");
    std::string_view rest = faults != nullptr ? faults : "";
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos &&
            std::stoull(std::string(item.substr(colon + 1))) == tag) {
            return item.substr(0, colon);
        }
    }
    return {};
}

void injectFault(std::string_view kind) {
    if (kind == "crash") {
        std::abort();
    }
    if (kind == "exit") {
        std::_Exit(3);
    }
    if (kind == "hang") {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
    if (kind == "garble") {
        writeFrame(kProtocolDescriptor, {1, 2, 3});
    }
}
#endif

SpiceRunResult runRequest(const EngineRequest& request) {
    SpiceRunHooks hooks;
    hooks.endTime = request.endTime;
#ifdef KIVET_ENGINE_WORKER_FAULTS
    if (const std::string_view fault = faultFor(request.tag); !fault.empty()) {
        hooks.progress = [fault, fired = false](const SpiceProgress&) mutable {
            if (!fired) {
                fired = true;
                injectFault(fault);
            }
        };
    }
#endif
    if (!request.settleNodes.empty() && request.checkInterval > 0.0) {
        hooks.checkInterval = request.checkInterval;
        hooks.stopWhen = [&request](const SpiceVectorView& vectors) {
            const std::span<const double> time = vectors.find(kTimeVector);
            if (time.empty()) {
                return false;
            }
            std::vector<std::span<const double>> nodes;
            nodes.reserve(request.settleNodes.size());
            for (const std::string& name : request.settleNodes) {
                nodes.push_back(vectors.find(name));
            }
            return chainSettledSince(time, nodes, request.rule) >= 0.0;
        };
    }
    SpiceRunResult result = SpiceEngine::instance().run(request.netlist, hooks);
    if (!request.vectors.empty()) {
        SpiceVectors wanted;
        for (const std::string& name : request.vectors) {
            if (std::vector<double>* values = result.vectors.find(name)) {
                wanted.names.push_back(name);
                wanted.values.push_back(std::move(*values));
            }
        }
        result.vectors = std::move(wanted);
    }
    return result;
}

int serve() {
#ifdef __linux__
    // A worker outlives no parent, however the parent ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) {
        return 1;
    }
#endif
    std::signal(SIGPIPE, SIG_IGN);
    for (;;) {
        const std::optional<std::vector<unsigned char>> frame = readFrame(kProtocolDescriptor);
        if (!frame) {
            return 0;  // the pool closed its end: nothing more to run
        }
        const std::optional<EngineRequest> request = decodeRequest(frame->data(), frame->size());
        if (!request) {
            return 2;  // not the pool of this build: no answer would be understood
        }
        EngineReply reply{request->tag, runRequest(*request)};
        if (!writeFrame(kProtocolDescriptor, encodeReply(reply))) {
            return 0;
        }
    }
}

// Whether this worker, where it is installed, loads the library and runs a circuit with it.
int check() {
    SpiceRunHooks hooks;
    hooks.endTime = 0.02;
    const SpiceRunResult result = SpiceEngine::instance().run(
        {"* check", "V1 a 0 SIN(0 1 50)", "R1 a b 1k", "C1 b 0 1u", ".tran 1e-4 0.02", ".end"},
        hooks);
    const std::vector<double>* b = result.vectors.find("b");
    if (result.status != SpiceRunStatus::Finished || b == nullptr || b->empty()) {
        std::fprintf(stderr, "kivet-engine-worker: ngspice did not run the check's circuit\n");
        return 1;
    }
    std::printf("kivet-engine-worker: ngspice ran the check's circuit, %zu time points\n",
                b->size());
    return 0;
}

}  // namespace
}  // namespace kivet

int main(int argc, char** argv) {
    const std::string_view option = argc == 2 ? argv[1] : "";
    if (option == "--serve") {
        return kivet::serve();
    }
    if (option == "--check") {
        return kivet::check();
    }
    if (option == "--version") {
        std::printf("kivet-engine-worker %s\n", KIVET_VERSION_STRING);
        return 0;
    }
    std::fprintf(stderr,
                 "kivet-engine-worker runs simulations for kivet and is started by it.\n"
                 "usage: kivet-engine-worker --serve | --check | --version\n");
    return 64;
}
