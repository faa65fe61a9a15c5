// The photo-plan draft a cave plan keeps beside a line traced from a photo of a cave map.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

/// Read or computed from the picture, or typed by the diver.
enum class Origin { photo, user };

/// How the map image was made.
enum class Capture { scanned, photo };

} // namespace ostrakel::VizuPhotoPlan

namespace ostrakel {

template <> struct RawEnum<VizuPhotoPlan::Origin> {
    static constexpr std::array cases{
        std::pair{VizuPhotoPlan::Origin::photo, std::string_view{"photo"}},
        std::pair{VizuPhotoPlan::Origin::user, std::string_view{"user"}},
    };
    static constexpr bool enumerable = false;
};

template <> struct RawEnum<VizuPhotoPlan::Capture> {
    static constexpr std::array cases{
        std::pair{VizuPhotoPlan::Capture::scanned, std::string_view{"scanned"}},
        std::pair{VizuPhotoPlan::Capture::photo, std::string_view{"photo"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel

namespace ostrakel::VizuPhotoPlan {

/// One uncertain number taken from the picture. A photo value counts for planning only once
/// confirmed; a typed one counts without confirmation.
struct Value {
    std::optional<double> v{};    ///< metres
    std::optional<double> errM{}; ///< estimated error, plus or minus, metres
    Origin origin = Origin::photo;
    bool confirmed = false;

    bool operator==(const Value&) const = default;
};

/// Where the depth and distance of one point of the plan came from.
struct PointDraft {
    std::string pointId{}; ///< required: the `id` of the cave point
    Value depth{};
    Value distance{}; ///< along the line from the entry; empty for the entry itself

    bool operator==(const PointDraft&) const = default;
};

struct Draft {
    Capture capture = Capture::photo;
    std::optional<double> rulerM{}; ///< the ruler length typed or read
    std::optional<double> mPerPx{};
    std::optional<double> errRel{};   ///< the scale's relative error
    std::vector<PointDraft> points{}; ///< in the order of the plan's points
    std::int64_t version = 1;
    std::optional<VizuAtlasMap::SourceRef> source{}; ///< the atlas map sheet the image came from

    bool operator==(const Draft&) const = default;
};

/// A missing or null key takes its default; any other value of the wrong kind, an unknown
/// origin or capture text, or a failing nested value is a `DecodingError`. Only the draft's
/// "source" is tolerated: unreadable, it is dropped.
nlohmann::ordered_json toJson(const Value& value);
Value fromJson(const nlohmann::json& json, std::type_identity<Value>);
nlohmann::ordered_json toJson(const PointDraft& point);
PointDraft fromJson(const nlohmann::json& json, std::type_identity<PointDraft>);
nlohmann::ordered_json toJson(const Draft& draft);
Draft fromJson(const nlohmann::json& json, std::type_identity<Draft>);

} // namespace ostrakel::VizuPhotoPlan
