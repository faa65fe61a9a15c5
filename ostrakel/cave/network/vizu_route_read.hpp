// A machine reading of a cave map picture: the drawn line as nodes and strokes, arrows, depth
// labels and the reader's questions, and the diver's fixes to it.
#pragma once

#include "ostrakel/cave/network/vizu_route_plan_records.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel::VizuRouteRead {

inline constexpr std::size_t MAX_NODES = 2000;
inline constexpr std::size_t MAX_EDGES = 2000;
/// Tolerance of path simplification, pixels.
inline constexpr double SIMPLIFY_PX = 2;
/// Farthest a depth label may lie from the node it labels, pixels.
inline constexpr double DEPTH_RADIUS_PX = 60;
/// Farthest an arrow may lie from the line it marks, pixels.
inline constexpr double ARROW_RADIUS_PX = 30;
/// A laid stroke with a smaller share on ink is put to the diver.
inline constexpr double INK_MIN = 0.6;

/// Bounds of a reading read from text: its size, and its lists beyond the node and edge caps.
inline constexpr std::size_t maxReadingBytes = 8u * 1024u * 1024u;
inline constexpr std::size_t maxArrows = 2000;
inline constexpr std::size_t maxDepthLabels = 2000;
inline constexpr std::size_t maxAsks = 2000;
inline constexpr std::size_t maxPathPoints = 16384;
inline constexpr std::size_t maxFixEntries = 10000;

struct Node {
    std::string id{};
    double x = 0;
    double y = 0;              ///< pixel row, downwards
    std::string kind = "bend"; ///< "tee" and "cross" mark a junction
    double conf = 1.0;

    bool operator==(const Node&) const = default;
};

struct Edge {
    std::string id{};
    std::string a{};
    std::string b{};
    std::vector<std::vector<double>> path{}; ///< [x, y] pixels from `a` towards `b`, ends left out
    std::string style = "solid";             ///< "solid" or "dashed"
    std::string status = "laid";             ///< "laid" or "explored"
    std::string line{};
    double conf = 1.0;
    std::optional<double> onInk{}; ///< share of the path on dark ink, when measured

    bool operator==(const Edge&) const = default;
};

struct Arrow {
    double x = 0;
    double y = 0;
    std::optional<std::string> toward{}; ///< the node the arrow points to
    double conf = 1.0;

    bool operator==(const Arrow&) const = default;
};

struct Depth {
    double x = 0;
    double y = 0;
    double valueM = 0;
    std::string text{};
    double conf = 1.0;

    bool operator==(const Depth&) const = default;
};

struct Ask {
    std::optional<double> x{};
    std::optional<double> y{};
    std::string text{};
    double conf = 0.5;

    bool operator==(const Ask&) const = default;
};

struct Reading {
    bool lineDrawn = true;
    std::vector<Node> nodes{};
    std::vector<Edge> edges{};
    std::vector<Arrow> arrows{};
    std::vector<Depth> depths{};
    std::vector<Ask> questions{};

    bool operator==(const Reading&) const = default;
};

/// The diver's answers, applied when the same reading is converted again.
struct Fixes {
    std::vector<std::string> explored{}; ///< edge ids taken as explored
    std::vector<std::string> laid{};     ///< edge ids taken as laid (after `explored`)
    std::vector<std::string> separate{}; ///< node ids where lines cross without joining
    /// Label position in decimal → corrected depth in metres, or nothing to remove the label.
    std::map<std::string, std::optional<double>> depths{};

    bool operator==(const Fixes&) const = default;
};

struct Network {
    VizuProfile profile{};
    std::vector<VizuRoutePlans::Question> questions{};
};

/// A reading that cannot become a network; the text names the problem.
class InvalidReading : public Error {
public:
    using Error::Error;
};

/// A missing key takes its default, a required one fails; a present key of the wrong kind
/// (null included, but for the optional members) fails (`DecodingError`); unknown keys are
/// ignored. No range is checked here.
Node fromJson(const nlohmann::json& json, std::type_identity<Node>);
Edge fromJson(const nlohmann::json& json, std::type_identity<Edge>);
Arrow fromJson(const nlohmann::json& json, std::type_identity<Arrow>);
Depth fromJson(const nlohmann::json& json, std::type_identity<Depth>);
Ask fromJson(const nlohmann::json& json, std::type_identity<Ask>);
Reading fromJson(const nlohmann::json& json, std::type_identity<Reading>);
Fixes fromJson(const nlohmann::json& json, std::type_identity<Fixes>);
/// Every member in order, optional ones left out when absent; a number that is not finite
/// throws `EncodingError`.
nlohmann::ordered_json toJson(const Node& node);
nlohmann::ordered_json toJson(const Edge& edge);
nlohmann::ordered_json toJson(const Arrow& arrow);
nlohmann::ordered_json toJson(const Depth& depth);
nlohmann::ordered_json toJson(const Ask& ask);
nlohmann::ordered_json toJson(const Reading& reading);
nlohmann::ordered_json toJson(const Fixes& fixes);

/// A reading from outside text: at most `maxReadingBytes`, lists within their caps (else
/// `InvalidReading` "size"), malformed text as `JsonReadError`, wrong members as
/// `DecodingError`.
Reading readReading(std::string_view text);
/// Fixes from outside text, bounded the same way.
Fixes readFixes(std::string_view text);

/// The network of stations and legs in metres (x east, y north) that the reading draws at
/// `mPerPx`, with the questions for the diver; throws `InvalidReading` naming the first
/// problem met ("scale", "size", "duplicate reading ids", "route path is too complex", "line
/// semantics", "ink confidence", "path point").
Network network(const Reading& reading, double mPerPx, const Fixes& fix, std::string_view name);

/// The points within `SIMPLIFY_PX` of the chords between them dropped, the ends kept; stops
/// once more than 200 points are kept, since such a stroke is refused anyway.
std::vector<std::pair<double, double>> simplify(const std::vector<std::pair<double, double>>& pts);

} // namespace ostrakel::VizuRouteRead
