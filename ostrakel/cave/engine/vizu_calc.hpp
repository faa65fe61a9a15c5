// The front door of the cave engine: one plan input with a cave line in, one cave result out.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/team_member.hpp"

#include <optional>
#include <vector>

namespace ostrakel::Vizu {

struct CalcOptions {
    /// The dive team; absent: the plan's own team when it names two divers or more.
    std::optional<std::vector<TeamMember>> team{};
    /// The scenario checks: out-of-gas or rebreather bailout rows, lost stages, itinerary.
    bool checks = false;
    /// The rock-bottom turn also without checks; a through line uses it, else `checks`.
    std::optional<bool> rockBottom{};
    /// Let the main run compute no-decompression limits.
    bool ndl = false;
    /// Once per scenario row with (done, 2 × (points − 1) − 1); never without scenarios.
    Progress progress{};
};

/// Calculates a cave plan: the plan's own notices (retired turn rules, assumed depths, entry
/// caches) first, then `planCalculated` of the input with its assumed depths filled in. Never
/// fails: a plan that cannot be calculated comes back with `error` set and that text as a
/// danger warning. A cancelled calculation (the thread's current cancellation token) throws
/// `CancellationError` within one planner run. The result carries the identity of `input`
/// (`VizuResult::isFor`).
VizuResult plan(const PlanInput& input, const CalcOptions& options = {},
                const EngineHooks& hooks = {});

/// The pipeline without the plan's own notices, for callers that want a quick result (they add
/// `retiredRuleWarnings` themselves and pass `planTeam` as the team).
VizuResult planCalculated(const PlanInput& input, const CalcOptions& options = {},
                          const EngineHooks& hooks = {});

} // namespace ostrakel::Vizu
