// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "supply/circuit_stresses.h"

namespace kivet {

// The stresses of a chain one by one, each named by what it is and the part that takes it, so
// that the mains corners and the tolerance runs judge them by one loop against the builder's
// ratings and targets.

enum class StressKind {
    CapacitorVoltage,        // V, a capacitor's highest (the analysis' no-load crest)
    CapacitorRippleCurrent,  // A RMS
    ChokeDcCurrent,          // A
    ChokePeakCurrent,        // A
    ResistorDissipation,     // W
    AnodeReverseVoltage,     // V, per anode
    AnodePeakCurrent,        // A, per anode
    AnodeAverageCurrent,     // A, per anode
    AnodeRmsCurrent,         // A, per anode
    TransformerRmsCurrent,   // A per half-winding; `where` is empty
    TransformerVoltAmperes,  // VA; `where` is empty
    // Of switching on (supply/switch_on.h), folded in by foldSwitchOnStresses:
    ColdStartCapacitorVoltage,  // V, a capacitor's highest from a cold start
    RestartCapacitorVoltage,    // V, a capacitor's highest after a hot re-start
    RestartAnodeSurge,          // A per anode, the highest at a hot re-start
    // Of the rectifier as a part, beyond what listStresses names:
    AnodeSurgeCurrent,      // A, per anode: the highest from switch-on
    RectifierDcCurrent,     // A, the DC it delivers; `where` is empty
    AnodeAcVoltage,         // V RMS per anode, the half-winding's; `where` is empty
    InputCapacitance,       // uF, a capacitor input's first capacitor; `where` is empty
    AnodeSupplyResistance,  // ohm per anode in a capacitor input's charging path: a lower bound
};

struct StressKey {
    StressKind kind = StressKind::CapacitorVoltage;
    std::string where;  // element or anode name
    bool operator==(const StressKey&) const = default;
    bool operator<(const StressKey& other) const {
        return std::tie(kind, where) < std::tie(other.kind, other.where);
    }
};

struct StressValue {
    StressKey key;
    double value = 0.0;
};

// Every stress the given stresses hold, in a fixed order: elements by name, then anodes by
// name, then the transformer.
std::vector<StressValue> listStresses(const CircuitStresses& stresses);

// What the builder asks of the supply. A rating is the highest a stress may be; a node's target
// the lowest DC voltage its stage may be fed at.
struct SupplyLimits {
    std::map<StressKey, double> ratings;
    std::map<std::string, double> nodeTargets;  // V by node name
};

enum class LimitVerdict {
    NotChecked,  // no rating or target given, or nothing to compare it with
    Within,
    Exceeded,  // a stress above its rating, a node below its target
};

// A stress against its rating: Within up to and including the rating.
LimitVerdict judgeStress(double value, std::optional<double> rating);
// A node's voltage against its target: Within at or above it.
LimitVerdict judgeTarget(double voltage, std::optional<double> target);

std::optional<double> ratingOf(const SupplyLimits& limits, const StressKey& key);
std::optional<double> targetOf(const SupplyLimits& limits, const std::string& node);

}  // namespace kivet
