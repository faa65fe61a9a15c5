// Oxygen toxicity: the CNS clock and the whole-body dose in OTU.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace ostrakel::Oxygen {

struct LimitRow {
    double ppO2Bar;
    double limitMin; ///< allowed single exposure
};

/// Single-exposure limits in rising order of ppO2; the rows above 1.6 bar extend the NOAA table.
inline constexpr std::array<LimitRow, 16> cnsLimits = {{
    {0.5, std::numeric_limits<double>::infinity()},
    {0.6, 720},
    {0.7, 570},
    {0.8, 450},
    {0.9, 360},
    {1.0, 300},
    {1.1, 240},
    {1.2, 210},
    {1.3, 180},
    {1.4, 150},
    {1.5, 120},
    {1.6, 45},
    {1.7, 30},
    {1.8, 20},
    {1.9, 15},
    {2.0, 10},
}};

inline constexpr double otuExponent = 0.833;
inline constexpr double cnsHalfTimeMin = 90;
/// One slice per started 10 seconds.
inline constexpr double slicesPerMinute = 6;
/// Slices of one segment at most. Beyond about 121 days a segment is cut into longer slices
/// rather than looping for ever; real dive segments never come near.
inline constexpr std::int64_t maxSlices = std::int64_t{1} << 20;

struct Exposure {
    double cns = 0; ///< percent of the allowed single exposure
    double otu = 0;
    friend bool operator==(const Exposure&, const Exposure&) = default;
};

/// CNS percent per minute at a constant ppO2 (bar): 0 up to 0.5 bar and for NaN, 10 from
/// 2.0 bar up, else 100 over the limit interpolated linearly between the table rows.
double cnsRate(double ppO2Bar);

/// OTU per minute: ((ppO2 − 0.5) × 2)^0.833 above 0.5 bar, else 0.
double otuRate(double ppO2Bar);

/// CNS and OTU of a segment whose ppO2 changes linearly from `ppO2FromBar` to `ppO2ToBar`,
/// summed over 10-second slices at their midpoints. A duration that is not above zero (NaN
/// included) gives nothing; an infinite one gives infinite doses wherever a slice's rate is
/// positive.
Exposure exposure(double ppO2FromBar, double ppO2ToBar, double minutes);

/// The CNS percent left after `minutes` at the surface (half-time 90 minutes, no clamping).
double cnsAfterSurfaceInterval(double cns, double minutes);

} // namespace ostrakel::Oxygen
