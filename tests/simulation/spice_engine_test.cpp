// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/spice_engine.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <clocale>
#include <future>
#include <string>
#include <vector>

#include "simulation/supply_netlist.h"
#include "simulation_text_support.h"
#include "state/design_state.h"
#include "supply/circuit_netlist.h"
#include "supply/seed_circuit.h"

namespace kivet {
namespace {

using Clock = std::chrono::steady_clock;

// How long a test waits for something that takes milliseconds before it calls it a failure
// rather than hanging; far beyond any run, also under the sanitizers.
constexpr auto kPatience = std::chrono::seconds(60);

// A circuit the engine takes in a few milliseconds.
const std::vector<std::string> kSmallCircuit = {"* rc",      "V1 a 0 SIN(0 1 50)", "R1 a b 1k",
                                                "C1 b 0 1u", ".tran 1e-4 0.02",    ".end"};

void expectSmallCircuitRuns(SpiceEngine& engine) {
    SpiceRunHooks hooks;
    hooks.endTime = 0.02;
    const SpiceRunResult result = engine.run(kSmallCircuit, hooks);
    ASSERT_EQ(result.status, SpiceRunStatus::Finished) << result.message;
    const std::vector<double>* time = result.vectors.find("time");
    const std::vector<double>* output = result.vectors.find("b");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(time->size(), output->size());
    EXPECT_DOUBLE_EQ(time->back(), 0.02);
}

// A long supply run started on a worker thread, with its progress visible to the test.
struct BackgroundRun {
    std::atomic<double> simulatedTime{0.0};
    std::future<SpiceRunResult> result;

    BackgroundRun(SpiceEngine& engine, const std::stop_token& stop = {}) {
        SupplyRunRequest request;
        request.stopTime = 20.0;
        auto netlist = buildSupplyNetlist(DesignState{}, request);
        SpiceRunHooks hooks;
        hooks.endTime = request.stopTime;
        hooks.stopToken = stop;
        // Asked at every mains period: it keeps the simulated time visible, and never stops.
        hooks.checkInterval = 0.02;
        hooks.stopWhen = [this](const SpiceVectorView& vectors) {
            simulatedTime = vectors.find("time").back();
            return false;
        };
        result = std::async(std::launch::async,
                            [&engine, netlist, hooks] { return engine.run(netlist, hooks); });
    }

    // False when the run did not get going in time (or ended before it did).
    [[nodiscard]] bool waitUntilRunning() {
        const auto deadline = Clock::now() + kPatience;
        while (simulatedTime.load() < 0.1) {
            if (Clock::now() > deadline ||
                result.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) {
                return false;
            }
        }
        return true;
    }

    // The result, or a failure when the run does not return in time.
    SpiceRunResult take() {
        if (result.wait_for(kPatience) != std::future_status::ready) {
            ADD_FAILURE() << "the run did not return";
            SpiceEngine::instance().cancel();
        }
        return result.get();
    }
};

// How quickly in wall time is a figure for the benchmarks; here "at once" is measured in the
// simulation's own time, which a busy machine slows down alike.
TEST(SpiceEngine, CancelHaltsARunAtOnce) {
    for (const bool byToken : {false, true}) {
        std::stop_source source;
        SpiceEngine& engine = SpiceEngine::instance();
        BackgroundRun run(engine, source.get_token());
        ASSERT_TRUE(run.waitUntilRunning());
        EXPECT_TRUE(engine.running());

        const double askedAt = run.simulatedTime.load();
        if (byToken) {
            source.request_stop();
        } else {
            engine.cancel();
        }
        const SpiceRunResult result = run.take();

        EXPECT_EQ(result.status, SpiceRunStatus::Cancelled);
        EXPECT_FALSE(engine.running());
        // The points computed before the halt come back, and hardly any after it: the solver
        // checks the interrupt at every step.
        const std::vector<double>* time = result.vectors.find(kTimeVector);
        ASSERT_NE(time, nullptr);
        EXPECT_GT(time->back(), 0.1);
        EXPECT_LT(time->back(), askedAt + 1.0) << "by token: " << byToken;
    }
    expectSmallCircuitRuns(SpiceEngine::instance());
}

TEST(SpiceEngine, RefusesASecondRunWhileOneGoesOn) {
    SpiceEngine& engine = SpiceEngine::instance();
    BackgroundRun run(engine);
    ASSERT_TRUE(run.waitUntilRunning());

    const SpiceRunResult second = engine.run(kSmallCircuit, {});
    EXPECT_EQ(second.status, SpiceRunStatus::Busy);
    EXPECT_EQ(second.message, "Моделирование уже идёт: дождитесь его окончания или прервите его");
    // It returned without waiting for the first run, which never ends on its own.
    EXPECT_TRUE(engine.running());
    EXPECT_EQ(run.result.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    engine.cancel();
    EXPECT_EQ(run.take().status, SpiceRunStatus::Cancelled);
    expectSmallCircuitRuns(engine);
}

TEST(SpiceEngine, ReportsTheEnginesOwnErrorsAndGoesOn) {
    SpiceEngine& engine = SpiceEngine::instance();
    struct Case {
        std::vector<std::string> netlist;
        std::string engineSays;  // part of the engine's own message, passed on
    };
    const Case cases[] = {
        // A device whose model is nowhere.
        {{"* bad", "V1 a 0 1", "D1 a 0 NOSUCHMODEL", ".tran 1e-4 0.01", ".end"},
         "circuit not parsed"},
        // An include that is not there.
        {{"* bad", ".include /nonexistent/kivet.lib", "R1 a 0 1k", ".tran 1e-4 0.01", ".end"},
         "/nonexistent/kivet.lib"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        SpiceRunHooks hooks;
        hooks.log = [&log](std::string_view line) { log.emplace_back(line); };
        const SpiceRunResult result = engine.run(c.netlist, hooks);
        EXPECT_EQ(result.status, SpiceRunStatus::Failed);
        EXPECT_EQ(result.message.form, SimulationText::SpiceCircuitRefused) << result.message;
        // The library's own lines come behind it as they are, to be shown untranslated.
        bool passedOn = false;
        for (const SimulationMessage& detail : result.details) {
            passedOn = passedOn || (detail.form == SimulationText::Verbatim &&
                                    russian(detail).find(c.engineSays) != std::string::npos);
        }
        EXPECT_TRUE(passedOn) << c.engineSays;
        // The log has everything, the errors among it.
        bool logged = false;
        for (const std::string& line : log) {
            logged = logged || line.find(c.engineSays) != std::string::npos;
        }
        EXPECT_TRUE(logged);
        expectSmallCircuitRuns(engine);
    }
}

TEST(SpiceEngine, ReloadsTheLibraryAfterAFatalExit) {
    SpiceEngine& engine = SpiceEngine::instance();
    expectSmallCircuitRuns(engine);
    const int loads = engine.loadCount();
    ASSERT_TRUE(engine.loaded());

    // "quit" inside the netlist makes the library ask to be detached: it is done for.
    const std::vector<std::string> quitting = {"* quit", "V1 a 0 1", "R1 a 0 1k", ".control",
                                               "quit",   ".endc",    ".end"};
    const SpiceRunResult result = engine.run(quitting, {});
    EXPECT_EQ(result.status, SpiceRunStatus::Failed);
    EXPECT_EQ(result.message, "Модель аварийно остановилась и будет загружена заново");
    EXPECT_FALSE(engine.loaded());
    // Unloading really unmapped it, so its global state is gone with it.
    void* stillMapped = dlopen(SpiceEngine::Options{}.library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(stillMapped, nullptr);
    if (stillMapped != nullptr) {
        dlclose(stillMapped);
    }

    expectSmallCircuitRuns(engine);
    EXPECT_EQ(engine.loadCount(), loads + 1);
    expectSmallCircuitRuns(engine);
    EXPECT_EQ(engine.loadCount(), loads + 1);
}

TEST(SpiceEngine, PrivateCopiesAreInstancesOfTheirOwn) {
    // The fallback for a library that stays mapped after dlclose.
    SpiceEngine engine(SpiceEngine::Options{.privateCopies = true});
    expectSmallCircuitRuns(engine);
    EXPECT_EQ(engine.loadCount(), 1);
    const SpiceRunResult fatal =
        engine.run({"* quit", "V1 a 0 1", "R1 a 0 1k", ".control", "quit", ".endc", ".end"}, {});
    EXPECT_EQ(fatal.status, SpiceRunStatus::Failed);
    expectSmallCircuitRuns(engine);
    EXPECT_EQ(engine.loadCount(), 2);
}

TEST(SpiceEngine, SaysWhenTheLibraryIsMissing) {
    SpiceEngine engine(SpiceEngine::Options{.library = "libkivet-no-such-engine.so.0"});
    const SpiceRunResult result = engine.run(kSmallCircuit, {});
    EXPECT_EQ(result.status, SpiceRunStatus::Failed);
    EXPECT_EQ(result.message.form, SimulationText::SpiceLibraryNotLoaded);
    EXPECT_EQ(russian(result.message)
                  .find("Не удалось загрузить библиотеку моделирования "
                        "libkivet-no-such-engine.so.0: "),
              0u)
        << result.message;
    EXPECT_FALSE(engine.loaded());
}

TEST(SpiceEngine, ReportsProgressAndStopsWhenAsked) {
    SpiceEngine& engine = SpiceEngine::instance();
    SupplyRunRequest request;
    request.stopTime = 2.0;
    std::vector<double> percents;
    int checks = 0;
    SpiceRunHooks hooks;
    hooks.endTime = request.stopTime;
    hooks.progress = [&percents](const SpiceProgress& p) { percents.push_back(p.percent); };
    hooks.checkInterval = 0.1;
    std::size_t seenPoints = 0;
    double seenTime = 0.0;
    hooks.stopWhen = [&](const SpiceVectorView& vectors) {
        ++checks;
        seenPoints = vectors.find("time").size();
        seenTime = vectors.find("time").back();
        return seenTime >= 1.0;
    };
    const SpiceRunResult result = engine.run(buildSupplyNetlist(DesignState{}, request), hooks);
    EXPECT_EQ(result.status, SpiceRunStatus::Stopped);
    EXPECT_EQ(result.message, "");
    // The vectors end with the point the last check saw, whatever the library's thread computed
    // before it halted: a stopped run is the same however busy the machine is.
    for (const std::vector<double>& values : result.vectors.values) {
        EXPECT_EQ(values.size(), seenPoints);
    }
    const double end = result.vectors.find(kTimeVector)->back();
    EXPECT_EQ(end, seenTime);
    EXPECT_GE(end, 1.0);
    EXPECT_LT(end, 1.1);
    // Asked once per 0.1 s of simulated time.
    EXPECT_EQ(checks, 10);
    ASSERT_FALSE(percents.empty());
    for (std::size_t i = 1; i < percents.size(); ++i) {
        EXPECT_GE(percents[i], percents[i - 1]);
    }
    EXPECT_LE(percents.back(), 55.0);
}

// The library holds every point until the run ends; the engine copies each vector once, at its
// final length, rather than growing copies of its own alongside, whose spare room the outcomes
// of a run would then keep.
TEST(SpiceEngine, HandsBackEachVectorAtItsLength) {
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early);
        SupplyRunRequest request;
        request.stopTime = 0.5;
        SpiceRunHooks hooks;
        hooks.endTime = request.stopTime;
        hooks.checkInterval = 0.05;
        hooks.stopWhen = [early](const SpiceVectorView& vectors) {
            return early && vectors.find(kTimeVector).back() >= 0.2;
        };
        const SpiceRunResult result =
            SpiceEngine::instance().run(buildSupplyNetlist(DesignState{}, request), hooks);
        ASSERT_EQ(result.status, early ? SpiceRunStatus::Stopped : SpiceRunStatus::Finished);
        ASSERT_EQ(result.vectors.names.size(), result.vectors.values.size());
        ASSERT_GE(result.vectors.values.size(), 6u);
        const std::size_t points = result.vectors.values.front().size();
        EXPECT_GT(points, 1000u);
        for (const std::vector<double>& values : result.vectors.values) {
            EXPECT_EQ(values.size(), points);
            EXPECT_EQ(values.capacity(), values.size());
        }
    }
}

// Qt sets the process locale from the environment; under Russian settings the C library reads
// and writes decimal commas, and ngspice, which uses it, must not.
TEST(SpiceEngine, RunsUnderTheCNumericLocaleWhateverTheProcessUses) {
    SupplyRunRequest request;
    request.stopTime = 0.1;
    const std::vector<std::string> netlist = buildSupplyNetlist(DesignState{}, request);
    std::vector<std::string> log;
    SpiceRunHooks hooks;
    hooks.endTime = request.stopTime;
    hooks.log = [&log](std::string_view line) { log.emplace_back(line); };
    const SpiceRunResult reference = SpiceEngine::instance().run(netlist, hooks);
    ASSERT_EQ(reference.status, SpiceRunStatus::Finished) << reference.message;

    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) {
        GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
    }
    struct Restore {
        const std::string& locale;
        ~Restore() { std::setlocale(LC_ALL, locale.c_str()); }
    } restore{previous};
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));

    log.clear();
    const SpiceRunResult result = SpiceEngine::instance().run(netlist, hooks);
    ASSERT_EQ(result.status, SpiceRunStatus::Finished) << result.message;
    // The simulation thread prints the temperature ("TEMP = 27.000000") as it starts.
    bool temperatureSeen = false;
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("can't find model"), std::string::npos) << line;
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            const bool digitsAround = std::isdigit(static_cast<unsigned char>(line[i - 1])) &&
                                      std::isdigit(static_cast<unsigned char>(line[i + 1]));
            EXPECT_FALSE(line[i] == ',' && digitsAround) << line;
        }
        temperatureSeen = temperatureSeen || line.find("TEMP = 27.0") != std::string::npos;
    }
    EXPECT_TRUE(temperatureSeen);
    // The same numbers read from the cards, hence the same run.
    const std::string output = vectorName(nodeVoltage(kSeedOutputNode));
    ASSERT_NE(result.vectors.find(output), nullptr);
    EXPECT_EQ(*result.vectors.find(output), *reference.vectors.find(output));
}

}  // namespace
}  // namespace kivet
