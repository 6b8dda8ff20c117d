// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "supply/rectifier_model.h"
#include "supply/synthesis_design.h"

namespace kivet {

// The parts the synthesis window offers, taken from the rectifier presets and the catalogues of
// transformers and chokes, each with the source of its values. They are kept in a shape of their
// own because the catalogue's part records and the search's share their names; the window turns
// them into the search's. A part that lacks a value the search needs is not offered: no value is
// made up for it.
struct OfferedRectifier {
    std::string name;
    std::string source;
    RectifierModel model;
    std::optional<double> reverseVoltage;  // V per anode
    std::optional<double> peakCurrent;     // A per anode
    std::optional<double> capacitorInputCurrent;
    std::optional<double> chokeInputCurrent;
    std::optional<double> largestInputCapacitor;     // F
    std::optional<double> smallestSupplyResistance;  // ohm per anode
};

struct OfferedTransformer {
    std::string name;
    std::string source;
    double halfWindingVoltage = 0.0;
    double resistance = 0.0;
    std::optional<double> voltAmperes;
};

struct OfferedChoke {
    std::string name;
    std::string source;
    double inductance = 0.0;
    double resistance = 0.0;
    std::optional<double> ratedCurrent;
};

struct OfferedParts {
    std::vector<OfferedRectifier> rectifiers;
    std::vector<OfferedTransformer> transformers;
    std::vector<OfferedChoke> chokes;
    QStringList problems;  // the files' problems, in words
};

OfferedParts loadOfferedParts();

// The offered parts in the search's shape.
SynthesisOffer offerOf(const OfferedParts& offered);

}  // namespace kivet
