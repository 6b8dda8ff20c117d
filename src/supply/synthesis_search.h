// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/circuit_measurements.h"
#include "supply/circuit_stresses.h"
#include "supply/synthesis_screen.h"
#include "supply/synthesis_targets.h"

namespace kivet {

// The design search: every candidate the targets allow through the lean screen, on every core,
// pruned node by node on its DC (which depends only on what lies before a node: the loads are
// fixed currents) and, with the capacitors' energy the measure, by the least energy left; the
// survivors confirmed by the analysis at every corner of the band, and the best of those by the
// simulation, handed over as one batch so that a pool of engine processes can run them at once.
// The same targets and seed give the same ranked candidates whatever the number of workers: the
// roots (rectifier, winding, input, first capacitor) are solved by index, the work is shared
// out in units (a root with one choice of the second node's element) taken by index, each unit
// keeps its own best, and the merge orders them by measure, then by a key drawn from the seed,
// the unit and the candidate's own values alone.

struct SynthesisOptions {
    unsigned workers = 0;                // 0: one per hardware thread
    std::uint64_t seed = 1;              // orders candidates of equal measure
    std::size_t best = 5;                // confirmed by simulation
    std::size_t confirmByAnalysis = 40;  // the screen's best, confirmed by the analysis
    std::size_t keepPerRoot = 16;
    std::size_t harmonics = 32;  // the analysis' default, so that the two agree
};

// One verdict, named: `where` is the node, element or part it concerns, as candidateCircuit
// names them ("B2", "CB2", "RB3", "L0"), the rectifier's name or the transformer's ("" for a
// free winding).
struct CandidateCheck {
    CheckKind kind;
    std::string where;
    MainsCorner corner = MainsCorner::Nominal;  // the worst of the band
    double value = 0.0;
    double bound = 0.0;
    double headroom = 0.0;  // as CheckSlot's
    double required = 0.0;
    bool met = false;
    bool operator==(const CandidateCheck&) const = default;
};

struct SimulationVerdict {
    bool ran = false;  // false: the simulation failed or was cancelled
    ChainNumbers numbers;
    std::vector<CandidateCheck> checks;
    bool meets = false;
};

struct SynthesisCandidate {
    // The indices into the targets' nodes this candidate has: all but the optional ones it
    // leaves out. Its parts, numbers and verdicts are those of withSections(targets, sections).
    std::vector<std::size_t> sections;
    CandidateParts parts;
    SupplyCircuit circuit;
    std::vector<double> measures;        // per targets.minimise
    std::vector<ChainNumbers> numbers;   // the analysis', per corner of the band
    std::vector<CandidateCheck> checks;  // the analysis' verdicts
    bool meets = false;
    std::optional<SimulationVerdict> simulated;
};

// What would have to move for a target or rating to be met.
enum class SynthesisInput {
    Transformers,  // the half-winding voltage (a larger or smaller winding)
    Rectifiers,
    Capacitors,         // the capacitance range
    CapacitorVoltages,  // the voltage series
    Resistors,          // the resistance range
    ResistorPowers,
    Chokes,
};

// A target or rating no candidate meets: its bound and the nearest any candidate came (value
// in the check's own unit). Where it can be told, `needed` is the input's value that would
// meet it and `allowed` the one that came nearest: the half-winding voltage for the first
// node's voltage (needed for the nearest candidate's rectifier and first capacitor, by its
// analysis), the rating a part would need for its stress with the margin and the rating it
// had. `jointly`: each of the failing checks is met by some candidate, but no candidate meets
// them all; these are the closest candidate's failures.
struct Shortfall {
    CheckKind kind;
    std::string where;
    double bound = 0.0;
    double best = 0.0;
    SynthesisInput input = SynthesisInput::Transformers;
    std::optional<double> needed;
    std::optional<double> allowed;
    bool jointly = false;
    bool operator==(const Shortfall&) const = default;
};

enum class SynthesisPhase { Screening, Simulating };

struct SynthesisProgress {
    SynthesisPhase phase = SynthesisPhase::Screening;
    std::uint64_t layout = 0;  // which layout of the optional sections is being screened
    std::uint64_t layouts = 1;
    std::vector<std::size_t> sections;  // the layout's nodes, as SynthesisCandidate's
    std::size_t done = 0;               // shares of the layout screened, or candidates simulated
    std::size_t total = 0;
    std::uint64_t screened = 0;  // candidates through the screen so far
    // The best so far by the screen, by the first measure.
    std::vector<CandidateParts> best;
    std::vector<double> bestMeasure;
};

// Called from a worker, one call at a time; it must be quick.
using SynthesisProgressCallback = std::function<void(const SynthesisProgress&)>;

// Runs one candidate's circuit and returns its numbers in the search's node order; empty when
// the run failed or was stopped.
using SimulationConfirm = std::function<std::optional<ChainNumbers>(
    const SynthesisTargets& targets, const CandidateParts& parts, const SupplyCircuit& circuit,
    const std::stop_token& stop)>;

// One candidate for the simulation: its targets (of its sections), its parts and its circuit.
struct SimulationJob {
    SynthesisTargets targets;
    CandidateParts parts;
    SupplyCircuit circuit;
};

// Runs every job, in any order and as many at once as it can (a pool of engine processes), and
// returns their numbers in the jobs' order, empty where a run failed or was stopped. It calls
// `finished` once as each job ends, from any thread but one call at a time.
using SimulationBatch = std::function<std::vector<std::optional<ChainNumbers>>(
    const std::vector<SimulationJob>& jobs, const std::function<void()>& finished,
    const std::stop_token& stop)>;

// The batch of one engine in this process: one job after the other through `confirm`.
SimulationBatch oneAtATime(SimulationConfirm confirm);

struct SynthesisResult {
    std::vector<SynthesisProblem> problems;  // when not empty nothing was searched
    bool cancelled = false;
    std::uint64_t screened = 0;     // candidates through the screen
    std::uint64_t survivors = 0;    // meeting everything by the screen
    std::size_t confirmed = 0;      // of those, confirmed by the analysis
    std::size_t disagreements = 0;  // screen survivors the analysis rejected
    // Ranked: the simulation's verdict first (met before not met, not run last), then the
    // measures; with several measures, only the trade-off front.
    std::vector<SynthesisCandidate> candidates;
    std::vector<Shortfall> shortfalls;  // when no candidate meets everything
};

// The numbers of an analysis of candidateCircuit, in the search's node order.
ChainNumbers numbersFromAnalysis(const SynthesisTargets& targets, const CandidateParts& parts,
                                 const SupplyAnalysis& analysis);
// The numbers of a quiescent run (and the stresses over every run made).
ChainNumbers numbersFromRun(const SynthesisTargets& targets, const CandidateParts& parts,
                            const CircuitMeasurements& quiescent, const CircuitStresses& stresses);

// The verdicts by name.
std::vector<CandidateCheck> namedChecks(const SynthesisTargets& targets,
                                        const std::vector<CheckSlot>& slots,
                                        const CandidateParts& parts, const Verdicts& verdicts,
                                        const std::vector<MainsCorner>& corners);

// The input that would have to move for a check to be met.
SynthesisInput inputFor(const SynthesisTargets& targets, const CheckSlot& slot);

// The half-winding voltage at which the first node's DC reaches `bound` with a candidate's
// rectifier, winding resistance, input and first capacitor; empty when none does.
std::optional<double> neededWinding(const SynthesisTargets& targets, const CandidateParts& parts,
                                    double bound, double total, std::size_t harmonics);

// The targets with only the given nodes, in order (a candidate's sections).
SynthesisTargets withSections(const SynthesisTargets& targets,
                              const std::vector<std::size_t>& sections);

// A candidate's simulated numbers (empty: the run failed) judged against its targets at the
// nominal mains; a choke input's critical inductance, which no run measures, is the analysis'.
SimulationVerdict judgeSimulation(const SynthesisTargets& targets,
                                  const SynthesisCandidate& candidate,
                                  std::optional<ChainNumbers> run);

// The corners of the band, nominal first.
std::vector<MainsCorner> bandCorners(SynthesisBand band);

// A candidate confirmed by the analysis at every corner of the band (its ratings chosen again
// from the analysis' numbers).
SynthesisCandidate confirmByAnalysis(const SynthesisTargets& targets, CandidateParts parts,
                                     std::size_t harmonics = 32);

SynthesisResult runSynthesis(const SynthesisTargets& targets, const SynthesisOptions& options,
                             const SimulationBatch& simulate = {},
                             const SynthesisProgressCallback& progress = {},
                             const std::stop_token& stop = {});

}  // namespace kivet
