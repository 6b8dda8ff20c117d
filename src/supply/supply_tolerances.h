// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "supply/circuit_analysis.h"
#include "supply/supply_limits.h"

namespace kivet {

// The supply with its parts anywhere within their tolerances: N samples through the analysis,
// each its own circuit, on every core. Sample i's values come from a stream of its own, derived
// from the seed and i alone, so a run gives the same numbers bit for bit whatever the number of
// workers and whichever worker takes which sample.
//
// Distribution: each value is drawn uniformly between its nominal times (1 - minus %) and times
// (1 + plus %), the mains' half-winding voltage the same way; a zero tolerance leaves the value
// exactly nominal. A part's tolerance bounds it, and a uniform draw is the widest spread within
// those bounds, so the yield it gives errs on the safe side. Only the element values (C, L, R)
// and the mains vary; DC resistances and ESRs stay at their nominal values.

struct Tolerance {
    double minus = 0.0;  // per cent below nominal
    double plus = 0.0;   // per cent above nominal
    bool operator==(const Tolerance&) const = default;
};

enum class CapacitorType { Electrolytic, Film };

struct ToleranceDefaults {
    Tolerance electrolytic{20.0, 20.0};
    Tolerance film{5.0, 5.0};
    Tolerance resistor{5.0, 5.0};
    Tolerance choke{10.0, 10.0};
    Tolerance mains{10.0, 10.0};  // the usual mains band
};

struct ToleranceTable {
    ToleranceDefaults defaults;
    // By capacitor name; a capacitor not named is electrolytic.
    std::map<std::string, CapacitorType> capacitorTypes;
    // By element name: the element's own tolerance in place of its kind's.
    std::map<std::string, Tolerance> overrides;
};

// The tolerance an element is drawn with.
Tolerance elementTolerance(const ToleranceTable& table, const ChainElement& element);

inline constexpr std::size_t kMaxSamples = 1'000'000;
inline constexpr std::size_t kMaxBins = 10'000;

struct MonteCarloOptions {
    std::size_t samples = 1000;  // 1 ... kMaxSamples
    std::uint64_t seed = 1;
    unsigned workers = 0;   // 0: one per hardware thread
    std::size_t bins = 20;  // of each histogram, 1 ... kMaxBins
    AnalysisOptions analysis;
};

enum class MonteCarloProblemKind {
    SampleCount,       // samples outside 1 ... kMaxSamples
    BinCount,          // bins outside 1 ... kMaxBins
    ToleranceRange,    // field: a side not finite or outside 0 ... 100 %
    MinusReachesZero,  // field: a minus side of 100 %, which would take the value to zero
    UnknownElement,    // field: an override or a capacitor type for an element not in the chain
    NotACapacitor,     // field: a capacitor type for an element that is no capacitor
    CircuitProblems,   // the nominal circuit itself is not valid
};

struct MonteCarloProblem {
    MonteCarloProblemKind kind;
    // The element's name, or the default's: "electrolytic", "film", "resistor", "choke",
    // "mains"; empty for the run's own fields.
    std::string field;
    bool operator==(const MonteCarloProblem&) const = default;
};

enum class SampleOutcome {
    NotRun,  // the run was cancelled before it
    Computed,
    Failed,  // the sampled circuit had problems or no solution
};

struct Histogram {
    double lowest = 0.0;
    double highest = 0.0;
    std::vector<std::size_t> counts;  // equal bins from lowest to highest, the last one closed
};

// The counts of the values in `bins` equal bins between their lowest and highest (all in the
// first bin when they are all equal); non-finite values are left out.
Histogram histogram(const std::vector<double>& values, std::size_t bins);

struct NodeSamples {
    std::string node;
    std::vector<double> dcVoltage;  // V per sample; NaN where the sample was not computed
    std::vector<double> rippleRms;  // V per sample
    Histogram dcHistogram;
    Histogram rippleHistogram;
};

// One stress over the samples; the stresses are those of the nominal analysis (of the first
// sample that computes, where the nominal circuit does not start).
struct StressSamples {
    StressKey key;
    std::optional<double> rating;
    std::vector<double> values;  // per sample; NaN where not computed
    Histogram histogram;
};

struct MonteCarloResult {
    std::vector<MonteCarloProblem> problems;  // when not empty nothing was run
    bool cancelled = false;
    std::size_t requested = 0;
    std::size_t computed = 0;
    std::size_t failed = 0;
    std::vector<SampleOutcome> outcomes;  // per sample
    // Per sample: it computed and met every rating and every target given.
    std::vector<bool> meetsLimits;
    // The share of the samples run (computed or failed) that meet every limit; a failed sample
    // meets none. NaN when none ran.
    double yield = 0.0;
    std::vector<NodeSamples> nodes;       // in chainNodes order
    std::vector<StressSamples> stresses;  // in listStresses order
    // Per sample, the highest of each rated stress over its rating (1 is at the rating); NaN
    // where not computed or nothing is rated.
    std::vector<double> worstUtilisation;
    Histogram utilisationHistogram;
};

// Validates the table and the options, as the window shows it where it was typed.
std::vector<MonteCarloProblem> checkMonteCarlo(const SupplyCircuit& circuit,
                                               const ToleranceTable& table,
                                               const MonteCarloOptions& options);

// The circuit of sample `index`: what each worker analyses, here for tests and for a sample
// the builder wants to look at whole.
SupplyCircuit sampleCircuit(const SupplyCircuit& circuit, const ToleranceTable& table,
                            std::uint64_t seed, std::size_t index);

// Called as each sample finishes, with the samples done so far and the total: from the worker
// that finished it, one call at a time, `done` rising by one each call. It must be quick; a
// window posts it on to its own thread. A stop it requests is seen before any worker starts
// another sample.
using MonteCarloProgress = std::function<void(std::size_t done, std::size_t total)>;

// The counts, the yield and the histograms of a result whose per-sample slots are filled, with
// `meets` (per sample, 1 where it met every limit); the analysis and the simulated runs
// (supply/simulated_supply.h) both end here.
void completeMonteCarlo(MonteCarloResult& result, const std::vector<unsigned char>& meets,
                        std::size_t bins);

MonteCarloResult runMonteCarlo(const SupplyCircuit& circuit, const ToleranceTable& table,
                               const SupplyLimits& limits, const MonteCarloOptions& options,
                               const MonteCarloProgress& progress = {},
                               const std::stop_token& stop = {});

}  // namespace kivet
