// What the dive-team, scooter, scrubber and bailout-plan analysis adds to a cave result.
#pragma once

#include "ostrakel/model/plan_warning.hpp"

#include <vector>

namespace ostrakel::VizuMax {

/// The analysis's findings; the cave engine merges its warnings into the cave result.
struct Result {
    std::vector<PlanWarning> warnings{};

    bool operator==(const Result&) const = default;
};

} // namespace ostrakel::VizuMax
