// Extra minutes the diver adds to the decompression stop at one depth.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>

namespace ostrakel {

/// Both values are always given. Entries made through `PlanSettings::withPadding` are whole
/// minutes from 1 to 30; a record read from a file may hold anything.
struct StopPadding {
    double depthM;
    double minutes;

    StopPadding(double depthM_, double minutes_) : depthM(depthM_), minutes(minutes_) {}

    friend bool operator==(const StopPadding&, const StopPadding&) = default;
};

/// {"depthM", "minutes"}. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const StopPadding& padding);
/// Both members are required numbers; throws `DecodingError` naming the member otherwise.
StopPadding stopPaddingFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::StopPadding> {
    std::size_t operator()(const ostrakel::StopPadding& padding) const noexcept;
};
