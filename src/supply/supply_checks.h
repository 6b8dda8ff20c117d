// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kivet {

// What the builder asks of a supply beyond its parts: the hum at the speaker, the nodes' lowest
// voltages at low mains and the tolerance runs. Every entry is kept as typed, so that a text that
// is no number stays in the design (and the file) until it is mended; the panels read them.
struct SupplyChecks {
    std::string ratedPower;     // W of the amplifier
    std::string loadImpedance;  // ohm of the speaker it is rated into
    // dB by node id: the ripple rejection of the stage the node feeds; a node without an entry
    // (or with an empty one) feeds no stage counted.
    std::map<std::string, std::string> rejections;
    // V by node id: the lowest voltage the node's stage may be fed at, judged at -10 % and -15 %.
    std::map<std::string, std::string> nodeTargets;
    // ± per cent of electrolytic capacitors, film capacitors, resistors, chokes and the mains.
    std::array<std::string, 5> tolerances{"20", "5", "5", "10", "10"};
    std::string samples = "1000";
    std::string seed = "1";
    // s: the rectifier's warm-up (empty: the preset's, where its source gives one), the
    // amplifier's own until its stages draw current, and how long the supply is off before a hot
    // re-start.
    std::string rectifierWarmup;
    std::string amplifierWarmup = "15";
    std::string offTime = "3";

    bool operator==(const SupplyChecks&) const = default;
};

// The number of samples a text gives: a whole number from 1 to the tolerance runs' limit, or 0
// (which the runs' checks refuse) for anything else.
std::size_t checkedSampleCount(const std::string& text);
// The seed a text gives: a whole number that is not negative, blanks around it aside.
std::optional<std::uint64_t> checkedSeed(const std::string& text);

// The tolerances' entries in SupplyChecks::tolerances order.
enum class ToleranceEntry : std::size_t { Electrolytic, Film, Resistor, Choke, Mains };

}  // namespace kivet
