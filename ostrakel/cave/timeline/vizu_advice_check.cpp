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
constexpr int stagesCarriedReach = 1980;

/// The margins tried after the advisor's own layout fails: the back gas turned sooner first,
/// then the stages dropped earlier as well; the advisor's gases first, then travel gas.
constexpr double backShares[] = {1.0, 0.9, 0.8, 0.7, 0.6};
constexpr double stageShares[] = {1.0, 0.85, 0.7};

double litres(const VizuStageAdvisor::StageAdvice& advice) {
    double sum = 0;
    for (const auto& proposal : advice.proposals) {
        sum += proposal.size.volumeL;
    }
    return sum;
}

bool graded(const VizuStageAdvisor::StageAdvice& advice) {
    return !advice.error && advice.reachesTarget;
}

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

Checked advise(const PlanInput& input, const std::optional<std::vector<TeamMember>>& team,
               const std::optional<std::vector<StageSize>>& fixed,
               std::optional<std::int64_t> maxStages) {
    Checked own{VizuStageAdvisor::advise(input, team, fixed, maxStages), {}};
    if (!graded(own.advice)) {
        return own;
    }
    own.applied = check(own.advice, input, team);
    if (own.applied.passes || input.isCCR()) {
        return own;
    }
    // The rules alone leave the donor too little for two on the way out; a layout that plans
    // less gas for the way in may pass. Each distinct layout is graded once, cheapest first.
    std::vector<VizuStageAdvisor::StageAdvice> tried{own.advice};
    std::vector<VizuStageAdvisor::StageAdvice> candidates;
    for (const bool travel : {false, true}) {
        for (const double stage : stageShares) {
            for (const double back : backShares) {
                CancellationToken::current().throwIfCancelled();
                auto advice =
                    VizuStageAdvisor::advise(input, team, fixed, maxStages, {back, stage, travel});
                if (!graded(advice) || std::ranges::any_of(tried, [&](const auto& seen) {
                        return seen.proposals == advice.proposals;
                    })) {
                    continue;
                }
                tried.push_back(advice);
                candidates.push_back(std::move(advice));
            }
        }
    }
    std::ranges::stable_sort(candidates, [](const auto& a, const auto& b) {
        if (a.proposals.size() != b.proposals.size()) {
            return a.proposals.size() < b.proposals.size();
        }
        return litres(a) < litres(b);
    });
    for (auto& advice : candidates) {
        Outcome outcome = check(advice, input, team);
        if (outcome.passes) {
            return {std::move(advice), std::move(outcome)};
        }
    }
    return own;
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
