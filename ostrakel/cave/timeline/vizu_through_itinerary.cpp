// The cylinder-by-cylinder itinerary of a through-trip, swum once from the entry to the exit.
#include "ostrakel/cave/timeline/vizu_through_internal.hpp"

#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <algorithm>

namespace ostrakel::VizuThrough::detail {

using VizuItinerary::Carried;
using VizuItinerary::Ev;
using VizuItinerary::Kind;
using VizuItinerary::Left;
using VizuItinerary::Row;

// Tells the dive point by point for each cylinder: what happens to it there, which one is breathed
// next, which are carried and which lie in the cave, with their pressures. Everything is derived
// from the finished point rows, the stage stops and the leg cylinders; nothing is simulated again.
// The lambdas share one test for whether a stage is lying in the cave, so a cylinder is listed as
// either carried or left. A closing row describes the surface.
std::vector<Row> itinerary(const PlanInput& input, const VizuPlan& cave,
                           const Vizu::VizuResult& result) {
    std::vector<Row> out;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    if (n == 0 || static_cast<std::int64_t>(result.points.size()) < n) {
        return out;
    }
    const std::vector<std::int64_t> stageCyl = VizuRoute::stageCylinders(input, cave);
    const std::vector<StageStop> stops = stageStops(cave);
    const std::int64_t back = VizuRoute::bottomCylinder(input, cave);
    const Pair pair = VizuRoute::sidemountPair(input, cave);
    const std::vector<std::int64_t> candidates = VizuItinerary::candidates(input, back);
    // Both lists run in stage order; the shorter length bounds each loop over k, so neither is
    // read past its end.
    const auto stages = std::min(stageCyl.size(), stops.size());
    const auto leg = [&](std::int64_t k) { return VizuRoute::legCylinder(input, cave, k, {}); };
    // A stage breathed past its fill reads empty and the back gas carries what it lacked, as
    // the gas left counts it.
    std::vector<Vizu::PointRow> carriedPoints(result.points.begin(), result.points.end());
    if (!input.isCCR()) {
        // The carrier and stages are looked up again in result.input, the input the run was made
        // with, because its cylinder indexes are matched against those of input. The work is done
        // on a copy and leaves result.points as they are.
        const std::int64_t carrier = VizuRoute::bottomCylinder(result.input, cave);
        const auto carriedStages = VizuRoute::stageCylinders(result.input, cave);
        for (auto& p : carriedPoints) {
            Vizu::carryStageOverflow(p.barIn, input, result.input, carrier, carriedStages, pair);
        }
    }
    const auto point = [&](std::int64_t i) -> const Vizu::PointRow& {
        return carriedPoints[static_cast<std::size_t>(i)];
    };
    const auto bar = [](const std::vector<double>& bars, std::int64_t c) -> std::optional<double> {
        if (c < 0 || static_cast<std::size_t>(c) >= bars.size()) {
            return std::nullopt;
        }
        return bars[static_cast<std::size_t>(c)];
    };
    const auto cached = [&](std::size_t k) {
        return cave.stages[k].externalCacheDepthM.has_value();
    };
    // A stage lies in the cave from its drop until its pick-up; without a pick-up it stays.
    const auto lying = [&](std::size_t k, std::int64_t i) {
        const auto [d, p] = stops[k];
        // Dropped at point 2 and picked up at point 5, a stage lies at points 2, 3 and 4; at 5 it
        // is carried again.
        return d >= 0 && d <= i && (p == -1 || p > i);
    };
    const auto leftAt = [&](std::int64_t i) {
        std::vector<Left> left;
        for (std::size_t k = 0; k < stages; ++k) {
            const std::int64_t c = stageCyl[k];
            if (c >= 0 && lying(k, i)) {
                const std::int64_t d = stops[k].drop;
                // A cylinder left behind is not breathed, so it shows the pressure from its drop
                // point and not that of point i.
                left.push_back(Left{c, d, bar(point(d).barIn, c).value_or(0.0)});
            }
        }
        return left;
    };
    const auto carriedAt = [&](std::int64_t i) {
        std::vector<Carried> carried;
        const auto& bars = point(i).barIn;
        for (const std::int64_t c : candidates) {
            // One lying stage is enough to take the cylinder off the carried list, even if another
            // stage names the same cylinder.
            bool inCave = false;
            for (std::size_t k = 0; k < stages && !inCave; ++k) {
                inCave = stageCyl[k] == c && lying(k, i);
            }
            if (!inCave) {
                carried.push_back(Carried{c, bar(bars, c).value_or(0.0)});
            }
        }
        return carried;
    };

    for (std::int64_t i = 0; i < n; ++i) {
        const Vizu::PointRow& p = point(i);
        const auto& bars = p.barIn;
        const bool last = i == n - 1;
        // The leading number marks the kind of row: 0 for a point on the way, 2 for the last
        // point, 3 for the surface row below.
        Row row{last ? 2 : 0, i, p.name, p.distanceM, p.depthM, p.rtIn, {}, -1, {}, {}, {}};
        if (i == 0) {
            for (std::size_t k = 0; k < stages; ++k) {
                const std::int64_t c = stageCyl[k];
                // Stages dropped at the entry come before the start event, so the list first shows
                // what is set down and then what is breathed.
                if (c >= 0 && stops[k].drop == 0) {
                    row.events.push_back(
                        Ev{cached(k) ? Kind::cache : Kind::deposit, c, bar(bars, c), {}});
                }
            }
            if (const std::int64_t g = leg(1); g >= 0) {
                row.events.push_back(Ev{Kind::start, g, bar(bars, g), {}});
            }
        } else {
            // At a later point pick-ups are listed before drops, and the gas switch comes last.
            for (std::size_t k = 0; k < stages; ++k) {
                const std::int64_t c = stageCyl[k];
                if (c < 0 || stops[k].pickup != i) {
                    continue;
                }
                Kind kind = Kind::pickup;
                // At the exit a stage is not picked up to be carried on: it is shown as cached or
                // as available there.
                if (last) {
                    kind = cached(k) ? Kind::cache : Kind::available;
                }
                row.events.push_back(Ev{kind, c, bar(bars, c), {}});
            }
            for (std::size_t k = 0; k < stages; ++k) {
                const std::int64_t c = stageCyl[k];
                if (c < 0 || stops[k].drop != i) {
                    continue;
                }
                // Stays empty when the result has no record for this stage, so the event carries
                // no rule pressure.
                std::optional<double> rule;
                if (k < result.stages.size()) {
                    rule = result.stages[k].ruleBar;
                }
                row.events.push_back(Ev{Kind::drop, c, bar(bars, c), rule});
            }
            if (!last) {
                // Reported only when the next leg uses another cylinder than the one just swum.
                // The last point has no next leg and is left out.
                if (const std::int64_t g = leg(i + 1); g >= 0 && g != leg(i)) {
                    row.events.push_back(Ev{Kind::switchTo, g, bar(bars, g), {}});
                }
            }
        }
        row.breathing = last ? -1 : leg(i + 1);
        row.carried = carriedAt(i);
        row.left = leftAt(i);
        if (last && !input.isCCR()) {
            row.then = VizuItinerary::ascentAfter(input, cave, result, p.rtIn);
        }
        out.push_back(std::move(row));
    }

    // The surface row belongs to no point, hence index -1, and takes the run time of the whole
    // plan.
    Row surface{3,  -1, "", 0, 0, result.plan.runtimeMin, {Ev{Kind::surface, -1, {}, {}}},
                -1, {}, {}, {}};
    // What still lies in the cave at the last point stays there. The other candidates get their
    // surfacing pressure, since the ascent after the exit may have used more of them.
    surface.left = leftAt(n - 1);
    for (const std::int64_t c : candidates) {
        const bool inCave = std::any_of(surface.left.begin(), surface.left.end(),
                                        [&](const Left& l) { return l.cylinder == c; });
        if (!inCave) {
            surface.carried.push_back(
                Carried{c, VizuItinerary::surfaceBar(input, result, pair, c)});
        }
    }
    out.push_back(std::move(surface));
    return out;
}

} // namespace ostrakel::VizuThrough::detail
