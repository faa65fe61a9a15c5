// Whether the plan that applying a stage advice builds passes the checks the screen runs.
#pragma once

#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuAdviceCheck {

struct Outcome {
    bool passes = false;
    /// The first check the applied plan fails, as the screen words it; none when it passes.
    std::optional<std::string> failing{};

    bool operator==(const Outcome&) const = default;
};

/// Applies every proposal of `advice` to `input` as Apply all does and grades that plan with the
/// full check the screen runs, `team` counted. A plan that cannot be calculated fails with its
/// error. Throws only `CancellationError` when the thread's token is cancelled.
Outcome check(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input,
              const std::optional<std::vector<TeamMember>>& team = std::nullopt);

/// An advice with the verdict of the plan Apply all builds from it.
struct Checked {
    VizuStageAdvisor::StageAdvice advice{};
    /// Graded only when the advice's gas reaches the target; otherwise it does not pass.
    Outcome applied{};
};

/// The stage advice whose applied plan passes the screen's checks, `team` counted: the
/// advisor's own layout when it passes, else the first that passes of its layouts planned with
/// more gas left for the way out (fewest stages, then least volume), else the advisor's own
/// layout with the check it fails. Arguments as `VizuStageAdvisor::advise`. Deterministic;
/// throws only `CancellationError` when the thread's token is cancelled.
Checked advise(const PlanInput& input, const std::optional<std::vector<TeamMember>>& team,
               const std::optional<std::vector<StageSize>>& fixed,
               std::optional<std::int64_t> maxStages);

/// The closing line of an open-circuit advice whose stage gas reaches the target: that the
/// stages (or the back gas alone, without proposals) reach it only when `outcome` passes, else
/// that the plan still fails and the first failing check. None when the gas falls short.
std::optional<std::string> closingLine(const VizuStageAdvisor::StageAdvice& advice,
                                       const Outcome& outcome);
/// As above for the advice given on `input`: when every proposal is a stage `input` already
/// holds as proposed and the plan passes, that the stages carried reach the target.
std::optional<std::string> closingLine(const VizuStageAdvisor::StageAdvice& advice,
                                       const Outcome& outcome, const PlanInput& input);

} // namespace ostrakel::VizuAdviceCheck
