// The constants of the Bühlmann ZH-L16C model: half-times and a/b coefficients.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace ostrakel::ZHL16C {

inline constexpr std::size_t count = 16;
/// The double nearest ln 2.
inline constexpr double ln2 = 0.6931471805599453;

using Table = std::array<double, count>;

// Compartment 1 first. Half-times in minutes, a in bar, b dimensionless.
inline constexpr Table n2HalfTime = {5.0,   8.0,   12.5,  18.5,  27.0,  38.3,  54.3,  77.0,
                                     109.0, 146.0, 187.0, 239.0, 305.0, 390.0, 498.0, 635.0};
inline constexpr Table n2A = {1.1696, 1.0,  0.8618, 0.7562, 0.62,   0.5043, 0.441, 0.4,
                              0.375,  0.35, 0.3295, 0.3065, 0.2835, 0.261,  0.248, 0.2327};
inline constexpr Table n2B = {0.5578, 0.6514, 0.7222, 0.7825, 0.8126, 0.8434, 0.8693, 0.891,
                              0.9092, 0.9222, 0.9319, 0.9403, 0.9477, 0.9544, 0.9602, 0.9653};
inline constexpr Table heHalfTime = {1.88, 3.02,  4.72,  6.99,  10.21,  14.48,  20.53,  29.11,
                                     41.2, 55.19, 70.69, 90.34, 115.29, 147.42, 188.24, 240.03};
inline constexpr Table heA = {1.6189, 1.383,  1.1919, 1.0458, 0.922,  0.8205, 0.7305, 0.6502,
                              0.595,  0.5545, 0.5333, 0.5189, 0.5181, 0.5176, 0.5172, 0.5119};
inline constexpr Table heB = {0.477,  0.5747, 0.6527, 0.7223, 0.7582, 0.7957, 0.8279, 0.8553,
                              0.8757, 0.8903, 0.8997, 0.9073, 0.9122, 0.9171, 0.9217, 0.9267};

namespace detail {
constexpr Table rates(const Table& halfTimes) {
    Table result{};
    for (std::size_t i = 0; i < count; ++i) {
        result[i] = ln2 / halfTimes[i];
    }
    return result;
}
} // namespace detail

/// Rate constants per minute, ln 2 / half-time (the same doubles the division gives at run time).
inline constexpr Table kN2Table = detail::rates(n2HalfTime);
inline constexpr Table kHeTable = detail::rates(heHalfTime);

/// Nitrogen rate constant per minute of compartment `i` (0 to 15; anything else is a
/// programming error).
constexpr double kN2(std::size_t i) {
    assert(i < count);
    return kN2Table[i];
}
/// Helium rate constant per minute of compartment `i` (0 to 15).
constexpr double kHe(std::size_t i) {
    assert(i < count);
    return kHeTable[i];
}

} // namespace ostrakel::ZHL16C
