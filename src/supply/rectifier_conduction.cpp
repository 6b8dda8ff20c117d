// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/rectifier_conduction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kivet {
namespace {

// kT/q at the engine's default temperature (27 C): the silicon law is the one the netlist
// gives the engine, so the estimate and the run meet the same diode.
constexpr double kThermalVoltage = 1.380649e-23 * 300.15 / 1.602176634e-19;
constexpr double kPi = std::numbers::pi;

// How finely the conduction is followed: steps of the mains angle, and samples of the waveform
// over one ripple period.
constexpr double kLargestStep = kPi / 128.0;
constexpr std::size_t kWaveformSamples = 256;
constexpr std::size_t kLinearConductionIntervals = 256;
constexpr int kRootIterations = 80;
constexpr std::size_t kStepLimit = 200000;

struct PathPoint {
    double angle;
    double voltage;
    double current;
};

// The peak-charging rectifier, solved as the classical analysis of the capacitor input solves
// it (the one its design curves plot against w R C and the ratio of the source's resistance to
// the load's): each half-period one anode conducts from the angle t1 at which the winding's EMF
// E sin(t) overtakes the capacitor's voltage to the angle t2 at which its current falls back to
// zero, and the capacitor alone feeds the load between. The steady state is the t1 for which
// the voltage after one ripple period (t1 + pi) is again E sin(t1): one equation in one
// unknown, whose solution gives the conduction angle t2 - t1, the waveform (so the DC and the
// ripple) and the pulses (so the anode's peak and RMS current). Two departures from the
// textbook: the load is the steady current the chain after the capacitor draws (its stages are
// current sinks, and the sections after the first capacitor pass only DC to it), so the
// capacitor empties along a straight line rather than an exponential; and the anode's law
// need not be a resistance: the valve's and the junction's pulses are integrated.
//
// The conduction from `start`, the angle at which the winding's EMF meets the capacitor's
// voltage, to the angle at which the path's current falls back to zero. Between pulses the
// steady load empties the capacitor along a straight line, so one pulse fixes the period.
class Charging {
public:
    Charging(const AnodePath& path, double crest, double omega, double capacitance, double load)
        : path_(path),
          crest_(crest),
          omegaC_(omega * capacitance),
          load_(load),
          phi_(omega * capacitance * path.resistance()),
          a_(1.0 + phi_ * phi_) {}

    // The capacitor's voltage at the end of one ripple period (start + pi) less the EMF there:
    // zero at the periodic solution, positive when the pulse charged too much.
    double residual(double start, std::vector<PathPoint>* points) const {
        double end = start;
        double endVoltage = crest_ * std::sin(start);
        if (path_.linear()) {
            end = linearEnd(start);
            endVoltage = linearVoltage(start, end);
            if (points != nullptr) {
                points->clear();
                for (std::size_t i = 0; i <= kLinearConductionIntervals; ++i) {
                    const double angle =
                        start + (end - start) * static_cast<double>(i) /
                                    static_cast<double>(kLinearConductionIntervals);
                    points->push_back(
                        {angle, linearVoltage(start, angle), linearCurrent(start, angle)});
                }
            }
        } else {
            integrate(start, end, endVoltage, points);
        }
        const double discharged = endVoltage - load_ * (start + kPi - end) / omegaC_;
        return discharged - crest_ * std::sin(start);
    }

    double dischargeSlope() const { return load_ / omegaC_; }

private:
    // With a plain resistance R the charging is linear: C dv/dt = (E sin wt - v) / R - I0 has the
    // steady solution v_ss = E (sin - phi cos) / (1 + phi^2) - I0 R, phi = wRC, and the pulse is
    // v_ss plus a transient that starts from the EMF and dies with RC. The current is then
    // i = i_ss(theta) - i_ss(start) exp(-(theta - start) / phi), i_ss = wCE (phi sin + cos) /
    // (1 + phi^2) + I0, finite even for R = 0 (the capacitor then follows the EMF).
    double steadyCurrent(double angle) const {
        return crest_ * omegaC_ * (phi_ * std::sin(angle) + std::cos(angle)) / a_ + load_;
    }
    double decay(double span) const {
        if (phi_ > 0.0) {
            return std::exp(-span / phi_);
        }
        return span > 0.0 ? 0.0 : 1.0;
    }
    double linearCurrent(double start, double angle) const {
        return steadyCurrent(angle) - steadyCurrent(start) * decay(angle - start);
    }
    double linearVoltage(double start, double angle) const {
        const double steady =
            crest_ * (std::sin(angle) - phi_ * std::cos(angle)) / a_ - load_ * path_.resistance();
        return steady + path_.resistance() * steadyCurrent(start) * decay(angle - start);
    }
    double linearEnd(double start) const {
        // Steps that grow from nothing, so that a pulse shorter than a step is not stepped over.
        double inside = start;
        double step = 1e-7;
        double angle = start + step;
        while (linearCurrent(start, angle) > 0.0) {
            inside = angle;
            if (angle > start + kPi) {
                return angle;
            }
            step = std::min(step * 2.0, kLargestStep);
            angle += step;
        }
        // False position between the last angle inside the pulse and the first past it, each
        // side's value halved when the other side moved twice (Illinois').
        double outside = angle;
        double fIn = linearCurrent(start, inside);
        double fOut = linearCurrent(start, outside);
        int side = 0;
        for (int i = 0; i < kRootIterations && outside - inside > 1e-13; ++i) {
            double middle = (inside * fOut - outside * fIn) / (fOut - fIn);
            if (!(middle > inside && middle < outside)) {
                middle = 0.5 * (inside + outside);
            }
            const double f = linearCurrent(start, middle);
            if (f > 0.0) {
                inside = middle;
                fIn = f;
                if (side == 1) {
                    fOut *= 0.5;
                }
                side = 1;
            } else {
                outside = middle;
                fOut = f;
                if (side == -1) {
                    fIn *= 0.5;
                }
                side = -1;
            }
            if (std::abs(f) <= 1e-13 * (std::abs(fIn) + std::abs(fOut) + load_)) {
                return middle;
            }
        }
        return inside;
    }

    double slope(double angle, double voltage) const {
        return (path_.current(crest_ * std::sin(angle) - voltage, hint_) - load_) / omegaC_;
    }
    double rungeKutta(double angle, double voltage, double step) const {
        const double k1 = slope(angle, voltage);
        const double k2 = slope(angle + 0.5 * step, voltage + 0.5 * step * k1);
        const double k3 = slope(angle + 0.5 * step, voltage + 0.5 * step * k2);
        const double k4 = slope(angle + step, voltage + step * k3);
        return voltage + step * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0;
    }
    // A law that is not a resistance (the valve's, the junction's) is followed step by step;
    // a step is kept within the path's own time constant at the current it carries.
    void integrate(double start, double& end, double& endVoltage,
                   std::vector<PathPoint>* points) const {
        double angle = start;
        double voltage = crest_ * std::sin(start);
        double current = 0.0;
        if (points != nullptr) {
            points->clear();
            points->push_back({angle, voltage, current});
        }
        for (std::size_t n = 0; n < kStepLimit && angle < start + kPi; ++n) {
            double step = kLargestStep;
            if (current > 0.0) {
                const double resistance = path_.resistance() + path_.slope(current);
                step = std::clamp(0.5 * omegaC_ * resistance, kLargestStep * 1e-4, kLargestStep);
            }
            double next = rungeKutta(angle, voltage, step);
            if (crest_ * std::sin(angle + step) - next <= 0.0) {
                // The current stops within this step: find where, from the step's start.
                double inside = 0.0;
                double outside = step;
                double uIn = crest_ * std::sin(angle) - voltage;
                double uOut = crest_ * std::sin(angle + step) - next;
                for (int i = 0; i < 8 && outside - inside > 1e-13; ++i) {
                    double middle = (inside * uOut - outside * uIn) / (uOut - uIn);
                    if (!(middle > inside && middle < outside)) {
                        middle = 0.5 * (inside + outside);
                    }
                    const double u =
                        crest_ * std::sin(angle + middle) - rungeKutta(angle, voltage, middle);
                    if (u > 0.0) {
                        inside = middle;
                        uIn = u;
                        uOut *= 0.5;
                    } else {
                        outside = middle;
                        uOut = u;
                        uIn *= 0.5;
                    }
                }
                next = rungeKutta(angle, voltage, inside);
                angle += inside;
                voltage = next;
                if (points != nullptr) {
                    points->push_back({angle, voltage, 0.0});
                }
                break;
            }
            angle += step;
            voltage = next;
            current = path_.current(crest_ * std::sin(angle) - voltage, hint_);
            if (points != nullptr) {
                points->push_back({angle, voltage, current});
            }
        }
        end = angle;
        endVoltage = voltage;
    }

    const AnodePath& path_;
    double crest_;
    double omegaC_;
    double load_;
    double phi_;
    double a_;
    // The law's last root: the next one, a step away, is found from it in a few iterations.
    mutable double hint_ = 0.0;
};

}  // namespace

AnodePath::AnodePath(const RectifierModel& model, double pathResistance, int seriesDiodes)
    : kind_(model.kind), resistance_(pathResistance) {
    const double diodes = seriesDiodes;
    if (kind_ == RectifierModelKind::ValveLaw) {
        valveConstant_ = valveLawConstant(model);
        if (seriesDiodes != 1) {
            valveConstant_ /= diodes * std::sqrt(diodes);
        }
    } else if (kind_ == RectifierModelKind::Silicon) {
        saturationCurrent_ = model.saturationCurrent;
        emissionVoltage_ = diodes * model.emissionCoefficient * kThermalVoltage;
        ohmicResistance_ = diodes * model.ohmicResistance;
    }
}

double AnodePath::current(double u) const {
    double hint = 0.0;
    return current(u, hint);
}

double AnodePath::current(double u, double& hint) const {
    if (!(u > 0.0)) {
        return 0.0;
    }
    switch (kind_) {
        case RectifierModelKind::Ideal:
            return resistance_ > 0.0 ? u / resistance_ : 0.0;
        case RectifierModelKind::ValveLaw: {
            // With x = (I / K)^(1/3), u = x^2 + R K x^3: convex and rising, so Newton's steps
            // from above never overshoot the root, and a step from below lands above it. The
            // root lies below sqrt(u), which bounds every step.
            const double rk = resistance_ * valveConstant_;
            const double top = std::sqrt(u);
            double x = hint > 0.0 && hint < top ? hint : top;
            for (int i = 0; i < 60; ++i) {
                const double g = rk * x * x * x + x * x - u;
                const double step = g / (3.0 * rk * x * x + 2.0 * x);
                x = std::min(x - step, top);
                if (std::abs(step) <= 1e-11 * x) {
                    break;
                }
            }
            hint = x;
            return valveConstant_ * x * x * x;
        }
        case RectifierModelKind::Silicon: {
            // u = Vd + I(Vd) (R + RS), convex and rising in the junction's voltage Vd: Newton
            // again, bounded above by u and, from a cold start, by where the resistances alone
            // would leave it.
            const double series = resistance_ + ohmicResistance_;
            double vd = hint;
            if (!(hint > 0.0 && hint < u)) {
                vd = series > 0.0 ? std::min(u, emissionVoltage_ *
                                                    std::log1p(u / (series * saturationCurrent_)))
                                  : u;
            }
            for (int i = 0; i < 100; ++i) {
                const double e = std::exp(vd / emissionVoltage_);
                const double g = vd + series * saturationCurrent_ * (e - 1.0) - u;
                const double step = g / (1.0 + series * saturationCurrent_ * e / emissionVoltage_);
                vd = std::min(vd - step, u);
                // Far below what moves the current: the step is quadratic from here.
                if (std::abs(step) <= 1e-8 * emissionVoltage_) {
                    break;
                }
            }
            hint = vd;
            // At the root the resistances carry what the junction does, without another exp.
            return series > 0.0 ? (u - vd) / series
                                : saturationCurrent_ * std::expm1(vd / emissionVoltage_);
        }
    }
    return 0.0;
}

double AnodePath::drop(double current) const {
    if (!(current > 0.0)) {
        return 0.0;
    }
    switch (kind_) {
        case RectifierModelKind::Ideal:
            return 0.0;
        case RectifierModelKind::ValveLaw:
            return valveLawDrop(valveConstant_, current);
        case RectifierModelKind::Silicon:
            return emissionVoltage_ * std::log1p(current / saturationCurrent_) +
                   current * ohmicResistance_;
    }
    return 0.0;
}

double AnodePath::slope(double current) const {
    switch (kind_) {
        case RectifierModelKind::Ideal:
            return 0.0;
        case RectifierModelKind::ValveLaw:
            // V = (I / K)^(2/3): dV/dI = 2V / 3I.
            return current > 0.0 ? 2.0 * drop(current) / (3.0 * current)
                                 : std::numeric_limits<double>::infinity();
        case RectifierModelKind::Silicon:
            return emissionVoltage_ / (current + saturationCurrent_) + ohmicResistance_;
    }
    return 0.0;
}

CapacitorInputSolution solveCapacitorInput(const AnodePath& path, double crest,
                                           double angularFrequency, double capacitance,
                                           double loadCurrent, std::size_t harmonics, bool waveform,
                                           double startHint) {
    CapacitorInputSolution solution;
    solution.harmonics.assign(harmonics, {});
    if (!(loadCurrent > 0.0)) {
        // Nothing empties the capacitor: it holds the crest.
        solution.solved = true;
        solution.dcVoltage = crest - path.drop(0.0);
        solution.highest = solution.dcVoltage;
        solution.conductionStart = solution.conductionEnd = kPi / 2.0;
        return solution;
    }
    const Charging charging(path, crest, angularFrequency, capacitance, loadCurrent);
    // The pulse starts where the EMF overtakes the falling capacitor voltage, somewhere before
    // the crest: starting at the zero crossing charges too much (unless the capacitor cannot
    // hold up between pulses at all), starting at the crest too little. Illinois' false
    // position between them.
    // Converged once the residual is far below what the DC and its slope with the load (taken
    // by a difference of two solutions) resolve.
    const double enough = 1e-10 * crest;
    double start = -1.0;
    // A solution nearby (the same supply at a slightly different load) starts close to this
    // one: secants from it converge in a few steps. Should they stray, the whole quarter period
    // brackets the start.
    if (startHint > 0.0 && startHint < kPi / 2.0) {
        double s0 = startHint;
        double f0 = charging.residual(s0, nullptr);
        double s1 = startHint + (startHint < kPi / 4.0 ? 1e-4 : -1e-4);
        double f1 = charging.residual(s1, nullptr);
        for (int i = 0; i < 12; ++i) {
            if (std::abs(f1) <= enough) {
                start = s1;
                break;
            }
            if (f1 == f0) {
                break;
            }
            const double s2 = s1 - f1 * (s1 - s0) / (f1 - f0);
            if (!(s2 > 0.0 && s2 < kPi / 2.0)) {
                break;
            }
            s0 = s1;
            f0 = f1;
            s1 = s2;
            f1 = charging.residual(s1, nullptr);
            if (std::abs(s1 - s0) <= 1e-12) {
                start = s1;
                break;
            }
        }
    }
    if (start < 0.0) {
        double lo = 0.0;
        double hi = kPi / 2.0;
        double fLo = charging.residual(lo, nullptr);
        double fHi = charging.residual(hi, nullptr);
        if (!(fLo > 0.0) || !(fHi < 0.0)) {
            return solution;
        }
        int side = 0;
        start = hi;
        double previous = lo;
        for (int i = 0; i < kRootIterations && hi - lo > 1e-13; ++i) {
            start = (lo * fHi - hi * fLo) / (fHi - fLo);
            if (!(start > lo && start < hi)) {
                start = 0.5 * (lo + hi);
            }
            const double f = charging.residual(start, nullptr);
            if (std::abs(f) <= enough || std::abs(start - previous) <= 1e-12) {
                break;
            }
            previous = start;
            if (f > 0.0) {
                lo = start;
                fLo = f;
                if (side == -1) {
                    fHi *= 0.5;
                }
                side = -1;
            } else {
                hi = start;
                fHi = f;
                if (side == 1) {
                    fLo *= 0.5;
                }
                side = 1;
            }
        }
    }

    std::vector<PathPoint> points;
    charging.residual(start, &points);
    const double end = points.back().angle;
    const double endVoltage = points.back().voltage;
    const double next = start + kPi;
    const double nextVoltage = endVoltage - charging.dischargeSlope() * (next - end);

    // Integrals over the pulse by trapezoids, and over the straight discharge exactly.
    double voltageArea = 0.0;
    double currentSquareArea = 0.0;
    double top = points.front().voltage;
    double bottom = nextVoltage;
    double peak = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        top = std::max(top, points[i].voltage);
        bottom = std::min(bottom, points[i].voltage);
        peak = std::max(peak, points[i].current);
        if (i == 0) {
            continue;
        }
        const PathPoint& a = points[i - 1];
        const PathPoint& b = points[i];
        const double h = b.angle - a.angle;
        voltageArea += 0.5 * h * (a.voltage + b.voltage);
        currentSquareArea += 0.5 * h * (a.current * a.current + b.current * b.current);
    }
    voltageArea += 0.5 * (next - end) * (endVoltage + nextVoltage);

    solution.solved = true;
    solution.dcVoltage = voltageArea / kPi;
    solution.peakToPeak = top - bottom;
    solution.highest = top;
    solution.conductionStart = start;
    solution.conductionEnd = end;
    solution.peakAnodeCurrent = peak;
    // Each anode carries one pulse per mains period, two ripple periods.
    solution.rmsAnodeCurrent = std::sqrt(currentSquareArea / (2.0 * kPi));
    solution.capacitorRippleCurrent =
        std::sqrt(std::max(0.0, currentSquareArea / kPi - loadCurrent * loadCurrent));

    if (!waveform) {
        return solution;
    }
    // The waveform sampled over one ripple period for its RMS and its harmonics, and the
    // pulses with it for the nodes ahead of the capacitor.
    std::vector<double>& samples = solution.voltageSamples;
    std::vector<double>& currents = solution.currentSamples;
    samples.assign(kWaveformSamples, 0.0);
    currents.assign(kWaveformSamples, 0.0);
    std::size_t at = 0;
    for (std::size_t n = 0; n < kWaveformSamples; ++n) {
        const double angle =
            start + kPi * static_cast<double>(n) / static_cast<double>(kWaveformSamples);
        if (angle < end) {
            while (at + 1 < points.size() && points[at + 1].angle < angle) {
                ++at;
            }
            const PathPoint& a = points[at];
            const PathPoint& b = points[std::min(at + 1, points.size() - 1)];
            const double t = b.angle > a.angle ? (angle - a.angle) / (b.angle - a.angle) : 0.0;
            samples[n] = a.voltage + t * (b.voltage - a.voltage);
            currents[n] = a.current + t * (b.current - a.current);
        } else {
            samples[n] = endVoltage - charging.dischargeSlope() * (angle - end);
        }
    }
    const SampledRipple ripple = sampledRipple(samples, start, harmonics);
    solution.rippleRms = ripple.rms;
    solution.harmonics = ripple.harmonics;
    return solution;
}

SampledRipple sampledRipple(const std::vector<double>& samples, double start,
                            std::size_t harmonics) {
    SampledRipple ripple;
    ripple.harmonics.assign(harmonics, {});
    if (samples.empty()) {
        return ripple;
    }
    const auto count = static_cast<double>(samples.size());
    double mean = 0.0;
    double top = samples.front();
    double bottom = samples.front();
    for (const double v : samples) {
        mean += v;
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    mean /= count;
    double square = 0.0;
    for (const double v : samples) {
        square += (v - mean) * (v - mean);
    }
    ripple.peakToPeak = top - bottom;
    ripple.rms = std::sqrt(square / count);
    for (std::size_t k = 1; k <= harmonics; ++k) {
        // The samples' phase turns by a fixed step: one rotation per sample, not a sine.
        const double kk = 2.0 * static_cast<double>(k);
        const std::complex<double> step = std::polar(1.0, -kk * kPi / count);
        std::complex<double> turn = std::polar(1.0, -kk * start);
        std::complex<double> sum;
        for (const double v : samples) {
            sum += v * turn;
            turn *= step;
        }
        ripple.harmonics[k - 1] = sum * (2.0 / count);
    }
    return ripple;
}

std::vector<std::complex<double>> rectifiedSineHarmonics(double crest, std::size_t harmonics) {
    // |sin x| = 2/pi - (4/pi) sum cos(2kx) / (4k^2 - 1).
    std::vector<std::complex<double>> phasors(harmonics);
    for (std::size_t k = 1; k <= harmonics; ++k) {
        const double kk = static_cast<double>(k);
        phasors[k - 1] = -4.0 * crest / (kPi * (4.0 * kk * kk - 1.0));
    }
    return phasors;
}

}  // namespace kivet
