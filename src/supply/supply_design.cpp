// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_design.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <utility>

#include "supply/seed_circuit.h"
#include "supply/stable_names.h"

namespace kivet {
namespace {

// Builds a supply design from a template and edits its chain while keeping loads, labels and load
// frequencies in step. The edits work on sections, which chainSections derives from the flat
// element list, so section indexes go stale after an edit. insertSection, removeSection and
// moveSection splice the list and then call reseatCapacitors, which puts shunt capacitors on the
// node reached so far. Loads and labels are tied to node ids and load frequencies to load names,
// so removing a node or a load has to drop those entries too.
constexpr std::array<std::pair<SupplyTemplate, const char*>, kSupplyTemplateCount> kTemplateNames{{
    {SupplyTemplate::MainWindow, "mainWindow"},
    {SupplyTemplate::CapacitorInput5U4GB, "capacitorInput5U4GB"},
    {SupplyTemplate::ChokeInputGZ34, "chokeInputGZ34"},
    {SupplyTemplate::SiliconBridge, "siliconBridge"},
    {SupplyTemplate::Empty, "empty"},
}};
constexpr std::array<std::pair<ElementKind, const char*>, 3> kKindNames{{
    {ElementKind::SeriesInductor, "seriesInductor"},
    {ElementKind::SeriesResistor, "seriesResistor"},
    {ElementKind::ShuntCapacitor, "shuntCapacitor"},
}};
constexpr std::array<std::pair<RectifierModelKind, const char*>, 3> kModelNames{{
    {RectifierModelKind::Ideal, "ideal"},
    {RectifierModelKind::ValveLaw, "valveLaw"},
    {RectifierModelKind::Silicon, "silicon"},
}};
constexpr std::array<std::pair<RectifierArrangement, const char*>, 3> kArrangementNames{{
    {RectifierArrangement::FullWaveCentreTap, "fullWaveCentreTap"},
    {RectifierArrangement::Bridge, "bridge"},
    {RectifierArrangement::HalfWave, "halfWave"},
}};
// The size is written by hand and must match the rows: too many rows do not compile, while too few
// leave rows at the end with a null name.
constexpr std::array<std::pair<StressKind, const char*>, 19> kStressNames{{
    {StressKind::CapacitorVoltage, "capacitorVoltage"},
    {StressKind::CapacitorRippleCurrent, "capacitorRippleCurrent"},
    {StressKind::ChokeDcCurrent, "chokeDcCurrent"},
    {StressKind::ChokePeakCurrent, "chokePeakCurrent"},
    {StressKind::ResistorDissipation, "resistorDissipation"},
    {StressKind::AnodeReverseVoltage, "anodeReverseVoltage"},
    {StressKind::AnodePeakCurrent, "anodePeakCurrent"},
    {StressKind::AnodeAverageCurrent, "anodeAverageCurrent"},
    {StressKind::AnodeRmsCurrent, "anodeRmsCurrent"},
    {StressKind::TransformerRmsCurrent, "transformerRmsCurrent"},
    {StressKind::TransformerVoltAmperes, "transformerVoltAmperes"},
    {StressKind::ColdStartCapacitorVoltage, "coldStartCapacitorVoltage"},
    {StressKind::RestartCapacitorVoltage, "restartCapacitorVoltage"},
    {StressKind::RestartAnodeSurge, "restartAnodeSurge"},
    {StressKind::AnodeSurgeCurrent, "anodeSurgeCurrent"},
    {StressKind::RectifierDcCurrent, "rectifierDcCurrent"},
    {StressKind::AnodeAcVoltage, "anodeAcVoltage"},
    {StressKind::InputCapacitance, "inputCapacitance"},
    {StressKind::AnodeSupplyResistance, "anodeSupplyResistance"},
}};

bool hasShuntOn(const SupplyCircuit& circuit, const std::string& node) {
    return std::any_of(circuit.chain.begin(), circuit.chain.end(), [&](const ChainElement& e) {
        return e.kind == ElementKind::ShuntCapacitor && e.node == node;
    });
}
bool hasLoadOn(const SupplyCircuit& circuit, const std::string& node) {
    return std::any_of(circuit.loads.begin(), circuit.loads.end(),
                       [&](const NodeLoad& load) { return load.node == node; });
}

// The smallest "<prefix><k>" that no name of `taken` is.
std::string freeName(const std::set<std::string>& taken, std::string_view prefix) {
    // Gaps are filled first: with L1 and L3 taken, the result for "L" is L2. The set is finite, so
    // the loop ends.
    for (int k = 1;; ++k) {
        std::string name = std::string(prefix) + std::to_string(k);
        if (!taken.contains(name)) {
            return name;
        }
    }
}

// Elements, nodes and loads share one set, so a name picked against it is new to the whole circuit
// and not just to its own kind.
std::set<std::string> takenNames(const SupplyCircuit& circuit) {
    std::set<std::string> taken = {circuit.rectifierNode};
    for (const ChainElement& element : circuit.chain) {
        taken.insert(element.name);
        taken.insert(element.node);
    }
    for (const NodeLoad& load : circuit.loads) {
        taken.insert(load.name);
        taken.insert(load.node);
    }
    return taken;
}

// Each shunt capacitor back on the node the chain has reached, after a section moved or went.
void reseatCapacitors(SupplyCircuit& circuit) {
    // A series element's node is its far end. For C1, L1 (N1), C2 from K, C1 sits on K and C2 on
    // N1; with L1 moved to the front both sit on N1. Series elements keep their node ids, so loads
    // and labels travel with the element that ends at their node.
    std::string current = circuit.rectifierNode;
    for (ChainElement& element : circuit.chain) {
        if (isSeries(element.kind)) {
            current = element.node;
        } else {
            element.node = current;
        }
    }
}

// What insertSection gives new elements, in base units: a 10 H choke of 100 ohm, a 47 uF capacitor
// and a 1 kohm resistor.
constexpr double kNewInductance = 10.0;
constexpr double kNewInductorResistance = 100.0;
constexpr double kNewCapacitance = 47e-6;
constexpr double kNewResistance = 1000.0;

}  // namespace

std::string nodeLabel(const SupplyDesign& design, std::string_view node) {
    if (const auto it = design.labels.find(std::string(node)); it != design.labels.end()) {
        return it->second;
    }
    const SupplyCircuit& circuit = design.circuit;
    if (node == circuit.rectifierNode) {
        return std::string(node);
    }
    int count = 0;
    // Nodes with neither a capacitor nor a load are passed over without using up a number. For R1
    // to N1, R2 to N2 and a capacitor on N2 alone, N2 is "B+1" and N1 falls through to its own id.
    for (const std::string& each : chainNodes(circuit)) {
        if (each == circuit.rectifierNode ||
            (!hasShuntOn(circuit, each) && !hasLoadOn(circuit, each))) {
            continue;
        }
        ++count;
        if (each == node) {
            return "B+" + std::to_string(count);
        }
    }
    return std::string(node);
}

double loadFrequency(const SupplyDesign& design, std::string_view load) {
    const auto it = design.loadFrequencies.find(std::string(load));
    return it != design.loadFrequencies.end() ? it->second : kDefaultLoadFrequency;
}

const char* supplyTemplateName(SupplyTemplate value) {
    return nameOf(kTemplateNames, value);
}
std::optional<SupplyTemplate> supplyTemplateByName(std::string_view name) {
    return byName(kTemplateNames, name);
}
const char* elementKindName(ElementKind value) {
    return nameOf(kKindNames, value);
}
std::optional<ElementKind> elementKindByName(std::string_view name) {
    return byName(kKindNames, name);
}
const char* rectifierModelName(RectifierModelKind value) {
    return nameOf(kModelNames, value);
}
std::optional<RectifierModelKind> rectifierModelByName(std::string_view name) {
    return byName(kModelNames, name);
}
const char* arrangementName(RectifierArrangement value) {
    return nameOf(kArrangementNames, value);
}
std::optional<RectifierArrangement> arrangementByName(std::string_view name) {
    return byName(kArrangementNames, name);
}
const char* stressKindName(StressKind value) {
    return nameOf(kStressNames, value);
}
std::optional<StressKind> stressKindByName(std::string_view name) {
    return byName(kStressNames, name);
}

// One pass that puts each element into exactly one section, in chain order and without gaps;
// moveSection and insertSection count on that. C1, L1 (N1), C2, C3, R1 (N2) from K gives Capacitor
// at 0, InductorCapacitor at 1 with count 2, Capacitor at 3 on N1 and Resistor at 4.
std::vector<ChainSection> chainSections(const SupplyCircuit& circuit) {
    std::vector<ChainSection> sections;
    std::string current = circuit.rectifierNode;
    const std::vector<ChainElement>& chain = circuit.chain;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const ChainElement& element = chain[i];
        if (!isSeries(element.kind)) {
            sections.push_back({SectionKind::Capacitor, i, 1, element.node});
            continue;
        }
        current = element.node;
        const bool inductor = element.kind == ElementKind::SeriesInductor;
        // The range test has to come first, since a series element may end the chain. Just the one
        // capacitor right behind it joins the section.
        if (i + 1 < chain.size() && chain[i + 1].kind == ElementKind::ShuntCapacitor) {
            sections.push_back(
                {inductor ? SectionKind::InductorCapacitor : SectionKind::ResistorCapacitor, i, 2,
                 current});
            ++i;
        } else {
            sections.push_back(
                {inductor ? SectionKind::Inductor : SectionKind::Resistor, i, 1, current});
        }
    }
    return sections;
}

std::optional<FilterInput> chainInput(const SupplyCircuit& circuit) {
    for (const ChainElement& element : circuit.chain) {
        if (element.kind == ElementKind::ShuntCapacitor) {
            return FilterInput::Capacitor;
        }
        if (element.kind == ElementKind::SeriesInductor) {
            return FilterInput::Choke;
        }
    }
    return std::nullopt;
}

// The new section goes in front of the one at position, or at the end when position is past the
// last, so an L-C or R-C pair is not split. The grouping can change: a Capacitor put right behind
// a lone Inductor reads back as one InductorCapacitor.
void insertSection(SupplyDesign& design, std::size_t position, SectionKind kind) {
    SupplyCircuit& circuit = design.circuit;
    const std::vector<ChainSection> sections = chainSections(circuit);
    const std::size_t at =
        position < sections.size() ? sections[position].first : circuit.chain.size();
    std::set<std::string> taken = takenNames(circuit);
    std::vector<ChainElement> added;
    // A resistor's value is its resistance, so its separate resistance field stays 0.
    const auto series = [&](ElementKind elementKind) {
        const bool inductor = elementKind == ElementKind::SeriesInductor;
        ChainElement element{elementKind, freeName(taken, inductor ? "L" : "R"),
                             freeName(taken, "N"), inductor ? kNewInductance : kNewResistance,
                             inductor ? kNewInductorResistance : 0.0};
        taken.insert(element.name);
        taken.insert(element.node);
        added.push_back(element);
    };
    switch (kind) {
        case SectionKind::InductorCapacitor:
        case SectionKind::Inductor:
            series(ElementKind::SeriesInductor);
            break;
        case SectionKind::ResistorCapacitor:
        case SectionKind::Resistor:
            series(ElementKind::SeriesResistor);
            break;
        case SectionKind::Capacitor:
            break;
    }
    if (kind == SectionKind::InductorCapacitor || kind == SectionKind::ResistorCapacitor ||
        kind == SectionKind::Capacitor) {
        // The node is left blank here and filled in by reseatCapacitors below, once the
        // capacitor's place in the chain is settled.
        added.push_back(
            {ElementKind::ShuntCapacitor, freeName(taken, "C"), {}, kNewCapacitance, 0.0});
    }
    circuit.chain.insert(circuit.chain.begin() + static_cast<std::ptrdiff_t>(at), added.begin(),
                         added.end());
    reseatCapacitors(circuit);
}

// An index out of range is ignored. An L-C section takes its capacitor along, but further
// capacitors on the same node remain and move back: in L1 (N1), C1, C2 from K, removing the first
// section leaves C2 on K.
void removeSection(SupplyDesign& design, std::size_t index) {
    SupplyCircuit& circuit = design.circuit;
    const std::vector<ChainSection> sections = chainSections(circuit);
    if (index >= sections.size()) {
        return;
    }
    const ChainSection& section = sections[index];
    const auto first = circuit.chain.begin() + static_cast<std::ptrdiff_t>(section.first);
    // A series element brings its end node into the chain, so that node disappears with it. A lone
    // capacitor sits on a node that stays, so loads and label are left alone.
    if (isSeries(first->kind)) {
        const std::string node = first->node;
        // The frequency has to go with its load: a leftover entry would make designs with the same
        // loads compare unequal.
        std::erase_if(circuit.loads, [&](const NodeLoad& load) {
            if (load.node == node) {
                design.loadFrequencies.erase(load.name);
                return true;
            }
            return false;
        });
        design.labels.erase(node);
    }
    circuit.chain.erase(first, first + static_cast<std::ptrdiff_t>(section.count));
    reseatCapacitors(circuit);
}

// The size of step does not matter, just its sign. The grouping may change: C1 and a lone L1
// swapped give L1, C1, which chainSections reports as one section.
bool moveSection(SupplyDesign& design, std::size_t index, int step) {
    SupplyCircuit& circuit = design.circuit;
    const std::vector<ChainSection> sections = chainSections(circuit);
    if (index >= sections.size() || (step < 0 && index == 0) ||
        (step > 0 && index + 1 >= sections.size()) || step == 0) {
        return false;
    }
    const ChainSection& a = sections[step < 0 ? index - 1 : index];
    const ChainSection& b = sections[step < 0 ? index : index + 1];
    // a and b are adjacent: b's elements go before a's.
    const auto begin = circuit.chain.begin() + static_cast<std::ptrdiff_t>(a.first);
    // Rotates the joint run by a's length. With a = C1 and b = L1, C2 the order C1, L1, C2 becomes
    // L1, C2, C1, and C1 is then reseated from K to N1.
    std::rotate(begin, begin + static_cast<std::ptrdiff_t>(a.count),
                begin + static_cast<std::ptrdiff_t>(a.count + b.count));
    reseatCapacitors(circuit);
    return true;
}

void setChainInput(SupplyDesign& design, FilterInput input) {
    if (chainInput(design.circuit) == input) {
        return;
    }
    if (input == FilterInput::Capacitor) {
        insertSection(design, 0, SectionKind::Capacitor);
        return;
    }
    // Sections are worked out again on each turn because a removal shifts them. The loop ends
    // since each turn shortens the chain.
    while (!chainSections(design.circuit).empty() &&
           chainSections(design.circuit).front().kind == SectionKind::Capacitor) {
        removeSection(design, 0);
    }
    // C1, L1, C2 needs no new choke once C1 is gone. C1, R1, C2 becomes R1, C2, which still counts
    // as a capacitor input, so a choke goes in at the front.
    if (chainInput(design.circuit) != FilterInput::Choke) {
        insertSection(design, 0, SectionKind::Inductor);
    }
}

// Reads the first load on the node, the same one setNodeLoad edits. The default values returned
// for a bare node are what setNodeLoad takes as no load.
NodeLoadValues nodeLoadValues(const SupplyDesign& design, std::string_view node) {
    for (const NodeLoad& load : design.circuit.loads) {
        if (load.node == node) {
            return {load.quiescentCurrent, load.harmonicAmplitude, loadFrequency(design, load.name),
                    load.bleeder};
        }
    }
    return {};
}

void setNodeLoad(SupplyDesign& design, std::string_view node, const NodeLoadValues& values) {
    std::vector<NodeLoad>& loads = design.circuit.loads;
    const auto found = std::find_if(loads.begin(), loads.end(),
                                    [&](const NodeLoad& load) { return load.node == node; });
    // The frequency has no part in this. The tests are for exact zero, so a tiny current still
    // makes a load.
    const bool none =
        values.quiescentCurrent == 0.0 && values.harmonicAmplitude == 0.0 && !values.bleeder;
    if (none) {
        if (found != loads.end()) {
            // Done before the load is erased, because its name is the key and found is not valid
            // afterwards.
            design.loadFrequencies.erase(found->name);
            loads.erase(found);
        }
        return;
    }
    NodeLoad* load = nullptr;
    if (found != loads.end()) {
        load = &*found;
    } else {
        NodeLoad added;
        added.name = freeName(takenNames(design.circuit), "LD");
        added.node = std::string(node);
        loads.push_back(added);
        load = &loads.back();
    }
    load->quiescentCurrent = values.quiescentCurrent;
    load->harmonicAmplitude = values.harmonicAmplitude;
    load->bleeder = values.bleeder;
    // The default is stored as no entry, so a frequency typed as 10 Hz and one left alone give
    // equal designs.
    if (values.frequency == kDefaultLoadFrequency) {
        design.loadFrequencies.erase(load->name);
    } else {
        design.loadFrequencies[load->name] = values.frequency;
    }
}

bool hasAnyLoad(const SupplyCircuit& circuit) {
    return std::any_of(circuit.loads.begin(), circuit.loads.end(), [](const NodeLoad& load) {
        return load.quiescentCurrent > 0.0 || load.bleeder.has_value();
    });
}

namespace {

ChainElement element(ElementKind kind, const char* name, const char* node, double value,
                     double resistance = 0.0) {
    return {kind, name, node, value, resistance};
}

NodeLoad load(const char* name, const char* node, double io, double i1) {
    return {name, node, io, i1, {}, {}};
}

}  // namespace

SupplyDesign supplyTemplate(SupplyTemplate which, const DesignState& record,
                            const RectifierModel& rectifier, const HalfWinding& winding) {
    SupplyDesign design;
    design.origin = which;
    design.followsMainWindow = which == SupplyTemplate::MainWindow;
    SupplyCircuit& circuit = design.circuit;
    // Set first for the templates below; MainWindow replaces the whole circuit, this id included.
    circuit.rectifierNode = "K";
    constexpr auto L = ElementKind::SeriesInductor;
    constexpr auto R = ElementKind::SeriesResistor;
    constexpr auto C = ElementKind::ShuntCapacitor;
    switch (which) {
        case SupplyTemplate::MainWindow:
            circuit = seedCircuit(record, rectifier, winding);
            design.labels = {{kSeedOutputNode, "B+1"}};
            break;
        case SupplyTemplate::CapacitorInput5U4GB:
            // A push-pull EL34 pair's supply: 2 x 425 V, the valve's law K = 7.55e-4 A/V^1.5 of
            // the part's first model in the shipped data, as its drop at 250 mA; 40 uF first, a
            // 10 H choke to the output stage's B+1, then the screens' and the driver's R-C nodes.
            circuit.mains = {425.0, 50.0};
            circuit.transformer.halfWinding = {90.0, {}};
            circuit.transformer.ratedRmsCurrent = 0.3;
            circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
            // The two fields are one point on the law, so the current passed to valveLawDrop must
            // be the one stored. With I = K V^1.5, (0.25 / 7.55e-4)^(2/3) is about 47.9 V.
            circuit.rectifier.model.dropCurrent = 0.25;
            circuit.rectifier.model.dropVoltage = valveLawDrop(7.55e-4, 0.25);
            circuit.chain = {
                element(C, "C1", "K", 40e-6, 0.5),   element(L, "L1", "N1", 10.0, 150.0),
                element(C, "C2", "N1", 100e-6, 0.3), element(R, "R1", "N2", 1000.0),
                element(C, "C3", "N2", 47e-6, 0.5),  element(R, "R2", "N3", 10000.0),
                element(C, "C4", "N3", 22e-6, 1.0),
            };
            // The three loads draw 228 mA in total through L1. R1 carries the last two, 28 mA, and
            // drops 28 V; R2 carries 8 mA and drops 80 V.
            circuit.loads = {load("LD1", "N1", 0.2, 0.05), load("LD2", "N2", 0.02, 0.002),
                             load("LD3", "N3", 0.008, 0.0005)};
            // K gets a label because nodeLabel would show its bare id. The others match the
            // automatic count but are fixed, so they do not shift when a node is inserted before
            // them.
            design.labels = {{"K", "B+0"}, {"N1", "B+1"}, {"N2", "B+2"}, {"N3", "B+3"}};
            design.rectifierPart = "5U4GB";
            break;
        case SupplyTemplate::ChokeInputGZ34:
            // A choke input wants the higher winding voltage: 2 x 500 V to a 10 H choke, well
            // above its critical inductance at 180 mA, the output stage's 100 uF, two R-C nodes.
            circuit.mains = {500.0, 50.0};
            circuit.transformer.halfWinding = {100.0, {}};
            circuit.transformer.ratedRmsCurrent = 0.25;
            circuit.rectifier.model.kind = RectifierModelKind::ValveLaw;
            // The law K = 3.96e-3 A/V^1.5 of the part's first model, as its drop at 250 mA.
            circuit.rectifier.model.dropCurrent = 0.25;
            // About 15.9 V by the same law: (0.25 / 3.96e-3)^(2/3).
            circuit.rectifier.model.dropVoltage = valveLawDrop(3.96e-3, 0.25);
            circuit.chain = {
                element(L, "L1", "N1", 10.0, 120.0), element(C, "C1", "N1", 100e-6, 0.3),
                element(R, "R1", "N2", 2200.0),      element(C, "C2", "N2", 47e-6, 0.5),
                element(R, "R2", "N3", 15000.0),     element(C, "C3", "N3", 22e-6, 1.0),
            };
            // 200 mA in total through L1; R1 drops 44 V at 20 mA and R2 75 V at 5 mA.
            circuit.loads = {load("LD1", "N1", 0.18, 0.045), load("LD2", "N2", 0.015, 0.0015),
                             load("LD3", "N3", 0.005, 0.0003)};
            design.labels = {{"N1", "B+1"}, {"N2", "B+2"}, {"N3", "B+3"}};
            // The preset goes by the American designation of the GZ34.
            design.rectifierPart = "5AR4";
            break;
        case SupplyTemplate::SiliconBridge:
            // Four silicon diodes on a plain 300 V secondary: 220 uF, 100 ohm, 220 uF to the
            // output stage, 1 kohm, 100 uF to the preamplifier.
            circuit.mains = {300.0, 50.0};
            circuit.transformer.halfWinding = {20.0, {}};
            circuit.transformer.ratedRmsCurrent = 0.4;
            circuit.rectifier.arrangement = RectifierArrangement::Bridge;
            circuit.rectifier.model.kind = RectifierModelKind::Silicon;
            circuit.chain = {
                element(C, "C1", "K", 220e-6, 0.2),  element(R, "R1", "N1", 100.0),
                element(C, "C2", "N1", 220e-6, 0.2), element(R, "R2", "N2", 1000.0),
                element(C, "C3", "N2", 100e-6, 0.5),
            };
            // 130 mA in total through R1, a drop of 13 V; R2 carries 10 mA and drops 10 V.
            circuit.loads = {load("LD1", "N1", 0.12, 0.03), load("LD2", "N2", 0.01, 0.001)};
            design.labels = {{"K", "B+0"}, {"N1", "B+1"}, {"N2", "B+2"}};
            break;
        // The rectifier's node and the defaults are what is left; with no element in the chain,
        // chainInput gives nullopt.
        case SupplyTemplate::Empty:
            break;
    }
    return design;
}

}  // namespace kivet
