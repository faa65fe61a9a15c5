// Plan versus logged dive: time warp of the depth curves, point rows, stops and findings.
#include "ostrakel/cave/team/vizu_compare.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrakel::VizuCompare {

namespace {

// Sets a calculated cave plan against a logged dive by matching the two depth curves in time.
// track() turns the stored profile into seconds, metres and bar, and compare() samples the logged
// and planned depths at one shared step. warp() then pairs the samples, which lets a planned run
// time be translated into the logged run time of the same moment. Point rows, the turn, stop times
// and tank pressures are read through that translation, and limits on the differences decide which
// summary lines appear. The cell and header functions only format a finished Result, so they run
// after compare().
constexpr double big = 1.7976931348623157e308 / 4;
constexpr std::string_view minus = "\u2212";
constexpr std::string_view dash = "\u2014";

/// Linear interpolation over the part where both series have values.
std::optional<double> interp(const std::vector<double>& xs, const std::vector<double>& ys,
                             double x) {
    // Only the shared length is used, so a series with missing trailing values is never read past
    // its end. The 1e-9 slack accepts an x that rounding pushed just outside the range; anything
    // further out gives no value rather than an extrapolated one.
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0 || !std::isfinite(x) || x < xs[0] - 1e-9 || x > xs[n - 1] + 1e-9) {
        return std::nullopt;
    }
    std::size_t lo = 0;
    std::size_t hi = n - 1;
    // Bisection narrows to the two neighbours of x. With xs {0, 10, 20}, ys {0, 5, 9} and x = 14,
    // mid 1 becomes lo, f is 0.4 and the result is 5 + 4 * 0.4 = 6.6.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (x >= xs[mid]) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // Covers a single sample, where lo equals hi, and repeated times, both of which would divide
    // by zero below.
    if (xs[lo] >= xs[hi]) {
        return ys[lo];
    }
    const double f = std::clamp((x - xs[lo]) / (xs[hi] - xs[lo]), 0.0, 1.0);
    return ys[lo] + (ys[hi] - ys[lo]) * f;
}

std::string pressureText(double bar) {
    return Units::number(bar, UnitQuantity::pressure) + " " + Units::label(UnitQuantity::pressure);
}

std::string depthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

bool differs(double a, double b, double limit) {
    // Computed run times carry rounding noise; a difference of exactly the limit counts.
    return std::abs(a - b) >= limit - 1e-9;
}

Result failed(TextId id) {
    Result r;
    r.error = I18n::text(id);
    r.summary = {*r.error};
    return r;
}

// Empty pieces are kept so that columns hold their position: "a||b" gives three parts, and an
// empty text gives one empty part.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const auto bar = text.find('|', from);
        parts.push_back(
            text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) {
            return parts;
        }
        from = bar + 1;
    }
}

// The predecessor through which a grid cell in warp() was reached most cheaply; none marks the
// origin, which has no predecessor.
enum class Move : std::uint8_t { none, diagonal, up, left };

} // namespace

Track track(const DiveProfile& profile) {
    Track out;
    out.t.reserve(profile.t.size());
    for (const auto v : profile.t) {
        out.t.push_back(static_cast<double>(v));
    }
    out.d.reserve(profile.d.size());
    for (const auto v : profile.d) {
        // Stored depths are hundredths of a metre, so 2150 becomes 21.5. The time and depth
        // lengths are not compared here; compare() rejects a track where they differ.
        out.d.push_back(static_cast<double>(v) / 100);
    }
    // A profile without a tank list is treated as having no tanks. Tanks keep their stored order,
    // because tank maps refer to them by position.
    for (const auto& tank : profile.tanks.value_or(std::vector<DiveTank>{})) {
        TankTrack tt{tank.name, {}, {}};
        for (const auto v : tank.t) {
            tt.t.push_back(static_cast<double>(v));
        }
        for (const auto v : tank.p) {
            // Stored pressures are tenths of a bar: 2034 becomes 203.4.
            tt.bar.push_back(static_cast<double>(v) / 10);
        }
        out.tanks.push_back(std::move(tt));
    }
    return out;
}

// Takes the first step that ends at or after the minute, so steps must be in run time order, and
// at a shared boundary the earlier step decides. For a step from 0 to 20 m that lasts 4 minutes
// and ends at 10, minute 8 gives f = 0.5 and 10 m.
double plannedDepth(const std::vector<PlanStep>& steps, double minute) {
    for (const auto& step : steps) {
        if (step.runtimeMin + 1e-9 >= minute) {
            // A step without duration has no slope to follow, and dividing by it would fail, so
            // its end depth counts.
            if (step.durationMin <= 1e-9) {
                return step.endDepth;
            }
            const double f = std::clamp(
                (minute - (step.runtimeMin - step.durationMin)) / step.durationMin, 0.0, 1.0);
            return step.startDepth + (step.endDepth - step.startDepth) * f;
        }
    }
    return 0;
}

// Fills a table of the cheapest path costs from the origin, then walks back from the far corner
// and averages the indices of a met in each column. For a = {0, 0, 10} and b = {0, 10} the path is
// (2,1), (1,0), (0,0), so the result is {0.5, 2}.
std::vector<double> warp(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if (m == 0) {
        return {};
    }
    if (n == 0) {
        return std::vector<double>(m, 0.0);
    }
    // The floor of 1 keeps a series with a single element from dividing zero by zero in the cost.
    const double ni = static_cast<double>(std::max<std::size_t>(n - 1, 1));
    const double mj = static_cast<double>(std::max<std::size_t>(m - 1, 1));
    const auto cost = [&](std::size_t i, std::size_t j) {
        // Depth difference in metres plus a penalty for pairing different relative positions. With
        // w = 10, matching the start of one curve to the end of the other costs as much as 10 m of
        // depth, which keeps long level stretches from being matched arbitrarily.
        return w * std::abs(static_cast<double>(i) / ni - static_cast<double>(j) / mj) +
               std::abs(a[i] - b[j]);
    };
    std::vector<double> acc(n * m);
    std::vector<Move> moves(n * m, Move::none);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t at = i * m + j;
            if (i == 0 && j == 0) {
                acc[at] = cost(0, 0);
                continue;
            }
            Move move = Move::none;
            // big stands for an unreachable predecessor. It is a quarter of the largest double, so
            // adding a cost to it does not overflow to infinity.
            double best = big;
            if (i > 0) {
                const double diagonal = j > 0 ? acc[at - m - 1] : big;
                const double up = acc[at - m];
                // Both comparisons are strict, so a tie prefers the diagonal, then up, and left
                // only when it is cheaper than either. Changing this order changes the path on
                // flat sections, where ties are common.
                move = up < diagonal ? Move::up : Move::diagonal;
                best = up < diagonal ? up : diagonal;
            }
            if (j > 0 && acc[at - 1] < best) {
                move = Move::left;
                best = acc[at - 1];
            }
            acc[at] = cost(i, j) + best;
            moves[at] = move;
        }
    }
    std::vector<double> sums(m, 0.0);
    std::vector<double> visits(m, 0.0);
    std::size_t i = n - 1;
    std::size_t j = m - 1;
    while (true) {
        // Several indices of a can fall on one element of b, so the sum and the count are gathered
        // here and divided after the walk.
        sums[j] += static_cast<double>(i);
        visits[j] += 1;
        if (i == 0 && j == 0) {
            break;
        }
        // A move that would leave the grid (only possible when costs are not finite) is
        // replaced by one that stays on it, so the walk always ends at the origin.
        const Move move = moves[i * m + j];
        if (move == Move::diagonal && i > 0 && j > 0) {
            --i;
            --j;
        } else if (move == Move::up && i > 0) {
            --i;
        } else if (move == Move::left && j > 0) {
            --j;
        } else if (i > 0) {
            --i;
        } else {
            // Here i is 0, and the break above has ruled out j being 0 as well, so the unsigned
            // index cannot wrap.
            --j;
        }
    }
    std::vector<double> out(m, 0.0);
    for (std::size_t k = 0; k < m; ++k) {
        out[k] = visits[k] > 0 ? sums[k] / visits[k] : 0.0;
    }
    return out;
}

// The order of base decides which logged tank gets which plan cylinder. With the pair {0, 1},
// stages {1, 3} and four logged tanks the map is {0, 1, 3, -1}: the repeated 1 is dropped and the
// fourth tank stays unassigned.
std::vector<std::int64_t> defaultTankMap(const PlanInput& input, std::size_t count) {
    std::vector<std::int64_t> out(count, -1);
    if (!input.vizu || input.isCCR()) {
        return out;
    }
    const auto& cave = *input.vizu;
    std::vector<std::int64_t> base;
    if (const auto pair = VizuRoute::sidemountPair(input, cave)) {
        base = {pair->first, pair->second};
    } else if (const auto back = VizuRoute::bottomCylinder(input, cave); back >= 0) {
        base = {back};
    }
    for (const auto stage : VizuRoute::stageCylinders(input, cave)) {
        if (stage >= 0 && std::find(base.begin(), base.end(), stage) == base.end()) {
            base.push_back(stage);
        }
    }
    for (std::size_t k = 0; k < count && k < base.size(); ++k) {
        out[k] = base[k];
    }
    return out;
}

// The steps build on each other: the guards ensure usable durations, the sampled curves feed
// warp(), its map feeds actual(), and the rows, turn and stops come from actual(). The summary is
// written last because it reads those finished fields.
Result compare(const PlanInput& input, const Vizu::VizuResult& result, const Track& track,
               const std::optional<std::vector<std::int64_t>>& tankMap) {
    if (!input.vizu || result.error || result.plan.steps.empty()) {
        return failed(VizuMaxText::cmpNoPlan);
    }
    const double plannedRuntime = result.plan.runtimeMin;
    // The test is written as !(x > 0) so that a value that is not a number fails too. The size
    // test must come before front() and back() are used.
    if (track.t.size() < 2 || track.t.size() != track.d.size() || !std::isfinite(plannedRuntime) ||
        !(plannedRuntime > 0)) {
        return failed(VizuMaxText::cmpNoLog);
    }
    const double t0 = track.t.front();
    const double loggedDuration = track.t.back() - t0;
    if (!std::isfinite(loggedDuration) || !(loggedDuration > 0)) {
        return failed(VizuMaxText::cmpNoLog);
    }
    const auto& cave = *input.vizu;
    const bool ccr = input.isCCR();
    const auto& steps = result.plan.steps;

    // The shared step in seconds, at least 10. A 200 minute plan is 12000 s, and 12000 / 900
    // rounds up to 14. This limits the warp table to 901 by 901 cells, since its memory and time
    // grow with the product of both counts.
    const double s =
        std::max(10.0, std::ceil(std::max(plannedRuntime * 60, loggedDuration) / maxN));
    // Both counts stay at maxN + 1 or below because `s` is chosen from the longer curve.
    const auto na = static_cast<std::size_t>(
        clampedInt64(std::floor(loggedDuration / s), 0, static_cast<std::int64_t>(maxN), 0) + 1);
    const auto np = static_cast<std::size_t>(
        clampedInt64(std::floor(plannedRuntime * 60 / s), 0, static_cast<std::int64_t>(maxN), 0) +
        1);
    std::vector<double> logged(na);
    for (std::size_t k = 0; k < na; ++k) {
        // Log times need not start at zero, so the first sample's time is added to the offset. A
        // missing or non-finite depth becomes 0, which keeps the warp costs finite.
        const auto v = interp(track.t, track.d, t0 + static_cast<double>(k) * s);
        logged[k] = v && std::isfinite(*v) ? *v : 0.0;
    }
    std::vector<double> planned(np);
    for (std::size_t k = 0; k < np; ++k) {
        planned[k] = plannedDepth(steps, static_cast<double>(k) * s / 60);
    }
    const auto map = warp(logged, planned);
    // Translates a planned run time into a logged one, both in minutes from their own start. With
    // s = 10, minute 1.25 is sample 7.5; if map[7] is 8 and map[8] is 10, the logged index is 9,
    // which is 90 s or 1.5 minutes. Times outside the plan are clamped to its first or last
    // sample.
    const auto actual = [&](double minute) {
        const double last = static_cast<double>(np - 1);
        double f = minute * 60 / s;
        f = std::isfinite(f) ? std::clamp(f, 0.0, last) : 0.0;
        const auto lo = static_cast<std::size_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(np - 1),
            clampedInt64(std::floor(f), 0, static_cast<std::int64_t>(np - 1), 0)));
        // The last sample has no right neighbour to interpolate towards, so it is used as it
        // stands.
        if (lo + 1 < np) {
            return s * (map[lo] + (map[lo + 1] - map[lo]) * (f - static_cast<double>(lo))) / 60;
        }
        return s * map[lo] / 60;
    };

    Result r;
    // A map passed by the caller is taken over unchanged, so its entries and length may not fit
    // the logged tanks; loggedBar checks for that.
    r.tankMap = tankMap ? *tankMap : defaultTankMap(input, track.tanks.size());
    const auto lastPoint = static_cast<std::int64_t>(cave.points.size()) - 1;
    const std::int64_t back = ccr ? -1 : VizuRoute::bottomCylinder(input, cave);

    // Finds the cylinder of the leg leading in to point p. Inward legs carry the point's index;
    // other than for point 0, a level counts only if it has a travel rate.
    const auto cylIn = [&](std::int64_t p) -> std::int64_t {
        for (const auto& level : input.levels) {
            if (level.vizuLeg == p && (p == 0 || level.travelRateMpm)) {
                return level.cylinderIndex;
            }
        }
        return -1;
    };
    // Outward legs carry the bitwise complement of the index, so point 2 is stored as -3 and point
    // 0 as -1, which keeps them apart from inward legs. Without such a level, the cylinder used on
    // the way to the last point is assumed to be still in use.
    const auto cylOut = [&](std::int64_t p) -> std::int64_t {
        for (const auto& level : input.levels) {
            if (level.vizuLeg == ~p && level.travelRateMpm) {
                return level.cylinderIndex;
            }
        }
        return cylIn(lastPoint);
    };
    // A leg without a cylinder of its own falls back to the bottom cylinder. Rebreather plans
    // always get -1, which leaves both pressures of their rows empty.
    const auto breathed = [&](std::int64_t cylinder) {
        if (ccr) {
            return std::int64_t{-1};
        }
        return cylinder < 0 ? back : cylinder;
    };
    const auto loggedBar = [&](std::int64_t cylinder, double actualRt) -> std::optional<double> {
        // Negative cylinders must be turned away first, because -1 also marks unassigned tanks in
        // the map and would match one of them.
        if (cylinder < 0) {
            return std::nullopt;
        }
        const auto it = std::find(r.tankMap.begin(), r.tankMap.end(), cylinder);
        const auto position = static_cast<std::size_t>(it - r.tankMap.begin());
        if (it == r.tankMap.end() || position >= track.tanks.size()) {
            return std::nullopt;
        }
        const auto& tank = track.tanks[position];
        // Run times count from the first depth sample while tank times share the log's time base,
        // so t0 is added back. The reading is absent when the tank has no samples around that
        // time.
        return interp(tank.t, tank.bar, actualRt * 60 + t0);
    };
    const auto row = [&](const Vizu::PointRow& point, bool inbound) {
        PointRow out;
        out.point = point.index;
        out.inbound = inbound;
        out.name = point.name;
        out.planRt = inbound ? point.rtIn : point.rtOut;
        out.actualRt = actual(out.planRt);
        // The cylinder is settled before the pressures, since the planned and the logged value
        // must both belong to it.
        out.cylinder = breathed(inbound ? cylIn(point.index) : cylOut(point.index));
        const auto& bars = inbound ? point.barIn : point.barOut;
        if (out.cylinder >= 0 && static_cast<std::size_t>(out.cylinder) < bars.size()) {
            out.planBar = bars[static_cast<std::size_t>(out.cylinder)];
        }
        out.actualBar = loggedBar(out.cylinder, out.actualRt);
        return out;
    };
    // Rows follow the dive: points 0, 1, 2 give in 1, in 2, out 1, out 0. The start has no inbound
    // row and the last point no outbound one. The search for the first divergence below depends on
    // this order.
    for (const auto& point : result.points) {
        if (point.index != 0) {
            r.points.push_back(row(point, true));
        }
    }
    for (auto it = result.points.rbegin(); it != result.points.rend(); ++it) {
        if (it->index != lastPoint) {
            r.points.push_back(row(*it, false));
        }
    }

    r.turnPlan = result.times.inMin;
    r.turnActual = actual(r.turnPlan);
    r.entryPlan = result.points.empty() ? r.turnPlan : result.points.front().rtOut;
    r.entryActual = actual(r.entryPlan);

    // Stops after the turn, grouped by their depth to a tenth of a metre.
    struct Group {
        // Rounded tenths of a metre, so 5.96 and 6.04 both give 60 and share a row. The row shows
        // the depth of the first step in the group.
        std::optional<std::int64_t> key;
        StopRow stop;
    };
    std::vector<Group> groups;
    for (const auto& step : ScheduleDisplay::steps(result.plan)) {
        if (step.kind != StepKind::stop || !(step.durationMin >= 1e-9) ||
            !(step.runtimeMin > r.turnPlan + 1e-9)) {
            continue;
        }
        const auto key = truncatedInt64(std::floor(step.endDepth * 10 + 0.5));
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.key == key; });
        if (it == groups.end()) {
            groups.push_back({key, StopRow{step.endDepth, 0, 0, false}});
            // push_back may move the elements and invalidate the iterator, so it is set again
            // before use.
            it = groups.end() - 1;
        }
        it->stop.planMin += step.durationMin;
        it->stop.inVizu = it->stop.inVizu || step.inVizu;
    }
    // Logged stop time is the number of samples after the logged turn within 1 m of the stop
    // depth, times the step: 18 samples at 10 s are 3 minutes. Passing through the band counts as
    // well, and stops less than 2 m apart can count the same sample twice.
    for (auto& g : groups) {
        std::size_t near = 0;
        for (std::size_t k = 0; k < na; ++k) {
            if (static_cast<double>(k) * s / 60 > r.turnActual + 1e-9 &&
                std::abs(logged[k] - g.stop.depthM) <= 1.000000001) {
                ++near;
            }
        }
        g.stop.actualMin = static_cast<double>(near) * s / 60;
        r.stops.push_back(g.stop);
    }
    // Depths that are not numbers sort last, so the order stays a strict weak one.
    std::stable_sort(r.stops.begin(), r.stops.end(), [](const StopRow& x, const StopRow& y) {
        const double a = std::isnan(x.depthM) ? -INFINITY : x.depthM;
        const double b = std::isnan(y.depthM) ? -INFINITY : y.depthM;
        return a > b;
    });

    // Uses the raw samples, because the resampled curve can step over the deepest one.
    r.maxDepthActual = track.d.empty() ? 0 : *std::max_element(track.d.begin(), track.d.end());
    r.maxDepthPlan = result.plan.maxDepthM;
    r.runtimePlan = plannedRuntime;
    r.runtimeActual = loggedDuration / 60;

    // The last point is named as the target without a direction, since it has just the one row.
    const auto where = [&](const PointRow& p) {
        if (p.point == lastPoint) {
            return I18n::text(VizuText::atTarget);
        }
        auto text = I18n::text(VizuText::scenarioRow, p.name);
        if (!p.inbound) {
            text += ' ';
            text += I18n::text(VizuText::outSuffix);
        }
        return text;
    };
    // Only the earliest row that is off in time or pressure is reported. Pressure is judged only
    // when both values exist, so a row without a logged tank can diverge by time alone.
    for (const auto& p : r.points) {
        const bool late = differs(p.actualRt, p.planRt, dtMin);
        const bool gas = p.planBar && p.actualBar && differs(*p.actualBar, *p.planBar, dBar);
        if (!late && !gas) {
            continue;
        }
        std::string diffs;
        if (late) {
            diffs = signedMin(p.actualRt - p.planRt);
        }
        if (gas) {
            if (!diffs.empty()) {
                diffs += ", ";
            }
            diffs += signedBar(*p.actualBar - *p.planBar);
        }
        r.divergedAt = I18n::text(VizuMaxText::cmpDiverged, where(p), diffs);
        break;
    }
    // The first summary line is always the verdict, either the first divergence or that the dive
    // went to plan. The lines after it are tested separately, so they can appear even under an
    // on-plan verdict.
    r.summary.push_back(r.divergedAt ? *r.divergedAt : I18n::text(VizuMaxText::cmpOnPlan));
    if (differs(r.turnActual, r.turnPlan, dtMin)) {
        r.summary.push_back(turnLine(r));
    }
    if (differs(r.runtimeActual, r.runtimePlan, dRuntimeMin)) {
        r.summary.push_back(I18n::text(VizuMaxText::cmpRuntime, PlanFormatter::clock(r.runtimePlan),
                                       PlanFormatter::clock(r.runtimeActual)));
    }
    // Looks for the largest shortfall of at least dBar; extra gas is ignored. With 150 bar
    // planned, a logged 130 qualifies and 140 does not. On a tie the earlier row stays. The
    // pointer holds because r.points no longer grows.
    const PointRow* lowest = nullptr;
    for (const auto& p : r.points) {
        if (p.planBar && p.actualBar && *p.actualBar - *p.planBar <= -dBar + 1e-9 &&
            (lowest == nullptr ||
             *p.actualBar - *p.planBar < *lowest->actualBar - *lowest->planBar)) {
            lowest = &p;
        }
    }
    if (lowest != nullptr) {
        r.summary.push_back(I18n::text(VizuMaxText::cmpGas, where(*lowest),
                                       pressureText(*lowest->actualBar),
                                       pressureText(*lowest->planBar)));
    }
    for (const auto& stop : r.stops) {
        if (differs(stop.actualMin, stop.planMin, dDecoMin)) {
            r.summary.push_back(I18n::text(VizuMaxText::cmpStop, depthText(stop.depthM),
                                           PlanFormatter::clock(stop.planMin),
                                           PlanFormatter::clock(stop.actualMin)));
        }
    }
    // One-sided on purpose of the test: a dive shallower than planned adds no line, while one
    // deeper by 2 m or more does.
    if (r.maxDepthActual - r.maxDepthPlan >= dDepthM - 1e-9) {
        r.summary.push_back(I18n::text(VizuMaxText::cmpDepth, depthText(r.maxDepthActual),
                                       depthText(r.maxDepthPlan)));
    }
    // Rebreather plans compare no pressures at all, so the hint about missing ones is left out for
    // them.
    if (!ccr && track.tanks.empty()) {
        r.summary.push_back(I18n::text(VizuMaxText::cmpNoPressure));
    }
    r.summary.push_back(I18n::text(VizuMaxText::cmpMethod));
    return r;
}

// The sign is written separately because the clock text is made from the absolute value. Zero gets
// a plus.
std::string signedMin(double minutes) {
    std::string out(minutes >= 0 ? "+" : minus);
    out += PlanFormatter::clock(std::abs(minutes));
    return out;
}

std::string signedBar(double bar) {
    std::string out(bar >= 0 ? "+" : minus);
    out += pressureText(std::abs(bar));
    return out;
}

// The cell order has to match the titles that header() splits from its text. Pressures carry no
// unit here, and a missing one shows as a dash.
std::vector<std::vector<std::string>> cells(const PlanInput&, const Result& result) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& p : result.points) {
        std::string name = p.name;
        name += ' ';
        name += I18n::text(p.inbound ? VizuText::in : VizuText::out);
        rows.push_back({
            std::move(name),
            PlanFormatter::slateMinutes(p.planRt),
            PlanFormatter::slateMinutes(p.actualRt),
            signedMin(p.actualRt - p.planRt),
            p.planBar ? Units::number(*p.planBar, UnitQuantity::pressure) : std::string(dash),
            p.actualBar ? Units::number(*p.actualBar, UnitQuantity::pressure) : std::string(dash),
        });
    }
    return rows;
}

std::vector<std::string> header() {
    return split(I18n::text(VizuMaxText::cmpHead));
}

std::vector<std::string> stopHeader() {
    return split(I18n::text(VizuMaxText::cmpStopsHead));
}

std::vector<std::vector<std::string>> stopCells(const Result& result) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& stop : result.stops) {
        std::string depth(dash);
        // Converts before rounding, so that 6 m becomes 19.7 and then 20 ft. A depth that cannot
        // be shown as a whole number leaves the dash in place.
        const double shown = Units::isImperial() ? stop.depthM * Units::feetPerMetre : stop.depthM;
        if (const auto whole = roundedInt64(shown); whole && std::isfinite(stop.depthM)) {
            depth = std::to_string(*whole) + " " + Units::label(UnitQuantity::depth);
            if (stop.inVizu) {
                depth += " \u2302";
            }
        }
        rows.push_back({std::move(depth), PlanFormatter::clock(stop.planMin),
                        PlanFormatter::clock(stop.actualMin)});
    }
    return rows;
}

// compare() calls this while the result is still being built, so both turn times must be set
// before that call.
std::string turnLine(const Result& result) {
    return I18n::text(VizuMaxText::cmpTurn, PlanFormatter::clock(result.turnPlan),
                      PlanFormatter::clock(result.turnActual),
                      signedMin(result.turnActual - result.turnPlan));
}

} // namespace ostrakel::VizuCompare

// Mixes in the same eight fields that the defaulted equality compares. A field added to PointRow
// belongs here too, or rows differing only in it will share a hash.
std::size_t std::hash<ostrakel::VizuCompare::PointRow>::operator()(
    const ostrakel::VizuCompare::PointRow& row) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = std::hash<std::int64_t>{}(row.point);
    hashCombine(seed, row.inbound ? 1u : 0u);
    hashCombine(seed, std::hash<std::string>{}(row.name));
    hashCombine(seed, ostrakel::hashDouble(row.planRt));
    hashCombine(seed, ostrakel::hashDouble(row.actualRt));
    hashCombine(seed, std::hash<std::int64_t>{}(row.cylinder));
    ostrakel::hashOptionalDouble(seed, row.planBar);
    ostrakel::hashOptionalDouble(seed, row.actualBar);
    return seed;
}

// Covers the four fields of StopRow that equality compares, in a fixed order; keep the two in
// step.
std::size_t std::hash<ostrakel::VizuCompare::StopRow>::operator()(
    const ostrakel::VizuCompare::StopRow& row) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = ostrakel::hashDouble(row.depthM);
    hashCombine(seed, ostrakel::hashDouble(row.planMin));
    hashCombine(seed, ostrakel::hashDouble(row.actualMin));
    hashCombine(seed, row.inVizu ? 1u : 0u);
    return seed;
}
