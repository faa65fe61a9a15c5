// A cylinder carried by one diver of a dive team.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <type_traits>

namespace ostrakel {

struct TeamCylinder {
    Gas gas = Gas::air; ///< required
    double volumeL = 11.1;
    double startBar = 200;
    bool stage = false;

    bool operator==(const TeamCylinder&) const = default;
};

/// "gas" is required; a missing or null "volumeL", "startBar" or "stage" takes its default, and
/// any value of the wrong kind fails (`DecodingError`). "stage" is written only when true.
nlohmann::ordered_json toJson(const TeamCylinder& cylinder);
TeamCylinder fromJson(const nlohmann::json& json, std::type_identity<TeamCylinder>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::TeamCylinder> {
    std::size_t operator()(const ostrakel::TeamCylinder& cylinder) const noexcept;
};
