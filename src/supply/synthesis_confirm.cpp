// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <limits>

#include "supply/mains_corners.h"
#include "supply/synthesis_search.h"

namespace kivet {
namespace {

// Judges a candidate supply against its targets, either from the analysis at each corner of the
// band or from one simulation run. Both sources are first brought into the same ChainNumbers, one
// entry per target node, so that judge and namedChecks treat them alike. confirmByAnalysis works
// through the corners, then chooses ratings, then judges; judgeSimulation judges a run with the
// parts that candidate carries. The other functions answer a search's questions: which input bears
// on a check, what winding a voltage needs, and what the targets are with only some sections kept.
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// The order returned matters: confirmByAnalysis stores its numbers in it, and namedChecks looks up
// a verdict's corner index in it.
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
    // A choke input puts one more node ahead of the targets' nodes in the analysis. With three
    // targets there must then be four analysed nodes, and target i reads node i + 1.
    const std::size_t offset = parts.chokeInput ? 1 : 0;
    numbers.solved =
        analysis.problems.empty() && analysis.status != EstimateStatus::CapacitorInputUnsolved &&
        analysis.status != EstimateStatus::NoFilterInput && analysis.nodes.size() == n + offset;
    // Sized before the solved test, so that an unsolved result still has one zero per node and can
    // be indexed.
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
        // The first node has no series resistor to look up, and a choke has no entry here, so both
        // keep a dissipation of zero.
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
    // Crest to RMS, from the analysed circuit rather than the parts: a crest of 495 V gives about
    // 350 V.
    numbers.halfWindingVoltage = analysis.rectifier.crest / std::sqrt(2.0);
    numbers.criticalInductance = analysis.criticalInductance;
    return numbers;
}

// Fills the same fields as numbersFromAnalysis, from measurements looked up by name: C, R and the
// node's name for its parts, L0 for the input choke. criticalInductance is left unset, as a run
// does not measure it; judgeSimulation fills it in.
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
        // One node without a measurement makes the whole run unsolved; the nodes after it keep
        // their zeros.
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
    // The anodes are reduced to the worst value of each quantity, which may come from different
    // anodes. A stress that was not measured counts as zero and so cannot raise the maximum.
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

// Pairs each slot with the entry of the same index in the verdicts, so `slots` must be the list
// that judge was given. `corners` must hold at least one corner.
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
        // The last value is the pass mark: a headroom of 0.05 where 0.10 is required is listed as
        // not met. The corner index is clamped to the corners given.
        checks.push_back({slots[s].kind, checkWhere(targets, slots[s], parts),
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
    // One entry per corner, pushed in the corners' order; numbers[0] below is therefore the first
    // corner's.
    for (const MainsCorner corner : corners) {
        candidate.numbers.push_back(numbersFromAnalysis(
            targets, parts, analyseSupply(cornerCircuit(circuit, corner), options)));
    }
    // Ratings are chosen only once every corner's numbers are there, and before judge, which
    // compares the numbers with the parts' ratings.
    chooseRatings(targets, candidate.numbers, parts);
    Verdicts verdicts;
    judge(targets, slots, parts, candidate.numbers, verdicts);
    candidate.meets = meetsAll(slots, verdicts);
    candidate.checks = namedChecks(targets, slots, parts, verdicts, corners);
    for (const SynthesisMeasure m : targets.minimise) {
        // Measures are taken from the first corner alone and stand in the order of
        // targets.minimise.
        candidate.measures.push_back(measureOf(m, parts, candidate.numbers[0]));
    }
    candidate.parts = std::move(parts);
    candidate.circuit = circuit;
    return candidate;
}

SynthesisInput inputFor(const SynthesisTargets& targets, const CheckSlot& slot) {
    switch (slot.kind) {
        case CheckKind::NodeVoltageLow:
        case CheckKind::NodeVoltageHigh:
            // The first node has no series element ahead of it to change, so its voltage is a
            // matter for the transformer. A later node's voltage is moved by its series element.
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
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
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
        // No solution counts as below any finite bound, which sends the search to a higher
        // voltage.
        if (!root.solved) {
            return -kInf;
        }
        // The first node lies behind the input choke, so the choke's drop comes off: 50 ohm at
        // 0.145 A takes 7.25 V.
        return parts.chokeInput ? root.inputVoltage - parts.inputChoke.resistance * total
                                : root.inputVoltage;
    };
    double low = 1.0;
    double high = std::max(parts.halfWindingVoltage, 1.0);
    // Raises the upper end until it reaches the bound, the lower end following: 350, 525, 787.5 V
    // and so on. The 40 steps, a factor of about 11 million, end the loop for a bound that is
    // never reached.
    for (int i = 0; i < 40 && dcAt(high) < bound; ++i) {
        low = high;
        high *= 1.5;
    }
    if (dcAt(high) < bound) {
        return std::nullopt;
    }
    // Each pass halves the bracket and keeps `high` at a voltage that reaches the bound, which is
    // why `high` is returned and not the middle.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (dcAt(mid) < bound ? low : high) = mid;
    }
    return high;
}

// `sections` are indices into the full target list, and their order becomes the nodes' order: {0,
// 2} of B1, B2, B3 keeps B1 and B3.
SynthesisTargets withSections(const SynthesisTargets& targets,
                              const std::vector<std::size_t>& sections) {
    SynthesisTargets kept = targets;
    kept.nodes.clear();
    for (const std::size_t i : sections) {
        kept.nodes.push_back(targets.nodes[i]);
    }
    return kept;
}

// Wraps a function that runs one job into one that takes a batch; the returned function owns its
// copy of `confirm`.
SimulationBatch oneAtATime(SimulationConfirm confirm) {
    return [confirm = std::move(confirm)](const std::vector<SimulationJob>& jobs,
                                          const std::function<void()>& finished,
                                          const std::stop_token& stop) {
        // One slot per job at the job's own index. Jobs not started when a stop is requested stay
        // empty, which judgeSimulation reads as not run.
        std::vector<std::optional<ChainNumbers>> runs(jobs.size());
        for (std::size_t i = 0; i < jobs.size() && !stop.stop_requested(); ++i) {
            runs[i] = confirm(jobs[i].targets, jobs[i].parts, jobs[i].circuit, stop);
            // Called after every job that was started, whether or not it gave numbers, so that
            // progress still advances.
            if (finished) {
                finished();
            }
        }
        return runs;
    };
}

SimulationVerdict judgeSimulation(const SynthesisTargets& targets,
                                  const SynthesisCandidate& candidate,
                                  std::optional<ChainNumbers> run) {
    SimulationVerdict verdict;
    if (!run) {
        return verdict;
    }
    verdict.ran = true;
    verdict.numbers = std::move(*run);
    // Borrowed from the candidate's analysis, as a run gives none.
    if (!verdict.numbers.criticalInductance && !candidate.numbers.empty()) {
        verdict.numbers.criticalInductance = candidate.numbers[0].criticalInductance;
    }
    const std::vector<CheckSlot> slots = checkSlots(targets);
    Verdicts v;
    judge(targets, slots, candidate.parts, {verdict.numbers}, v);
    verdict.meets = meetsAll(slots, v);
    // The run is judged as a single set of numbers, so the one corner named for every check is the
    // nominal one.
    verdict.checks = namedChecks(targets, slots, candidate.parts, v, {MainsCorner::Nominal});
    return verdict;
}

}  // namespace kivet
