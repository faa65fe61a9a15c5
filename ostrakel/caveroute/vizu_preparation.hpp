// Getting a plan with a cave line ready for calculation, and its levels in step with the line.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/model/team_member.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::Vizu {

/// Exactly one of `input` and `error` is present; with `error`, `reason` is the same failure
/// kept by what it was written from.
struct Prepared {
    std::optional<PlanInput> input;
    std::optional<std::string> error;
    std::optional<PlanWarning> reason{};
};

/// Validates the input for a cave calculation and makes the input every planner run of it
/// uses: a sidemount pair merged into its first cylinder (volumes added, pressure the
/// volume-weighted mean), the levels compiled from the cave line. The first failing check gives
/// the error: no cave plan, the atlas route's gate, the plan's own validation, an outside
/// cache, a through-trip limit, a stage without its cylinder, no back gas cylinder.
Prepared prepared(const PlanInput& input);

/// The first check the cave plan fails (`VizuPlan::validationError`) as a danger warning kept by
/// what it was written from; nothing for a plan that may be calculated.
std::optional<PlanWarning> vizuPlanProblem(const VizuPlan& cave);

/// The input with its levels compiled afresh from its cave line (assumed depths filled in for
/// the compilation only); unchanged when there is no cave plan or it cannot be compiled (it
/// fails validation, a stage lacks its cylinder, there is no back gas).
PlanInput compiledLevels(const PlanInput& input);

/// The input put back in step with its atlas route when its route calls for it (already
/// compiled), else `compiledLevels` of it. What every edit of a cave plan ends with.
PlanInput withCompiledLevels(const PlanInput& input);

/// The plan's own dive team, one member per diver, when it names two divers or more.
std::optional<std::vector<TeamMember>> planTeam(const PlanInput& input);

/// Two equal divers "A" and "B" at the plan's bottom breathing rate, each with the plan's
/// enabled back and decompression cylinders (no diluent, and on a rebreather no bottom
/// cylinder) followed by its stages.
std::vector<TeamMember> defaultTeam(const PlanInput& input);

/// Notices for a plan that holds the retired turn rule (warning) or a custom share above one
/// third (danger); empty without a cave plan.
std::vector<PlanWarning> retiredRuleWarnings(const PlanInput& input);

/// The notice text of a soft custom share, with the share as a whole percentage rounded half
/// away from zero.
std::string softShareText(double share);

} // namespace ostrakel::Vizu
