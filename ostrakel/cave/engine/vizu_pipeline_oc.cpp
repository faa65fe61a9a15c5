// The open-circuit checks of the cave pipeline: out of gas, lost stages, rock bottom, itinerary.
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>

namespace ostrakel::Vizu::detail {

namespace {

/// {0} the gas rule, {1} its own turn, {2} the rock-bottom turn, {3} the target.
constexpr TextId ruleAloneText{29370};

// Needs a row whose `stageBar` holds a value; both callers come here only after
// `uncarriedShortBar` has returned one.
PlanWarning stageWarning(const Context& ctx, const ScenarioRow& row) {
    return stageShortForTwo(scenarioNameArg(ctx.cave, row),
                            scenarioCylinderArg(ctx.input, ctx.cave, row), *row.stageBar,
                            VizuFormatter::scenarioFill(ctx.input, ctx.cave, row),
                            scenarioDecoGas(ctx.input, ctx.cave, row));
}

WarningArg pressureArg(double bar) {
    return WarningArg::measure(bar, UnitQuantity::pressure);
}

// Compares the finished sentence, not the key, so two rows count as the same only when their names
// and figures read alike.
bool hasText(const Context& ctx, const std::string& text) {
    return std::any_of(ctx.warnings.begin(), ctx.warnings.end(),
                       [&](const PlanWarning& w) { return w.text == text; });
}

/// A pair of sidemount cylinders on two gases: no out-of-gas scenario can be judged.
PlanWarning mixedPairWarning(const Context& ctx) {
    // Named from the cylinders as entered, not the prepared ones, with a dash for a gas without a
    // name. `ctx.pair` must be set.
    const auto gas = [&ctx](std::int64_t index) {
        const std::string& name = ctx.input.cylinders[static_cast<std::size_t>(index)].gas.name();
        return name.empty() ? plainArg("—") : WarningArg::gas(name);
    };
    return PlanWarning(WarningSeverity::danger, VizuAtlasRoutes::tableName, "CHK_PRIMARY_MIX_OOG",
                       {gas(ctx.pair->first), gas(ctx.pair->second)});
}

// Two different mixes in the pair give a single failed row at the target instead of one run per
// scenario, so the later steps can treat this case like any other failed row.
std::vector<ScenarioRow> scenarioRows(Context& ctx, bool withProgress) {
    const auto tick = [&ctx, withProgress] {
        if (withProgress) {
            ctx.tick();
        }
    };
    if (ctx.mixedPair()) {
        // Ticks as often as the full set of scenarios would, so that the progress count still adds
        // up. With four points `last` is 3: inbound rows for 1, 2 and 3, outbound rows for 2 and
        // 1, which is 2 * 3 - 1 = 5.
        for (std::int64_t i = 0; i < 2 * ctx.last - 1; ++i) {
            tick();
        }
        const VizuPoint& target = ctx.cave.points.back();
        ScenarioRow row;
        row.point = ctx.last;
        row.inbound = true;
        row.distanceM = target.distanceM;
        row.depthM = target.depthM;
        row.margin = -1;
        const PlanWarning mixed = mixedPairWarning(ctx);
        // Text and kept form come from the same warning, so the row and the warning list say the
        // same thing.
        row.error = mixed.text;
        row.errorArg = mixed.kept();
        return {row};
    }
    return outOfGas(ctx.prepared, ctx.cave, ctx.bottom, ctx.stageCyl, tick, ctx.sides());
}

// Warns on the worst row first, then on the first hazard, then on the first cylinder shortfall,
// and stores the rows last, once the worst one is marked.
void outOfGasStep(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    std::vector<ScenarioRow> rows = scenarioRows(ctx, true);
    if (const auto w = worstOcIndex(rows)) {
        ScenarioRow& row = rows[*w];
        const WarningArg name = scenarioNameArg(cave, row);
        if (row.ok) {
            // A passing row is mentioned only below a 10 % margin. The clamp keeps a margin a hair
            // below zero from being shown as a negative percentage.
            if (row.margin < 0.1) {
                ctx.add(PlanWarning(
                    WarningSeverity::info, VizuText::a5,
                    warningArgs(name, WarningArg::format("percent", std::max(row.margin, 0.0)))));
            }
        } else {
            if (row.error && ctx.mixedPair()) {
                ctx.add(mixedPairWarning(ctx));
            } else if (row.error) {
                ctx.add(PlanWarning(WarningSeverity::danger, keptOr(row.errorArg, *row.error)));
            } else if (auto donor = donorBelowFloor(ctx.input, cave, row)) {
                ctx.add(std::move(*donor));
            }
            // Stands outside the chain above because one row can have both a donor below the floor
            // and a cylinder that runs short; each gets its own warning.
            if (uncarriedShortBar(row)) {
                ctx.add(stageWarning(ctx, row));
            }
        }
        row.worst = true;
    }
    // Hazards are looked for in passing rows as well, and only the first one in row order is
    // reported.
    for (const auto& row : rows) {
        if (row.hazard) {
            ctx.add(PlanWarning(WarningSeverity::danger, VizuAtlasRoutes::tableName,
                                "CHK_OOG_HAZARD",
                                {scenarioNameArg(cave, row), keptOr(row.hazardArg, *row.hazard)}));
            break;
        }
    }
    // The worst row need not be the one with a cylinder shortfall, so the first failing row that
    // has one is reported too. If that is the worst row itself, its sentence is already in the
    // list and is not added twice. The loop ends at this row either way.
    for (const auto& row : rows) {
        if (!row.ok && uncarriedShortBar(row)) {
            PlanWarning warning = stageWarning(ctx, row);
            if (!hasText(ctx, warning.text)) {
                ctx.add(std::move(warning));
            }
            break;
        }
    }
    ctx.result.outOfGas = std::move(rows);
}

// Plans the dive again for each stage dropped past the entrance, with that stage lost. It passes
// only if the back gas reaches the entrance at or above the floor and the remaining gases still
// cover the plan.
void lostStagesStep(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const double floorBar = cave.outOfGas.floorBar;
    const Cylinder& back = ctx.prepared.cylinders[static_cast<std::size_t>(ctx.bottom)];
    const GasWords::Fill backFill = VizuFormatter::backShortFill(ctx.input, cave);
    for (std::size_t f = 0; f < cave.stages.size(); ++f) {
        if (!ctx.droppedPastEntrance(f)) {
            continue;
        }
        CancellationToken::current().throwIfCancelled();
        const auto stage = static_cast<std::int64_t>(f);
        const VizuRoute::StageSet lost{stage};
        const auto compiled = VizuRoute::compile(ctx.prepared, cave, 1, std::nullopt, 0, lost);
        const RunPtr r = run(ctx.prepared, compiled, {.lost = lost, .ndl = true});
        // A failed run has no entry pressure to give: the stage is stored as not ok with margin
        // -1, and the next stage is still checked.
        if (r->result.error) {
            ctx.result.lostStages.push_back(
                LostStage{stage, std::nullopt, -1, std::nullopt, false});
            continue;
        }
        // Preparation refuses a back cylinder without volume.
        const double usedExit = r->cylinderUntil(r->rtOut(0, ctx.last), ctx.bottom);
        // Litres drawn from the back gas until the entrance is reached, turned into bar. With 200
        // bar in 24 L and 3600 L used, 200 - 3600 / 24 = 50 bar are left.
        const double entryBar = back.startPressureBar - usedExit / back.volumeL;
        const double usedTurn = r->cylinderUntil(r->turnTime(), ctx.bottom);
        const double outBar = (usedExit - usedTurn) / back.volumeL;
        // The spare above the floor as a share of what the way out uses. With 50 bar at the
        // entrance, a floor of 20 and 1800 of the 3600 L used after the turn, outBar is 75 and the
        // margin (50 - 20) / 75 = 0.4. A way out that draws no back gas gives 1 whatever the entry
        // pressure, so `ok` decides and not the margin.
        const double margin = outBar > 0 ? (entryBar - floorBar) / outBar : 1.0;
        bool ok = false;
        std::optional<WarningArg> why;
        const bool enough = entryBar >= floorBar - 1e-9;
        // Enough back gas is only the first condition. `ok` stays false until the itinerary check
        // of this run passes as well, and a mixed pair fails before that check with its own
        // reason.
        if (enough) {
            if (ctx.mixedPair()) {
                why = WarningArg::nested(VizuAtlasRoutes::tableName, "CHK_PRIMARY_MIX_DECO");
            } else {
                const auto loss = VizuItinerary::evaluate(
                    ctx.input, ctx.prepared, cave, *r, ctx.stageCyl[f], ctx.pair, ctx.bottom,
                    floorBar, ctx.last, ctx.run->result.runtimeMin, stage);
                ok = loss.ok;
                if (!ok) {
                    why = VizuItinerary::reasonArg(ctx.input, cave, loss);
                }
            }
        }
        ctx.result.lostStages.push_back(LostStage{stage, entryBar, margin, std::nullopt, ok});
        const WarningArg label = stageLabelArg(ctx.input, cave, stage);
        // With enough back gas, a reason means the loss fails elsewhere, and without one only a
        // margin below 10 % is worth a notice. Moving `why` is fine because nothing reads it
        // afterwards.
        if (enough) {
            if (why) {
                ctx.add(PlanWarning(WarningSeverity::danger, VizuAtlasRoutes::tableName,
                                    "CHK_LOST_FAIL", {label, std::move(*why)}));
            } else if (margin < 0.1) {
                ctx.add(PlanWarning(
                    WarningSeverity::info, VizuText::a11,
                    warningArgs(label,
                                WarningArg::nested(VizuText::entryBack,
                                                   {GasWords::leftArg(entryBar, backFill)}))));
            }
        } else if (entryBar < -0.5) {
            const double deficit = -entryBar;
            ctx.add(PlanWarning(
                WarningSeverity::danger,
                GasWords::withMoreArg(
                    WarningArg::nested(
                        GasWords::tableName, "LOST_BACK_SHORT_BAR",
                        warningArgs(label, GasWords::shortBarArg(deficit), pressureArg(floorBar))),
                    deficit, VizuFormatter::backShortFill(ctx.input, cave))));
        } else {
            ctx.add(PlanWarning(
                WarningSeverity::danger, VizuText::r8Oc,
                warningArgs(label, GasWords::leftArg(entryBar, backFill), pressureArg(floorBar))));
        }
    }
}

} // namespace

// Warnings keep their order of creation, so the out-of-gas ones come before those on lost stages.
// `ctx.run` must already be set, since the lost-stage step reads its runtime. The rows stored here
// are reused by `rockBottomStep`.
void ocChecks(Context& ctx) {
    outOfGasStep(ctx);
    lostStagesStep(ctx);
}

// Replaces the turn already in the result with the one the hooks return, and rewrites what depends
// on it when rock bottom is the limit. Without a turn, with the out-of-gas check off or when
// nobody asked, it changes nothing.
void rockBottomStep(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const bool asked = ctx.options.checks || ctx.options.rockBottom.value_or(false);
    if (!ctx.result.turn || !cave.outOfGas.enabled || !asked) {
        return;
    }
    // Tested before the hooks, so the warning appears even when no search is installed. The turn
    // itself stays unchanged.
    if (ctx.mixedPair()) {
        ctx.add(PlanWarning(WarningSeverity::danger, VizuRouteKinds::tableName, "RB_UNKNOWN", {}));
        return;
    }
    // The search and its application belong to the rock-bottom turn search; without it the
    // turn stays as the rule sets it and is not marked as checked.
    if (!ctx.hooks.rockBottomTurn || !ctx.hooks.rockBottomApply) {
        return;
    }
    // Reuses the rows of `ocChecks` if it has run; otherwise the scenarios are run here without a
    // progress callback.
    const std::vector<ScenarioRow> rows =
        ctx.result.outOfGas
            ? *ctx.result.outOfGas
            : outOfGas(ctx.prepared, cave, ctx.bottom, ctx.stageCyl, {}, ctx.sides());
    const auto sides = ctx.sides();
    const std::optional<double> rb = ctx.hooks.rockBottomTurn(
        RockBottomQuery{ctx.prepared, cave, ctx.bottom, ctx.stageCyl, sides, rows});
    // The search may find no value; `rb` is passed on as it is, and the apply hook returns the
    // turn to use.
    ctx.result.turn = ctx.hooks.rockBottomApply(RockBottomApplyQuery{
        ctx.input, ctx.prepared, ctx.pair, *ctx.run, cave, *ctx.result.turn, rb});
    const TurnInfo& turn = *ctx.result.turn;
    if (turn.limit != TurnLimit::rockBottom) {
        return;
    }
    // The balance rests on the turn, so it is worked out again for the new one.
    ctx.result.sidemount = sidemountOf(ctx, ctx.result.turn);
    // The rule's own turn lies beyond the one that applies: said as what the rule alone would
    // allow beside the turn, so that no output names a second turn a diver could act on.
    for (auto& warning : ctx.warnings) {
        // Replaced in place, so the warning keeps its position in the list. With a rule turn at
        // 400 m and rock bottom at 310 m, the new text names both distances beside the target.
        if (warning.textId == VizuText::r1.value) {
            warning =
                PlanWarning(WarningSeverity::danger, ruleAloneText.value,
                            warningArgs(ruleNameArg(cave), WarningArg::format("metres", turn.ruleM),
                                        WarningArg::format("metres", turn.maxPenetrationM),
                                        WarningArg::format("metres", ctx.target)));
        }
    }
    // A turn at practically zero distance leaves no penetration to state, so it gets a text of its
    // own without figures.
    if (turn.maxPenetrationM <= 1e-9) {
        ctx.add(PlanWarning(WarningSeverity::danger, VizuRouteKinds::tableName, "W_RB_NONE", {}));
    } else {
        ctx.add(PlanWarning(
            WarningSeverity::danger, VizuRouteKinds::tableName, "W_RB_TURN",
            warningArgs(WarningArg::measure(turn.maxPenetrationM, UnitQuantity::depth),
                        WarningArg::measure(ctx.target, UnitQuantity::depth),
                        VizuFormat::factor(cave.outOfGas.pairFactor),
                        WarningArg::minutes(cave.outOfGas.problemMin),
                        WarningArg::measure(cave.outOfGas.floorBar, UnitQuantity::pressure))));
    }
}

// Checks the stages against the plan's own run and the points already in the result, so both must
// be filled before this step.
void itineraryStep(Context& ctx) {
    CancellationToken::current().throwIfCancelled();
    ctx.result.stageCheck =
        VizuItinerary::check(ctx.input, ctx.prepared, ctx.cave, *ctx.run, ctx.result.points);
    // Must be set before `lines` reads the check, so that its texts can take the target into
    // account when the turn comes first.
    if (ctx.result.turn && ctx.result.turn->beforeTarget) {
        ctx.result.stageCheck->targetM = ctx.target;
    }
    for (auto& line : VizuItinerary::lines(ctx.input, ctx.result.stageCheck)) {
        // Lines of info severity are not copied to the warnings; the check they come from stays in
        // the result.
        if (line.severity != WarningSeverity::info) {
            ctx.warnings.push_back(std::move(line));
        }
    }
}

} // namespace ostrakel::Vizu::detail
