// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation window at work on the default design: wall time of its runs, the longest the
// GUI thread went without answering while they went on, what showing a long trace costs, the
// memory the runs hold and leave behind, and how soon «Прервать» frees the window.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_window_qt.h"
#include "simulation/simulation_window_qt.h"
#include "state/design_state.h"

namespace {

// The GUI thread's own processor time, which a busy machine does not inflate.
qint64 threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest time between two ticks of a 10 ms timer on the GUI thread: an input event waits
// at most that long before the window can answer it. On a machine whose cores are all taken the
// wall time between ticks also holds the time the thread waited for a core; the processor time
// the thread spent between two ticks is the work the window itself did there.
class StallWatch {
public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const qint64 busy = threadNanoseconds();
            worst_ = std::max(worst_, now - last_);
            worstBusy_ = std::max(worstBusy_, busy - lastBusy_);
            last_ = now;
            lastBusy_ = busy;
        });
        clock_.start();
        last_ = clock_.nsecsElapsed();
        lastBusy_ = threadNanoseconds();
        timer_.start();
    }
    double worstMilliseconds() const { return static_cast<double>(worst_) / 1e6; }
    double worstBusyMilliseconds() const { return static_cast<double>(worstBusy_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
    qint64 lastBusy_ = 0;
    qint64 worstBusy_ = 0;
};

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

kivet::SimulationWindow* openWindow(kivet::CKivetDlg& main) {
    main.show();
    QApplication::processEvents();
    main.OnSimulation();
    QApplication::processEvents();
    return main.findChild<kivet::SimulationWindow*>();
}

// The first click on "Моделирование": the window is built then, not at start-up, and shown.
void SimulationWindowFirstOpen(benchmark::State& state) {
    for (auto _ : state) {
        kivet::DesignState design;
        kivet::CKivetDlg main(design);
        main.show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        main.OnSimulation();
        QApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(SimulationWindowFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs as a user does, from the Run button to the end of the last run, with the event loop
// turning all the while.
double runToEnd(kivet::SimulationWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &kivet::SimulationWindow::simulationEnded, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    window.run();
    loop.exec();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// Argument 0: the quiescent and the harmonic run, each until settled, with their measurements,
// which fill Uo, the ripple, the swing and the inductions of the table. Argument 1: the no-load
// run to the 20 s limit after them as well.
void SimulationWindowDefaultDesign(benchmark::State& state) {
    kivet::DesignState design;
    kivet::CKivetDlg main(design);
    kivet::SimulationWindow* window = openWindow(main);
    if (window == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    window->noLoadBox()->setChecked(state.range(0) != 0);
    {
        // The same watch over a second of nothing: what the machine's own load costs the GUI
        // thread, to be told apart from the window's.
        StallWatch watch;
        QEventLoop idle;
        QTimer::singleShot(1000, &idle, &QEventLoop::quit);
        idle.exec();
        state.counters["idle_gui_gap_ms"] = watch.worstMilliseconds();
    }
    const double residentBefore = residentMegabytes();
    double worst = 0.0;
    double worstBusy = 0.0;
    for (auto _ : state) {
        StallWatch watch;
        const double wall = runToEnd(*window);
        worst = std::max(worst, watch.worstMilliseconds());
        worstBusy = std::max(worstBusy, watch.worstBusyMilliseconds());
        state.SetIterationTime(wall);
    }
    state.counters["largest_gui_gap_ms"] = worst;
    state.counters["largest_gui_busy_ms"] = worstBusy;
    state.counters["rss_growth_MB"] = residentMegabytes() - residentBefore;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();

    if (state.range(0) != 0) {
        // The no-load run's plot got its 20 s trace, reduced to a few thousand columns, when the
        // run ended; choosing it only brings it forward and paints it.
        QElapsedTimer clock;
        clock.start();
        window->traceChoice()->setCurrentIndex(2);
        QApplication::processEvents();
        state.counters["show_20s_trace_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(SimulationWindowDefaultDesign)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The resident memory of the process with the window open, and after each of three default
// sequences (quiescent, harmonic, no load) one after the other: what the runs leave behind.
void SimulationWindowMemory(benchmark::State& state) {
    kivet::DesignState design;
    kivet::CKivetDlg main(design);
    kivet::SimulationWindow* window = openWindow(main);
    if (window == nullptr) {
        state.SkipWithError("the window did not open");
        return;
    }
    window->noLoadBox()->setChecked(true);
    state.counters["rss_open_MB"] = residentMegabytes();
    for (auto _ : state) {
        for (int run = 1; run <= 3; ++run) {
            state.SetIterationTime(runToEnd(*window));
            QApplication::processEvents();
            state.counters["rss_after_" + std::to_string(run) + "_MB"] = residentMegabytes();
        }
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(SimulationWindowMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// How long after «Прервать» the window is ready again while a run goes on, and how long the
// main window takes to go, its simulation window with it, in the middle of a run: the engine
// lets go within tens of milliseconds.
void SimulationWindowCancelLatency(benchmark::State& state) {
    const auto waitForProgress = [](kivet::SimulationWindow& window) {
        QElapsedTimer waited;
        waited.start();
        while (window.progressBar()->value() == 0 && waited.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    double cancelWorst = 0.0;
    double destroyWorst = 0.0;
    for (auto _ : state) {
        kivet::DesignState design;
        auto main = std::make_unique<kivet::CKivetDlg>(design);
        kivet::SimulationWindow* window = openWindow(*main);
        if (window == nullptr) {
            state.SkipWithError("the window did not open");
            return;
        }
        window->run();
        waitForProgress(*window);
        QElapsedTimer clock;
        clock.start();
        window->cancel();
        while (window->running()) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        const double cancel = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        cancelWorst = std::max(cancelWorst, cancel);

        window->run();
        waitForProgress(*window);
        clock.restart();
        main.reset();
        destroyWorst = std::max(destroyWorst, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(cancel / 1e3);
    }
    state.counters["cancel_worst_ms"] = cancelWorst;
    state.counters["destroy_during_run_worst_ms"] = destroyWorst;
}
BENCHMARK(SimulationWindowCancelLatency)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
