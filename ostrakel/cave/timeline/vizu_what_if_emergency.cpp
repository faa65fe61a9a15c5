// The emergency rows of the what-if table: a stage found missing, a buddy out of gas, bailout.
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_oog.hpp"
#include "ostrakel/cave/engine/vizu_pipeline_internal.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_internal.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/vizu_run_plan.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuWhatIf::detail {

namespace {

using VizuVerdict::Level;

std::string gasVolume(double litres) {
    return Units::number(litres, UnitQuantity::gasVolume) + " " +
           Units::label(UnitQuantity::gasVolume);
}

/// Gas there is, taken down to the step shown, as a need is taken up.
std::string gasVolumeDown(double litres) {
    // A negative amount counts as zero. The value goes into the display unit before it is rounded,
    // because the step to round to is a step of what the reader sees, not of litres.
    const double shown = Units::display(std::max(litres, 0.0), UnitQuantity::gasVolume);
    if (!std::isfinite(shown)) {
        // An infinite or undefined amount has no step to round down to, so it is formatted as it
        // is.
        return gasVolume(litres);
    }
    // With one shown digit the scale is 10: 12.37 becomes 123.7, is floored to 123 and reads 12.3.
    // The 1e-9 keeps a value already on a step, stored a hair below it, from dropping a whole
    // step.
    const double scale = std::pow(10.0, Units::defaultDigits(UnitQuantity::gasVolume, shown));
    return gasVolume(Units::metricFromDisplay(std::floor(shown * scale + 1e-9) / scale,
                                              UnitQuantity::gasVolume));
}

// Grades only what has already passed: it never returns red, so callers test `ok` first and set
// red themselves. A margin of exactly 0.1 is green, 0.099 is yellow.
Level byMargin(double margin) {
    return margin < 0.1 ? Level::yellow : Level::green;
}

// Severity order for picking the worst row. Unknown sits between green and yellow here, while
// `weight` puts it level with yellow, so the two are not interchangeable.
int rank(Level level) {
    switch (level) {
    case Level::green:
        return 0;
    case Level::unknown:
        return 1;
    case Level::yellow:
        return 2;
    case Level::red:
        return 3;
    }
    // A value outside the enumerators ranks like unknown.
    return 1;
}

} // namespace

// The result holds indices into `cave.stages`, in the order of the plan, not cylinder indices. A
// stage without a drop point is left out, and so is one dropped at the first point, since its
// point index is 0.
std::vector<std::int64_t> lostStages(const VizuPlan& cave) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < cave.stages.size(); ++i) {
        const auto& id = cave.stages[i].dropPointId;
        if (id && cave.pointIndex(*id) > 0) {
            out.push_back(static_cast<std::int64_t>(i));
        }
    }
    return out;
}

// Level decides first, then the lower back gas at the exit. On a full tie the earlier row stays,
// and at most one row gets the mark. A single row is left unmarked, as there is nothing to compare
// it with.
void markWorst(std::vector<Row>& rows) {
    if (rows.size() < 2) {
        return;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row& leader = rows[best];
        const Row& challenger = rows[i];
        const int a = rank(leader.level);
        const int b = rank(challenger.level);
        if (b != a) {
            if (b > a) {
                best = i;
            }
            continue;
        }
        // A missing exit pressure counts as 0 on either side. Between two red rows, one whose run
        // failed and has no figure beats one leaving with 35 bar, but loses to one that is 20 bar
        // short, at -20.
        const double c = challenger.backExitBar.value_or(0);
        if (leader.backExitBar ? c < *leader.backExitBar : c < 0) {
            best = i;
        }
    }
    rows[best].worst = true;
}

std::vector<Row> lostRows(const PlanInput& input, const VizuPlan& cave,
                          const Vizu::VizuResult& result) {
    // Worked out once from the plan itself: an open-circuit row keeps this turn even when the lost
    // stage makes it red. Only a rebreather row may replace it, with its own range.
    const Turn turn = baseTurn(cave, result);
    const auto lost = lostStages(cave);
    // With no stage to lose the table still gets one row, which keeps the default level unknown
    // and is not marked as worst.
    if (lost.empty()) {
        Row row;
        row.kind = Kind::lostStage;
        row.label = VizuExtraText::text("WI_LOST_NONE");
        row.reason = VizuExtraText::text("R_NO_STAGES");
        return {row};
    }
    const auto prep = Vizu::prepared(input);
    // If the input cannot be prepared there is nothing to run, and the caller gets no rows at all.
    if (!prep.input) {
        return {};
    }
    const PlanInput& prepared = *prep.input;
    // This index and the stage cylinders belong to the prepared input, whereas `pair` below is
    // taken from the input as given. Each must be used with the cylinder list it came from.
    const std::int64_t back = VizuRoute::bottomCylinder(prepared, cave);
    const auto stageCyl = VizuRoute::stageCylinders(prepared, cave);
    const auto pair = VizuRoute::sidemountPair(input, cave);
    const double floorBar = cave.outOfGas.floorBar;
    const auto last = static_cast<std::int64_t>(cave.points.size()) - 1;
    const bool ccr = input.settings.mode == BreathingMode::ccr;
    // One reserve per plan: a through-trip judges its back gas by the reserve its own rows
    // name, not by the out-of-gas floor of a shared exit.
    std::optional<double> planReserve;
    if (cave.through()) {
        if (const auto track = VizuTrack::of(result)) {
            planReserve = track->backReserveBar();
        }
    }

    std::vector<Row> rows;
    for (const std::int64_t s : lost) {
        const VizuStage& stage = cave.stages[static_cast<std::size_t>(s)];
        Row row;
        row.kind = Kind::lostStage;
        row.stage = s;
        row.label = VizuExtraText::text("WI_LOST", Vizu::stageLabel(input, cave, s),
                                        cave.pointName(VizuRoute::dropIndex(cave, stage)));
        row.turnM = turn.distanceM;
        row.reach = turn.reach;
        row.turnsAtEntry = turn.atEntry;
        const auto record = std::find_if(result.lostStages.begin(), result.lostStages.end(),
                                         [s](const Vizu::LostStage& l) { return l.stage == s; });
        // Null when the result holds no record for this stage. The meaning differs by mode: a
        // rebreather row then stays unknown, an open-circuit row is judged by its back gas alone.
        const Vizu::LostStage* l = record == result.lostStages.end() ? nullptr : &*record;

        // Rebreather rows are read from the record without a new run. They carry no exit pressure,
        // so rows of equal level tie in `markWorst` and the first one wins.
        if (ccr) {
            if (!l) {
                row.level = Level::unknown;
                row.reason = VizuExtraText::text("R_CCR_MARGIN", VizuFormat::percent(1.0));
            } else {
                // A bailout range that ends before the target is a distance along the line, so it
                // replaces the plan's turn and clears the entry flag that belonged to it.
                if (l->range && !l->range->reachesTarget) {
                    row.turnM = l->range->distanceM;
                    row.turnsAtEntry = false;
                    row.reach = Reach::turn;
                }
                if (l->ok) {
                    row.level = byMargin(l->margin);
                    row.reason =
                        VizuExtraText::text("R_CCR_MARGIN", VizuFormat::percent(l->margin));
                } else {
                    row.level = Level::red;
                    row.reason =
                        l->range
                            ? VizuExtraText::text("R_CCR_RANGE",
                                                  VizuFormat::metres(l->range->distanceM))
                            : VizuExtraText::text("R_CCR_MARGIN", VizuFormat::percent(l->margin));
                }
            }
            rows.push_back(std::move(row));
            continue;
        }

        row.reserveBar = planReserve.value_or(floorBar);
        row.reserve = planReserve ? Reserve::plan : Reserve::floor;
        // The dive is planned again with this one stage missing. The stage is named both to the
        // compile step and in the run options, and the two must agree.
        const auto compiled = VizuRoute::compile(prepared, cave, 1, std::nullopt, 0, {s}, {});
        Vizu::RunOptions options;
        options.lost = {s};
        const Vizu::RunPtr run = Vizu::run(prepared, compiled, options);
        // A failed run still gives a row, red and with the engine's error. Its minutes and
        // pressures stay empty, which `markWorst` reads as 0 bar.
        if (run->result.error) {
            row.level = Level::red;
            row.reason = VizuExtraText::text("R_ERROR", *run->result.error);
            row.error = run->result.error;
            rows.push_back(std::move(row));
            continue;
        }
        const Cylinder& backCyl = prepared.cylinders[static_cast<std::size_t>(back)];
        // The lower bound keeps the divisions below from dividing by zero for a cylinder without a
        // volume.
        const double volume = std::max(backCyl.volumeL, 0.1);
        const double fill = backCyl.startPressureBar;
        const double exitMin = run->rtOut(0, last);
        // Litres drawn become bar through the cylinder volume: 3600 L from a 24 L set filled to
        // 200 bar leaves 200 - 150 = 50 bar. The result is not clamped, so a negative value tells
        // how many bar are short. `y` does the same up to the end of the dive.
        const double x = fill - run->cylinderUntil(exitMin, back) / volume;
        const double y = fill - run->cylinderUntil(Vizu::endOfDive, back) / volume;
        row.runtimeMin = run->result.runtimeMin;
        row.decoMin = run->result.decoTimeMin;
        // The minutes as the headline and the slate would name them for this run, not the
        // planner's stop time taken up on its own.
        if (const auto shown =
                cave.through() ? std::nullopt
                               : VizuTimePresentation::shown(Vizu::detail::timesOf(*run, last))) {
            // Seconds become fractional minutes, 3930 s giving 65.5. On a through-trip, or when
            // there are no shown times, the planner's minutes set above stay.
            row.runtimeMin = static_cast<double>(shown->totalSec) / 60;
            row.decoMin = static_cast<double>(shown->decoSec()) / 60;
        }
        row.backExitBar = x;
        row.backEndBar = y;
        row.backFill =
            fillOf(backCyl).keeping(VizuFormatter::backShortFill(input, cave).reserveBar);
        // The level for back gas that is short of the out-of-gas floor: it follows the record's
        // margin, and is red when the record failed or is absent.
        const Level marginLevel = l && l->ok ? byMargin(l->margin) : Level::red;
        // Entered only with a through-trip's reserve. When the back gas holds that reserve but the
        // record failed, the back gas is not the cause, so the row goes on to the branches below
        // that look for another one.
        if (planReserve && (x < *planReserve - 1e-9 || !l || l->ok)) {
            const std::string reserve = Units::format(*planReserve, UnitQuantity::pressure);
            // Up to half a bar below zero is worded as under the reserve, not as a shortage. With
            // a reserve of 50, -0.3 takes the next branch and -12 is told as 12 bar short.
            if (x < -0.5) {
                row.reason = GasWords::withMore(
                    I18n::text(lostReserveShort, Units::formatUp(-x, UnitQuantity::pressure),
                               reserve),
                    -x, VizuFormatter::backShortFill(input, cave));
                row.level = Level::red;
            } else if (x < *planReserve - 1e-9) {
                row.reason = I18n::text(lostReserveBelow, left(x, fill), reserve);
                row.level = Level::red;
            } else {
                // The reserve holds here, so the row cannot be red: the margin chooses between
                // tight and fine, and without a record it is green.
                const bool tight = l && l->margin < 0.1;
                row.reason =
                    I18n::text(tight ? lostReserveTight : lostReserveOk, left(x, fill), reserve);
                row.level = l ? byMargin(l->margin) : Level::green;
            }
        } else if (x < -0.5) {
            row.reason = GasWords::withMore(
                GasWords::text("R_LOST_SHORT_L", Units::formatUp(-x, UnitQuantity::pressure),
                               Units::format(floorBar, UnitQuantity::pressure)),
                -x, VizuFormatter::backShortFill(input, cave));
            row.level = marginLevel;
        } else if (x < floorBar - 1e-9) {
            row.reason = VizuExtraText::text("R_LOST_FLOOR", left(x, fill),
                                             Units::format(floorBar, UnitQuantity::pressure));
            row.level = marginLevel;
        } else if (!l) {
            row.reason = VizuExtraText::text("R_LOST_OK", left(x, fill),
                                             Units::format(floorBar, UnitQuantity::pressure));
            row.level = Level::green;
        } else if (l->ok) {
            row.reason =
                VizuExtraText::text(l->margin < 0.1 ? "R_LOST_TIGHT" : "R_LOST_OK", left(x, fill),
                                    Units::format(floorBar, UnitQuantity::pressure));
            row.level = byMargin(l->margin);
        } else if (pair && VizuItinerary::mixKey(
                               input.cylinders[static_cast<std::size_t>(pair->first)].gas) !=
                               VizuItinerary::mixKey(
                                   input.cylinders[static_cast<std::size_t>(pair->second)].gas)) {
            // From here on the back gas holds the floor but the record failed, so the reason must
            // name something else. First comes a sidemount pair whose two cylinders hold different
            // mixes.
            row.reason = VizuAtlasRoutes::text("CHK_PRIMARY_MIX_DECO");
            row.level = Level::red;
        } else if (result.mainRun) {
            // The stage list may be longer than the cylinder list, so the index is checked first
            // and -1 stands for no cylinder.
            const std::int64_t cylinder = s < static_cast<std::int64_t>(stageCyl.size())
                                              ? stageCyl[static_cast<std::size_t>(s)]
                                              : -1;
            const auto loss =
                VizuItinerary::evaluate(input, prepared, cave, *run, cylinder, pair, back, floorBar,
                                        last, result.mainRun->result.runtimeMin, s);
            row.reason = VizuItinerary::reason(input, cave, loss);
            row.level = Level::red;
        } else {
            row.reason = VizuExtraText::text("R_LOST_OK", left(x, fill),
                                             Units::format(floorBar, UnitQuantity::pressure));
            row.level = Level::red;
        }
        rows.push_back(std::move(row));
    }
    // Needs the finished list, since it compares levels and exit pressures across all the rows.
    markWorst(rows);
    return rows;
}

// Runs no dive of its own: it picks one scenario from the bailout or out-of-gas rows the result
// already holds and puts it into words. Without such rows the level stays unknown.
Row emergency(const PlanInput& input, const VizuPlan& cave, const Vizu::VizuResult& result) {
    Row row;
    row.kind = Kind::outOfGas;
    const double floorBar = cave.outOfGas.floorBar;
    if (input.settings.mode == BreathingMode::ccr) {
        if (!result.bailout || result.bailout->empty()) {
            row.label = VizuExtraText::text("WI_CCR_FAIL", "—");
            row.reason = VizuExtraText::text("R_NA");
            return row;
        }
        const auto& rows = *result.bailout;
        auto pick = std::find_if(rows.begin(), rows.end(),
                                 [](const Vizu::ScenarioRow& r) { return r.worst; });
        if (pick == rows.end()) {
            // With no row flagged as worst, the smallest margin is taken. The list is not empty at
            // this point, so `pick` is always valid to dereference.
            pick = std::min_element(rows.begin(), rows.end(),
                                    [](const Vizu::ScenarioRow& a, const Vizu::ScenarioRow& b) {
                                        return a.margin < b.margin;
                                    });
        }
        const Vizu::ScenarioRow& r = *pick;
        row.level = r.ok ? byMargin(r.margin) : Level::red;
        if (r.error) {
            row.reason = *r.error;
        } else if (r.ok) {
            row.reason = VizuExtraText::text("R_CCR_MARGIN", VizuFormat::percent(r.margin));
        } else {
            // The gas the check counts is what lies above the reserve, not all that is carried.
            row.reason = VizuExtraText::text(
                "R_CCR_SHORT", r.gas.value_or("—"),
                Units::formatUp(r.needL, UnitQuantity::gasVolume), gasVolumeDown(r.haveL),
                Units::format(input.settings.reserveBar, UnitQuantity::pressure));
        }
        row.label = VizuExtraText::text("WI_CCR_FAIL", Vizu::scenarioName(cave, r));
        // Here the distance is where the scenario happens, not the plan's turn. No pressures or
        // minutes are filled in for a rebreather, and the reserve kind stays none.
        row.turnM = r.distanceM;
        row.error = r.error;
        return row;
    }

    row.reserveBar = floorBar;
    row.reserve = Reserve::floor;
    if (!cave.outOfGas.enabled || !result.outOfGas || result.outOfGas->empty()) {
        row.label = VizuExtraText::text("WI_OOG", "—");
        row.reason = VizuExtraText::text(cave.outOfGas.enabled ? "R_NA" : "R_OOG_OFF");
        return row;
    }
    const auto& rows = *result.outOfGas;
    auto pick =
        std::find_if(rows.begin(), rows.end(), [](const Vizu::ScenarioRow& r) { return r.worst; });
    // Without a flagged row the first one is used, not the smallest margin as in the bailout case.
    const Vizu::ScenarioRow& r = pick == rows.end() ? rows.front() : *pick;
    row.label = VizuExtraText::text("WI_OOG", Vizu::scenarioName(cave, r));
    // The level is settled here from the scenario's own verdict. The chain below only chooses the
    // words, and its order matters: an error or a hazard is named before any pressure, and a short
    // stage before the donor's back gas.
    row.level = r.ok ? byMargin(r.margin) : Level::red;
    const std::string floorText = Units::format(floorBar, UnitQuantity::pressure);
    const double backFill = VizuFormatter::backShortFill(input, cave).bar;
    const char* okKey = r.ok && r.margin < 0.1 ? "R_OOG_TIGHT" : "R_OOG_OK";
    if (r.error) {
        row.reason = VizuExtraText::text("R_ERROR", *r.error);
    } else if (r.hazard) {
        row.reason = *r.hazard;
    } else if (const auto missing = Vizu::uncarriedShortBar(r)) {
        const std::string name = Vizu::scenarioCylinder(input, cave, r);
        row.reason = GasWords::withMore(
            VizuExtraText::text("R_OOG_STAGE_SHORT", name,
                                Units::formatUp(*missing, UnitQuantity::pressure)),
            *missing, VizuFormatter::scenarioFill(input, cave, r));
    } else if (!r.donorBar) {
        // A scenario without a donor pressure is worded with 0 bar, while `backExitBar` below
        // stays empty.
        row.reason = VizuExtraText::text(okKey, bar(0), floorText);
    } else if (*r.donorBar < -0.5) {
        row.reason = GasWords::withMore(
            GasWords::text("R_OOG_SHORT_L", Units::formatUp(-*r.donorBar, UnitQuantity::pressure),
                           floorText),
            -*r.donorBar, VizuFormatter::backShortFill(input, cave));
    } else if (*r.donorBar < floorBar - 1e-9) {
        row.reason = VizuExtraText::text("R_OOG_FLOOR", left(*r.donorBar, backFill), floorText);
    } else {
        row.reason = VizuExtraText::text(okKey, left(*r.donorBar, backFill), floorText);
    }
    // A failed scenario keeps its minutes empty, so no figure from a broken run appears beside the
    // error.
    if (!r.error) {
        // The minutes of the run the row was judged on, which the row carries.
        row.runtimeMin = r.runtimeMin;
        row.decoMin = r.decoMin;
    }
    // The back gas the reason names: the donor's, from the scenario's own run.
    row.backExitBar = r.donorBar;
    // Where the buddy runs out is in the label; the turn is the plan's own. The scenario is run
    // on the plan as written, so a plan its time at the target turns nearer names the written
    // turn, as written: the nearer turn beside these minutes would be two dives in one row.
    const Turn turn = baseTurn(cave, result);
    row.turnM = turn.distanceM;
    row.reach = turn.reach;
    row.turnsAtEntry = turn.atEntry;
    // Applies only to a dive with a turn, not to a through-trip. With the target at 600 m and a
    // written turn at 450 m the row names 450; if the written plan does not turn before its target
    // it names 600.
    if (result.heldTurnM && result.turn && turn.reach == Reach::turn && !cave.points.empty()) {
        const double target = cave.points.back().distanceM;
        row.turnM =
            result.turn->beforeTarget ? std::min(target, result.turn->maxPenetrationM) : target;
        row.turnsAtEntry = false;
        row.turnAsWritten = true;
    }
    // The scenario gives one donor figure, so the exit and the end of the dive show the same
    // pressure, unlike a lost-stage row, where the two are computed apart.
    row.backEndBar = r.donorBar;
    row.error = r.error;
    row.backFill = VizuFormatter::backShortFill(input, cave);
    return row;
}

} // namespace ostrakel::VizuWhatIf::detail
