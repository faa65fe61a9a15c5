// Reading an atlas depth or length as metres.
#pragma once

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <optional>

namespace ostrakel::detail {

inline constexpr double atlasMetresPerFoot = 0.3048;

/// The datum's number in metres: unchanged without unit or in "m"; in "ft" converted and
/// rounded to centimetres. None for any other unit, a value that is not a number, and a number
/// that is not finite (it would reach the plan as a value no encoder can write).
inline std::optional<double> atlasMetres(const AtlasDatum& datum) {
    const double* number = datum.value.asNumber();
    if (number == nullptr || !std::isfinite(*number)) {
        return std::nullopt;
    }
    double metres = 0;
    if (!datum.unit || *datum.unit == "m") {
        metres = *number;
    } else if (*datum.unit == "ft") {
        metres = roundHalfAway(*number * atlasMetresPerFoot * 100) / 100;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(metres)) {
        return std::nullopt;
    }
    return metres;
}

} // namespace ostrakel::detail
