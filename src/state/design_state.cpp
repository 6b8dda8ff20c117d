// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/design_state.h"

namespace kivet {

namespace {
constinit DesignState processDesign{};
}  // namespace

DesignState& designState() {
    return processDesign;
}

}  // namespace kivet
