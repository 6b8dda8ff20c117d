// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/part_stresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "simulation/spice_supply.h"
#include "simulation_text_support.h"

namespace kivet {
namespace {

// Traces on an even grid from a function of time, over `periods` mains periods.
struct Grid {
    std::vector<double> time;
    explicit Grid(double end, int points) {
        for (int i = 0; i <= points; ++i) {
            time.push_back(end * i / points);
        }
    }
    template <typename F>
    std::vector<double> of(F&& f) const {
        std::vector<double> values;
        for (const double t : time) {
            values.push_back(f(t));
        }
        return values;
    }
};

TEST(PartStresses, ReadsTheReverseVoltageAgainstEachWinding) {
    // A no-load output held at the crest: each valve sees the crest plus its own winding's
    // negative crest, 2 U sqrt 2, once per period.
    const DesignState record;
    const double crest = 400.0 * std::sqrt(2.0);
    const Grid grid(0.1, 20000);
    const std::vector<double> cathode = grid.of([&](double) { return crest; });
    const std::vector<double> choke = grid.of([](double) { return 0.0; });
    PartStressRun run;
    run.request.kind = SupplyRunKind::NoLoad;
    run.measurements.highestOutputVoltage = crest;
    run.measurements.capacitorRating = crest;
    run.time = grid.time;
    run.chokeCurrent = choke;
    run.cathodeVoltage = cathode;
    const SimulatedStresses s = measurePartStresses(record, {run});
    ASSERT_TRUE(s.reverseVoltage[0] && s.reverseVoltage[1]);
    EXPECT_NEAR(*s.reverseVoltage[0], 2.0 * crest, 1e-6 * crest);
    EXPECT_NEAR(*s.reverseVoltage[1], 2.0 * crest, 1e-6 * crest);
    EXPECT_EQ(s.highestCapacitorVoltage, crest);
    // A run without load measures no load current, no ripple current and no drop.
    EXPECT_FALSE(s.dcOutputCurrent);
    EXPECT_FALSE(s.capacitorRippleCurrent);
    EXPECT_FALSE(s.valveDropAtOperatingCurrent);
}

TEST(PartStresses, CapacitorCurrentIsTheChokesLessTheLoads) {
    DesignState record;
    const double io = record.quiescentCurrent;
    const double i1 = record.harmonicAmplitude;
    const Grid grid(1.0, 100000);
    // The choke carries Io plus 50 mA at 100 Hz; in the harmonic run the load's 10 Hz
    // component too, which the capacitor does not see.
    const std::vector<double> quiescent =
        grid.of([&](double t) { return io + 0.05 * std::sin(2.0 * std::numbers::pi * 100.0 * t); });
    const std::vector<double> harmonic = grid.of([&](double t) {
        return io + i1 * std::cos(2.0 * std::numbers::pi * 10.0 * t) +
               0.05 * std::sin(2.0 * std::numbers::pi * 100.0 * t);
    });
    PartStressRun q;
    q.request = {SupplyRunKind::Quiescent, 10.0, 1.0};
    q.measurements.tailStart = 0.2;
    q.measurements.tailEnd = 1.0;
    q.measurements.meanChokeCurrent = io;
    q.measurements.valves[0] = {0.3, 0.15};
    q.measurements.valves[1] = {0.31, 0.14};
    q.measurements.switchOnSurge = 1.2;
    q.time = grid.time;
    q.chokeCurrent = quiescent;
    PartStressRun h = q;
    h.request.kind = SupplyRunKind::Harmonic;
    h.chokeCurrent = harmonic;
    h.measurements.valves[0] = {0.35, 0.16};
    h.measurements.switchOnSurge = 1.1;

    const SimulatedStresses s = measurePartStresses(record, {q, h});
    ASSERT_TRUE(s.capacitorRippleCurrent);
    EXPECT_NEAR(*s.capacitorRippleCurrent, 0.05 / std::sqrt(2.0), 1e-6);
    // Of the two loaded runs the larger counts.
    EXPECT_EQ(s.peakAnodeCurrent, 0.35);
    EXPECT_EQ(s.secondaryRmsCurrent, 0.16);
    EXPECT_EQ(s.surgeCurrent, 1.2);
    // The two components never peak at the same instant: a little below their sum.
    ASSERT_TRUE(s.chokePeakCurrent);
    EXPECT_LE(*s.chokePeakCurrent, io + i1 + 0.05);
    EXPECT_GT(*s.chokePeakCurrent, io + i1 + 0.045);
    EXPECT_EQ(s.dcOutputCurrent, io);
    // No cathode trace: no reverse voltage rather than a made-up one.
    EXPECT_FALSE(s.reverseVoltage[0]);
}

// The supply of the record by an independent calculation: the same circuit integrated here with
// fourth-order Runge-Kutta. The cathode's voltage follows from the choke current: with the ideal
// diode it is the higher winding, with the valve law the voltage where the anodes' currents
// K (v_anode - v_k)^1.5 add up to the choke current, found by bisection. Returns the mean output
// over the last `average` seconds.
double integratedOutput(const DesignState& record, double series, double k, double end,
                        double average) {
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const double w = 2.0 * std::numbers::pi * static_cast<double>(record.mainsFrequency);
    const double l = record.inductance;
    const double c = record.capacitance;
    const double io = record.quiescentCurrent;
    const auto cathode = [&](double t, double i) {
        const double a = crest * std::sin(w * t);
        const double high = std::max(a, -a);
        if (k <= 0.0 || i <= 0.0) {
            return high;
        }
        double lo = high - std::cbrt((i / k) * (i / k));
        double hi = high;
        for (int n = 0; n < 60; ++n) {
            const double mid = 0.5 * (lo + hi);
            const double flow = k * (std::pow(std::max(a - mid, 0.0), 1.5) +
                                     std::pow(std::max(-a - mid, 0.0), 1.5));
            (flow > i ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    };
    const auto slope = [&](double t, double i, double v, double& di, double& dv) {
        di = (cathode(t, i) - series * i - v) / l;
        if (i <= 0.0 && di < 0.0) {
            di = 0.0;  // the valves block a reverse current
        }
        dv = (std::max(i, 0.0) - io) / c;
    };
    const double h = 2e-5;
    const long steps = std::lround(end / h);
    const long from = std::lround((end - average) / h);
    double i = 0.0;
    double v = 0.0;
    double sum = 0.0;
    for (long n = 0; n < steps; ++n) {
        const double t = static_cast<double>(n) * h;
        double k1i, k1v, k2i, k2v, k3i, k3v, k4i, k4v;
        slope(t, i, v, k1i, k1v);
        slope(t + h / 2, i + h / 2 * k1i, v + h / 2 * k1v, k2i, k2v);
        slope(t + h / 2, i + h / 2 * k2i, v + h / 2 * k2v, k3i, k3v);
        slope(t + h, i + h * k3i, v + h * k3v, k4i, k4v);
        const double next = v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        i = std::max(0.0, i + h / 6 * (k1i + 2 * k2i + 2 * k3i + k4i));
        if (n >= from) {
            sum += 0.5 * (v + next) * h;
        }
        v = next;
    }
    return sum / average;
}

SupplyRunOutcome run(const RectifierModel& rectifier, SupplyRunKind kind, double limit = 10.0,
                     const HalfWinding& winding = {}) {
    SupplySimulationOptions options;
    options.quiescent = kind == SupplyRunKind::Quiescent;
    options.harmonic = false;
    options.noLoad = kind == SupplyRunKind::NoLoad;
    options.stopTime = limit;
    // A no-load run here is to reach its limit, not end once its rating is known.
    options.stopWhenSettled = kind != SupplyRunKind::NoLoad;
    options.rectifier = rectifier;
    options.winding = winding;
    SupplySimulation simulation = simulateSupply(DesignState{}, options);
    EXPECT_TRUE(simulation.message.empty()) << russian(simulation.message);
    EXPECT_EQ(simulation.runs.size(), 1u);
    if (simulation.runs.empty()) {
        return {};
    }
    EXPECT_TRUE(simulation.runs[0].status == SpiceRunStatus::Finished ||
                simulation.runs[0].status == SpiceRunStatus::Stopped)
        << russian(simulation.runs[0].message);
    return std::move(simulation.runs[0]);
}

TEST(PartStresses, ValveLawMovesUoByWhatTheCircuitGives) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    valve.dropVoltage = 50.0;
    valve.dropCurrent = 0.275;
    const double k = valveLawConstant(valve);

    const SupplyRunOutcome ideal = run(RectifierModel{}, SupplyRunKind::Quiescent);
    const SupplyRunOutcome law = run(valve, SupplyRunKind::Quiescent);
    ASSERT_FALSE(law.cathodeVoltage.empty());
    const double simulated = law.measurements.outputVoltage - ideal.measurements.outputVoltage;

    // The independent integration of both circuits: R = 150 ohm with ideal diodes, R - R3 =
    // 25 ohm with the valve law.
    const DesignState record;
    const double expected = integratedOutput(record, 25.0, k, 3.0, 0.5) -
                            integratedOutput(record, 150.0, 0.0, 3.0, 0.5);
    EXPECT_NEAR(simulated, expected, 0.02);
    // By hand: the valve's drop at Io replaces R3 Io = 25 V, 40.4 V at 0.2 A, so Uo falls by
    // some 15.4 V; the choke's ripple and the commutation move that by well under a volt.
    const double drop = valveLawDrop(k, 0.2);
    EXPECT_NEAR(drop, 40.43, 0.01);
    EXPECT_NEAR(simulated, 25.0 - drop, 1.0);

    // The drop the run shows at the operating current is the law's.
    const PartStressRun measured = partStressRun(law);
    const SimulatedStresses s = measurePartStresses(record, {measured});
    ASSERT_TRUE(s.valveDropAtOperatingCurrent && s.operatingCurrent);
    const double law_drop = valveLawDrop(k, *s.operatingCurrent);
    EXPECT_NEAR(*s.valveDropAtOperatingCurrent, law_drop, 0.01 * law_drop);
    // The blocked valve sees the whole winding less the conducting valve's drop.
    ASSERT_TRUE(s.reverseVoltage[0] && s.reverseVoltage[1]);
    EXPECT_LT(*s.reverseVoltage[0], 2.0 * 400.0 * std::sqrt(2.0));
    EXPECT_GT(*s.reverseVoltage[0], 2.0 * 400.0 * std::sqrt(2.0) - 1.5 * drop);
}

TEST(PartStresses, SiliconDiodesDropAboutAVolt) {
    RectifierModel silicon;
    silicon.kind = RectifierModelKind::Silicon;
    const SupplyRunOutcome ideal = run(RectifierModel{}, SupplyRunKind::Quiescent);
    const SupplyRunOutcome diode = run(silicon, SupplyRunKind::Quiescent);
    // R3 = 125 ohm at 0.2 A is 25 V; a silicon diode drops about 0.8 V in its place.
    const double moved = diode.measurements.outputVoltage - ideal.measurements.outputVoltage;
    EXPECT_GT(moved, 25.0 - 1.2);
    EXPECT_LT(moved, 25.0 - 0.5);
}

// Without a load the choke's current stops and both rectifiers block for most of each period:
// every model must still run to its end, the output creeping up towards the crest.
TEST(PartStresses, EveryModelRunsWithoutLoad) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    RectifierModel silicon;
    silicon.kind = RectifierModelKind::Silicon;
    const double crest = 400.0 * std::sqrt(2.0);
    for (const RectifierModel& model : {RectifierModel{}, valve, silicon}) {
        SCOPED_TRACE(static_cast<int>(model.kind));
        const SupplyRunOutcome noLoad = run(model, SupplyRunKind::NoLoad, 2.0);
        EXPECT_NEAR(noLoad.time.back(), 2.0, 1e-9);
        EXPECT_GT(noLoad.measurements.highestOutputVoltage, 0.6 * crest);
        EXPECT_LT(noLoad.measurements.highestOutputVoltage, crest);
    }
}

// With the transformer's resistance and leakage inductance between each winding and its valve,
// the valve's anode is no longer its winding's source: the drop and the reverse voltage are read
// at the anode the run saved. Read at the winding, the drop would take in the 50 ohm's 10 V.
TEST(PartStresses, AHalfWindingsOwnValuesAreNotTheValves) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    const SupplyRunOutcome law =
        run(valve, SupplyRunKind::Quiescent, 10.0, HalfWinding{50.0, 0.01});
    ASSERT_EQ(law.anodeVoltage[0].size(), law.time.size());
    PartStressRun measured = partStressRun(law);
    const DesignState record;
    const SimulatedStresses s = measurePartStresses(record, {measured});
    ASSERT_TRUE(s.valveDropAtOperatingCurrent && s.operatingCurrent);
    const double lawDrop = valveLawDrop(valveLawConstant(valve), *s.operatingCurrent);
    EXPECT_NEAR(*s.valveDropAtOperatingCurrent, lawDrop, 0.01 * lawDrop);
    const double crest = 400.0 * std::sqrt(2.0);
    ASSERT_TRUE(s.reverseVoltage[0] && s.reverseVoltage[1]);
    EXPECT_LT(*s.reverseVoltage[0], 2.0 * crest);

    // The same run read at the windings' sources: the fault the anodes' vectors prevent.
    measured.anodeVoltage = {};
    const SimulatedStresses atWinding = measurePartStresses(record, {measured});
    ASSERT_TRUE(atWinding.valveDropAtOperatingCurrent);
    EXPECT_GT(*atWinding.valveDropAtOperatingCurrent, lawDrop + 0.8 * 50.0 * *s.operatingCurrent);
}

// The stresses of the runs the ratings window makes (quiescent and no-load), or of the no-load
// run alone taken to its limit.
SimulatedStresses ratingsRuns(const DesignState& record, const RectifierModel& rectifier,
                              bool noLoadToTheLimit, double& capacitorRating) {
    SupplySimulationOptions options;
    options.harmonic = false;
    options.rectifier = rectifier;
    if (noLoadToTheLimit) {
        options.quiescent = false;
        options.stopTime = 10.0;
        options.stopWhenSettled = false;
    }
    const SupplySimulation simulation = simulateSupply(record, options);
    std::vector<PartStressRun> runs;
    for (const SupplyRunOutcome& outcome : simulation.runs) {
        EXPECT_TRUE(outcome.status == SpiceRunStatus::Finished ||
                    outcome.status == SpiceRunStatus::Stopped)
            << russian(outcome.message);
        runs.push_back(partStressRun(outcome));
        if (outcome.request.kind == SupplyRunKind::NoLoad) {
            capacitorRating = outcome.measurements.capacitorRating;
        }
    }
    return measurePartStresses(record, runs);
}

DesignState designOf(float voltage, float resistance, float inductance, float capacitance,
                     float quiescent) {
    DesignState record;
    record.voltage = voltage;
    record.resistance = resistance;
    record.inductance = inductance;
    record.capacitance = capacitance;
    record.quiescentCurrent = quiescent;
    return record;
}

// Both valves blocked for most of a no-load period, the solver's cathode floats: once in a while
// a step's error in the choke's nanoamperes reads as a hundred kilovolts there. The blocked valve
// sees the output, at most its rating, against its winding's negative crest.
TEST(PartStresses, TheReverseVoltageIsTheCircuitsNotTheSolversSpike) {
    struct Case {
        const char* name;
        DesignState record;
        bool noLoadToTheLimit;
    };
    const Case cases[] = {
        {"350 V, 200 ohm, 10 H, 50 uF", designOf(350.0f, 200.0f, 10.0f, 50e-6f, 0.15f), false},
        {"the same, no load for 10 s", designOf(350.0f, 200.0f, 10.0f, 50e-6f, 0.15f), true},
        {"400 V, 100 ohm, 10 H, 100 uF, no load for 10 s",
         designOf(400.0f, 100.0f, 10.0f, 100e-6f, 0.2f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rating = 0.0;
        const SimulatedStresses s =
            ratingsRuns(c.record, RectifierModel{}, c.noLoadToTheLimit, rating);
        const double crest = static_cast<double>(c.record.voltage) * std::sqrt(2.0);
        for (const auto& reverse : s.reverseVoltage) {
            ASSERT_TRUE(reverse);
            EXPECT_LE(*reverse, rating + crest + 1e-9);
            EXPECT_GE(*reverse, 2.0 * crest * (1.0 - 1e-3));
        }
    }
}

// The valve law's no-load output rings up to 666.7 V, above the crest of 636.4 V, and holds
// there: the blocked valve takes both once its winding swings to its negative crest, whether
// the run got that far or ended on knowing its rating.
TEST(PartStresses, TheReverseVoltageTakesInTheNoLoadOvershoot) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    valve.dropVoltage = 17.0;
    valve.dropCurrent = 0.25;
    valve.rectifierShare = 150.0;
    const DesignState record = designOf(450.0f, 250.0f, 12.0f, 40e-6f, 0.12f);
    double rating = 0.0;
    const SimulatedStresses s = ratingsRuns(record, valve, false, rating);
    const double crest = 450.0 * std::sqrt(2.0);
    EXPECT_GT(rating, crest + 25.0);
    for (const auto& reverse : s.reverseVoltage) {
        ASSERT_TRUE(reverse);
        EXPECT_NEAR(*reverse, rating + crest, 1e-9);
        EXPECT_GT(*reverse, 1300.0);
    }
}

}  // namespace
}  // namespace kivet
