// The working state one route planning call hands from phase to phase.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan.hpp"
#include "ostrakel/cave/network/vizu_route_plan_landmarks.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuRoutePlans::detail {

struct Work {
    const Options& options;
    const VizuProfile& callerNetwork;
    VizuProfile network; ///< with the proposed links
    VizuRoutePlanner::Route route;
    PlanInput input; ///< always holds a cave plan once the route is laid in
    std::vector<Question> questions;
    std::vector<std::string> warnings;
    std::vector<Landmark> marks;
    double lengthM = 0; ///< route length, to one decimal
    bool depthAsked = false;
    std::int64_t cap = 0;
    std::optional<Cylinders> cylinders{};
    std::optional<std::string> adviceError{};
};

/// Settles the primary gas, offers stages and fills the cylinder summary.
void settleCylinders(Work& work);
/// Calculates the dive and assembles the result.
Result finish(Work work);

} // namespace ostrakel::VizuRoutePlans::detail
