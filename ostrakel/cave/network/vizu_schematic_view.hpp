// A schematic ready to draw: extent, passages, marks with depths, stage stops, the turn, texts.
#pragma once

#include "ostrakel/cave/network/vizu_atlas_route_summary.hpp"
#include "ostrakel/cave/survey/vizu_schematic.hpp"
#include "ostrakel/cave/survey/vizu_schematic_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace VizuSchematics {

/// One passage as drawn.
struct Line {
    std::vector<std::vector<double>> points;
    bool onRoute = false;
    std::string confidence;
    bool sourceVisible = true;
    std::optional<std::string> label;

    bool operator==(const Line&) const = default;
};

/// One node as drawn.
struct Mark {
    double x = 0;
    double y = 0;
    std::string label;
    std::optional<std::string> depth; ///< the atlas route's depth there, with its origin
    bool onRoute = false;             ///< the route's start or the end of one of its sections
    std::optional<std::string> waypoint;

    bool operator==(const Mark&) const = default;
};

/// Where the limiting turn falls on the drawing.
struct Turn {
    double x = 0;
    double y = 0;
    std::string text;
    std::int64_t section = -1; ///< -1 beyond the route's known length

    bool operator==(const Turn&) const = default;
};

/// A stage left along the route.
struct Stop {
    double x = 0;
    double y = 0;
    std::string label;
    bool deposit = false; ///< left at the start, before the line

    bool operator==(const Stop&) const = default;
};

struct View {
    std::string title;
    double minX = 0;
    double minY = 0;
    double maxX = 1;
    double maxY = 1;
    std::vector<VizuSchematic::Area> areas;
    std::vector<Line> lines;
    std::vector<Mark> marks;
    std::optional<Turn> turn;
    std::optional<std::string> banner;
    std::vector<std::string> legend;
    std::string source;
    std::optional<std::string> unbound; ///< the atlas route no longer matches the schematic
    std::vector<Stop> stops;

    bool operator==(const View&) const = default;
};

/// The drawable view. An atlas route that no longer matches the schematic route is ignored
/// and noted; missing lengths, depths or stages only leave their marks out. Texts follow the
/// current language and distances the current unit system.
View view(const VizuSchematic& schematic, std::optional<std::string_view> routeId,
          const VizuAtlasRoute* atlasRoute, const VizuAtlasRoutes::Summary* summary,
          const PlanInput* plan);
/// The plan's stages on the drawn route, in stage order: one left at the plan's first point at
/// the route's start, one dropped further in at its distance along its section's line.
std::vector<Stop> stops(const VizuSchematic::Route* route, const std::vector<SectionLine>* lines,
                        const VizuAtlasRoute* atlasRoute, const PlanInput* plan);
/// The limiting turn of a calculated summary on the drawn route.
std::optional<Turn> turnMark(const VizuSchematic::Route* route,
                             const std::vector<SectionLine>* lines,
                             const VizuAtlasRoute* atlasRoute,
                             const VizuAtlasRoutes::Summary* summary);

} // namespace VizuSchematics
} // namespace ostrakel
