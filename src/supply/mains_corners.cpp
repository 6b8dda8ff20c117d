// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/mains_corners.h"

#include <algorithm>
#include <utility>

namespace kivet {
namespace {

// Runs one supply circuit through the analysis at four mains voltages and reduces the results to
// tables of nodes, stresses and targets. analyseCorners scales, analyses and classifies the
// circuit per corner, then copies what was computed into CornerFigures. judgeCorners builds the
// tables from those figures alone, so figures obtained in another way are judged by the same rule.
// The per-corner arrays share the order of kMainsCorners, and cornerIndex turns a corner into its
// place there. A corner that was not computed stops nothing: it leaves empty entries, and the
// others are still judged.
CornerOutcome outcomeOf(const SupplyAnalysis& analysis) {
    // Problems outrank the status: with any problem listed, the status is not consulted.
    if (!analysis.problems.empty()) {
        return CornerOutcome::Problems;
    }
    switch (analysis.status) {
        case EstimateStatus::Applies:
            return CornerOutcome::Computed;
        case EstimateStatus::ChokeBelowCritical:
            return CornerOutcome::ChokeBelowCritical;
        case EstimateStatus::CapacitorInputUnsolved:
            return CornerOutcome::Unsolved;
        case EstimateStatus::NoFilterInput:
            return CornerOutcome::NoFilterInput;
    }
    // Reached only by a status that none of the cases names; it then counts as not computed.
    return CornerOutcome::Problems;
}

// The order a stress's worst corner is looked for in: the high mains first, so that a stress
// the mains does not move (a fixed load's current) is taken where the rule puts it.
constexpr std::array<MainsCorner, kMainsCornerCount> kStressSearch{
    MainsCorner::Plus10, MainsCorner::Nominal, MainsCorner::Minus10, MainsCorner::Minus15};

}  // namespace

double cornerFactor(MainsCorner corner) {
    switch (corner) {
        case MainsCorner::Nominal:
            return 1.0;
        case MainsCorner::Minus15:
            return 0.85;
        case MainsCorner::Minus10:
            return 0.9;
        case MainsCorner::Plus10:
            return 1.1;
    }
    return 1.0;
}

// ChokeBelowCritical counts as computed, so its figures enter the tables and compete for the worst
// stress like those of any other computed corner.
bool cornerComputed(CornerOutcome outcome) {
    return outcome == CornerOutcome::Computed || outcome == CornerOutcome::ChokeBelowCritical;
}

// Searches kMainsCorners instead of casting the enumerator, so the index follows the array even if
// the enum is reordered: Plus10 gives 3. The corner must be in the array; any other value gives
// kMainsCornerCount, which is past the end of the per-corner arrays.
std::size_t cornerIndex(MainsCorner corner) {
    return static_cast<std::size_t>(std::find(kMainsCorners.begin(), kMainsCorners.end(), corner) -
                                    kMainsCorners.begin());
}

// The reference points into this result and lives no longer than it does.
const CornerAnalysis& CornerResult::at(MainsCorner corner) const {
    return corners[cornerIndex(corner)];
}

SupplyCircuit cornerCircuit(const SupplyCircuit& circuit, MainsCorner corner) {
    SupplyCircuit scaled = circuit;
    if (corner != MainsCorner::Nominal) {
        // A 300 V half-winding becomes 255 V at Minus15 and 330 V at Plus10.
        scaled.mains.halfWindingVoltage = circuit.mains.halfWindingVoltage * cornerFactor(corner);
    }
    return scaled;
}

// The figures must be in kMainsCorners order: the node table uses the position directly, while
// stresses and targets reach it through cornerIndex.
CornerTables judgeCorners(const std::vector<std::string>& nodes,
                          const std::array<CornerFigures, kMainsCornerCount>& figures,
                          const SupplyLimits& limits) {
    CornerTables result;
    for (const std::string& name : nodes) {
        CornerNode node;
        node.node = name;
        for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
            if (!figures[i].computed) {
                continue;
            }
            // A node absent from a computed corner keeps empty optionals there, so a missing
            // figure can't be mistaken for 0 V.
            if (const auto n = figures[i].nodes.find(name); n != figures[i].nodes.end()) {
                node.dcVoltage[i] = n->second.first;
                node.rippleRms[i] = n->second.second;
            }
        }
        result.nodes.push_back(std::move(node));
    }

    // Every stress any computed corner has, at the corner where it is highest.
    std::vector<CornerStress>& stresses = result.stresses;
    for (const MainsCorner corner : kStressSearch) {
        const CornerFigures& c = figures[cornerIndex(corner)];
        if (!c.computed) {
            continue;
        }
        for (const StressValue& s : listStresses(c.stresses)) {
            const auto found = std::find_if(stresses.begin(), stresses.end(),
                                            [&](const CornerStress& x) { return x.key == s.key; });
            // The first computed corner that has a stress opens its row, so a stress found at only
            // some corners is still listed. Rating and verdict wait until the worst value is
            // settled.
            if (found == stresses.end()) {
                stresses.push_back(
                    {s.key, corner, s.value, std::nullopt, LimitVerdict::NotChecked});
            } else if (s.value > found->value) {
                // Only a strictly higher value moves the row, so a tie stays with the corner
                // searched earlier. With 700 V at Plus10 and 636 V at Nominal the row keeps
                // Plus10; if Plus10 was not computed, Nominal opens the row and the lower corners
                // must exceed it.
                found->corner = corner;
                found->value = s.value;
            }
        }
    }
    // Each key has one row by now, so the order is fully determined although std::sort is not
    // stable.
    std::sort(stresses.begin(), stresses.end(),
              [](const CornerStress& a, const CornerStress& b) { return a.key < b.key; });
    for (CornerStress& s : stresses) {
        s.rating = ratingOf(limits, s.key);
        s.verdict = judgeStress(s.value, s.rating);
    }

    for (const auto& [node, target] : limits.nodeTargets) {
        // A target for an unknown node gets no lines, only its name in the list. With an empty
        // `nodes`, as for an invalid circuit, every target ends up there.
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) {
            result.unknownTargetNodes.push_back(node);
            continue;
        }
        // A known node gets both lines even if a corner was not computed; that line then has no
        // voltage and stays NotChecked.
        for (const MainsCorner corner : {MainsCorner::Minus10, MainsCorner::Minus15}) {
            CornerTarget line;
            line.node = node;
            line.corner = corner;
            line.target = target;
            const CornerFigures& c = figures[cornerIndex(corner)];
            if (c.computed) {
                if (const auto n = c.nodes.find(node); n != c.nodes.end()) {
                    line.voltage = n->second.first;
                    line.verdict = judgeTarget(n->second.first, target);
                }
            }
            result.targets.push_back(line);
        }
    }
    return result;
}

CornerResult analyseCorners(const SupplyCircuit& circuit, const SupplyLimits& limits,
                            const AnalysisOptions& options) {
    CornerResult result;
    for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
        CornerAnalysis& c = result.corners[i];
        c.corner = kMainsCorners[i];
        const SupplyCircuit scaled = cornerCircuit(circuit, c.corner);
        // Recorded before the analysis, so a corner that fails still tells which voltage it was
        // tried at.
        c.halfWindingVoltage = scaled.mains.halfWindingVoltage;
        c.analysis = analyseSupply(scaled, options);
        c.outcome = outcomeOf(c.analysis);
    }

    // The nodes are the chain's, whichever corners computed; a circuit that is not valid at
    // all has none to name.
    const std::vector<std::string> names =
        validateSupply(circuit).empty() ? chainNodes(circuit) : std::vector<std::string>{};
    // An uncomputed corner keeps its default, empty figures, and judgeCorners passes over it by
    // the flag.
    std::array<CornerFigures, kMainsCornerCount> figures;
    for (std::size_t i = 0; i < kMainsCornerCount; ++i) {
        const CornerAnalysis& c = result.corners[i];
        figures[i].computed = cornerComputed(c.outcome);
        if (!figures[i].computed) {
            continue;
        }
        for (const NodeAnalysis& n : c.analysis.nodes) {
            figures[i].nodes[n.node] = {n.dcVoltage, n.rippleRms};
        }
        // Copied, not moved, because result.corners hands the full analyses to the caller as well.
        figures[i].stresses = c.analysis.stresses;
    }
    CornerTables tables = judgeCorners(names, figures, limits);
    result.nodes = std::move(tables.nodes);
    result.stresses = std::move(tables.stresses);
    result.targets = std::move(tables.targets);
    result.unknownTargetNodes = std::move(tables.unknownTargetNodes);
    return result;
}

}  // namespace kivet
