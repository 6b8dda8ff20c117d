// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "../../tests/core/synthesis_test_targets.h"
#include "supply/synthesis_search.h"

namespace kivet {

// The targets the synthesis benchmarks search: a 2 x 350 V, 33 uF - 1 k - 47 uF - 4.7 k - 22 uF
// chain's analysis, its voltages within 3 % and its ripples with 30 % to spare.
inline SynthesisTargets knownChainTargets(SynthesisBand band = SynthesisBand::Nominal) {
    SynthesisTargets targets = threeNodeTargets();
    targets.band = band;
    CandidateParts known;
    known.transformer = "T350";
    known.halfWindingVoltage = 350.0;
    known.windingResistance = 60.0;
    known.capacitance = {33e-6, 47e-6, 22e-6};
    known.series = {
        {}, {false, 1000.0, 0.0, std::nullopt, {}}, {false, 4700.0, 0.0, std::nullopt, {}}};
    const SynthesisCandidate analysed = confirmByAnalysis(targets, known);
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        targets.nodes[i].voltage = analysed.numbers[0].dc[i];
        targets.nodes[i].tolerance = 0.03 * analysed.numbers[0].dc[i];
        targets.nodes[i].ripple = 1.3 * analysed.numbers[0].peakToPeak[i];
    }
    return targets;
}

}  // namespace kivet
