// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/spice_supply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "simulation/simulation_report.h"
#include "simulation_text_support.h"
#include "supply/spice_engine.h"

namespace kivet {
namespace {

// Real simulations of the supply, compared with the analysis the main window shows.

SupplySimulationOptions only(SupplyRunKind kind, double stopTime) {
    SupplySimulationOptions options;
    options.quiescent = kind == SupplyRunKind::Quiescent;
    options.harmonic = kind == SupplyRunKind::Harmonic;
    options.noLoad = kind == SupplyRunKind::NoLoad;
    options.stopTime = stopTime;
    return options;
}

struct ConductingCase {
    const char* name;
    DesignState record;
    double harmonicFrequency;  // Hz; 0: the analysis's most dangerous frequency
};

DesignState resonantDesign() {
    // An underdamped filter: L = 10 H, C = 100 uF, R = 100 ohm, I1 = 0.02 A.
    DesignState record;
    record.inductance = 10.0f;
    record.capacitance = 100e-6f;
    record.resistance = 100.0f;
    record.harmonicAmplitude = 0.02f;
    return record;
}

TEST(SimulateSupply, AgreesWithTheAnalysisWhileTheChokeConducts) {
    const ConductingCase cases[] = {
        {"defaults, 10 Hz", DesignState{}, 10.0},
        // 4.91 Hz fits neither the mains period nor the window a whole number of times.
        {"resonant filter at its most dangerous frequency", resonantDesign(), 0.0},
    };
    for (const ConductingCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record = c.record;
        FilterQuantities quantities;
        ASSERT_EQ(analyseFilter(record, quantities)[3].text, kVerdictOk);
        const double frequency = c.harmonicFrequency > 0.0 ? c.harmonicFrequency
                                                           : quantities.dangerousAngularFrequency /
                                                                 (2.0 * std::numbers::pi);

        SupplySimulationOptions options;
        options.noLoad = false;
        options.harmonicFrequency = frequency;
        options.stopTime = 6.0;
        const SupplySimulation simulation = simulateSupply(record, options);
        ASSERT_TRUE(simulation.message.empty()) << simulation.message;
        ASSERT_EQ(simulation.runs.size(), 2u);

        const SupplyRunOutcome& quiescent = simulation.runs[0];
        ASSERT_EQ(quiescent.status, SpiceRunStatus::Stopped) << quiescent.message;
        const SupplyMeasurements& q = quiescent.measurements;
        EXPECT_TRUE(q.settled);
        // Settled well before the limit, and the traces run from switch-on.
        EXPECT_LT(q.simulatedTime, 4.0);
        EXPECT_EQ(quiescent.time.front(), 0.0);
        EXPECT_EQ(quiescent.outputVoltage.front(), 0.0);
        EXPECT_EQ(quiescent.time.size(), quiescent.chokeCurrent.size());

        const double calculatedUo = record.dcVoltage;
        EXPECT_NEAR(q.outputVoltage, calculatedUo, 1e-3 * calculatedUo);
        const double calculatedRipple = quantities.ripplePeakToPeak / 1000.0;
        EXPECT_NEAR(q.peakToPeak, calculatedRipple, 0.02 * calculatedRipple);
        const double calculatedRippleRms = quantities.rippleRms / 1000.0;
        EXPECT_NEAR(q.rippleRms, calculatedRippleRms, 0.01 * calculatedRippleRms);
        // The capacitor passes no direct current: the choke carries Io on average.
        EXPECT_NEAR(q.meanChokeCurrent, record.quiescentCurrent, 1e-4 * record.quiescentCurrent);
        EXPECT_FALSE(q.chokeCurrentStops);
        // The choke current swings about Io by the ripple current and never comes near zero.
        EXPECT_GT(q.lowestChokeCurrent, 0.1);
        EXPECT_LT(q.lowestChokeCurrent, record.quiescentCurrent);
        // Each valve carries the choke current for half of every period.
        for (const ValveCurrents& valve : q.valves) {
            EXPECT_NEAR(valve.rms, record.quiescentCurrent / std::sqrt(2.0), 0.01);
            EXPECT_GT(valve.peak, record.quiescentCurrent);
        }
        // Charging the discharged capacitor takes far more than the settled current.
        EXPECT_GT(q.switchOnSurge, 3 * q.valves[0].peak);

        const SupplyRunOutcome& harmonic = simulation.runs[1];
        ASSERT_EQ(harmonic.status, SpiceRunStatus::Stopped) << harmonic.message;
        const SupplyMeasurements& h = harmonic.measurements;
        EXPECT_TRUE(h.settled);
        const double expectedSwing =
            static_cast<double>(record.harmonicAmplitude) *
            outputImpedance(frequency, record.resistance, record.inductance, record.capacitance);
        EXPECT_NEAR(h.swingAmplitude, expectedSwing, 1e-3 * expectedSwing);
        EXPECT_NEAR(h.outputVoltage, calculatedUo, 1e-3 * calculatedUo);
        EXPECT_FALSE(h.chokeCurrentStops);
        if (c.harmonicFrequency == 0.0) {
            // At the most dangerous frequency the extremes of the choke current are those the
            // analysis gives as Bmax and Bmin.
            const double turnsArea = record.turns * (record.coreArea * 1e-4);
            const double bmax = h.highestChokeCurrent * record.inductance / turnsArea;
            const double bmin = h.lowestChokeCurrent * record.inductance / turnsArea;
            EXPECT_NEAR(bmax, record.maxInduction, 0.01 * record.maxInduction);
            EXPECT_NEAR(bmin, record.minInduction, 0.01 * record.minInduction);
        }
    }
}

struct SwingCase {
    const char* name;
    float voltage;         // U, V
    float mainsFrequency;  // Hz
    float resistance;      // R, ohm
    float inductance;      // L, H
    float capacitance;     // C, F
    float quiescent;       // Io, A
    float harmonic;        // I1, A
    double frequency;      // f, Hz
};

// While the choke conducts throughout, the supply is a linear filter driven by the rectified
// mains and the load: the swing at f is I1 |Z(f)| exactly, whatever the ripple and the filter's
// own transient do, and the measurement must find it to the settling tolerance.
TEST(SimulateSupply, SwingIsTheLoadCurrentTimesTheOutputImpedance) {
    const SwingCase cases[] = {
        {"f near the mains frequency", 115.126f, 60.9758f, 538.294f, 5.99847f, 74.4297e-6f,
         0.130407f, 0.0248712f, 59.26},
        {"f at the resonance, lightly damped", 399.378f, 43.8136f, 228.282f, 36.5613f, 44.8378e-6f,
         0.755282f, 0.143638f, 3.86754},
        {"f near twice the mains frequency", 400.0f, 50.0f, 150.0f, 7.0f, 0.0016f, 0.2f, 0.1f,
         95.0},
        {"very light damping", 400.0f, 50.0f, 10.0f, 1.0f, 100e-6f, 0.5f, 0.05f, 10.0},
        {"very heavy damping", 400.0f, 50.0f, 6000.0f, 10.0f, 10e-6f, 0.045f, 0.005f, 10.0},
    };
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignState record;
        record.voltage = c.voltage;
        record.mainsFrequency = c.mainsFrequency;
        record.resistance = c.resistance;
        record.inductance = c.inductance;
        record.capacitance = c.capacitance;
        record.quiescentCurrent = c.quiescent;
        record.harmonicAmplitude = c.harmonic;
        SupplySimulationOptions options = only(SupplyRunKind::Harmonic, 8.0);
        options.harmonicFrequency = c.frequency;
        const SupplySimulation simulation = simulateSupply(record, options);
        ASSERT_EQ(simulation.message, "");
        ASSERT_EQ(simulation.runs.size(), 1u);
        const SupplyRunOutcome& run = simulation.runs[0];
        ASSERT_EQ(run.status, SpiceRunStatus::Stopped) << run.message;
        const SupplyMeasurements& m = run.measurements;
        ASSERT_FALSE(m.chokeCurrentStops);
        EXPECT_TRUE(m.settled);
        const double expected =
            static_cast<double>(c.harmonic) *
            outputImpedance(c.frequency, c.resistance, c.inductance, c.capacitance);
        EXPECT_NEAR(m.swingAmplitude, expected, 1e-5 * expected) << m.simulatedTime;
    }
}

TEST(SimulateSupply, ReportsTheChokeCurrentStoppingWhereTheAnalysisDoes) {
    DesignState record;
    record.inductance = 0.5f;
    analyseFilter(record);
    FilterQuantities quantities;
    ASSERT_EQ(analyseFilter(record, quantities)[3].text, kVerdictCutOff);

    const SupplySimulation simulation = simulateSupply(record, only(SupplyRunKind::Quiescent, 4.0));
    ASSERT_EQ(simulation.runs.size(), 1u);
    const SupplyRunOutcome& run = simulation.runs[0];
    ASSERT_TRUE(run.status == SpiceRunStatus::Stopped || run.status == SpiceRunStatus::Finished)
        << run.message;
    EXPECT_TRUE(run.measurements.chokeCurrentStops);
    EXPECT_LE(run.measurements.lowestChokeCurrent, 1e-6);
    // Without a continuous choke current the capacitor charges towards the crest: the output
    // stands far above what the choke-input formula gives.
    EXPECT_GT(run.measurements.outputVoltage, 1.2 * record.dcVoltage);
    EXPECT_LT(run.measurements.outputVoltage, record.voltage * std::sqrt(2.0));
}

TEST(SimulateSupply, NoLoadRunEndsOnceItsRatingIsKnown) {
    struct Case {
        float resistance;
        CapacitorRatingBasis basis;
    };
    // 150 ohm damps the filter past critical: once the choke current has stopped with the
    // output below the crest nothing can lift it above, though it creeps on for many seconds, so
    // the crest decides. 10 ohm lets the filter ring the capacitor past the crest, where no valve
    // conducts again and the output stands still.
    for (const Case& c : {Case{150.0f, CapacitorRatingBasis::Crest},
                          Case{10.0f, CapacitorRatingBasis::Overshoot}}) {
        DesignState record;
        record.resistance = c.resistance;
        const SupplySimulation simulation =
            simulateSupply(record, only(SupplyRunKind::NoLoad, 20.0));
        ASSERT_EQ(simulation.runs.size(), 1u);
        const SupplyRunOutcome& run = simulation.runs[0];
        ASSERT_EQ(run.status, SpiceRunStatus::Stopped) << run.message;
        const SupplyMeasurements& m = run.measurements;
        const double crest = record.voltage * std::sqrt(2.0);
        EXPECT_TRUE(m.ratingKnown);
        EXPECT_LT(m.simulatedTime, 1.5) << c.resistance;
        EXPECT_EQ(m.crestVoltage, crest);
        EXPECT_EQ(m.ratingBasis, c.basis) << c.resistance;
        EXPECT_EQ(m.capacitorRating, std::max(crest, m.highestOutputVoltage));
        EXPECT_EQ(run.measurements.swingAmplitude, 0.0);
        // The same rating as running on (for longer than the check could afford each time).
        SupplySimulationOptions toTheLimit = only(SupplyRunKind::NoLoad, 3.0);
        toTheLimit.stopWhenSettled = false;
        const SupplySimulation full = simulateSupply(record, toTheLimit);
        ASSERT_EQ(full.runs.size(), 1u);
        ASSERT_EQ(full.runs[0].status, SpiceRunStatus::Finished) << full.runs[0].message;
        const SupplyMeasurements& limit = full.runs[0].measurements;
        EXPECT_EQ(limit.ratingBasis, c.basis);
        EXPECT_NEAR(m.capacitorRating, limit.capacitorRating, kDefaultSettlingTolerance * crest);
    }
}

TEST(SimulateSupply, RefusesBadInputsWithoutRunning) {
    DesignState record;
    record.capacitance = 0.0f;
    const int loadsBefore = SpiceEngine::instance().loadCount();
    const SupplySimulation simulation = simulateSupply(record, SupplySimulationOptions{});
    EXPECT_EQ(simulation.message, "Ёмкость C должна быть конечной и положительной");
    EXPECT_TRUE(simulation.runs.empty());
    EXPECT_EQ(SpiceEngine::instance().loadCount(), loadsBefore);

    // A check of a later run stops the earlier ones too.
    DesignState harmonicOnly;
    SupplySimulationOptions options;
    options.harmonicFrequency = -1.0;
    const SupplySimulation refused = simulateSupply(harmonicOnly, options);
    EXPECT_EQ(refused.message, "Частота гармоники тока должна быть конечной и положительной");
    EXPECT_TRUE(refused.runs.empty());
}

TEST(SimulateSupply, CancelEndsTheSequence) {
    std::stop_source source;
    SupplySimulationOptions options;
    options.stopToken = source.get_token();
    options.progress = [&](SupplyRunKind, const SpiceProgress& progress) {
        if (progress.simulatedTime > 0.2) {
            source.request_stop();
        }
    };
    const SupplySimulation simulation = simulateSupply(DesignState{}, options);
    ASSERT_EQ(simulation.runs.size(), 1u);
    EXPECT_EQ(simulation.runs[0].status, SpiceRunStatus::Cancelled);
    EXPECT_EQ(simulation.runs[0].message, "Моделирование прервано");
    // What was computed up to the cancel is kept for display.
    EXPECT_FALSE(simulation.runs[0].time.empty());
}

// Each run is handed over as soon as it has ended, in the order of the runs, and what the
// callback takes is not kept twice.
TEST(SimulateSupply, HandsOverEachRunAsItEnds) {
    SupplySimulationOptions options;
    options.stopTime = 0.2;
    std::vector<SupplyRunKind> ended;
    std::vector<std::size_t> points;
    options.runEnded = [&](SupplyRunOutcome& outcome) {
        ended.push_back(outcome.request.kind);
        points.push_back(outcome.time.size());
        outcome.time = {};
    };
    const SupplySimulation simulation = simulateSupply(DesignState{}, options);
    EXPECT_EQ(ended, (std::vector{SupplyRunKind::Quiescent, SupplyRunKind::Harmonic,
                                  SupplyRunKind::NoLoad}));
    ASSERT_EQ(simulation.runs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GT(points[i], 100u);
        EXPECT_TRUE(simulation.runs[i].time.empty());
        EXPECT_FALSE(simulation.runs[i].outputVoltage.empty());
    }
}

// A run ngspice gives up on says where, with the likely cause, in the program's words; the
// library's own lines come with the engine's message, for the log.
TEST(SimulateSupply, ARunTheSolverGivesUpOnSaysWhereAndWhy) {
    DesignState record;
    record.voltage = 2000.0f;
    record.inductance = 0.1f;
    record.capacitance = 1e-5f;
    record.resistance = 0.01f;  // accepted, yet too small for ngspice at 2 kV
    std::vector<SupplyRunKind> ended;
    SupplySimulationOptions options = only(SupplyRunKind::Quiescent, 0.2);
    options.harmonic = true;
    options.runEnded = [&](SupplyRunOutcome& outcome) { ended.push_back(outcome.request.kind); };
    const SupplySimulation simulation = simulateSupply(record, options);
    ASSERT_EQ(simulation.runs.size(), 1u);  // the failure ends the sequence
    EXPECT_EQ(ended, std::vector{SupplyRunKind::Quiescent});
    const SupplyRunOutcome& run = simulation.runs[0];
    EXPECT_EQ(run.status, SpiceRunStatus::Failed);
    EXPECT_EQ(run.message.form, SimulationText::RunSolverStopped);
    ASSERT_EQ(run.message.arguments.size(), 1u);
    const std::string& at = run.message.arguments[0].text;  // where it stopped, s
    double stoppedAt = -1.0;
    std::from_chars(at.data(), at.data() + at.size(), stoppedAt);
    EXPECT_GE(stoppedAt, 0.0);
    EXPECT_LT(stoppedAt, 0.2);
    EXPECT_NE(russian(run.message).find("очень малое R"), std::string::npos) << run.message;
    // The engine's own account says where, and the library's lines behind it say why.
    EXPECT_EQ(run.engineMessage.form, SimulationText::SpiceStoppedAt);
    bool why = false;
    for (const SimulationMessage& detail : run.engineDetails) {
        why = why || russian(detail).find("Timestep too small") != std::string::npos;
    }
    EXPECT_TRUE(why) << run.engineMessage;
}

// The settled output of a quiescent run with the transformer's half-winding as given.
struct WindingRun {
    double outputVoltage = 0.0;
    double meanChokeCurrent = 0.0;
};

WindingRun quiescentWith(const DesignState& record, const RectifierModel& rectifier,
                         const HalfWinding& winding) {
    SupplySimulationOptions options = only(SupplyRunKind::Quiescent, 10.0);
    options.rectifier = rectifier;
    options.winding = winding;
    const SupplySimulation simulation = simulateSupply(record, options);
    EXPECT_TRUE(simulation.message.empty()) << simulation.message;
    if (simulation.runs.size() != 1) {
        ADD_FAILURE() << "no run";
        return {};
    }
    const SupplyRunOutcome& run = simulation.runs[0];
    EXPECT_EQ(run.status, SpiceRunStatus::Stopped) << run.message << run.engineMessage;
    EXPECT_TRUE(run.measurements.settled);
    return {run.measurements.outputVoltage, run.measurements.meanChokeCurrent};
}

// With a leakage inductance L in each half-winding the current passes from one valve to the
// other over an angle u instead of at once; meanwhile the cathode follows the mean of the two
// windings, which are opposite, instead of the rising one. With a near-ideal valve that costs the
// mean output w L Io / pi = 2 f L Io, for a current constant through the handover. The choke's
// ripple current (about +-27 % of Io in the default design at Io = 0.2 A) passes its mean near
// the windings' zero crossing, but not exactly and not at a constant slope: across a handover
// of 0.1 to 0.5 ms it moves the current by up to a few per cent of Io, and the drop follows the
// current at the handover's middle, so 2 % holds the formula's own error.
TEST(SimulateSupply, LeakageInductanceCostsTheCommutationDrop) {
    struct Case {
        double leakage;   // H per half-winding
        float quiescent;  // Io, A
    };
    const Case cases[] = {{0.02, 0.2f}, {0.1, 0.2f}, {0.1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leakage);
        SCOPED_TRACE(c.quiescent);
        DesignState record;
        record.quiescentCurrent = c.quiescent;
        const WindingRun plain = quiescentWith(record, {}, {});
        const WindingRun leaky = quiescentWith(record, {}, {std::nullopt, c.leakage});
        const double f = record.mainsFrequency;
        const double expected = 2.0 * f * c.leakage * leaky.meanChokeCurrent;
        EXPECT_NEAR(plain.outputVoltage - leaky.outputVoltage, expected, 0.02 * expected);
    }
}

// The half-winding's own resistance Rw takes the place of the choke window's R1 in the circuit.
// While one valve conducts it drops what R1 did in the common path, and a larger one lowers Uo by
// the difference times the mean current, since the choke and the capacitor pass no DC voltage.
// Only the handover differs: with near-ideal valves both conduct while the windings differ by
// less than Rw Io, and the cathode then stands at -Rw Io / 2 instead of |u| - Rw Io. Over the
// 2 T = Rw Io / (Um w) this lasts, that raises the mean by Rw Io T / 2 per crossing, 2 f of them
// a second: (Rw Io)^2 / (4 pi Um), 5 mV at 30 ohm and 0.2 A. The current at the crossing is not
// quite Io (the choke's ripple current passes its mean near there), so the term is held to 20 %,
// and to a millivolt beside it, what the solver's step moves both runs alike.
TEST(SimulateSupply, HalfWindingResistanceReplacesR1) {
    struct Case {
        const char* name;
        double resistance;  // Rw, ohm per half-winding
    };
    const Case cases[] = {{"R1 itself", 30.0}, {"40 ohm more", 70.0}, {"10 ohm less", 20.0}};
    DesignState record;
    record.transformerResistance = 30.0f;
    const double crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    const WindingRun plain = quiescentWith(record, {}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindingRun own = quiescentWith(record, {}, {c.resistance, std::nullopt});
        const double io = own.meanChokeCurrent;
        const double handover =
            (c.resistance * io) * (c.resistance * io) / (4.0 * std::numbers::pi * crest);
        const double expected = (c.resistance - 30.0) * io - handover;
        EXPECT_NEAR(plain.outputVoltage - own.outputVoltage, expected, 1e-3 + 0.2 * handover);
    }
}

// Both transformer values with every rectifier model: each run of the ratings window converges,
// the quiescent one settles as without them, and Uo falls by the resistance's share, give or take
// what the handover between the anodes makes of the resistance and the inductance. With a
// near-ideal valve that is at most the commutation drop 2 f L Io; a valve with a drop of its own
// already shares the current between the anodes over a wider angle, during which the
// half-windings' resistances raise the mean (see above) by up to 2 % of their drop here.
TEST(SimulateSupply, HalfWindingWithEveryRectifierModel) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    RectifierModel silicon;
    silicon.kind = RectifierModelKind::Silicon;
    const HalfWinding winding{50.0, 0.01};
    for (const RectifierModel& rectifier : {RectifierModel{}, valve, silicon}) {
        SCOPED_TRACE(static_cast<int>(rectifier.kind));
        DesignState record;
        record.transformerResistance = 20.0f;
        SupplySimulationOptions options;
        options.harmonic = false;
        options.noLoad = false;
        // Time enough to settle the quiescent run; the no-load run of a valve with a drop of its
        // own creeps towards the crest for longer than the limit, with or without the winding,
        // and is run for its convergence only.
        options.stopTime = 6.0;
        options.rectifier = rectifier;
        const SupplySimulation plain = simulateSupply(record, options);
        options.noLoad = true;
        options.winding = winding;
        const SupplySimulation own = simulateSupply(record, options);
        ASSERT_EQ(own.runs.size(), 2u) << own.message;
        ASSERT_EQ(plain.runs.size(), 1u) << plain.message;
        for (const SupplyRunOutcome& run : own.runs) {
            EXPECT_TRUE(run.status == SpiceRunStatus::Stopped ||
                        run.status == SpiceRunStatus::Finished)
                << run.message << run.engineMessage;
            EXPECT_EQ(run.anodeVoltage[0].size(), run.time.size());
            EXPECT_EQ(run.anodeVoltage[1].size(), run.time.size());
        }
        const SupplyMeasurements& q = own.runs[0].measurements;
        EXPECT_EQ(own.runs[0].status, SpiceRunStatus::Stopped);
        EXPECT_TRUE(q.settled);
        const double resistanceDrop = (50.0 - 20.0) * q.meanChokeCurrent;
        const double commutationDrop = 2.0 * 50.0 * 0.01 * q.meanChokeCurrent;
        const double drop = plain.runs[0].measurements.outputVoltage - q.outputVoltage;
        EXPECT_GT(drop, 0.98 * resistanceDrop);
        EXPECT_LT(drop, resistanceDrop + commutationDrop);
    }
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

TEST(SimulateSupply, IdenticalInputsGiveIdenticalNumbers) {
    // A no-load run ended early, on a filter that rings: the engine halts it some steps after
    // being asked to, and how many varied from run to run.
    const DesignState record = designOf(400.0f, 150.0f, 12.5f, 33.3e-6f, 0.2f);
    SupplySimulationOptions options;
    options.harmonic = false;
    options.stopTime = 5.0;
    const SupplySimulation first = simulateSupply(record, options);
    ASSERT_EQ(first.runs.size(), 2u);
    for (const SupplyRunOutcome& run : first.runs) {
        ASSERT_EQ(run.status, SpiceRunStatus::Stopped) << russian(run.message);
    }
    for (int again = 0; again < 6; ++again) {
        const SupplySimulation next = simulateSupply(record, options);
        ASSERT_EQ(next.runs.size(), first.runs.size());
        for (std::size_t r = 0; r < first.runs.size(); ++r) {
            SCOPED_TRACE(r);
            const SupplyRunOutcome& a = first.runs[r];
            const SupplyRunOutcome& b = next.runs[r];
            // Vectors of doubles compare bit for bit (no NaN in them).
            EXPECT_EQ(a.time, b.time);
            EXPECT_EQ(a.outputVoltage, b.outputVoltage);
            EXPECT_EQ(a.chokeCurrent, b.chokeCurrent);
            EXPECT_EQ(a.cathodeVoltage, b.cathodeVoltage);
            EXPECT_EQ(a.measurements.capacitorRating, b.measurements.capacitorRating);
            EXPECT_EQ(a.measurements.outputVoltage, b.measurements.outputVoltage);
            EXPECT_EQ(a.measurements.peakToPeak, b.measurements.peakToPeak);
            EXPECT_EQ(a.measurements.simulatedTime, b.measurements.simulatedTime);
            EXPECT_EQ(a.measurements.end, b.measurements.end);
        }
    }
    EXPECT_EQ(first.runs[0].measurements.end, RunEnd::Settled);
    EXPECT_EQ(first.runs[1].measurements.end, RunEnd::RatingKnown);
}

TEST(SimulateSupply, TheNoLoadRowSaysTheRunEndedWithItsRatingKnown) {
    // The default design's filter is damped past critical: the crest bounds the no-load output
    // from the first step.
    const DesignState record;
    const SupplySimulation simulation = simulateSupply(record, only(SupplyRunKind::NoLoad, 20.0));
    ASSERT_EQ(simulation.runs.size(), 1u);
    const SupplyMeasurements& m = simulation.runs[0].measurements;
    EXPECT_EQ(m.end, RunEnd::RatingKnown);
    const SimulationReport report = buildSimulationReport({record, 10.0, nullptr, nullptr, &m});
    const auto at = std::find_if(report.rows.begin(), report.rows.end(), [](const ReportRow& r) {
        return r.quantity.form == SimulationText::SettlingNoLoad;
    });
    ASSERT_NE(at, report.rows.end());
    EXPECT_EQ(russian(at->simulated), "закончен за 0.00005 с: напряжение уже известно");
}

TEST(SimulateSupply, NoLoadRunOfEveryRectifierModelEndsOnceItsRatingIsKnown) {
    // Filters damped less than critically, where the output creeps towards the crest: the
    // default design with the valve law (R - R3 = 25 ohm), also behind 10 mH of leakage in each
    // half-winding, or silicon diodes, and an ideal diode behind 200 ohm with L = 10 H and
    // C = 50 uF.
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    RectifierModel silicon;
    silicon.kind = RectifierModelKind::Silicon;
    struct Case {
        const char* name;
        DesignState record;
        RectifierModel rectifier;
        HalfWinding winding;
    };
    const Case cases[] = {
        {"valve law", DesignState{}, valve, {}},
        {"valve law, leakage inductance", DesignState{}, valve, {std::nullopt, 0.01}},
        {"silicon", DesignState{}, silicon, {}},
        {"ideal, ringing", designOf(350.0f, 200.0f, 10.0f, 50e-6f, 0.15f), RectifierModel{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplySimulationOptions options = only(SupplyRunKind::NoLoad, 20.0);
        options.rectifier = c.rectifier;
        options.winding = c.winding;
        const SupplySimulation early = simulateSupply(c.record, options);
        ASSERT_EQ(early.runs.size(), 1u);
        const SupplyMeasurements& m = early.runs[0].measurements;
        ASSERT_EQ(early.runs[0].status, SpiceRunStatus::Stopped);
        EXPECT_EQ(m.end, RunEnd::RatingKnown);
        EXPECT_TRUE(m.ratingKnown);
        EXPECT_LT(m.simulatedTime, 2.0);
        EXPECT_EQ(m.ratingBasis, CapacitorRatingBasis::Crest);
        // Running on never lifts the output past the crest.
        options.stopTime = 4.0;
        options.stopWhenSettled = false;
        const SupplySimulation full = simulateSupply(c.record, options);
        ASSERT_EQ(full.runs.size(), 1u);
        ASSERT_EQ(full.runs[0].status, SpiceRunStatus::Finished);
        EXPECT_LE(full.runs[0].measurements.highestOutputVoltage, m.crestVoltage);
        EXPECT_EQ(full.runs[0].measurements.capacitorRating, m.capacitorRating);
    }
}

TEST(SimulateSupply, TheLoadNeverPullsTheOutputBelowZero) {
    // Heavy loads on filters that ring: a current source from switch-on drove each of these
    // several volts below zero in the first milliseconds.
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    valve.dropVoltage = 17.0;
    valve.dropCurrent = 0.25;
    valve.rectifierShare = 150.0;
    struct Case {
        const char* name;
        DesignState record;
        RectifierModel rectifier;
    };
    const Case cases[] = {
        {"default", DesignState{}, RectifierModel{}},
        {"ringing", designOf(350.0f, 200.0f, 10.0f, 50e-6f, 0.15f), RectifierModel{}},
        {"valve law", designOf(450.0f, 250.0f, 12.0f, 40e-6f, 0.12f), valve},
        {"heavy load, light damping", designOf(300.0f, 10.0f, 1.0f, 100e-6f, 0.5f),
         RectifierModel{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplySimulationOptions options;
        options.noLoad = false;
        options.stopTime = 1.0;
        options.rectifier = c.rectifier;
        const SupplySimulation simulation = simulateSupply(c.record, options);
        ASSERT_EQ(simulation.runs.size(), 2u);
        for (const SupplyRunOutcome& run : simulation.runs) {
            ASSERT_FALSE(run.outputVoltage.empty());
            EXPECT_GE(*std::min_element(run.outputVoltage.begin(), run.outputVoltage.end()), 0.0)
                << static_cast<int>(run.request.kind);
        }
    }
}

}  // namespace
}  // namespace kivet
