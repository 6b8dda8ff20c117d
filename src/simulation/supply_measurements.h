// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "simulation/supply_netlist.h"
#include "state/design_state.h"
#include "supply/window_statistics.h"

namespace kivet {

// The vectors of one run, sampled at the solver's own time points (not evenly spaced).
struct SupplyTraces {
    std::vector<double> time;           // s, from switch-on
    std::vector<double> outputVoltage;  // V across the capacitor
    std::vector<double> chokeCurrent;   // A
    std::vector<double> valveCurrentA;  // A, forward current of each valve
    std::vector<double> valveCurrentB;
};

// The time constant of the slowest natural mode of the R-L-C filter while the choke conducts:
// 2L/R when it rings, up to about RC when heavily damped; infinite for R = 0.
double filterTimeConstant(const DesignState& record);

// The windows of settlingWindows at the record's mains frequency, with filterTimeConstant.
SettlingRule settlingRuleFor(const DesignState& record, const SupplyRunRequest& request,
                             double tolerance = kDefaultSettlingTolerance);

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
