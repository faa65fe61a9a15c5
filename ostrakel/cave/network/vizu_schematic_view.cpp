// A schematic ready to draw: extent, passages, marks with depths, stage stops, the turn, texts.
#include "ostrakel/cave/network/vizu_schematic_view.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuSchematics {

namespace {

// Turns a schematic, with or without a route on it, into a flat View of lines, marks, texts and
// bounds. The view function first settles whether the atlas route still belongs to the chosen
// schematic route, then works out one drawn line per section, and hands both to stops and
// turnMark. Those two place a distance the same way: fractionIn sets it against the running totals
// of section lengths, and the resulting share is walked along that section's line. Whatever cannot
// be placed is left out, and the rest is still drawn.
constexpr double slack = 1e-6;

/// Where a distance falls within section `k`: its fraction of the section's length.
std::optional<double> fractionIn(const std::vector<std::optional<double>>& cumulative,
                                 std::size_t k, double distance) {
    if (k >= cumulative.size() || !cumulative[k]) {
        return std::nullopt;
    }
    const double end = *cumulative[k];
    double start = 0;
    if (k > 0) {
        if (!cumulative[k - 1]) {
            return std::nullopt;
        }
        start = *cumulative[k - 1];
    }
    // A section without positive length would divide by zero below, so its end is taken instead.
    if (!(end > start)) {
        return 1.0;
    }
    const double f = (distance - start) / (end - start);
    // Clamped to 0..1, so a distance slightly outside the section still lands on its line. A
    // result that is not a number fails the comparison and becomes 0.
    return f > 0 ? std::min(f, 1.0) : 0.0;
}

// Compares only the number of sections. That is what lets callers use one section index for both
// routes; it does not show that the sections are the same passages.
bool matchesSections(const VizuSchematic::Route* route, const VizuAtlasRoute* atlasRoute) {
    return route != nullptr && atlasRoute != nullptr &&
           atlasRoute->sections.size() == route->sections.size();
}

} // namespace

std::vector<Stop> stops(const VizuSchematic::Route* route, const std::vector<SectionLine>* lines,
                        const VizuAtlasRoute* atlasRoute, const PlanInput* plan) {
    // Needs the plan, the drawn lines and two routes of equal section count; without any one of
    // them there are no stops at all.
    if (plan == nullptr || !plan->vizu || lines == nullptr || lines->empty() ||
        !matchesSections(route, atlasRoute)) {
        return {};
    }
    const VizuPlan& cave = *plan->vizu;
    const auto cumulative = VizuAtlasRoutes::cumulative(*atlasRoute);
    const auto cylinders = VizuRoute::stageCylinders(*plan, cave);
    std::vector<Stop> result;
    for (std::size_t i = 0; i < cave.stages.size(); ++i) {
        const auto& stage = cave.stages[i];
        // A stage without a drop point, or whose cylinder entry is missing or -1, has nothing to
        // mark.
        if (!stage.dropPointId || i >= cylinders.size() || cylinders[i] == -1) {
            continue;
        }
        const std::string wanted = lowerCased(*stage.dropPointId);
        // Takes the first point whose id matches without regard to letter case; a stage naming no
        // existing point is skipped.
        const auto point = std::find_if(cave.points.begin(), cave.points.end(), [&](const auto& p) {
            return p.id == *stage.dropPointId || lowerCased(p.id) == wanted;
        });
        if (point == cave.points.end()) {
            continue;
        }
        // The label comes from the first stage on the same cylinder, so stages sharing one carry
        // the same name. With cylinders 2, 0, 2 the third stage is labelled as stage index 0. The
        // search cannot fail, since entry i itself matches.
        const auto first = std::find(cylinders.begin(), cylinders.end(), cylinders[i]);
        const std::string name =
            Vizu::stageLabel(*plan, cave, static_cast<std::int64_t>(first - cylinders.begin()));
        const double d = point->distanceM;
        // The plan's first point counts as the start whatever its distance, and so does any other
        // point at practically zero. Such a stage sits on the first vertex of the first section,
        // with its depth in the label only when that is a finite number.
        if (point == cave.points.begin() || d <= 1e-9) {
            if (lines->front().empty()) {
                continue;
            }
            const auto& at = lines->front().front();
            const auto& depth = stage.externalCacheDepthM;
            result.push_back(Stop{.x = at.x,
                                  .y = at.y,
                                  .label = depth && std::isfinite(*depth)
                                               ? VizuAtlasRoutes::text("SCHEMA_DEPOSIT_AT", name,
                                                                       VizuFormat::metres(*depth))
                                               : VizuAtlasRoutes::text("SCHEMA_DEPOSIT", name),
                                  .deposit = true});
            continue;
        }
        // Picks the first section whose known end reaches the distance. With totals 100 and 250, a
        // drop at 100 belongs to section 0 at fraction 1, not to the start of section 1. The slack
        // keeps 100.0000005 there too, and fractionIn clamps it to 1. Unknown totals are passed
        // over.
        const auto k = std::find_if(cumulative.begin(), cumulative.end(),
                                    [&](const auto& c) { return c && *c >= d - slack; });
        // The drop lies past the last known total, so there is no place on the drawing for it.
        if (k == cumulative.end()) {
            continue;
        }
        const auto section = static_cast<std::size_t>(k - cumulative.begin());
        // Empty when the total before this section is unknown, as can happen after the search
        // passed over a gap; the stop is then left out.
        const auto fraction = fractionIn(cumulative, section, d);
        if (!fraction) {
            continue;
        }
        const Point at = along((*lines)[section], *fraction);
        result.push_back(
            Stop{.x = at.x,
                 .y = at.y,
                 .label = VizuAtlasRoutes::text("SCHEMA_DROP", name, VizuFormat::metres(d)),
                 .deposit = false});
    }
    return result;
}

std::optional<Turn> turnMark(const VizuSchematic::Route* route,
                             const std::vector<SectionLine>* lines,
                             const VizuAtlasRoute* atlasRoute,
                             const VizuAtlasRoutes::Summary* summary) {
    // A turn is drawn only from a summary without an error that has both times and a limiting
    // entry.
    if (summary == nullptr || !summary->limiting || lines == nullptr ||
        !matchesSections(route, atlasRoute) || summary->error || !summary->times) {
        return std::nullopt;
    }
    const double d = summary->limiting->distanceM;
    const std::int64_t s = summary->limiting->section;
    // A negative section means the turn lies beyond the route, so the mark goes to the very last
    // drawn vertex while the text still gives the true distance.
    if (s < 0) {
        if (lines->empty() || lines->back().empty()) {
            return std::nullopt;
        }
        const auto& at = lines->back().back();
        return Turn{.x = at.x,
                    .y = at.y,
                    .text = VizuAtlasRoutes::text("SCHEMA_TURN_BEYOND", VizuFormat::metres(d)),
                    .section = -1};
    }
    const auto cumulative = VizuAtlasRoutes::cumulative(*atlasRoute);
    const auto section = static_cast<std::size_t>(s);
    // The summary already names the section, so unlike in stops there is no search through the
    // totals.
    const auto fraction = fractionIn(cumulative, section, d);
    if (!fraction || section >= lines->size()) {
        return std::nullopt;
    }
    const Point at = along((*lines)[section], *fraction);
    return Turn{.x = at.x,
                .y = at.y,
                .text = VizuAtlasRoutes::text("SCHEMA_TURN", VizuFormat::metres(d)),
                .section = s};
}

View view(const VizuSchematic& schematic, std::optional<std::string_view> routeId,
          const VizuAtlasRoute* atlasRoute, const VizuAtlasRoutes::Summary* summary,
          const PlanInput* plan) {
    // A missing atlas route is not unbound: the schematic route is then still highlighted, only
    // without depths, stops or turn. An atlas route that fails the check drops both routes, so no
    // passage is highlighted and the note is set at the end.
    const bool unbound = atlasRoute != nullptr && !bound(schematic, routeId, atlasRoute);
    const VizuAtlasRoute* working = unbound ? nullptr : atlasRoute;

    const VizuSchematic::Route* route = nullptr;
    std::optional<std::vector<SectionLine>> lines;
    // Both sets hold views into strings owned by the schematic, which outlives them within this
    // call.
    std::unordered_set<std::string_view> routeEdges;
    std::unordered_set<std::string_view> routeNodes;
    if (!unbound && routeId) {
        for (const auto& r : schematic.routes) {
            if (r.id == *routeId) {
                route = &r;
                break;
            }
        }
        if (route != nullptr) {
            lines = sectionPaths(schematic, *route);
        }
        // If no section lines came back, the sets stay empty and the route is not highlighted,
        // although it was found.
        if (lines) {
            routeNodes.insert(route->start);
            for (const auto& section : route->sections) {
                routeEdges.insert(section.edges.begin(), section.edges.end());
                routeNodes.insert(section.to);
            }
        }
    }

    View v;
    for (const auto& edge : schematic.edges) {
        v.lines.push_back(Line{.points = edge.points,
                               .onRoute = routeEdges.contains(edge.id),
                               .confidence = edge.confidence,
                               .sourceVisible = edge.sourceVisible,
                               .label = edge.label});
    }
    // Keyed by node id, so a node reached more than once keeps the depth written last. On a route
    // that returns to its start, the last section's depth replaces the entry depth.
    std::unordered_map<std::string_view, std::string> depths;
    if (lines && matchesSections(route, working)) {
        depths[route->start] =
            VizuAtlasRoutes::valueText(working->entryDepthM, working->entryDepthOrigin);
        for (std::size_t i = 0; i < route->sections.size(); ++i) {
            const auto& s = working->sections[i];
            depths[route->sections[i].to] = VizuAtlasRoutes::valueText(s.depthM, s.depthOrigin);
        }
    }
    for (const auto& node : schematic.nodes) {
        const auto depth = depths.find(node.id);
        v.marks.push_back(
            Mark{.x = node.x,
                 .y = node.y,
                 .label = nodeLabel(node),
                 .depth = depth == depths.end() ? std::nullopt : std::optional(depth->second),
                 .onRoute = routeNodes.contains(node.id),
                 .waypoint = node.waypoint});
    }
    const auto* drawn = lines ? &*lines : nullptr;
    v.stops = stops(route, drawn, working, plan);

    bool any = false;
    // The first point sets all four bounds outright. Otherwise the View's default 0 to 1 box would
    // be drawn in: nodes at x 50 and 80 must give minX 50, not 0.
    const auto take = [&](double x, double y) {
        v.minX = any ? std::min(v.minX, x) : x;
        v.minY = any ? std::min(v.minY, y) : y;
        v.maxX = any ? std::max(v.maxX, x) : x;
        v.maxY = any ? std::max(v.maxY, y) : y;
        any = true;
    };
    for (const auto& node : schematic.nodes) {
        take(node.x, node.y);
    }
    for (const auto& edge : schematic.edges) {
        for (const auto& vertex : edge.points) {
            // A vertex with fewer than two coordinates has no position and does not count towards
            // the extent.
            if (vertex.size() >= 2) {
                take(vertex[0], vertex[1]);
            }
        }
    }
    for (const auto& area : schematic.areas) {
        for (const auto& vertex : area.polygon) {
            if (vertex.size() >= 2) {
                take(vertex[0], vertex[1]);
            }
        }
    }
    // With no usable point the extent falls back to a unit square.
    if (!any) {
        v.minX = v.minY = 0;
        v.maxX = v.maxY = 1;
    }

    v.title = schematic.title.empty() ? VizuAtlasRoutes::text("SCHEMA_HEAD") : schematic.title;
    for (const char* key : {"SCHEMA_LEGEND_ROUTE", "SCHEMA_LEGEND_SOLID", "SCHEMA_LEGEND_DASHED",
                            "SCHEMA_LEGEND_DEPTHS"}) {
        v.legend.push_back(VizuAtlasRoutes::text(key));
    }
    // Explained only when at least one stop was actually placed, so this must come after v.stops
    // is filled.
    if (!v.stops.empty()) {
        v.legend.push_back(VizuAtlasRoutes::text("SCHEMA_LEGEND_STOPS"));
    }
    v.legend.push_back(VizuAtlasRoutes::text("SCHEMA_NOT_SCALE"));
    v.turn = turnMark(route, drawn, working, summary);
    if (summary != nullptr && summary->valuesDemo >= 1) {
        v.banner = VizuAtlasRoutes::text("DEMO_BANNER", summary->valuesDemo);
    }
    v.source =
        VizuAtlasRoutes::text("SCHEMA_SOURCE", trimDots(schematic.source.attribution),
                              trimDots(schematic.source.date), trimDots(schematic.source.rights));
    if (unbound) {
        v.unbound = VizuAtlasRoutes::text("SCHEMA_UNBOUND");
    }
    v.areas = schematic.areas;
    return v;
}

} // namespace ostrakel::VizuSchematics
