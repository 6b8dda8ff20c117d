// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <stop_token>
#include <utility>
#include <vector>

#include "supply/synthesis_search.h"

namespace kivet {

// The search of one layout of the sections, which runSynthesis runs for each layout of the
// optional ones and merges (synthesis_search.cpp, synthesis_run.cpp).

// What one layout of the sections (the optional ones kept or left out) gives.
struct LayoutOutcome {
    std::uint64_t screened = 0;
    std::uint64_t survivors = 0;
    std::size_t confirmed = 0;
    std::size_t disagreements = 0;
    bool cancelled = false;
    std::vector<std::pair<SynthesisCandidate, std::uint64_t>> passing;  // with their keys
    std::vector<Shortfall> shortfalls;
    double closest = -std::numeric_limits<double>::infinity();
};

LayoutOutcome searchLayout(const SynthesisTargets& targets, const SynthesisOptions& options,
                           const SynthesisProgressCallback& progress, const std::stop_token& stop,
                           std::uint64_t layout, std::uint64_t layouts,
                           const std::vector<std::size_t>& sections);

// The key mixer the candidates' order keys come from.
std::uint64_t synthesisMix(std::uint64_t x);
// Measures `a` no worse than `b` in each and better in one.
bool dominatesMeasures(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace kivet
