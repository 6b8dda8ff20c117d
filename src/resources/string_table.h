// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kivet {

// Numbered strings the windows load by number.
inline constexpr int kAboutItemString = 101;

// The string with that number, or an empty string when there is none.
std::string_view loadString(int id);

}  // namespace kivet
