// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/supply_limits.h"

namespace kivet {

// The supply at the ends of the mains bands of EN 50160 for low-voltage networks: within plus
// and minus 10 % of the nominal voltage for 95 % of a week's 10-minute means, and within +10 %
// and -15 % for all of them. Each corner is the analysis of the same circuit with the half-winding
// voltage scaled, nothing else changed, so that a corner is exactly what the builder would see by
// typing the scaled voltage.

enum class MainsCorner { Nominal, Minus15, Minus10, Plus10 };
inline constexpr std::size_t kMainsCornerCount = 4;
inline constexpr std::array<MainsCorner, kMainsCornerCount> kMainsCorners{
    MainsCorner::Nominal, MainsCorner::Minus15, MainsCorner::Minus10, MainsCorner::Plus10};

// The factor a corner scales the half-winding voltage by: 1, 0.85, 0.9, 1.1.
double cornerFactor(MainsCorner corner);

enum class CornerOutcome {
    Computed,
    ChokeBelowCritical,  // computed, with the choke-input figures as lower bounds
    Problems,            // the scaled circuit is not valid (analysis.problems says why)
    Unsolved,            // the capacitor input finds no periodic solution: it does not start
    NoFilterInput,       // nothing to compute at any corner
};

bool cornerComputed(CornerOutcome outcome);

struct CornerAnalysis {
    MainsCorner corner = MainsCorner::Nominal;
    double halfWindingVoltage = 0.0;  // V RMS the corner was analysed at
    CornerOutcome outcome = CornerOutcome::Computed;
    SupplyAnalysis analysis;
};

// A node at every corner, in kMainsCorners order; empty where the corner was not computed.
struct CornerNode {
    std::string node;
    std::array<std::optional<double>, kMainsCornerCount> dcVoltage{};
    std::array<std::optional<double>, kMainsCornerCount> rippleRms{};
};

// A stress at its worst corner: the highest over the computed corners, +10 % first on a tie.
// The analysis' reverse voltage and capacitor voltages are already those of no load (twice the
// crest, the crest), so they come out at +10 % with no load; its currents are the loaded ones.
struct CornerStress {
    StressKey key;
    MainsCorner corner = MainsCorner::Plus10;
    double value = 0.0;
    std::optional<double> rating;
    LimitVerdict verdict = LimitVerdict::NotChecked;
};

// A node with a target, judged at a low corner (-10 % and -15 %, each its own line).
struct CornerTarget {
    std::string node;
    MainsCorner corner = MainsCorner::Minus10;
    std::optional<double> voltage;  // empty when the corner was not computed
    double target = 0.0;
    LimitVerdict verdict = LimitVerdict::NotChecked;
};

// The tables of nodes, stresses and targets over the corners, as the analysis and the simulation
// (supply/simulated_supply.h) both show them.
struct CornerTables {
    std::vector<CornerNode> nodes;       // in chainNodes order
    std::vector<CornerStress> stresses;  // by kind, then part
    std::vector<CornerTarget> targets;   // by node, -10 % before -15 %
    std::vector<std::string> unknownTargetNodes;
};

// What one corner gave, by the analysis or by a run, to be judged by one rule.
struct CornerFigures {
    bool computed = false;
    std::map<std::string, std::pair<double, double>> nodes;  // DC and ripple RMS (V) by node
    CircuitStresses stresses;
};

// The tables of the chain's nodes (`nodes`, in order) from the corners' figures, in
// kMainsCorners order: each stress at its worst computed corner, the targets at the low ones.
CornerTables judgeCorners(const std::vector<std::string>& nodes,
                          const std::array<CornerFigures, kMainsCornerCount>& figures,
                          const SupplyLimits& limits);

struct CornerResult {
    std::array<CornerAnalysis, kMainsCornerCount> corners;  // in kMainsCorners order
    std::vector<CornerNode> nodes;                          // in chainNodes order
    std::vector<CornerStress> stresses;                     // by kind, then part
    std::vector<CornerTarget> targets;                      // by node, -10 % before -15 %
    // The targets named for a node the chain does not have (a rating for a part it does not
    // have is never looked up, so it needs no word).
    std::vector<std::string> unknownTargetNodes;

    const CornerAnalysis& at(MainsCorner corner) const;
};

std::size_t cornerIndex(MainsCorner corner);

// The circuit with its half-winding voltage scaled for the corner, everything else the same.
SupplyCircuit cornerCircuit(const SupplyCircuit& circuit, MainsCorner corner);

CornerResult analyseCorners(const SupplyCircuit& circuit, const SupplyLimits& limits = {},
                            const AnalysisOptions& options = {});

}  // namespace kivet
