// SPDX-License-Identifier: GPL-3.0-or-later
// A project file's 152 bytes, whatever they are, loaded and run through every calculation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "choke/choke_design.h"
#include "filter/filter_analysis.h"
#include "impedance/output_impedance.h"
#include "impedance/plot_geometry.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The span below has a fixed extent, so building it from fewer bytes would be undefined
    // behaviour. Bytes past that extent are ignored.
    if (size < kivet::kProjectFileSize) {
        return 0;
    }
    const std::span<const std::uint8_t, kivet::kProjectFileSize> image(data,
                                                                       kivet::kProjectFileSize);
    kivet::DesignState state;
    kivet::decodeProject(image, state);
    // Any bit pattern loads, and saves back as the same bytes.
    const kivet::ProjectBytes saved = kivet::encodeProject(state);
    if (!std::equal(saved.begin(), saved.end(), image.begin())) {
        std::abort();
    }

    // The results from here on are dropped: nothing is asserted about the values, only that the
    // calculations return without crashing on any record.
    static_cast<void>(kivet::analyseFilter(state));
    kivet::computeChokeDesign(state);
    static_cast<void>(kivet::chokeDisplayTexts(state));
    // Analysing the filter again after this call runs it on the record as the choke steps leave
    // it, not just as loaded.
    kivet::transferChokeResult(state);
    static_cast<void>(kivet::analyseFilter(state));
    static_cast<void>(
        kivet::buildImpedancePlot(state.resistance, state.inductance, state.capacitance));
    static_cast<void>(
        kivet::outputImpedance(10.0, state.resistance, state.inductance, state.capacitance));
    return 0;
}
