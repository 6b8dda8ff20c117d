// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "state/design_state.h"
#include "state/input_field.h"
#include "sweep/design_sweep.h"

namespace kivet {

// The range a curves window opens on, and the range as the user types it.

// Around an input's value: from a quarter to four times it, logarithmic. An input holding 0 (or
// less, or no number) has no such range: it opens linear from 0 to four times the value the
// program starts with for that input, so the design at 0 is on the curve, at its left end.
SweepRange defaultSweepRange(const DesignState& record, const InputField& field, int points);

// A bound as typed into a range field: the one number rule of every field (parseFieldNumber:
// blanks before it, an optional sign, "+5", ".5", "5.", "5e2", "5d2"), but the whole text must be
// that number, blanks around it aside (readWholeFieldNumber). A range field is read by nothing
// else, so a bound it
// silently cut short ("0,5" read as 0) would sweep a range no field shows; NaN instead, which
// the range check names.
double readRangeBound(std::string_view text);

// A point count by the same rule; 0 (which the range check refuses) for anything but a whole
// number within int.
int readPointCount(std::string_view text);

// The range the fields of a curves window give, as typed: its bounds, its points and its scale.
SweepRange typedSweepRange(std::string_view from, std::string_view to, std::string_view points,
                           bool logarithmic);

}  // namespace kivet
