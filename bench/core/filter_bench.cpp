#include <benchmark/benchmark.h>

#include <string>

#include "app/main_inputs.h"
#include "filter/filter_analysis.h"
#include "state/input_field.h"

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

// One activation or deactivation of the main window without the widgets: each of the nine
// inputs is written from the record, read back by its change handler and analysed, and the
// refresh ends with one more analysis, ten in all.
void BM_MainWindowActivationRefresh(benchmark::State& benchState) {
    DesignState design;
    for (auto _ : benchState) {
        for (const auto& field : kMainInputs) {
            const std::string text = inputRefreshText(design, field);
            storeInputText(design, field, text);
            FilterTexts texts = analyseFilter(design);
            benchmark::DoNotOptimize(texts);
        }
        FilterTexts texts = analyseFilter(design);
        benchmark::DoNotOptimize(texts);
        benchmark::DoNotOptimize(design);
    }
}
BENCHMARK(BM_MainWindowActivationRefresh);

}  // namespace
}  // namespace kivet
