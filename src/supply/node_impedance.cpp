// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/node_impedance.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace kivet {
namespace {

// Golden section on the logarithm of the frequency until the bracket is this narrow: far below
// what a plot or a read-out tells apart, and near where the flat top of a peak stops telling
// neighbouring frequencies apart in double precision.
constexpr double kPeakBracket = 1e-10;  // decades
// A backstop: each step leaves 0.618 of the bracket. The widest one, two intervals of half a
// decade, needs 48 steps to reach kPeakBracket, and the default 0.04 decades needs 42.
constexpr int kMaxPeakSteps = 200;

// The frequency stays a base-10 logarithm while peaks are sought and sorted; it becomes hertz only
// when the curve is written.
struct Point {
    double logFrequency;
    double impedance;
};

// Narrows [a, b] around a maximum by comparing two inner points, c below d, and dropping the end
// beyond the lower one. It assumes a single peak in the bracket; with two it settles on one of
// them. The height returned was evaluated at the returned frequency, not interpolated.
template <class Value>
Point refinePeak(double a, double b, const Value& value) {
    // With this ratio the surviving inner point falls where the next step needs one, so each step
    // costs one new evaluation. From [0, 1] the points are 0.382 and 0.618; if the first is
    // higher, b becomes 0.618, d becomes 0.382 and only c = 0.236 is new.
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - golden * (b - a);
    double d = a + golden * (b - a);
    double fc = value(c);
    double fd = value(d);
    for (int step = 0; step < kMaxPeakSteps && b - a > kPeakBracket; ++step) {
        if (fc > fd) {
            b = d;
            // The old c must be handed to d before c is overwritten, and its value with it; the
            // other branch mirrors this.
            d = c;
            fd = fc;
            c = b - golden * (b - a);
            fc = value(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + golden * (b - a);
            fd = value(d);
        }
    }
    return fc > fd ? Point{c, fc} : Point{d, fd};
}

}  // namespace

ImpedanceBandError validateImpedanceBand(const ImpedanceBand& band) {
    if (!std::isfinite(band.lowest) || !std::isfinite(band.highest)) {
        return ImpedanceBandError::NonFiniteBound;
    }
    // The bounds are taken to logarithms later, so zero is refused as well as negative values.
    if (!(band.lowest > 0.0)) {
        return ImpedanceBandError::NonPositiveBound;
    }
    // Equal bounds are refused too: they would give a single point, and the blend in
    // nodeImpedances divides by the number of points less one.
    if (!(band.lowest < band.highest)) {
        return ImpedanceBandError::LowestNotBelowHighest;
    }
    if (band.pointsPerDecade < kMinImpedancePointsPerDecade ||
        band.pointsPerDecade > kMaxImpedancePointsPerDecade) {
        return ImpedanceBandError::PointCount;
    }
    return ImpedanceBandError::None;
}

// All nodes share one frequency grid. Each node is scanned on it, its peaks are refined between
// grid points, and both sets are merged into one ascending curve.
std::vector<NodeImpedanceCurve> nodeImpedances(const SupplyAnalysis& analysis,
                                               const ImpedanceBand& band) {
    std::vector<NodeImpedanceCurve> curves;
    if (!analysis.problems.empty() || analysis.nodes.empty() ||
        validateImpedanceBand(band) != ImpedanceBandError::None) {
        return curves;
    }
    const double low = std::log10(band.lowest);
    const double high = std::log10(band.highest);
    // Rounded up, so the spacing is never wider than asked. The default band has 4 decades at 50
    // points, which gives 201 points; 1 Hz to 2000 Hz gives 165.05 intervals, hence 166 and 167
    // points.
    const auto points =
        static_cast<std::size_t>(std::ceil((high - low) * band.pointsPerDecade)) + 1;
    // Blended from the ends, as the design sweeps are: no accumulated step, and the band's ends
    // are its first and last frequency exactly.
    std::vector<double> logs(points);
    std::vector<double> frequencies(points);
    for (std::size_t n = 0; n < points; ++n) {
        const double t = static_cast<double>(n) / static_cast<double>(points - 1);
        logs[n] = low * (1.0 - t) + high * t;
        frequencies[n] = n == 0            ? band.lowest
                         : n + 1 == points ? band.highest
                                           : std::pow(10.0, logs[n]);
    }
    curves.reserve(analysis.nodes.size());
    std::vector<Point> scan(points);
    std::vector<Point> added;
    for (const NodeAnalysis& node : analysis.nodes) {
        const auto value = [&](double lg) {
            return analysis.impedance(node.node, std::pow(10.0, lg));
        };
        for (std::size_t n = 0; n < points; ++n) {
            // Evaluated at the stored frequency, not through the logarithm, so the end values
            // belong to the band's exact bounds.
            scan[n] = {logs[n], analysis.impedance(node.node, frequencies[n])};
        }
        added.clear();
        // Every peak between scan points: a maximum of the scan brackets one between its
        // neighbours.
        for (std::size_t n = 1; n + 1 < points; ++n) {
            // Strict on the left and not on the right, so a flat top counts once: 5, 9, 9, 4 is a
            // peak at the first 9 only. The ends have one neighbour and are not tested.
            if (scan[n].impedance > scan[n - 1].impedance &&
                scan[n].impedance >= scan[n + 1].impedance) {
                added.push_back(refinePeak(logs[n - 1], logs[n + 1], value));
            }
        }
        // This same double goes into the added point, so the merge can recognise the analysis'
        // peak by equality and write its frequency without a round trip through the logarithm.
        const double peakLog = std::log10(node.impedancePeakFrequency);
        // A peak too narrow to lift a scan point leaves no bracket to refine, so the analysis' own
        // is added directly. The band's ends are excluded because the scan already holds them.
        if (node.impedancePeakFrequency > band.lowest &&
            node.impedancePeakFrequency < band.highest) {
            added.push_back({peakLog, node.impedancePeak});
        }

        NodeImpedanceCurve curve;
        curve.node = node.node;
        curve.frequency.reserve(points + added.size());
        curve.impedance.reserve(points + added.size());
        // The analysis' peak was appended last whatever its frequency, and the merge below walks
        // the list once, upwards.
        std::sort(added.begin(), added.end(),
                  [](const Point& a, const Point& b) { return a.logFrequency < b.logFrequency; });
        std::size_t next = 0;
        // Drops a repeated frequency and keeps the first value, as when a refined peak meets the
        // analysis' own. Looking at the last point is enough because points arrive in ascending
        // order.
        const auto push = [&](double frequency, double impedance) {
            if (!curve.frequency.empty() && curve.frequency.back() == frequency) {
                return;
            }
            curve.frequency.push_back(frequency);
            curve.impedance.push_back(impedance);
        };
        for (std::size_t n = 0; n < points; ++n) {
            // `next` carries over between grid points, so each added point is taken once. One
            // whose logarithm equals the grid's comes after that grid point, where push drops it
            // if the frequencies match too.
            while (next < added.size() && added[next].logFrequency < logs[n]) {
                // The analysis' peak carries its own frequency; a refined one its logarithm's.
                const double frequency = added[next].logFrequency == peakLog
                                             ? node.impedancePeakFrequency
                                             : std::pow(10.0, added[next].logFrequency);
                push(frequency, added[next].impedance);
                ++next;
            }
            push(frequencies[n], scan[n].impedance);
        }
        // Sought again on the merged curve, since inserted points shift the scan's indices: 3, 7,
        // 5, 8, 6 gives 1 and 3.
        for (std::size_t i = 1; i + 1 < curve.impedance.size(); ++i) {
            if (curve.impedance[i] > curve.impedance[i - 1] &&
                curve.impedance[i] >= curve.impedance[i + 1]) {
                curve.resonances.push_back(i);
            }
        }
        // Unlike the resonances this includes the ends, so a curve that only falls has its peak at
        // the lowest frequency. Among equal heights the lowest frequency wins.
        const auto top = std::max_element(curve.impedance.begin(), curve.impedance.end());
        curve.peak = *top;
        curve.peakFrequency =
            curve.frequency[static_cast<std::size_t>(top - curve.impedance.begin())];
        curves.push_back(std::move(curve));
    }
    return curves;
}

}  // namespace kivet
