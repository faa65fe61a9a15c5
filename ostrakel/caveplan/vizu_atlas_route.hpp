// The stored atlas route of a cave plan: source, entry, sections, target and timed actions.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"
#include "ostrakel/caveplan/vizu_schematic_ref.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// Where a value of the route came from.
enum class VizuValueOrigin { unknown, source, user, demo };

/// State of the guideline along a section.
enum class VizuAtlasLine { unknown, continuous, jump, gap, none };

/// Water current in a section.
enum class VizuAtlasCurrent { unknown, none, present };

template <> struct RawEnum<VizuValueOrigin> {
    static constexpr std::array cases{
        std::pair{VizuValueOrigin::unknown, std::string_view{"unknown"}},
        std::pair{VizuValueOrigin::source, std::string_view{"source"}},
        std::pair{VizuValueOrigin::user, std::string_view{"user"}},
        std::pair{VizuValueOrigin::demo, std::string_view{"demo"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuAtlasLine> {
    static constexpr std::array cases{
        std::pair{VizuAtlasLine::unknown, std::string_view{"unknown"}},
        std::pair{VizuAtlasLine::continuous, std::string_view{"continuous"}},
        std::pair{VizuAtlasLine::jump, std::string_view{"jump"}},
        std::pair{VizuAtlasLine::gap, std::string_view{"gap"}},
        std::pair{VizuAtlasLine::none, std::string_view{"none"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuAtlasCurrent> {
    static constexpr std::array cases{
        std::pair{VizuAtlasCurrent::unknown, std::string_view{"unknown"}},
        std::pair{VizuAtlasCurrent::none, std::string_view{"none"}},
        std::pair{VizuAtlasCurrent::present, std::string_view{"present"}},
    };
    static constexpr bool enumerable = true;
};

/// The atlas place and plan a route was made from; the route has a plan when `planId` is
/// present and not empty.
struct VizuAtlasRef {
    std::string recordId{}; ///< required: the atlas catalogue record (the place)
    std::string placeName{};
    std::string atlasVersion{};
    std::string catalogVersion{};
    std::optional<std::string> planId{};
    std::string planTitle{};
    std::string planBy{};
    std::optional<std::string> planCheckedDate{};
    std::optional<std::string> planRightsKey{};
    std::optional<AtlasPin> pin{};

    bool operator==(const VizuAtlasRef&) const = default;
};

/// One stretch of line from the point before it to the point where it ends.
struct VizuAtlasSection {
    std::string id = randomUuid(UuidCase::lower); ///< also the id of the compiled end point
    std::string toLabel{};
    VizuValueOrigin toLabelOrigin = VizuValueOrigin::user;
    std::optional<double> lengthM{};
    VizuValueOrigin lengthOrigin = VizuValueOrigin::unknown;
    std::optional<double> depthM{}; ///< at the end of the section
    VizuValueOrigin depthOrigin = VizuValueOrigin::unknown;
    VizuPointKind kind = VizuPointKind::point;
    bool junction = false;
    std::string branch{};
    std::optional<double> speedMpm{}; ///< absent: the plan's own
    std::optional<double> inFactor{}; ///< absent counts as 1
    std::optional<double> outFactor{};
    VizuAtlasCurrent current = VizuAtlasCurrent::unknown;
    VizuAtlasLine line = VizuAtlasLine::unknown;
    std::string note{};

    bool operator==(const VizuAtlasSection&) const = default;
};

/// A timed task of the dive at a place on the route.
struct VizuAtlasAction {
    std::string id = randomUuid(UuidCase::lower);
    std::string type = "other"; ///< "entry", "line", "jump", "move", "cookie" or "other"
    std::int64_t section = -1;  ///< index of its section; -1 for none
    std::string leg = "in";     ///< "in" or "out"
    std::optional<double> distanceM{};
    std::optional<double> minutes{};
    std::optional<std::int64_t> count{};
    std::string label{};

    bool isOther() const { return type == "other"; }

    bool operator==(const VizuAtlasAction&) const = default;
};

struct VizuAtlasRoute {
    std::int64_t version = 1;
    std::string id = randomUuid(UuidCase::lower);
    VizuAtlasRef source{};                             ///< required
    std::string entryId = randomUuid(UuidCase::lower); ///< also the compiled entry point's id
    std::string entryLabel{};
    VizuValueOrigin entryLabelOrigin = VizuValueOrigin::user;
    std::optional<double> entryDepthM{};
    VizuValueOrigin entryDepthOrigin = VizuValueOrigin::unknown;
    std::vector<VizuAtlasSection> sections{};
    std::optional<double> targetM{}; ///< absent: the dive goes to the end of the last section
    /// The plan's own points set aside; present, even empty, means the route is in conflict.
    std::optional<std::vector<VizuPoint>> conflictPoints{};
    std::optional<VizuSchematicRef> schematic{};
    std::optional<std::string> createdAt{};
    std::optional<std::string> updatedAt{};
    std::optional<std::vector<VizuAtlasAction>> actions{};
    std::optional<std::string> actionsFor{}; ///< the section signature `actions` were made for

    bool operator==(const VizuAtlasRoute&) const = default;
};

/// Strict readers: a key with a fallback takes it only when missing (null is an error); a
/// present value of the wrong kind or an unknown raw text is an error. Errors are
/// `DecodingError`s naming the path of keys and list positions. Only a broken "pin" is dropped.
/// Conflict points are read by a strict point reader that keeps no drawing position, `sameAs` or
/// depth flag, and are written as ordinary cave points.
nlohmann::ordered_json toJson(const VizuAtlasRef& ref);
VizuAtlasRef fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasRef>);
nlohmann::ordered_json toJson(const VizuAtlasSection& section);
VizuAtlasSection fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasSection>);
nlohmann::ordered_json toJson(const VizuAtlasAction& action);
VizuAtlasAction fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasAction>);
/// "actions" is written only when it holds an action, and "actionsFor" only with it.
nlohmann::ordered_json toJson(const VizuAtlasRoute& route);
VizuAtlasRoute fromJson(const nlohmann::json& json, std::type_identity<VizuAtlasRoute>);

} // namespace ostrakel
