// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "supply/simulation_texts.h"

namespace kivet {

// A message as a Russian user reads it: its form with each place filled, for comparing with the
// texts the window shows under Russian (the window itself fills with QString::arg).
inline std::string russian(const SimulationMessage& message) {
    const auto argument = [](const SimulationArgument& a) {
        return a.word != SimulationText::None ? std::string(simulationSourceText(a.word)) : a.text;
    };
    if (message.form == SimulationText::None) {
        return {};
    }
    if (message.form == SimulationText::Verbatim) {
        return message.arguments.empty() ? std::string() : argument(message.arguments.front());
    }
    const std::string_view form = simulationSourceText(message.form);
    std::string text;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const std::size_t place =
            i + 1 < form.size() && form[i] == '%' && form[i + 1] >= '1' && form[i + 1] <= '9'
                ? static_cast<std::size_t>(form[i + 1] - '1')
                : message.arguments.size();
        if (place < message.arguments.size()) {
            text += argument(message.arguments[place]);
            ++i;
        } else {
            text += form[i];
        }
    }
    return text;
}

inline bool operator==(const SimulationMessage& message, std::string_view text) {
    return russian(message) == text;
}

inline std::ostream& operator<<(std::ostream& out, const SimulationMessage& message) {
    return out << russian(message);
}

}  // namespace kivet
