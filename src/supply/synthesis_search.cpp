// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/synthesis_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <tuple>

#include "supply/mains_corners.h"

namespace kivet {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kInputChoke = static_cast<std::size_t>(-1);

std::uint64_t mix(std::uint64_t x) {
    // splitmix64's finaliser: a key of the seed and a candidate's place, nothing else.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31U);
}

struct WindingOption {
    std::string name;
    double voltage = 0.0;
    double resistance = 0.0;
    std::optional<double> ratedCurrent;
    std::optional<double> voltAmperes;
};

std::vector<WindingOption> windingOptions(const TransformerChoice& choice) {
    std::vector<WindingOption> options;
    for (const TransformerPart& part : choice.parts) {
        options.push_back({part.name, part.halfWindingVoltage, part.resistance, part.ratedCurrent,
                           part.voltAmperes});
    }
    if (choice.free) {
        const FreeWinding& f = *choice.free;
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
    for (const ChokePart& part : choice.parts) {
        options.push_back({true, part.inductance, part.resistance, part.ratedCurrent, part.name});
    }
    if (choice.free) {
        for (const double l :
             seriesValues(choice.free->series, choice.free->lowest, choice.free->highest)) {
            options.push_back({true, l, l * choice.free->ohmPerHenry, std::nullopt, {}});
        }
    }
    return options;
}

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
    std::vector<double> measures;
    std::uint64_t key = 0;  // drawn from the seed and the candidate's place
};

bool before(const Kept& a, const Kept& b) {
    return std::tie(a.measures, a.key) < std::tie(b.measures, b.key);
}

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

// The nearest each check came over every candidate that reached it, and the parts that did.
struct Nearest {
    std::vector<double> headroom;
    std::vector<double> value;
    std::vector<double> bound;
    std::vector<CandidateParts> parts;
    // The candidate closest to meeting everything: the largest of its worst shortfall.
    double closest = -kInf;
    Verdicts closestVerdicts;
    CandidateParts closestParts;

    explicit Nearest(std::size_t slots)
        : headroom(slots, -kInf), value(slots, 0.0), bound(slots, 0.0), parts(slots) {}

    void note(std::size_t slot, double h, double v, double b, const CandidateParts& p) {
        if (h > headroom[slot]) {
            headroom[slot] = h;
            value[slot] = v;
            bound[slot] = b;
            parts[slot] = p;
        }
    }
    void merge(const Nearest& other) {
        for (std::size_t s = 0; s < headroom.size(); ++s) {
            // Ties keep the earlier root's (the merge runs in root order).
            if (other.headroom[s] > headroom[s]) {
                headroom[s] = other.headroom[s];
                value[s] = other.value[s];
                bound[s] = other.bound[s];
                parts[s] = other.parts[s];
            }
        }
        if (other.closest > closest) {
            closest = other.closest;
            closestVerdicts = other.closestVerdicts;
            closestParts = other.closestParts;
        }
    }
};

struct RootOutcome {
    std::vector<Kept> kept;
    std::uint64_t screened = 0;
    std::uint64_t survivors = 0;
    std::optional<Nearest> nearest;
};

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
                 const CandidateParts& parts, Nearest& nearest) {
    bool fits = true;
    for (const std::size_t s : slots) {
        const CheckSlot& slot = search.slots[s];
        const NodeTarget& t = search.targets.nodes[slot.index];
        const double bound = slot.lowest ? *t.voltage - t.tolerance : *t.voltage + t.tolerance;
        const double h = slot.lowest ? dc / bound - 1.0 : (dc > 0.0 ? bound / dc - 1.0 : kInf);
        nearest.note(s, h, dc, bound, parts);
        fits = fits && h >= 0.0;
    }
    return fits;
}

class RootWorker {
public:
    RootWorker(const Search& search)
        : search_(search),
          screen_(search.targets, search.options.harmonics),
          numbers_(search.corners.size()),
          nodeSlots_(search.targets.nodes.size()),
          rippleSlots_(search.targets.nodes.size(), static_cast<std::size_t>(-1)) {
        for (std::size_t i = 0; i < nodeSlots_.size(); ++i) {
            nodeSlots_[i] = voltageSlots(search.slots, i);
        }
        for (std::size_t s = 0; s < search.slots.size(); ++s) {
            if (search.slots[s].kind == CheckKind::NodeRipple) {
                rippleSlots_[search.slots[s].index] = s;
            }
        }
    }

    RootOutcome run(std::size_t index) {
        const Root& root = search_.roots[index];
        const SynthesisTargets& targets = search_.targets;
        RootOutcome outcome;
        outcome.nearest.emplace(search_.slots.size());
        nearest_ = &*outcome.nearest;
        outcome_ = &outcome;
        rootIndex_ = index;
        leaf_ = 0;
        const WindingOption& winding = search_.windings[root.winding];
        const std::size_t n = targets.nodes.size();
        parts_ = {};
        parts_.rectifier = root.rectifier;
        parts_.transformer = winding.name;
        parts_.halfWindingVoltage = winding.voltage;
        parts_.windingResistance = winding.resistance;
        parts_.transformerCurrent = winding.ratedCurrent;
        parts_.transformerVoltAmperes = winding.voltAmperes;
        parts_.chokeInput = root.chokeInput;
        if (root.chokeInput) {
            parts_.inputChoke = search_.chokes[root.inputChoke];
        }
        parts_.capacitance.assign(n, search_.capacitors[root.firstCapacitor]);
        parts_.series.assign(n, {});
        rootSolutions_.clear();
        for (const MainsCorner corner : search_.corners) {
            rootSolutions_.push_back(solveRoot(
                targets.rectifiers[root.rectifier], winding.voltage * cornerFactor(corner),
                winding.resistance, targets.mains.frequency, root.chokeInput, parts_.capacitance[0],
                search_.throughCurrent[0], search_.options.harmonics));
        }
        if (!rootSolutions_[0].solved) {
            return outcome;
        }
        const double dc0 = root.chokeInput
                               ? rootSolutions_[0].inputVoltage -
                                     parts_.inputChoke.resistance * search_.throughCurrent[0]
                               : rootSolutions_[0].inputVoltage;
        if (voltageFits(search_, nodeSlots_[0], dc0, parts_, *nearest_)) {
            chooseSeries(1, dc0);
        }
        reduce(outcome.kept, search_.options.keepPerRoot, search_.front);
        return outcome;
    }

private:
    void chooseSeries(std::size_t node, double before) {
        const std::size_t n = search_.targets.nodes.size();
        if (node == n) {
            chooseCapacitors(1);
            return;
        }
        for (const SeriesPart& option : search_.seriesOptions[node]) {
            const double dc = before - option.dcResistance() * search_.throughCurrent[node];
            parts_.series[node] = option;
            if (voltageFits(search_, nodeSlots_[node], dc, parts_, *nearest_)) {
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
        for (const double c : search_.capacitors) {
            parts_.capacitance[node] = c;
            chooseCapacitors(node + 1);
        }
    }

    void leaf() {
        const SynthesisTargets& targets = search_.targets;
        ++outcome_->screened;
        const std::uint64_t place = leaf_++;
        for (std::size_t c = 0; c < numbers_.size(); ++c) {
            screen_.evaluate(rootSolutions_[c], parts_.chokeInput ? &parts_.inputChoke : nullptr,
                             parts_.series, parts_.capacitance, numbers_[c]);
            // A ripple that fails by its lower bound is synthesised exactly only where it
            // comes nearer than any before, for the report of what cannot be met.
            for (std::size_t i = 0; i < rippleSlots_.size(); ++i) {
                const std::size_t s = rippleSlots_[i];
                if (s != static_cast<std::size_t>(-1) &&
                    screen_.precision(i) == ChainScreen::Precision::Lower &&
                    *targets.nodes[i].ripple / numbers_[c].peakToPeak[i] - 1.0 >
                        nearest_->headroom[s]) {
                    screen_.refine(numbers_[c], i);
                }
            }
        }
        chooseRatings(targets, numbers_, parts_);
        judge(targets, search_.slots, parts_, numbers_, verdicts_);
        double worst = kInf;
        for (std::size_t s = 0; s < search_.slots.size(); ++s) {
            nearest_->note(s, verdicts_.headroom[s], verdicts_.value[s], verdicts_.bound[s],
                           parts_);
            worst = std::min(worst, verdicts_.headroom[s] - search_.slots[s].required);
        }
        if (worst > nearest_->closest) {
            nearest_->closest = worst;
            nearest_->closestVerdicts = verdicts_;
            nearest_->closestParts = parts_;
        }
        if (!(worst >= 0.0)) {
            return;
        }
        ++outcome_->survivors;
        Kept kept;
        kept.parts = parts_;
        for (const SynthesisMeasure m : targets.minimise) {
            kept.measures.push_back(measureOf(m, parts_, numbers_[0]));
        }
        kept.key = mix(search_.options.seed ^ mix(rootIndex_ ^ mix(place)));
        outcome_->kept.push_back(std::move(kept));
        if (outcome_->kept.size() >= 8 * search_.options.keepPerRoot + 64) {
            reduce(outcome_->kept, search_.options.keepPerRoot, search_.front);
        }
    }

    const Search& search_;
    ChainScreen screen_;
    std::vector<ChainNumbers> numbers_;
    std::vector<std::vector<std::size_t>> nodeSlots_;
    std::vector<std::size_t> rippleSlots_;
    std::vector<RootSolution> rootSolutions_;
    CandidateParts parts_;
    Verdicts verdicts_;
    Nearest* nearest_ = nullptr;
    RootOutcome* outcome_ = nullptr;
    std::size_t rootIndex_ = 0;
    std::uint64_t leaf_ = 0;
};

std::string whereOf(const SynthesisTargets& targets, const CheckSlot& slot,
                    const CandidateParts& parts) {
    const auto node = [&]() { return targets.nodes[slot.index].node; };
    switch (slot.kind) {
        case CheckKind::NodeVoltageLow:
        case CheckKind::NodeVoltageHigh:
        case CheckKind::NodeRipple:
        case CheckKind::NodeHum:
        case CheckKind::ResonanceClear:
            return node();
        case CheckKind::CapacitorVoltage:
            return "C" + node();
        case CheckKind::ResistorDissipation:
            return "R" + node();
        case CheckKind::ChokeCurrent:
            return slot.index == kInputChoke ? std::string("L0") : "L" + node();
        case CheckKind::CriticalInductance:
            return "L0";
        case CheckKind::AnodeReverseVoltage:
        case CheckKind::AnodePeakCurrent:
        case CheckKind::RectifierDcCurrent:
        case CheckKind::InputCapacitance:
        case CheckKind::SupplyResistance:
            return targets.rectifiers[parts.rectifier].name;
        case CheckKind::TransformerCurrent:
        case CheckKind::TransformerVoltAmperes:
            return parts.transformer;
    }
    return {};
}

SynthesisInput inputOf(const SynthesisTargets& targets, const CheckSlot& slot) {
    switch (slot.kind) {
        case CheckKind::NodeVoltageLow:
        case CheckKind::NodeVoltageHigh:
            if (slot.index == 0) {
                return SynthesisInput::Transformers;
            }
            return allowsResistor(targets.nodes[slot.index].series) ? SynthesisInput::Resistors
                                                                    : SynthesisInput::Chokes;
        case CheckKind::NodeRipple:
        case CheckKind::NodeHum:
            return SynthesisInput::Capacitors;
        case CheckKind::ResonanceClear:
        case CheckKind::ChokeCurrent:
        case CheckKind::CriticalInductance:
            return SynthesisInput::Chokes;
        case CheckKind::CapacitorVoltage:
            return SynthesisInput::CapacitorVoltages;
        case CheckKind::ResistorDissipation:
            return SynthesisInput::ResistorPowers;
        case CheckKind::AnodeReverseVoltage:
        case CheckKind::AnodePeakCurrent:
        case CheckKind::RectifierDcCurrent:
        case CheckKind::InputCapacitance:
        case CheckKind::SupplyResistance:
            return SynthesisInput::Rectifiers;
        case CheckKind::TransformerCurrent:
        case CheckKind::TransformerVoltAmperes:
            return SynthesisInput::Transformers;
    }
    return SynthesisInput::Transformers;
}

// The half-winding voltage at which the first node's DC reaches `bound` with the nearest
// candidate's rectifier, winding resistance and input: by bisection on the root's solution,
// which rises with the winding's voltage.
std::optional<double> neededWinding(const SynthesisTargets& targets, const CandidateParts& parts,
                                    double bound, double total, std::size_t harmonics) {
    const auto dcAt = [&](double voltage) {
        const RootSolution root = solveRoot(
            targets.rectifiers[parts.rectifier], voltage, parts.windingResistance,
            targets.mains.frequency, parts.chokeInput, parts.capacitance[0], total, harmonics);
        if (!root.solved) {
            return -kInf;
        }
        return parts.chokeInput ? root.inputVoltage - parts.inputChoke.resistance * total
                                : root.inputVoltage;
    };
    double low = 1.0;
    double high = std::max(parts.halfWindingVoltage, 1.0);
    for (int i = 0; i < 40 && dcAt(high) < bound; ++i) {
        low = high;
        high *= 1.5;
    }
    if (dcAt(high) < bound) {
        return std::nullopt;
    }
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (dcAt(mid) < bound ? low : high) = mid;
    }
    return high;
}

std::vector<Shortfall> shortfalls(const Search& search, const Nearest& nearest) {
    const SynthesisTargets& targets = search.targets;
    std::vector<Shortfall> found;
    const auto make = [&](std::size_t s, double value, double bound, const CandidateParts& parts,
                          bool jointly) {
        const CheckSlot& slot = search.slots[s];
        Shortfall shortfall{slot.kind,
                            whereOf(targets, slot, parts),
                            bound,
                            value,
                            inputOf(targets, slot),
                            std::nullopt,
                            std::nullopt,
                            jointly};
        if (slot.index == 0 && slot.kind == CheckKind::NodeVoltageLow) {
            shortfall.allowed = parts.halfWindingVoltage;
            shortfall.needed = neededWinding(targets, parts, bound, search.throughCurrent[0],
                                             search.options.harmonics);
        } else if (slot.index == 0 && slot.kind == CheckKind::NodeVoltageHigh) {
            shortfall.allowed = parts.halfWindingVoltage;
        }
        return shortfall;
    };
    for (std::size_t s = 0; s < search.slots.size(); ++s) {
        // A check no candidate reached (pruned before it) has nothing to say.
        if (nearest.headroom[s] > -kInf && !(nearest.headroom[s] >= search.slots[s].required)) {
            found.push_back(make(s, nearest.value[s], nearest.bound[s], nearest.parts[s], false));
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

std::vector<MainsCorner> bandCorners(SynthesisBand band) {
    if (band == SynthesisBand::Nominal) {
        return {MainsCorner::Nominal};
    }
    return {kMainsCorners.begin(), kMainsCorners.end()};
}

ChainNumbers numbersFromAnalysis(const SynthesisTargets& targets, const CandidateParts& parts,
                                 const SupplyAnalysis& analysis) {
    ChainNumbers numbers;
    const std::size_t n = targets.nodes.size();
    const std::size_t offset = parts.chokeInput ? 1 : 0;
    numbers.solved =
        analysis.problems.empty() && analysis.status != EstimateStatus::CapacitorInputUnsolved &&
        analysis.status != EstimateStatus::NoFilterInput && analysis.nodes.size() == n + offset;
    numbers.dc.assign(n, 0.0);
    numbers.peakToPeak.assign(n, 0.0);
    numbers.rippleRms.assign(n, 0.0);
    numbers.highest.assign(n, 0.0);
    numbers.dissipation.assign(n, 0.0);
    if (!numbers.solved) {
        return numbers;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const NodeAnalysis& node = analysis.nodes[i + offset];
        numbers.dc[i] = node.dcVoltage;
        numbers.peakToPeak[i] = node.ripplePeakToPeak;
        numbers.rippleRms[i] = node.rippleRms;
        const auto highest = analysis.stresses.nodeHighest.find(node.node);
        numbers.highest[i] = highest == analysis.stresses.nodeHighest.end() ? 0.0 : highest->second;
        if (i > 0 && !parts.series[i].choke) {
            if (const ElementAnalysis* e = analysis.element("R" + targets.nodes[i].node)) {
                numbers.dissipation[i] = e->dissipation;
            }
        }
    }
    if (parts.chokeInput) {
        if (const ElementAnalysis* e = analysis.element("L0")) {
            numbers.inputChokeCurrent = e->dcCurrent;
        }
    }
    numbers.peakAnodeCurrent = analysis.rectifier.peakAnodeCurrent;
    numbers.rmsAnodeCurrent = analysis.rectifier.rmsAnodeCurrent;
    numbers.reverseVoltage = analysis.rectifier.reverseVoltage;
    numbers.halfWindingVoltage = analysis.rectifier.crest / std::sqrt(2.0);
    numbers.criticalInductance = analysis.criticalInductance;
    return numbers;
}

ChainNumbers numbersFromRun(const SynthesisTargets& targets, const CandidateParts& parts,
                            const CircuitMeasurements& quiescent, const CircuitStresses& stresses) {
    ChainNumbers numbers;
    const std::size_t n = targets.nodes.size();
    numbers.solved = true;
    numbers.dc.assign(n, 0.0);
    numbers.peakToPeak.assign(n, 0.0);
    numbers.rippleRms.assign(n, 0.0);
    numbers.highest.assign(n, 0.0);
    numbers.dissipation.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = targets.nodes[i].node;
        const NodeMeasurement* node = quiescent.node(name);
        if (node == nullptr) {
            numbers.solved = false;
            return numbers;
        }
        numbers.dc[i] = node->mean;
        numbers.peakToPeak[i] = node->peakToPeak;
        numbers.rippleRms[i] = node->rippleRms;
        const auto capacitor = stresses.elements.find("C" + name);
        if (capacitor != stresses.elements.end() && capacitor->second.highestVoltage) {
            numbers.highest[i] = *capacitor->second.highestVoltage;
        }
        if (i > 0 && !parts.series[i].choke) {
            const auto resistor = stresses.elements.find("R" + name);
            if (resistor != stresses.elements.end() && resistor->second.dissipation) {
                numbers.dissipation[i] = *resistor->second.dissipation;
            }
        }
    }
    if (const ElementMeasurement* choke = quiescent.element("L0")) {
        numbers.inputChokeCurrent = choke->currentMean;
    }
    for (const auto& [name, anode] : stresses.anodes) {
        numbers.peakAnodeCurrent =
            std::max(numbers.peakAnodeCurrent, anode.peakCurrent.value_or(0.0));
        numbers.rmsAnodeCurrent = std::max(numbers.rmsAnodeCurrent, anode.rmsCurrent.value_or(0.0));
        numbers.reverseVoltage =
            std::max(numbers.reverseVoltage, anode.reverseVoltage.value_or(0.0));
    }
    numbers.halfWindingVoltage = parts.halfWindingVoltage;
    return numbers;
}

std::vector<CandidateCheck> namedChecks(const SynthesisTargets& targets,
                                        const std::vector<CheckSlot>& slots,
                                        const CandidateParts& parts, const Verdicts& verdicts,
                                        const std::vector<MainsCorner>& corners) {
    std::vector<CandidateCheck> checks;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const double h = verdicts.headroom[s];
        if (h == kInf) {
            continue;  // nothing of this candidate's is under this check
        }
        checks.push_back({slots[s].kind, whereOf(targets, slots[s], parts),
                          corners[std::min(verdicts.corner[s], corners.size() - 1)],
                          verdicts.value[s], verdicts.bound[s], h, slots[s].required,
                          h >= slots[s].required});
    }
    return checks;
}

SynthesisCandidate confirmByAnalysis(const SynthesisTargets& targets, CandidateParts parts,
                                     std::size_t harmonics) {
    SynthesisCandidate candidate;
    const std::vector<MainsCorner> corners = bandCorners(targets.band);
    const std::vector<CheckSlot> slots = checkSlots(targets);
    AnalysisOptions options;
    options.harmonics = harmonics;
    const SupplyCircuit circuit = candidateCircuit(targets, parts);
    for (const MainsCorner corner : corners) {
        candidate.numbers.push_back(numbersFromAnalysis(
            targets, parts, analyseSupply(cornerCircuit(circuit, corner), options)));
    }
    chooseRatings(targets, candidate.numbers, parts);
    Verdicts verdicts;
    judge(targets, slots, parts, candidate.numbers, verdicts);
    candidate.meets = meetsAll(slots, verdicts);
    candidate.checks = namedChecks(targets, slots, parts, verdicts, corners);
    for (const SynthesisMeasure m : targets.minimise) {
        candidate.measures.push_back(measureOf(m, parts, candidate.numbers[0]));
    }
    candidate.parts = std::move(parts);
    candidate.circuit = circuit;
    return candidate;
}

SynthesisResult runSynthesis(const SynthesisTargets& targets, const SynthesisOptions& options,
                             const SimulationConfirm& simulate,
                             const SynthesisProgressCallback& progress,
                             const std::stop_token& stop) {
    SynthesisResult result;
    result.problems = validateTargets(targets);
    if (!result.problems.empty()) {
        return result;
    }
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
    search.chokes = chokeOptions(targets.chokes);
    const std::size_t n = targets.nodes.size();
    search.seriesOptions.resize(n);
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
                const std::size_t chokes = choke ? search.chokes.size() : 1;
                for (std::size_t l = 0; l < chokes; ++l) {
                    for (std::size_t c = 0; c < search.capacitors.size(); ++c) {
                        search.roots.push_back({r, w, choke, l, c});
                    }
                }
            }
        }
    }

    // Screening: each root's outcome in its own slot, merged in root order afterwards.
    const std::size_t total = search.roots.size();
    std::vector<RootOutcome> outcomes(total);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::size_t done = 0;
    std::uint64_t screened = 0;
    std::vector<Kept> bestSoFar;
    unsigned workers =
        options.workers == 0 ? std::max(1U, std::thread::hardware_concurrency()) : options.workers;
    workers = static_cast<unsigned>(std::clamp<std::size_t>(total, 1, workers));
    {
        std::vector<std::jthread> threads;
        for (unsigned w = 0; w < workers; ++w) {
            threads.emplace_back([&] {
                RootWorker worker(search);
                while (!stop.stop_requested()) {
                    const std::size_t index = next.fetch_add(1);
                    if (index >= total) {
                        break;
                    }
                    outcomes[index] = worker.run(index);
                    const std::lock_guard lock(mutex);
                    ++done;
                    screened += outcomes[index].screened;
                    if (progress) {
                        bestSoFar.insert(bestSoFar.end(), outcomes[index].kept.begin(),
                                         outcomes[index].kept.end());
                        reduce(bestSoFar, options.best, false);
                        SynthesisProgress report;
                        report.done = done;
                        report.total = total;
                        report.screened = screened;
                        for (const Kept& k : bestSoFar) {
                            report.best.push_back(k.parts);
                            report.bestMeasure.push_back(k.measures.front());
                        }
                        progress(report);
                    }
                }
            });
        }
    }
    result.cancelled = stop.stop_requested();

    Nearest nearest(search.slots.size());
    std::vector<Kept> kept;
    for (RootOutcome& outcome : outcomes) {
        result.screened += outcome.screened;
        result.survivors += outcome.survivors;
        if (outcome.nearest) {
            nearest.merge(*outcome.nearest);
        }
        kept.insert(kept.end(), std::make_move_iterator(outcome.kept.begin()),
                    std::make_move_iterator(outcome.kept.end()));
    }
    reduce(kept, std::max(options.confirmByAnalysis, options.best), search.front);

    // The analysis confirms the screen's best, each on a slot of its own.
    std::vector<SynthesisCandidate> confirmed(kept.size());
    {
        std::atomic<std::size_t> take{0};
        std::vector<std::jthread> threads;
        const unsigned count =
            static_cast<unsigned>(std::clamp<std::size_t>(kept.size(), 1, workers));
        for (unsigned w = 0; w < count; ++w) {
            threads.emplace_back([&] {
                for (std::size_t i = take.fetch_add(1); i < kept.size(); i = take.fetch_add(1)) {
                    confirmed[i] = confirmByAnalysis(targets, kept[i].parts, options.harmonics);
                }
            });
        }
    }
    std::vector<std::pair<SynthesisCandidate, std::uint64_t>> passing;
    for (std::size_t i = 0; i < confirmed.size(); ++i) {
        if (confirmed[i].meets) {
            ++result.confirmed;
            passing.emplace_back(std::move(confirmed[i]), kept[i].key);
        } else {
            ++result.disagreements;
        }
    }
    std::stable_sort(passing.begin(), passing.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.measures, a.second) < std::tie(b.first.measures, b.second);
    });
    if (search.front) {
        std::vector<std::pair<SynthesisCandidate, std::uint64_t>> nondominated;
        for (auto& p : passing) {
            const bool beaten =
                std::any_of(nondominated.begin(), nondominated.end(), [&](const auto& o) {
                    return dominates(o.first.measures, p.first.measures) ||
                           o.first.measures == p.first.measures;
                });
            if (!beaten) {
                nondominated.push_back(std::move(p));
            }
        }
        passing = std::move(nondominated);
    }
    if (passing.size() > options.best) {
        passing.resize(options.best);
    }
    for (auto& p : passing) {
        result.candidates.push_back(std::move(p.first));
    }

    // The simulation confirms the best, one at a time, and has the last word on the order.
    if (simulate && !stop.stop_requested()) {
        const std::vector<MainsCorner> nominal{MainsCorner::Nominal};
        for (std::size_t i = 0; i < result.candidates.size() && !stop.stop_requested(); ++i) {
            SynthesisCandidate& c = result.candidates[i];
            if (progress) {
                SynthesisProgress report;
                report.phase = SynthesisPhase::Simulating;
                report.done = i;
                report.total = result.candidates.size();
                report.screened = result.screened;
                progress(report);
            }
            SimulationVerdict verdict;
            if (std::optional<ChainNumbers> run = simulate(targets, c.parts, c.circuit, stop)) {
                verdict.ran = true;
                verdict.numbers = std::move(*run);
                // The simulation is of the nominal mains; a choke input's critical inductance
                // it cannot measure, so the analysis' stands for it.
                if (!verdict.numbers.criticalInductance) {
                    verdict.numbers.criticalInductance = c.numbers[0].criticalInductance;
                }
                Verdicts v;
                judge(targets, search.slots, c.parts, {verdict.numbers}, v);
                verdict.meets = meetsAll(search.slots, v);
                verdict.checks = namedChecks(targets, search.slots, c.parts, v, nominal);
            }
            c.simulated = std::move(verdict);
        }
        result.cancelled = result.cancelled || stop.stop_requested();
        const auto rank = [](const SynthesisCandidate& c) {
            return !c.simulated || !c.simulated->ran ? 2 : (c.simulated->meets ? 0 : 1);
        };
        std::stable_sort(result.candidates.begin(), result.candidates.end(),
                         [&](const SynthesisCandidate& a, const SynthesisCandidate& b) {
                             return rank(a) < rank(b);
                         });
    }
    if (result.candidates.empty() && !result.cancelled) {
        result.shortfalls = shortfalls(search, nearest);
    }
    return result;
}

}  // namespace kivet
