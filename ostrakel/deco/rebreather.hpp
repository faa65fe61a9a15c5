// The rebreather unit of a plan, a kit or the diver's profile.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace ostrakel {

struct Rebreather {
    std::string model = "other"; ///< key of a built-in model, or "other"
    std::string name{};          ///< free name typed by the diver
    std::optional<double> scrubberMinutes{};
    std::optional<double> o2CylinderL{};      ///< water volume
    std::optional<double> diluentCylinderL{}; ///< water volume

    friend bool operator==(const Rebreather&, const Rebreather&) = default;
};

/// "model" and "name" always, each number only when set. Throws `EncodingError` on a
/// non-finite number.
nlohmann::json toJson(const Rebreather& rebreather);
/// A missing or null member takes its default; a value of another kind throws `DecodingError`
/// naming the member.
Rebreather rebreatherFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::Rebreather> {
    std::size_t operator()(const ostrakel::Rebreather& rebreather) const noexcept;
};
