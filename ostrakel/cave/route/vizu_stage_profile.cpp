// The inbound gas profile and the stage layout on which the stage advice rests.
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"

#include "ostrakel/cave/route/vizu_stage_layout_internal.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/units_up.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::VizuStageAdvisor {

namespace {

// Adds up the gas breathed on the way in and places stage drops along it. The InProfile
// constructor sums litres point by point into cumAt; at reads that sum for a distance, and reach
// inverts it from litres to a distance. layout goes through the stage sizes in drop order and gets
// each drop from stageStep, handing on the previous drop and the no-pass limit, and charges the
// remaining way to the back gas. Points have to be in ascending order of distance, because legs
// are found by binary search.
constexpr TextId capNoteText{1484};
constexpr TextId capNoneText{26650};
constexpr TextId capBeyondText{29690};
constexpr TextId capBeyondNoneText{29691};

/// The first leg i whose far point lies at or beyond `d` - 1e-9; the last leg past the end.
std::size_t legOf(const std::vector<VizuPoint>& pts, double d) {
    // Leg i runs from point i to point i + 1, so the search starts at the second point. With
    // points at 0, 100 and 300 m, 100 m belongs to leg 0, 150 m to leg 1, and 400 m is held to leg
    // 1. At least two points are required.
    const auto it =
        std::lower_bound(pts.begin() + 1, pts.end(), d, [](const VizuPoint& p, double value) {
            return p.distanceM < value - 1e-9;
        });
    const auto far = static_cast<std::size_t>(it - pts.begin());
    return std::min(far, pts.size() - 1) - 1;
}

// Interpolates linearly within a leg and keeps the last depth beyond the end. From 10 m depth at
// 100 m to 20 m at 300 m, a distance of 150 m gives 12.5 m. `pts` must not be empty.
double depthOn(const std::vector<VizuPoint>& pts, double d) {
    if (pts.size() == 1 || d >= pts.back().distanceM) {
        return pts.back().depthM;
    }
    const std::size_t i = legOf(pts, d);
    const VizuPoint& a = pts[i];
    const VizuPoint& b = pts[i + 1];
    if (b.distanceM > a.distanceM) {
        return a.depthM + (b.depthM - a.depthM) * (d - a.distanceM) / (b.distanceM - a.distanceM);
    }
    // A leg without length has no slope to interpolate, so its far point decides.
    return b.depthM;
}

/// Avoids a division by zero on a rate or speed that no validated plan has.
double positive(double value) {
    return std::max(value, 1e-9);
}

} // namespace

InProfile::InProfile(const PlanInput& input_, const VizuPlan& vizu_, double sac_)
    : input(input_), vizu(vizu_), sac(sac_), pts(vizu_.points),
      n(static_cast<std::int64_t>(vizu_.points.size()) - 1) {
    const PlanSettings& s = input.settings;
    // `n` is the number of legs and is -1 for a plan without points, hence the clamp. cumAt gets
    // one entry even then, so at can always read the first.
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
    legMin.assign(count, 0.0);
    cumAt.assign(count + 1, 0.0);
    if (n < 1) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const VizuPoint& a = pts[i];
        const VizuPoint& b = pts[i + 1];
        const double length = std::max(0.0, b.distanceM - a.distanceM);
        const double rise = b.depthM - a.depthM;
        const double speed = VizuRoute::legSpeed(vizu, static_cast<std::int64_t>(i + 1));
        const double swim = b.inFactor * length / positive(speed);
        const double vertical = std::abs(rise) / positive(rise > 0 ? s.descentRate : s.ascentRate);
        // Swimming and changing depth happen together, so the slower one sets the time: 60 m at 15
        // m/min take 4 minutes, and a descent of 10 m at 20 m/min within them adds nothing.
        legMin[i] = std::max(swim, vertical);
    }
    const std::vector<std::int64_t> spools = VizuRoute::spoolsAt(vizu);
    const auto spoolsOf = [&spools](std::size_t i) {
        return i < spools.size() ? static_cast<double>(spools[i]) : 0.0;
    };
    const double perSpool = vizu.jumpSet();
    const double z0 = pts[0].depthM;
    // Gas is used before the first metre of line: the descent to the first point at the mean of
    // surface and point pressure, plus the spool work there. A descent of 10 m at 20 m/min, with 1
    // and 2 bar and a rate of 20 L/min, costs 0.5 * 1.5 * 20 = 15 L.
    cumAt[0] = z0 / positive(s.descentRate) * (pressure(0) + pressure(z0)) / 2 * sac +
               spoolsOf(0) * perSpool * sac * pressure(z0);
    for (std::size_t i = 0; i < count; ++i) {
        const double za = pts[i].depthM;
        const double zb = pts[i + 1].depthM;
        cumAt[i + 1] = cumAt[i] + (pressure(za) + pressure(zb)) / 2 * sac * legMin[i];
        // Spool work at a point is charged at that point's depth; the last point gets none.
        if (i + 1 < count) {
            cumAt[i + 1] += spoolsOf(i + 1) * perSpool * sac * pressure(zb);
        }
    }
}

double InProfile::pressure(double depthM) const {
    return input.env.pressureAtDepth(depthM);
}

double InProfile::depth(double distanceM) const {
    return depthOn(pts, distanceM);
}

// Litres breathed from the surface to distance `d`. Exactly at a point, `d` falls into the leg
// ending there, so that point's spool gas is not included yet; it enters just beyond the point.
double InProfile::at(double d) const {
    if (n < 1 || d <= 0) {
        return cumAt[0];
    }
    const double last = pts.back().distanceM;
    const auto nn = static_cast<std::size_t>(n);
    // Past the end the diver is taken to go on at the last depth and at the pace of the last leg.
    if (d > last) {
        return cumAt[nn] + (d - last) * pressure(pts.back().depthM) * sac / positive(lastPace());
    }
    const std::size_t i = legOf(pts, d);
    const double from = pts[i].distanceM;
    const double to = pts[i + 1].distanceM;
    if (to - from < 1e-9) {
        return cumAt[i + 1];
    }
    return cumAt[i] + (pressure(depth(d)) + pressure(pts[i].depthM)) / 2 * sac * legMin[i] *
                          (d - from) / (to - from);
}

// Metres per minute on the last leg, with its factor and depth change included; the plan's swim
// speed steps in when that leg has no length or no time.
double InProfile::lastPace() const {
    if (n >= 1) {
        const auto nn = static_cast<std::size_t>(n);
        const double length = pts[nn].distanceM - pts[nn - 1].distanceM;
        if (legMin[nn - 1] > 1e-9 && length > 0) {
            return length / legMin[nn - 1];
        }
    }
    return vizu.swimSpeedMpm;
}

// The distance at which `litres` have been breathed since `fromM`. The result may lie beyond the
// last point.
double InProfile::reach(double fromM, double litres) const {
    const double start = at(fromM);
    const double last = pts.back().distanceM;
    const double toEnd = at(last) - start;
    if (litres > toEnd) {
        return last + lastPace() * (litres - toEnd) / positive(pressure(pts.back().depthM) * sac);
    }
    double lo = fromM;
    double hi = last;
    // Bisection works because at does not fall with distance, and 80 halvings exhaust the
    // precision of a double. Returning `lo` stays on the near side of a jump caused by spool gas.
    for (int step = 0; step < 80; ++step) {
        const double mid = (lo + hi) / 2;
        if (litres <= at(mid) - start) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return lo;
}

// The pressure at which a stage is dropped. From 200 bar with a reserve of 50, thirds gives 150
// bar, half gives 100 and halfPlus7 gives 107; custom is reckoned like thirds here, and only the
// thirds formula looks at the reserve.
double ruleBar(StageRule rule, double fillBar, double reserveBar) {
    // Taken up to the shown step as the plan's own drop pressure is, so the proposal drops the
    // stage where the plan will.
    const auto exact = [&] {
        switch (rule) {
        case StageRule::thirds:
        case StageRule::custom:
            return fillBar - (fillBar - reserveBar) / 3;
        case StageRule::half:
            return fillBar / 2;
        case StageRule::halfPlus7:
            return fillBar / 2 + 7;
        }
        return fillBar - (fillBar - reserveBar) / 3;
    };
    return Units::wholeUp(exact(), UnitQuantity::pressure);
}

namespace detail {

double switchGas(const InProfile& p, double d) {
    // A switch is charged at least one minute, even if the settings say less.
    return p.input.env.pressureAtDepth(p.depth(d)) * p.sac *
           std::max(p.input.settings.gasSwitchMinutes, 1.0);
}

// Finds how far the allowed gas carries, goes back to a mark or grid step, then applies the zones
// and the limit. `ok` stays false when the stage gets no further than `prev`, except when it is
// stacked at a limit.
StageStep stageStep(const InProfile& p, const VizuPlan& vizu, const std::vector<double>& marks,
                    const StageSize& size, StageRule rule, bool first, double prev,
                    std::optional<double> limit, double share) {
    StageStep out;
    out.limit = limit;
    const double target = vizu.points.back().distanceM;
    const double fill = size.fillBar;
    const double gas = size.volumeL * (fill - ruleBar(rule, fill, vizu.turnReserveBar)) * share;
    double r = 0;
    // The first stage also pays for the way to the start of the line, later ones for a gas switch
    // at the previous drop. What is left after that buys distance.
    if (first) {
        if (gas <= 0) {
            return out;
        }
        r = p.at(0) >= gas ? 0.0 : p.reach(0, gas - p.at(0));
    } else {
        const double sw = switchGas(p, prev);
        if (sw >= gas) {
            return out;
        }
        r = p.reach(prev, gas - sw);
    }
    const double raw = std::min(target, r);
    // Takes the last mark not beyond `raw`, since a farther one would cost more gas than the rule
    // allows. With marks at 0, 120 and 250 m and `raw` at 200 m the drop is 120 m. If no mark lies
    // past `prev`, the distance is rounded down to the grid instead.
    const auto above = std::upper_bound(marks.begin(), marks.end(), raw + 1e-6);
    double c = above == marks.begin() ? 0.0 : *(above - 1);
    if (c <= prev + 1e-9) {
        c = std::max(c, std::floor(raw / dropGridM) * dropGridM);
    }
    std::optional<double> remembered;
    for (const StageZone& zone : vizu.stageZones) {
        switch (zone.kind) {
        case StageZoneKind::noPass:
            // Of several no-pass zones the nearest start wins, and the limit is handed on to the
            // following stages.
            if (zone.fromM + 1e-9 < c) {
                out.limit = out.limit ? std::min(*out.limit, zone.fromM) : zone.fromM;
            }
            break;
        case StageZoneKind::noDrop:
            // Only the inside of a zone is barred; its edges are allowed. In a zone from 100 to
            // 150 m, a drop at 130 m goes back to 100 m and 130 m is kept for the note. Later
            // zones are tested against the moved drop.
            if (zone.fromM + 1e-9 < c && c < zone.toM - 1e-9) {
                remembered = c;
                c = zone.fromM;
            }
            break;
        }
    }
    out.moved = remembered;
    if (out.limit && c > *out.limit + 1e-9) {
        out.moved = remembered ? remembered : std::optional<double>(c);
        c = *out.limit;
    }
    // Behind a limit a later stage may land on the previous drop: with limit and `prev` both at
    // 200 m it is stacked there. Without a limit, and for the first stage, the drop has to make
    // headway.
    if (first || !out.limit) {
        if (!(c > prev + 1e-9)) {
            return out;
        }
    } else if (std::abs(c - prev) <= 1e-9) {
        out.stacked = true;
    } else if (c <= prev + 1e-9) {
        return out;
    }
    out.ok = true;
    out.drop = c;
    return out;
}

} // namespace detail

// Gives no layout as soon as one stage cannot be placed. `usable` is the back gas in litres that
// reach may spend after the last drop.
std::optional<Layout> layout(const InProfile& p, const VizuPlan& vizu,
                             const std::vector<StageSize>& sizes, StageRule rule, double usable,
                             double stageShare) {
    if (vizu.points.empty()) {
        return std::nullopt;
    }
    const double target = vizu.points.back().distanceM;
    Layout out;
    if (sizes.empty()) {
        out.backUsed = p.at(target);
        out.reach = p.at(0) >= usable ? 0.0 : p.reach(0, usable - p.at(0));
        return out;
    }
    const std::vector<double> marks = vizu.markDistances();
    double prev = 0;
    std::optional<double> limit;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const detail::StageStep step =
            detail::stageStep(p, vizu, marks, sizes[i], rule, i == 0, prev, limit, stageShare);
        if (!step.ok) {
            return std::nullopt;
        }
        limit = step.limit;
        // A stacked stage is not breathed and keeps its fill. A later stage pays the gas between
        // the two drops plus one switch: 1000 - 600 + 80 = 480 L take 40 bar from a 12 L cylinder.
        double used = 0;
        if (i == 0) {
            used = p.at(step.drop);
        } else if (!step.stacked) {
            used = p.at(step.drop) - p.at(prev) + detail::switchGas(p, prev);
        }
        out.drops.push_back(step.drop);
        out.moved.push_back(step.moved);
        out.planBars.push_back(sizes[i].fillBar - used / std::max(sizes[i].volumeL, 0.1));
        prev = step.drop;
    }
    // After the last drop the back gas pays for a switch as well, which is why it is added to the
    // use and taken off the reach.
    out.backUsed = p.at(target) - p.at(prev) + detail::switchGas(p, prev);
    out.reach = p.reach(prev, usable - detail::switchGas(p, prev));
    return out;
}

// The test for an empty plan is needed because depthOn reads the last point.
double depthAt(const VizuPlan& vizu, double distanceM) {
    if (vizu.points.empty()) {
        return 0;
    }
    return depthOn(vizu.points, distanceM);
}

// Without `needed` the text names the number tried instead; `cap` is passed to the text only when
// it is above zero.
PlanWarning capNote(std::optional<std::int64_t> needed, std::int64_t cap, std::int64_t tried) {
    if (!needed) {
        return PlanWarning(WarningSeverity::info, cap > 0 ? I18n::text(capBeyondText, tried, cap)
                                                          : I18n::text(capBeyondNoneText, tried));
    }
    return PlanWarning(WarningSeverity::info, cap > 0 ? I18n::text(capNoteText, *needed, cap)
                                                      : I18n::text(capNoneText, *needed));
}

// Stages are counted from one for the reader, so index 0 appears as S1.
PlanWarning movedNote(const Proposal& proposal) {
    return PlanWarning(WarningSeverity::info,
                       I18n::text(VizuText::a12,
                                  std::string("S").append(std::to_string(proposal.index + 1)),
                                  VizuFormat::metres(proposal.distanceM),
                                  VizuFormat::metres(proposal.movedFromM.value_or(0))));
}

} // namespace ostrakel::VizuStageAdvisor
