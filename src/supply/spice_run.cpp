// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/spice_run.h"

#include <charconv>
#include <system_error>

namespace kivet {

// Supplies the text that opens a netlist, chosen by the kind of run, and the text of the numbers
// written into it.
std::string netlistTitle(SupplyRunKind kind) {
    switch (kind) {
        case SupplyRunKind::Quiescent:
            return "* kivet supply, quiescent load";
        case SupplyRunKind::Harmonic:
            return "* kivet supply, quiescent load with a harmonic";
        case SupplyRunKind::NoLoad:
            break;
    }
    return "* kivet supply, no load";
}

std::string spiceNumber(double value) {
    // The longest shortest form, such as -2.2250738585072014e-308, has 24 characters, so a double
    // fits.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) {
        return {};
    }
    return std::string(buffer, end);
}

}  // namespace kivet
