// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "supply/circuit_analysis.h"

namespace kivet {

// The output impedance of every node of a chain over a band, for a plot: evenly spaced in the
// logarithm of the frequency, and every peak between those points found and added, so that a
// resonance narrower than the spacing is still drawn at its height. Every value is the
// analysis' own |Z(f)| (SupplyAnalysis::impedance): the seed's output the seed's formula, any
// other node the chain's ladder.

struct ImpedanceBand {
    double lowest = 1.0;  // Hz
    double highest = 10000.0;
    int pointsPerDecade = 50;
};

struct NodeImpedanceCurve {
    std::string node;
    std::vector<double> frequency;  // Hz, ascending, the band's ends included
    std::vector<double> impedance;  // ohm, |Z|
    double peakFrequency = 0.0;     // Hz, where the curve is highest (a band's end, maybe)
    double peak = 0.0;              // ohm
    // Indices of the curve's peaks inside the band, ascending: the resonances a load current
    // must keep away from. A node that rises towards DC and falls after has none.
    std::vector<std::size_t> resonances;
};

// The band's fault, checked in the order of the enum.
enum class ImpedanceBandError {
    None,
    NonFiniteBound,
    NonPositiveBound,
    LowestNotBelowHighest,
    PointCount,  // pointsPerDecade outside kMinImpedancePointsPerDecade..kMax...
};
inline constexpr int kMinImpedancePointsPerDecade = 2;
inline constexpr int kMaxImpedancePointsPerDecade = 1000;
ImpedanceBandError validateImpedanceBand(const ImpedanceBand& band);

// One curve per node in chainNodes order; none when the analysis has problems, analysed no node
// or the band is invalid. The analysis' own peak of each node (NodeAnalysis's) is one of the
// curve's points whenever it lies in the band, so the plot and the analysis' table name the
// same peak.
std::vector<NodeImpedanceCurve> nodeImpedances(const SupplyAnalysis& analysis,
                                               const ImpedanceBand& band = {});

}  // namespace kivet
