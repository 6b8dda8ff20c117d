// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Figures of a run's traces over windows of time, and the rule that judges a run settled from
// them: for any node of any circuit.

#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "supply/spice_run.h"

namespace kivet {

// Figures of one trace over one window [start, end]. Between samples the trace is taken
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

// The windows of a run at mains frequency `mainsFrequency` (Hz): one mains period for the
// quiescent and no-load runs. For the harmonic run a whole number of ripple periods that lasts at
// least a mains period, two periods of the harmonic, and two cycles of the difference between the
// harmonic and the nearest ripple harmonic it must be told from (up to kLongestSettlingWindow).
// The rule's transient time constant is left at 0, for the circuit to set.
SettlingRule settlingWindows(double mainsFrequency, const SupplyRunRequest& request,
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

// Over [start, end] of a trace, the straight line taken between samples: the lowest and highest
// value, and when the highest was first reached (infinities when the window holds no sample).
struct WindowExtremes {
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    double highestAt = 0.0;
};
WindowExtremes windowExtremes(std::span<const double> time, std::span<const double> values,
                              double start, double end);
// The mean and the RMS by trapezoids; the last value (its magnitude) over an empty window.
double windowMean(std::span<const double> time, std::span<const double> values, double start,
                  double end);
double windowRms(std::span<const double> time, std::span<const double> values, double start,
                 double end);
// The RMS of the departure from `centre`, taken about it so that the hundreds of volts of an
// output do not swamp the millivolts of its ripple in the squares; 0 over an empty window.
double windowRmsAbout(std::span<const double> time, std::span<const double> values, double start,
                      double end, double centre);

}  // namespace kivet
