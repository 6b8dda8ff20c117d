// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ratings/part_ratings.h"
#include "supply/circuit_stresses.h"
#include "supply/supply_circuit.h"
#include "supply/supply_design.h"
#include "supply/supply_limits.h"

namespace kivet {

// The ratings of a supply's parts keyed by the names its circuit gives them, generated from the
// circuit: every capacitor, inductor and resistor of the chain, the rectifier (its limits hold
// for each of its anodes) and the transformer get the ratings their kind has, so that a chain of
// any length is rated by one code. Each rating keeps the user's text as typed and, when it was
// taken from a preset, where that value came from.

// Where a stress comes from: the formulas or the keystroke's estimate, or a simulation.
enum class StressSource { Formula, Simulation };

enum class Verdict {
    NotChecked,  // no rating, or no stress to compare
    Within,      // margin of at least kCloseMargin
    Close,       // margin from 0 below kCloseMargin
    Exceeded,    // the stress is beyond the rating
};

// Below this margin, in per cent of the rating, a stress is close to its rating.
inline constexpr double kCloseMargin = 10.0;

// The margin and the verdict of one stress against a rating it may not exceed.
Verdict judge(double stress, double rating, double& margin);

// Whether a rating is the most a stress may be, or the least (a capacitor input's supply
// resistance per anode, which limits the charging pulses).
enum class RatingBound { Highest, Lowest };

struct StressKindInfo {
    StressKind kind;
    RatedPart part;
    RatingUnit unit;
    RatingBound bound;
};

const StressKindInfo& stressKindInfo(StressKind kind);

// The preset value a rating was taken from: the part, which file it came from, and the source
// its row cites.
struct RatingSource {
    std::string part;
    PresetOrigin origin = PresetOrigin::Shipped;
    std::string source;
    // V RMS per anode the source gives the value at, where it ties it to one (a capacitor
    // input's least supply resistance grows with the voltage).
    std::optional<double> atAnodeVoltage;
    bool operator==(const RatingSource&) const = default;
};

struct ElementRating {
    // The stress it limits and the element's name; empty for the rectifier's and the
    // transformer's, which a circuit has one of.
    StressKey key;
    std::string text;  // as typed
    std::optional<RatingSource> from;
    bool operator==(const ElementRating&) const = default;

    std::optional<double> value() const { return parseRating(text).value; }
    RatingTextError error() const { return parseRating(text).error; }
};

struct ElementRatings {
    std::vector<ElementRating> ratings;
    bool operator==(const ElementRatings&) const = default;

    ElementRating* find(const StressKey& key);
    const ElementRating* find(const StressKey& key) const;
    // The text of the rating of `key`, when the circuit has that rating; `from` says which
    // preset value it is, and is forgotten by a text typed without one. False for a key the
    // circuit has no rating of.
    bool setText(const StressKey& key, std::string_view text,
                 std::optional<RatingSource> from = std::nullopt);
};

// The first capacitor, when the rectifier feeds one (past any series resistors): the index of
// a capacitor input's first capacitor in the chain.
std::optional<std::size_t> inputCapacitor(const SupplyCircuit& circuit);

// Every rating the circuit's parts have: each element's in chain order, then the rectifier's,
// then the transformer's (its VA only where heaters are given). A rating `kept` has under the
// same key keeps its text and source, so that an edit of the chain loses nothing of the elements
// it keeps.
ElementRatings ratingsOf(const SupplyCircuit& circuit, const ElementRatings& kept = {});

// The ratings of a supply window's design: its circuit's, with the texts the builder typed and
// the presets they were taken from, as the design keeps them.
ElementRatings designRatings(const SupplyDesign& design);

// One stress against its rating.
struct RatingLine {
    StressKey rating;
    // What took the stress: the element, or the anode for the rectifier's per-anode ratings;
    // empty for the rectifier or the transformer as a whole.
    std::string where;
    StressSource source = StressSource::Formula;
    std::optional<double> value;   // the stress, in the rating's unit
    std::optional<double> limit;   // the rating, when it reads as one
    std::optional<double> margin;  // % of the rating, positive on the safe side
    Verdict verdict = Verdict::NotChecked;
};

// Every rating's stresses, in the ratings' order, each per-anode rating once per anode. A
// capacitor input's first capacitor and each anode's supply resistance are the circuit's values,
// the AC voltage per anode the mains'; every other value is the stresses'.
std::vector<RatingLine> checkElementRatings(const SupplyCircuit& circuit,
                                            const ElementRatings& ratings,
                                            const CircuitStresses& stresses, StressSource source);

// The ratings as the mains corners and the tolerance runs judge them: each upper bound that
// listStresses names, the rectifier's once per anode.
SupplyLimits supplyLimitsOf(const SupplyCircuit& circuit, const ElementRatings& ratings);

}  // namespace kivet
