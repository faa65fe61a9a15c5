// Combining hashes of record fields in declaration order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace ostrakel {

/// Mixes `value` into `seed` (the boost scheme widened to 64 bits).
inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 12) + (seed >> 4);
}

/// Positive and negative zero compare equal, so they must hash alike.
inline std::size_t hashDouble(double value) {
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

/// A presence marker, then the value when present.
template <class T, class H = std::hash<T>>
inline void hashOptional(std::size_t& seed, const std::optional<T>& value, H hasher = {}) {
    hashCombine(seed, value ? 1u : 0u);
    if (value) {
        hashCombine(seed, hasher(*value));
    }
}

/// The element count, then every element.
template <class T> void hashList(std::size_t& seed, const std::vector<T>& values) {
    hashCombine(seed, values.size());
    for (const auto& value : values) {
        hashCombine(seed, std::hash<T>{}(value));
    }
}

inline void hashOptionalDouble(std::size_t& seed, const std::optional<double>& value) {
    hashCombine(seed, value ? 1u : 0u);
    if (value) {
        hashCombine(seed, hashDouble(*value));
    }
}

} // namespace ostrakel
