// The front door of the cave engine and the pipeline behind it.
#include "ostrakel/cave/engine/vizu_calc.hpp"

#include "ostrakel/cave/engine/vizu_ccr_turn.hpp"
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_breathing.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_turn.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_identity.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_stage_depth.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/keyed_text.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace ostrakel::Vizu {

namespace detail {

// Progress is reported against 2 * last - 1 steps: a line whose last point has index 3 counts up
// to 5. Without a progress callback the count still advances.
void Context::tick() {
    ++ticks;
    if (options.progress) {
        options.progress(ticks, 2 * last - 1);
    }
}

// Gives volume and start pressure of the two sides in the order of the pair, read from the
// caller's input and not from the prepared copy, because the pair's indices belong to that input.
Sides Context::sides() const {
    if (!pair) {
        return std::nullopt;
    }
    const Cylinder& a = input.cylinders[static_cast<std::size_t>(pair->first)];
    const Cylinder& b = input.cylinders[static_cast<std::size_t>(pair->second)];
    return std::vector<std::pair<double, double>>{{a.volumeL, a.startPressureBar},
                                                  {b.volumeL, b.startPressureBar}};
}

// False without a pair; otherwise the sides are mixed when their mix keys differ, whatever their
// sizes or fills.
bool Context::mixedPair() const {
    return pair &&
           VizuItinerary::mixKey(input.cylinders[static_cast<std::size_t>(pair->first)].gas) !=
               VizuItinerary::mixKey(input.cylinders[static_cast<std::size_t>(pair->second)].gas);
}

// Index 0 is the entrance, so a stage left there does not count; neither does a negative index,
// which stageTable handles as a stage without a drop point in the cave.
bool Context::droppedPastEntrance(std::size_t stage) const {
    return VizuRoute::dropIndex(cave, cave.stages[stage]) >= 1;
}

// Builds the switching ladder of the sidemount pair from the turn that turnStep worked out, so it
// has to run after that step. Without a pair there is no result.
std::optional<Sidemount> sidemountOf(Context& ctx, const std::optional<TurnInfo>& turn) {
    if (!ctx.pair) {
        return std::nullopt;
    }
    const VizuPlan& cave = ctx.cave;
    const double pa =
        ctx.input.cylinders[static_cast<std::size_t>(ctx.pair->first)].startPressureBar;
    const double pb =
        ctx.input.cylinders[static_cast<std::size_t>(ctx.pair->second)].startPressureBar;
    // The rule's own turn pressures are the starting values and stand when no turn was calculated,
    // as on a rebreather. A calculated turn replaces them, since team matching may have moved it.
    double ta = cave.turnPressure(pa);
    double tb = cave.turnPressure(pb);
    if (turn && turn->cylinders.size() >= 2) {
        ta = turn->cylinders[0].turnBar;
        tb = turn->cylinders[1].turnBar;
    } else if (turn && turn->cylinders.size() == 1) {
        ta = turn->cylinders[0].turnBar;
    }
    Sidemount out = balance(cave, *ctx.pair, {pa, pb}, {ta, tb});
    if (out.coarse) {
        // The note names the step and, as a measure to compare it with, the first side's usable
        // share: 200 bar with a reserve of 50 and a share of one third gives 50 bar. Without a
        // share one half is used.
        const double step = cave.sidemountBalanceBar;
        ctx.add(PlanWarning(
            WarningSeverity::info, VizuText::a4,
            warningArgs(
                WarningArg::measure(step, UnitQuantity::pressure), ruleNameArg(cave),
                WarningArg::measure((pa - cave.turnReserveBar) * cave.turnShare().value_or(0.5),
                                    UnitQuantity::pressure))));
    }
    return out;
}

// Lists the pressures between fill and turn at which the sides are to be balanced, and tells
// whether the step is too coarse for the gas the rule allows. It reads nothing but its arguments,
// so it can be called without a context.
Sidemount balance(const VizuPlan& cave, std::pair<std::int64_t, std::int64_t> pair,
                  std::pair<double, double> startBar, std::pair<double, double> turns) {
    const auto [pa, pb] = startBar;
    const double step = cave.sidemountBalanceBar;
    const double reserve = cave.turnReserveBar;
    std::vector<double> ladder;
    // A step of zero or less would never leave the loop; 40 entries bound it either way.
    double x = std::max(pa, pb) - step;
    // The higher of the two turns ends the ladder, and the small margin keeps a rung that equals
    // the turn off it. With both fills at 200, a step of 30 and turns at 140, the ladder is 170
    // alone.
    const double w = std::max(turns.first, turns.second) + 1e-9;
    while (x > w && ladder.size() < 40) {
        ladder.push_back(x);
        x -= step;
    }
    // The share of the usable gas the rule spends on the way in. It serves the coarseness test
    // below and does not change the turn pressures, which arrive ready in `turns`.
    double q = 1.0 / 3.0;
    switch (cave.turnRule) {
    case TurnRule::thirds:
        q = 1.0 / 3.0;
        break;
    case TurnRule::quarter:
        q = 0.25;
        break;
    case TurnRule::sixth:
        q = 1.0 / 6.0;
        break;
    case TurnRule::fifth:
        q = 0.2;
        break;
    case TurnRule::custom:
        // A custom rule without a stored fraction is measured as thirds.
        q = cave.turnFraction.value_or(1.0 / 3.0);
        break;
    case TurnRule::halfPlus15:
        q = 0.5;
        break;
    }
    // A step is coarse when it exceeds half of what either side may spend going in. At 200 bar, a
    // reserve of 50 and thirds that half is 25 bar, so a step of 30 is coarse and one of 25 is
    // not.
    const bool coarse =
        step > (pa - reserve) * q * 0.5 + 1e-9 || step > (pb - reserve) * q * 0.5 + 1e-9;
    return Sidemount{pair, turns, std::move(ladder), coarse};
}

// Sums the cave steps of the run but leaves out gas switches, so their minutes do not appear in
// the stop time that timesOf reports.
double caveStepMinutes(const Run& run) {
    double minutes = 0;
    for (const auto& step : run.steps) {
        if (step.inVizu && step.kind != StepKind::gasSwitch) {
            minutes += step.durationMin;
        }
    }
    return minutes;
}

Times timesOf(const Run& run, std::int64_t lastPoint) {
    // `exitStart` is the index of the first level of the way out, so the turn is the end of the
    // level before it. With no level before it the turn is at minute 0.
    const std::int64_t exitStart = run.compiled.exitStart;
    const double turn = exitStart >= 1 ? run.levelEndAt(exitStart - 1) : 0.0;
    const double exit = run.rtOut(0, lastPoint);
    Times t;
    t.inMin = turn;
    // The exit is the moment the diver is back at point 0. Turning at 30, out at 65 and surfacing
    // at 90 gives 30 in, 35 out and 25 of decompression.
    t.outMin = exit - turn;
    t.totalMin = run.result.runtimeMin;
    t.decoMin = t.totalMin - exit;
    // These minutes lie within the way in and out and are not an extra part of the total.
    t.vizuStopMin = caveStepMinutes(run);
    return t;
}

// Gathers the cave stops that fall within one level into a single note. The caller names the
// point, since a level index alone does not tell it. A level outside the run's list gives no note.
std::optional<PlanWarning> stopNote(const Run& run, std::int64_t level, WarningArg pointName) {
    if (level < 0 || level >= static_cast<std::int64_t>(run.input.levels.size())) {
        return std::nullopt;
    }
    // The level's time window runs from the end of the level before it, or from minute 0 for the
    // first, to its own end.
    const double s = level > 0 ? run.levelEndAt(level - 1) : 0.0;
    const double e = run.levelEndAt(level);
    double minutes = 0;
    double deepest = 0;
    const PlanStep* first = nullptr;
    for (const auto& step : run.steps) {
        // The window is open at its start and closed at its end, so a stop whose runtime equals a
        // boundary belongs to the earlier level and is not counted twice by neighbouring levels.
        if (step.inVizu && step.kind == StepKind::stop && step.runtimeMin > s + 1e-9 &&
            step.runtimeMin <= e + 1e-9) {
            if (!first) {
                // The first stop supplies the gas named in the note, while the minutes are summed
                // and the depth is the greatest start depth of the stops found.
                first = &step;
                deepest = step.startDepth;
            }
            minutes += step.durationMin;
            deepest = std::max(deepest, step.startDepth);
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return PlanWarning(WarningSeverity::info, VizuText::a1,
                       warningArgs(WarningArg::minutes(minutes),
                                   WarningArg::measure(deepest, UnitQuantity::depth),
                                   std::move(pointName), WarningArg::gas(gasOnly(first->gasName))));
}

} // namespace detail

namespace {

constexpr TextId reserveTakesFillText{17861};
/// {0} minutes the longest stretch takes; {1} the most a stretch may last.
constexpr TextId swimTooLong{20100};

using detail::Context;

// The id by which nameNearerLimit finds the warning it has to reword.
constexpr TextId ruleAloneText{29370};
/// {0} the gas rule, {1} its own turn, {2} the rock-bottom turn, {3} the turn, {4} the limit
/// that sets it, {5} the target.
constexpr TextId ruleAloneLimitText{29571};

/// The rule-alone warning calls the rock-bottom turn the turn; where a team, scooter or current
/// limit comes first, that limit is the turn, and the gas limits are what they would allow.
void nameNearerLimit(std::vector<PlanWarning>& warnings, const VizuResult& result,
                     const VizuPlan& cave, double targetM) {
    // The replacement quotes figures of the turn, so without one, as on a rebreather, the warnings
    // stay as they are.
    if (!result.turn) {
        return;
    }
    const auto limit =
        VizuMax::limitingTurn(result.max, VizuMax::gasLimitM(targetM, result, std::nullopt));
    // No label means there is no nearer limit to name, and the original wording holds.
    if (!limit.label) {
        return;
    }
    for (auto& warning : warnings) {
        // Replaced in place, so the warning keeps its severity and its position in the list. The
        // match is by id and does not depend on the language of the text.
        if (warning.textId == ruleAloneText.value) {
            warning = PlanWarning(
                warning.severity, ruleAloneLimitText.value,
                warningArgs(ruleNameArg(cave), WarningArg::format("metres", result.turn->ruleM),
                            WarningArg::format("metres", result.turn->maxPenetrationM),
                            WarningArg::format("metres", limit.atM),
                            WarningArg::nested(limit.label->value),
                            WarningArg::format("metres", targetM)));
        }
    }
}

/// A loop supply that turns the dive short of the target is as dangerous as a bailout that
/// falls short: the dive as written does not hold, so it warns as the bailout reach does.
std::optional<PlanWarning> supplyTurnWarning(const CcrTurn& turn, double targetM) {
    // Stays silent when the supplies last to the target or when the turn names no limit.
    if (!turn.beforeTarget || !turn.limit) {
        return std::nullopt;
    }
    // The scrubber text is the starting value, so its case below merely leaves the switch; oxygen
    // and diluent replace it.
    TextId text = VizuText::r4Scrubber;
    switch (*turn.limit) {
    case CcrLimit::bailout:
        // The bailout reach warns in the checks.
        return std::nullopt;
    case CcrLimit::scrubber:
        break;
    case CcrLimit::oxygen:
        text = VizuText::r4Oxygen;
        break;
    case CcrLimit::diluent:
        text = VizuText::r4Diluent;
        break;
    }
    return PlanWarning(WarningSeverity::danger, text,
                       warningArgs(WarningArg::format("metres", turn.atM),
                                   WarningArg::format("turnClock", turn.rt),
                                   WarningArg::format("metres", targetM)));
}

// Packs a failed calculation as a result the caller can show: the caller's input, the planner's
// plan, one warning for the failure and the error text. Warnings gathered in a context before the
// failure are not carried over.
VizuResult failureResult(const PlanInput& input, const std::string& message, PlanResult plan) {
    VizuResult result{.plan = std::move(plan), .input = input};
    // The planner's failure keeps its catalogue id and figures: a kept result names it in the
    // language and units it is shown in.
    result.warnings.push_back(failureWarning(message, result.plan.warnings));
    result.error = message;
    result.checked = true;
    return result;
}

// A through-trip is handed over to the hook. Without one the calculation ends as a failure with
// its own message, not with a plan computed as if the diver came back the same way.
VizuResult throughResult(const PlanInput& input, const PlanInput& prepared,
                         const CalcOptions& options, const EngineHooks& hooks) {
    if (!hooks.throughPlan) {
        PlanWarning reason(WarningSeverity::danger, VizuText::errThroughUnavailable,
                           std::vector<WarningArg>{});
        const std::string message = reason.text;
        return failureResult(input, message, Planning::failure(input, std::move(reason)));
    }
    // Where the options leave rock bottom open, it follows the switch for the checks.
    return hooks.throughPlan(ThroughQuery{input, prepared, options.checks,
                                          options.rockBottom.value_or(options.checks),
                                          options.progress});
}

// Warns of facts recorded about the line itself, a missing guideline and a line taken from a
// photo. They need no run and are therefore added before it.
void lineWarnings(Context& ctx) {
    if (!ctx.cave.nav) {
        return;
    }
    if (ctx.cave.nav->noGuideline) {
        ctx.add(PlanWarning(WarningSeverity::warning, VizuRouteText::tableName, "Q_NO_LINE", {}));
    }
    if (ctx.cave.nav->provenance && ctx.cave.nav->provenance->kind == "photo") {
        ctx.add(PlanWarning(WarningSeverity::warning, VizuRouteText::tableName, "W_PHOTO", {}));
    }
}

// Makes one row per point, from the entrance to the target, with the times of passing it on the
// way in and out and the cylinder pressures at those times. It needs the run, the pair and the
// last index set in the context.
void pointRows(Context& ctx) {
    const Run& run = *ctx.run;
    for (std::int64_t p = 0; p <= ctx.last; ++p) {
        const VizuPoint& point = ctx.cave.points[static_cast<std::size_t>(p)];
        PointRow row{p,
                     ctx.cave.pointName(p),
                     point.kind,
                     point.distanceM,
                     point.depthM,
                     run.rtIn(p),
                     run.rtOut(p, ctx.last),
                     {},
                     {},
                     {}};
        // The pressures are taken at the row's own times, so both times have to be in the row
        // first.
        row.barIn = barsAt(ctx.input, ctx.prepared, ctx.pair, run, row.rtIn);
        row.barOut = barsAt(ctx.input, ctx.prepared, ctx.pair, run, row.rtOut);
        for (std::size_t i = 0; i < ctx.cave.stages.size(); ++i) {
            const VizuStage& stage = ctx.cave.stages[i];
            if (stage.dropPointId && ctx.cave.pointIndex(*stage.dropPointId) == p &&
                !stage.externalCacheDepthM) {
                // The way out passes the same point again, so a stage dropped here is picked up
                // here and both events share the row. A stage with an external cache depth is left
                // out of the point's events.
                row.events.push_back(Event{EventKind::drop, static_cast<std::int64_t>(i)});
                row.events.push_back(Event{EventKind::pickup, static_cast<std::int64_t>(i)});
            }
        }
        if (p == ctx.last) {
            // The turn belongs to no stage, which the -1 marks.
            row.events.push_back(Event{EventKind::turn, -1});
        }
        ctx.result.points.push_back(std::move(row));
    }
}

// Walks the way out from the target to the entrance, so the notes come in the order the diver
// meets the stops.
void caveStops(Context& ctx) {
    const Run& run = *ctx.run;
    for (std::int64_t p = ctx.last; p >= 1; --p) {
        // A negative key is a leg of the way out: -p leads from point p to p - 1, which is why the
        // note names point p - 1. Legs without a level are skipped.
        if (const auto k = run.compiled.legLevel.find(-p)) {
            if (auto note = detail::stopNote(run, *k, pointNameArg(ctx.cave, p - 1))) {
                ctx.add(std::move(*note));
            }
        }
    }
}

// Works out the turn on open circuit: the gas the rule allows, cut down by the team if need be,
// the distance that gas reaches, and the warnings that follow. sidemountOf, nameNearerLimit and
// turnedRun read the turn it stores, so it has to run before them.
void turnStep(Context& ctx) {
    if (ctx.ccr || ctx.bottom < 0) {
        return;
    }
    const VizuPlan& cave = ctx.cave;
    const Cylinder& back = ctx.prepared.cylinders[static_cast<std::size_t>(ctx.bottom)];
    const double volume = back.volumeL;
    const double start = back.startPressureBar;
    // With a single back cylinder the usable pressure is its fill less its turn pressure.
    double usable = start - cave.turnPressure(start);
    if (ctx.pair) {
        const double pa =
            ctx.input.cylinders[static_cast<std::size_t>(ctx.pair->first)].startPressureBar;
        const double pb =
            ctx.input.cylinders[static_cast<std::size_t>(ctx.pair->second)].startPressureBar;
        // With a pair the side with less to spend decides for both: sides with 50 and 45 bar above
        // their turn pressures count as 45.
        usable = std::min(pa - cave.turnPressure(pa), pb - cave.turnPressure(pb));
    }
    // From here the limit is in litres, which lets it be compared with the team's figure and
    // handed to the penetration search.
    double allowed = volume * usable;
    if (ctx.team && !ctx.team->empty()) {
        auto [limit, rows] = matchTeam(cave, *ctx.team);
        ctx.result.matching = std::move(rows);
        // The team can lower the allowed gas but does not raise it. The matching rows are stored
        // even when the team's limit is the larger one.
        if (limit && *limit < allowed) {
            allowed = *limit;
        }
    }
    const double used = ctx.run->cylinderUntil(ctx.inMin, ctx.bottom);
    std::vector<std::int64_t> turnCylinders{ctx.bottom};
    if (ctx.pair) {
        // The turn is shown for both sides of a pair, not for the cylinder that stands for them in
        // the calculation.
        turnCylinders = {ctx.pair->first, ctx.pair->second};
    }
    std::vector<CylinderTurn> cylinders;
    for (const auto c : turnCylinders) {
        const double f = ctx.input.cylinders[static_cast<std::size_t>(c)].startPressureBar;
        // Preparation refuses a back cylinder without volume, so these divisions are safe.
        const double turnBar = ctx.result.matching ? f - allowed / volume : cave.turnPressure(f);
        cylinders.push_back(CylinderTurn::make(c, turnBar, f - used / volume));
    }
    const Penetration pen = penetration(*ctx.run, cave, ctx.prepared.settings, ctx.bottom, allowed);
    // The small tolerance keeps a penetration that equals the target, but for rounding, from being
    // reported as too short.
    const bool beforeTarget = ctx.target - 1e-6 > pen.distanceM;
    const double backFill =
        ctx.input.cylinders[static_cast<std::size_t>(ctx.bottom)].startPressureBar;
    // One of the two danger warnings is given, not both: when the reserve is as large as the fill,
    // there is no gas for a rule to divide and the reserve is named in place of the rule.
    if (beforeTarget && cave.turnReserveBar >= backFill - 1e-9) {
        // No usable gas is no turn by a rule at the entry: the reserve itself is the fault.
        ctx.add(PlanWarning(WarningSeverity::danger, reserveTakesFillText,
                            warningArgs(WarningArg::format("pressureUp", cave.turnReserveBar),
                                        WarningArg::format("pressureUp", backFill))));
    } else if (beforeTarget) {
        ctx.add(
            PlanWarning(WarningSeverity::danger, VizuText::r1,
                        warningArgs(ruleNameArg(cave), WarningArg::format("metres", pen.distanceM),
                                    WarningArg::format("metres", ctx.target))));
    }
    // A rule without a fixed share is a danger here unless at least one stage dropped beyond the
    // entrance is breathed on the way out.
    if (!cave.turnShare()) {
        bool carriedOut = false;
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            carriedOut = carriedOut || (ctx.droppedPastEntrance(i) && cave.stages[i].breatheOut);
        }
        if (!carriedOut) {
            ctx.add(PlanWarning(WarningSeverity::danger, VizuText::r6, std::vector<WarningArg>{}));
        }
    }
    if (cave.turnRule == TurnRule::thirds) {
        for (std::size_t p = 1; p < cave.points.size(); ++p) {
            // The thirds rule gets a note when a leg takes longer out than in, as it does with a
            // current against the exit. One such leg is enough, hence the break.
            if (cave.points[p].outFactor > cave.points[p].inFactor + 1e-9) {
                ctx.add(
                    PlanWarning(WarningSeverity::info, VizuText::a3, std::vector<WarningArg>{}));
                break;
            }
        }
    }
    TurnInfo turn;
    turn.rule = cave.turnRule;
    turn.cylinders = std::move(cylinders);
    turn.allowedL = allowed;
    turn.usedL = used;
    // The reach of the rule and the greatest penetration start out equal. They are kept in
    // separate fields because nameNearerLimit quotes them as two different turns.
    turn.maxPenetrationM = turn.ruleM = pen.distanceM;
    turn.maxPenetrationRt = turn.ruleRt = pen.rt;
    turn.beforeTarget = beforeTarget;
    // Distance left beyond the target; zero, not negative, when the turn comes before it.
    turn.extraM = std::max(0.0, pen.distanceM - ctx.target);
    turn.extraMin = pen.extraMin;
    ctx.result.turn = std::move(turn);
}

// Builds the row of each stage from the run: pressures at the drop, what a pair would need from it
// afterwards, how far it could be carried, and the warnings drawn from these. The rows keep the
// order of the plan's stages.
void stageTable(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    const Run& run = *ctx.run;
    for (std::size_t i = 0; i < cave.stages.size(); ++i) {
        const VizuStage& stage = cave.stages[i];
        // `stageCyl` runs parallel to the plan's stages and gives the index into the prepared
        // cylinders.
        const std::int64_t v = ctx.stageCyl[i];
        const std::int64_t d = VizuRoute::dropIndex(cave, stage);
        const Cylinder& cyl = ctx.prepared.cylinders[static_cast<std::size_t>(v)];
        const double s = cyl.startPressureBar;
        const double volume = cyl.volumeL; // preparation refuses a stage without volume
        StageInfo info;
        info.stage = static_cast<std::int64_t>(i);
        info.cylinderIndex = v;
        info.dropPoint = d;
        // The pressure the stage rule lets the diver breathe down to before dropping it.
        info.ruleBar = cave.dropPressure(s, stage.rule, stage.dropFraction);
        // A stage without a drop point in the cave uses the time of the turn for both drop and
        // pickup, so nothing is counted as used between them.
        info.dropRt = d >= 0 ? run.rtIn(d) : ctx.inMin;
        info.pickupRt = d >= 0 ? run.rtOut(d, ctx.last) : ctx.inMin;
        const double usedDrop = run.cylinderUntil(info.dropRt, v);
        // The buddy breathes the stage as far as the plan does: when it is the gas of the
        // ascent after the exit, the pair needs that too, so the figure runs to the surface.
        const double usedEnd = run.cylinderUntil(endOfDive, v);
        const double usedPickup = run.cylinderUntil(info.pickupRt, v);
        // The stage's own rule comes before the plan's general one.
        const StageRule rule = stage.rule.value_or(cave.stageRule);
        const bool shared = rule == StageRule::half || rule == StageRule::halfPlus7;
        // Pressure in the stage when it is dropped, according to the gas breathed in the run.
        info.actualBar = s - usedDrop / volume;
        const double after = usedEnd - usedPickup;
        // Need of the pair from the pickup on, halved when the rule has two stages share it: 400
        // litres used after the pickup and a pair factor of 2 make 800, or 400 under a shared
        // rule.
        info.pairNeedL = after * cave.outOfGas.pairFactor / (shared ? 2.0 : 1.0);
        // With 200 bar in 7 litres there are 1400 litres; less 500 used before the drop and 400
        // for the pair, 500 remain, about 71 bar. A negative value means the stage falls short.
        info.pairLeftBar = (s * volume - usedDrop - info.pairNeedL) / volume;
        // The stage still holds more than the rule asks at its drop, so it could have been carried
        // on. The search gets the full amount the rule allows, from the fill down to the rule
        // pressure.
        if (!ctx.ccr && d >= 1 && stage.breatheIn && info.ruleBar + 1e-9 < info.actualBar) {
            info.carryToM = carryTo(run, cave, ctx.prepared.settings, v,
                                    (s - info.ruleBar) * volume, ctx.bottom, ctx.stageCyl);
        }
        if (!ctx.ccr && d >= 1) {
            const WarningArg label = stageLabelArg(ctx.input, cave, info.stage);
            // The opposite case of the carry distance above: the stage is dropped with less than
            // its rule leaves in it. The margin of 1e-9 keeps a drop exactly at the rule free of
            // both messages.
            if (stage.breatheIn && info.ruleBar - 1e-9 > info.actualBar) {
                ctx.add(overBreathedStage(label, pointNameArg(cave, d), s - info.actualBar, cyl,
                                          GasRemaining::reserveBar(ctx.prepared, v),
                                          plainArg(VizuFormat::shareName(cave, stage)),
                                          WarningArg::format("pressureUp", info.ruleBar),
                                          stageCarriedBar(ctx.input, ctx.prepared, run, v)));
            } else if (info.carryToM &&
                       cave.points[static_cast<std::size_t>(d)].distanceM + 10 < *info.carryToM) {
                // Mentioned when the stage would reach more than 10 m past its drop point; a
                // smaller gain is stored in the row without a note.
                ctx.add(
                    PlanWarning(WarningSeverity::info, VizuText::infoCarry,
                                warningArgs(label, WarningArg::format("metres", *info.carryToM))));
            }
            // Rules that share the need between two stages do not fit a plan with one stage for
            // two divers, and this is reported even when the pressures would do.
            if (shared && cave.outOfGas.oneStageForTwo) {
                ctx.add(PlanWarning(WarningSeverity::danger, VizuText::r7,
                                    warningArgs(stageRuleNameArg(rule), label)));
            }
            // Without gas breathed after the pickup there is nothing for a pair to run short of.
            if (stage.breatheOut && after > 0) {
                // With the out-of-gas cases on, what two divers breathe beyond the stage's fill
                // is the donor's back gas, and those cases tell what the team lacks, once.
                if (info.pairLeftBar < 0 && !cave.outOfGas.enabled) {
                    ctx.add(stageShortForTwo(
                        pointNameArg(cave, d), label, info.pairLeftBar,
                        fillOf(cyl).keeping(GasRemaining::reserveBar(ctx.prepared, v))));
                } else if (info.pairLeftBar >= 0 && info.pairLeftBar < (s - info.ruleBar) * 0.1) {
                    // A narrow margin is a note, not a danger: it is below a tenth of what the
                    // rule lets the diver breathe. At a fill of 200 and a rule pressure of 100, 6
                    // bar left is noted and 12 is not.
                    ctx.add(PlanWarning(
                        WarningSeverity::info, VizuText::a10,
                        warningArgs(
                            label, WarningArg::measure(info.pairLeftBar, UnitQuantity::pressure))));
                }
            }
        }
        ctx.result.stages.push_back(std::move(info));
    }
}

void lineNotes(Context& ctx) {
    const VizuPlan& cave = ctx.cave;
    for (std::size_t p = 1; p < cave.points.size(); ++p) {
        // One leg that is quicker on the way out is enough for the note. The search starts at
        // point 1 because the factors belong to the leg that ends at a point, and the entrance has
        // none.
        if (cave.points[p].outFactor < 0.999999999) {
            ctx.add(PlanWarning(WarningSeverity::info, VizuText::a2, std::vector<WarningArg>{}));
            break;
        }
    }
    // The bounds are 8 and 25 m/min; the small margins let a speed of exactly 8 or 25 pass without
    // a note.
    if (cave.swimSpeedMpm < 7.999999999 || cave.swimSpeedMpm > 25.000000001) {
        ctx.add(PlanWarning(WarningSeverity::info, VizuText::a7,
                            warningArgs(WarningArg::format("speed", cave.swimSpeedMpm))));
    }
}

/// The planner's reserve warnings stay only for stages dropped in the cave and breathed and for
/// deco gases, each judged by the reserve its gas-left row names; the turn judges the back gas.
/// They read `carried`, the use the gas left shows: a stage gives its fill and the back gas the
/// rest, and a back gas that carries a stage beyond its reserve is warned with the figures of
/// its row.
std::vector<PlanWarning> plannerWarnings(const Context& ctx, const std::vector<GasUsage>& carried) {
    // This is the run as the planner left it. `carried` comes from a copy in which the stage
    // overflow has been moved, so the two can differ for the same cylinder.
    const PlanResult& plan = ctx.run->result;
    // On a rebreather the planner's warnings are kept unchanged.
    if (ctx.ccr) {
        return plan.warnings;
    }
    std::set<std::string, std::less<>> remove;
    for (const auto& usage : plan.gasUsage) {
        if (usage.cylinderIndex < 0 ||
            static_cast<std::size_t>(usage.cylinderIndex) >= ctx.prepared.cylinders.size()) {
            continue;
        }
        const Cylinder& cylinder =
            ctx.prepared.cylinders[static_cast<std::size_t>(usage.cylinderIndex)];
        // The planner's reserve warning is recognised by its text, rebuilt here from the same
        // figures. The raw usage has to be used for that, because the figures in `carried` would
        // give a different sentence.
        if (usage.barRemaining < ctx.prepared.settings.reserveBar) {
            remove.insert(GasWords::reserveText(usage.gasName, usage.barUsed, fillOf(cylinder),
                                                ctx.prepared.settings.reserveBar));
        }
    }
    // Finds the planner's own row of a cylinder, to be compared with the carried one.
    const auto rawOf = [&](std::int64_t index) {
        return std::find_if(plan.gasUsage.begin(), plan.gasUsage.end(),
                            [&](const GasUsage& u) { return u.cylinderIndex == index; });
    };
    std::vector<PlanWarning> own;
    std::vector<GasUsage> judged; // the stages and deco gases judged by their own reserve
    for (const auto& usage : carried) {
        if (usage.cylinderIndex < 0 ||
            static_cast<std::size_t>(usage.cylinderIndex) >= ctx.prepared.cylinders.size()) {
            continue;
        }
        const Cylinder& cylinder =
            ctx.prepared.cylinders[static_cast<std::size_t>(usage.cylinderIndex)];
        if (usage.cylinderIndex == ctx.bottom) {
            const auto raw = rawOf(ctx.bottom);
            // The back gas carries a stage when its use is higher than in the raw run, or when the
            // raw run has no row for it.
            const bool carries = raw == plan.gasUsage.end() || usage.barUsed > raw->barUsed + 1e-9;
            const double reserve = GasRemaining::reserveBar(ctx.prepared, ctx.bottom);
            // A back gas short of its reserve without such a load is not warned here, since the
            // turn judges it. With the load it is a warning, and a danger once the cylinder would
            // be empty.
            if (carries && usage.barRemaining < reserve) {
                own.push_back(GasWords::reserveWarning(
                    usage.barRemaining < 0 ? WarningSeverity::danger : WarningSeverity::warning,
                    GasWords::usageGas(cylinder, false), usage.barUsed, fillOf(cylinder), reserve,
                    GasRemaining::reserveRule(ctx.prepared, usage.cylinderIndex)));
            }
            // Keeps the back gas out of `judged`, so it is not measured a second time with the
            // stages.
            continue;
        }
        bool dropped = false;
        for (std::size_t i = 0; i < ctx.stageCyl.size(); ++i) {
            if (ctx.stageCyl[i] == usage.cylinderIndex) {
                const VizuStage& stage = ctx.cave.stages[i];
                // A stage counts when it is dropped beyond the entrance and breathed in at least
                // one direction. A cylinder that is no stage leaves the loop as not dropped and
                // can still qualify as a deco gas.
                dropped = ctx.droppedPastEntrance(i) && (stage.breatheIn || stage.breatheOut);
                break;
            }
        }
        const bool decoGas = GasRemaining::reserveKind(ctx.prepared, usage.cylinderIndex) ==
                             GasRemaining::ReserveKind::decoGas;
        if (dropped || decoGas) {
            judged.push_back(usage);
        }
    }
    for (auto& warning : cylinderReserveWarnings(ctx.prepared, judged)) {
        own.push_back(std::move(warning));
    }
    // The planner's remaining warnings come first and the ones made here follow, which is also the
    // order in which planCalculated lists them.
    std::vector<PlanWarning> stay;
    for (const auto& warning : plan.warnings) {
        if (!remove.contains(warning.text)) {
            stay.push_back(warning);
        }
    }
    stay.insert(stay.end(), own.begin(), own.end());
    return stay;
}

/// A swim whose stretch between two points outlasts what one stretch of a plan may last,
/// said with the time it takes; nothing when every stretch fits.
std::optional<PlanWarning> tooLongError(const PlanInput& prepared) {
    // Reads the prepared levels before the planner runs. Durations that are not finite are
    // skipped, since they could not be told as minutes.
    double longest = 0;
    for (const auto& level : prepared.levels) {
        if (std::isfinite(level.durationMin)) {
            longest = std::max(longest, level.durationMin);
        }
    }
    if (!(longest > ostrakel::maxLevelMinutes)) {
        return std::nullopt;
    }
    // Rounds up so that the stated time is not below the real one: 1000.2 becomes 1001. The 1e-9
    // keeps rounding noise on a whole number from adding a minute, and the clamp bounds the
    // conversion.
    const auto minutes = clampedInt64(std::ceil(longest - 1e-9), 0, 1'000'000'000, 0);
    return PlanWarning(WarningSeverity::danger, swimTooLong,
                       warningArgs(minutes, static_cast<std::int64_t>(ostrakel::maxLevelMinutes)));
}

/// The run of the dive that turns short of the target, as the rock-bottom search runs it: the
/// line cut at the turn, no hold there. Nothing when the dive reaches its target or the cut
/// line cannot be planned (the way out is then judged on the dive to the target, which needs
/// more gas, never less).
RunPtr turnedRun(const Context& ctx, bool ndl) {
    const auto& turn = ctx.result.turn;
    // The last test also rejects a turn at the entrance, where no line would be left to plan.
    if (ctx.ccr || !turn || !turn->beforeTarget || !(turn->maxPenetrationM > 1e-9)) {
        return nullptr;
    }
    const VizuPlan cut = VizuRoute::truncate(ctx.cave, turn->maxPenetrationM);
    PlanInput input = ctx.prepared;
    // The cut line replaces the plan's line in the input as well, so the compiled levels and the
    // input that the run keeps describe the same dive.
    input.vizu = cut;
    RunPtr turned = run(input, VizuRoute::compile(input, cut), {.ndl = ndl});
    return turned->result.error ? nullptr : turned;
}

} // namespace

// Calculates one plan from preparation to the assembled result. The steps share a context and
// build on each other, so their order matters: the run comes first, then the point rows, the turn,
// the stages, the checks and the analysis. plan wraps it for callers and adds the warnings about
// the input.
VizuResult planCalculated(const PlanInput& input, const CalcOptions& options,
                          const EngineHooks& hooks) {
    const std::size_t inputHash = identity(input);
    // The body is a lambda so that its early returns, the failures and through-trips among them,
    // still pass the line that stores the input's hash.
    VizuResult result = [&] {
        CancellationToken::current().throwIfCancelled();
        // 1, 2. The team and the prepared input.
        std::optional<std::vector<TeamMember>> team = options.team ? options.team : planTeam(input);
        // Prepares a working copy; the caller's input stays as it is and goes into failure results
        // and the final `source`.
        Prepared ready = prepared(input);
        // The most detailed explanation is used: a ready warning first, then an error text, and
        // the missing-points message if there is neither.
        if (!ready.input || !input.vizu) {
            PlanWarning reason = ready.reason ? *ready.reason
                                 : ready.error
                                     ? PlanWarning(WarningSeverity::danger, *ready.error)
                                     : PlanWarning(WarningSeverity::danger, VizuText::errPoints,
                                                   std::vector<WarningArg>{});
            const std::string message = reason.text;
            return failureResult(input, message, Planning::failure(input, std::move(reason)));
        }
        // Tested before compiling and planning, so a swim that is too long ends with its own
        // message.
        if (auto error = tooLongError(*ready.input)) {
            return failureResult(input, error->text, Planning::failure(input, *error));
        }
        const VizuPlan& cave = *input.vizu;
        // 3. Through-trips have their own planner.
        if (cave.through()) {
            return throughResult(input, *ready.input, options, hooks);
        }
        // The team and the prepared input are moved into the context and must not be read from the
        // locals after this. The failure plan with an empty message fills the result until the
        // real plan replaces it during assembly.
        Context ctx(input, options, hooks, std::move(team), std::move(*ready.input), cave,
                    Planning::failure(input, ""));
        lineWarnings(ctx);
        // 5. The main run.
        const auto compiled = VizuRoute::compile(ctx.prepared, cave);
        ctx.run = run(ctx.prepared, compiled, {.ndl = options.ndl});
        // A planner failure ends the calculation, but the failed plan goes along so its warnings
        // and figures stay available.
        if (ctx.run->result.error) {
            return failureResult(input, *ctx.run->result.error, ctx.run->result);
        }
        // 6. Stored levels that no longer match the line.
        if (!input.levels.empty() &&
            !sameLevels(input.levels, VizuRoute::compile(input, cave).levels)) {
            ctx.add(PlanWarning(WarningSeverity::info, VizuText::a6, std::vector<WarningArg>{}));
        }
        // 7. The context.
        ctx.stageCyl = VizuRoute::stageCylinders(ctx.prepared, cave);
        ctx.bottom = VizuRoute::bottomCylinder(ctx.prepared, cave);
        ctx.pair = VizuRoute::sidemountPair(input, cave);
        ctx.ccr = ctx.prepared.isCCR();
        ctx.last = static_cast<std::int64_t>(cave.points.size()) - 1;
        ctx.target = cave.points.back().distanceM;
        // Minute of the turn, the end of the last level before the way out, worked out as in
        // timesOf.
        ctx.inMin = compiled.exitStart >= 1 ? ctx.run->levelEndAt(compiled.exitStart - 1) : 0.0;
        ctx.rtExit = ctx.run->rtOut(0, ctx.last);
        // 8 to 15.
        pointRows(ctx);
        ctx.result.times = detail::timesOf(*ctx.run, ctx.last);
        caveStops(ctx);
        // The turn comes before the sidemount step, which takes its turn pressures.
        turnStep(ctx);
        stageTable(ctx);
        ctx.result.sidemount = detail::sidemountOf(ctx, ctx.result.turn);
        lineNotes(ctx);
        // 16 to 18. The checks.
        if (options.checks) {
            if (!ctx.ccr && cave.outOfGas.enabled) {
                detail::ocChecks(ctx);
                // One note covers the out-of-gas cases for the stages left in the cave, so the
                // loop ends at the first such stage.
                for (std::size_t i = 0; i < cave.stages.size(); ++i) {
                    if (ctx.droppedPastEntrance(i)) {
                        ctx.add(PlanWarning(WarningSeverity::info, VizuText::infoCombined,
                                            std::vector<WarningArg>{}));
                        break;
                    }
                }
            } else if (ctx.ccr) {
                detail::ccrChecks(ctx);
            }
        }
        if (!ctx.ccr) {
            // Rock bottom is worked out even when the checks are switched off; the itinerary step
            // is not.
            detail::rockBottomStep(ctx);
            if (options.checks) {
                detail::itineraryStep(ctx);
            }
        }
        // 19, 20. Assembly.
        VizuResult& partial = ctx.result;
        partial.plan = ctx.run->result;
        // Changes the result's copy of the gas usage and leaves the run untouched, so
        // plannerWarnings can compare the two just below.
        carryStageOverflow(partial.plan.gasUsage, input, ctx.prepared, *ctx.run);
        partial.input = ctx.run->input;
        // Set for the steps that read the unfinished result; the real value from the options is
        // written at the end.
        partial.checked = true;
        // A first version of the rows, in place before the analysis hook receives the result.
        partial.itinerary = VizuItinerary::rows(input, partial);
        std::vector<PlanWarning> all = plannerWarnings(ctx, partial.plan.gasUsage);
        all.insert(all.end(), ctx.warnings.begin(), ctx.warnings.end());
        if (hooks.maxAnalyze) {
            partial.max = hooks.maxAnalyze(MaxQuery{input, ctx.prepared, partial, *ctx.run,
                                                    ctx.team, options.checks, ctx.rowsByMode});
            all.insert(all.end(), partial.max->warnings.begin(), partial.max->warnings.end());
            // Needs the analysis's limits and the rock-bottom warning in the list, so it follows
            // both.
            nameNearerLimit(all, partial, cave, ctx.target);
        }
        if (ctx.ccr) {
            // The scrubber time comes from the analysis if it gives one, then from the plan's
            // rebreather limits, then from their default values.
            const double scrubberMin = partial.max && partial.max->scrubberMin
                                           ? *partial.max->scrubberMin
                                           : cave.ccr.value_or(VizuCcrLimits{}).scrubberMin;
            // Reads the analysis and the rows in the result, so it comes after both are set.
            partial.ccrTurn = ccrTurn(input, partial, scrubberMin);
            const std::int64_t dil = ctx.bottom;
            if (partial.ccrTurn && dil >= 0 &&
                static_cast<std::size_t>(dil) < input.cylinders.size()) {
                const auto bars =
                    barsAt(input, ctx.prepared, ctx.pair, *ctx.run, partial.ccrTurn->rt);
                // A list of pressures that is too short leaves the diluent pressure unset.
                if (static_cast<std::size_t>(dil) < bars.size()) {
                    partial.ccrTurn->diluentBar = bars[static_cast<std::size_t>(dil)];
                }
            }
            if (partial.ccrTurn) {
                if (auto warning = supplyTurnWarning(*partial.ccrTurn, ctx.target)) {
                    all.push_back(std::move(*warning));
                }
            }
        }
        // Warnings with the same text are shown once, and the first one stays. The order is
        // therefore the planner's, the context's, the analysis's and the supply warning last.
        std::set<std::string, std::less<>> seen;
        for (auto& warning : all) {
            if (seen.insert(warning.text).second) {
                partial.warnings.push_back(std::move(warning));
            }
        }
        partial.checked = options.checks;
        partial.mainRun = ctx.run;
        // Runs the shortened dive with the turn as it stands after rock bottom, which is why it is
        // not done in turnStep.
        partial.turnRun = turnedRun(ctx, options.ndl);
        partial.source = input;
        // Again with the analysis's limits: one nearer than the target names no turn pressure
        // at the target, whose row the plan as written still reaches.
        partial.itinerary = VizuItinerary::rows(input, partial);
        // `ctx.result` is a member and not a local variable, so without the explicit move it would
        // be copied.
        return std::move(ctx.result);
    }();
    // The hash is that of the input this function was given; plan replaces it with that of its own
    // caller's input.
    result.inputHash = inputHash;
    return result;
}

namespace {

constexpr TextId unbreathableStageText{26453}; ///< stage, gas, its maximum depth, the line's
constexpr TextId decoForTheAscentText{26458};  ///< the same for a deco gas

/// A stage carried the whole dive that the line never lets the diver breathe in the cave: the
/// plan says so rather than carry it in silence.
std::vector<PlanWarning> unbreathableStageWarnings(const PlanInput& input,
                                                   const VizuResult& result) {
    std::vector<PlanWarning> out;
    // A failed plan has no gas use to judge, so nothing is said about its stages.
    if (result.error || !input.vizu) {
        return out;
    }
    for (std::size_t i = 0; i < input.vizu->stages.size(); ++i) {
        const auto stage = VizuRoute::unbreathableOnLine(input, i);
        if (!stage) {
            continue;
        }
        // A use above 0.5 bar counts as breathed and silences the message. A deco gas skips this
        // test, because its use on the ascent says nothing about the cave.
        const bool breathed =
            !stage->deco && std::any_of(result.plan.gasUsage.begin(), result.plan.gasUsage.end(),
                                        [&](const GasUsage& use) {
                                            return use.cylinderIndex == stage->cylinderIndex &&
                                                   use.barUsed > 0.5;
                                        });
        if (breathed) {
            continue;
        }
        const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(stage->cylinderIndex)];
        // A deco gas still serves the ascent: a note, not a warning.
        out.emplace_back(stage->deco ? WarningSeverity::info : WarningSeverity::warning,
                         stage->deco ? decoForTheAscentText.value : unbreathableStageText.value,
                         warningArgs(stageLabel(input, *input.vizu, static_cast<std::int64_t>(i)),
                                     WarningArg::gas(cylinder.gas.name()),
                                     WarningArg::format("depthLimit", stage->maxDepthM),
                                     WarningArg::measure(stage->shallowestM, UnitQuantity::depth)));
    }
    return out;
}

} // namespace

// Entry point for callers: collects the warnings about the input, fills in depths, calculates, and
// places the collected warnings before the calculated ones.
VizuResult plan(const PlanInput& input, const CalcOptions& options, const EngineHooks& hooks) {
    // These checks look at the input as it was given, before the depths are filled in, so they
    // describe what the user entered.
    std::vector<PlanWarning> before = retiredRuleWarnings(input);
    if (input.vizu) {
        auto depth = VizuDepths::warnings(*input.vizu);
        before.insert(before.end(), depth.begin(), depth.end());
    }
    auto entry = VizuEntryDrop::warnings(input);
    before.insert(before.end(), entry.begin(), entry.end());

    PlanInput filled = input;
    // Depths are applied to the copy when the external cache check has no complaint, and the
    // copy's line is replaced when that changes something.
    if (!VizuRoute::externalCacheError(input) && input.vizu) {
        VizuPlan applied = VizuDepths::appliedVizu(*input.vizu);
        if (!(applied == *input.vizu)) {
            filled.vizu = std::move(applied);
        }
    }
    CalcOptions withTeam = options;
    // The team is taken from the original input; left empty, planCalculated would derive it from
    // the filled copy.
    if (!withTeam.team) {
        withTeam.team = planTeam(input);
    }
    VizuResult result = planCalculated(filled, withTeam, hooks);
    // Only here, never in planCalculated: the search behind it calculates trials of its own.
    if (options.checks && hooks.heldTurn && !result.error) {
        result.heldTurnM = hooks.heldTurn(input, result);
    }
    // Judged on the filled copy, so it sees the same depths the calculation used.
    auto unbreathable = unbreathableStageWarnings(filled, result);
    before.insert(before.end(), unbreathable.begin(), unbreathable.end());
    if (auto tooDeep = stageBreathedTooDeep(result)) {
        before.push_back(std::move(*tooDeep));
    }
    // These warnings go in front and do not pass through the removal of repeated texts in
    // planCalculated.
    if (!before.empty()) {
        before.insert(before.end(), result.warnings.begin(), result.warnings.end());
        result.warnings = std::move(before);
    }
    // The identity of the input as the caller holds it, not of the copy with filled depths.
    result.inputHash = identity(input);
    return result;
}

} // namespace ostrakel::Vizu
