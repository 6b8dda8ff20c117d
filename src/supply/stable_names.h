// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace kivet {

// The stable names the project file gives an enum's values, from one table per enum: a name
// once written never changes, and a name the table lacks reads as nothing.
template <typename Enum, std::size_t N>
const char* nameOf(const std::array<std::pair<Enum, const char*>, N>& table, Enum value) {
    for (const auto& [entry, name] : table) {
        if (entry == value) {
            return name;
        }
    }
    return nullptr;
}

template <typename Enum, std::size_t N>
std::optional<Enum> byName(const std::array<std::pair<Enum, const char*>, N>& table,
                           std::string_view name) {
    for (const auto& [entry, entryName] : table) {
        if (name == entryName) {
            return entry;
        }
    }
    return std::nullopt;
}

}  // namespace kivet
