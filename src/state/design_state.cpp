#include "state/design_state.h"

namespace kivet {

namespace {
constinit DesignState processDesign{};
}  // namespace

DesignState& designState() {
    return processDesign;
}

}  // namespace kivet
