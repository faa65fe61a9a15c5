// The recorded tissue pressures of a plan's profile thinned for drawing: gaps split the series,
// segment ends always stay, the rest is picked evenly over time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel {

struct ProfilePoint;

/// The gas drawn for a compartment.
enum class TissuePressureGas { total, nitrogen, helium };
inline constexpr std::array<TissuePressureGas, 3> allTissuePressureGases = {
    TissuePressureGas::total, TissuePressureGas::nitrogen, TissuePressureGas::helium};
std::string_view toString(TissuePressureGas gas);
/// Exactly "total", "nitrogen" or "helium"; nothing for any other text.
std::optional<TissuePressureGas> tissuePressureGasFromString(std::string_view text);

/// One retained sample.
struct TissuePressurePoint {
    std::size_t id;      ///< position of the sample in the profile
    std::size_t segment; ///< run of consecutive valid samples, from 0
    double time;         ///< minutes
    std::vector<double> n2;
    std::vector<double> he;

    /// The drawn value of compartment `c` (0 … 15) for `gas`.
    double value(std::size_t c, TissuePressureGas gas) const;

    friend bool operator==(const TissuePressurePoint&, const TissuePressurePoint&) = default;
};

/// At most `maxPoints` points, in profile order.
struct TissuePressureSamples {
    static constexpr std::size_t maxPoints = 320;
    static constexpr std::size_t compartments = 16;

    std::vector<TissuePressurePoint> points;

    /// Empty when no sample is valid, all valid samples share one time, or the segments have
    /// more ends than `maxPoints`. A sample is valid with sixteen finite, non-negative values
    /// of each gas and a finite time not before the last valid one.
    static TissuePressureSamples make(const std::vector<ProfilePoint>& profile);
    /// The point closest in time (the earlier of two equally close ones); the last point when
    /// `time` is absent or not finite; nothing without points.
    const TissuePressurePoint* nearest(std::optional<double> time) const;
    /// The largest drawn value over all points and compartments; 0 without points.
    double maximum(TissuePressureGas gas) const;

    friend bool operator==(const TissuePressureSamples&, const TissuePressureSamples&) = default;
};

namespace TissuePressureChart {

enum class Band { fast, medium, slow };
/// 0 … 4 fast, 5 … 9 medium, the rest slow.
Band band(std::size_t compartment);
/// The hue (0 … 1) of a compartment's colour: 0.06 for the fastest to 0.63 for the slowest.
double hue(std::size_t compartment);
/// The top of the pressure axis: 1.08 × the maximum, at least 0.1 bar.
double pressureTop(double maximum);
/// The end of the time axis: the last point's time, at least 0.01 min.
double timeEnd(const TissuePressureSamples& samples);

} // namespace TissuePressureChart

} // namespace ostrakel
