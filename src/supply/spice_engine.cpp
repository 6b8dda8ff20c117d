// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/spice_engine.h"

#include <dlfcn.h>
#include <link.h>
#include <locale.h>
#include <ngspice/sharedspice.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "supply/simulation_texts.h"

namespace kivet {

const std::vector<double>* SpiceVectors::find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == name) {
            return &values[i];
        }
    }
    return nullptr;
}

std::vector<double>* SpiceVectors::find(std::string_view name) {
    return const_cast<std::vector<double>*>(std::as_const(*this).find(name));
}

std::span<const double> SpiceVectorView::find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == name) {
            return values[i];
        }
    }
    return {};
}

namespace {

using InitFunction = int (*)(SendChar*, SendStat*, ControlledExit*, SendData*, SendInitData*,
                             BGThreadRunning*, void*);
using CommandFunction = int (*)(char*);
using CircuitFunction = int (*)(char**);
using VectorInfoFunction = pvector_info (*)(char*);

// The library allows one analysis per process, whichever engine object asks.
std::atomic<bool> gBusy{false};
// Every circuit handed to run(), busy or not: what a test counts to see one set of runs serve
// every window.
std::atomic<int> gRuns{0};

// The library's background thread can end in two ways: returning normally, or, after a fatal
// error, through pthread_exit right after the controlled-exit callback. Both run this object's
// destructor as the very last thing the thread does, after every frame of the library has left
// its stack, so that is when the library may be unloaded or the thread joined.
struct ThreadEndWatch {
    std::function<void()> onEnd;
    ~ThreadEndWatch() {
        if (onEnd) {
            onEnd();
        }
    }
};
thread_local ThreadEndWatch tThreadEndWatch;

// ngspice reads and writes numbers with the C library's locale-dependent functions, and Qt sets
// the process locale from the environment: under Russian settings ngspice would take "0.0016" on a
// card for a model name and print decimal commas. uselocale() changes the locale of one thread
// only, without touching the global one the GUI thread goes by, so every thread that enters the
// library switches to the C locale first: the caller's thread for the duration of run(), and the
// library's own simulation thread as its first act (its start callback runs on it before it
// reads or prints anything).
locale_t cNumericLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cNumericLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

struct SpiceEngine::Impl {
    Options options;

    // The loaded library. Guarded by the busy flag: only run() touches it.
    void* handle = nullptr;
    InitFunction init = nullptr;
    CommandFunction command = nullptr;
    CircuitFunction circuit = nullptr;
    VectorInfoFunction vectorInfo = nullptr;
    std::string libraryPath;  // where the loader found it, for private copies
    bool privateCopies = false;
    std::atomic<int> loads{0};
    std::atomic<bool> isLoaded{false};
    struct sigaction interruptAction {};

    // The run going on. Written by the callbacks on both threads, so under the mutex, except the
    // vector names and the view: only the simulation thread writes them, and the worker reads
    // the names only after that thread has ended.
    std::mutex mutex;
    std::condition_variable changed;
    const SpiceRunHooks* hooks = nullptr;
    std::vector<std::string> names;  // writable: the library's look-up takes a char*
    SpiceVectorView view;
    double nextCheck = 0.0;
    double lastTime = 0.0;
    double nextProgress = 0.0;  // the next whole percent of endTime to report
    // The points there were when stopWhen asked to stop: the library halts some points later,
    // as its thread happens to be scheduled, and those are dropped, so that a stopped run gives
    // the same vectors on a busy machine as on an idle one.
    std::size_t stopPoints = 0;
    bool threadStarted = false;
    bool threadEnded = false;
    pthread_t thread{};
    bool cancelRequested = false;
    bool stopRequested = false;
    bool fatal = false;
    // The library's error lines (verbatim) and the engine's own notes, which explain a failure.
    std::vector<SimulationMessage> errors;
    std::atomic<bool> active{false};

    explicit Impl(Options o) : options(std::move(o)), privateCopies(options.privateCopies) {}

    std::string resolvePath();
    void* openPrivateCopy(SimulationMessage& error);
    SimulationMessage load();
    void unload();
    bool isFatal() {
        std::lock_guard lock(mutex);
        return fatal;
    }
    void sendCommand(const char* text);
    void resetRun(const SpiceRunHooks& runHooks);
    void requestCancel();
    // The library's vectors of the run as they stand; the views keep their order of names.
    void viewVectors();
    // A copy of each vector, taken once the simulation thread has ended, of at most `points`.
    SpiceVectors copyVectors(std::size_t points);

    // Callbacks of the library; userData is the Impl.
    static int onChar(char* text, int, void* self);
    static int onExit(int status, NG_BOOL immediate, NG_BOOL quit, int, void* self);
    static int onData(pvecvaluesall data, int count, int, void* self);
    static int onInitData(pvecinfoall info, int, void* self);
    static int onThread(NG_BOOL ended, int, void* self);
};

std::string SpiceEngine::Impl::resolvePath() {
    if (!libraryPath.empty()) {
        return libraryPath;
    }
    // Ask the loader where the soname leads; the extra reference is dropped at once.
    if (void* probe = dlopen(options.library.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
        link_map* map = nullptr;
        if (dlinfo(probe, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
            libraryPath = map->l_name;
        }
        dlclose(probe);
    }
    return libraryPath;
}

void* SpiceEngine::Impl::openPrivateCopy(SimulationMessage& error) {
    const std::string original = resolvePath();
    if (original.empty()) {
        error = simulationMessage(SimulationText::SpiceLibraryNotFound, {options.library});
        return nullptr;
    }
    // A fresh file name makes the loader map a new instance with its own global state.
    std::error_code failure;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(failure);
    std::string copy = (directory / "kivet-ngspice-XXXXXX").string();
    const int fd = mkstemp(copy.data());
    if (fd < 0) {
        error = simulationMessage(SimulationText::SpiceCopyNotCreated);
        return nullptr;
    }
    close(fd);
    void* opened = nullptr;
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing,
                               failure);
    if (!failure) {
        opened = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // The mapping keeps the contents; the name is no longer needed.
    std::filesystem::remove(copy, failure);
    if (opened == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? simulationMessage(SimulationText::SpiceCopyNotLoaded, {reason})
                                  : simulationMessageWithWord(SimulationText::SpiceCopyNotLoaded,
                                                              SimulationText::SpiceCopyFailed);
    }
    return opened;
}

SimulationMessage SpiceEngine::Impl::load() {
    SimulationMessage error;
    void* opened = nullptr;
    if (privateCopies) {
        opened = openPrivateCopy(error);
    } else {
        opened = dlopen(options.library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (opened == nullptr) {
            const char* reason = dlerror();
            error = simulationMessage(SimulationText::SpiceLibraryNotLoaded, {options.library});
            error.arguments.push_back(
                reason != nullptr ? SimulationArgument{SimulationText::None, reason}
                                  : SimulationArgument{SimulationText::SpiceUnknownError, {}});
        }
    }
    if (opened == nullptr) {
        return error;
    }
    init = reinterpret_cast<InitFunction>(dlsym(opened, "ngSpice_Init"));
    command = reinterpret_cast<CommandFunction>(dlsym(opened, "ngSpice_Command"));
    circuit = reinterpret_cast<CircuitFunction>(dlsym(opened, "ngSpice_Circ"));
    vectorInfo = reinterpret_cast<VectorInfoFunction>(dlsym(opened, "ngGet_Vec_Info"));
    if (init == nullptr || command == nullptr || circuit == nullptr || vectorInfo == nullptr) {
        dlclose(opened);
        return simulationMessage(SimulationText::SpiceNotNgspice, {options.library});
    }
    handle = opened;
    resolvePath();
    // Some builds install their own interrupt handler on initialisation; it would be left
    // pointing into unmapped code once the library is unloaded, so the process keeps its own.
    sigaction(SIGINT, nullptr, &interruptAction);
    // No status callback: ngspice would format a status text at every step for it, and the
    // progress comes from the data anyway.
    init(&Impl::onChar, nullptr, &Impl::onExit, &Impl::onData, &Impl::onInitData, &Impl::onThread,
         this);
    sigaction(SIGINT, &interruptAction, nullptr);
    loads.fetch_add(1);
    isLoaded = true;
    return {};
}

void SpiceEngine::Impl::unload() {
    if (handle == nullptr) {
        return;
    }
    dlclose(handle);
    handle = nullptr;
    init = nullptr;
    command = nullptr;
    circuit = nullptr;
    vectorInfo = nullptr;
    isLoaded = false;
    if (!privateCopies && !libraryPath.empty()) {
        // Still mapped after dlclose means its global state survives: take private copies
        // from now on.
        if (void* still = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(still);
            privateCopies = true;
        }
    }
}

void SpiceEngine::Impl::sendCommand(const char* text) {
    std::string buffer(text);
    command(buffer.data());
}

void SpiceEngine::Impl::resetRun(const SpiceRunHooks& runHooks) {
    std::lock_guard lock(mutex);
    hooks = &runHooks;
    names.clear();
    view = {};
    nextCheck = runHooks.checkInterval;
    lastTime = 0.0;
    nextProgress = 0.0;
    threadStarted = false;
    threadEnded = false;
    thread = {};
    cancelRequested = false;
    stopRequested = false;
    stopPoints = 0;
    fatal = false;
    errors.clear();
}

void SpiceEngine::Impl::requestCancel() {
    {
        std::lock_guard lock(mutex);
        cancelRequested = true;
    }
    changed.notify_all();
}

void SpiceEngine::Impl::viewVectors() {
    view.names.resize(names.size());
    view.values.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        view.names[i] = names[i];
        const pvector_info info = vectorInfo(names[i].data());
        view.values[i] = info != nullptr && info->v_realdata != nullptr && info->v_length > 0
                             ? std::span<const double>(info->v_realdata,
                                                       static_cast<std::size_t>(info->v_length))
                             : std::span<const double>();
    }
}

SpiceVectors SpiceEngine::Impl::copyVectors(std::size_t points) {
    viewVectors();
    SpiceVectors copy;
    copy.names.assign(names.begin(), names.end());
    copy.values.reserve(names.size());
    for (const std::span<const double> values : view.values) {
        const std::span<const double> kept = values.first(std::min(points, values.size()));
        copy.values.emplace_back(kept.begin(), kept.end());
    }
    view = {};
    return copy;
}

int SpiceEngine::Impl::onChar(char* text, int, void* self) {
    auto* impl = static_cast<Impl*>(self);
    if (text == nullptr || !impl->active) {
        return 0;
    }
    const std::string_view line(text);
    constexpr std::string_view kErrorStream = "stderr ";
    if (line.starts_with(kErrorStream)) {
        const std::string_view message = line.substr(kErrorStream.size());
        // Notes and warnings come on the same stream; only errors explain a failure.
        if (message.find("rror") != std::string_view::npos ||
            message.find("aborted") != std::string_view::npos ||
            message.find("too small") != std::string_view::npos) {
            std::lock_guard lock(impl->mutex);
            impl->errors.push_back(verbatim(std::string(message)));
        }
    }
    if (impl->hooks != nullptr && impl->hooks->log) {
        impl->hooks->log(line);
    }
    return 0;
}

int SpiceEngine::Impl::onExit(int status, NG_BOOL, NG_BOOL quit, int, void* self) {
    auto* impl = static_cast<Impl*>(self);
    {
        std::lock_guard lock(impl->mutex);
        impl->fatal = true;
        if (!quit) {
            impl->errors.push_back(
                simulationMessage(SimulationText::SpiceExitCode, {std::to_string(status)}));
        }
    }
    impl->changed.notify_all();
    return 0;
}

int SpiceEngine::Impl::onInitData(pvecinfoall info, int, void* self) {
    auto* impl = static_cast<Impl*>(self);
    if (info == nullptr || !impl->active) {
        return 0;
    }
    // Runs on the simulation thread before its first point; a new analysis starts afresh.
    impl->names.clear();
    for (int i = 0; i < info->veccount; ++i) {
        impl->names.emplace_back(info->vecs[i]->vecname);
    }
    return 0;
}

int SpiceEngine::Impl::onData(pvecvaluesall data, int count, int, void* self) {
    auto* impl = static_cast<Impl*>(self);
    if (data == nullptr || !impl->active) {
        return 0;
    }
    const auto columns = static_cast<std::size_t>(count);
    if (impl->names.size() != columns) {
        return 0;
    }
    // The library has stored the point in its vectors already; only the time is wanted here.
    for (std::size_t i = 0; i < columns; ++i) {
        const pvecvalues value = data->vecsa[i];
        if (value->is_scale) {
            impl->lastTime = value->creal;
        }
    }
    const SpiceRunHooks* hooks = impl->hooks;
    if (hooks != nullptr && hooks->progress && hooks->endTime > 0.0) {
        const double percent = 100.0 * impl->lastTime / hooks->endTime;
        if (percent >= impl->nextProgress) {
            hooks->progress(SpiceProgress{std::min(percent, 100.0), impl->lastTime});
            impl->nextProgress = std::floor(percent) + 1.0;
        }
    }
    if (hooks != nullptr && hooks->stopWhen && hooks->checkInterval > 0.0 &&
        impl->lastTime >= impl->nextCheck) {
        while (impl->nextCheck <= impl->lastTime) {
            impl->nextCheck += hooks->checkInterval;
        }
        impl->viewVectors();
        const bool stop = hooks->stopWhen(impl->view);
        std::size_t points = 0;
        for (const std::span<const double> values : impl->view.values) {
            points = std::max(points, values.size());
        }
        impl->view = {};
        if (stop) {
            {
                std::lock_guard lock(impl->mutex);
                if (!impl->stopRequested) {
                    impl->stopPoints = points;
                }
                impl->stopRequested = true;
            }
            impl->changed.notify_all();
        }
    }
    return 0;
}

int SpiceEngine::Impl::onThread(NG_BOOL ended, int, void* self) {
    auto* impl = static_cast<Impl*>(self);
    if (ended) {
        return 0;  // the watch below reports the end once the thread has really left the library
    }
    // This thread is the library's own and about to simulate: see cNumericLocale.
    uselocale(cNumericLocale());
    {
        std::lock_guard lock(impl->mutex);
        impl->threadStarted = true;
        impl->thread = pthread_self();
    }
    tThreadEndWatch.onEnd = [impl] {
        {
            std::lock_guard lock(impl->mutex);
            impl->threadEnded = true;
        }
        impl->changed.notify_all();
    };
    return 0;
}

SpiceEngine& SpiceEngine::instance() {
    // Never destroyed: a worker may still be inside a run while the process exits, and the
    // system unmaps the library then anyway.
    static SpiceEngine* const engine = new SpiceEngine(Options{});
    return *engine;
}

SpiceEngine::SpiceEngine(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

SpiceEngine::~SpiceEngine() {
    // The owner joins its worker first; should a run still go on, the library stays mapped
    // rather than be pulled from under that thread.
    if (!impl_->active.load()) {
        impl_->unload();
    }
}

bool SpiceEngine::running() const {
    return impl_->active.load();
}
int SpiceEngine::runCount() {
    return gRuns.load();
}

int SpiceEngine::loadCount() const {
    return impl_->loads.load();
}
bool SpiceEngine::loaded() const {
    return impl_->isLoaded.load();
}

void SpiceEngine::cancel() {
    if (impl_->active) {
        impl_->requestCancel();
    }
}

SpiceRunResult SpiceEngine::run(const std::vector<std::string>& netlist,
                                const SpiceRunHooks& hooks) {
    SpiceRunResult result;
    gRuns.fetch_add(1);
    if (gBusy.exchange(true)) {
        result.status = SpiceRunStatus::Busy;
        result.message = simulationMessage(SimulationText::RunBusy);
        return result;
    }
    struct BusyRelease {
        Impl& impl;
        ~BusyRelease() {
            impl.active = false;
            {
                std::lock_guard lock(impl.mutex);
                impl.hooks = nullptr;
            }
            gBusy = false;
        }
    } release{*impl_};
    Impl& impl = *impl_;

    const CLocaleScope cLocale;
    impl.resetRun(hooks);
    impl.active = true;
    if (hooks.stopToken.stop_requested()) {
        result.status = SpiceRunStatus::Cancelled;
        result.message = simulationMessage(SimulationText::RunCancelled);
        return result;
    }
    if (impl.handle == nullptr) {
        if (SimulationMessage error = impl.load(); !error.empty()) {
            result.message = std::move(error);
            return result;
        }
    }
    const std::stop_callback onStop(hooks.stopToken, [&impl] { impl.requestCancel(); });

    const auto fatalResult = [&] {
        // Nothing of the library runs any more (the caller's call returned, or the simulation
        // thread is gone and joined), so it can be unmapped.
        impl.unload();
        std::lock_guard lock(impl.mutex);
        result.status = SpiceRunStatus::Failed;
        result.message = simulationMessage(SimulationText::SpiceCrashed);
        result.details = std::move(impl.errors);
        // The library's vectors went with it.
        return std::move(result);
    };

    // The library copies the lines; it wants them writable and ends with a null entry.
    std::vector<std::string> cards = netlist;
    std::vector<char*> pointers;
    pointers.reserve(cards.size() + 1);
    for (std::string& card : cards) {
        pointers.push_back(card.data());
    }
    pointers.push_back(nullptr);
    impl.circuit(pointers.data());
    sigaction(SIGINT, &impl.interruptAction, nullptr);
    if (impl.isFatal()) {
        // The controlled exit came on this thread, and the library jumped back out of the call.
        return fatalResult();
    }

    impl.sendCommand("bg_run");
    {
        std::unique_lock lock(impl.mutex);
        bool halted = false;
        const auto started = std::chrono::steady_clock::now();
        while (!impl.threadEnded) {
            if (impl.fatal && !impl.threadStarted) {
                break;
            }
            if (!impl.threadStarted &&
                std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) {
                impl.errors.push_back(simulationMessage(SimulationText::SpiceThreadNotStarted));
                impl.fatal = true;
                break;
            }
            // Halting works only on a thread that has started: before that the library would
            // simply join it, and the whole analysis would run first. A dying thread is left to
            // finish on its own.
            if (!halted && impl.threadStarted && !impl.fatal &&
                (impl.cancelRequested || impl.stopRequested)) {
                halted = true;
                lock.unlock();
                // Raises the library's interrupt flag, which the solver checks at every step,
                // and joins the thread.
                impl.sendCommand("bg_halt");
                lock.lock();
                continue;
            }
            impl.changed.wait_for(lock, std::chrono::milliseconds(100));
        }
    }

    if (impl.isFatal()) {
        if (impl.threadStarted) {
            // The thread left through pthread_exit; the library will never join it.
            pthread_join(impl.thread, nullptr);
        }
        return fatalResult();
    }
    // The thread has ended, so nothing writes the vectors any more; the library's own copy goes
    // right after.
    std::size_t points = std::numeric_limits<std::size_t>::max();
    {
        std::lock_guard lock(impl.mutex);
        if (impl.stopRequested && !impl.cancelRequested) {
            points = impl.stopPoints;
        }
    }
    result.vectors = impl.copyVectors(points);
    // Frees the library's copy of the vectors and the circuit; the first command after the
    // thread ended also joins it.
    impl.sendCommand("destroy all");
    impl.sendCommand("remcirc");
    sigaction(SIGINT, &impl.interruptAction, nullptr);
    if (impl.isFatal()) {
        return fatalResult();
    }

    std::lock_guard lock(impl.mutex);
    const bool reachedEnd = hooks.endTime <= 0.0 || impl.lastTime >= hooks.endTime * (1 - 1e-9);
    if (impl.cancelRequested) {
        result.status = SpiceRunStatus::Cancelled;
        result.message = simulationMessage(SimulationText::RunCancelled);
    } else if (impl.stopRequested) {
        result.status = SpiceRunStatus::Stopped;
    } else if (result.vectors.values.empty() || result.vectors.values.front().empty()) {
        result.status = SpiceRunStatus::Failed;
        result.message = simulationMessage(SimulationText::SpiceCircuitRefused);
        result.details = std::move(impl.errors);
    } else if (!reachedEnd) {
        char time[32];
        const auto written = std::to_chars(time, time + sizeof time, impl.lastTime);
        result.status = SpiceRunStatus::Failed;
        result.message =
            simulationMessage(SimulationText::SpiceStoppedAt,
                              {std::string(time, static_cast<std::size_t>(written.ptr - time))});
        result.details = std::move(impl.errors);
    } else {
        result.status = SpiceRunStatus::Finished;
    }
    return result;
}

}  // namespace kivet
