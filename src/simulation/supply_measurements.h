// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "simulation/supply_netlist.h"
#include "state/design_state.h"

namespace kivet {

// The vectors of one run, sampled at the solver's own time points (not evenly spaced).
struct SupplyTraces {
    std::vector<double> time;           // s, from switch-on
    std::vector<double> outputVoltage;  // V across the capacitor
    std::vector<double> chokeCurrent;   // A
    std::vector<double> valveCurrentA;  // A, forward current of each valve
    std::vector<double> valveCurrentB;
};

// Figures of the output voltage over one window [start, end]. Between samples the trace is taken
// as a straight line, so integrals are trapezoids and the window's ends are interpolated.
struct WindowStatistics {
    double start = 0.0;
    double end = 0.0;
    double mean = 0.0;
    double peakToPeak = 0.0;
    double amplitude = 0.0;  // of the component at the tracked frequency; 0 when none is tracked
};

// When tracking a frequency the mean and the amplitude are weighted by a raised cosine (Hann)
// window spanning the whole window: over two or more whole periods of that frequency it passes a
// steady sine and a constant exactly, while the mains ripple, which need not fit the window a
// whole number of times, leaks in only with the cube of its cycle count.
WindowStatistics windowStatistics(const std::vector<double>& time,
                                  const std::vector<double>& values, double start, double end,
                                  double trackedFrequency);

// How a run is judged settled from its own data. The time from switch-on is cut into windows of
// `window` seconds; the run is settled when across the last `comparedWindows` steps from one
// window to the next the mean, and the peak-to-peak (or, when a frequency is tracked, the
// amplitude at it), each moved by at most `tolerance` times the last window's peak-to-peak.
// The swing is the scale because it is what is measured finest: a drift small beside the ripple
// leaves the ripple, and certainly the mean, as measured.
struct SettlingRule {
    double window = 0.02;
    double trackedFrequency = 0.0;
    int comparedWindows = 3;
    double tolerance = 1e-4;
};

inline constexpr double kDefaultSettlingTolerance = 1e-4;

// One mains period for the quiescent and no-load runs. For the harmonic run the smallest whole
// number of periods of the harmonic, at least two, that lasts at least one mains period.
SettlingRule settlingRuleFor(const DesignState& record, const SupplyRunRequest& request,
                             double tolerance = kDefaultSettlingTolerance);

// Start of the settled tail, the last comparedWindows + 1 whole windows, or a negative value
// while the data do not show settling (or do not yet hold that many windows). Cheap enough to be
// asked while a run goes on.
double settledSince(const std::vector<double>& time, const std::vector<double>& outputVoltage,
                    const SettlingRule& rule);

struct ValveCurrents {
    double peak = 0.0;  // A, over the measured tail
    double rms = 0.0;   // A, over the measured tail
};

// Which bound sets the capacitor's voltage rating after a no-load run.
enum class CapacitorRatingBasis {
    Overshoot,  // the highest voltage the run reached, above the crest
    Crest,      // the crest of the winding voltage, which the output creeps towards
};

struct SupplyMeasurements {
    bool settled = false;        // judged by settledSince; otherwise the run hit its limit
    double simulatedTime = 0.0;  // s, the last sample
    double tailStart = 0.0;      // s: the measured tail, the last comparedWindows + 1 windows
    double tailEnd = 0.0;

    double outputVoltage = 0.0;   // V, mean over the tail: Uo
    double peakToPeak = 0.0;      // V over the tail: the ripple in a quiescent run
    double rippleRms = 0.0;       // V, RMS of the output's departure from its mean over the tail
    double swingAmplitude = 0.0;  // V at the harmonic frequency; harmonic runs only, else 0

    double meanChokeCurrent = 0.0;     // A over the tail: what magnetises the choke's core
    double lowestChokeCurrent = 0.0;   // A over the tail
    double highestChokeCurrent = 0.0;  // A over the tail
    bool chokeCurrentStops = false;    // the lowest is zero, see kChokeCutOffFraction
    std::array<ValveCurrents, 2> valves{};
    double switchOnSurge = 0.0;  // A, the highest valve current from switch-on

    double highestOutputVoltage = 0.0;      // V from switch-on
    double highestOutputVoltageTime = 0.0;  // s

    // The no-load output has nothing to discharge it, so it can only creep up towards the crest
    // U sqrt(2) of the winding (the valve model's drop vanishes with its current). The rise is
    // not exponential: each half-cycle tops the capacitor up less the closer it is to the crest,
    // so a fit of exponential settling to the per-period values would stop well short of it. The
    // crest is therefore taken as where the no-load output is heading.
    double crestVoltage = 0.0;     // V, U sqrt(2); no-load runs only, else 0
    double capacitorRating = 0.0;  // V, max(highest reached, crest); no-load runs only
    CapacitorRatingBasis ratingBasis = CapacitorRatingBasis::Crest;
};

// The choke current counts as stopped when its lowest value in the tail is at or below this
// fraction of its mean: the solver leaves a blocked valve's leakage, about a nanoampere, rather
// than an exact zero.
inline constexpr double kChokeCutOffFraction = 1e-3;

// Measures one run from its full vectors. Valid for any number of samples: with fewer than one
// whole window the tail is the whole run and `settled` is false.
SupplyMeasurements measureSupplyRun(const SupplyTraces& traces, const DesignState& record,
                                    const SupplyRunRequest& request, const SettlingRule& rule);

}  // namespace kivet
