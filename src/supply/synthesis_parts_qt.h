// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "supply/synthesis_design.h"

namespace kivet {

// The parts the synthesis window offers, taken from the rectifier presets and the catalogues of
// transformers and chokes, each with the source of its values, in the search's shape. A part
// that lacks a value the search needs is not offered: no value is made up for it.
struct OfferedParts {
    SynthesisOffer parts;
    QStringList problems;  // the files' problems, in words
};

OfferedParts loadOfferedParts();

}  // namespace kivet
