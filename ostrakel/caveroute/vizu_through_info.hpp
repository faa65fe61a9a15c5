// The through-trip limits a traverse or circuit calculation keeps in its cave result, and
// whether a line can be planned as one.
#pragma once

#include "ostrakel/caveplan/vizu_route_kind.hpp"
#include "ostrakel/caveroute/vizu_turn_limit.hpp"

#include <optional>
#include <string>

namespace ostrakel {
struct PlanInput;
}

namespace ostrakel::VizuThrough {

/// Why the input's line cannot be planned as a through-trip (a rebreather, scooters, or a
/// dive team of two or more), or nothing; always nothing for an out-and-back line.
std::optional<std::string> error(const PlanInput& input);
/// The input to change for the error above: "route_kind", "team" or "dpv"; nothing without it.
std::optional<std::string> errorInput(const PlanInput& input);

/// How far in a through-trip may go and still turn back, and from where going on to the exit
/// is safe. The four point-of-no-return fields are present together or absent together.
struct Info {
    VizuRouteKind kind = VizuRouteKind::traverse;
    double lengthM = 0;
    double backRuleM = 0;
    std::optional<double> backRockBottomM{};
    double backM = 0;
    double backRt = 0;
    Vizu::TurnLimit backLimit = Vizu::TurnLimit::rule;
    double forwardRuleM = 0;
    std::optional<double> forwardOogM{};
    double forwardM = 0;
    double forwardRt = 0;
    std::optional<double> pnrM{};
    std::optional<double> pnrRt{};
    std::optional<double> requiredBar{};
    std::optional<double> plannedBar{};
    bool valid = false;
    bool allBack = false;
    bool checked = false;
    double ruleK = 0;
    double ruleReserveL = 0;

    bool operator==(const Info&) const = default;
};

} // namespace ostrakel::VizuThrough
