// Rebreather bailout stage advice: a chain of bailout stages grown until the range reaches.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <algorithm>

namespace ostrakel::VizuStageAdvisor {

namespace {

constexpr TextId noTemplateText{323};
// Ceiling on deco and bailout cylinders together. Cylinders left after the old stages are taken
// out count against it, so with 17 of them the chain can add at most three.
constexpr std::int64_t mostGasCylinders = 20;
// A further stage must extend the range by at least this much unless it reaches the target; from
// 300 m, a new range of 304 m ends the chain and 305 m continues it.
constexpr double minGainM = 5;
// Added to the bottom ppO2 limit when picking the template gas: with a limit of 1.4, a gas giving
// 1.6 at the deepest point still qualifies.
constexpr double templatePpO2Slack = 0.3;

StageAdvice ccrErrorAdvice(std::string text) {
    StageAdvice advice;
    advice.error = std::move(text);
    return advice;
}

} // namespace

// Grows the chain greedily. Each round drops a stage at the farthest mark the present range
// covers, applies it to a trial plan and measures the range again, stopping at the target, at the
// limit or when a stage no longer helps. All stages share the size and gas of one template
// cylinder.
StageAdvice adviseCcr(const PlanInput& input, const VizuPlan& vizu,
                      const std::optional<std::vector<TeamMember>>& team,
                      std::optional<std::int64_t> cap) {
    const std::vector<std::int64_t> sc = VizuRoute::stageCylinders(input, vizu);
    const auto isStage = [&sc](std::size_t i) {
        return std::find(sc.begin(), sc.end(), static_cast<std::int64_t>(i)) != sc.end();
    };
    double deepest = 0;
    for (const VizuPoint& point : vizu.points) {
        deepest = std::max(deepest, point.depthM);
    }
    const double ambient = input.env.pressureAtDepth(deepest);
    const Cylinder* pattern = nullptr;
    // The first enabled bailout cylinder that is not a stage and is breathable at the deepest
    // point wins.
    for (std::size_t i = 0; i < input.cylinders.size() && !pattern; ++i) {
        const Cylinder& c = input.cylinders[i];
        if (!isStage(i) && c.enabled && c.role == GasRole::bailout &&
            c.gas.fO2 * ambient <= input.settings.bottomPpO2Max + templatePpO2Slack) {
            pattern = &c;
        }
    }
    // Without such a cylinder, any non-stage bailout will do, even a disabled one or one too rich
    // for the deepest point.
    for (std::size_t i = 0; i < input.cylinders.size() && !pattern; ++i) {
        if (!isStage(i) && input.cylinders[i].role == GasRole::bailout) {
            pattern = &input.cylinders[i];
        }
    }
    if (!pattern) {
        return ccrErrorAdvice(I18n::text(noTemplateText));
    }
    const StageSize size{pattern->volumeL, pattern->startPressureBar};
    const Gas gas = pattern->gas;
    const std::vector<double> marks = vizu.markDistances();
    const VizuBailoutMode mode = vizu.bailout.effectiveMode();
    const bool teamMode = mode != VizuBailoutMode::self;
    // Without a given team, the default one is derived anew from whichever plan is being measured,
    // so trial plans get their own.
    const auto teamOf = [&team](const PlanInput& plan) {
        return team ? *team : Vizu::defaultTeam(plan);
    };
    const std::vector<TeamMember> members = teamOf(input);
    const auto memberCount = static_cast<std::int64_t>(members.size());
    const std::int64_t largest =
        teamMode ? std::min(vizu.maxStagesPerDiver * memberCount, mostStages) : mostStages;

    // Positions in `vizu.stages` of bailout stages dropped beyond the first point. Their order
    // decides which cylinder each proposal takes over.
    std::vector<std::size_t> existing;
    for (std::size_t i = 0; i < vizu.stages.size(); ++i) {
        const VizuStage& stage = vizu.stages[i];
        const std::int64_t c = i < sc.size() ? sc[i] : -1;
        if (stage.dropPointId && vizu.pointIndex(*stage.dropPointId) > 0 && c >= 0 &&
            input.cylinders[static_cast<std::size_t>(c)].role == GasRole::bailout) {
            existing.push_back(i);
        }
    }
    // The old stages must go before measuring, or their gas would count alongside the proposals
    // replacing them.
    const PlanInput base =
        removeStages(input, std::set<std::size_t>(existing.begin(), existing.end()));
    const auto gasCylinders =
        std::count_if(base.cylinders.begin(), base.cylinders.end(), [](const Cylinder& c) {
            return c.role == GasRole::deco || c.role == GasRole::bailout;
        });
    const std::int64_t room = std::max<std::int64_t>(0, mostGasCylinders - gasCylinders);
    std::int64_t limit = std::min(room, largest);
    std::int64_t h = 0;
    if (cap) {
        // In team mode the cap is per diver: a cap of 2 with three members allows 6 stages.
        h = teamMode ? *cap * std::max<std::int64_t>(memberCount, 1) : *cap;
        limit = std::min(limit, h);
    }

    const auto r0 = Vizu::bailoutRange(base, teamOf(base), mode);
    if (!r0) {
        return ccrErrorAdvice(I18n::text(VizuText::errPoints));
    }
    StageAdvice advice;
    // Entry 0 is the range without proposed stages, so `gains` holds one entry more than
    // `proposals`.
    advice.gains.push_back(Gain{0, std::nullopt, r0->distanceM, r0->reachesTarget});
    if (r0->reachesTarget) {
        advice.reachesTarget = true;
        return advice;
    }
    PlanInput current = base;
    double range = r0->distanceM;
    double prev = 0;
    for (;;) {
        const auto k = static_cast<std::int64_t>(advice.proposals.size());
        if (k >= limit) {
            break;
        }
        // Needs ascending marks. With marks 0, 50, 100, 150 and a range of 120 this picks 100; the
        // tolerance keeps a mark lying exactly at the range.
        const auto above = std::upper_bound(marks.begin(), marks.end(), range + 1e-6);
        double drop = above == marks.begin() ? 0.0 : *(above - 1);
        std::optional<double> movedFrom;
        // A no-pass zone pulls back every drop beyond its start, other zones only drops strictly
        // inside. A drop at 100 in a zone from 80 to 110 moves to 80, and `movedFrom` keeps 100
        // even if a later zone moves it again.
        for (const StageZone& zone : vizu.stageZones) {
            const bool moves = zone.kind == StageZoneKind::noPass
                                   ? drop > zone.fromM + 1e-9
                                   : zone.fromM + 1e-9 < drop && drop < zone.toM - 1e-9;
            if (moves) {
                if (!movedFrom) {
                    movedFrom = drop;
                }
                drop = zone.fromM;
            }
        }
        // A stage at the entry or before the previous drop ends the chain; one at the same
        // distance is allowed.
        if (drop <= 1e-9 || drop < prev - 1e-9) {
            break;
        }
        Proposal proposal;
        proposal.index = k;
        proposal.size = size;
        proposal.gas = gas;
        proposal.role = GasRole::bailout;
        proposal.distanceM = drop;
        proposal.depthM = depthAt(vizu, drop);
        // Both pressures equal the fill because the stage is left full.
        proposal.ruleBar = size.fillBar;
        proposal.planBar = size.fillBar;
        if (teamMode && memberCount > 0) {
            // Carriers take turns: with three members, the fourth stage goes to the first again.
            proposal.carrierId = members[static_cast<std::size_t>(k % memberCount)].id;
        }
        if (static_cast<std::size_t>(k) < existing.size()) {
            proposal.replacesCylinderId =
                vizu.stages[existing[static_cast<std::size_t>(k)]].cylinderId;
        }
        proposal.movedFromM = movedFrom;
        // Built on the accepted stages; `current`, `range` and `prev` change only once this one is
        // accepted too.
        PlanInput trial = apply(proposal, current, true);
        const auto r = Vizu::bailoutRange(trial, teamOf(trial), mode);
        if (!r) {
            break;
        }
        if (!r->reachesTarget && r->distanceM < range + minGainM) {
            // Measured on `current`, so the note names the gas limiting the plan without the
            // rejected stage.
            if (auto limiting = Vizu::limitingGas(current, teamOf(current), mode)) {
                advice.notes.emplace_back(WarningSeverity::info,
                                          I18n::text(VizuText::advLimitGas, *limiting, gas.name()));
            }
            break;
        }
        advice.proposals.push_back(proposal);
        if (proposal.movedFromM) {
            advice.notes.push_back(movedNote(proposal));
        }
        advice.gains.push_back(Gain{k + 1, drop, r->distanceM, r->reachesTarget});
        current = std::move(trial);
        range = r->distanceM;
        prev = drop;
        if (r->reachesTarget) {
            advice.reachesTarget = true;
            return advice;
        }
    }
    // True only if the cap itself ended the chain; when cylinder room ran out first, fewer than
    // `h` stages were placed.
    if (cap && static_cast<std::int64_t>(advice.proposals.size()) >= h && h < largest) {
        // The count the cap stopped short of comes from the chain without it, whose first
        // stages are these: the note gives that figure, or says that even the longest chain
        // falls short.
        const StageAdvice full = adviseCcr(input, vizu, team, std::nullopt);
        const std::optional<std::int64_t> needed =
            full.reachesTarget ? std::optional(static_cast<std::int64_t>(full.proposals.size()))
                               : std::nullopt;
        advice.notes.push_back(capNote(needed, *cap, std::min(room, largest)));
    }
    return advice;
}

} // namespace ostrakel::VizuStageAdvisor
