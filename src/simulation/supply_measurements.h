// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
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
    // The component at the tracked frequency, a cos(2 pi f t) + b sin(2 pi f t) with t from
    // switch-on, so that a steady swing gives the same a and b in every window; 0 when no
    // frequency is tracked.
    double inPhase = 0.0;     // a
    double quadrature = 0.0;  // b
    double amplitude = 0.0;   // hypot(a, b)
};

// How many harmonics of the ripple frequency a harmonic run's fit takes out of the output. The
// rectified mains holds the n-th about n^2 times weaker than the first, and the filter passes it
// about n^2 times less again: the ninth is some 6500 times below the ripple, and what is left
// outside the fit leaks into the swing further weakened by the many cycles of their difference
// in frequency that a window holds.
inline constexpr int kRippleHarmonics = 8;
// How many harmonics of the tracked frequency the fit takes out, the fundamental counted. While
// the choke conducts the filter is linear and makes none; where its current stops, each turn-off
// is a kink in the output at the rate of f, whose harmonics fall about as 1/n^2. Left in, 2f to
// 6f leaked 6e-5 of the swing into it over a window of a few periods of f.
inline constexpr int kTrackedHarmonics = 6;

// When tracking a frequency, the mean and the component at it come from a least-squares fit of a
// constant, that component, the harmonics of the ripple frequency (twice the mains frequency) and
// the tracked frequency's own harmonics to the samples over the window, so that none leaks into
// another whatever the window holds of each. A harmonic that the window cannot tell apart from
// the tracked frequency or from one already fitted (less than one cycle of their difference) is
// left out of the fit; one next to the tracked frequency is then measured as part of the swing.
WindowStatistics windowStatistics(std::span<const double> time, std::span<const double> values,
                                  double start, double end, double trackedFrequency,
                                  double rippleFrequency = 0.0);

// How a run is judged settled from its own data. The time from switch-on is cut into windows of
// `window` seconds; across the last `comparedWindows` steps from one window to the next, each
// measured figure must have moved so little that what is left of the filter's own transient,
// which decays at least as fast as exp(-t / transientTimeConstant), is within `tolerance` of its
// scale. A change d over one window leaves at most d / (1 - exp(-window / tau)) to come.
// The figures and their scales: the mean, on the last window's peak-to-peak (a drift small
// beside the ripple leaves the ripple, and certainly the mean, as measured); the peak-to-peak on
// itself; when a frequency is tracked, its component, compared as a phasor, on its own amplitude
// in place of the peak-to-peak.
struct SettlingRule {
    double window = 0.02;
    double trackedFrequency = 0.0;
    double rippleFrequency = 0.0;        // Hz, fitted out with its harmonics when tracking
    double transientTimeConstant = 0.0;  // s; 0 takes each change as all there is to come
    int comparedWindows = 3;
    double tolerance = 1e-5;
};

inline constexpr double kDefaultSettlingTolerance = 1e-5;

// The longest window a harmonic run uses to tell its frequency from a nearby ripple harmonic.
inline constexpr double kLongestSettlingWindow = 1.0;  // s

// The time constant of the slowest natural mode of the R-L-C filter while the choke conducts:
// 2L/R when it rings, up to about RC when heavily damped; infinite for R = 0.
double filterTimeConstant(const DesignState& record);

// One mains period for the quiescent and no-load runs. For the harmonic run a whole number of
// ripple periods that lasts at least a mains period, two periods of the harmonic, and two cycles
// of the difference between the harmonic and the nearest ripple harmonic it must be told from
// (up to kLongestSettlingWindow).
SettlingRule settlingRuleFor(const DesignState& record, const SupplyRunRequest& request,
                             double tolerance = kDefaultSettlingTolerance);

// Takes a finite value into the highest so far (none before the first); a NaN changes nothing.
void raiseHighest(std::optional<double>& highest, double value);

// The whole windows from switch-on that the data cover.
long wholeWindows(std::span<const double> time, double window);

// The last comparedWindows + 1 whole windows of a trace, which a settling rule compares, and when
// the first of them starts, s; no windows while the data hold fewer.
struct ComparedWindows {
    double start = 0.0;
    std::vector<WindowStatistics> windows;
};
ComparedWindows lastComparedWindows(std::span<const double> time, std::span<const double> values,
                                    const SettlingRule& rule);

// Start of the settled tail, the last comparedWindows + 1 whole windows, or a negative value
// while the data do not show settling (or do not yet hold that many windows). Cheap enough to be
// asked while a run goes on.
double settledSince(std::span<const double> time, std::span<const double> outputVoltage,
                    const SettlingRule& rule);

// Why a run ended.
enum class RunEnd {
    TimeLimit,    // it reached its time limit
    Settled,      // its data showed it settled (settledSince)
    RatingKnown,  // a no-load run: its capacitor rating could not change any more
};

// Whether a no-load run's capacitor rating, the higher of the highest output and the crest, is
// known to within tolerance times the crest from the state the run has reached: the highest output
// so far, the output v and the choke current i now. With nothing to discharge the capacitor and a
// rectified source that never exceeds the crest, C (v - crest)^2 / 2 + L i^2 / 2 can only fall
// while the choke conducts, which bounds every later output by crest + sqrt((v - crest)^2 +
// (L/C) i^2). A filter damped at least critically (R >= 2 sqrt(L/C)) is a linear R-L-C while it
// conducts, driven below the crest, and its response does not overshoot: from an output below the
// crest it can rise above it by no more than the sqrt(L/C) i that the current's energy gives.
bool noLoadRatingKnown(double highestOutput, double output, double chokeCurrent,
                       const DesignState& record, double tolerance);

// Whether a no-load output that is below the crest E now can never rise above it, whatever the
// rectifier's law. Every element between the windings and the choke drops voltage in the
// direction of its current (a valve, a diode, a resistance), but for a half-winding's leakage
// inductance, which counts with the choke's L in `record` (the current of its damping network,
// which settles within a thousandth of the mains period, is neglected, as noLoadRatingKnown
// neglects its energy). The capacitor only charges, nothing discharging it, so the inductance
// sees at most e(t) - v: its current times L stays below H, the integral of e(t) - v from now
// held at zero where it would fall below, and the output rises by at most the integral of H over
// LC. The test: the excursion going on now, from L i, cannot lift the output past the crest; and
// one from rest at any later level, above the present one, cannot lift it by its distance to the
// crest. That rise, of an excursion within one half-period, is a convex function of the distance
// that is zero at zero, so the present distance is the one to check; an excursion that runs into
// the next half-period's fails the test. It settles what the energy bound of noLoadRatingKnown
// cannot on an output that creeps towards the crest through a filter damped less than critically
// (a rectifier drawn by its own law leaves R3 out of the linear R). `time` is from switch-on,
// when the windings cross zero; the output and the current are taken at that time.
bool noLoadOutputStaysBelowCrest(double time, double output, double chokeCurrent,
                                 const DesignState& record);

// Asked while a run goes on whether it can end: when settled, and for a no-load run also as soon
// as its rating is known. Keeps what it has seen so that asking at every step stays cheap.
class RunEndCheck {
public:
    RunEndCheck(const DesignState& record, const SupplyRunRequest& request,
                const SettlingRule& rule);
    // How often to ask, in seconds of simulated time.
    double interval() const { return interval_; }
    bool operator()(std::span<const double> time, std::span<const double> outputVoltage,
                    std::span<const double> chokeCurrent);
    // What the last call that returned true found.
    RunEnd reason() const { return reason_; }

private:
    DesignState record_;
    SupplyRunKind kind_;
    SettlingRule rule_;
    double interval_ = 0.0;
    double nextSettlingCheck_ = 0.0;
    double nextPulseCheck_ = 0.0;
    std::size_t seen_ = 0;
    double highest_ = 0.0;
    RunEnd reason_ = RunEnd::TimeLimit;
};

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
    // No-load runs: the run reached a state from which the rating cannot change any more (see
    // noLoadRatingKnown), so it could end there, settled or not.
    bool ratingKnown = false;
    // Set by the sequence that ran it (simulateSupply); measureSupplyRun cannot tell a run that
    // reached its limit from one ended early.
    RunEnd end = RunEnd::TimeLimit;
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
