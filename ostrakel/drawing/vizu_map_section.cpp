// The section view of a calculated cave plan: depth against distance along the route.
#include "ostrakel/drawing/vizu_map.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuMap {

namespace {

using VizuDraw::Anchor;
using VizuDraw::Style;

// Draws the route's depth profile on a page 1000 units wide and 440 high, or 960 when tall.
// section() gives distance and depth a scale each and sends positions through its lambdas x and y.
// Grid, route line, time-track layers, scooter and current hints, stops, named points and marks
// are appended in that order. One Labels object carries the occupied boxes from step to step, so
// text placed later gives way. Positions are reckoned in metres; only the grid steps and the texts
// follow the unit on screen.
constexpr double feetPerMetre = 3.280839895013123;
// Grid lines per axis stay few; the cap only guards against a step that does not advance.
constexpr int maxGridLines = 1000;

// Expects a value already in the screen's unit; it only adds the unit label.
std::string axisLabel(double v) {
    std::string out = VizuFormat::group(v);
    out += ' ';
    out += Units::label(UnitQuantity::depth);
    return out;
}

// The size 18.7 equals the 22 * 0.85 in section()'s width estimate. Change both together, or the
// test at the right edge misjudges the labels.
VizuDraw::Item axisText(double x, double baseline, std::string_view text, Anchor anchor) {
    VizuDraw::Item item = VizuDraw::text(x, baseline, text, 18.7, Style::muted, false, anchor);
    item.pinned = true;
    return item;
}

} // namespace

std::optional<std::pair<VizuDraw::Drawing, VizuHit::Geo>>
section(const PlanInput& input, const Vizu::VizuResult& result, const VizuTrack* track,
        std::optional<double> atMin, bool tall, bool hideStages) {
    if (!input.vizu || input.vizu->points.empty()) {
        return std::nullopt;
    }
    const VizuPlan& cave = *input.vizu;
    const auto& points = cave.points;
    const std::size_t n = points.size();
    const double H = tall ? 960 : 440;
    const double PH = H - 80;
    const double lastM = points.back().distanceM;
    // At least 1 m, so that x does not divide by zero for a route that has no length.
    const double XE = std::max(1.0, lastM);
    // The 5 m floor keeps y from dividing by zero on a flat route at the surface. Depths that are
    // not finite are left out, as an infinite one would ruin the scale.
    double deepest = 5;
    for (const auto& p : points) {
        if (std::isfinite(p.depthM)) {
            deepest = std::max(deepest, p.depthM);
        }
    }
    // Leaves a tenth of room below the deepest point. At 30 m ZE is 33, and on the 440 page the
    // point lies at 30 / 33 * 360 + 30 = 357.3, above the plot's lower edge at 390.
    const double ZE = deepest * 1.1;
    const auto x = [&](double d) { return d / XE * 900 + 70; };
    const auto y = [&](double z) { return z / ZE * PH + 30; };
    const bool imperial = Units::system() == UnitSystem::imperial;
    // Grid steps are round in the shown unit and go back to metres before x or y sees them: a line
    // at 100 ft is placed at 30.48 m.
    const auto display = [&](double m) { return imperial ? m * feetPerMetre : m; };
    const auto metres = [&](double v) { return imperial ? v * 0.3048 : v; };

    std::vector<VizuDraw::Item> items;
    Labels labels;

    const double zeShown = display(ZE);
    const double zStep = VizuDraw::niceStep(zeShown, 4);
    for (int k = 0; k < maxGridLines; ++k) {
        const double v = k * zStep;
        // The tolerance keeps a last line that falls right on the edge, and the negated test also
        // ends the loop on NaN.
        if (!(v <= zeShown + 1e-9)) {
            break;
        }
        const double yv = y(metres(v));
        items.push_back(VizuDraw::line(70, yv, 970, yv, Style::grid, 1, false));
        items.push_back(axisText(62, yv + 7.7, axisLabel(v), Anchor::end));
    }
    const double xeShown = display(XE);
    const double xStep = VizuDraw::niceStep(xeShown, 5);
    for (int k = 0; k < maxGridLines; ++k) {
        const double v = k * xStep;
        if (!(v <= xeShown + 1e-9)) {
            break;
        }
        const double xv = x(metres(v));
        items.push_back(VizuDraw::line(xv, 30, xv, H - 50, Style::grid, 1, false));
        const std::string label = axisLabel(v);
        // Half the label's width, estimated from its length. Five characters give 28.05, so
        // centred at 970 the text would reach 998.05; that is past 996, and it is set to end there
        // instead.
        const double half = static_cast<double>(detail::utf16Length(label)) * 22 * 0.85 * 0.6 * 0.5;
        const bool atEdge = xv + half > 996;
        items.push_back(axisText(atEdge ? 996 : xv, H - 50 + 28.6, label,
                                 atEdge ? Anchor::end : Anchor::middle));
    }

    std::vector<double> profile;
    std::vector<double> distances;
    for (const auto& p : points) {
        profile.push_back(x(p.distanceM));
        profile.push_back(y(p.depthM));
        distances.push_back(p.distanceM);
    }
    items.push_back(VizuDraw::poly(profile, Style::route, 4, false));

    // The bends passed in are the profile's own points, so the red stretch follows the depth line;
    // depthAt() supplies the depth at its ends.
    trackLayers(
        track, atMin, lastM, distances,
        [&](double d) {
            return std::pair{x(d), y(VizuEdit::depthAt(cave, d))};
        },
        items, labels, 22);

    // Leg k joins points k - 1 and k, hence the start at 1. A single point has no legs.
    for (std::size_t leg = 1; leg < n; ++leg) {
        const VizuPoint& a = points[leg - 1];
        const VizuPoint& b = points[leg];
        if (VizuRoute::onDpv(cave, static_cast<std::int64_t>(leg))) {
            items.push_back(VizuDraw::line(x(a.distanceM), y(a.depthM) - 7, x(b.distanceM),
                                           y(b.depthM) - 7, Style::dpv, 2, true));
        }
        std::string current;
        // Only one direction is shown, and the inward factor wins if both exceed 1. The threshold
        // a hair above 1 keeps rounding noise from appearing as a current.
        if (b.inFactor > 1.000000001) {
            current = "\u2190\u00d7";
            current += VizuFormat::factor(b.inFactor);
        } else if (b.outFactor > 1.000000001) {
            current = "\u00d7";
            current += VizuFormat::factor(b.outFactor);
            current += "\u2192";
        }
        if (!current.empty()) {
            items.push_back(VizuDraw::text(x((a.distanceM + b.distanceM) / 2),
                                           y((a.depthM + b.depthM) / 2) - 14, current, 18.7,
                                           Style::muted, false, Anchor::middle));
        }
    }

    const bool through = cave.through();
    for (const auto& step : result.plan.steps) {
        if (!step.inVizu || step.kind != StepKind::stop || !step.vizuLeg) {
            continue;
        }
        // Out and back, the stops drawn are those with a negative leg number: -3 becomes leg 3,
        // travelled from point 3 to point 2. Numbers of the other sign end at or below zero and
        // are skipped, as are legs past the last point.
        const std::int64_t leg = through ? *step.vizuLeg : -*step.vizuLeg;
        if (leg <= 0 || leg >= static_cast<std::int64_t>(n)) {
            continue;
        }
        const auto k = static_cast<std::size_t>(leg);
        // Out and back, the stops of the way out run from point leg back to point leg - 1.
        const VizuPoint& a = points[through ? k - 1 : k];
        const VizuPoint& b = points[through ? k : k - 1];
        const double z = step.endDepth;
        double t = 0;
        // The place on the leg follows from the depth: between 20 m and 10 m, a stop at 15 m gives
        // t = 0.5. On a level leg t stays 0 and the stop sits at the start of the leg in the
        // direction of travel. The clamp holds a stop outside the leg's depths at its nearer end.
        if (std::fabs(b.depthM - a.depthM) > 1e-9) {
            t = std::clamp((z - a.depthM) / (b.depthM - a.depthM), 0.0, 1.0);
        }
        const double sx = x(a.distanceM + (b.distanceM - a.distanceM) * t);
        const double sy = y(z);
        items.push_back(VizuDraw::rect(sx - 5, sy - 5, 10, 10, Style::stop, 2));
        // The box is one unit larger than the square on each side, and names and marks placed
        // later try to avoid it.
        labels.rects.push_back({sx - 6, sy - 6, sx + 6, sy + 6});
    }

    // Scale and offset of x and y above; these have to change together.
    VizuHit::Geo geo{{900 / XE, 70, PH / ZE, 30}, {}};
    for (std::size_t i = 0; i < n; ++i) {
        const VizuPoint& p = points[i];
        const double cx = x(p.distanceM);
        const double cy = y(p.depthM);
        const bool end = i == 0 || i + 1 == n;
        Style style = Style::route;
        if (i == 0) {
            style = Style::entry;
        } else if (i + 1 == n) {
            style = through ? Style::entry : Style::turn;
        } else if (p.kind == VizuPointKind::restriction || p.kind == VizuPointKind::sump) {
            // Reached only between the ends, so a sump or restriction at the first or last point
            // keeps the end's style.
            style = Style::danger;
        }
        items.push_back(VizuDraw::circle(cx, cy, end ? 7 : 4.5, style));
        std::string label = cave.pointName(static_cast<std::ptrdiff_t>(i));
        if (i == 0) {
            label += " \u00b7 ";
            label += VizuFormat::metres(p.depthM);
        }
        // First choice is below the point, with the box starting at cy + 5.28, then above it,
        // ending at cy - 13.97, and then further down.
        std::vector<double> slots{cy + 33, cy - 11};
        for (int k = 0; k < 7; ++k) {
            slots.push_back(cy + 33 + 23.1 * k);
        }
        const LabelSpot spot = place(labels, label, cx, 19.8, 9.9, slots);
        items.push_back(
            VizuDraw::text(spot.x, spot.baseline, label, 19.8, Style::ink, end, spot.anchor));
        geo.points.push_back({static_cast<std::int64_t>(i), cx, cy});
    }

    // Mark labels start at the top of the plot, whatever the depth, so one list serves all marks.
    // The first box spans 24.3 to 49.0 and the second begins at 47.4, so two marks at the same
    // distance take slots 52 and 98.2 if nothing else is in the way.
    std::vector<double> markSlots;
    for (int k = 0; k < 7; ++k) {
        markSlots.push_back(52 + 23.1 * k);
    }
    for (const Mark& mark : marks(input, result, track, atMin, hideStages)) {
        const double d = std::min(XE, mark.distanceM);
        // A stage cached at the entry brings its own depth; other marks sit on the route line.
        const double depth = mark.depthM ? *mark.depthM : VizuEdit::depthAt(cave, d);
        const double xm = x(d);
        items.push_back(VizuDraw::line(xm, 30, xm, H - 50, mark.style, 1.5, true));
        items.push_back(VizuDraw::circle(xm, y(depth), 6, mark.style));
        if (!mark.label.empty()) {
            const LabelSpot spot = place(labels, mark.label, xm, 19.8, 9.9, markSlots);
            items.push_back(VizuDraw::text(spot.x, spot.baseline, mark.label, 19.8, mark.style,
                                           false, spot.anchor));
        }
    }

    return std::pair{VizuDraw::Drawing{1000, H, std::move(items), I18n::text(VizuText::section)},
                     std::move(geo)};
}

} // namespace ostrakel::VizuMap
