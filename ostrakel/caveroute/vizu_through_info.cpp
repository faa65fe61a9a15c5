// Whether a cave line can be planned as a through-trip.
#include "ostrakel/caveroute/vizu_through_info.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/model/plan_input.hpp"

namespace ostrakel::VizuThrough {

namespace {

// Settles in one place what keeps a line that is not out-and-back from being planned as a
// through-trip; the two public functions only translate that decision, so the message and the
// input to change always agree.
enum class Blocker { rebreather, team, scooter };

std::optional<Blocker> blocker(const PlanInput& input) {
    if (!input.vizu || input.vizu->kind() == VizuRouteKind::outAndBack) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    // The order of the tests picks the one reason given when several hold: rebreather first, then
    // scooters, then the team. A team of three on scooters reports the scooters, and a team list
    // of one diver blocks nothing.
    if (input.settings.mode == BreathingMode::ccr) {
        return Blocker::rebreather;
    }
    if (!cave.dpv) {
        if (cave.team && cave.team->size() >= 2) {
            return Blocker::team;
        }
        return std::nullopt;
    }
    return Blocker::scooter;
}

} // namespace

std::optional<std::string> error(const PlanInput& input) {
    const auto why = blocker(input);
    if (!why) {
        return std::nullopt;
    }
    switch (*why) {
    case Blocker::rebreather:
        return VizuRouteKinds::text("ERR_CCR");
    case Blocker::team:
        return VizuRouteKinds::text("ERR_TEAM");
    case Blocker::scooter:
        return VizuRouteKinds::text("ERR_DPV");
    }
    return std::nullopt;
}

std::optional<std::string> errorInput(const PlanInput& input) {
    const auto why = blocker(input);
    if (!why) {
        return std::nullopt;
    }
    switch (*why) {
    case Blocker::rebreather:
        // A rebreather dive stays a rebreather dive: what the diver changes is the route's kind.
        return "route_kind";
    case Blocker::team:
        return "team";
    case Blocker::scooter:
        return "dpv";
    }
    // A new Blocker value without a case would end here and read as nothing to change, so both
    // switches must grow together.
    return std::nullopt;
}

} // namespace ostrakel::VizuThrough
