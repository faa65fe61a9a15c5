// Sample times of the tank readers: a start in milliseconds plus seconds into the dive.
#pragma once

#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

namespace ostrakel::detail {

/// `startMs` plus `seconds` × 1000 rounded with halves upward; nothing when the sum is not a
/// finite number that fits 64 bits.
inline std::optional<std::int64_t> sampleMs(std::int64_t startMs, double seconds) {
    const auto offset = truncatedInt64(std::floor(seconds * 1000 + 0.5));
    std::int64_t sum = 0;
    if (!offset || __builtin_add_overflow(startMs, *offset, &sum)) {
        return std::nullopt;
    }
    return sum;
}

} // namespace ostrakel::detail
