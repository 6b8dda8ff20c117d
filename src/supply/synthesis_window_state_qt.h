// SPDX-License-Identifier: GPL-3.0-or-later
// What the synthesis window keeps of its search, shared by its two source files alone.
#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>

#include "supply/synthesis_parts_qt.h"
#include "supply/synthesis_search.h"
#include "supply/synthesis_texts_qt.h"
#include "supply/synthesis_window_qt.h"

namespace kivet {

struct SynthesisWindow::State {
    OfferedParts offered;
    // The search under way: the entries and targets it searches.
    std::optional<SynthesisEntries> searchedEntries;
    std::optional<SynthesisTargets> searched;
    // The candidates shown: the last search's, run now or kept by the design.
    std::optional<SynthesisFound> found;
    // The worker's latest progress, taken by the window when its queued call arrives.
    std::mutex progressMutex;
    std::optional<SynthesisProgress> progress;
    std::atomic<bool> progressPosted{false};
};

}  // namespace kivet
