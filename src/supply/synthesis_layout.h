// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <stop_token>
#include <utility>
#include <vector>

#include "supply/synthesis_screen.h"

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

// Where a candidate stands in the search, for ties: (0, root) for a root's own checks, (1 +
// unit, leaf) for a unit's candidates. Every worker keeps its own Nearest, and each tie goes to
// the earlier place, so the merge gives the same whichever worker saw what.
using Place = std::pair<std::uint64_t, std::uint64_t>;

// The nearest each check came over every candidate that reached it, and the parts that did.
struct Nearest {
    std::vector<double> headroom;
    std::vector<double> value;
    std::vector<double> bound;
    std::vector<Place> place;
    std::vector<CandidateParts> parts;
    // The candidate closest to meeting everything: the largest of its worst shortfall.
    double closest = -std::numeric_limits<double>::infinity();
    Place closestPlace{};
    Verdicts closestVerdicts;
    CandidateParts closestParts;

    explicit Nearest(std::size_t slots)
        : headroom(slots, -std::numeric_limits<double>::infinity()),
          value(slots, 0.0),
          bound(slots, 0.0),
          place(slots),
          parts(slots) {}

    void note(std::size_t slot, double h, double v, double b, const CandidateParts& p,
              const Place& at) {
        if (h > headroom[slot] ||
            (h == headroom[slot] && h > -std::numeric_limits<double>::infinity() &&
             at < place[slot])) {
            headroom[slot] = h;
            value[slot] = v;
            bound[slot] = b;
            place[slot] = at;
            parts[slot] = p;
        }
    }
    void noteClosest(double worst, const Verdicts& v, const CandidateParts& p, const Place& at) {
        if (worst > closest ||
            (worst == closest && worst > -std::numeric_limits<double>::infinity() &&
             at < closestPlace)) {
            closest = worst;
            closestPlace = at;
            closestVerdicts = v;
            closestParts = p;
        }
    }
    // Per node, the prefix nearest its voltage window, and the side it missed by: where the
    // prune leaves no candidate whole, this says what cannot be met together.
    struct Window {
        double worst = -std::numeric_limits<double>::infinity();
        std::size_t slot = 0;
        double value = 0.0;
        double bound = 0.0;
        Place place{};
        CandidateParts parts;
    };
    std::vector<Window> windows;

    void noteWindow(std::size_t node, const Window& w) {
        if (windows.size() <= node) {
            windows.resize(node + 1);
        }
        Window& mine = windows[node];
        if (w.worst > mine.worst ||
            (w.worst == mine.worst && w.worst > -std::numeric_limits<double>::infinity() &&
             w.place < mine.place)) {
            mine = w;
        }
    }

    void merge(const Nearest& other) {
        for (std::size_t s = 0; s < headroom.size(); ++s) {
            note(s, other.headroom[s], other.value[s], other.bound[s], other.parts[s],
                 other.place[s]);
        }
        noteClosest(other.closest, other.closestVerdicts, other.closestParts, other.closestPlace);
        for (std::size_t node = 0; node < other.windows.size(); ++node) {
            noteWindow(node, other.windows[node]);
        }
    }
};

// The key mixer the candidates' order keys come from.
std::uint64_t synthesisMix(std::uint64_t x);
// Measures `a` no worse than `b` in each and better in one.
bool dominatesMeasures(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace kivet
