// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/translatable.h"

#include <cstddef>

namespace kivet {

// Copies the form left to right and never rescans inserted text, so a "%1" inside an argument
// stays. With arguments "a" and "b", "%2: %1 %3 5%" becomes "b: a %3 5%".
std::string fillTextForm(std::string_view form, std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(form.size());
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (c == '%' && i + 1 < form.size() && form[i + 1] >= '1' && form[i + 1] <= '9') {
            const auto place = static_cast<std::size_t>(form[i + 1] - '1');
            if (place < arguments.size()) {
                text += *(arguments.begin() + place);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

}  // namespace kivet
