// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes typed or pasted into an edit field.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/field_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = kivet::parseFieldNumber(text);
    // There is no NaN form, and only the first characters of a field count.
    if (std::isnan(value)) {
        std::abort();
    }
    const double head = kivet::parseFieldNumber(text.substr(0, kivet::kFieldReadLimit));
    if (head != value || std::signbit(head) != std::signbit(value)) {
        std::abort();
    }
    // What the store step makes of it never traps.
    static_cast<void>(kivet::toFloat32(value));
    static_cast<void>(kivet::toInt32(value));
    return 0;
}
