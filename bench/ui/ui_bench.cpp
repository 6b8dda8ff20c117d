// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and refresh costs of the main window.
//
// StartUpToFirstPaint spawns this binary again, alternately as kivet (the application's own
// start-up path) and as a bare dialog of the same size started the same way, and times each
// process from its spawn to the end of its first paint. ActivationRefresh and Keystroke time the
// main window's two kinds of recalculation inside one process.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/kivet_app_qt.h"
#include "app/late_windows_qt.h"
#include "app/main_window_qt.h"
#include "resources/dialog_template.h"
#include "scratch_user_folders_qt.h"
#include "state/design_state.h"
#include "ui/dialog_builder_qt.h"

extern char** environ;

namespace {

constexpr const char* kChildOption = "--first-paint-of=";

// Reports on stdout as soon as the first paint of a window has finished, then ends the process
// without tearing anything down: only the way to the first picture is timed.
class FirstPaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            reported_ = true;
            // The children of the window paint in the same pass; report once it has ended.
            QTimer::singleShot(0, [] {
                const char painted = 'p';
                if (::write(STDOUT_FILENO, &painted, 1) != 1) {
                    std::perror("write");
                }
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

void watchFirstPaint() {
    qApp->installEventFilter(new FirstPaintWatch);
}

int runBareDialog(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(kivet::applicationIcon());
    const kivet::DialogTemplate& layout = kivet::mainDialogTemplate();
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QFont font = kivet::templateFont(layout.fontFamily, layout.fontPointSize);
    const kivet::DialogUnits units(font);
    dialog.setFont(font);
    dialog.setWindowTitle(QString::fromUtf8(layout.caption));
    dialog.setFixedSize(units.x(layout.width), units.y(layout.height));
    dialog.exec();
    return 0;
}

int runChild(const std::string& which, int argc, char** argv) {
    qAddPreRoutine(watchFirstPaint);
    if (which == "kivet") {
        return kivet::runApplication(kivet::theApp, argc, argv);
    }
    return runBareDialog(argc, argv);
}

// Spawns this binary as `which` and returns the seconds until it reports its first paint.
double timeFirstPaint(const char* which) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string option = std::string(kChildOption) + which;
    std::string self = "/proc/self/exe";
    char* childArgv[] = {self.data(), const_cast<char*>(option.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, childArgv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    char painted = 0;
    const bool reported = spawned == 0 && ::read(pipeEnds[0], &painted, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    ::close(pipeEnds[0]);
    if (spawned == 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return reported ? std::chrono::duration<double>(end - start).count() : -1.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void StartUpToFirstPaint(benchmark::State& state) {
    std::vector<double> kivetTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        // Alternating keeps both exposed to the same machine load.
        const double bare = timeFirstPaint("bare");
        const double kivet = timeFirstPaint("kivet");
        if (bare < 0.0 || kivet < 0.0) {
            state.SkipWithError("a child process did not report its first paint");
            return;
        }
        bareTimes.push_back(bare);
        kivetTimes.push_back(kivet);
        state.SetIterationTime(kivet);
    }
    const double bareMedian = median(bareTimes);
    const double kivetMedian = median(kivetTimes);
    state.counters["bare_ms"] = bareMedian * 1e3;
    state.counters["kivet_ms"] = kivetMedian * 1e3;
    state.counters["ratio"] = kivetMedian / bareMedian;
}
BENCHMARK(StartUpToFirstPaint)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// One activation or deactivation: nine field writes, each parsed back and analysed, and the
// final analysis, with all ten output texts written each time.
void ActivationRefresh(benchmark::State& state) {
    kivet::DesignState design;
    kivet::CKivetDlg window(design);
    window.show();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        window.OnActivate();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    constexpr double kFrame60Hz = 1.0 / 60.0;
    state.counters["percent_of_60Hz_frame"] =
        100.0 * elapsed.count() / static_cast<double>(state.iterations()) / kFrame60Hz;
}
BENCHMARK(ActivationRefresh)->Unit(benchmark::kMicrosecond);

// One keystroke in an input: store and one analysis.
void Keystroke(benchmark::State& state) {
    kivet::DesignState design;
    kivet::CKivetDlg window(design);
    window.show();
    QApplication::processEvents();
    QLineEdit* inductance = window.edit(1024);
    const QString texts[] = {QStringLiteral("7.1"), QStringLiteral("7.12")};
    std::size_t next = 0;
    for (auto _ : state) {
        inductance->setText(texts[next]);
        next ^= 1u;
    }
}
BENCHMARK(Keystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kChildOption, std::strlen(kChildOption)) == 0) {
        const std::string which = argv[1] + std::strlen(kChildOption);
        int childArgc = 1;
        return runChild(which, childArgc, argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The windows' memory of places and folders, and the programs timed here, stay out of the
    // user's settings.
    const kivet::ScratchUserFolders userFolders;
    QApplication application(argc, argv);
    userFolders.useForSettings();
    // The windows the program loads from its module are linked into the benchmarks.
    kivet::useLateWindows(kivet::linkedLateWindows());
    kivet::offerLateSvgRenderer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
