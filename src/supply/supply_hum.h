// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"

namespace kivet {

// The hum a supply puts at the speaker: each node's ripple, as much of it as the stage the node
// feeds lets through to the output, harmonics and nodes added by power (they are of different
// frequencies, or of the same one through different paths whose phases the builder does not
// give, so power is the honest sum).

// A node and how much the stage it feeds rejects supply ripple on the way to the output: the
// ripple at the node over the hum it makes at the output, in dB. Negative where the stage
// amplifies it (a preamplifier whose ripple the later stages carry up).
struct HumStage {
    std::string node;
    double rejection = 0.0;  // dB
};

struct HumInputs {
    std::vector<HumStage> stages;
    double ratedPower = 0.0;     // W the amplifier is rated for
    double loadImpedance = 0.0;  // ohm of the speaker it is rated into
};

enum class HumProblemKind {
    AnalysisFailed,  // the analysis has problems or no solution: no ripple to take
    Rejection,       // node: the rejection is not finite
    UnknownNode,     // node: not a node of the chain
    DuplicateNode,   // node: given twice
    RatedPower,      // not finite and positive
    LoadImpedance,   // not finite and positive
};

struct HumProblem {
    HumProblemKind kind;
    std::string node;  // empty for the amplifier's fields and the analysis
    bool operator==(const HumProblem&) const = default;
};

struct NodeHum {
    std::string node;
    double rejection = 0.0;                 // dB
    std::vector<double> harmonicsRms;       // V RMS at the output of 2f, 4f, ...
    double voltageRms = 0.0;                // V RMS at the output, by power over the harmonics
    double millivoltsRms = 0.0;             // the same in mV
    std::optional<double> relativeToRated;  // dB: 20 log10(V / sqrt(P R)), negative below it
};

struct HumResult {
    std::vector<HumProblem> problems;
    // The stages without a problem, in the order given; a stage with one is left out and the
    // others still computed.
    std::vector<NodeHum> nodes;
    double totalRms = 0.0;  // V RMS, by power over the nodes
    double totalMillivoltsRms = 0.0;
    std::optional<double> totalRelativeToRated;  // dB, when power and impedance are valid
    // Index into nodes of the largest share; empty when there is no node.
    std::optional<std::size_t> dominant;
};

HumResult humAtSpeaker(const SupplyAnalysis& analysis, const HumInputs& inputs);

}  // namespace kivet
