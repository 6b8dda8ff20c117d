// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/design_state.h"
#include "supply/circuit_analysis.h"
#include "supply/supply_checks.h"
#include "supply/supply_circuit.h"
#include "supply/supply_limits.h"

namespace kivet {

// The supply a builder assembles in the power supply window: the chain of the one model and
// what the window keeps beside it. The netlist's node ids ("N1", "K") stay valid netlist names
// whatever the builder calls a node; the names the builder sees ("B+1") live here apart.

// What a design started from. A design that follows the main window is rebuilt from the record
// whenever that changes and holds no chain of its own in the file.
enum class SupplyTemplate {
    MainWindow,           // the main window's own choke-input section
    CapacitorInput5U4GB,  // 5U4GB, C-L-C and two R-C nodes
    ChokeInputGZ34,       // GZ34, L-C and two R-C nodes
    SiliconBridge,        // silicon bridge, C-R-C-R-C
    Empty,                // a transformer, a rectifier and nothing after it
};

inline constexpr std::size_t kSupplyTemplateCount = 5;

// A row of the parts' catalogues the builder took values from, by its part and maker (which the
// user's own file may replace the shipped row of).
struct CataloguePick {
    std::string part;
    std::string maker;
    bool operator==(const CataloguePick&) const = default;
};

// Where a rating was taken from, when from a preset's data: the part, whether it is one of the
// user's own parts file, the source its row cites, and the V RMS per anode the source gives the
// value at, where it ties it to one.
struct RatingOrigin {
    std::string part;
    bool userPart = false;
    std::string source;
    std::optional<double> atAnodeVoltage;
    bool operator==(const RatingOrigin&) const = default;
};

struct SupplyDesign {
    SupplyTemplate origin = SupplyTemplate::MainWindow;
    bool followsMainWindow = true;
    SupplyCircuit circuit;
    // The builder's names of the nodes, by node id; a node without one is named by
    // defaultNodeLabel.
    std::map<std::string, std::string> labels;
    // Hz of each load's harmonic current, by load name; a load without one draws at
    // kDefaultLoadFrequency.
    std::map<std::string, double> loadFrequencies;
    // The rectifier part whose preset gave the rectifier's law ("5U4GB"), empty when typed.
    std::string rectifierPart;
    // What the builder asks of the supply beyond its parts (hum, low-mains targets, tolerances,
    // switch-on), as typed; kept whether or not the design follows the main window.
    SupplyChecks checks;
    // The builder's ratings of the parts, as typed, by the stress they limit and the element's
    // (or anode's) name; kept whether or not the design follows the main window, and kept for an
    // element the chain no longer has, so that undoing its removal finds them again.
    std::map<StressKey, std::string> ratings;
    // Of those, the ratings taken from a preset, with where they came from; a text typed over
    // one is the builder's own.
    std::map<StressKey, RatingOrigin> ratingOrigins;
    // The transformer and the chokes (by element name) taken from the catalogues, so that the
    // window shows where their values came from.
    std::optional<CataloguePick> transformerPart;
    std::map<std::string, CataloguePick> chokeParts;

    bool operator==(const SupplyDesign&) const = default;
};

inline constexpr double kDefaultLoadFrequency = 10.0;

// The design's name of a node: the builder's, else "B+k" counting the chain's nodes after the
// rectifier's (which is "K" until named).
std::string nodeLabel(const SupplyDesign& design, std::string_view node);
double loadFrequency(const SupplyDesign& design, std::string_view load);

// The stable names the project file gives the design's enums; a name once written never changes.
const char* supplyTemplateName(SupplyTemplate value);
std::optional<SupplyTemplate> supplyTemplateByName(std::string_view name);
const char* elementKindName(ElementKind value);
std::optional<ElementKind> elementKindByName(std::string_view name);
const char* rectifierModelName(RectifierModelKind value);
std::optional<RectifierModelKind> rectifierModelByName(std::string_view name);
const char* arrangementName(RectifierArrangement value);
std::optional<RectifierArrangement> arrangementByName(std::string_view name);
const char* stressKindName(StressKind value);
std::optional<StressKind> stressKindByName(std::string_view name);

// The chain as the builder edits it: a run of elements that is added, removed and moved as one.
enum class SectionKind {
    InductorCapacitor,  // series L, then a shunt C at its end
    ResistorCapacitor,  // series R, then a shunt C at its end
    Resistor,           // series R alone
    Inductor,           // series L alone
    Capacitor,          // shunt C alone, on the node the chain has reached
};

struct ChainSection {
    SectionKind kind = SectionKind::Capacitor;
    std::size_t first = 0;  // index of its first element in the chain
    std::size_t count = 1;
    std::string node;  // the node it ends at (a lone C's: the one it sits on)
};

// The chain grouped: a series element with the shunt capacitors straight after it on its end
// node is one section (one capacitor makes L-C or R-C; more stay sections of their own).
std::vector<ChainSection> chainSections(const SupplyCircuit& circuit);

// Whether the chain begins, past any series resistors, with a capacitor or a choke; nullopt for
// a chain of neither.
std::optional<FilterInput> chainInput(const SupplyCircuit& circuit);

// The edits of the chain, each one action. New elements and nodes take names no other has; a
// lone capacitor is moved onto the node the chain has reached wherever it lands; a removed
// section takes its node's loads and name with it.
void insertSection(SupplyDesign& design, std::size_t position, SectionKind kind);
void removeSection(SupplyDesign& design, std::size_t index);
// Moves a section one place up (-1) or down (+1); false when it is already at that end.
bool moveSection(SupplyDesign& design, std::size_t index, int step);
// Makes the chain a capacitor input (a lone capacitor on the rectifier's node first) or a choke
// input (a choke first, its capacitor after it).
void setChainInput(SupplyDesign& design, FilterInput input);

// What a node draws as the window edits it: its first load's, or nothing.
struct NodeLoadValues {
    double quiescentCurrent = 0.0;   // A
    double harmonicAmplitude = 0.0;  // A peak
    double frequency = kDefaultLoadFrequency;
    std::optional<double> bleeder;  // ohm
    bool operator==(const NodeLoadValues&) const = default;
};
NodeLoadValues nodeLoadValues(const SupplyDesign& design, std::string_view node);
// Gives the node these values: a load of a new name where it had none, and none where every value
// is zero and there is no bleeder.
void setNodeLoad(SupplyDesign& design, std::string_view node, const NodeLoadValues& values);

// Whether anything draws current from the chain: a load's quiescent current or a bleeder.
bool hasAnyLoad(const SupplyCircuit& circuit);

// The templates' designs; MainWindow is the record's seed circuit with its rectifier and
// half-winding, following the main window.
SupplyDesign supplyTemplate(SupplyTemplate which, const DesignState& record,
                            const RectifierModel& rectifier, const HalfWinding& winding);

}  // namespace kivet
