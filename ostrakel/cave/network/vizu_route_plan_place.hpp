// Turning a tap on the drawn network into the entrance or the target station.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/cave/network/vizu_route_plan_records.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <optional>
#include <string>
#include <variant>

namespace ostrakel::VizuRoutePlans {

struct PlacedOk {
    VizuProfile profile; ///< the network edited for the placement
    std::string id;      ///< the placed station
    std::optional<Question> question{};

    bool operator==(const PlacedOk&) const = default;
};

/// Nothing was placed.
struct PlacedRefused {
    std::string text; ///< rendered reason
    std::optional<Question> question{};

    bool operator==(const PlacedRefused&) const = default;
};

using Placed = std::variant<PlacedOk, PlacedRefused>;

/// The entrance on the nearest laid or primary line within `tolM`, else in open water within
/// 200 m joined to the line by a new primary leg; every other station loses its entrance flag.
Placed placeEntrance(const VizuProfile& net, double x, double y, const Options& options);
/// The target on the nearest routable line within `tolM`; a tap on explored line is refused
/// with a blocking question.
Placed placeTarget(const VizuProfile& net, double x, double y, const Options& options);

} // namespace ostrakel::VizuRoutePlans
