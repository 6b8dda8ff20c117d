// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/simulation_texts_qt.h"

#include <QCoreApplication>

namespace kivet {
namespace {

// Turns the core's language-neutral messages into text of the current language: the form is
// translated, the arguments fill its places, and an account joins several messages built this way.
// A form without source text gives an empty string.
QString translated(SimulationText form) {
    const char* source = simulationSourceText(form);
    return source != nullptr ? QCoreApplication::translate("CoreText", source) : QString();
}

}  // namespace

QString simulationText(const SimulationMessage& message) {
    const auto argument = [](const SimulationArgument& a) {
        return a.word != SimulationText::None ? translated(a.word) : QString::fromStdString(a.text);
    };
    // A verbatim message has no form to fill: its first argument is the whole text, and without
    // one the result is empty.
    if (message.form == SimulationText::Verbatim) {
        return message.arguments.empty() ? QString() : argument(message.arguments.front());
    }
    QString text = translated(message.form);
    // Each arg() fills the lowest place left; no argument holds a place of its own.
    for (const SimulationArgument& a : message.arguments) {
        text = text.arg(argument(a));
    }
    return text;
}

QString simulationAccount(const SimulationMessage& message,
                          const std::vector<SimulationMessage>& details) {
    QString text = simulationText(message);
    if (details.empty()) {
        return text;
    }
    // With details "a" and "b", a message "M" becomes "M:", "a" and "b" on three lines.
    text += QLatin1Char(':');
    for (const SimulationMessage& detail : details) {
        text += QLatin1Char('\n') + simulationText(detail);
    }
    return text;
}

}  // namespace kivet
