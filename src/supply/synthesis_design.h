// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supply/supply_circuit.h"
#include "supply/synthesis_search.h"
#include "supply/synthesis_targets.h"

namespace kivet {

// What the design keeps of its synthesis: the targets as the builder typed them, and what the
// last search found, so that a saved design opens with both and its report can show them. The
// texts stay as typed, a wrong one included, in the units the synthesis window shows; the
// search reads them with readTargets.

struct NodeTargetEntry {
    std::string name;
    std::string voltage;    // V
    std::string current;    // mA
    std::string tolerance;  // V either side
    std::string ripple;     // mV peak to peak
    std::string hum;        // mV RMS at the speaker
    std::string rejection;  // dB
    std::string clearFrom;  // Hz: the load's harmonic range to stay clear of
    std::string clearTo;
    SeriesChoice series = SeriesChoice::Resistor;
    // A filter section the search may leave out (NodeTarget::optional).
    bool optional = false;
    bool operator==(const NodeTargetEntry&) const = default;
};

// The longest text the design keeps of a field as typed; the window's fields take no more.
inline constexpr std::size_t kSynthesisTextLimit = 64;

struct SynthesisEntries {
    std::string frequency = "50";  // Hz of the mains
    SynthesisBand band = SynthesisBand::Nominal;
    // A three-node amplifier's supply the search meets with the 5U4GB and a free winding.
    std::vector<NodeTargetEntry> nodes{
        {"B1", "420", "120", "40", "15000", "", "", "", "", SeriesChoice::Resistor, false},
        {"B2", "380", "20", "40", "500", "", "", "", "", SeriesChoice::Resistor, false},
        {"B3", "330", "5", "40", "200", "", "", "", "", SeriesChoice::Resistor, false},
    };
    // The parts allowed, by their names in the offer; a name the offer lacks is kept (the file
    // may come from a machine with other parts files) and named as a problem.
    std::vector<std::string> rectifiers{"5U4GB"};
    InputChoice input = InputChoice::Capacitor;
    ESeries capacitorSeries = ESeries::E12;
    std::string capacitorLowest = "10";  // µF
    std::string capacitorHighest = "100";
    std::string capacitorVoltages = "350 450 500 600";  // V, a list
    ESeries resistorSeries = ESeries::E12;
    std::string resistorLowest = "100";  // ohm
    std::string resistorHighest = "10000";
    std::string resistorPowers = "0.5 1 2 3 5 10";  // W, a list
    std::vector<std::string> chokes;
    bool freeChokes = false;
    ESeries freeChokeSeries = ESeries::E12;
    std::string chokeLowest = "1";  // H
    std::string chokeHighest = "20";
    std::string chokeOhmPerHenry = "10";
    std::vector<std::string> transformers;
    bool freeWinding = true;
    std::string windingLowest = "300";  // V RMS of each half
    std::string windingHighest = "375";
    std::string windingStep = "25";
    std::string windingResistance = "60";  // ohm of each half
    std::string ratingMargin = "10";       // %
    std::string criticalMargin = "10";     // %
    std::vector<SynthesisMeasure> minimise{SynthesisMeasure::CapacitorEnergy};
    bool operator==(const SynthesisEntries&) const = default;
};

// The parts the builder may choose from, each with the source of its values.
struct SynthesisOffer {
    std::vector<RectifierPart> rectifiers;
    std::vector<SynthesisChoke> chokes;
    std::vector<SynthesisTransformer> transformers;
};

// The entries read into the search's shape, whatever their problems: a text that is no number
// becomes a NaN, which validateTargets names at its field; an empty optional field is no
// target. Parts named but not offered are left out.
SynthesisTargets readTargets(const SynthesisEntries& entries, const SynthesisOffer& offer);

// Every problem of the entries: validateTargets' of what they read as, and a part named that
// the offer lacks (NotOffered, its name the target).
std::vector<SynthesisProblem> entryProblems(const SynthesisEntries& entries,
                                            const SynthesisOffer& offer);

// A list of values one can buy as typed, "350 450 500" or "350; 450": a word that is no number
// stays as a NaN, which the targets' checks name.
std::vector<double> entryList(std::string_view text);

enum class SimulatedOutcome {
    NotRun,  // not among the best, or its run failed or was cancelled
    Met,
    NotMet,
};

// One candidate as the design keeps it: its parts, its circuit, the analysis' numbers at the
// nominal mains and verdicts at the worst corner, and what its simulation found.
struct KeptCandidate {
    std::vector<std::string> nodes;  // the nodes it has, from the rectifier
    std::string rectifier;           // the rectifier's name (parts.rectifier is not used)
    CandidateParts parts;
    SupplyCircuit circuit;
    std::vector<double> measures;    // per the searched entries' minimise
    std::vector<double> dc;          // V per node, by the analysis at nominal
    std::vector<double> peakToPeak;  // V per node
    std::vector<CandidateCheck> checks;
    bool meets = false;  // by the analysis at every corner of the band
    SimulatedOutcome simulated = SimulatedOutcome::NotRun;
    std::vector<double> simulatedDc;  // V per node, when it ran
    std::vector<double> simulatedPeakToPeak;
    // The simulation's verdicts at the nominal mains, when it ran: which target or rating a run
    // failed where the analysis met it.
    std::vector<CandidateCheck> simulatedChecks;
    bool operator==(const KeptCandidate&) const = default;
};

// The last search, as the design keeps it.
struct SynthesisFound {
    SynthesisEntries searched;  // the entries the candidates answer
    bool cancelled = false;
    std::uint64_t screened = 0;
    std::uint64_t survivors = 0;
    std::vector<KeptCandidate> candidates;  // ranked, best first
    std::vector<Shortfall> shortfalls;      // when none meets everything
    std::optional<std::size_t> applied;     // the candidate the builder applied to the supply
    bool operator==(const SynthesisFound&) const = default;
};

struct SynthesisDesign {
    SynthesisEntries entries;
    std::optional<SynthesisFound> found;
    bool operator==(const SynthesisDesign&) const = default;
};

// What the design keeps of a search made of `targets`, read from `searched`.
SynthesisFound keepResult(const SynthesisEntries& searched, const SynthesisTargets& targets,
                          const SynthesisResult& result);

// The stable names the project file gives the synthesis' enums; a name once written never
// changes.
const char* synthesisBandName(SynthesisBand value);
std::optional<SynthesisBand> synthesisBandByName(std::string_view name);
const char* inputChoiceName(InputChoice value);
std::optional<InputChoice> inputChoiceByName(std::string_view name);
const char* seriesChoiceName(SeriesChoice value);
std::optional<SeriesChoice> seriesChoiceByName(std::string_view name);
const char* eSeriesName(ESeries value);
std::optional<ESeries> eSeriesByName(std::string_view name);
const char* synthesisMeasureName(SynthesisMeasure value);
std::optional<SynthesisMeasure> synthesisMeasureByName(std::string_view name);
const char* checkKindName(CheckKind value);
std::optional<CheckKind> checkKindByName(std::string_view name);
const char* synthesisInputName(SynthesisInput value);
std::optional<SynthesisInput> synthesisInputByName(std::string_view name);
const char* mainsCornerName(MainsCorner value);
std::optional<MainsCorner> mainsCornerByName(std::string_view name);
const char* simulatedOutcomeName(SimulatedOutcome value);
std::optional<SimulatedOutcome> simulatedOutcomeByName(std::string_view name);

}  // namespace kivet
