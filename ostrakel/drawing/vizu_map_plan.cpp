// The plan view of a calculated cave plan (north up, the survey behind the route) and the entry
// that builds both views.
#include "ostrakel/drawing/vizu_map.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuMap {

namespace {

using VizuDraw::Anchor;
using VizuDraw::Style;

// Draws the route and survey legs seen from above, and drives both views. build() applies the
// plan's depths to a copy of the input, hands that copy to section(), picks a horizontal path and
// hands both to plan(). There the path is trimmed to the route's length, fitted together with the
// survey into one scale, and drawn through the transform T, with at() turning route distances into
// coordinates. A Segment holds the two ends of a survey leg relative to the entrance, before
// scaling. Label boxes are claimed in drawing order, so the order of the layers decides which text
// gets the nearer slot.
struct Segment {
    double x1, y1, x2, y2;
};

// Among stations with the same id the first one counts. An unknown id gives null, which
// surveySegments() tests before reading the leg's end.
const VizuStation* firstStation(const VizuProfile& profile, const std::string& id) {
    const auto it = std::find_if(profile.stations.begin(), profile.stations.end(),
                                 [&](const VizuStation& s) { return s.id == id; });
    return it == profile.stations.end() ? nullptr : &*it;
}

// Shifts the legs so that the nav entrance is the origin, the frame the route path must share for
// the two to line up. With the entrance at (100, 50), a station at (130, 90) becomes (30, 40).
// Without a plan view, nav data or entrance coordinates the list is empty and the route is drawn
// alone.
std::vector<Segment> surveySegments(const VizuPlan& cave, const VizuProfile* profile) {
    std::vector<Segment> out;
    if (!profile || !VizuProfiles::hasPlanView(*profile) || !cave.nav) {
        return out;
    }
    const VizuStation* e = profile->station(cave.nav->entranceId);
    if (!e || !e->x || !e->y) {
        return out;
    }
    for (const VizuLeg& leg : profile->legs) {
        const VizuStation* a = firstStation(*profile, leg.from);
        const VizuStation* b = firstStation(*profile, leg.to);
        // A leg lacking a station or a coordinate at either end is dropped; the others still show.
        if (a && b && a->x && a->y && b->x && b->y) {
            out.push_back({*a->x - *e->x, *a->y - *e->y, *b->x - *e->x, *b->y - *e->y});
        }
    }
    return out;
}

} // namespace

// Expects ascending distances, as it takes the first segment whose far end reaches d. Between
// points at 0 and 50 m, d = 20 gives t = 0.4. Distances outside the path stick to its first or
// last point, and an empty path gives the origin.
std::pair<double, double> at(const std::vector<VizuNavXY>& path, double d) {
    if (path.empty()) {
        return {0, 0};
    }
    if (d <= path.front().distanceM) {
        return {path.front().x, path.front().y};
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        const VizuNavXY& b = path[i];
        if (d <= b.distanceM + 1e-9) {
            const VizuNavXY& a = path[i - 1];
            // A segment without length would divide by zero, so t becomes 1 and the far point is
            // used.
            const double t =
                b.distanceM > a.distanceM ? (d - a.distanceM) / (b.distanceM - a.distanceM) : 1;
            return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
    }
    return {path.back().x, path.back().y};
}

std::optional<std::pair<VizuDraw::Drawing, VizuHit::Geo>>
plan(const PlanInput& input, const Vizu::VizuResult& result, const std::vector<VizuNavXY>& path,
     const VizuProfile* profile, const VizuTrack* track, std::optional<double> atMin, bool tall,
     bool hideStages) {
    if (!input.vizu || input.vizu->points.empty() || path.empty()) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const auto& points = cave.points;
    const double lastM = points.back().distanceM;

    std::vector<VizuNavXY> P;
    for (const VizuNavXY& v : path) {
        if (v.distanceM <= lastM + 1e-6) {
            P.push_back(v);
        }
    }
    // If the filter cut the path short of the route's end, a point is interpolated at lastM; a
    // path shorter than the route repeats its last position there. Either way P is not empty from
    // here on, which P.front() below relies on.
    if (P.empty() || P.back().distanceM < lastM - 1e-6) {
        const auto [ex, ey] = at(path, lastM);
        P.push_back({lastM, ex, ey, 0});
    }
    const std::vector<Segment> segments = surveySegments(cave, profile);

    double minX = P.front().x;
    double maxX = minX;
    double minY = P.front().y;
    double maxY = minY;
    const auto widen = [&](double px, double py) {
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    };
    for (const VizuNavXY& v : P) {
        widen(v.x, v.y);
    }
    for (const Segment& s : segments) {
        widen(s.x1, s.y1);
        widen(s.x2, s.y2);
    }
    // The 10 m minimum keeps the scale finite when the line has no extent along an axis. The width
    // of 880 leaves 60 on either side of the page. A cave 200 m by 100 m gets the smaller of 4.4
    // and 14, and H becomes 100 * 4.4 + 120 = 560.
    const double SX = std::max(10.0, maxX - minX);
    const double SY = std::max(10.0, maxY - minY);
    const double S = std::min(880 / SX, 1400 / SY);
    const double H = std::max(tall ? tallH : 360.0, SY * S + 120);
    const double CX = (880 - SX * S) / 2;
    const double CY = (H - 120 - SY * S) / 2;
    const auto T = [&](double px, double py) {
        // Survey y grows upward and page y downward, hence the minus. CX and CY centre the picture
        // in whatever room the scale leaves over.
        return std::pair{60 + CX + (px - minX) * S, H - 60 - CY - (py - minY) * S};
    };
    const auto onRoute = [&](double d) {
        const auto [px, py] = at(P, d);
        return T(px, py);
    };

    std::vector<VizuDraw::Item> items;
    Labels labels;
    for (const Segment& s : segments) {
        const auto [ax, ay] = T(s.x1, s.y1);
        const auto [bx, by] = T(s.x2, s.y2);
        items.push_back(VizuDraw::line(ax, ay, bx, by, Style::muted, 1.5, false));
    }
    std::vector<double> route;
    std::vector<double> distances;
    for (const VizuNavXY& v : P) {
        const auto [tx, ty] = T(v.x, v.y);
        route.push_back(tx);
        route.push_back(ty);
        distances.push_back(v.distanceM);
    }
    items.push_back(VizuDraw::poly(route, Style::route, 4, false));
    // Runs before the point names are placed, so its label claims a box first and the names move
    // around it.
    trackLayers(track, atMin, lastM, distances, onRoute, items, labels, 26);

    const std::size_t n = points.size();
    const bool through = cave.through();
    // The same mapping as T, written as scale and offset for each axis. A change to T has to be
    // made here too, or the returned geometry no longer fits the picture.
    VizuHit::Geo geo{{S, 60 + CX - minX * S, -S, H - 60 - CY + minY * S}, {}};
    for (std::size_t i = 0; i < n; ++i) {
        const auto [cx, cy] = onRoute(points[i].distanceM);
        const bool end = i == 0 || i + 1 == n;
        Style style = Style::route;
        if (i == 0) {
            style = Style::entry;
        } else if (i + 1 == n) {
            // A through trip comes out at its far end, so that end is styled as an entry and not
            // as a turn.
            style = through ? Style::entry : Style::turn;
        }
        items.push_back(VizuDraw::circle(cx, cy, end ? 7 : 4.5, style));
        const std::string label = cave.pointName(static_cast<std::ptrdiff_t>(i));
        std::vector<double> slots;
        for (int k = 0; k < 7; ++k) {
            slots.push_back(cy + 28.6 * k);
        }
        const LabelSpot spot = place(labels, label, cx, 26, 13, slots);
        items.push_back(
            VizuDraw::text(spot.x, spot.baseline, label, 26, Style::ink, end, spot.anchor));
        geo.points.push_back({static_cast<std::int64_t>(i), cx, cy});
    }

    for (const Mark& mark : marks(input, result, track, atMin, hideStages)) {
        const auto [mx, my] = onRoute(std::min(lastM, mark.distanceM));
        items.push_back(VizuDraw::circle(mx, my, 6, mark.style));
        if (!mark.label.empty()) {
            std::vector<double> slots;
            for (int k = 0; k < 7; ++k) {
                // Starts just under the point: the first box begins at my + 36.4 - 1.4 * 23.4 = my
                // + 3.64, while a point name in its first slot ends at my - 3.9. A mark on a point
                // can so sit right below the name.
                slots.push_back(my + 36.4 + 28.6 * k);
            }
            const LabelSpot spot = place(labels, mark.label, mx, 23.4, 11.7, slots);
            items.push_back(VizuDraw::text(spot.x, spot.baseline, mark.label, 23.4, mark.style,
                                           false, spot.anchor));
        }
    }

    // A round length in the screen's unit: a round metric bar reads 656 ft on an imperial screen.
    const double L = Units::metricFromDisplay(
        VizuDraw::niceStep(Units::display(SX, UnitQuantity::depth), 4), UnitQuantity::depth);
    // L is in metres and S turns it into page units: 50 m at a scale of 4.4 makes a bar of 220.
    items.push_back(VizuDraw::line(60, H - 24, 60 + L * S, H - 24, Style::ink, 2, false));
    items.push_back(
        VizuDraw::text(60, H - 30, VizuFormat::metres(L), 23.4, Style::ink, false, Anchor::start));
    items.push_back(VizuDraw::line(970, 54, 970, 18, Style::ink, 2, false));
    items.push_back(VizuDraw::text(970, 14, I18n::text(VizuMaxText::mapNorth), 26, Style::ink, true,
                                   Anchor::middle));

    return std::pair{VizuDraw::Drawing{1000, VizuDraw::r2(H), std::move(items),
                                       I18n::text(VizuMaxText::mapPlan)},
                     std::move(geo)};
}

Views build(const PlanInput& input, const Vizu::VizuResult& result, const VizuProfile* profile,
            const VizuTrack* track, std::optional<double> atMin, bool tall, bool hideStages) {
    // Both views need a point to draw; a line without points has no views.
    if (!input.vizu || result.error || input.vizu->points.empty()) {
        return {};
    }
    // The applied depths must reach both views and marks(), while the caller's input stays as it
    // was.
    PlanInput copy = input;
    VizuPlan applied = VizuDepths::appliedVizu(*copy.vizu);
    if (!(applied == *copy.vizu)) {
        copy.vizu = std::move(applied);
    }
    Views views;
    if (auto s = section(copy, result, track, atMin, tall, hideStages)) {
        views.section = std::move(s->first);
        views.sectionGeo = std::move(s->second);
    }
    std::vector<VizuNavXY> path;
    // The VizuFree path is preferred as soon as it holds a point; the nav path is only the
    // fallback.
    auto drawn = VizuFree::path(*copy.vizu);
    if (drawn && !drawn->empty()) {
        path = std::move(*drawn);
    } else if (copy.vizu->nav) {
        path = copy.vizu->nav->path;
    }
    // A single position makes no line, so at least two are needed; otherwise the reason is given
    // as text in noPlan and the section stands alone.
    if (path.size() > 1) {
        if (auto p = plan(copy, result, path, profile, track, atMin, tall, hideStages)) {
            views.plan = std::move(p->first);
            views.planGeo = std::move(p->second);
        }
    } else {
        views.noPlan = I18n::text(VizuMaxText::mapNoXy);
    }
    views.legend = legend(result);
    return views;
}

} // namespace ostrakel::VizuMap
