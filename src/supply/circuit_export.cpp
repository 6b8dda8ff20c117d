// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/circuit_export.h"

#include "supply/circuit_netlist.h"

namespace kivet {

// Renders the netlist of a run and rearranges its lines for a batch simulator: the title stays
// first, comment lines follow it, then come the cards, and a .print built from the netlist's own
// saves goes in just ahead of the closing .end. The settling time is noted only when it is
// positive.
std::vector<std::string> circuitNetlistFile(const SupplyCircuit& circuit,
                                            const SupplyRunRequest& request, double settledAt) {
    const CircuitNetlist netlist = buildCircuitNetlist(circuit, request);
    std::vector<std::string> rendered = renderNetlist(netlist);
    std::vector<std::string> lines;
    lines.reserve(rendered.size() + 8);
    // The first line of a SPICE file is its title, whatever it holds.
    lines.push_back(std::move(rendered.front()));
    lines.emplace_back("* Written by kivet: the netlist of one run, from switch-on (uic).");
    std::string nodes = "* Nodes of the chain:";
    for (const std::string& node : chainNodes(circuit)) {
        nodes += " " + saveText(nodeVoltage(node));
    }
    lines.push_back(std::move(nodes));
    if (settledAt > 0.0) {
        lines.push_back("* kivet ended this run at " + spiceNumber(settledAt) +
                        " s, when every node had settled.");
    }
    // The title and the closing .end are moved separately, so of six rendered lines this copies
    // indices 1 to 4. The .end must stay behind .print, because SPICE ends the deck there.
    for (std::size_t i = 1; i + 1 < rendered.size(); ++i) {
        lines.push_back(std::move(rendered[i]));
    }
    std::string print = ".print tran";
    for (const SavedVector& vector : netlist.saves) {
        print += " " + saveText(vector);
    }
    lines.push_back(std::move(print));
    lines.push_back(std::move(rendered.back()));  // .end
    return lines;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace kivet
