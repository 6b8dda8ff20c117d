// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/part_stresses.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "supply/circuit_netlist.h"
#include "supply/seed_circuit.h"

namespace kivet {
namespace {

// What the load draws at t, as the netlist's current source does.
double loadCurrent(const DesignState& record, const SupplyRunRequest& request, double t) {
    const double io = record.quiescentCurrent;
    // The harmonic is a cosine, so its phase is zero at t = 0 and the load starts at its highest
    // current, quiescent plus amplitude. The no-load run falls through to the last line and draws
    // nothing.
    if (request.kind == SupplyRunKind::Harmonic) {
        const double phase = 2.0 * std::numbers::pi * request.harmonicFrequency * t;
        return io + static_cast<double>(record.harmonicAmplitude) * std::cos(phase);
    }
    return request.kind == SupplyRunKind::Quiescent ? io : 0.0;
}

// RMS of the capacitor current over [start, end], trapezoids between the samples inside.
double capacitorRms(const DesignState& record, const PartStressRun& run, double start, double end) {
    // The traces may differ in length, so only samples present in both are read; an empty choke
    // trace leads to a result of 0.
    const std::size_t count = std::min(run.time.size(), run.chokeCurrent.size());
    double sum = 0.0;
    double span = 0.0;
    bool started = false;
    double previousTime = 0.0;
    double previousSquare = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = run.time[i];
        // The window's edges are not interpolated: the integral runs from the first sample inside
        // to the last, and span measures just that stretch.
        if (t < start || t > end) {
            continue;
        }
        // What the choke delivers and the load does not take goes into the capacitor; a negative
        // value is discharge, and squaring makes the sign irrelevant.
        const double current = run.chokeCurrent[i] - loadCurrent(record, run.request, t);
        const double square = current * current;
        if (started) {
            // Each pair is weighted by its own time step, so unevenly spaced samples do not skew
            // the mean. Squares 1 and 9 over a step of 2 add 10; divided by the span of 2 that
            // gives a mean square of 5.
            sum += 0.5 * (previousSquare + square) * (t - previousTime);
            span += t - previousTime;
        }
        started = true;
        previousTime = t;
        previousSquare = square;
    }
    // With fewer than two samples inside the window the span stays 0, and 0 is returned instead of
    // dividing by it.
    return span > 0.0 ? std::sqrt(sum / span) : 0.0;
}

// The two half-windings as ideal sources in opposite phase. Crest and angular frequency must be
// set before use; left at zero, both halves read 0 V.
struct Windings {
    double crest = 0.0;
    double angular = 0.0;
    // The voltage of the winding of valve 0 or 1.
    double anode(int valve, double t) const {
        const double a = crest * std::sin(angular * t);
        return valve == 0 ? a : -a;
    }
    // The voltage at the anode of valve 0 or 1 at sample i of the run: the winding's, unless the
    // half-winding's own resistance or inductance stands between, when the run measured it.
    double anode(const PartStressRun& run, int valve, std::size_t i) const {
        const std::span<const double> measured = run.anodeVoltage[static_cast<std::size_t>(valve)];
        // The choice is made sample by sample, so a measured trace that ends early is continued by
        // the winding's sine.
        return i < measured.size() ? measured[i] : anode(valve, run.time[i]);
    }
};

// The drop where a valve's current crosses `current`, averaged over every crossing in the tail.
// A valve's current is the choke's while it conducts alone, so the choke current's crossings
// are taken, but only away from the windings' zero crossings, where both valves may conduct at
// once while the current passes from one to the other.
std::optional<double> dropAtCurrent(const PartStressRun& run, const Windings& windings,
                                    double current, double start, double end) {
    const std::size_t count =
        std::min({run.time.size(), run.chokeCurrent.size(), run.cathodeVoltage.size()});
    double sum = 0.0;
    int crossings = 0;
    const auto drop = [&](std::size_t i) {
        const double t = run.time[i];
        // The conducting valve is taken to be the one whose winding is the more positive at that
        // instant; its drop then uses the measured anode voltage where there is one.
        const int valve = windings.anode(0, t) >= windings.anode(1, t) ? 0 : 1;
        return windings.anode(run, valve, i) - run.cathodeVoltage[i];
    };
    for (std::size_t i = 1; i < count; ++i) {
        // Both ends of the step must lie in the window, since the interpolation below uses both.
        if (run.time[i - 1] < start || run.time[i] > end) {
            continue;
        }
        const double before = run.chokeCurrent[i - 1] - current;
        const double after = run.chokeCurrent[i] - current;
        // A sample exactly on the level counts as not below it, so a trace going -1, 0, 1 around
        // the level gives one crossing, not two. Past this test the signs differ, so the division
        // below cannot be by zero.
        if ((before < 0.0) == (after < 0.0) || before == after) {
            continue;
        }
        // Half the crest is reached 30 degrees from a zero crossing, so steps whose later sample
        // lies nearer than that are dropped.
        if (std::abs(windings.anode(0, run.time[i])) < 0.5 * windings.crest) {
            continue;
        }
        // Linear interpolation to the level: with before = -1 and after = 3 the fraction is 0.25,
        // and drops of 20 V and 24 V give 21 V.
        const double fraction = before / (before - after);
        sum += drop(i - 1) + (drop(i) - drop(i - 1)) * fraction;
        ++crossings;
    }
    if (crossings == 0) {
        return std::nullopt;
    }
    return sum / crossings;
}

}  // namespace

SimulatedStresses measurePartStresses(const DesignState& record,
                                      const std::vector<PartStressRun>& runs) {
    SimulatedStresses stresses;
    Windings windings;
    // The record's voltage is the RMS value of one half-winding: 300 V gives a crest of about 424
    // V.
    windings.crest = static_cast<double>(record.voltage) * std::sqrt(2.0);
    windings.angular = 2.0 * std::numbers::pi * static_cast<double>(record.mainsFrequency);

    for (const PartStressRun& run : runs) {
        const SupplyMeasurements& m = run.measurements;
        const std::size_t count = std::min(run.time.size(), run.cathodeVoltage.size());
        const auto cathode = [&run](std::size_t i) {
            // The output replaces the cathode only where both the choke current and the output
            // have a sample; otherwise the cathode trace is used as it is.
            const bool blocked = i < run.chokeCurrent.size() && i < run.outputVoltage.size() &&
                                 run.chokeCurrent[i] <= kBlockedCurrent;
            return blocked ? run.outputVoltage[i] : run.cathodeVoltage[i];
        };
        for (int valve = 0; valve < 2; ++valve) {
            // Starting below every finite value lets a negative difference count too. The count
            // checks below keep this starting value from being recorded when the run has no
            // cathode trace.
            double highest = -HUGE_VAL;
            for (std::size_t i = 0; i < count; ++i) {
                highest = std::max(highest, cathode(i) - windings.anode(run, valve, i));
            }
            if (count > 0 && run.request.kind == SupplyRunKind::NoLoad) {
                highest = std::max(highest, m.capacitorRating + windings.crest);
            }
            if (count > 0) {
                raiseHighest(stresses.reverseVoltage[static_cast<std::size_t>(valve)], highest);
            }
        }
        raiseHighest(stresses.surgeCurrent, m.switchOnSurge);
        raiseHighest(stresses.highestCapacitorVoltage, m.highestOutputVoltage);
        if (run.request.kind == SupplyRunKind::NoLoad) {
            raiseHighest(stresses.highestCapacitorVoltage, m.capacitorRating);
        }
        // The whole trace is scanned, not just the tail, so the inrush at switch-on is included.
        for (const double current : run.chokeCurrent) {
            raiseHighest(stresses.chokePeakCurrent, current);
        }
        // What follows describes a loaded steady state, so a run without load contributes only the
        // extremes gathered above.
        if (!drawsLoad(run.request.kind)) {
            continue;
        }
        raiseHighest(stresses.peakAnodeCurrent, std::max(m.valves[0].peak, m.valves[1].peak));
        for (std::size_t valve = 0; valve < 2; ++valve) {
            raiseHighest(stresses.valvePeakCurrent[valve], m.valves[valve].peak);
            raiseHighest(stresses.valveRmsCurrent[valve], m.valves[valve].rms);
        }
        raiseHighest(stresses.secondaryRmsCurrent, std::max(m.valves[0].rms, m.valves[1].rms));
        raiseHighest(stresses.capacitorRippleCurrent,
                     capacitorRms(record, run, m.tailStart, m.tailEnd));
        raiseHighest(stresses.chokeDcCurrent, m.meanChokeCurrent);
        if (run.request.kind == SupplyRunKind::Quiescent) {
            // These are assigned, not raised to the highest: they describe one operating point,
            // and if several quiescent runs are given the last one stands.
            stresses.dcOutputCurrent = m.meanChokeCurrent;
            stresses.outputVoltage = m.outputVoltage;
            stresses.operatingCurrent = m.meanChokeCurrent;
            // The level is this run's own mean choke current, which the ripple passes on its way
            // up and down; without a usable crossing the drop stays empty.
            stresses.valveDropAtOperatingCurrent =
                dropAtCurrent(run, windings, m.meanChokeCurrent, m.tailStart, m.tailEnd);
        }
    }
    return stresses;
}

CircuitStresses seedCircuitStresses(const SimulatedStresses& stresses) {
    CircuitStresses s;
    // The node gets a value only when some run measured one, since an empty optional must not be
    // dereferenced.
    if (stresses.highestCapacitorVoltage) {
        s.nodeHighest[kSeedOutputNode] = *stresses.highestCapacitorVoltage;
    }
    s.elements[kSeedSeriesResistor].kind = ElementKind::SeriesResistor;
    ElementStress& choke = s.elements[kSeedChoke];
    choke.kind = ElementKind::SeriesInductor;
    choke.dcCurrent = stresses.chokeDcCurrent;
    choke.peakCurrent = stresses.chokePeakCurrent;
    ElementStress& capacitor = s.elements[kSeedCapacitor];
    capacitor.kind = ElementKind::ShuntCapacitor;
    capacitor.highestVoltage = stresses.highestCapacitorVoltage;
    capacitor.rippleCurrent = stresses.capacitorRippleCurrent;
    // The seed's rectifier is the centre-tapped full wave's two anodes.
    const std::vector<std::string> anodes = anodeNames(SupplyCircuit{});
    // The names are indexed by valve number, so the default circuit must yield at least two
    // anodes, in the same order as the stresses' arrays.
    for (std::size_t valve = 0; valve < 2; ++valve) {
        AnodeStress& a = s.anodes[anodes[valve]];
        a.reverseVoltage = stresses.reverseVoltage[valve];
        a.peakCurrent = stresses.valvePeakCurrent[valve];
        a.rmsCurrent = stresses.valveRmsCurrent[valve];
        a.surgeCurrent = stresses.surgeCurrent;
    }
    s.rectifiedCurrent = stresses.dcOutputCurrent;
    s.transformer.rmsCurrent = stresses.secondaryRmsCurrent;
    return s;
}

}  // namespace kivet
