// SPDX-License-Identifier: GPL-3.0-or-later
// The power supply window's chain edits: sections grouped, added, removed and moved as one, the
// chain a valid supply after each, and the templates real designs the estimate solves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/seed_circuit.h"
#include "supply/supply_design.h"

namespace kivet {
namespace {

SupplyDesign fromTemplate(SupplyTemplate which) {
    return supplyTemplate(which, DesignState{}, RectifierModel{}, HalfWinding{});
}

std::vector<SectionKind> kinds(const SupplyDesign& design) {
    std::vector<SectionKind> result;
    for (const ChainSection& section : chainSections(design.circuit)) {
        result.push_back(section.kind);
    }
    return result;
}

std::vector<std::string> names(const SupplyDesign& design) {
    std::vector<std::string> result;
    for (const ChainElement& element : design.circuit.chain) {
        result.push_back(element.name + "@" + element.node);
    }
    return result;
}

using K = SectionKind;

TEST(SupplyDesign, TheChainGroupsIntoSections) {
    const SupplyDesign design = fromTemplate(SupplyTemplate::CapacitorInput5U4GB);
    EXPECT_EQ(kinds(design),
              (std::vector<SectionKind>{K::Capacitor, K::InductorCapacitor, K::ResistorCapacitor,
                                        K::ResistorCapacitor}));
    EXPECT_EQ(chainInput(design.circuit), FilterInput::Capacitor);
    // The seed's chain: its series R alone, then its L-C.
    const SupplyDesign seed = fromTemplate(SupplyTemplate::MainWindow);
    EXPECT_EQ(kinds(seed), (std::vector<SectionKind>{K::Resistor, K::InductorCapacitor}));
    EXPECT_EQ(chainInput(seed.circuit), FilterInput::Choke);
    EXPECT_EQ(chainInput(fromTemplate(SupplyTemplate::Empty).circuit), std::nullopt);
}

// A table of edits from an empty chain; after each the chain is what the builder asked for and
// a supply the netlist can take (valid names, capacitors on the node the chain has reached).
TEST(SupplyDesign, EachEditIsOneActionAndLeavesAValidChain) {
    SupplyDesign design = fromTemplate(SupplyTemplate::Empty);
    struct Step {
        const char* name;
        void (*edit)(SupplyDesign&);
        std::vector<std::string> chain;
    };
    const Step steps[] = {
        {"a capacitor input",
         [](SupplyDesign& d) { setChainInput(d, FilterInput::Capacitor); },
         {"C1@K"}},
        {"an L-C after it",
         [](SupplyDesign& d) { insertSection(d, 1, K::InductorCapacitor); },
         {"C1@K", "L1@N1", "C2@N1"}},
        {"an R-C at the end",
         [](SupplyDesign& d) { insertSection(d, 9, K::ResistorCapacitor); },
         {"C1@K", "L1@N1", "C2@N1", "R1@N2", "C3@N2"}},
        {"a lone C between",
         [](SupplyDesign& d) { insertSection(d, 2, K::Capacitor); },
         {"C1@K", "L1@N1", "C2@N1", "C4@N1", "R1@N2", "C3@N2"}},
        {"the lone C to the end",
         [](SupplyDesign& d) { ASSERT_TRUE(moveSection(d, 2, 1)); },
         {"C1@K", "L1@N1", "C2@N1", "R1@N2", "C3@N2", "C4@N2"}},
        {"the R-C up",
         [](SupplyDesign& d) { ASSERT_TRUE(moveSection(d, 2, -1)); },
         {"C1@K", "R1@N2", "C3@N2", "L1@N1", "C2@N1", "C4@N1"}},
        {"not past the top",
         [](SupplyDesign& d) { EXPECT_FALSE(moveSection(d, 0, -1)); },
         {"C1@K", "R1@N2", "C3@N2", "L1@N1", "C2@N1", "C4@N1"}},
        {"the R-C removed",
         [](SupplyDesign& d) { removeSection(d, 1); },
         {"C1@K", "L1@N1", "C2@N1", "C4@N1"}},
        {"a choke input",
         [](SupplyDesign& d) { setChainInput(d, FilterInput::Choke); },
         {"L1@N1", "C2@N1", "C4@N1"}},
        {"a series R first",
         [](SupplyDesign& d) { insertSection(d, 0, K::Resistor); },
         {"R1@N2", "L1@N1", "C2@N1", "C4@N1"}},
        {"a lone L at the end",
         [](SupplyDesign& d) { insertSection(d, 9, K::Inductor); },
         {"R1@N2", "L1@N1", "C2@N1", "C4@N1", "L2@N3"}},
        {"back to a capacitor input",
         [](SupplyDesign& d) { setChainInput(d, FilterInput::Capacitor); },
         {"C1@K", "R1@N2", "L1@N1", "C2@N1", "C4@N1", "L2@N3"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(design);
        EXPECT_EQ(names(design), step.chain);
        EXPECT_EQ(validateSupply(design.circuit), std::vector<SupplyProblem>{});
    }
}

TEST(SupplyDesign, ARemovedSectionTakesItsNodesLoadsAndName) {
    SupplyDesign design = fromTemplate(SupplyTemplate::ChokeInputGZ34);
    ASSERT_EQ(design.circuit.loads.size(), 3u);
    design.loadFrequencies["LD2"] = 25.0;
    removeSection(design, 1);  // R1-C2 at N2
    EXPECT_EQ(design.circuit.loads.size(), 2u);
    EXPECT_FALSE(design.labels.contains("N2"));
    EXPECT_FALSE(design.loadFrequencies.contains("LD2"));
    EXPECT_EQ(validateSupply(design.circuit), std::vector<SupplyProblem>{});
}

TEST(SupplyDesign, NodesAreNamedByTheBuilderOrCounted) {
    SupplyDesign design = fromTemplate(SupplyTemplate::Empty);
    setChainInput(design, FilterInput::Capacitor);
    insertSection(design, 1, K::Resistor);
    insertSection(design, 2, K::InductorCapacitor);
    insertSection(design, 3, K::ResistorCapacitor);
    // The rectifier's node by its id; a node with neither capacitor nor load by its id; the rest
    // counted.
    EXPECT_EQ(nodeLabel(design, "K"), "K");
    EXPECT_EQ(nodeLabel(design, "N1"), "N1");
    EXPECT_EQ(nodeLabel(design, "N2"), "B+1");
    EXPECT_EQ(nodeLabel(design, "N3"), "B+2");
    design.labels["N3"] = "Драйвер";
    EXPECT_EQ(nodeLabel(design, "N3"), "Драйвер");
    EXPECT_EQ(loadFrequency(design, "none"), kDefaultLoadFrequency);
}

// The templates are real supplies the estimate solves, each of its input; the bridge waits for
// its analysis and says so by its typed problem.
TEST(SupplyDesign, TheTemplatesAreSolvedSupplies) {
    struct Case {
        SupplyTemplate which;
        FilterInput input;
        std::size_t nodes;
    };
    const Case cases[] = {
        {SupplyTemplate::CapacitorInput5U4GB, FilterInput::Capacitor, 4},
        {SupplyTemplate::ChokeInputGZ34, FilterInput::Choke, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(supplyTemplateName(c.which));
        const SupplyAnalysis analysis = analyseSupply(fromTemplate(c.which).circuit);
        ASSERT_TRUE(analysis.problems.empty());
        EXPECT_EQ(analysis.input, c.input);
        EXPECT_EQ(analysis.status, EstimateStatus::Applies);
        ASSERT_EQ(analysis.nodes.size(), c.nodes);
        // Each section lowers the DC and the ripple.
        for (std::size_t i = 2; i < analysis.nodes.size(); ++i) {
            EXPECT_LT(analysis.nodes[i].dcVoltage, analysis.nodes[i - 1].dcVoltage);
            EXPECT_LT(analysis.nodes[i].ripplePeakToPeak, analysis.nodes[i - 1].ripplePeakToPeak);
        }
        // B+1 of an EL34 pair: some 400 to 480 V.
        EXPECT_GT(analysis.nodes[1].dcVoltage, 380.0);
        EXPECT_LT(analysis.nodes[1].dcVoltage, 500.0);
    }
    const SupplyDesign bridge = fromTemplate(SupplyTemplate::SiliconBridge);
    const SupplyAnalysis analysis = analyseSupply(bridge.circuit);
    if (!analysis.problems.empty()) {
        EXPECT_EQ(analysis.problems,
                  (std::vector<SupplyProblem>{{SupplyProblemKind::ArrangementUnsupported, {}}}));
    }
    // The main window's template is its seed circuit, whose figures are the seed analysis' own.
    const DesignState record;
    const SupplyDesign seed = fromTemplate(SupplyTemplate::MainWindow);
    EXPECT_TRUE(seed.followsMainWindow);
    EXPECT_EQ(seed.circuit, seedCircuit(record, RectifierModel{}, HalfWinding{}));
    EXPECT_TRUE(analyseSupply(seed.circuit).seedCircuit);
}

}  // namespace
}  // namespace kivet
