// The rebreather checks of the cave pipeline: bailout rows, ranges, stress and lost stages.
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::Vizu::detail {

// Judges the plan's own bailout mode first and warns on its rows and range, then runs the other
// modes for comparison, then repeats the rows once for each stage dropped past the entrance. The
// rows, ranges and per-mode rows reach `ctx` only at the end, so a cancellation on the way leaves
// them unset although warnings and lost stages may already be there.
void ccrChecks(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const VizuBailoutMode m0 = cave.bailout.effectiveMode();
    CcrChecks checks(ctx.prepared, cave, ctx.team ? *ctx.team : defaultTeam(ctx.input),
                     ctx.stageCyl, {}, ctx.last, cave.bailout, ctx.prepared.settings.reserveBar,
                     std::make_shared<CcrChecks::Cache>());
    std::vector<ScenarioRow> rows = checks.pointRows(m0, [&ctx] { ctx.tick(); });

    const auto worst = worstRow(rows);
    if (worst) {
        // The flag is set in place before `rows` is copied into `byMode` and the result, so both
        // copies carry it.
        ScenarioRow& w = rows[*worst];
        w.worst = true;
        if (!w.ok) {
            ctx.add(PlanWarning(WarningSeverity::danger,
                                w.error ? keptOr(w.errorArg, *w.error)
                                        : bailoutShortArg(ctx.input, cave, w)));
        }
        // Given for a passing worst row too: it tells the reader that the tightest point is not
        // the last one.
        if (w.point != ctx.last) {
            ctx.add(PlanWarning(WarningSeverity::info, VizuText::a9,
                                warningArgs(scenarioNameArg(cave, w))));
        }
    }

    CancellationToken::current().throwIfCancelled();
    BailoutRange ranges{checks.range(VizuBailoutMode::self), checks.range(VizuBailoutMode::team),
                        checks.range(VizuBailoutMode::hybrid)};
    // The plan's mode reuses the rows already run, with their worst flag. The other modes run
    // without a tick callback, so only the plan's own rows count as progress.
    RowsByMode byMode;
    for (const auto mode :
         {VizuBailoutMode::self, VizuBailoutMode::team, VizuBailoutMode::hybrid}) {
        byMode[mode] = mode == m0 ? rows : checks.pointRows(mode);
    }
    const RangeInfo& r = ranges.of(m0);
    if (!r.reachesTarget) {
        ctx.add(PlanWarning(WarningSeverity::danger, VizuText::r4Range,
                            warningArgs(WarningArg::format("metres", r.distanceM),
                                        WarningArg::format("turnClock", r.rt),
                                        WarningArg::format("metres", ctx.target))));
    }
    if (checks.stressShort()) {
        ctx.add(PlanWarning(WarningSeverity::info, VizuText::a8,
                            warningArgs(WarningArg::minutes(cave.bailout.stressMin))));
    }

    // Own bailout gases outside the stages: a stage of such a gas shares the runs' cache.
    std::set<std::string> ownGases;
    for (std::size_t i = 0; i < ctx.prepared.cylinders.size(); ++i) {
        const Cylinder& c = ctx.prepared.cylinders[i];
        // An index listed in `stageCyl` is a stage and stays out, whatever its role. Gases are
        // compared by name, so two cylinders of one mix make one entry.
        if (c.enabled && (c.role == GasRole::deco || c.role == GasRole::bailout) &&
            std::find(ctx.stageCyl.begin(), ctx.stageCyl.end(), static_cast<std::int64_t>(i)) ==
                ctx.stageCyl.end()) {
            ownGases.insert(c.gas.name());
        }
    }
    for (std::size_t j = 0; j < cave.stages.size(); ++j) {
        if (!ctx.droppedPastEntrance(j)) {
            continue;
        }
        CancellationToken::current().throwIfCancelled();
        const auto stage = static_cast<std::int64_t>(j);
        const std::string gas =
            ctx.prepared.cylinders[static_cast<std::size_t>(ctx.stageCyl[j])].gas.name();
        // Either way only this one stage is lost. Without another cylinder of its gas, the same
        // settings are copied with an empty cache, so no run of `checks` is reused.
        const CcrChecks lostChecks =
            ownGases.contains(gas)
                ? checks.sharing({stage})
                : CcrChecks(checks.p, checks.vizu, checks.team, checks.stageCyl, {stage}, checks.n,
                            checks.b, checks.reserve, std::make_shared<CcrChecks::Cache>());
        const auto lostRows = lostChecks.pointRows(lostChecks.b.effectiveMode());
        // The lowest margin of the rows counts, a failed row as -1: margins 0.4, failed and 0.2
        // give -1. Without rows the margin stays 1 and the stage passes.
        double margin = 1;
        if (!lostRows.empty()) {
            margin = lostRows.front().error ? -1.0 : lostRows.front().margin;
            for (const auto& row : lostRows) {
                margin = std::min(margin, row.error ? -1.0 : row.margin);
            }
        }
        std::optional<RangeInfo> range;
        // The range is worked out only for a negative margin, so it is present whenever the danger
        // text below needs its distance.
        if (margin < 0) {
            range = lostChecks.range(m0);
        }
        ctx.result.lostStages.push_back(
            LostStage{stage, std::nullopt, margin, range, margin >= -1e-9});
        const WarningArg label = stageLabelArg(ctx.input, cave, stage);
        // A margin of -0.05 is a danger, 0.05 a notice, and 0.1 or more says nothing. The
        // tolerance of 1e-9 matches the one in the stored `ok`, so a rounding error is not
        // reported as a failure.
        if (margin < -1e-9) {
            ctx.add(PlanWarning(
                WarningSeverity::danger, VizuText::r8Ccr,
                warningArgs(label, WarningArg::format("metres", range ? range->distanceM : 0.0),
                            WarningArg::format("metres", ctx.target))));
        } else if (margin < 0.1) {
            ctx.add(PlanWarning(
                WarningSeverity::info, VizuText::a11,
                warningArgs(label, WarningArg::nested(VizuText::marginText,
                                                      {WarningArg::format("percent", margin)}))));
        }
    }
    ctx.result.bailout = rows;
    ctx.result.bailoutRange = ranges;
    ctx.rowsByMode = std::move(byMode);
}

} // namespace ostrakel::Vizu::detail
