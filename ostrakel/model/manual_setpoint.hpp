// A rebreather setpoint change the diver makes by hand during the ascent.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>

namespace ostrakel {

struct ManualSetpoint {
    double setpoint = 1.5; ///< bar ppO2, taken at and above `depthM` during decompression
    double depthM = 21;

    friend bool operator==(const ManualSetpoint&, const ManualSetpoint&) = default;
};

/// {"setpoint", "depthM"}. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const ManualSetpoint& setpoint);
/// A missing or null member takes its default (1.5 bar, 21 m); a value of another kind throws
/// `DecodingError` naming the member.
ManualSetpoint manualSetpointFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::ManualSetpoint> {
    std::size_t operator()(const ostrakel::ManualSetpoint& setpoint) const noexcept;
};
