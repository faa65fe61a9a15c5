// A through-trip's point rows, stage records and their notes, and the sidemount pair balance.
#include "ostrakel/cave/timeline/vizu_through_internal.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/warning_args.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <cmath>

namespace ostrakel::VizuThrough::detail {

using ostrakel::detail::vizu::pressureText;

// Turns the single main run into the tables of a through-trip: a row for each point, a record for
// each stage with what it must still give, and the notes that go with them. stageStops pairs each
// drop with the later return to the same place, and both the point events and the stage records
// rely on that pairing. rows() calls the helpers in a fixed order, which is also the order of the
// notes, and the caller depends on note positions. balance() stands apart and needs the limits
// computed after the rows.
std::vector<StageStop> stageStops(const VizuPlan& cave) {
    std::vector<StageStop> out;
    out.reserve(cave.stages.size());
    for (const VizuStage& stage : cave.stages) {
        StageStop stop;
        // Without a drop point the pick-up is -1 too, so a pick-up index always comes with a drop.
        stop.drop = VizuRoute::dropIndex(cave, stage);
        // The first later point at the drop point's place: where a circuit comes back to it.
        stop.pickup = stop.drop >= 0 ? VizuRoute::returnIndex(cave, stop.drop) : -1;
        out.push_back(stop);
    }
    return out;
}

namespace {

void pointRows(Rows& out, const PlanInput& source, const PlanInput& prepared, const Vizu::Run& main,
               const std::vector<StageStop>& stops, Pair pair) {
    const VizuPlan& cave = *source.vizu;
    out.points.reserve(cave.points.size());
    for (std::size_t i = 0; i < cave.points.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const VizuPoint& point = cave.points[i];
        Vizu::PointRow row;
        row.index = index;
        row.name = cave.pointName(index);
        row.kind = point.kind;
        row.distanceM = point.distanceM;
        row.depthM = point.depthM;
        // The line is swum once, so each point is reached a single time: arrival and departure
        // share one run time, and barOut repeats barIn.
        row.rtIn = row.rtOut = main.rtIn(index);
        row.barIn = Vizu::barsAt(source, prepared, pair, main, row.rtIn);
        row.barOut = row.barIn;
        // Events name the stage by its place in the plan, not by its cylinder. At one point they
        // follow stage order.
        for (std::size_t k = 0; k < stops.size(); ++k) {
            const auto stage = static_cast<std::int64_t>(k);
            if (stops[k].drop == index) {
                row.events.push_back(Vizu::Event{Vizu::EventKind::drop, stage});
            }
            if (stops[k].pickup == index) {
                row.events.push_back(Vizu::Event{Vizu::EventKind::pickup, stage});
            }
        }
        out.points.push_back(std::move(row));
    }
}

// Leg i starts at point i - 1, so a stop found in its level is named after that point. Legs
// without a level have nothing to report.
void stopNotes(Rows& out, const VizuPlan& cave, const Vizu::Run& main) {
    for (std::size_t i = 1; i < cave.points.size(); ++i) {
        const auto level = main.compiled.legLevel.find(static_cast<std::int64_t>(i));
        if (!level) {
            continue;
        }
        if (auto note = Vizu::detail::stopNote(
                main, *level, Vizu::pointNameArg(cave, static_cast<std::int64_t>(i) - 1))) {
            out.notes.push_back(std::move(*note));
        }
    }
}

void stageRecords(Rows& out, const PlanInput& source, const PlanInput& prepared,
                  const Vizu::Run& main, const std::vector<StageStop>& stops,
                  const std::vector<std::int64_t>& stageCylinders, double exitMin) {
    const VizuPlan& cave = *source.vizu;
    for (std::size_t k = 0; k < cave.stages.size(); ++k) {
        const VizuStage& stage = cave.stages[k];
        const std::int64_t c = k < stageCylinders.size() ? stageCylinders[k] : -1;
        const auto [d, p] = stops[k];
        Vizu::StageInfo info;
        info.stage = static_cast<std::int64_t>(k);
        info.cylinderIndex = c;
        info.dropPoint = d;
        // The record is still added, with its stage, cylinder and drop indexes only, so that the
        // records keep one entry per stage in stage order.
        if (c < 0 || static_cast<std::size_t>(c) >= prepared.cylinders.size()) {
            out.stages.push_back(std::move(info));
            continue;
        }
        const Cylinder& cyl = prepared.cylinders[static_cast<std::size_t>(c)];
        const double start = cyl.startPressureBar;
        const double volume = cyl.volumeL; // preparation refuses a stage without volume
        info.ruleBar = cave.dropPressure(start, stage.rule, stage.dropFraction);
        // A stage without a drop point is carried all the way, so its use is measured up to the
        // exit.
        info.dropRt = d >= 0 ? main.rtIn(d) : exitMin;
        const double usedAtDrop = main.cylinderUntil(info.dropRt, c);
        double usedAfter = 0;
        // Only a stage that is picked up again can be needed later. One left in the cave keeps
        // usedAfter at 0 and takes the end of the dive as its pick-up time; one never dropped
        // takes the exit time.
        if (d >= 0 && p >= 0) {
            info.pickupRt = main.rtIn(p);
            // To the surface, as the out-and-back stage table counts it: the ascent after the
            // exit may breathe the stage too.
            usedAfter =
                main.cylinderUntil(Vizu::endOfDive, c) - main.cylinderUntil(info.pickupRt, c);
        } else if (d >= 0) {
            info.pickupRt = main.result.runtimeMin;
        } else {
            info.pickupRt = exitMin;
        }
        const StageRule rule = stage.rule.value_or(cave.stageRule);
        const bool shared = rule == StageRule::half || rule == StageRule::halfPlus7;
        // Under the half rules the need is split over two stages. Without them this stage must
        // cover all of it.
        const double factor = shared ? 2.0 : 1.0;
        const double need = cave.outOfGas.pairFactor * usedAfter;
        info.actualBar = start - usedAtDrop / volume;
        info.pairNeedL = need / factor;
        // A 10 L stage at 200 bar with 800 L used at the drop shows 120 bar. With 300 L breathed
        // after the pick-up and a pair factor of 2 the need is 600 L, halved to 300 L by a half
        // rule: (2000 - 800 - 300) / 10 leaves 90 bar. Without the halving 60 bar are left. A
        // negative value means the stage runs out for two.
        info.pairLeftBar = (start * volume - usedAtDrop - need / factor) / volume;

        const WarningArg label = Vizu::stageLabelArg(source, cave, info.stage);
        const auto kind = [&](WarningSeverity severity, std::string_view key,
                              std::vector<WarningArg> args) {
            out.notes.emplace_back(severity, VizuRouteKinds::tableName, key, std::move(args));
        };
        // Covers stages never dropped and those set down at the entry. They keep their figures but
        // skip the drop and pick-up notes; only an entry stage that the line does not come back to
        // is mentioned.
        if (d < 1) {
            if (d == 0 && p == -1) {
                kind(WarningSeverity::warning, "ENTRY_BOTTLE", {label});
            }
            out.stages.push_back(std::move(info));
            continue;
        }
        // Applies only to stages breathed on the way in. The amount quoted is the pressure used up
        // to the drop, start less actualBar: 80 bar in the example above.
        if (stage.breatheIn && info.overBreathed()) {
            out.notes.push_back(
                Vizu::overBreathedStage(label, Vizu::pointNameArg(cave, d), start - info.actualBar,
                                        cyl, GasRemaining::reserveBar(prepared, c),
                                        Vizu::plainArg(VizuFormat::shareName(cave, stage)),
                                        WarningArg::format("shortfall", info.ruleBar),
                                        Vizu::stageCarriedBar(source, prepared, main, c)));
        }
        if (p == -1) {
            kind(WarningSeverity::warning, "STAGE_LEFT", {label, Vizu::pointNameArg(cave, d)});
        } else {
            kind(WarningSeverity::info, "STAGE_PICK",
                 {label, Vizu::pointNameArg(cave, d), Vizu::pointNameArg(cave, p)});
            if (stage.breatheOut && usedAfter > 0 && info.pairLeftBar < 0) {
                // The size is taken before the note is added, so it is the index the note will
                // get. Swapping the two lines would make the caller erase the wrong note.
                out.shortForTwo.emplace_back(out.notes.size(), p);
                out.notes.push_back(Vizu::stageShortForTwo(
                    Vizu::pointNameArg(cave, p), label, info.pairLeftBar,
                    fillOf(cyl).keeping(GasRemaining::reserveBar(prepared, c))));
            }
            // Reached only for a stage that is picked up: a half rule counts on a second stage,
            // which the plan says the pair does not have.
            if (shared && cave.outOfGas.oneStageForTwo) {
                out.notes.emplace_back(WarningSeverity::danger, VizuText::r7,
                                       warningArgs(Vizu::stageRuleNameArg(rule), label));
            }
        }
        out.stages.push_back(std::move(info));
    }
}

void spoolNote(Rows& out, const VizuPlan& cave) {
    const std::vector<std::int64_t> spools = VizuRoute::spoolsAt(cave);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < spools.size(); ++i) {
        // Spools at a place the line comes back to are not counted. Two at a point passed once and
        // one at a point passed again give a total of 2.
        if (spools[i] >= 1 && VizuRoute::returnIndex(cave, static_cast<std::int64_t>(i)) < 0) {
            total += spools[i];
        }
    }
    if (total > 0) {
        out.notes.emplace_back(WarningSeverity::info, VizuRouteKinds::tableName, "SPOOLS_LEFT",
                               warningArgs(total));
    }
}

} // namespace

Rows rows(const PlanInput& source, const PlanInput& prepared, const Vizu::Run& main,
          const std::vector<std::int64_t>& stageCylinders, Pair pair, double exitMin) {
    Rows out;
    // Without a cave plan there is nothing to describe; the empty result also protects the
    // helpers, which use source.vizu unchecked.
    if (!source.vizu) {
        return out;
    }
    const VizuPlan& cave = *source.vizu;
    // Worked out once and shared, so that events and records agree on where each stage is dropped
    // and picked up.
    const std::vector<StageStop> stops = stageStops(cave);
    pointRows(out, source, prepared, main, stops, pair);
    out.stopMin = Vizu::detail::caveStepMinutes(main);
    stopNotes(out, cave, main);
    stageRecords(out, source, prepared, main, stops, stageCylinders, exitMin);
    spoolNote(out, cave);
    return out;
}

// info must already hold the point of no return, if there is one. Both sides then get the same
// required pressure, even when their fills differ.
Vizu::Sidemount balance(const PlanInput& source, const PlanInput& prepared, const Vizu::Run& main,
                        std::pair<std::int64_t, std::int64_t> pair, double exitMin,
                        const Info& info) {
    const auto [a, b] = pair;
    const double startA = source.cylinders[static_cast<std::size_t>(a)].startPressureBar;
    const double startB = source.cylinders[static_cast<std::size_t>(b)].startPressureBar;
    std::pair<double, double> turns;
    if (info.pnrM && info.requiredBar) {
        turns = {*info.requiredBar, *info.requiredBar};
    } else {
        // The planner draws both sides from the pair's first cylinder.
        const double used = main.cylinderUntil(exitMin, a);
        // Use and volume both come from the prepared first cylinder, the starting pressures from
        // the source: 1200 L on 24 L takes 50 bar off each side, so 200 and 190 bar end at 150 and
        // 140.
        const double volume = prepared.cylinders[static_cast<std::size_t>(a)].volumeL;
        turns = {startA - used / volume, startB - used / volume};
    }
    return Vizu::detail::balance(*source.vizu, pair, {startA, startB}, turns);
}

} // namespace ostrakel::VizuThrough::detail
