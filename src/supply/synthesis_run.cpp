// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <limits>
#include <tuple>

#include "supply/synthesis_layout.h"
#include "supply/synthesis_search.h"

namespace kivet {
namespace {

// Runs a whole synthesis: validates the targets, searches each layout of the optional sections,
// merges what passed, and has the best simulated. Candidates are ordered by measures first and cut
// to the wanted number; the simulation's verdicts then reorder those that remain. A stop request
// still yields a result, marked as cancelled, with what was found until then.
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

SynthesisResult runSynthesis(const SynthesisTargets& targets, const SynthesisOptions& options,
                             const SimulationBatch& simulate,
                             const SynthesisProgressCallback& progress,
                             const std::stop_token& stop) {
    // Counts of nothing would keep nothing: at least one of each.
    SynthesisOptions used = options;
    used.best = std::max<std::size_t>(used.best, 1);
    used.keepPerRoot = std::max<std::size_t>(used.keepPerRoot, 1);
    used.harmonics = std::max<std::size_t>(used.harmonics, 1);
    SynthesisResult result;
    result.problems = validateTargets(targets);
    if (!result.problems.empty()) {
        return result;
    }
    // Every layout of the optional sections, all kept first, each its own search.
    std::vector<std::size_t> optional;
    for (std::size_t i = 0; i < targets.nodes.size(); ++i) {
        if (targets.nodes[i].optional) {
            optional.push_back(i);
        }
    }
    std::vector<std::pair<SynthesisCandidate, std::uint64_t>> passing;
    double closest = -kInf;
    // Each bit of layout leaves out one optional section. With two of them there are four layouts:
    // 0 keeps both, 1 drops the first, 2 the second, 3 both. The work doubles with each optional
    // section, and the shift needs fewer than 64.
    for (std::uint64_t layout = 0; layout < (1ULL << optional.size()); ++layout) {
        std::vector<std::size_t> sections;
        for (std::size_t i = 0, o = 0; i < targets.nodes.size(); ++i) {
            // o moves on once per optional section, kept or not, so bit and section stay in step.
            // With nodes 0 to 3, optional 1 and 3, and layout 2, node 1 meets a 0 bit and stays,
            // node 3 meets a 1 and goes: sections is {0, 1, 2}.
            if (o < optional.size() && optional[o] == i) {
                if (((layout >> o++) & 1U) != 0) {
                    continue;
                }
            }
            sections.push_back(i);
        }
        LayoutOutcome outcome = searchLayout(withSections(targets, sections), used, progress, stop,
                                             layout, 1ULL << optional.size(), sections);
        result.screened += outcome.screened;
        result.survivors += outcome.survivors;
        result.confirmed += outcome.confirmed;
        result.disagreements += outcome.disagreements;
        result.cancelled = result.cancelled || outcome.cancelled;
        for (auto& p : outcome.passing) {
            // Kept with the candidate, because its simulation must be given the targets of this
            // same layout.
            p.first.sections = sections;
            passing.push_back(std::move(p));
        }
        // What cannot be met is told of the layout that came nearest.
        if (outcome.closest > closest || result.shortfalls.empty()) {
            if (outcome.closest > closest) {
                closest = outcome.closest;
            }
            result.shortfalls = std::move(outcome.shortfalls);
        }
    }
    // Measures compare in the order they are to be minimised; the key settles equal ones, so the
    // order does not depend on chance.
    std::stable_sort(passing.begin(), passing.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.measures, a.second) < std::tie(b.first.measures, b.second);
    });
    if (targets.minimise.size() > 1) {
        std::vector<std::pair<SynthesisCandidate, std::uint64_t>> nondominated;
        // One pass is enough: after the sort, no later candidate can dominate an earlier one. Of
        // (1, 5), (2, 3) and (2, 4), the last falls to (2, 3). Among equal measures the first
        // stays.
        for (auto& p : passing) {
            const bool beaten =
                std::any_of(nondominated.begin(), nondominated.end(), [&](const auto& o) {
                    return dominatesMeasures(o.first.measures, p.first.measures) ||
                           o.first.measures == p.first.measures;
                });
            if (!beaten) {
                nondominated.push_back(std::move(p));
            }
        }
        passing = std::move(nondominated);
    }
    // Cut after the dominated ones are gone, so they take no places.
    if (passing.size() > used.best) {
        passing.resize(used.best);
    }
    for (auto& p : passing) {
        result.candidates.push_back(std::move(p.first));
    }

    // The simulation confirms the best and has the last word on the order.
    if (simulate && !stop.stop_requested() && !result.candidates.empty()) {
        std::vector<SimulationJob> jobs;
        for (const SynthesisCandidate& c : result.candidates) {
            jobs.push_back({withSections(targets, c.sections), c.parts, c.circuit});
        }
        std::size_t finished = 0;
        const auto report = [&] {
            if (progress) {
                SynthesisProgress p;
                p.phase = SynthesisPhase::Simulating;
                p.done = finished;
                p.total = jobs.size();
                p.screened = result.screened;
                progress(p);
            }
        };
        report();
        std::vector<std::optional<ChainNumbers>> runs = simulate(
            jobs,
            [&] {
                // A plain counter without a lock: simulate must not make this call from two
                // threads at once.
                ++finished;
                report();
            },
            stop);
        // Pads a short answer with empty runs, so that each job has its own run at the same index.
        runs.resize(jobs.size());
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            result.candidates[i].simulated =
                judgeSimulation(jobs[i].targets, result.candidates[i], std::move(runs[i]));
        }
        result.cancelled = result.cancelled || stop.stop_requested();
        // Met comes first, then simulated but not met, then not run. The stable sort keeps the
        // order by measures within each group.
        const auto rank = [](const SynthesisCandidate& c) {
            return !c.simulated || !c.simulated->ran ? 2 : (c.simulated->meets ? 0 : 1);
        };
        std::stable_sort(result.candidates.begin(), result.candidates.end(),
                         [&](const SynthesisCandidate& a, const SynthesisCandidate& b) {
                             return rank(a) < rank(b);
                         });
    }
    // Shortfalls explain why nothing passed, which a cancelled search cannot claim to know.
    if (!result.candidates.empty() || result.cancelled) {
        result.shortfalls.clear();
    }
    return result;
}

}  // namespace kivet
