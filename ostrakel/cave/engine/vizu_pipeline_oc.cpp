// The open-circuit checks of the cave pipeline: out of gas, lost stages, rock bottom, itinerary.
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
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

using ostrakel::detail::vizu::gasShown;
using ostrakel::detail::vizu::pressureText;

std::string stageText(const Context& ctx, const ScenarioRow& row) {
    const std::string name = scenarioName(ctx.cave, row);
    const std::string label =
        row.stage < 0 ? VizuFormatter::cylinderLabel(ctx.input, ctx.cave, row.shortCylinder)
                      : stageLabel(ctx.input, ctx.cave, row.stage);
    return I18n::text(
        VizuText::r3Stage, name, label,
        GasWords::left(*row.stageBar, VizuFormatter::scenarioFill(ctx.input, ctx.cave, row)));
}

bool hasText(const Context& ctx, const std::string& text) {
    return std::any_of(ctx.warnings.begin(), ctx.warnings.end(),
                       [&](const PlanWarning& w) { return w.text == text; });
}

std::vector<ScenarioRow> scenarioRows(Context& ctx, bool withProgress) {
    const auto tick = [&ctx, withProgress] {
        if (withProgress) {
            ctx.tick();
        }
    };
    if (ctx.mixedPair()) {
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
        row.error = VizuAtlasRoutes::text(
            "CHK_PRIMARY_MIX_OOG",
            gasShown(ctx.input.cylinders[static_cast<std::size_t>(ctx.pair->first)].gas.name()),
            gasShown(ctx.input.cylinders[static_cast<std::size_t>(ctx.pair->second)].gas.name()));
        return {row};
    }
    return outOfGas(ctx.prepared, ctx.cave, ctx.bottom, ctx.stageCyl, tick, ctx.sides());
}

void outOfGasStep(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const double floorBar = cave.outOfGas.floorBar;
    std::vector<ScenarioRow> rows = scenarioRows(ctx, true);
    if (const auto w = worstOcIndex(rows)) {
        ScenarioRow& row = rows[*w];
        const std::string name = scenarioName(cave, row);
        if (row.ok) {
            if (row.margin < 0.1) {
                ctx.add(WarningSeverity::info,
                        I18n::text(VizuText::a5, name, VizuFormat::percent(row.margin)));
            }
        } else {
            if (row.error) {
                ctx.add(WarningSeverity::danger, *row.error);
            } else if (row.donorBar && *row.donorBar < floorBar - 1e-9) {
                const double deficit = -*row.donorBar;
                if (*row.donorBar < -0.5) {
                    ctx.add(WarningSeverity::danger,
                            GasWords::withMore(I18n::text(VizuText::r3Short, name,
                                                          GasWords::shortBar(deficit, 0),
                                                          pressureText(floorBar)),
                                               deficit, VizuFormatter::backFill(ctx.input, cave)));
                } else {
                    ctx.add(WarningSeverity::danger,
                            I18n::text(VizuText::r3, name,
                                       pressureText(std::max(0.0, *row.donorBar)),
                                       pressureText(floorBar)));
                }
            }
            if (row.stageBar && *row.stageBar < 0) {
                ctx.add(WarningSeverity::danger, stageText(ctx, row));
            }
        }
        row.worst = true;
    }
    for (const auto& row : rows) {
        if (row.hazard) {
            ctx.add(WarningSeverity::danger,
                    VizuAtlasRoutes::text("CHK_OOG_HAZARD", scenarioName(cave, row), *row.hazard));
            break;
        }
    }
    for (const auto& row : rows) {
        if (!row.ok && row.stageBar && *row.stageBar < 0) {
            std::string text = stageText(ctx, row);
            if (!hasText(ctx, text)) {
                ctx.add(WarningSeverity::danger, std::move(text));
            }
            break;
        }
    }
    ctx.result.outOfGas = std::move(rows);
}

void lostStagesStep(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const double floorBar = cave.outOfGas.floorBar;
    const Cylinder& back = ctx.prepared.cylinders[static_cast<std::size_t>(ctx.bottom)];
    for (std::size_t f = 0; f < cave.stages.size(); ++f) {
        if (!ctx.droppedPastEntrance(f)) {
            continue;
        }
        CancellationToken::current().throwIfCancelled();
        const auto stage = static_cast<std::int64_t>(f);
        const VizuRoute::StageSet lost{stage};
        const auto compiled = VizuRoute::compile(ctx.prepared, cave, 1, std::nullopt, 0, lost);
        const RunPtr r = run(ctx.prepared, compiled, {.lost = lost, .ndl = true});
        if (r->result.error) {
            ctx.result.lostStages.push_back(
                LostStage{stage, std::nullopt, -1, std::nullopt, false});
            continue;
        }
        // Preparation refuses a back cylinder without volume.
        const double usedExit = r->cylinderUntil(r->rtOut(0, ctx.last), ctx.bottom);
        const double entryBar = back.startPressureBar - usedExit / back.volumeL;
        const double usedTurn = r->cylinderUntil(r->turnTime(), ctx.bottom);
        const double outBar = (usedExit - usedTurn) / back.volumeL;
        const double margin = outBar > 0 ? (entryBar - floorBar) / outBar : 1.0;
        bool ok = false;
        std::optional<std::string> why;
        const bool enough = entryBar >= floorBar - 1e-9;
        if (enough) {
            if (ctx.mixedPair()) {
                why = VizuAtlasRoutes::text("CHK_PRIMARY_MIX_DECO");
            } else {
                const auto loss = VizuItinerary::evaluate(
                    ctx.input, ctx.prepared, cave, *r, ctx.stageCyl[f], ctx.pair, ctx.bottom,
                    floorBar, ctx.last, ctx.run->result.runtimeMin, stage);
                ok = loss.ok;
                if (!ok) {
                    why = VizuItinerary::reason(ctx.input, cave, loss);
                }
            }
        }
        ctx.result.lostStages.push_back(LostStage{stage, entryBar, margin, std::nullopt, ok});
        const std::string label = stageLabel(ctx.input, cave, stage);
        if (enough) {
            if (why) {
                ctx.add(WarningSeverity::danger,
                        VizuAtlasRoutes::text("CHK_LOST_FAIL", label, *why));
            } else if (margin < 0.1) {
                ctx.add(WarningSeverity::info,
                        I18n::text(VizuText::a11, label,
                                   I18n::text(VizuText::entryBack, pressureText(entryBar))));
            }
        } else if (entryBar < -0.5) {
            const double deficit = -entryBar;
            ctx.add(WarningSeverity::danger,
                    GasWords::withMore(GasWords::text("LOST_BACK_SHORT_BAR", label,
                                                      GasWords::shortBar(deficit, 0),
                                                      pressureText(floorBar)),
                                       deficit, VizuFormatter::backFill(ctx.input, cave)));
        } else {
            ctx.add(
                WarningSeverity::danger,
                I18n::text(VizuText::r8Oc, label, pressureText(entryBar), pressureText(floorBar)));
        }
    }
}

} // namespace

void ocChecks(Context& ctx) {
    outOfGasStep(ctx);
    lostStagesStep(ctx);
}

void rockBottomStep(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const bool asked = ctx.options.checks || ctx.options.rockBottom.value_or(false);
    if (!ctx.result.turn || !cave.outOfGas.enabled || !asked) {
        return;
    }
    if (ctx.mixedPair()) {
        ctx.add(PlanWarning(WarningSeverity::danger, VizuRouteKinds::tableName, "RB_UNKNOWN", {}));
        return;
    }
    // The search and its application belong to the rock-bottom turn search; without it the
    // turn stays as the rule sets it and is not marked as checked.
    if (!ctx.hooks.rockBottomTurn || !ctx.hooks.rockBottomApply) {
        return;
    }
    const std::vector<ScenarioRow> rows =
        ctx.result.outOfGas
            ? *ctx.result.outOfGas
            : outOfGas(ctx.prepared, cave, ctx.bottom, ctx.stageCyl, {}, ctx.sides());
    const auto sides = ctx.sides();
    const std::optional<double> rb = ctx.hooks.rockBottomTurn(
        RockBottomQuery{ctx.prepared, cave, ctx.bottom, ctx.stageCyl, sides, rows});
    ctx.result.turn = ctx.hooks.rockBottomApply(RockBottomApplyQuery{
        ctx.input, ctx.prepared, ctx.pair, *ctx.run, cave, *ctx.result.turn, rb});
    const TurnInfo& turn = *ctx.result.turn;
    if (turn.limit != TurnLimit::rockBottom) {
        return;
    }
    ctx.result.sidemount = sidemountOf(ctx, ctx.result.turn);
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

void itineraryStep(Context& ctx) {
    CancellationToken::current().throwIfCancelled();
    ctx.result.stageCheck =
        VizuItinerary::check(ctx.input, ctx.prepared, ctx.cave, *ctx.run, ctx.result.points);
    for (auto& line : VizuItinerary::lines(ctx.input, ctx.result.stageCheck)) {
        if (line.severity != WarningSeverity::info) {
            ctx.warnings.push_back(std::move(line));
        }
    }
}

} // namespace ostrakel::Vizu::detail
