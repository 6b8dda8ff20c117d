// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "state/edit_cycle.h"

namespace kivet {
namespace {

// One recompute of the main window: the analysis of the default design with its ten texts.
void BM_AnalyseFilterDefaults(benchmark::State& benchState) {
    DesignState design;
    for (auto _ : benchState) {
        FilterTexts texts = analyseFilter(design);
        benchmark::DoNotOptimize(texts);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(BM_AnalyseFilterDefaults);

// The same analysis without its texts, as a sweep runs it at every point.
void BM_AnalyseFilterNumbersDefaults(benchmark::State& benchState) {
    DesignState design;
    for (auto _ : benchState) {
        FilterAnalysis analysis = analyseFilterNumbers(design);
        benchmark::DoNotOptimize(analysis);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(BM_AnalyseFilterNumbersDefaults);

// One activation or deactivation of the main window without the widgets: each of the nine
// inputs is written from the record, read back by its change handler and analysed, and the
// refresh ends with one more analysis, ten in all.
void BM_MainWindowActivationRefresh(benchmark::State& benchState) {
    DesignState design;
    const WriteFieldText heldAsWritten = [](const InputField&, const std::string& text) {
        return text;
    };
    const std::function<void()> recompute = [&design] {
        FilterTexts texts = analyseFilter(design);
        benchmark::DoNotOptimize(texts);
    };
    for (auto _ : benchState) {
        refreshInputs(design, kMainInputs, heldAsWritten, recompute);
        FilterTexts texts = analyseFilter(design);
        benchmark::DoNotOptimize(texts);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(BM_MainWindowActivationRefresh);

}  // namespace
}  // namespace kivet
