// The cylinder-by-cylinder itinerary of a calculated out-and-back cave dive.
#include "ostrakel/cave/engine/vizu_itinerary.hpp"

#include "ostrakel/cave/engine/vizu_engine_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"

#include <algorithm>

namespace ostrakel::VizuItinerary {

// Lists the cylinders in the order they are breathed after `t`, with neighbouring repeats merged.
// A cylinder returned to later appears again: steps on 0, 0, 2, 0 give 0, 2, 0. A rebreather dive
// gives an empty list.
std::vector<std::int64_t> ascentAfter(const PlanInput& input, const VizuPlan& cave,
                                      const Vizu::VizuResult& result, double t) {
    std::vector<std::int64_t> list;
    if (input.isCCR()) {
        return list;
    }
    const Pair pair = VizuRoute::sidemountPair(input, cave);
    for (const auto& step : result.plan.steps) {
        // A step counts if it ends after `t`, even when it began before. Steps without a cylinder
        // or without duration are passed over, so they cannot add an entry.
        if (!(step.runtimeMin > t + 1e-6) || step.cylinderIndex < 0 || !(step.durationMin > 1e-9)) {
            continue;
        }
        std::int64_t c = step.cylinderIndex;
        // Folds the second side into the first before the comparison below, so changing sides does
        // not read as a gas switch. With the pair 0 and 1, steps on 0, 1, 0, 3 give 0, 3.
        if (pair && c == pair->second) {
            c = pair->first;
        }
        if (list.empty() || list.back() != c) {
            list.push_back(c);
        }
    }
    return list;
}

// The back cylinder is listed even when it is disabled or a diluent; the others must be enabled
// and not diluent. The result follows cylinder order.
std::vector<std::int64_t> candidates(const PlanInput& input, std::int64_t back) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto c = static_cast<std::int64_t>(i);
        if (c == back ||
            (input.cylinders[i].enabled && input.cylinders[i].role != GasRole::diluent)) {
            out.push_back(c);
        }
    }
    return out;
}

// Takes the bar used from the booked cylinder but the start pressure from the cylinder asked for.
// With 90 bar booked on the pair, sides started at 200 and 180 bar surface with 110 and 90.
// `cylinder` must be a valid index.
double surfaceBar(const PlanInput& input, const Vizu::VizuResult& result, Pair pair,
                  std::int64_t cylinder) {
    // The planner books both sidemount sides on the first of them.
    const std::int64_t s = pair && cylinder == pair->second ? pair->first : cylinder;
    // Stays zero for a cylinder without a usage entry, which then reads its start pressure.
    double usedBar = 0;
    for (const auto& usage : result.plan.gasUsage) {
        if (usage.cylinderIndex == s) {
            usedBar = usage.barUsed;
        }
    }
    return input.cylinders[static_cast<std::size_t>(cylinder)].startPressureBar - usedBar;
}

// Builds the rows in the order of the dive: way in, turn, way out, surface, numbered as phases 0
// to 3. Three points give six rows, at points 0, 1, 2, 1, 0 and the surface. The list is empty if
// there is no cave plan, the calculation failed or it has no points.
std::vector<Row> rows(const PlanInput& input, const Vizu::VizuResult& result) {
    std::vector<Row> out;
    if (!input.vizu || result.error || result.points.empty()) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    // The plan's point indices are used to read the calculated points, so there must be at least
    // as many of these.
    if (static_cast<std::int64_t>(result.points.size()) < n) {
        return out;
    }
    // Runs parallel to `cave.stages`; a negative entry means that the stage has no cylinder, and
    // the loops below skip it.
    const auto stageCyl = VizuRoute::stageCylinders(input, cave);
    const std::int64_t back = VizuRoute::bottomCylinder(input, cave);
    const Pair pair = VizuRoute::sidemountPair(input, cave);
    const bool ccr = input.isCCR();
    // The sign of `k` gives the direction: from point a, leg(a + 1) leads on into the cave and
    // leg(-a) leads back towards the entry.
    const auto leg = [&](std::int64_t k) { return VizuRoute::legCylinder(input, cave, k, {}); };
    const auto drop = [&](std::size_t i) { return VizuRoute::dropIndex(cave, cave.stages[i]); };
    const auto cached = [&](std::size_t i) {
        return cave.stages[i].externalCacheDepthM.has_value();
    };
    // A stage breathed past its fill reads empty and the back gas carries what it lacked, as
    // the gas left counts it: one shortfall, named once, on the cylinder that gives it.
    std::vector<Vizu::PointRow> carriedPoints(result.points.begin(), result.points.end());
    if (!ccr) {
        const std::int64_t carrier = VizuRoute::bottomCylinder(result.input, cave);
        const auto stages = VizuRoute::stageCylinders(result.input, cave);
        for (auto& p : carriedPoints) {
            // Both readings need the correction, since the rows on the way in use `barIn` and
            // those of the turn and the way out use `barOut`.
            Vizu::carryStageOverflow(p.barIn, input, result.input, carrier, stages, pair);
            Vizu::carryStageOverflow(p.barOut, input, result.input, carrier, stages, pair);
        }
    }
    const auto point = [&](std::int64_t a) -> const Vizu::PointRow& {
        return carriedPoints[static_cast<std::size_t>(a)];
    };
    // An index out of range gives no value, so an event shows no pressure instead of a false zero.
    // The carried and left lists need a number and use barOr0() below.
    const auto bar = [](const std::vector<double>& bars, std::int64_t c) -> std::optional<double> {
        if (c < 0 || static_cast<std::size_t>(c) >= bars.size()) {
            return std::nullopt;
        }
        return bars[static_cast<std::size_t>(c)];
    };
    const auto barOr0 = [&](const std::vector<double>& bars, std::int64_t c) {
        return bar(bars, c).value_or(0.0);
    };
    const std::vector<std::int64_t> carriable = candidates(input, back);
    const auto stageOf = [&](std::int64_t c) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < stageCyl.size(); ++i) {
            if (stageCyl[i] == c) {
                return i;
            }
        }
        return std::nullopt;
    };
    /// Carried at a row: a candidate whose stage is neither cached nor dropped at 0 to `upTo`.
    const auto carriedAt = [&](std::int64_t upTo, const std::vector<double>& bars) {
        // A stage dropped at point 2 is still carried for `upTo` 1 but not for 2, and an `upTo` of
        // -1 means that nothing has been dropped yet. A stage that is not cached and whose drop
        // point does not resolve counts as carried throughout.
        std::vector<Carried> carried;
        for (const auto c : carriable) {
            if (const auto s = stageOf(c)) {
                const std::int64_t d = drop(*s);
                if (cached(*s) || (d >= 0 && d <= upTo)) {
                    continue;
                }
            }
            carried.push_back(Carried{c, barOr0(bars, c)});
        }
        return carried;
    };
    // Counterpart of carriedAt() with the same test reversed; callers pass both the same `upTo`,
    // so that a stage is not carried and left in one row.
    const auto leftAt = [&](std::int64_t upTo) {
        std::vector<Left> left;
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            const std::int64_t c = stageCyl[i];
            const std::int64_t d = drop(i);
            if (c < 0 || !(cached(i) || (d >= 0 && d <= upTo))) {
                continue;
            }
            // A cached stage whose drop point does not resolve lies at the entry.
            const std::int64_t at = d >= 0 ? d : 0;
            // Reads the pressure on arrival at the drop point, on the way out too. The entry keeps
            // `d` as it is, so an unresolved drop stays negative even though its pressure is read
            // at point 0.
            left.push_back(Left{c, d, barOr0(point(at).barIn, c)});
        }
        return left;
    };
    const auto rowAt = [&](std::int64_t legPhase, std::int64_t a, double rt) {
        const auto& p = point(a);
        // Filled by position, so the order must match the fields of Row. The empty parts and the
        // -1 are for the callers to fill in.
        return Row{legPhase, a, p.name, p.distanceM, p.depthM, rt, {}, -1, {}, {}, {}};
    };
    // Separate loops keep the order of the events: deposits first, then caches, then the cylinder
    // the dive starts on.
    const auto entryEvents = [&](std::vector<Ev>& events) {
        const auto& bars = point(0).barIn;
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            if (stageCyl[i] >= 0 && drop(i) == 0 && !cached(i)) {
                events.push_back(Ev{Kind::deposit, stageCyl[i], bar(bars, stageCyl[i]), {}});
            }
        }
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            if (stageCyl[i] >= 0 && cached(i)) {
                events.push_back(Ev{Kind::cache, stageCyl[i], bar(bars, stageCyl[i]), {}});
            }
        }
        if (const std::int64_t c = leg(1); c >= 0) {
            events.push_back(Ev{Kind::start, c, bar(bars, c), {}});
        }
    };
    // Reports whether anything was dropped, because on the way in a switch is shown only then. The
    // rule pressure stays empty when the result has no entry for the stage.
    const auto dropEvents = [&](std::vector<Ev>& events, std::int64_t a) {
        const auto& bars = point(a).barIn;
        bool dropped = false;
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            if (stageCyl[i] >= 0 && drop(i) == a) {
                std::optional<double> rule;
                if (i < result.stages.size()) {
                    rule = result.stages[i].ruleBar;
                }
                events.push_back(Ev{Kind::drop, stageCyl[i], bar(bars, stageCyl[i]), rule});
                dropped = true;
            }
        }
        return dropped;
    };

    // 1. The way in.
    for (std::int64_t a = 0; a < n - 1; ++a) {
        // Rows on the way in show the state on arrival, hence `rtIn` and `barIn`.
        Row row = rowAt(0, a, point(a).rtIn);
        if (a == 0) {
            entryEvents(row.events);
        } else if (dropEvents(row.events, a)) {
            if (const std::int64_t c = leg(a + 1); c >= 0) {
                row.events.push_back(Ev{Kind::switchTo, c, bar(point(a).barIn, c), {}});
            }
        }
        // Names the cylinder for the leg that leaves this point, not the one breathed on arrival.
        row.breathing = leg(a + 1);
        // Passing `a` itself means that stages dropped at this point already count as left behind
        // here.
        row.carried = carriedAt(a, point(a).barIn);
        row.left = leftAt(a);
        out.push_back(std::move(row));
    }
    // 2. The turn.
    {
        // The turn row shows the state on leaving the last point, so it uses `rtOut` and `barOut`.
        const std::int64_t a = n - 1;
        const auto& bars = point(a).barOut;
        Row row = rowAt(1, a, point(a).rtOut);
        // With a single point the loop for the way in does not run, so the entry events have to be
        // added here.
        if (n == 1) {
            entryEvents(row.events);
        } else {
            dropEvents(row.events, a);
        }
        // A dive turned short of the target, by the gas or by a team, scooter or current
        // limit, does not turn there: a turn named at the target would read what the plan as
        // written leaves there as the turn pressure, beside the turn line's own. The row still
        // reads what is carried there.
        if (back >= 0 && !ccr && !detail::vizu::turnsShort(result, cave.points.back().distanceM)) {
            std::optional<double> rule;
            // The rule is that of the first cylinder listed for the turn; without one the event
            // shows only the pressure.
            if (result.turn && !result.turn->cylinders.empty()) {
                rule = result.turn->cylinders.front().turnBar;
            }
            row.events.push_back(Ev{Kind::turn, back, bar(bars, back), rule});
        }
        // A stage dropped at the last point is taken up again in the same row, so it has both a
        // drop with its arrival pressure and a pickup with its leaving pressure.
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            if (stageCyl[i] >= 0 && drop(i) == a) {
                row.events.push_back(Ev{Kind::pickup, stageCyl[i], bar(bars, stageCyl[i]), {}});
            }
        }
        row.breathing = leg(-a);
        // With `a - 1`, a stage dropped at the last point counts as carried again, in line with
        // its pickup above.
        row.carried = carriedAt(a - 1, bars);
        row.left = leftAt(a - 1);
        out.push_back(std::move(row));
    }
    // 3. The way out.
    for (std::int64_t j = n - 2; j >= 0; --j) {
        const auto& bars = point(j).barOut;
        Row row = rowAt(2, j, point(j).rtOut);
        std::vector<std::int64_t> here;
        for (std::size_t i = 0; i < cave.stages.size(); ++i) {
            if (stageCyl[i] >= 0 && drop(i) == j && !cached(i)) {
                here.push_back(stageCyl[i]);
                // At the entry the stage is only reported as available; at points further in it is
                // picked up.
                row.events.push_back(Ev{j == 0 ? Kind::available : Kind::pickup,
                                        stageCyl[i],
                                        bar(bars, stageCyl[i]),
                                        {}});
            }
        }
        std::vector<std::int64_t> cacheShown;
        if (j == 0) {
            for (std::size_t i = 0; i < cave.stages.size(); ++i) {
                const std::int64_t c = stageCyl[i];
                // At the entry a cache is shown only if its cylinder is enabled and the lesser of
                // exit depth and cache depth is below the surface. A cache at 4 m with the exit at
                // 6 m is shown; with the exit at 0 m it is not.
                if (c >= 0 && cached(i) && input.cylinders[static_cast<std::size_t>(c)].enabled &&
                    std::min(VizuEntryDrop::exitDepth(cave), *cave.stages[i].externalCacheDepthM) >
                        1e-9) {
                    row.events.push_back(Ev{Kind::cache, c, bar(bars, c), {}});
                    cacheShown.push_back(c);
                }
            }
            // No leg of the cave follows the entry; what is breathed from here on is listed in
            // `then`.
            row.breathing = -1;
        } else {
            const std::int64_t w = leg(-j);
            // A switch is shown only where something was picked up and the next leg breathes a
            // cylinder that is not among it. Where the next leg breathes what was just picked up,
            // the pickup event already tells it.
            if (!here.empty() && w >= 0 && std::find(here.begin(), here.end(), w) == here.end()) {
                row.events.push_back(Ev{Kind::switchTo, w, bar(bars, w), {}});
            }
            row.breathing = w;
        }
        // With `j - 1`, whatever was dropped at this point or further in is carried again. A stage
        // dropped at point 2 is still left in the row of point 3 and carried from the row of point
        // 2 on.
        row.carried = carriedAt(j - 1, bars);
        for (const auto& l : leftAt(j - 1)) {
            // Caches already shown as events in this row are kept out of the left list, so they do
            // not appear twice.
            if (std::find(cacheShown.begin(), cacheShown.end(), l.cylinder) == cacheShown.end()) {
                row.left.push_back(l);
            }
        }
        if (j == 0) {
            row.then = ascentAfter(input, cave, result, point(j).rtOut);
        }
        out.push_back(std::move(row));
    }
    // 4. The surface.
    Row surface{3,  -1, "", 0, 0, result.plan.runtimeMin, {Ev{Kind::surface, -1, {}, {}}},
                -1, {}, {}, {}};
    // Lists each candidate without the carriedAt() test, so cached and dropped stages get their
    // final pressure too. That pressure comes from the gas usage of the whole dive and not from
    // the readings at a point.
    for (const auto c : carriable) {
        surface.carried.push_back(Carried{c, surfaceBar(input, result, pair, c)});
    }
    out.push_back(std::move(surface));
    return out;
}

} // namespace ostrakel::VizuItinerary
