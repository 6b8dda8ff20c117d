// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kivet {

// One text a calculation produces for a window, addressed by the control id of that window's
// template. Calculations return these in the order the window must write them.
struct ControlText {
    int controlId;
    std::string text;

    friend bool operator==(const ControlText&, const ControlText&) = default;
};

}  // namespace kivet
