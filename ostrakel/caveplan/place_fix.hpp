// One reading of where a place is: position, source, meaning, time and accuracy.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

struct PlaceFix {
    std::string source{};  ///< required: "phone", "garmin", "log", "mark", "map" or "manual"
    std::string meaning{}; ///< required: "current", "entry", "exit", "record", "picked", "typed"
    double latitude = 0;   ///< required, degrees north
    double longitude = 0;  ///< required, degrees east
    std::optional<std::int64_t> time{};   ///< milliseconds since 1970-01-01 UTC
    std::optional<double> accuracyM{};    ///< horizontal accuracy radius
    std::optional<std::string> entryId{}; ///< the dive log entry the reading came from

    /// A real point (in range, not 0, 0), a believable accuracy and short labels.
    bool isValid() const;
    /// Both present, finite, in range and not both exactly 0 (which stands for no position).
    static bool isPoint(std::optional<double> latitude, std::optional<double> longitude);

    bool operator==(const PlaceFix&) const = default;
};

/// "source", "meaning", "latitude" and "longitude" are required; "time", "accuracyM" and
/// "entryId" may be missing or null. A missing required key or any value of the wrong kind is a
/// `DecodingError`.
nlohmann::ordered_json toJson(const PlaceFix& fix);
PlaceFix fromJson(const nlohmann::json& json, std::type_identity<PlaceFix>);

} // namespace ostrakel
