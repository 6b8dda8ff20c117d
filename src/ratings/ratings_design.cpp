// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratings/ratings_design.h"

namespace kivet {

RatingsDesign& ratingsDesign() {
    static RatingsDesign design;
    return design;
}

}  // namespace kivet
