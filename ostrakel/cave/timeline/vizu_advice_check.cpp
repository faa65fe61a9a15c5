// Whether the plan that applying a stage advice builds passes the checks the screen runs.
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>

namespace ostrakel::VizuAdviceCheck {

namespace {

constexpr int stagesReach = 1706;
constexpr int backGasReaches = 1705;
constexpr int stagesStillFail = 30130;
constexpr int backGasStillFails = 30131;

} // namespace

Outcome check(const VizuStageAdvisor::StageAdvice& advice, const PlanInput& input,
              const std::optional<std::vector<TeamMember>>& team) {
    CancellationToken::current().throwIfCancelled();
    const PlanInput applied = VizuStageAdvisor::applyAll(advice, input);
    // The options of the screen's checking run, so the verdict is the one shown after Apply all.
    Vizu::CalcOptions options;
    options.team = team;
    options.checks = true;
    options.ndl = true;
    const Vizu::VizuResult result = Vizu::plan(applied, options, VizuFullEngine::hooks());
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

} // namespace ostrakel::VizuAdviceCheck
