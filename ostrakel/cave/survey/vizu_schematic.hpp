// The simplified drawing of an atlas cave: nodes, passages, areas and named routes.
#pragma once

#include "ostrakel/caveplan/vizu_schematic_ref.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// Coordinates are drawing units, x to the right and y down. A vertex is a list of numbers
/// whose first two are x and y; one with fewer has no position and is skipped where used.
struct VizuSchematic {
    /// What the drawing was made from; nothing opens the named files or checks the digests.
    struct Source {
        std::string file{};
        std::string sha256{};
        std::string map{};
        std::string mapSha256{};
        std::string attribution{};
        std::string date{};
        std::string rights{};

        bool operator==(const Source&) const = default;
    };

    struct Node {
        std::string id{};
        std::string label{};
        double x = 0;
        double y = 0;
        std::string kind{};
        std::string confidence = "medium";
        std::optional<std::string> waypoint{}; ///< a further name, shown before the label

        bool operator==(const Node&) const = default;
    };

    struct Edge {
        std::string id{};
        std::string from{};
        std::string to{};
        std::optional<std::string> label{};
        std::string kind = "passage";
        std::string confidence = "medium";
        bool sourceVisible = true;
        std::vector<std::vector<double>> points{}; ///< drawn from `from` to `to`

        bool operator==(const Edge&) const = default;
    };

    struct Area {
        std::string id{};
        std::string label{};
        std::string kind = "hall";
        std::vector<std::vector<double>> polygon{}; ///< closes back to its first vertex

        bool operator==(const Area&) const = default;
    };

    struct RouteSection {
        std::vector<std::string> edges{}; ///< walked in order, each from either end
        std::string to{};                 ///< the node the section ends at

        bool operator==(const RouteSection&) const = default;
    };

    struct Route {
        std::string id{};
        std::string label{};
        std::string start{};
        std::vector<RouteSection> sections{};

        bool operator==(const Route&) const = default;
    };

    std::string id{};
    std::string recordId{}; ///< the atlas record (the cave) drawn
    std::string title{};
    Source source{};
    std::vector<Node> nodes{};
    std::vector<Edge> edges{};
    std::vector<Area> areas{};
    std::vector<Route> routes{};

    bool operator==(const VizuSchematic&) const = default;
};

namespace VizuSchematics {

/// Reads a schematic document tolerantly: a missing or mistyped value takes its default, a
/// list with one element of the wrong kind reads as empty. Throws `JsonReadError` for text
/// that is not JSON and `DecodingError` when the top level is not an object.
VizuSchematic parse(std::string_view bytes);

/// Why the route cannot be walked through the drawing, as fixed English messages; empty when
/// it can. The walk stops at a missing edge or one that does not continue it.
std::vector<std::string> problems(const VizuSchematic& schematic, std::string_view routeId);

} // namespace VizuSchematics

// The strict record form: every key written (a node's "waypoint" and an edge's "label" only
// when set) and required when read; a missing, null or mistyped key throws `DecodingError`.
nlohmann::ordered_json toJson(const VizuSchematic::Source& source);
VizuSchematic::Source fromJson(const nlohmann::json& json,
                               std::type_identity<VizuSchematic::Source>);
nlohmann::ordered_json toJson(const VizuSchematic::Node& node);
VizuSchematic::Node fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Node>);
nlohmann::ordered_json toJson(const VizuSchematic::Edge& edge);
VizuSchematic::Edge fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Edge>);
nlohmann::ordered_json toJson(const VizuSchematic::Area& area);
VizuSchematic::Area fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Area>);
nlohmann::ordered_json toJson(const VizuSchematic::RouteSection& section);
VizuSchematic::RouteSection fromJson(const nlohmann::json& json,
                                     std::type_identity<VizuSchematic::RouteSection>);
nlohmann::ordered_json toJson(const VizuSchematic::Route& route);
VizuSchematic::Route fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic::Route>);
nlohmann::ordered_json toJson(const VizuSchematic& schematic);
VizuSchematic fromJson(const nlohmann::json& json, std::type_identity<VizuSchematic>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuSchematic> {
    std::size_t operator()(const ostrakel::VizuSchematic& schematic) const noexcept;
};
