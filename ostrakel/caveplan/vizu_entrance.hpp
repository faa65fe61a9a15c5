// Where a cave plan starts: the entrance label, its position, atlas record and place.
#pragma once

#include "ostrakel/caveplan/place_fix.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

struct VizuEntrance {
    std::string label{};
    std::optional<PlaceFix> fix{};
    std::optional<std::string> atlasRecordId{}; ///< the cave atlas record the plan's cave is
    std::optional<std::string> placeId{};       ///< the place the entrance was taken from

    bool operator==(const VizuEntrance&) const = default;
};

/// Only a value that is not an object fails (`DecodingError`); each member that is missing,
/// null or unreadable takes its default. Unknown members are dropped.
nlohmann::ordered_json toJson(const VizuEntrance& entrance);
VizuEntrance fromJson(const nlohmann::json& json, std::type_identity<VizuEntrance>);

} // namespace ostrakel
