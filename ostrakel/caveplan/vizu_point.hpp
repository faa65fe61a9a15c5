// Points of the cave line and the jumps a diver draws between them.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/util/uuid.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

/// One point of the line. The leg from the previous point to this one takes its speed, current
/// factors and scooter use from this point.
struct VizuPoint {
    std::string id = randomUuid(UuidCase::upper);
    std::string name{};
    double distanceM = 0; ///< required: distance along the line from the entry
    double depthM = 0;    ///< required
    VizuPointKind kind = VizuPointKind::point;
    double inFactor = 1.0;  ///< time factor of the leg on the way in (above 1: against current)
    double outFactor = 1.0; ///< the same on the way out
    std::string note{};
    std::optional<double> speedMpm{};    ///< absent: the plan's swimming speed
    std::optional<bool> dpv{};           ///< absent: ridden unless this point is a restriction
    std::optional<double> x{};           ///< plan-view position of a drawn line, metres
    std::optional<double> y{};           ///< grows upwards on the drawing
    std::optional<std::string> sameAs{}; ///< id of another point at the same place in the cave
    bool depthKnown = true;              ///< false: `depthM` is a placeholder
    /// `depthM` was interpolated from the neighbours when the point was added, not entered.
    bool depthAssumed = false;

    bool operator==(const VizuPoint&) const = default;
};

/// A jump the diver has drawn between two points.
struct VizuJump {
    std::string id = randomUuid(UuidCase::upper);
    std::string fromPointId{}; ///< required
    std::string toPointId{};   ///< required
    std::optional<double> lengthM{};

    bool operator==(const VizuJump&) const = default;
};

/// Points read tolerantly: only "distanceM" and "depthM" are required (`DecodingError`); other
/// keys fall back to their defaults, a missing "id" to a new identifier.
nlohmann::ordered_json toJson(const VizuPoint& point);
VizuPoint fromJson(const nlohmann::json& json, std::type_identity<VizuPoint>);

/// "fromPointId" and "toPointId" are required texts; "lengthM" falls back to absent.
nlohmann::ordered_json toJson(const VizuJump& jump);
VizuJump fromJson(const nlohmann::json& json, std::type_identity<VizuJump>);

} // namespace ostrakel
