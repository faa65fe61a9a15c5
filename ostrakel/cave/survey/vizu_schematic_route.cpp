// A schematic route as atlas route sections, the binding between the two, and drawn lines.
#include "ostrakel/cave/survey/vizu_schematic_route.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"
#include "ostrakel/util/uuid.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ostrakel::VizuSchematics {

namespace {

// Turns a route drawn on a cave schematic into the sections of an atlas route, and into polylines
// for drawing. sections() and sectionPaths() ask problems() about the route first and give nothing
// if it reports one, because their later look-ups by id throw on an unknown id. applyRoute() puts
// the made sections into a copy of an atlas route and records their ids in a reference; bound()
// later compares that reference with both routes. along() finds a point on one of the drawn lines.
std::string upperCased(std::string_view text) {
    auto u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    // The root locale keeps the result independent of the user's language: Turkish rules would
    // give "i" a dotted capital, and the text key that sections() builds from it would change.
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

// The keys view the records' own ids and the values point into the vector, so the map is valid
// only while that vector lives unchanged.
template <class T>
std::unordered_map<std::string_view, const T*> byId(const std::vector<T>& records) {
    std::unordered_map<std::string_view, const T*> map;
    for (const auto& r : records) {
        // try_emplace keeps the first record when two share an id.
        map.try_emplace(r.id, &r);
    }
    return map;
}

// The pointer leads into schematic.routes and is null when no route has the id.
const VizuSchematic::Route* routeOf(const VizuSchematic& schematic, std::string_view routeId) {
    const auto found = std::find_if(schematic.routes.begin(), schematic.routes.end(),
                                    [&](const auto& r) { return r.id == routeId; });
    return found == schematic.routes.end() ? nullptr : &*found;
}

// Lowered copies are made only when the bytes differ.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a == b || lowerCased(a) == lowerCased(b);
}

} // namespace

SectionIds freshIds() {
    // The position is ignored and each call draws a new id, so converting the same route twice
    // gives sections that don't match an earlier reference.
    return [](std::int64_t) { return randomUuid(UuidCase::lower); };
}

std::optional<std::vector<SectionLine>> sectionPaths(const VizuSchematic& schematic,
                                                     const VizuSchematic::Route& route) {
    if (!problems(schematic, route.id).empty()) {
        return std::nullopt;
    }
    const auto edges = byId(schematic.edges);
    // The node reached so far carries over from one section to the next; resetting it per section
    // would turn edges the wrong way.
    std::string current = route.start;
    std::vector<SectionLine> lines;
    for (const auto& section : route.sections) {
        SectionLine line;
        for (const auto& edgeId : section.edges) {
            const auto& edge = *edges.at(edgeId);
            SectionLine points;
            for (const auto& vertex : edge.points) {
                if (vertex.size() >= 2) {
                    points.push_back(Point{vertex[0], vertex[1]});
                }
            }
            // An edge that doesn't start at the current node is taken as entered from its far end.
            // Standing at B with an edge from A to B, the points are reversed and the walk goes on
            // from A.
            const bool forward = edge.from == current;
            if (!forward) {
                std::reverse(points.begin(), points.end());
            }
            current = forward ? edge.to : edge.from;
            // The shared point is dropped only if it is exactly equal: (0,0),(5,0) followed by
            // (5,0),(5,3) gives three points, while ends that differ slightly are both kept.
            const bool joint = !line.empty() && !points.empty() && points.front() == line.back();
            line.insert(line.end(), points.begin() + (joint ? 1 : 0), points.end());
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::vector<VizuAtlasSection>>
sections(const VizuSchematic& schematic, std::string_view routeId, const SectionIds& ids) {
    const auto* route = routeOf(schematic, routeId);
    if (route == nullptr || !problems(schematic, routeId).empty()) {
        return std::nullopt;
    }
    const auto nodes = byId(schematic.nodes);
    const auto edges = byId(schematic.edges);
    std::unordered_map<std::string_view, std::size_t> touching;
    for (const auto& e : schematic.edges) {
        ++touching[e.from];
        // An edge that returns to its own node counts once there, not twice.
        if (e.to != e.from) {
            ++touching[e.to];
        }
    }
    std::vector<VizuAtlasSection> out;
    const auto& list = route->sections;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& section = list[i];
        const auto& end = *nodes.at(section.to);
        const VizuSchematic::Edge* next = nullptr;
        // The last section has no edge to follow, so its end is never marked as a junction.
        if (i + 1 < list.size() && !list[i + 1].edges.empty()) {
            if (const auto found = edges.find(list[i + 1].edges.front()); found != edges.end()) {
                next = found->second;
            }
        }
        const auto meeting = touching.find(end.id);
        // Two edges are just the way in and the way on; a third makes the node a junction.
        const bool junction = next != nullptr && meeting != touching.end() && meeting->second > 2;
        std::string branch;
        if (junction) {
            branch = firstGraphemes(
                next->label ? *next->label : VizuAtlasRoutes::text("SCHEMA_BRANCH_EDGE", next->id),
                64);
        }
        std::string passages;
        for (const auto& edgeId : section.edges) {
            const auto& edge = *edges.at(edgeId);
            passages += (passages.empty() ? "" : ", ") + edgeId + " (" +
                        VizuAtlasRoutes::text("SCHEMA_CONF_" + upperCased(edge.confidence)) + ")";
        }
        // Length, depth and speed stay absent, so distances on the drawing never enter the atlas
        // route as measurements.
        out.push_back(VizuAtlasSection{
            .id = ids(static_cast<std::int64_t>(i)),
            .toLabel = nodeLabel(end),
            .toLabelOrigin = VizuValueOrigin::user,
            .lengthM = std::nullopt,
            .lengthOrigin = VizuValueOrigin::unknown,
            .depthM = std::nullopt,
            .depthOrigin = VizuValueOrigin::unknown,
            .kind = VizuPointKind::point,
            .junction = junction,
            .branch = std::move(branch),
            .speedMpm = std::nullopt,
            .inFactor = std::nullopt,
            .outFactor = std::nullopt,
            .current = VizuAtlasCurrent::unknown,
            .line = VizuAtlasLine::unknown,
            .note = firstGraphemes(
                VizuAtlasRoutes::text("SCHEMA_SECTION_NOTE", schematic.title, passages), 200),
        });
    }
    return out;
}

std::optional<VizuAtlasRoute> applyRoute(const VizuAtlasRoute& route,
                                         const VizuSchematic& schematic, std::string_view routeId,
                                         const SectionIds& ids) {
    auto made = sections(schematic, routeId, ids);
    if (!made) {
        return std::nullopt;
    }
    // Not null here: sections() gave a result, so the route exists.
    const auto* schematicRoute = routeOf(schematic, routeId);
    const auto start = std::find_if(schematic.nodes.begin(), schematic.nodes.end(),
                                    [&](const auto& n) { return n.id == schematicRoute->start; });
    if (start == schematic.nodes.end()) {
        return std::nullopt;
    }
    VizuAtlasRoute result = route;
    result.sections = std::move(*made);
    if (result.entryLabel.empty()) {
        result.entryLabel = nodeLabel(*start);
        result.entryLabelOrigin = VizuValueOrigin::user;
    }
    // The ids are read back from the finished sections, in order, because bound() compares them
    // position by position.
    VizuSchematicRef ref{.id = schematic.id, .routeId = std::string(routeId), .sectionIds = {}};
    for (const auto& section : result.sections) {
        ref.sectionIds.push_back(section.id);
    }
    result.schematic = std::move(ref);
    return result;
}

bool bound(const VizuSchematic& schematic, std::optional<std::string_view> routeId,
           const VizuAtlasRoute* route) {
    if (route == nullptr || !route->schematic || !routeId) {
        return false;
    }
    const auto* schematicRoute = routeOf(schematic, *routeId);
    if (schematicRoute == nullptr) {
        return false;
    }
    const auto& ref = *route->schematic;
    if (ref.id != schematic.id || ref.routeId != *routeId) {
        return false;
    }
    // Both counts must agree with the reference, which also keeps the indexing below within range.
    if (ref.sectionIds.size() != schematicRoute->sections.size() ||
        ref.sectionIds.size() != route->sections.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ref.sectionIds.size(); ++i) {
        if (!sameIgnoringCase(ref.sectionIds[i], route->sections[i].id)) {
            return false;
        }
    }
    return true;
}

// Walks the segments, using up the wanted distance. For (0,0),(3,0),(3,4) and fraction 0.5 the
// total is 7 and the distance 3.5; the first segment takes 3, and 0.5 of the second segment's 4
// gives (3,0.5).
Point along(const SectionLine& line, double fraction) {
    if (line.empty()) {
        return {};
    }
    if (line.size() == 1) {
        return line.front();
    }
    std::vector<double> lengths;
    double total = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        lengths.push_back(std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y));
        total += lengths.back();
    }
    double remaining = fraction * total;
    std::size_t chosen = lengths.size() - 1;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (lengths[i] >= remaining) {
            chosen = i;
            break;
        }
        // The last length isn't subtracted, so the rest still counts from the start of that
        // segment. A fraction of 1.2 on the line above leaves 5.4 against a length of 4, which is
        // capped at the end point.
        if (i + 1 < lengths.size()) {
            remaining -= lengths[i];
        }
    }
    double local = 0;
    // Avoids dividing by zero when points coincide.
    if (lengths[chosen] > 0) {
        const double q = remaining / lengths[chosen];
        local = q > 0 ? std::min(q, 1.0) : 0.0;
    }
    const Point& a = line[chosen];
    const Point& b = line[chosen + 1];
    return {a.x + local * (b.x - a.x), a.y + local * (b.y - a.y)};
}

std::string nodeLabel(const VizuSchematic::Node& node) {
    std::string label;
    if (node.waypoint) {
        label = *node.waypoint;
    }
    if (!node.label.empty()) {
        label += node.waypoint ? " \u00b7 " + node.label : node.label;
    }
    if (graphemesAtMost(label, 40)) {
        return label;
    }
    // Blanks are trimmed after the cut, so the result can be shorter than 40 graphemes.
    return std::string(detail::trimBlanks(firstGraphemes(label, 39))) + "\u2026";
}

// Stops and spaces may be mixed: "Sump 2. ." becomes "Sump 2", and a text of nothing else becomes
// empty.
std::string trimDots(std::string_view text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

} // namespace ostrakel::VizuSchematics
