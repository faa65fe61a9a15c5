// A schematic route as atlas route sections, the binding between the two, and drawn lines.
#pragma once

#include "ostrakel/cave/survey/vizu_schematic.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuSchematics {

/// A point of a drawn line, in drawing units.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};
using SectionLine = std::vector<Point>;

/// The identifier of the atlas section made at a position; by default a fresh UUID.
using SectionIds = std::function<std::string(std::int64_t)>;
SectionIds freshIds();

/// One drawn line per section of a route that can be walked, edges turned to run the way
/// walked and joints within a section kept once; nothing for a route with problems.
std::optional<std::vector<SectionLine>> sectionPaths(const VizuSchematic& schematic,
                                                     const VizuSchematic::Route& route);
/// The atlas sections a schematic route makes, with junctions, branch names and notes;
/// nothing for an unknown route or one with problems.
std::optional<std::vector<VizuAtlasSection>>
sections(const VizuSchematic& schematic, std::string_view routeId, const SectionIds& ids);
/// The atlas route with its sections replaced by the schematic route's and a reference to it;
/// an empty entry label takes the start node's. `updatedAt` is the caller's to stamp.
std::optional<VizuAtlasRoute> applyRoute(const VizuAtlasRoute& route,
                                         const VizuSchematic& schematic, std::string_view routeId,
                                         const SectionIds& ids = freshIds());
/// The atlas route is still exactly the one built from that schematic route: same schematic
/// and route, and the same section identifiers in the same order (letter case aside).
bool bound(const VizuSchematic& schematic, std::optional<std::string_view> routeId,
           const VizuAtlasRoute* route);
/// The point at `fraction` of the line's drawn length, clamped to its ends; (0, 0) for no points.
Point along(const SectionLine& line, double fraction);
/// Waypoint and label joined by " · ", at most 40 characters (39 and "…").
std::string nodeLabel(const VizuSchematic::Node& node);
/// The text without trailing full stops and spaces.
std::string trimDots(std::string_view text);

} // namespace ostrakel::VizuSchematics
