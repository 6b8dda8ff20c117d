// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/engine_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// Runs simulation jobs in separate worker processes, so that a crash or a hang costs one job and
// not the program. EnginePool::run hands each free worker a job as a length-prefixed frame over a
// socket pair, waits in poll() for answers, deadlines or a stop, and passes each result to the
// caller's function on the calling thread. Workers are started when first needed, stay alive
// between jobs, and are killed and later replaced when they fail. A job's tag ties an answer to
// its request.
extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace kivet {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWorkerName = "kivet-engine-worker";
constexpr int kProtocolDescriptor = 3;  // as the worker expects it

// The longest 64-bit value, a minus sign and 19 digits, fits the 24 characters, so to_chars cannot
// run out of room.
std::string decimal(long long value) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

// Gives the shortest text that reads back as the same number, whatever the locale: 30.0 becomes
// "30" and 0.5 becomes "0.5".
std::string seconds(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

// One slot of the pool. A pid of -1 means that no process runs in it; job and deadline have a
// meaning while busy is set.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    bool busy = false;
    std::size_t job = 0;
    Clock::time_point deadline;
    // The bytes of the current answer so far, its four-byte length included.
    std::vector<unsigned char> incoming;
};

// A self-pipe the stop callback writes to, so that poll() wakes for a cancel at once.
class WakePipe {
public:
    WakePipe() {
        // Non-blocking, so that a stop request cannot hang on a full pipe. If no pipe can be made
        // both ends are -1, which poll() passes over.
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            fds_[0] = fds_[1] = -1;
        }
    }
    ~WakePipe() {
        for (const int fd : fds_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int readEnd() const { return fds_[0]; }
    // Runs on the thread that asks for the stop. The byte is not read back, as run() leaves its
    // loop once it sees the stop.
    void wake() const {
        const char byte = 1;
        // A full pipe is awake already.
        [[maybe_unused]] const ssize_t written = ::write(fds_[1], &byte, 1);
    }

private:
    int fds_[2]{-1, -1};
};

// The environment the workers get: the process's own with the options' entries over it.
std::vector<std::string> workerEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    // "LANG=C" gives "LANG"; an entry without "=" is taken whole as its name.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        std::string entry = *e;
        const std::string name = nameOf(entry);
        // An inherited entry gives way to an extra one of the same name, so the worker does not
        // see two values for it.
        if (std::none_of(extra.begin(), extra.end(),
                         [&](const std::string& x) { return nameOf(x) == name; })) {
            entries.push_back(std::move(entry));
        }
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

}  // namespace

std::string engineWorkerProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path{} : self.parent_path();
    const std::filesystem::path beside = folder / kWorkerName;
    // A relative directory is taken from the program's own folder, and ".." is folded away as
    // text: /usr/bin with ../libexec gives /usr/libexec/kivet-engine-worker.
    const std::filesystem::path installed =
        (folder / KIVET_ENGINE_WORKER_DIR / kWorkerName).lexically_normal();
    if (std::filesystem::exists(beside, error)) {
        return beside.string();
    }
    return installed.string();
}

struct EnginePool::Impl {
    EnginePoolOptions options;
    std::vector<Worker> workers;
    std::vector<std::string> environment;
    // Counts successful starts, replacements included, so it can exceed the number of slots.
    int started = 0;
    // In bytes, with the length prefix.
    std::size_t largest = 0;

    explicit Impl(EnginePoolOptions o) : options(std::move(o)) {
        if (options.workers == 0) {
            // hardware_concurrency() may return 0 when it cannot tell, hence the floor of one
            // worker.
            options.workers = std::max(1U, std::thread::hardware_concurrency());
        }
        if (options.program.empty()) {
            options.program = engineWorkerProgram();
        }
        // Makes empty slots; send() starts the processes. run() keeps pointers to these elements,
        // so the vector must not be resized later.
        workers.resize(options.workers);
        environment = workerEnvironment(options.environment);
    }

    ~Impl() {
        for (Worker& worker : workers) {
            end(worker);
        }
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Starts the worker; its failure's account when it cannot.
    std::optional<SimulationMessage> start(Worker& worker) {
        int fds[2];
        // Close-on-exec on both ends keeps them out of other programs this process starts, where a
        // stray copy would hide the end of the connection.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            return notStarted(errno);
        }
        // dup2 onto itself would keep close-on-exec, and the worker would lose its end.
        if (fds[1] == kProtocolDescriptor) {
            const int moved = ::fcntl(fds[1], F_DUPFD_CLOEXEC, kProtocolDescriptor + 1);
            ::close(fds[1]);
            fds[1] = moved;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in this order in the child. The copy made by dup2 has no close-on-exec,
        // so descriptor 3 survives into the worker.
        posix_spawn_file_actions_adddup2(&actions, fds[1], kProtocolDescriptor);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
        // Nothing else of this process's reaches the worker, whoever opened it without
        // close-on-exec (a window system's connection, another library's descriptors).
        posix_spawn_file_actions_addclosefrom_np(&actions, kProtocolDescriptor + 1);
#endif
        // The worker starts with no signal blocked, whatever this thread blocks, and with the
        // default actions for those a test runner or a GUI may have changed.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Without these flags posix_spawn would ignore the mask and the default set given above.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        // argv needs writable characters, so the strings are copied; they and the environment's
        // entries must live until posix_spawn returns.
        std::string program = options.program;
        std::string serve = "--serve";
        std::vector<char*> argv{program.data(), serve.data(), nullptr};
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn returns its error number directly and does not report through errno.
        const int status =
            ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
        // The cleanup is the same for success and failure. This process's copy of the worker's end
        // has to be closed too: while it stayed open, recv() would not report the end of the
        // connection after the worker's death.
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(fds[1]);
        if (status != 0) {
            ::close(fds[0]);
            return notStarted(status);
        }
        worker.pid = pid;
        worker.fd = fds[0];
        worker.busy = false;
        worker.incoming.clear();
        ++started;
        return std::nullopt;
    }

    SimulationMessage notStarted(int error) const {
        return simulationMessage(SimulationText::WorkerNotStarted,
                                 {options.program, std::generic_category().message(error)});
    }

    // Kills the worker, reaps it and says how it ended.
    static int reap(Worker& worker) {
        int status = 0;
        // A pid of -1 must not reach kill(), where it would address all processes this one may
        // signal.
        if (worker.pid > 0) {
            ::kill(worker.pid, SIGKILL);
            while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        if (worker.fd >= 0) {
            ::close(worker.fd);
        }
        worker.pid = -1;
        worker.fd = -1;
        worker.busy = false;
        worker.incoming = {};
        return status;
    }

    static void end(Worker& worker) {
        reap(worker);
    }

    // The account of a worker that ended by itself before it answered.
    static SimulationMessage crashed(int status) {
        // Exit code 3 is reported as "3"; a status that is neither an exit nor a signal gives
        // "-1".
        if (WIFSIGNALED(status)) {
            return simulationMessage(SimulationText::WorkerKilledBySignal,
                                     {decimal(WTERMSIG(status))});
        }
        return simulationMessage(SimulationText::WorkerExited,
                                 {decimal(WIFEXITED(status) ? WEXITSTATUS(status) : -1)});
    }

    // Sends the job to the worker, starting it first if it is not running, and once more to a
    // fresh worker should the running one have died while it waited.
    std::optional<SimulationMessage> send(Worker& worker, std::size_t index,
                                          const std::vector<unsigned char>& frame) {
        int status = 0;
        // The death of an idle worker may show only when the write fails. reap() then empties the
        // slot, so the second pass starts a new process; if that write fails too, its status is
        // the one reported.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (worker.pid < 0) {
                if (std::optional<SimulationMessage> failure = start(worker)) {
                    return failure;
                }
            }
            if (writeFrame(worker.fd, frame)) {
                worker.busy = true;
                worker.job = index;
                // The cap of 1e7 s keeps a huge or infinite timeout from overflowing the clock's
                // 64-bit count; in nanoseconds it is 1e16.
                const double timeout = std::min(options.replyTimeout, 1e7);
                worker.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(timeout));
                return std::nullopt;
            }
            status = reap(worker);
        }
        return crashed(status);
    }

    // Reads what the worker has sent. Nothing while its answer is incomplete.
    std::optional<EngineJobResult> receive(Worker& worker) {
        unsigned char chunk[65536];
        for (;;) {
            // The socket itself blocks, so the flag makes the read return once nothing is waiting
            // and the loop can drain what has arrived.
            const ssize_t got = ::recv(worker.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            // Zero is the end of the connection. reap() collects the status that crashed() puts
            // into words and drops the bytes received so far.
            if (got <= 0) {
                EngineJobResult failed;
                failed.failure = EngineJobFailure::Crashed;
                failed.message = crashed(reap(worker));
                return failed;
            }
            // With the prefix in the first chunk, room for the whole answer is reserved at once.
            // The limit keeps a nonsensical length from asking for gigabytes.
            if (worker.incoming.empty() && static_cast<std::size_t>(got) >= 4) {
                std::uint32_t length = 0;
                std::memcpy(&length, chunk, sizeof length);
                worker.incoming.reserve(std::min<std::size_t>(length, kEngineFrameLimit) + 4);
            }
            worker.incoming.insert(worker.incoming.end(), chunk, chunk + got);
        }
        if (worker.incoming.size() < 4) {
            return std::nullopt;
        }
        std::uint32_t length = 0;
        std::memcpy(&length, worker.incoming.data(), sizeof length);
        // Widened before the addition, so that a length near the 32-bit maximum does not wrap
        // around.
        const std::size_t whole = std::size_t{length} + 4;
        // With a length of 100, 60 bytes mean wait, 104 are decoded, and 105 count as garbled. A
        // length over the limit is not waited for but falls through to the garbled case.
        if (length <= kEngineFrameLimit && worker.incoming.size() < whole) {
            return std::nullopt;
        }
        largest = std::max(largest, worker.incoming.size());
        std::optional<EngineReply> reply;
        if (length <= kEngineFrameLimit && worker.incoming.size() == whole) {
            reply = decodeReply(worker.incoming.data() + 4, length);
        }
        // After a bad frame or a wrong tag the place in the stream is unknown, so the process is
        // given up and the slot's next job gets a new one.
        if (!reply || reply->tag != worker.job) {
            reap(worker);
            EngineJobResult failed;
            failed.failure = EngineJobFailure::Garbled;
            failed.message = simulationMessage(SimulationText::WorkerGarbled);
            return failed;
        }
        worker.busy = false;
        worker.incoming = {};
        EngineJobResult answered;
        answered.result = std::move(reply->result);
        return answered;
    }
};

EnginePool::EnginePool(EnginePoolOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here, where Impl is complete, because destroying the unique_ptr needs its full type.
EnginePool::~EnginePool() = default;

unsigned EnginePool::workerCount() const {
    return impl_->options.workers;
}

int EnginePool::startedWorkers() const {
    return impl_->started;
}

std::size_t EnginePool::largestAnswer() const {
    return impl_->largest;
}

EnginePoolRun EnginePool::run(std::size_t count, const RequestSource& request,
                              const std::function<void(std::size_t, EngineJobResult&&)>& done,
                              const std::stop_token& stop) {
    Impl& pool = *impl_;
    EnginePoolRun outcome;
    // Declared before the callback, so it is destroyed after it: a stop arriving at the end of
    // run() still finds the pipe open. If the stop was requested beforehand, the callback runs at
    // once.
    const WakePipe wake;
    const std::stop_callback onStop(stop, [&wake] { wake.wake(); });
    // Reports worker.job, so that must be set first. Failed jobs count as finished too.
    const auto finish = [&](Worker& worker, EngineJobResult&& result) {
        worker.busy = false;
        ++outcome.finished;
        done(worker.job, std::move(result));
    };

    std::size_t next = 0;
    std::vector<pollfd> fds;
    std::vector<Worker*> polled;
    while (!stop.stop_requested()) {
        for (Worker& worker : pool.workers) {
            // A loop, because a job that the source leaves out or that cannot be sent leaves the
            // worker free for the next index. Jobs left out reach neither done nor the finished
            // count.
            while (!worker.busy && next < count && !stop.stop_requested()) {
                const std::size_t index = next++;
                std::optional<EngineRequest> job = request(index);
                if (!job) {
                    continue;
                }
                job->tag = index;
                if (std::optional<SimulationMessage> failure =
                        pool.send(worker, index, encodeRequest(*job))) {
                    EngineJobResult failed;
                    failed.failure = failure->form == SimulationText::WorkerNotStarted
                                         ? EngineJobFailure::NotStarted
                                         : EngineJobFailure::Crashed;
                    failed.message = std::move(*failure);
                    // send() sets the job only after a successful write, so a failed one has to be
                    // named here for finish().
                    worker.job = index;
                    finish(worker, std::move(failed));
                }
            }
        }
        // fds and polled are filled in step, so index i means the same worker in both. The wake
        // pipe goes last, beyond what the loop over polled visits.
        fds.clear();
        polled.clear();
        Clock::time_point soonest = Clock::time_point::max();
        for (Worker& worker : pool.workers) {
            if (worker.busy) {
                fds.push_back({worker.fd, POLLIN, 0});
                polled.push_back(&worker);
                soonest = std::min(soonest, worker.deadline);
            }
        }
        if (polled.empty()) {
            break;  // every job has ended
        }
        fds.push_back({wake.readEnd(), POLLIN, 0});
        // Rounded up, as 0.4 ms cut to 0 would make the loop spin until the deadline. A deadline
        // already past gives 0, and a distant one is waited for in steps of at most 60 s.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now());
        const int timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, 60'000));
        if (::poll(fds.data(), static_cast<nfds_t>(fds.size()), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (stop.stop_requested()) {
            break;
        }
        // A stop that a `done` asks for is seen before any other answer is taken.
        for (std::size_t i = 0; i < polled.size() && !stop.stop_requested(); ++i) {
            Worker& worker = *polled[i];
            // A hang-up or an error also sets revents, and receive() turns it into a crashed
            // result.
            if (fds[i].revents != 0) {
                if (std::optional<EngineJobResult> result = pool.receive(worker)) {
                    finish(worker, std::move(*result));
                    continue;
                }
            }
            // Tested after reading, so an answer that came in by the deadline is still taken. A
            // worker that has sent only part of its answer is stopped here as well.
            if (worker.busy && Clock::now() >= worker.deadline) {
                Impl::reap(worker);
                EngineJobResult hung;
                hung.failure = EngineJobFailure::Hung;
                hung.message = simulationMessage(SimulationText::WorkerHung,
                                                 {seconds(pool.options.replyTimeout)});
                finish(worker, std::move(hung));
            }
        }
    }
    // Jobs cut off here do not reach done. Idle workers keep running and serve the next call.
    if (stop.stop_requested()) {
        outcome.cancelled = true;
        for (Worker& worker : pool.workers) {
            if (worker.busy) {
                Impl::reap(worker);
            }
        }
    }
    return outcome;
}

}  // namespace kivet
