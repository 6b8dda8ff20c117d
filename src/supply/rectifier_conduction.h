// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "supply/rectifier_model.h"

namespace kivet {

// One anode's path while it conducts: the rectifier's own law in series with the linear
// resistance of the half-winding, the anode's resistor and any series resistor ahead of the
// first capacitor. `u` is the voltage across the whole path (the winding's EMF less the node's).
// A bridge's path holds two like diodes in series (`seriesDiodes`), which drop twice one's
// voltage at the same current: the law of one diode with K / 2^1.5, or with N and RS doubled.
class AnodePath {
public:
    AnodePath(const RectifierModel& model, double pathResistance, int seriesDiodes = 1);

    // A through the path at `u` volts; 0 when u <= 0.
    double current(double u) const;
    // The same, the law's root found from `hint` (the last call's, updated): for a caller that
    // follows the path's current along a smooth curve.
    double current(double u, double& hint) const;
    // V across the rectifier alone while it carries `current` steadily.
    double drop(double current) const;
    // dV/dI of the rectifier alone at `current`: what a small change of the load meets.
    double slope(double current) const;
    // The law is a plain resistance (the ideal diode): the conduction has a closed form.
    bool linear() const { return kind_ == RectifierModelKind::Ideal; }
    double resistance() const { return resistance_; }

private:
    RectifierModelKind kind_;
    double resistance_;
    double valveConstant_ = 0.0;
    double saturationCurrent_ = 0.0;
    double emissionVoltage_ = 0.0;  // N Vt
    double ohmicResistance_ = 0.0;
};

// The periodic steady state of a full-wave peak-charging rectifier into its first capacitor.
struct CapacitorInputSolution {
    bool solved = false;  // false: no periodic conduction found (the capacitor empties each cycle)
    double dcVoltage = 0.0;               // V, the capacitor's mean
    double peakToPeak = 0.0;              // V, from the solved waveform
    double rippleRms = 0.0;               // V, from the solved waveform
    double highest = 0.0;                 // V, the waveform's top
    double conductionStart = 0.0;         // rad after the winding's zero crossing
    double conductionEnd = 0.0;           // rad
    double peakAnodeCurrent = 0.0;        // A
    double rmsAnodeCurrent = 0.0;         // A, each anode over a whole mains period
    double capacitorRippleCurrent = 0.0;  // A RMS: the charging pulses less the steady load
    // Phasors (V peak) of the capacitor's voltage at 2f, 4f, ...: index k - 1 is 2k f. Phase 0
    // is the winding's zero crossing.
    std::vector<std::complex<double>> harmonics;
    // One ripple period from the pulse's start, evenly sampled: the capacitor's voltage and the
    // rectifier's current.
    std::vector<double> voltageSamples;
    std::vector<double> currentSamples;
};

// The ripple of a waveform sampled evenly over one ripple period from angle `start`.
struct SampledRipple {
    double peakToPeak = 0.0;
    double rms = 0.0;
    std::vector<std::complex<double>> harmonics;  // as CapacitorInputSolution's
};
SampledRipple sampledRipple(const std::vector<double>& samples, double start,
                            std::size_t harmonics);

// Solves the charging of `capacitance` from a winding of crest `crest` V at `angularFrequency`
// (the mains', rad/s) through `path`, into a steady `loadCurrent`. Without `waveform` only the
// DC, the conduction and the currents are found: the ripple and its harmonics stay empty.
// `startHint`, a conduction start found for a load nearby, narrows the search.
CapacitorInputSolution solveCapacitorInput(const AnodePath& path, double crest,
                                           double angularFrequency, double capacitance,
                                           double loadCurrent, std::size_t harmonics,
                                           bool waveform = true, double startHint = -1.0);

// Phasors (V peak) of the full-wave rectified sine of crest `crest` at 2f, 4f, ...: the EMF a
// choke input sees while its current flows without a break.
std::vector<std::complex<double>> rectifiedSineHarmonics(double crest, std::size_t harmonics);

}  // namespace kivet
