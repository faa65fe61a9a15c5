// Whether the plan that applying a stage advice builds passes the checks the screen runs.
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/text_case.hpp"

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

/// The cylinder identifier Apply all gives the stage of `proposal`.
std::string stageCylinderId(const VizuStageAdvisor::Proposal& proposal, const PlanInput& input) {
    if (proposal.replacesCylinderId && std::ranges::any_of(input.cylinders, [&](const Cylinder& c) {
            return VizuRoute::sameId(c.id, *proposal.replacesCylinderId);
        })) {
        return lowerCased(*proposal.replacesCylinderId);
    }
    return VizuStageAdvisor::newCylinderId(input, proposal.index).lowercaseText();
}

/// A proposal whose stage the calculated plan leaves below its reserve: its gas-left row and
/// the rule the stage keeps its reserve by.
struct ShortStage {
    std::size_t at;
    GasRemaining::Row row;
    std::optional<StageRule> rule;
    std::optional<double> fraction;
};

std::vector<ShortStage> shortStages(const VizuStageAdvisor::StageAdvice& advice,
                                    const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<ShortStage> out;
    if (result.error || !result.input.vizu) {
        return out;
    }
    const auto rows = GasRemaining::rows(result.input, result.plan, GasRemaining::Scenario::plan);
    for (std::size_t i = 0; i < advice.proposals.size(); ++i) {
        const std::string id = stageCylinderId(advice.proposals[i], input);
        const auto row = std::ranges::find_if(
            rows, [&](const GasRemaining::Row& r) { return lowerCased(r.id) == id; });
        if (row != rows.end() && row->breathed && row->belowReserve() &&
            row->reserveKind == GasRemaining::ReserveKind::stage) {
            const auto& stages = result.input.vizu->stages;
            const auto stage = std::ranges::find_if(
                stages, [&](const VizuStage& st) { return lowerCased(st.cylinderId) == id; });
            out.push_back({i, *row, stage != stages.end() ? stage->rule : std::nullopt,
                           stage != stages.end() ? stage->dropFraction : std::nullopt});
        }
    }
    return out;
}

/// The smallest size on offer, larger than the stage's own, that holds its use above the
/// reserve its stage rule keeps at that size's fill; nothing when none does.
std::optional<StageSize> sizeHolding(const ShortStage& stage, const VizuPlan& vizu,
                                     const std::vector<StageSize>& sizes) {
    const GasRemaining::Row& row = stage.row;
    std::optional<StageSize> best;
    for (const StageSize& size : sizes) {
        const double reserve = vizu.stageReservePressure(size.fillBar, stage.rule, stage.fraction);
        const double keeps = size.volumeL * (size.fillBar - reserve);
        if (!std::isfinite(keeps) || keeps + 1e-6 < row.usedL ||
            size.volumeL * size.fillBar <= row.volumeL * row.startBar + 1e-9) {
            continue;
        }
        if (!best || size.volumeL * size.fillBar < best->volumeL * best->fillBar) {
            best = size;
        }
    }
    return best;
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
/// size on offer that keeps it, graded once grown. The layout sizes a stage by its use on the
/// legs alone; the plan also breathes it at the pickup and on any stop on the way out, and
/// judges it by that use. A stage no size holds is left, and stays short.
Settled settled(VizuStageAdvisor::StageAdvice advice, const PlanInput& input,
                const std::optional<std::vector<TeamMember>>& team, bool grow) {
    Vizu::VizuResult result = appliedResult(advice, input, team);
    auto shortOnes = shortStages(advice, input, result);
    if (grow && !shortOnes.empty() && input.vizu && !input.isCCR()) {
        const VizuPlan& vizu = *input.vizu;
        const std::vector<StageSize> sizes =
            vizu.stageSizes ? *vizu.stageSizes : StageSize::defaults();
        bool grown = false;
        for (const ShortStage& stage : shortOnes) {
            if (const auto size = sizeHolding(stage, vizu, sizes)) {
                auto& proposal = advice.proposals[stage.at];
                proposal = VizuStageAdvisor::resized(proposal, *size, vizu);
                grown = true;
            }
        }
        if (grown) {
            result = appliedResult(advice, input, team);
            shortOnes = shortStages(advice, input, result);
        }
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
    std::vector<VizuStageAdvisor::StageAdvice> tried{laid};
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
