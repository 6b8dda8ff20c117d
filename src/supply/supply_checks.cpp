// SPDX-License-Identifier: GPL-3.0-or-later
#include "supply/supply_checks.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "state/field_text.h"
#include "supply/supply_tolerances.h"

namespace kivet {

// Reads the sample count and the seed from typed text, refusing a value that does not fit instead
// of rounding or clamping it.
std::size_t checkedSampleCount(const std::string& text) {
    const double value = readWholeFieldNumber(text);
    // The range is tested before the cast, because converting a double outside size_t's range is
    // undefined.
    if (!std::isfinite(value) || value < 1.0 || value > double(kMaxSamples) ||
        value != std::floor(value)) {
        return 0;
    }
    return static_cast<std::size_t>(value);
}

std::optional<std::uint64_t> checkedSeed(const std::string& text) {
    std::string_view digits(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!digits.empty() && blank(digits.front())) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && blank(digits.back())) {
        digits.remove_suffix(1);
    }
    std::uint64_t seed = 0;
    // For an unsigned type from_chars takes no sign and reports overflow, so " 42 " gives 42 while
    // "-1", "+1" and 2^64 give nothing; stopping early, as on "1.5", is caught by comparing end.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return seed;
}

}  // namespace kivet
