// How a cave profile or a navigation route was obtained where that is not a survey.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

struct VizuProvenance {
    std::string kind = "photo";     ///< "photo" (read from a photographed map) is the one kind made
    std::optional<double> errM{};   ///< estimated absolute error, metres
    std::optional<double> errRel{}; ///< estimated relative error, 0 to 1

    bool operator==(const VizuProvenance&) const = default;
};

/// A missing or null key takes its default; a value of the wrong kind fails (`DecodingError`).
nlohmann::ordered_json toJson(const VizuProvenance& provenance);
VizuProvenance fromJson(const nlohmann::json& json, std::type_identity<VizuProvenance>);

} // namespace ostrakel
