// The diver's answers on the environment card of a cave plan.
#pragma once

#include "ostrakel/caveplan/vizu_water.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <type_traits>

namespace ostrakel {

struct VizuEnvAnswer {
    std::optional<VizuWater> water{};
    bool altitude = false; ///< the altitude question has been answered
    bool params = false;   ///< the parameters question has been answered

    bool operator==(const VizuEnvAnswer&) const = default;
};

/// A missing or null key takes its default; an unknown water text or a flag that is not a
/// boolean fails the answer (`DecodingError`). The flags are written only when true.
nlohmann::ordered_json toJson(const VizuEnvAnswer& answer);
VizuEnvAnswer fromJson(const nlohmann::json& json, std::type_identity<VizuEnvAnswer>);

} // namespace ostrakel
