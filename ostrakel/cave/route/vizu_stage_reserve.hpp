// The proposed stages a plan leaves below their reserve, and the sizes on offer that keep it.
#pragma once

#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuStageReserve {

/// A proposal whose stage the calculated plan leaves below its reserve: its gas-left row and
/// the rule the stage keeps its reserve by.
struct ShortStage {
    std::size_t at;
    GasRemaining::Row row;
    std::optional<StageRule> rule;
    std::optional<double> fraction;
};

/// The proposals of `advice` whose stages `result`, the plan Apply all builds from it on
/// `input`, breathes below the reserve their gas-left rows name.
std::vector<ShortStage> shortStages(const VizuStageAdvisor::StageAdvice& advice,
                                    const PlanInput& input, const Vizu::VizuResult& result);

/// Each stage of `shortOnes` grown to the smallest size on offer, larger than its own, that
/// holds its use above the reserve its stage rule keeps at that size's fill. A stage no size
/// holds is left. Whether any grew.
bool grow(VizuStageAdvisor::StageAdvice& advice, const std::vector<ShortStage>& shortOnes,
          const VizuPlan& vizu);

/// The plan Apply all builds from `advice` on `input`, its stage use as every check of the plan
/// judges it: at the pickup and on the stops of the way out as well as on the legs.
Vizu::VizuResult applied(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input,
                         const std::optional<std::vector<TeamMember>>& team);

} // namespace ostrakel::VizuStageReserve
