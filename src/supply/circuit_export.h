// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "supply/spice_run.h"
#include "supply/supply_circuit.h"

namespace kivet {

// The netlist of one run as a file a builder takes to their own simulator: the very cards,
// models, options and transient the engine ran, so that it computes the same points, and what a
// batch run needs to show something. A batch run with no control block simulates and prints only
// what .print asks for (its .save alone keeps vectors for a raw file); so the file ends with a
// .print of every saved vector, at the transient's print step. Nothing in it is a command of the
// shared library's (no bg_run, no control block).
//
// `settledAt` is the time the run in kivet ended at once every node had settled, written as a
// comment: the file itself runs to the run's limit, as its .tran says, so that the steps it takes
// are the ones kivet's run took.
std::vector<std::string> circuitNetlistFile(const SupplyCircuit& circuit,
                                            const SupplyRunRequest& request,
                                            double settledAt = 0.0);

// The lines joined with '\n', the last one ended too.
std::string joinedLines(const std::vector<std::string>& lines);

}  // namespace kivet
