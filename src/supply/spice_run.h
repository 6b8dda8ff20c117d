// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a run of the supply is asked for and how its netlist is written, for every circuit.

#include <string>
#include <string_view>

namespace kivet {

// What the amplifier draws during a run. The supply is switched on at t = 0 with the capacitor
// discharged and no choke current in every kind.
enum class SupplyRunKind {
    Quiescent,  // Io alone: the settled output voltage, its ripple, the valve currents
    Harmonic,   // Io + I1 cos(2 pi f t): the output swing at f
    NoLoad,     // nothing: how high the capacitor voltage climbs
};

// Whether the amplifier draws its current in a run of this kind.
inline bool drawsLoad(SupplyRunKind kind) {
    return kind == SupplyRunKind::Quiescent || kind == SupplyRunKind::Harmonic;
}

// The time limit of each run unless the user sets another, s of simulated time.
inline constexpr double kDefaultStopTime = 20.0;

struct SupplyRunRequest {
    SupplyRunKind kind = SupplyRunKind::Quiescent;
    double harmonicFrequency = 10.0;     // Hz, Harmonic runs only
    double stopTime = kDefaultStopTime;  // s of simulated time, the run's limit
};

// The engine's vector of the solver's time points; the circuit's own vectors are named by
// supply/circuit_netlist.h.
inline constexpr std::string_view kTimeVector = "time";

// Relative tolerance of the transient solver. The default 1e-3 is fine while the choke conducts
// all the time, but once its current stops each turn-off of a valve overshoots into reverse
// current and the output voltage comes out 0.2 % high; 1e-6 keeps the choke current at zero. The
// tolerance also ends each step's Newton iterations, on hundreds of volts: 1e-7 keeps a lightly
// damped filter's swing within 1e-5 of the linear filter's, where 1e-6 left it 5e-4 off.
inline constexpr double kSolverRelativeTolerance = 1e-7;
// The largest time step, as a fraction of the shortest period in the circuit.
inline constexpr int kStepsPerPeriod = 400;
// The largest time step of a harmonic run, as a fraction of the harmonic's period. The solver's
// trapezoidal rule turns an oscillation at f by slightly the wrong phase each step, which scales
// the capacitor's impedance at f by about 1 - (2 pi f h)^2 / 12: 2e-5 at 400 steps a period,
// 2.3e-6 at 1200, within the precision the swing is measured to.
inline constexpr int kStepsPerHarmonicPeriod = 1200;
// Where a run at kStepsPerHarmonicPeriod would take more than kMaximumSteps, its steps grow up
// to a harmonic period over this many, which still scales the swing by less than 5.2e-6.
inline constexpr int kFewestStepsPerHarmonicPeriod = 800;

// The print step of a run (the .tran card's first number), as a fraction of its limit. It is no
// output interval here: the solver keeps every point it accepts, its steps bounded by the largest
// step written beside it. But ngspice makes room in each saved vector for the limit over the print
// step at the first point, and a run mostly ends long before its limit: at the largest step that
// room was some 20 MB for the default design's runs, a few times what they used. From a small
// start the vectors grow with the run (doubling, then sized for what is left once a fifth of the
// limit has passed).
inline constexpr double kPrintStepsPerRun = 1000.0;

// The time constant of the damping network across each leakage inductance, as a fraction of the
// mains period.
inline constexpr double kDampingPeriodFraction = 1e-3;

// The absolute current tolerance of the solver, A, when the half-windings have a leakage
// inductance.
inline constexpr double kLeakageAbsoluteTolerance = 1e-6;

// How many of its largest solver steps a run may span. Every point the solver accepts is kept (by
// the library until the run ends, then in the engine's one copy, the outcome and a window's plot),
// and it accepts about 1.7 points per largest step: a million steps hold a run to a few hundred
// megabytes. That is 50 s of simulated time at 50 Hz mains, where a run of the default design
// settles in 3 s.
inline constexpr double kMaximumSteps = 1e6;

// A run shorter than this many mains periods holds too few for the settling rule to judge it.
inline constexpr double kShortestRunPeriods = 5.0;

// Until the output has first reached this fraction of the working voltage, the load is the
// resistance that draws its current there; from then on it draws its current in full. A real
// amplifier's valves draw nothing from a supply that has no voltage yet, and their current grows
// with it while they warm up; a current source from t = 0 pulls the output below zero at
// switch-on, and the switch-on surge and overshoot with it. Once warmed up the load is the
// analysis's current source again, so the settled figures (Uo, ripple, swing) do not change,
// even where a large harmonic swings the output below the onset.
inline constexpr double kLoadOnsetFraction = 0.5;

// The ideal diode's emission coefficient: sharp enough that its drop (a few millivolts) is
// nothing beside the supply's volts, soft enough that the solver finds every hand-over where the
// choke current stops.
inline constexpr double kIdealDiodeEmission = 0.01;

// Shortest round-trip text of a finite double, locale-independent ("565.685424949238", "5e-05").
std::string spiceNumber(double value);

// The netlist's first line, a comment naming the run.
std::string netlistTitle(SupplyRunKind kind);

}  // namespace kivet
