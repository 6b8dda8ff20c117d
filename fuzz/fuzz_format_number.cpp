// SPDX-License-Identifier: GPL-3.0-or-later
// Any bit pattern a record field or a calculation can hold, through every format the windows use.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "state/field_text.h"

namespace {

constexpr const char* kFloatFormats[] = {" %4.2f  ", "%4.2f",  " %7.3f  ",
                                         "%5.3f",    " %4.2f", " %.0f Ом"};
constexpr const char* kIntFormats[] = {"%i   ", " %i  ", " %i ", " %i Ом"};

// The decimals a format keeps.
int decimalsOf(const char* format) {
    const char* point = std::strchr(format, '.');
    return point == nullptr ? 0 : point[1] - '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) {
        return 0;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const std::uint8_t choice = data[8];
    const double value = std::bit_cast<double>(bits);

    const char* format = kFloatFormats[choice % std::size(kFloatFormats)];
    const std::string text = kivet::formatNumber(format, value);
    if (std::isfinite(value) && text.size() <= kivet::kFieldReadLimit) {
        // The text reads back as the value rounded to the format's decimals (a field reads only
        // its first characters, so a longer text cannot).
        const double back = kivet::parseFieldNumber(text.substr(text.find_first_not_of(' ')));
        const double step = std::pow(10.0, -decimalsOf(format));
        if (!(std::fabs(back - value) <= step / 2 + std::fabs(value) * 1e-15)) {
            std::abort();
        }
    }

    std::int32_t count = 0;
    std::memcpy(&count, data, sizeof count);
    const std::string countText =
        kivet::formatNumber(kIntFormats[choice % std::size(kIntFormats)], count);
    if (kivet::parseFieldNumber(countText) != static_cast<double>(count)) {
        std::abort();
    }
    return 0;
}
