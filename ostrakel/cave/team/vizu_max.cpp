// The extended-limits analysis: its steps in order and the bailout plans of a rebreather dive.
#include "ostrakel/cave/team/vizu_max.hpp"

#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

namespace ostrakel::VizuMax {

namespace {

bool droppedInside(const VizuPlan& cave, const VizuStage& stage) {
    return stage.dropPointId && cave.pointIndex(*stage.dropPointId) > 0;
}

std::vector<BailoutPlanRow> bailoutPlans(const PlanInput& input, const VizuPlan& cave,
                                         const Vizu::VizuResult& result,
                                         const std::optional<std::vector<TeamMember>>& team,
                                         const std::optional<Vizu::RowsByMode>& bailoutRows,
                                         std::vector<PlanWarning>& warnings) {
    const Vizu::BailoutRange& ranges = *result.bailoutRange;
    const std::vector<TeamMember> members = team ? *team : Vizu::defaultTeam(input);
    const VizuBailoutMode active = cave.bailout.effectiveMode();
    std::vector<BailoutPlanRow> plans;
    for (const VizuBailoutMode mode :
         {VizuBailoutMode::self, VizuBailoutMode::team, VizuBailoutMode::hybrid}) {
        std::vector<Vizu::ScenarioRow> rows;
        if (bailoutRows && bailoutRows->contains(mode)) {
            rows = bailoutRows->at(mode);
        } else if (mode == active) {
            rows = result.bailout.value_or(std::vector<Vizu::ScenarioRow>{});
        } else {
            rows =
                Vizu::bailoutRows(input, members, mode).value_or(std::vector<Vizu::ScenarioRow>{});
        }
        std::optional<Vizu::ScenarioRow> worst;
        for (const auto& row : rows) {
            if (!row.error && (!worst || row.margin < worst->margin)) {
                worst = row;
            }
        }
        plans.push_back(BailoutPlanRow{
            .mode = mode, .range = ranges.of(mode), .worst = worst, .active = mode == active});
    }
    const bool inside = std::any_of(cave.stages.begin(), cave.stages.end(),
                                    [&](const VizuStage& s) { return droppedInside(cave, s); });
    const double hybrid = plans[2].range.distanceM;
    switch (active) {
    case VizuBailoutMode::hybrid:
        if (!inside) {
            warnings.emplace_back(WarningSeverity::info, VizuMaxText::wHybridNoStages,
                                  std::vector<WarningArg>{});
        }
        break;
    case VizuBailoutMode::self:
    case VizuBailoutMode::team:
        if (const double base = ranges.of(active).distanceM; hybrid > base + 5 && inside) {
            warnings.emplace_back(WarningSeverity::info, VizuMaxText::wHybridFarther,
                                  warningArgs(WarningArg::format("metres", hybrid)));
        }
        break;
    }
    return plans;
}

} // namespace

Result analyze(const PlanInput& input, const PlanInput& prepared, const Vizu::VizuResult& result,
               const Vizu::Run& run, const std::optional<std::vector<TeamMember>>& team,
               bool checks, const std::optional<Vizu::RowsByMode>& bailoutRows) {
    Result out;
    if (!prepared.vizu) {
        return out;
    }
    const VizuPlan& cave = *prepared.vizu;
    std::vector<PlanWarning>& warnings = out.warnings;
    out.legs = legs(prepared, cave, run);
    currentNotes(cave, out.legs, warnings);
    const bool ccr = prepared.isCCR();
    if (!ccr && result.turn) {
        out.currentTurnM = currentTurn(prepared, cave, run, result, warnings);
    }
    std::optional<std::size_t> dpvWarningsEnd;
    if (cave.dpv) {
        out.dpv = dpv(input, prepared, cave, run, checks, warnings);
        dpvWarningsEnd = warnings.size();
    }
    if (ccr && checks && result.bailoutRange) {
        out.bailoutPlans = bailoutPlans(input, cave, result, team, bailoutRows, warnings);
    }
    if (ccr) {
        const double minutes = scrubberMinutes(input);
        out.scrubberMin = minutes;
        if (result.plan.runtimeMin > minutes + 1e-9) {
            warnings.emplace_back(WarningSeverity::danger, VizuMaxText::wScrubberDive,
                                  warningArgs(WarningArg::minutes(result.plan.runtimeMin),
                                              WarningArg{.kind = WarningArg::Kind::text,
                                                         .text = detail::whole(minutes)}));
        }
    }
    if (input.vizu && input.vizu->team && input.vizu->team->size() >= 2) {
        out.team =
            teamInfo(input, prepared, cave, run, result, *input.vizu->team, checks, warnings);
    }
    if (ccr) {
        out.scrubberSource = scrubberSource(input);
    }
    if (checks && out.dpv && dpvWarningsEnd && !cave.points.empty()) {
        // The exit rule weighs the turn every output names, which the team's turn may set; its
        // warning stays with the scooter's.
        const double gasM = gasLimitM(cave.points.back().distanceM, result, std::nullopt);
        const auto nearest = nearestTurn(out);
        const double turnM = nearest ? std::min(gasM, nearest->first) : gasM;
        if (auto warning = dpvExitRule(prepared, cave, run, turnM, *out.dpv)) {
            warnings.insert(warnings.begin() + static_cast<std::ptrdiff_t>(*dpvWarningsEnd),
                            std::move(*warning));
        }
    }
    return out;
}

Vizu::EngineHooks withAnalysis(Vizu::EngineHooks hooks) {
    hooks.maxAnalyze = [](const Vizu::MaxQuery& q) {
        return analyze(q.input, q.prepared, q.partial, q.mainRun, q.team, q.checks, q.bailoutRows);
    };
    return hooks;
}

std::string modeName(VizuBailoutMode mode) {
    switch (mode) {
    case VizuBailoutMode::self:
        return I18n::text(VizuProfileText::ccrModeSelf);
    case VizuBailoutMode::team:
        return I18n::text(VizuProfileText::ccrModeTeam);
    case VizuBailoutMode::hybrid:
        break;
    }
    return I18n::text(VizuMaxText::modeHybrid);
}

std::string scrubberSourceName(ScrubberSource source) {
    switch (source) {
    case ScrubberSource::equipment:
        return I18n::text(VizuMaxText::scrubEquipment);
    case ScrubberSource::plan:
        return I18n::text(VizuMaxText::scrubPlan);
    case ScrubberSource::typical:
        break;
    }
    return I18n::text(VizuMaxText::scrubTypical);
}

std::string where_(const VizuPlan& plan, std::int64_t point, bool inbound) {
    if (point == static_cast<std::int64_t>(plan.points.size()) - 1) {
        return I18n::text(VizuText::atTarget);
    }
    std::string text = I18n::text(VizuText::scenarioRow, plan.pointName(point));
    if (!inbound) {
        text += ' ';
        text += I18n::text(VizuText::outSuffix);
    }
    return text;
}

} // namespace ostrakel::VizuMax
