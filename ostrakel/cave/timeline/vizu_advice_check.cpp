// Whether the plan that applying a stage advice builds passes the checks the screen runs.
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/route/vizu_stage_reserve.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrakel::VizuAdviceCheck {

namespace {

constexpr int stagesReach = 1706;
constexpr int backGasReaches = 1705;
constexpr int stagesStillFail = 30130;
constexpr int backGasStillFails = 30131;
constexpr int stagesCarriedReach = 1980;

bool graded(const VizuStageAdvisor::StageAdvice& advice) {
    return !advice.error && advice.reachesTarget;
}

/// The plan Apply all builds from `advice`, calculated with the options of the screen's checking
/// run, so the verdict and gas left are the ones shown after Apply all.
Vizu::VizuResult appliedResult(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input,
                               const std::optional<std::vector<TeamMember>>& team) {
    CancellationToken::current().throwIfCancelled();
    const PlanInput applied = VizuStageAdvisor::applyAll(advice, input);
    Vizu::CalcOptions options;
    options.team = team;
    options.checks = true;
    options.ndl = true;
    return Vizu::plan(applied, options, VizuFullEngine::hooks());
}

Outcome outcomeOf(const Vizu::VizuResult& result) {
    if (result.error) {
        return {false, result.error};
    }
    const auto track = VizuTrack::of(result);
    if (!track) {
        return {false, std::nullopt};
    }
    const VizuVerdict::Verdict verdict = VizuVerdict::shown(*track, result);
    if (verdict.level == VizuVerdict::Level::green || verdict.level == VizuVerdict::Level::yellow) {
        return {true, std::nullopt};
    }
    const auto danger = std::ranges::find_if(result.warnings, [](const PlanWarning& w) {
        return w.severity == WarningSeverity::danger;
    });
    if (danger != result.warnings.end()) {
        return {false, danger->text};
    }
    return {false, verdict.headline};
}

/// An advice graded after its short stages were grown.
struct Settled {
    Checked checked;
    bool stagesKept = true; ///< no proposed stage left below its reserve
};

/// `advice` with each proposed stage that its applied plan leaves below its reserve grown to a
/// size on offer that keeps it, graded once grown: a guard, as the advisor sizes its stages by
/// that use already. A stage no size holds is left, and stays short.
Settled settled(VizuStageAdvisor::StageAdvice advice, const PlanInput& input,
                const std::optional<std::vector<TeamMember>>& team, bool grow) {
    Vizu::VizuResult result = appliedResult(advice, input, team);
    auto shortOnes = VizuStageReserve::shortStages(advice, input, result);
    if (grow && !shortOnes.empty() && input.vizu && !input.isCCR() &&
        VizuStageReserve::grow(advice, shortOnes, *input.vizu)) {
        result = appliedResult(advice, input, team);
        shortOnes = VizuStageReserve::shortStages(advice, input, result);
    }
    return {{std::move(advice), outcomeOf(result)}, shortOnes.empty()};
}

} // namespace

Outcome check(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input,
              const std::optional<std::vector<TeamMember>>& team) {
    return outcomeOf(appliedResult(advice, input, team));
}

Checked advise(const PlanInput& input, const std::optional<std::vector<TeamMember>>& team,
               const std::optional<std::vector<StageSize>>& fixed,
               std::optional<std::int64_t> maxStages) {
    Checked own{VizuStageAdvisor::advise(input, team, fixed, maxStages), {}};
    if (!graded(own.advice)) {
        return own;
    }
    // Sizes the diver fixed are kept as given.
    const bool grow = !fixed.has_value();
    const VizuStageAdvisor::StageAdvice laid = own.advice;
    Settled first = settled(std::move(own.advice), input, team, grow);
    own = first.checked;
    if ((own.applied.passes && first.stagesKept) || input.isCCR()) {
        return own;
    }
    // A plan passing with a stage short of its reserve is offered only when no layout keeps it.
    std::optional<Checked> passing;
    if (own.applied.passes) {
        passing = own;
    }
    // The rules alone leave the donor too little for two on the way out; a layout that plans
    // less gas for the way in may pass. Each distinct layout is graded once, cheapest first.
    auto candidates = VizuStageAdvisor::marginLayouts(input, team, fixed, maxStages, laid);
    for (auto& advice : candidates) {
        Settled candidate = settled(std::move(advice), input, team, grow);
        if (candidate.checked.applied.passes && candidate.stagesKept) {
            return std::move(candidate.checked);
        }
        if (candidate.checked.applied.passes && !passing) {
            passing = std::move(candidate.checked);
        }
    }
    return passing ? *passing : own;
}

std::optional<std::string> closingLine(const VizuStageAdvisor::StageAdvice& advice,
                                       const Outcome& outcome) {
    if (advice.error || !advice.reachesTarget) {
        return std::nullopt;
    }
    const bool staged = !advice.proposals.empty();
    if (outcome.passes) {
        return I18n::text(staged ? stagesReach : backGasReaches);
    }
    return I18n::text(staged ? stagesStillFail : backGasStillFails, outcome.failing.value_or(""));
}

std::optional<std::string> closingLine(const VizuStageAdvisor::StageAdvice& advice,
                                       const Outcome& outcome, const PlanInput& input) {
    if (outcome.passes && !advice.error && advice.reachesTarget &&
        VizuStageAdvisor::onlyPlanStages(advice, input)) {
        return I18n::text(stagesCarriedReach);
    }
    return closingLine(advice, outcome);
}

} // namespace ostrakel::VizuAdviceCheck
