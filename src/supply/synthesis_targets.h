// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "supply/mains_corners.h"
#include "supply/rectifier_model.h"

namespace kivet {

// What the amplifier needs of its supply and what the builder may buy, as data: the input of the
// design search (synthesis_search.h). The chain it designs is one node per target, in order from
// the rectifier: the first node holds the first capacitor (on the rectifier's node for a
// capacitor input, after the input choke for a choke input), and each later node is reached
// through one series element (a resistor or a choke) and holds one capacitor. A node with no
// voltage target is a filter section of its own. Values are SI units: V, A, F, H, ohm, W, Hz.

enum class SynthesisBand {
    Nominal,      // everything at the nominal mains
    EveryCorner,  // ripple, hum and ratings at every mains corner; the voltages at nominal
};

enum class InputChoice { Capacitor, Choke, Either };
enum class SeriesChoice { Resistor, Choke, Either };
enum class ESeries { E6, E12, E24 };

// The preferred values of a series within [lowest, highest], ascending; empty when none lies
// there (or the bounds are not finite and positive).
std::vector<double> seriesValues(ESeries series, double lowest, double highest);

struct FrequencyRange {
    double lowest = 0.0;  // Hz
    double highest = 0.0;
};

// The longest name of a node. The designed circuit's elements and loads are named after their
// node ("CB2", "LOADB2"), and a design keeps them in its file, whose names are bounded.
inline constexpr std::size_t kNodeNameLimit = 32;

struct NodeTarget {
    std::string node;  // the node's name in the designed circuit, a letter then letters or digits
    // V at the node while its stage draws `current`; empty for a pure filter node.
    std::optional<double> voltage;
    double current = 0.0;          // A the stage at this node draws
    double tolerance = 0.0;        // V either side of the voltage
    std::optional<double> ripple;  // V peak to peak, the largest allowed
    // The largest hum (V RMS) this node may put at the speaker through the stage's rejection.
    std::optional<double> hum;
    double rejection = 0.0;  // dB, as HumStage's
    // The stage's harmonic range: no resonance of a choke with this node's capacitor inside it.
    std::optional<FrequencyRange> clearOf;
    // The element from the node before (unused for the first node).
    SeriesChoice series = SeriesChoice::Resistor;
    // A filter section the search may leave out (no voltage target, no current, not the
    // first node): the number of sections is then the search's to choose, each layout of the
    // optional ones searched in turn (at most kMaxOptionalSections of them).
    bool optional = false;
};

inline constexpr std::size_t kMaxOptionalSections = 4;

struct CapacitorChoice {
    ESeries series = ESeries::E12;
    double lowest = 10e-6;  // F
    double highest = 100e-6;
    std::vector<double> voltages{350.0, 450.0, 500.0, 600.0};  // V ratings one can buy
};

struct ResistorChoice {
    ESeries series = ESeries::E12;
    double lowest = 100.0;  // ohm
    double highest = 10e3;
    std::vector<double> powers{0.5, 1.0, 2.0, 3.0, 5.0, 10.0};  // W ratings one can buy
};

struct SynthesisChoke {
    std::string name;
    std::string source;                  // where its values come from, shown with them
    double inductance = 0.0;             // H
    double resistance = 0.0;             // ohm DC
    std::optional<double> ratedCurrent;  // A DC
};

// Chokes wound to order: E-series inductances in a range, the DC resistance in proportion.
struct FreeChokes {
    ESeries series = ESeries::E12;
    double lowest = 1.0;  // H
    double highest = 20.0;
    double ohmPerHenry = 10.0;
};

struct ChokeChoice {
    std::vector<SynthesisChoke> parts;
    std::optional<FreeChokes> free;
};

struct SynthesisTransformer {
    std::string name;
    std::string source;
    double halfWindingVoltage = 0.0;     // V RMS each half, at nominal mains
    double resistance = 0.0;             // ohm DC of each half
    std::optional<double> ratedCurrent;  // A RMS per half-winding
    std::optional<double> voltAmperes;
};

// A half-winding voltage wound to order: every `step` volts from lowest to highest.
struct FreeWinding {
    double lowest = 250.0;
    double highest = 450.0;
    double step = 10.0;
    double resistance = 50.0;  // ohm of each half
};

struct TransformerChoice {
    std::vector<SynthesisTransformer> parts;
    std::optional<FreeWinding> free;
};

struct RectifierPart {
    std::string name;
    std::string source;
    RectifierModel model;
    double anodeResistance = 0.0;                    // ohm in series with each anode
    std::optional<double> reverseVoltage;            // V peak inverse, per anode
    std::optional<double> peakCurrent;               // A per anode, repetitive
    std::optional<double> capacitorInputCurrent;     // A DC out, capacitor input
    std::optional<double> chokeInputCurrent;         // A DC out, choke input
    std::optional<double> largestInputCapacitor;     // F
    std::optional<double> smallestSupplyResistance;  // ohm per anode
};

struct SynthesisMargins {
    double rating = 0.10;  // every rating at least this much above its stress at the worst corner
    double criticalInductance = 0.10;  // a choke input's L at least this much above critical
};

enum class SynthesisMeasure {
    CapacitorEnergy,         // J: the sum of 1/2 C V^2 at each capacitor's rated voltage
    ChokeEnergy,             // J-like: the sum of L I^2 at each choke's rated (or carried) current
    TransformerVoltAmperes,  // VA the high-voltage winding delivers at nominal
    PartCount,               // capacitors, resistors and chokes
};

struct SynthesisTargets {
    Mains mains{0.0, 50.0};  // the frequency; the voltage comes from the transformer chosen
    SynthesisBand band = SynthesisBand::Nominal;
    std::vector<NodeTarget> nodes;
    std::vector<RectifierPart> rectifiers;  // the ones allowed
    InputChoice input = InputChoice::Capacitor;
    CapacitorChoice capacitors;
    ResistorChoice resistors;
    ChokeChoice chokes;
    TransformerChoice transformers;
    SynthesisMargins margins;
    // One measure, or several: then the result is their trade-off front.
    std::vector<SynthesisMeasure> minimise{SynthesisMeasure::CapacitorEnergy};
};

enum class SynthesisField {
    Nodes,  // none given
    NodeName,
    Voltage,
    Current,
    Tolerance,
    Ripple,
    Hum,
    Rejection,
    ClearOf,
    Optional,
    MainsFrequency,
    Rectifiers,
    CapacitorRange,
    CapacitorVoltages,
    ResistorRange,
    ResistorPowers,
    ChokeParts,  // `target`: the part's name when one is at fault
    FreeChokeRange,
    Transformers,  // `target`: the part's name when one is at fault
    FreeWindingRange,
    Margins,
    Measures,
};

enum class SynthesisProblemKind {
    NotFinite,      // a value that is not a number (or not positive where it must be)
    EmptyRange,     // a range or list that holds no value one could choose
    AbovePrevious,  // a node's lowest voltage above the highest of the node before it
    DuplicateName,  // two nodes of one name
    NoneAllowed,    // nothing of this kind may be chosen (no rectifier, no transformer)
    // An optional node that is the first, has a voltage target or a current, or is one more
    // than kMaxOptionalSections.
    CannotBeLeftOut,
    NotOffered,  // a part named that no parts file offers (synthesis_design.h)
};

struct SynthesisProblem {
    SynthesisProblemKind kind;
    SynthesisField field;
    std::string target;  // the node (or part) whose field it is; empty for the search's own
    bool operator==(const SynthesisProblem&) const = default;
};

// Every problem, in the order of the fields; empty when the targets can be searched.
std::vector<SynthesisProblem> validateTargets(const SynthesisTargets& targets);

// Whether a node is reached from the one before through a choke or a resistor is decided per
// candidate; these say which the targets let a node have.
bool allowsResistor(SeriesChoice choice);
bool allowsChoke(SeriesChoice choice);

}  // namespace kivet
