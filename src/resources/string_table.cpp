// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/string_table.h"

namespace kivet {

std::string_view loadString(int id) {
    switch (id) {
        case kAboutItemString:
            // The view refers to a string literal, so it stays valid after the return.
            return "&About kivet...";
        default:
            return {};
    }
}

}  // namespace kivet
