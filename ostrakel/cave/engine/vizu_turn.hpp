// How far the turn gas carries the diver, the dive team's matched turns and a stage's carry.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanSettings;
struct VizuPlan;

namespace Vizu {

class Run;

/// Where the turn allowance of the back cylinder runs out on the way in.
struct Penetration {
    double distanceM = 0;
    double rt = 0;
    double extraMin = 0; ///< minutes of allowance left at the target, 0 unless it outlasts the line

    bool operator==(const Penetration&) const = default;
};

/// The distance and run time at which `allowedL` litres of cylinder `bottom` are drawn on the
/// way in (bisections of 80 halvings); beyond the last point, by the minutes the rest of the
/// allowance lasts at the target, when it outlasts the line. The plan has two points or more.
Penetration penetration(const Run& run, const VizuPlan& cave, const PlanSettings& settings,
                        std::int64_t bottom, double allowedL);

/// The dive team turns after the same litres as its most limited diver, stage position by
/// stage position: the team's turn limit in litres (absent when no member has a back
/// cylinder) and one row per member.
std::pair<std::optional<double>, std::vector<MemberTurn>>
matchTeam(const VizuPlan& cave, const std::vector<TeamMember>& team);

/// How far `usableL` litres of stage cylinder `stage` carry the diver counting all open-circuit
/// gas from the back and stage cylinders drawn since the stage was first breathed; nothing
/// when it is never breathed or its gas outlasts the line.
std::optional<double> carryTo(const Run& run, const VizuPlan& cave, const PlanSettings& settings,
                              std::int64_t stage, double usableL, std::int64_t bottom,
                              const std::vector<std::int64_t>& stageCylinders);

} // namespace Vizu

} // namespace ostrakel
