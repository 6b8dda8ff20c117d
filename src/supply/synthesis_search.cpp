// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <tuple>

#include "supply/mains_corners.h"
#include "supply/synthesis_layout.h"

namespace kivet {
namespace {

// Searches one layout exhaustively for candidates that meet every check. Each root (rectifier,
// winding, input and first capacitor) is solved once per mains corner, then split into units that
// walk the series elements node by node, dropping a branch as soon as a nominal DC leaves its
// window, and then walk the capacitors. Complete chains are screened and judged, and the best of
// each unit are merged in unit order and confirmed by the analysis. Threads share the Search
// read-only, while each has its own Nearest and UnitWorker and writes results by index, so what is
// kept does not depend on scheduling unless the search is cancelled.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each step is invertible on 64 bits, so distinct inputs give distinct outputs; the
// multiplications rely on unsigned wrap-around. The addition comes first because the later steps
// alone would map 0 to 0.
std::uint64_t mix(std::uint64_t x) {
    // splitmix64's finaliser: a key of the seed and a candidate's place, nothing else.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31U);
}

// A listed transformer or one voltage of a free winding; the free one has an empty name and no
// ratings.
struct WindingOption {
    std::string name;
    double voltage = 0.0;
    double resistance = 0.0;
    std::optional<double> ratedCurrent;
    std::optional<double> voltAmperes;
};

std::vector<WindingOption> windingOptions(const TransformerChoice& choice) {
    std::vector<WindingOption> options;
    for (const SynthesisTransformer& part : choice.parts) {
        options.push_back({part.name, part.halfWindingVoltage, part.resistance, part.ratedCurrent,
                           part.voltAmperes});
    }
    if (choice.free) {
        const FreeWinding& f = *choice.free;
        // The voltage is computed from the index, not by repeated addition, so rounding does not
        // build up, and the tiny slack keeps `highest` itself in the list. From 250 to 300 in
        // steps of 10 this gives six options and stops at 310. The step must be positive for the
        // loop to end.
        for (int i = 0;; ++i) {
            const double v = f.lowest + f.step * static_cast<double>(i);
            if (v > f.highest * (1.0 + 1e-12)) {
                break;
            }
            options.push_back({{}, v, f.resistance, std::nullopt, std::nullopt});
        }
    }
    return options;
}

std::vector<SeriesPart> chokeOptions(const ChokeChoice& choice) {
    std::vector<SeriesPart> options;
    for (const SynthesisChoke& part : choice.parts) {
        options.push_back({true, part.inductance, part.resistance, part.ratedCurrent, part.name});
    }
    if (choice.free) {
        for (const double l :
             seriesValues(choice.free->series, choice.free->lowest, choice.free->highest)) {
            // A free choke's DC resistance grows with its inductance: 10 H at 20 ohm per henry
            // gets 200 ohm. It carries no rated current and no name.
            options.push_back({true, l, l * choice.free->ohmPerHenry, std::nullopt, {}});
        }
    }
    return options;
}

// The members index the targets' rectifiers and the Search's windings, chokes and capacitors.
// `inputChoke` means something only when `chokeInput` is set and is 0 otherwise.
struct Root {
    std::size_t rectifier = 0;
    std::size_t winding = 0;
    bool chokeInput = false;
    std::size_t inputChoke = 0;
    std::size_t firstCapacitor = 0;
};

// One screened survivor, kept by its root until the merge.
struct Kept {
    CandidateParts parts;
    // In the order of the targets' `minimise`, so the first decides the sort before the others.
    std::vector<double> measures;
    std::uint64_t key = 0;  // drawn from the seed and the candidate's place
};

// Measures compare lexicographically and the key settles ties, which keeps the order of equal
// candidates independent of the order in which threads found them.
bool before(const Kept& a, const Kept& b) {
    return std::tie(a.measures, a.key) < std::tie(b.measures, b.key);
}

// True when a is nowhere worse and somewhere better: {1, 2} dominates {1, 3}, while {1, 4} and {2,
// 3} do not dominate each other, nor do equal lists. b must be at least as long as a.
bool dominates(const std::vector<double>& a, const std::vector<double>& b) {
    bool better = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] > b[i]) {
            return false;
        }
        better = better || a[i] < b[i];
    }
    return better;
}

// The best of a list: the first `keep` by measure with one measure, the trade-off front (its
// first `keep` by the first measure) with several.
void reduce(std::vector<Kept>& kept, std::size_t keep, bool front) {
    // The front needs this sort too: a dominating candidate sorts ahead of what it dominates, so
    // one pass that compares only with those already accepted is enough. Of (1,5), (2,3), (2,4),
    // (3,3) it keeps the first two. Of candidates with equal measures the one with the smallest
    // key stays.
    std::sort(kept.begin(), kept.end(), before);
    if (front) {
        std::vector<Kept> nondominated;
        for (Kept& k : kept) {
            const bool beaten =
                std::any_of(nondominated.begin(), nondominated.end(), [&](const Kept& o) {
                    return dominates(o.measures, k.measures) || o.measures == k.measures;
                });
            if (!beaten) {
                nondominated.push_back(std::move(k));
            }
        }
        kept = std::move(nondominated);
    }
    if (kept.size() > keep) {
        kept.resize(keep);
    }
}

// What the rectifier gives a root at every corner, solved once for all its units.
struct RootState {
    // One per corner in the order of Search::corners; index 0 is used as the nominal corner.
    std::vector<RootSolution> solutions;
    double firstNode = 0.0;  // V DC at the first node, nominal
    // Stays false when the nominal corner is unsolved, or when cancellation kept the root from
    // being solved, so such a root yields no units.
    bool fits = false;
};

// A share of the work: one root with one choice of the second node's series element (every
// choice after it enumerated), or a one-node root whole.
struct Unit {
    std::size_t root = 0;
    std::size_t option = 0;
};

// `survivors` counts every chain that passed the checks, before the list is cut, so it can exceed
// the size of `kept`.
struct UnitOutcome {
    std::vector<Kept> kept;
    std::uint64_t screened = 0;
    std::uint64_t survivors = 0;
};

// Filled by searchLayout before any thread starts and only read afterwards, which is why workers
// need no lock on it. It refers to the targets and options, which must outlive it. searchLayout
// initialises it by position, so the order of the members matters.
struct Search {
    const SynthesisTargets& targets;
    const SynthesisOptions& options;
    std::vector<CheckSlot> slots;
    std::vector<MainsCorner> corners;
    std::vector<WindingOption> windings;
    std::vector<SeriesPart> chokes;
    std::vector<double> capacitors;
    std::vector<double> resistors;
    std::vector<std::vector<SeriesPart>> seriesOptions;  // per node
    std::vector<Root> roots;
    std::vector<double> throughCurrent;  // per node: its series element's
    bool front = false;
};

// An empty result means the node has no voltage window, and voltageFits then lets any DC through.
std::vector<std::size_t> voltageSlots(const std::vector<CheckSlot>& slots, std::size_t node) {
    std::vector<std::size_t> found;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].index == node && (slots[s].kind == CheckKind::NodeVoltageLow ||
                                       slots[s].kind == CheckKind::NodeVoltageHigh)) {
            found.push_back(s);
        }
    }
    return found;
}

// A node's DC against its window: false when outside it, each side noted.
bool voltageFits(const Search& search, const std::vector<std::size_t>& slots, double dc,
                 const CandidateParts& parts, const Place& place, Nearest& nearest) {
    bool fits = true;
    Nearest::Window window;
    window.worst = kInf;
    for (const std::size_t s : slots) {
        const CheckSlot& slot = search.slots[s];
        const NodeTarget& t = search.targets.nodes[slot.index];
        const double bound = slot.lowest ? *t.voltage - t.tolerance : *t.voltage + t.tolerance;
        // For 300 V with a tolerance of 10 V, a DC of 295 V has headroom 295/290 - 1 = 0.017 below
        // and 310/295 - 1 = 0.051 above, and fits; 285 V gives -0.017 below and does not. A DC of
        // zero or less cannot break the upper bound, hence the infinity, which also avoids the
        // division.
        const double h = slot.lowest ? dc / bound - 1.0 : (dc > 0.0 ? bound / dc - 1.0 : kInf);
        // Noted whether it fits or not, because a pruned branch never reaches leaf() and this is
        // its only trace for shortfalls().
        nearest.note(s, h, dc, bound, parts, place);
        fits = fits && h >= 0.0;
        // The window keeps its tighter side, so a node whose two bounds are each met by different
        // candidates can still be reported as missed by all of them.
        if (h < window.worst) {
            window.worst = h;
            window.slot = s;
            window.value = dc;
            window.bound = bound;
        }
    }
    if (!slots.empty()) {
        window.place = place;
        window.parts = parts;
        nearest.noteWindow(search.slots[slots.front()].index, window);
    }
    return fits;
}

CandidateParts rootParts(const Search& search, const Root& root) {
    const WindingOption& winding = search.windings[root.winding];
    const std::size_t n = search.targets.nodes.size();
    CandidateParts parts;
    parts.rectifier = root.rectifier;
    parts.transformer = winding.name;
    parts.halfWindingVoltage = winding.voltage;
    parts.windingResistance = winding.resistance;
    parts.transformerCurrent = winding.ratedCurrent;
    parts.transformerVoltAmperes = winding.voltAmperes;
    parts.chokeInput = root.chokeInput;
    if (root.chokeInput) {
        parts.inputChoke = search.chokes[root.inputChoke];
    }
    // Only the first entry is final here. The others are placeholders that chooseCapacitors
    // overwrites before a chain is screened; the ratings are left to chooseRatings.
    parts.capacitance.assign(n, search.capacitors[root.firstCapacitor]);
    parts.series.assign(n, {});
    return parts;
}

RootState solveRootState(const Search& search, std::size_t index, Nearest& nearest) {
    const Root& root = search.roots[index];
    const SynthesisTargets& targets = search.targets;
    const WindingOption& winding = search.windings[root.winding];
    const CandidateParts parts = rootParts(search, root);
    RootState state;
    for (const MainsCorner corner : search.corners) {
        state.solutions.push_back(
            solveRoot(targets.rectifiers[root.rectifier], winding.voltage * cornerFactor(corner),
                      winding.resistance, targets.mains.frequency, root.chokeInput,
                      parts.capacitance[0], search.throughCurrent[0], search.options.harmonics));
    }
    // Only the nominal corner decides here. A root unsolved at another corner goes on, and judge()
    // then fails each chain built on it.
    if (!state.solutions[0].solved) {
        return state;
    }
    // With a choke input the first node lies behind the input choke, which drops its DC resistance
    // times the total current: 320 V less 100 ohm at 0.1 A leaves 310 V. With a capacitor input
    // the rectifier's node is the first node.
    state.firstNode = root.chokeInput ? state.solutions[0].inputVoltage -
                                            parts.inputChoke.resistance * search.throughCurrent[0]
                                      : state.solutions[0].inputVoltage;
    // Roots use 0 as the first part of their place and units use 1 + their index, so the two never
    // share a place.
    state.fits = voltageFits(search, voltageSlots(search.slots, 0), state.firstNode, parts,
                             {0, index}, nearest);
    return state;
}

// Walks one unit at a time, depth first, changing `parts_` in place: each level overwrites its own
// node's entry, so nothing has to be undone on the way back. One thread owns it and reuses it for
// many units, so its buffers keep their size. What it refers to must outlive it.
class UnitWorker {
public:
    UnitWorker(const Search& search, const std::vector<RootState>& roots,
               const std::vector<Unit>& units, Nearest& nearest)
        : search_(search),
          roots_(roots),
          units_(units),
          nearest_(nearest),
          screen_(search.targets, search.options.harmonics),
          numbers_(search.corners.size()),
          nodeSlots_(search.targets.nodes.size()),
          rippleSlots_(search.targets.nodes.size(), static_cast<std::size_t>(-1)) {
        for (std::size_t i = 0; i < nodeSlots_.size(); ++i) {
            nodeSlots_[i] = voltageSlots(search.slots, i);
        }
        // The largest index marks a node without a ripple target; leaf() tests for it before it
        // reads the slot or the target.
        for (std::size_t s = 0; s < search.slots.size(); ++s) {
            if (search.slots[s].kind == CheckKind::NodeRipple) {
                rippleSlots_[search.slots[s].index] = s;
            }
        }
    }

    UnitOutcome run(std::size_t index) {
        const Unit& unit = units_[index];
        UnitOutcome outcome;
        // Points at a local, so it may be used only while run() is active.
        outcome_ = &outcome;
        unitIndex_ = index;
        leaf_ = 0;
        root_ = &roots_[unit.root];
        parts_ = rootParts(search_, search_.roots[unit.root]);
        best_.clear();
        // Must follow the assignment of `root_`, whose crests it reads.
        energyFloor_ = energyFloor();
        if (search_.targets.nodes.size() == 1) {
            // The root has already fixed the only capacitor, so this goes straight to leaf().
            chooseCapacitors(1);
        } else {
            const SeriesPart& option = search_.seriesOptions[1][unit.option];
            const double dc = root_->firstNode - option.dcResistance() * search_.throughCurrent[1];
            parts_.series[1] = option;
            if (voltageFits(search_, nodeSlots_[1], dc, parts_, {1 + index, 0}, nearest_)) {
                chooseSeries(2, dc);
            }
        }
        // leaf() trims the list only when it grows long, so the final cut is made here.
        reduce(outcome.kept, search_.options.keepPerRoot, search_.front);
        return outcome;
    }

private:
    // `before` is the nominal DC at the previous node, and each element drops its resistance times
    // the current of its own node and all after it: 250 V through 1000 ohm at 0.02 A leaves 230 V.
    // Capacitors do not alter this DC, so they are chosen only once every node fits, and a misfit
    // spares all combinations after it.
    void chooseSeries(std::size_t node, double before) {
        const std::size_t n = search_.targets.nodes.size();
        if (node == n) {
            chooseCapacitors(1);
            return;
        }
        for (const SeriesPart& option : search_.seriesOptions[node]) {
            const double dc = before - option.dcResistance() * search_.throughCurrent[node];
            // Set before the check, so that the parts noted there include the element that missed.
            parts_.series[node] = option;
            if (voltageFits(search_, nodeSlots_[node], dc, parts_, {1 + unitIndex_, leaf_},
                            nearest_)) {
                chooseSeries(node + 1, dc);
            }
        }
    }

    void chooseCapacitors(std::size_t node) {
        const std::size_t n = search_.targets.nodes.size();
        if (node == n) {
            leaf();
            return;
        }
        double fixed = 0.0;  // F of the capacitors chosen before this node
        for (std::size_t i = 0; i < node; ++i) {
            fixed += parts_.capacitance[i];
        }
        // The least the nodes after this one can add, each taking the smallest value. With a
        // squared rating of 450 x 450, 40 uF fixed, 20 uF here and 10 uF later, the energy is at
        // least 0.5 x 70e-6 x 202500 = 7.09 J; if the worst of a full `best_` is 6 J, this value
        // and all larger ones are skipped. This relies on `capacitors` being ascending.
        const double later = static_cast<double>(n - 1 - node) * search_.capacitors.front();
        for (const double c : search_.capacitors) {
            // The values rise, and so does the least energy the chain can have with them (the
            // slack covers the sums' rounding, so that a tie is never skipped).
            if (energyFloor_ > 0.0 && best_.size() >= search_.options.keepPerRoot &&
                0.5 * (fixed + c + later) * energyFloor_ > best_.back() * (1.0 + 1e-9)) {
                break;
            }
            parts_.capacitance[node] = c;
            chooseCapacitors(node + 1);
        }
    }

    // With the capacitors' energy the one measure, a unit stops enumerating capacitors once even
    // the least energy left above its own best kept ones: every capacitor sees at least the
    // crest, so its rating is at least the smallest one that gives the crest its margin. Only
    // candidates that could never be among the unit's kept are skipped, so what it keeps is
    // the same. The square of that rating; 0 when the bound does not apply.
    double energyFloor() const {
        const SynthesisTargets& targets = search_.targets;
        if (targets.minimise.size() != 1 ||
            targets.minimise[0] != SynthesisMeasure::CapacitorEnergy) {
            return 0.0;
        }
        // The highest crest over all corners, since one rating has to serve them all.
        double crest = 0.0;
        for (const RootSolution& solution : root_->solutions) {
            crest = std::max(crest, solution.crest);
        }
        double floor = 0.0;
        double largest = 0.0;
        for (const double r : targets.capacitors.voltages) {
            largest = std::max(largest, r);
            // With a crest of 420 V and a margin of 0.1 the rating must reach 462 V, so of 350,
            // 400, 450 and 500 V the floor is 500. The comparison with `floor` finds the smallest
            // without needing a sorted list; when none suffices the largest stands in.
            if (r >= crest * (1.0 + targets.margins.rating) && (floor == 0.0 || r < floor)) {
                floor = r;
            }
        }
        floor = floor == 0.0 ? largest : floor;
        return floor * floor;
    }

    // Screens one complete chain at every corner, records how near it comes and keeps it when each
    // slot has its required headroom.
    void leaf() {
        const SynthesisTargets& targets = search_.targets;
        ++outcome_->screened;
        const Place place{1 + unitIndex_, leaf_++};
        for (std::size_t c = 0; c < numbers_.size(); ++c) {
            screen_.evaluate(root_->solutions[c], parts_.chokeInput ? &parts_.inputChoke : nullptr,
                             parts_.series, parts_.capacitance, numbers_[c]);
            // A ripple that fails by its lower bound is synthesised exactly only where it
            // comes nearer than any before, for the report of what cannot be met.
            for (std::size_t i = 0; i < rippleSlots_.size(); ++i) {
                // A lower bound on the ripple gives the best headroom the exact value could have.
                // With 0.01 V allowed and a bound of 0.02 V that is -0.5; if this worker has
                // already noted -0.3 for the slot, the exact waveform cannot come nearer and the
                // synthesis is saved. The verdict is a failure either way.
                const std::size_t s = rippleSlots_[i];
                if (s != static_cast<std::size_t>(-1) &&
                    screen_.precision(i) == ChainScreen::Precision::Lower &&
                    *targets.nodes[i].ripple / numbers_[c].peakToPeak[i] - 1.0 >=
                        nearest_.headroom[s]) {
                    screen_.refine(numbers_[c], i);
                }
            }
        }
        // Needs the numbers of all corners and must precede judge(), which checks stresses against
        // the ratings chosen here.
        chooseRatings(targets, numbers_, parts_);
        judge(targets, search_.slots, parts_, numbers_, verdicts_);
        double worst = kInf;
        for (std::size_t s = 0; s < search_.slots.size(); ++s) {
            nearest_.note(s, verdicts_.headroom[s], verdicts_.value[s], verdicts_.bound[s], parts_,
                          place);
            // What counts is the headroom beyond the requirement: 0.15 where a margin of 0.2 is
            // required leaves -0.05, and the chain fails.
            worst = std::min(worst, verdicts_.headroom[s] - search_.slots[s].required);
        }
        nearest_.noteClosest(worst, verdicts_, parts_, place);
        if (!(worst >= 0.0)) {
            return;
        }
        ++outcome_->survivors;
        Kept kept;
        kept.parts = parts_;
        for (const SynthesisMeasure m : targets.minimise) {
            // Corner 0, so candidates are ranked by their nominal numbers although they had to
            // pass at every corner.
            kept.measures.push_back(measureOf(m, parts_, numbers_[0]));
        }
        // The key is of the candidate's own values, so that it is the same however many
        // candidates before it were skipped.
        std::uint64_t key = mix(search_.options.seed ^ mix(place.first));
        for (std::size_t i = 0; i < parts_.capacitance.size(); ++i) {
            key = mix(key ^ std::bit_cast<std::uint64_t>(parts_.capacitance[i]));
            key = mix(key ^ std::bit_cast<std::uint64_t>(parts_.series[i].value));
        }
        kept.key = key;
        if (energyFloor_ > 0.0) {
            // Kept ascending, so that back() is the measure a new chain has to beat, which is the
            // threshold chooseCapacitors compares with.
            best_.insert(std::upper_bound(best_.begin(), best_.end(), kept.measures[0]),
                         kept.measures[0]);
            if (best_.size() > search_.options.keepPerRoot) {
                best_.pop_back();
            }
        }
        outcome_->kept.push_back(std::move(kept));
        // Sorting only when the list is well over its size spreads the cost: with 10 to keep it
        // grows to 144 before it is cut. With one measure nothing is lost, as whatever is dropped
        // already has enough better ones ahead of it.
        if (outcome_->kept.size() >= 8 * search_.options.keepPerRoot + 64) {
            reduce(outcome_->kept, search_.options.keepPerRoot, search_.front);
        }
    }

    const Search& search_;
    const std::vector<RootState>& roots_;
    const std::vector<Unit>& units_;
    // The thread's own, carried from unit to unit, so it needs no lock.
    Nearest& nearest_;
    ChainScreen screen_;
    std::vector<ChainNumbers> numbers_;
    std::vector<std::vector<std::size_t>> nodeSlots_;
    std::vector<std::size_t> rippleSlots_;
    const RootState* root_ = nullptr;
    CandidateParts parts_;
    Verdicts verdicts_;
    UnitOutcome* outcome_ = nullptr;
    std::uint64_t unitIndex_ = 0;
    std::uint64_t leaf_ = 0;
    double energyFloor_ = 0.0;
    std::vector<double> best_;  // the unit's best measures so far, ascending, at most keepPerRoot
};

// Runs `work(worker, item)` for every item on `workers` threads, items taken in turn.
template <class Work>
void parallelFor(std::size_t count, unsigned workers, const std::stop_token& stop, Work&& work) {
    // Declared before the threads so that it outlives them: the vector's destructor joins every
    // jthread, which is also what makes this function return only when all work has ended.
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            // A stop is seen only between items; an item already begun runs to its end. An
            // exception that escaped `work` would end the program, since it runs at the top of a
            // thread.
            while (!stop.stop_requested()) {
                const std::size_t item = next.fetch_add(1);
                if (item >= count) {
                    break;
                }
                work(w, item);
            }
        });
    }
}

// Explains an empty result in three stages, each tried only when those before found nothing:
// checks that no candidate met on its own, then a node window that no prefix met, then the checks
// missed by the candidate that came closest overall. The last two are marked as joint, since each
// bound can be met but not together with the others.
std::vector<Shortfall> shortfalls(const Search& search, const Nearest& nearest) {
    const SynthesisTargets& targets = search.targets;
    std::vector<Shortfall> found;
    const auto make = [&](std::size_t s, double value, double bound, const CandidateParts& parts,
                          bool jointly) {
        const CheckSlot& slot = search.slots[s];
        Shortfall shortfall{slot.kind,
                            checkWhere(targets, slot, parts),
                            bound,
                            value,
                            inputFor(targets, slot),
                            std::nullopt,
                            std::nullopt,
                            jointly};
        // The first node's voltage is set by the winding, so the shortfall is put in terms of the
        // half-winding voltage: what was allowed and, for a voltage too low, what would be needed.
        if (slot.index == 0 && slot.kind == CheckKind::NodeVoltageLow) {
            shortfall.allowed = parts.halfWindingVoltage;
            shortfall.needed = neededWinding(targets, parts, bound, search.throughCurrent[0],
                                             search.options.harmonics);
        } else if (slot.index == 0 && slot.kind == CheckKind::NodeVoltageHigh) {
            shortfall.allowed = parts.halfWindingVoltage;
        } else if (slot.required > 0.0 && !slot.lowest) {
            // A rating: the part would need its stress with the margin; the nearest allowed
            // one had `bound`.
            shortfall.needed = value * (1.0 + slot.required);
            shortfall.allowed = bound;
        }
        return shortfall;
    };
    for (std::size_t s = 0; s < search.slots.size(); ++s) {
        // A check no candidate reached (pruned before it) has nothing to say.
        if (nearest.headroom[s] > -kInf && !(nearest.headroom[s] >= search.slots[s].required)) {
            found.push_back(make(s, nearest.value[s], nearest.bound[s], nearest.parts[s], false));
        }
    }
    if (found.empty() && !std::isfinite(nearest.closest)) {
        // No candidate got past the prune: the first node no prefix brings inside its window,
        // though each side of it is met by some.
        for (const Nearest::Window& w : nearest.windows) {
            if (w.worst < 0.0 && w.worst > -kInf) {
                found.push_back(make(w.slot, w.value, w.bound, w.parts, true));
                break;
            }
        }
    }
    if (found.empty() && std::isfinite(nearest.closest)) {
        const Verdicts& v = nearest.closestVerdicts;
        for (std::size_t s = 0; s < search.slots.size(); ++s) {
            if (!(v.headroom[s] >= search.slots[s].required)) {
                found.push_back(make(s, v.value[s], v.bound[s], nearest.closestParts, true));
            }
        }
    }
    return found;
}

}  // namespace

// Runs the search in phases that must not overlap: options and currents, roots, units, merge,
// confirmation. `progress` is called from worker threads, one call at a time and with a lock held,
// so a slow callback holds up the other workers. After a cancellation, whatever was finished is
// still merged and confirmed.
LayoutOutcome searchLayout(const SynthesisTargets& targets, const SynthesisOptions& options,
                           const SynthesisProgressCallback& progress, const std::stop_token& stop,
                           std::uint64_t layout, std::uint64_t layouts,
                           const std::vector<std::size_t>& sections) {
    LayoutOutcome result;
    Search search{targets,
                  options,
                  checkSlots(targets),
                  bandCorners(targets.band),
                  windingOptions(targets.transformers),
                  {},
                  {},
                  {},
                  {},
                  {},
                  {},
                  targets.minimise.size() > 1};
    search.capacitors = seriesValues(targets.capacitors.series, targets.capacitors.lowest,
                                     targets.capacitors.highest);
    search.resistors =
        seriesValues(targets.resistors.series, targets.resistors.lowest, targets.resistors.highest);
    // Has to come before the series options and the roots, which both draw on this list.
    search.chokes = chokeOptions(targets.chokes);
    const std::size_t n = targets.nodes.size();
    search.seriesOptions.resize(n);
    // Starts at 1 because the first node has no series element. Where both kinds are allowed the
    // resistors come first, and this order fixes the meaning of Unit::option.
    for (std::size_t i = 1; i < n; ++i) {
        if (allowsResistor(targets.nodes[i].series)) {
            for (const double r : search.resistors) {
                search.seriesOptions[i].push_back({false, r, 0.0, std::nullopt, {}});
            }
        }
        if (allowsChoke(targets.nodes[i].series)) {
            search.seriesOptions[i].insert(search.seriesOptions[i].end(), search.chokes.begin(),
                                           search.chokes.end());
        }
    }
    search.throughCurrent.assign(n, 0.0);
    // Summed from the last node back, as each element carries its own node's load and all after
    // it: loads of 0.08, 0.01 and 0.005 A give 0.095, 0.015 and 0.005 A.
    for (std::size_t i = n; i-- > 0;) {
        search.throughCurrent[i] =
            targets.nodes[i].current + (i + 1 < n ? search.throughCurrent[i + 1] : 0.0);
    }
    for (std::size_t r = 0; r < targets.rectifiers.size(); ++r) {
        for (std::size_t w = 0; w < search.windings.size(); ++w) {
            for (const bool choke : {false, true}) {
                if ((choke && targets.input == InputChoice::Capacitor) ||
                    (!choke && targets.input == InputChoice::Choke)) {
                    continue;
                }
                // A capacitor input takes one pass with the choke index unused. With both inputs
                // allowed, 2 rectifiers, 3 windings, 4 chokes and 5 capacitors make 2 x 3 x (1 +
                // 4) x 5 = 150 roots; without any choke there are no choke-input roots.
                const std::size_t chokes = choke ? search.chokes.size() : 1;
                for (std::size_t l = 0; l < chokes; ++l) {
                    for (std::size_t c = 0; c < search.capacitors.size(); ++c) {
                        search.roots.push_back({r, w, choke, l, c});
                    }
                }
            }
        }
    }

    // Screening: the roots first, then the units of those whose first node fits, each
    // outcome in its own slot and merged in order afterwards.
    const unsigned workers =
        options.workers == 0 ? std::max(1U, std::thread::hardware_concurrency()) : options.workers;
    // One per worker, used by the root phase and then by the unit phase; parallelFor joins its
    // threads in between, so no two threads share one.
    std::vector<Nearest> nearests(workers, Nearest(search.slots.size()));
    std::vector<RootState> rootStates(search.roots.size());
    parallelFor(search.roots.size(), workers, stop, [&](unsigned w, std::size_t i) {
        rootStates[i] = solveRootState(search, i, nearests[w]);
    });
    // Built only when every root is done, in root order, so unit indices, and the keys drawn from
    // them, are the same for any number of workers.
    std::vector<Unit> units;
    for (std::size_t r = 0; r < rootStates.size(); ++r) {
        if (!rootStates[r].fits) {
            continue;
        }
        const std::size_t options1 = n > 1 ? search.seriesOptions[1].size() : 1;
        for (std::size_t o = 0; o < options1; ++o) {
            units.push_back({r, o});
        }
    }
    const std::size_t total = units.size();
    // Sized beforehand, so each thread writes its own element without a lock and nothing is moved
    // under it.
    std::vector<UnitOutcome> outcomes(total);
    std::mutex mutex;
    std::size_t done = 0;
    std::uint64_t screened = 0;
    std::vector<Kept> bestSoFar;
    {
        std::vector<std::optional<UnitWorker>> unitWorkers(workers);
        parallelFor(total, workers, stop, [&](unsigned w, std::size_t index) {
            if (!unitWorkers[w]) {
                unitWorkers[w].emplace(search, rootStates, units, nearests[w]);
            }
            outcomes[index] = unitWorkers[w]->run(index);
            // Taken after the unit has run, so only the counters and the progress report are
            // serialised.
            const std::lock_guard lock(mutex);
            ++done;
            screened += outcomes[index].screened;
            if (progress) {
                // Copied, because the outcome's own list is still needed for the merge.
                bestSoFar.insert(bestSoFar.end(), outcomes[index].kept.begin(),
                                 outcomes[index].kept.end());
                reduce(bestSoFar, options.best, false);
                SynthesisProgress report;
                report.layout = layout;
                report.layouts = layouts;
                report.sections = sections;
                report.done = done;
                report.total = total;
                report.screened = screened;
                for (const Kept& k : bestSoFar) {
                    report.best.push_back(k.parts);
                    report.bestMeasure.push_back(k.measures.front());
                }
                progress(report);
            }
        });
    }
    // Read before the confirmation, which takes an empty stop token and always runs to its end.
    result.cancelled = stop.stop_requested();

    Nearest nearest(search.slots.size());
    for (const Nearest& each : nearests) {
        nearest.merge(each);
    }
    std::vector<Kept> kept;
    for (UnitOutcome& outcome : outcomes) {
        result.screened += outcome.screened;
        result.survivors += outcome.survivors;
        kept.insert(kept.end(), std::make_move_iterator(outcome.kept.begin()),
                    std::make_move_iterator(outcome.kept.end()));
    }
    // At least `best` candidates are kept even when fewer are asked to be confirmed, since only
    // confirmed ones can be returned.
    reduce(kept, std::max(options.confirmByAnalysis, options.best), search.front);

    // The analysis confirms the screen's best, each on a slot of its own.
    std::vector<SynthesisCandidate> confirmed(kept.size());
    parallelFor(kept.size(), workers, {}, [&](unsigned, std::size_t i) {
        confirmed[i] = confirmByAnalysis(targets, kept[i].parts, options.harmonics);
    });
    std::vector<std::pair<SynthesisCandidate, std::uint64_t>> passing;
    for (std::size_t i = 0; i < confirmed.size(); ++i) {
        if (confirmed[i].meets) {
            ++result.confirmed;
            // Mixing in the layout gives candidates with the same key in different layouts
            // different keys.
            passing.emplace_back(std::move(confirmed[i]), mix(kept[i].key ^ layout));
        } else {
            ++result.disagreements;
        }
    }
    result.passing = std::move(passing);
    // Not after a cancellation: the part left unsearched might have met what looks unmet.
    if (result.passing.empty() && !result.cancelled) {
        result.shortfalls = shortfalls(search, nearest);
    }
    result.closest = nearest.closest;
    return result;
}

std::uint64_t synthesisMix(std::uint64_t x) {
    return mix(x);
}

// Gives callers outside the same trade-off rule reduce() applies within a layout, in which equal
// measures do not dominate each other.
bool dominatesMeasures(const std::vector<double>& a, const std::vector<double>& b) {
    return dominates(a, b);
}

}  // namespace kivet
