// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/part_stresses.h"
#include "simulation/spice_supply.h"
#include "simulation_text_support.h"

namespace kivet {
namespace {

// What the seed's simulation gave, as recorded from the netlist written card by card before it
// was drawn from the supply's structure. Rewriting the netlist may rename nodes and save more
// vectors; it must not move any result by more than the solver's own repeatability.
struct Recorded {
    double quiescentEnd;      // s, where the settling rule ended the quiescent run
    double outputVoltage;     // V, Uo
    double peakToPeak;        // V, the ripple
    double rippleRms;         // V
    double meanChokeCurrent;  // A
    double valvePeak;         // A, valve A's peak over the quiescent tail
    double switchOnSurge;     // A
    double swing;             // V at the harmonic
    double noLoadRating;      // V, the capacitor's rating from the no-load run
    double reverseA;          // V, the highest reverse voltage of valve A over every run
    double reverseB;          // V
    double chokePeak;         // A, from switch-on
    double rippleCurrent;     // A RMS in the capacitor
};

DesignState designOf(float voltage, float resistance, float inductance, float capacitance,
                     float quiescent, float harmonic) {
    DesignState record;
    record.voltage = voltage;
    record.resistance = resistance;
    record.inductance = inductance;
    record.capacitance = capacitance;
    record.quiescentCurrent = quiescent;
    record.harmonicAmplitude = harmonic;
    // The valve law replaces the rectifier's share of R, which must lie within R.
    record.rectifierResistance = 0.5f * resistance;
    return record;
}

Recorded simulated(const DesignState& record, const RectifierModel& rectifier,
                   const HalfWinding& winding) {
    SupplySimulationOptions options;
    options.rectifier = rectifier;
    options.winding = winding;
    const SupplySimulation simulation = simulateSupply(record, options);
    EXPECT_TRUE(simulation.message.empty()) << russian(simulation.message);
    Recorded r{};
    if (simulation.runs.size() != 3) {
        ADD_FAILURE() << "runs: " << simulation.runs.size();
        return r;
    }
    std::vector<PartStressRun> runs;
    for (const SupplyRunOutcome& outcome : simulation.runs) {
        EXPECT_TRUE(outcome.status == SpiceRunStatus::Finished ||
                    outcome.status == SpiceRunStatus::Stopped)
            << russian(outcome.message);
        runs.push_back(partStressRun(outcome));
    }
    const SupplyMeasurements& q = simulation.runs[0].measurements;
    r.quiescentEnd = q.simulatedTime;
    r.outputVoltage = q.outputVoltage;
    r.peakToPeak = q.peakToPeak;
    r.rippleRms = q.rippleRms;
    r.meanChokeCurrent = q.meanChokeCurrent;
    r.valvePeak = q.valves[0].peak;
    r.switchOnSurge = q.switchOnSurge;
    r.swing = simulation.runs[1].measurements.swingAmplitude;
    r.noLoadRating = simulation.runs[2].measurements.capacitorRating;
    const SimulatedStresses s = measurePartStresses(record, runs);
    r.reverseA = s.reverseVoltage[0].value_or(NAN);
    r.reverseB = s.reverseVoltage[1].value_or(NAN);
    r.chokePeak = s.chokePeakCurrent.value_or(NAN);
    r.rippleCurrent = s.capacitorRippleCurrent.value_or(NAN);
    return r;
}

void expectSame(double ours, double recorded, const char* what) {
    EXPECT_NEAR(ours, recorded, 1e-9 * std::abs(recorded)) << what;
}

TEST(SeedResultsRecord, TheSeedsRunsGiveWhatTheyGaveBeforeTheNetlistCameFromStructure) {
    RectifierModel valve;
    valve.kind = RectifierModelKind::ValveLaw;
    struct Case {
        const char* name;
        DesignState record;
        RectifierModel rectifier;
        HalfWinding winding;
        Recorded recorded;
    };
    const Case cases[] = {
        {"default, ideal diode",
         DesignState{},
         RectifierModel{},
         HalfWinding{},
         {3.6000000000999997, 330.11425741735451, 0.10975763691311613, 0.038427110499112051,
          0.20000001096564957, 0.253871422377415, 1.8969406196847558, 1.0152626997398997,
          565.68542494923804, 1131.3708498984761, 1131.3708498984761, 1.8969406175872794,
          0.081937762276720505}},
        {"default, valve law with the windings' values",
         DesignState{},
         valve,
         HalfWinding{40.0, 0.02},
         {5.2599999999999998, 306.98938811596383, 0.1092276101975358, 0.038251679613094287,
          0.20000001007177567, 0.25355269272289283, 1.7908911803909189, 1.0136579070132312,
          565.68542494923804, 1131.3708498984761, 1131.3708498984761, 1.7908906739253521,
          0.081752584570342929}},
        {"choke current stops, ideal diode",
         designOf(300.0f, 80.0f, 0.5f, 100e-6f, 0.05f, 0.02f),
         RectifierModel{},
         HalfWinding{},
         {1.0200000001, 370.17881483591685, 3.0443830125035447, 0.9829386545133233,
          0.050000000559782203, 0.18903620698256418, 2.5884610982611775, 3.140613119322174,
          424.26406871192853, 848.52813742385706, 848.52813742385706, 2.5892653519544369,
          0.070837071935036008}},
        {"choke current stops, valve law",
         designOf(300.0f, 80.0f, 0.5f, 100e-6f, 0.05f, 0.02f),
         valve,
         HalfWinding{25.0, std::nullopt},
         {1.2200000001, 348.26633678983609, 2.9454242525557106, 0.95716818682242166,
          0.050000028011548722, 0.17839274468716035, 1.7634305552464089, 3.1650355926252174,
          424.26406871192853, 848.52813742385706, 848.52813742385706, 1.7638352519366518,
          0.067873676522557935}},
        {"high voltage, ideal diode",
         designOf(800.0f, 200.0f, 10.0f, 47e-6f, 0.25f, 0.1f),
         RectifierModel{},
         HalfWinding{},
         {1.7600000001, 670.23339355830967, 5.2583246640673451, 1.8410347781625198,
          0.25000000182973264, 0.32583771646022797, 1.2710335361771286, 63.428659635110677,
          1131.3708498984761, 2262.7416997969522, 2262.7416997969522, 1.2774109244641685,
          0.14326076857118364}},
        {"high voltage, valve law",
         designOf(800.0f, 200.0f, 10.0f, 47e-6f, 0.25f, 0.1f),
         valve,
         HalfWinding{60.0, 0.05},
         {1.3000000001000001, 633.18827946507054, 5.23778910102385, 1.8336093749142066,
          0.24999999601190434, 0.32537250815530783, 1.1531017063413023, 57.21800497963104,
          1131.3708498984761, 2262.7416997969522, 2262.7416997969522, 1.1589150862280704,
          0.13127235433805506}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recorded r = simulated(c.record, c.rectifier, c.winding);
        const Recorded& e = c.recorded;
        EXPECT_EQ(r.quiescentEnd, e.quiescentEnd);
        expectSame(r.outputVoltage, e.outputVoltage, "Uo");
        expectSame(r.peakToPeak, e.peakToPeak, "ripple p-p");
        expectSame(r.rippleRms, e.rippleRms, "ripple RMS");
        expectSame(r.meanChokeCurrent, e.meanChokeCurrent, "mean choke current");
        expectSame(r.valvePeak, e.valvePeak, "valve peak");
        expectSame(r.switchOnSurge, e.switchOnSurge, "surge");
        expectSame(r.swing, e.swing, "swing");
        expectSame(r.noLoadRating, e.noLoadRating, "no-load rating");
        expectSame(r.reverseA, e.reverseA, "reverse A");
        expectSame(r.reverseB, e.reverseB, "reverse B");
        expectSame(r.chokePeak, e.chokePeak, "choke peak");
        expectSame(r.rippleCurrent, e.rippleCurrent, "ripple current");
    }
}

}  // namespace
}  // namespace kivet
