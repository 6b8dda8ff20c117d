// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_tolerances.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace kivet {
namespace {

// Draws random variants of a supply circuit, analyses them on several threads and turns the
// per-sample numbers into counts, a yield and histograms. runMonteCarlo checks the inputs, sizes
// the per-sample vectors and then starts workers that take indices from one shared atomic counter.
// runSample writes only the slots of its own index, so those writes need no lock; the mutex covers
// just the done count and the progress call. completeMonteCarlo reads the slots once the threads
// have been joined. A sample's values follow from the seed and its index, so thread timing cannot
// change them.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// splitmix64's output function: a bijection of 64 bits that spreads any change of its input
// over all of its output.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31U);
}

// A sample's own stream: splitmix64 started from a state that mixes the seed and the index,
// so that no two samples' streams are shifted copies of each other in practice.
class SampleStream {
public:
    // mix(0) is 0, so without the added constant seed 0 and index 0 would start from state 0. The
    // inner mix scatters neighbouring indices before the xor; a plain xor would give seed 1, index
    // 0 the same stream as seed 0, index 1.
    SampleStream(std::uint64_t seed, std::size_t index)
        : state_(mix(seed ^ mix(static_cast<std::uint64_t>(index) + 0x632be59bd9b4e019ULL))) {}

    // Uniform in [0, 1), 53 bits.
    double uniform() {
        // The step is odd, so the state passes through all 2^64 values before it repeats.
        state_ += 0x9e3779b97f4a7c15ULL;
        // The shift keeps the top 53 bits, as many as a double's significand holds, so the
        // conversion is exact and the largest result is 1 - 2^-53, never 1.
        return static_cast<double>(mix(state_) >> 11U) * 0x1.0p-53;
    }

private:
    std::uint64_t state_;
};

// The factor a draw u in [0, 1) makes of a tolerance: exactly 1 for a zero one.
double factor(const Tolerance& t, double u) {
    // With minus 20 and plus 10, u = 0 gives 0.8, u = 0.5 gives 1 + (15 - 20) / 100 = 0.95, and u
    // near 1 approaches 1.1.
    return 1.0 + (u * (t.minus + t.plus) - t.minus) / 100.0;
}

// Adds at most one problem per tolerance: the range is tested first, and the 100 % case is looked
// at only when both sides are in range.
void checkTolerance(const Tolerance& t, const std::string& field,
                    std::vector<MonteCarloProblem>& problems) {
    const auto inRange = [](double side) {
        return std::isfinite(side) && side >= 0.0 && side <= 100.0;
    };
    if (!inRange(t.minus) || !inRange(t.plus)) {
        problems.push_back({MonteCarloProblemKind::ToleranceRange, field});
    } else if (t.minus == 100.0) {
        // With minus at 100, a draw of u = 0 makes factor() return 1 - 100 / 100 = 0. A plus side
        // of 100 is accepted, as it only doubles the value at most.
        problems.push_back({MonteCarloProblemKind::MinusReachesZero, field});
    }
}

// The pointer leads into the circuit's own chain, so it holds only while that chain is neither
// changed nor destroyed. With duplicate names the first element is found.
const ChainElement* findElement(const SupplyCircuit& circuit, const std::string& name) {
    const auto found = std::find_if(circuit.chain.begin(), circuit.chain.end(),
                                    [&](const ChainElement& e) { return e.name == name; });
    return found == circuit.chain.end() ? nullptr : &*found;
}

bool solvedAnalysis(const SupplyAnalysis& analysis) {
    return analysis.problems.empty() && analysis.status != EstimateStatus::CapacitorInputUnsolved &&
           analysis.status != EstimateStatus::NoFilterInput && !analysis.nodes.empty();
}

// What the workers share: the inputs, read only, and the result's per-sample slots, each
// written by the one worker that takes its sample.
struct Shared {
    // These references and the progress pointer lead to runMonteCarlo's arguments and its local
    // result, so no worker may outlive that call.
    const SupplyCircuit& circuit;
    const ToleranceTable& table;
    const MonteCarloOptions& options;
    std::vector<std::optional<double>> ratings;  // per stress of the result
    std::vector<std::optional<double>> targets;  // per node
    MonteCarloResult& result;
    // Bytes rather than vector<bool>: packed bits would put neighbouring samples in one word, and
    // workers writing them at the same time would race.
    std::vector<unsigned char> meets;
    const MonteCarloProgress* progress = nullptr;
    // Runs past the total, because each worker that finds no work left has still added one: 10
    // samples and 4 workers leave it at 14 when nothing is stopped.
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::size_t done = 0;
};

void runSample(Shared& shared, std::size_t index) {
    MonteCarloResult& result = shared.result;
    const SupplyAnalysis analysis =
        analyseSupply(sampleCircuit(shared.circuit, shared.table, shared.options.seed, index),
                      shared.options.analysis);
    // The node count is compared because the loop below indexes both lists with one n. A failed
    // sample returns with its NaN values and its meets flag of 0 as they were preset, so it lowers
    // the yield and stays out of the histograms.
    if (!solvedAnalysis(analysis) || analysis.nodes.size() != result.nodes.size()) {
        result.outcomes[index] = SampleOutcome::Failed;
        return;
    }
    bool meets = true;
    for (std::size_t n = 0; n < result.nodes.size(); ++n) {
        const NodeAnalysis& node = analysis.nodes[n];
        result.nodes[n].dcVoltage[index] = node.dcVoltage;
        result.nodes[n].rippleRms[index] = node.rippleRms;
        // Only Exceeded fails a sample. Once meets is false the later judgements are skipped, but
        // the values are still stored.
        meets = meets && judgeTarget(node.dcVoltage, shared.targets[n]) != LimitVerdict::Exceeded;
    }
    // The sampled circuit has the nominal one's parts, so its stresses come in the same order.
    const std::vector<StressValue> stresses = listStresses(analysis.stresses);
    double worst = kNaN;
    for (std::size_t s = 0; s < result.stresses.size(); ++s) {
        StressSamples& line = result.stresses[s];
        // A stress without its counterpart at the same position keeps the preset NaN, which
        // histogram() leaves out.
        if (s >= stresses.size() || !(stresses[s].key == line.key)) {
            continue;
        }
        const double value = stresses[s].value;
        line.values[index] = value;
        if (const std::optional<double>& rating = shared.ratings[s]) {
            meets = meets && judgeStress(value, rating) != LimitVerdict::Exceeded;
            const double use = value / *rating;
            // NaN here means no rated stress has been seen yet. std::max(NaN, use) would return
            // the NaN, so the first ratio has to replace it. A value of 45 against a rating of 60
            // gives 0.75.
            worst = std::isnan(worst) ? use : std::max(worst, use);
        }
    }
    result.worstUtilisation[index] = worst;
    result.outcomes[index] = SampleOutcome::Computed;
    shared.meets[index] = meets ? 1 : 0;
}

// A stop is looked at only between samples: one already taken is completed and counted. The
// samples run are therefore an unbroken series from index 0, and NotRun can only fill the tail.
void work(Shared& shared, const std::stop_token& stop) {
    const std::size_t total = shared.result.requested;
    while (!stop.stop_requested()) {
        const std::size_t index = shared.next.fetch_add(1);
        if (index >= total) {
            break;
        }
        runSample(shared, index);
        // Under the lock the count and its report go together: a stop the report asks for is
        // seen by every worker before it takes another sample.
        const std::lock_guard lock(shared.mutex);
        ++shared.done;
        if (shared.progress != nullptr && *shared.progress) {
            (*shared.progress)(shared.done, total);
        }
    }
}

}  // namespace

Tolerance elementTolerance(const ToleranceTable& table, const ChainElement& element) {
    // An override wins before the kind is looked at, so a capacitor with an override ignores its
    // entry in capacitorTypes.
    if (const auto found = table.overrides.find(element.name); found != table.overrides.end()) {
        return found->second;
    }
    switch (element.kind) {
        case ElementKind::ShuntCapacitor: {
            const auto type = table.capacitorTypes.find(element.name);
            return type != table.capacitorTypes.end() && type->second == CapacitorType::Film
                       ? table.defaults.film
                       : table.defaults.electrolytic;
        }
        case ElementKind::SeriesInductor:
            return table.defaults.choke;
        case ElementKind::SeriesResistor:
            return table.defaults.resistor;
    }
    // Reached only by a kind outside the listed ones; the zero tolerance leaves such an element at
    // its nominal value.
    return {};
}

Histogram histogram(const std::vector<double>& values, std::size_t bins) {
    Histogram h;
    // At least one bin is made even for bins = 0, otherwise size() - 1 below would wrap round.
    h.counts.assign(std::max<std::size_t>(bins, 1), 0);
    bool any = false;
    for (const double v : values) {
        if (std::isfinite(v)) {
            // The first finite value sets both ends; comparing with the initial 0 would stretch
            // the range down or up to zero. With no finite value both ends stay 0 and every count
            // is 0.
            h.lowest = any ? std::min(h.lowest, v) : v;
            h.highest = any ? std::max(h.highest, v) : v;
            any = true;
        }
    }
    const double width = h.highest - h.lowest;
    const std::size_t last = h.counts.size() - 1;
    for (const double v : values) {
        if (!std::isfinite(v)) {
            continue;
        }
        std::size_t bin = 0;
        if (width > 0.0) {
            const double at = (v - h.lowest) / width * static_cast<double>(h.counts.size());
            // The highest value lands exactly on the bin count and is moved into the last bin:
            // over 0 to 10 with 5 bins, 4 gives bin 2, while 10 gives 5 and is clamped to 4.
            bin = std::min(last, static_cast<std::size_t>(at));
        }
        ++h.counts[bin];
    }
    return h;
}

// Collects all the problems instead of stopping at the first, so that each entry can be marked at
// once. A name not in the chain but present in both maps is listed twice.
std::vector<MonteCarloProblem> checkMonteCarlo(const SupplyCircuit& circuit,
                                               const ToleranceTable& table,
                                               const MonteCarloOptions& options) {
    std::vector<MonteCarloProblem> problems;
    if (options.samples < 1 || options.samples > kMaxSamples) {
        problems.push_back({MonteCarloProblemKind::SampleCount, {}});
    }
    if (options.bins < 1 || options.bins > kMaxBins) {
        problems.push_back({MonteCarloProblemKind::BinCount, {}});
    }
    const ToleranceDefaults& d = table.defaults;
    checkTolerance(d.electrolytic, "electrolytic", problems);
    checkTolerance(d.film, "film", problems);
    checkTolerance(d.resistor, "resistor", problems);
    checkTolerance(d.choke, "choke", problems);
    checkTolerance(d.mains, "mains", problems);
    for (const auto& [name, tolerance] : table.overrides) {
        if (findElement(circuit, name) == nullptr) {
            problems.push_back({MonteCarloProblemKind::UnknownElement, name});
        } else {
            checkTolerance(tolerance, name, problems);
        }
    }
    for (const auto& [name, type] : table.capacitorTypes) {
        const ChainElement* element = findElement(circuit, name);
        if (element == nullptr) {
            problems.push_back({MonteCarloProblemKind::UnknownElement, name});
        } else if (element->kind != ElementKind::ShuntCapacitor) {
            problems.push_back({MonteCarloProblemKind::NotACapacitor, name});
        }
    }
    if (!validateSupply(circuit).empty()) {
        problems.push_back({MonteCarloProblemKind::CircuitProblems, {}});
    }
    return problems;
}

SupplyCircuit sampleCircuit(const SupplyCircuit& circuit, const ToleranceTable& table,
                            std::uint64_t seed, std::size_t index) {
    SampleStream stream(seed, index);
    SupplyCircuit sample = circuit;
    // One draw for the mains and one per element, in chain order, whatever the tolerances: a
    // sample's values then stay the same when another part's tolerance is edited.
    sample.mains.halfWindingVoltage *= factor(table.defaults.mains, stream.uniform());
    // Draw 1 belongs to the mains and draw k + 1 to the k-th element, so inserting or moving an
    // element changes the values drawn for those after it.
    for (ChainElement& element : sample.chain) {
        element.value *= factor(elementTolerance(table, element), stream.uniform());
    }
    return sample;
}

// Expects outcomes and meets to hold `requested` entries and the computed and failed counts to be
// zero on entry, since it adds to them.
void completeMonteCarlo(MonteCarloResult& result, const std::vector<unsigned char>& meets,
                        std::size_t bins) {
    const std::size_t total = result.requested;
    result.meetsLimits.assign(total, false);
    std::size_t meeting = 0;
    for (std::size_t i = 0; i < total; ++i) {
        result.computed += result.outcomes[i] == SampleOutcome::Computed ? 1 : 0;
        result.failed += result.outcomes[i] == SampleOutcome::Failed ? 1 : 0;
        result.meetsLimits[i] = meets[i] != 0;
        // Summed as a number, so each entry must be exactly 0 or 1.
        meeting += meets[i];
    }
    const std::size_t run = result.computed + result.failed;
    result.cancelled = run < total;
    // If 1000 samples were requested and the run stopped after 380 computed and 20 failed, with
    // 300 meeting the limits, the yield is 300 / 400 = 0.75.
    result.yield = run == 0 ? kNaN : static_cast<double>(meeting) / static_cast<double>(run);
    for (NodeSamples& node : result.nodes) {
        node.dcHistogram = histogram(node.dcVoltage, bins);
        node.rippleHistogram = histogram(node.rippleRms, bins);
    }
    for (StressSamples& line : result.stresses) {
        line.histogram = histogram(line.values, bins);
    }
    result.utilisationHistogram = histogram(result.worstUtilisation, bins);
}

MonteCarloResult runMonteCarlo(const SupplyCircuit& circuit, const ToleranceTable& table,
                               const SupplyLimits& limits, const MonteCarloOptions& options,
                               const MonteCarloProgress& progress, const std::stop_token& stop) {
    MonteCarloResult result;
    result.problems = checkMonteCarlo(circuit, table, options);
    // Returning here also guarantees at least one sample below, so the worker count cannot be
    // clamped to zero.
    if (!result.problems.empty()) {
        return result;
    }
    const std::size_t total = options.samples;
    result.requested = total;
    result.outcomes.assign(total, SampleOutcome::NotRun);
    result.worstUtilisation.assign(total, kNaN);

    // The stresses to follow are the nominal circuit's; where it does not start, those of the
    // first sample that does, taken by index so that no worker's timing chooses them.
    SupplyAnalysis nominal = analyseSupply(circuit, options.analysis);
    for (std::size_t i = 0; !solvedAnalysis(nominal) && i < total; ++i) {
        nominal = analyseSupply(sampleCircuit(circuit, table, options.seed, i), options.analysis);
    }
    Shared shared{circuit, table, options, {}, {}, result, {}, &progress, {}, {}, 0};
    // All nodes and stresses are added before any thread starts, as a push_back during the run
    // could move the vectors that workers are writing to. Targets and ratings are pushed in step
    // with them and share their indices.
    for (const std::string& name : chainNodes(circuit)) {
        NodeSamples node;
        node.node = name;
        node.dcVoltage.assign(total, kNaN);
        node.rippleRms.assign(total, kNaN);
        result.nodes.push_back(std::move(node));
        shared.targets.push_back(targetOf(limits, name));
    }
    for (const StressValue& s : listStresses(nominal.stresses)) {
        StressSamples line;
        line.key = s.key;
        line.rating = ratingOf(limits, s.key);
        line.values.assign(total, kNaN);
        shared.ratings.push_back(line.rating);
        result.stresses.push_back(std::move(line));
    }
    shared.meets.assign(total, 0);

    unsigned workers = options.workers;
    if (workers == 0) {
        // hardware_concurrency() may return 0 when the number is not known.
        workers = std::max(1U, std::thread::hardware_concurrency());
    }
    workers = static_cast<unsigned>(std::min<std::size_t>(workers, total));
    {
        // Leaving this block joins the threads, which must happen before the slots are read below.
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (unsigned w = 0; w < workers; ++w) {
            // The lambda takes no token from its jthread, so the stop request made by the
            // jthread's destructor does not reach work(); only the caller's token ends a run
            // early.
            threads.emplace_back([&shared, stop] { work(shared, stop); });
        }
    }

    completeMonteCarlo(result, shared.meets, options.bins);
    return result;
}

}  // namespace kivet
