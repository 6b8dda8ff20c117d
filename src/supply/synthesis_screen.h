// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "supply/rectifier_conduction.h"
#include "supply/supply_circuit.h"
#include "supply/synthesis_targets.h"

namespace kivet {

// The pieces the design search is made of: a candidate's parts, its numbers (from the lean
// screen, from the analysis or from a simulation, in one shape), and the one judge that turns
// numbers into verdicts against every target and rating, so that the screen, the analysis'
// confirmation and the simulation's are judged alike.

// What the verdicts are about. A verdict's headroom is value / bound - 1 for a lowest bound and
// bound / value - 1 for a highest one: it meets when the headroom is at least what is required
// (0 for a target, the margin for a rating).
enum class CheckKind {
    NodeVoltageLow,          // node: its voltage against target - tolerance
    NodeVoltageHigh,         // node: against target + tolerance
    NodeRipple,              // node: V p-p against the largest allowed
    NodeHum,                 // node: V RMS at the speaker against the largest allowed
    ResonanceClear,          // node: a choke's resonance with its capacitor outside the range
    CapacitorVoltage,        // capacitor: its highest voltage against its rating
    ResistorDissipation,     // resistor: W against its power rating
    ChokeCurrent,            // choke: DC against its rated current
    CriticalInductance,      // the input choke: L against the critical inductance
    AnodeReverseVoltage,     // rectifier: per anode
    AnodePeakCurrent,        // rectifier: per anode
    RectifierDcCurrent,      // rectifier: the DC it delivers against its rating for the input
    InputCapacitance,        // the first capacitor against the rectifier's largest
    SupplyResistance,        // per anode, against the rectifier's smallest
    TransformerCurrent,      // A RMS per half-winding against the rating
    TransformerVoltAmperes,  // VA against the rating
};

// One slot of the verdicts every candidate of a search fills; which part it concerns is the
// candidate's (`index` is the node; 0 for the rectifier's and the transformer's checks and the
// critical inductance; kInputChokeSlot for the input choke's current).
inline constexpr std::size_t kInputChokeSlot = static_cast<std::size_t>(-1);
struct CheckSlot {
    CheckKind kind;
    std::size_t index = 0;
    bool lowest = false;  // the bound is a lowest one
    double required = 0.0;
};

// The slots of a set of targets, fixed for the whole search.
std::vector<CheckSlot> checkSlots(const SynthesisTargets& targets);

// A node's element from the node before it.
struct SeriesPart {
    bool choke = false;
    double value = 0.0;                  // ohm of a resistor, H of a choke
    double resistance = 0.0;             // ohm: a choke's DC resistance (a resistor's is its value)
    std::optional<double> ratedCurrent;  // A, a choke's
    std::string name;                    // a listed choke's part name; empty otherwise
    double dcResistance() const { return choke ? resistance : value; }
    bool operator==(const SeriesPart&) const = default;
};

struct CandidateParts {
    std::size_t rectifier = 0;  // index into the targets' rectifiers
    std::string transformer;    // the listed part's name; empty for a free winding
    double halfWindingVoltage = 0.0;
    double windingResistance = 0.0;
    std::optional<double> transformerCurrent;  // A RMS, rated
    std::optional<double> transformerVoltAmperes;
    bool chokeInput = false;
    SeriesPart inputChoke;                 // when chokeInput
    std::vector<double> capacitance;       // F per node
    std::vector<SeriesPart> series;        // per node; the first node's unused
    std::vector<double> capacitorVoltage;  // V, each capacitor's rating, per node
    std::vector<double> resistorPower;     // W, each resistor's rating, per node (0: none)
    bool operator==(const CandidateParts&) const = default;
};

// What a candidate does at one mains corner, from whichever estimate or run.
struct ChainNumbers {
    bool solved = false;
    std::vector<double> dc;           // V per node
    std::vector<double> peakToPeak;   // V per node
    std::vector<double> rippleRms;    // V per node
    std::vector<double> highest;      // V per node: the highest its capacitor sees
    std::vector<double> dissipation;  // W in each node's series element (0 for the first node)
    double inputChokeCurrent = 0.0;   // A DC through the input choke
    double peakAnodeCurrent = 0.0;
    double rmsAnodeCurrent = 0.0;
    double reverseVoltage = 0.0;
    double halfWindingVoltage = 0.0;  // V RMS at this corner
    std::optional<double> criticalInductance;
};

// The chosen ratings: each capacitor's smallest voltage and each resistor's smallest power that
// gives the rating margin at the highest of `numbers` (the last listed when none does).
void chooseRatings(const SynthesisTargets& targets, const std::vector<ChainNumbers>& numbers,
                   CandidateParts& parts);

// The headroom of each slot at its worst corner and that corner's index into `numbers`; an
// unsolved corner fails every slot.
struct Verdicts {
    std::vector<double> headroom;
    std::vector<std::size_t> corner;
    std::vector<double> value;  // at that corner, in the check's own unit
    std::vector<double> bound;
};
void judge(const SynthesisTargets& targets, const std::vector<CheckSlot>& slots,
           const CandidateParts& parts, const std::vector<ChainNumbers>& numbers,
           Verdicts& verdicts);
// The node, element or part a slot concerns in a candidate, as candidateCircuit names them
// ("B2", "CB2", "RB3", "L0"), the rectifier's name or the transformer's ("" for a free one).
std::string checkWhere(const SynthesisTargets& targets, const CheckSlot& slot,
                       const CandidateParts& parts);
bool meetsAll(const std::vector<CheckSlot>& slots, const Verdicts& verdicts);

// The circuit a candidate stands for: node names from the targets, the rectifier's node "K"
// for a choke input; elements C<node>, R<node> or L<node>, the input choke L0; loads at their
// nodes by the node's name with the prefix "LOAD".
SupplyCircuit candidateCircuit(const SynthesisTargets& targets, const CandidateParts& parts);

// A candidate's size or cost by one measure, at its nominal numbers.
double measureOf(SynthesisMeasure measure, const CandidateParts& parts,
                 const ChainNumbers& nominal);

// The rectifier's side of one candidate's root at one corner: the part of the estimate that
// depends only on the rectifier, the winding, the input and the first node's capacitor (or the
// input choke), solved once and shared by every chain after it.
struct RootSolution {
    bool solved = false;
    bool chokeInput = false;
    double crest = 0.0;
    double halfWindingVoltage = 0.0;
    double inputVoltage = 0.0;  // V DC at the rectifier's node
    double peakToPeak = 0.0;    // capacitor input: the first capacitor's
    double rippleRms = 0.0;
    std::vector<std::complex<double>> ripple;  // capacitor input: at the first node; choke: EMF
    double sourceResistance = 0.0;             // choke input: the ladder's source (regulation)
    double peakAnodeCurrent = 0.0;             // capacitor input
    double rmsAnodeCurrent = 0.0;
};

RootSolution solveRoot(const RectifierPart& rectifier, double halfWindingVoltage,
                       double windingResistance, double frequency, bool chokeInput,
                       double firstCapacitance, double totalCurrent, std::size_t harmonics);

// The lean evaluator: a whole chain's numbers at one corner from its root, the same arithmetic
// as the analysis' ladder with the chain's simple shape taken as given. Allocation-free once
// its buffers have grown to the chain's size.
class ChainScreen {
public:
    ChainScreen(const SynthesisTargets& targets, std::size_t harmonics);
    // `series` and `capacitance` per node as in CandidateParts; `inputChoke` when the root is a
    // choke input's.
    void evaluate(const RootSolution& root, const SeriesPart* inputChoke,
                  const std::vector<SeriesPart>& series, const std::vector<double>& capacitance,
                  ChainNumbers& numbers);

    // Where the p-p is a bound: a lower one (2 RMS) fails its target whatever the waveform, an
    // upper one (twice the amplitudes' sum) meets it; refine() synthesises the exact one.
    enum class Precision { Exact, Lower, Upper };
    Precision precision(std::size_t node) const { return precision_[node]; }
    void refine(ChainNumbers& numbers, std::size_t node) const;

private:
    double peakToPeak(std::size_t node) const;

    std::vector<double> current_;  // A through each node's series element (the node's and after)
    double total_ = 0.0;
    double frequency_ = 0.0;
    std::size_t harmonics_ = 0;
    std::size_t nodes_ = 0;
    std::vector<std::complex<double>> phasors_;  // node-major: nodes x harmonics
    std::vector<std::complex<double>> downstream_;
    std::vector<std::complex<double>> transfer_;
    std::vector<double> cos_;
    std::vector<double> sin_;
    mutable std::vector<Precision> precision_;
    std::vector<double> upper_;
    std::vector<std::optional<double>> ripple_;
};

}  // namespace kivet
