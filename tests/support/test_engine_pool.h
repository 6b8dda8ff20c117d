// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "supply/engine_pool.h"

namespace kivet::test {

// A pool of the build's worker program, or of the test-only one that fails the jobs `faults`
// names ("crash:3", "hang:0"...). The test target defines both programs' paths.
inline EnginePoolOptions poolOptions(unsigned workers, const std::string& faults = {}) {
    EnginePoolOptions options;
    options.workers = workers;
    options.program = faults.empty() ? KIVET_ENGINE_WORKER : KIVET_ENGINE_FAULT_WORKER;
    if (!faults.empty()) {
        options.environment = {"KIVET_ENGINE_WORKER_FAULT=" + faults};
    }
    return options;
}

}  // namespace kivet::test
