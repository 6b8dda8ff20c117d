// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ratings/part_ratings.h"
#include "supply/rectifier_model.h"

namespace kivet {

// The part ratings and the rectifier model belong to the design beside the record, but not to
// the record itself: the record is exactly what the 152-byte project file holds. A project
// format with sections saves them through toFlatValues and restores them through
// fromFlatValues.
struct RatingsDesign {
    PartRatings ratings;
    RectifierModel rectifier;
};

}  // namespace kivet
