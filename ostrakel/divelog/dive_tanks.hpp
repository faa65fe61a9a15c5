// Tank pressure series of a logged dive: taken from the dive or its file, resampled for storage.
#pragma once

#include "ostrakel/divefile/tank_series.hpp"
#include "ostrakel/divelog/dive_tank.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ostrakel::DiveTanks {

/// Largest number of tanks stored with one profile.
inline constexpr std::size_t maxTanks = 6;

/// `ownTanks` (the series the dive already carries) when there are any; else entry `index` of
/// the file's dives when the file is given and has it; else nothing.
std::vector<Series> forDive(const std::vector<Series>& ownTanks,
                            std::optional<std::span<const std::uint8_t>> data,
                            std::string_view fileName, std::size_t index);

/// Stored records of the first six series: seconds from `start` (ms) rounded, samples before
/// `start` or less than `stepS` seconds after the last kept one dropped, tenths of a bar
/// clamped to 0…6000. A series that keeps fewer than 2 or more than 2400 samples, or would not
/// be valid, gives no record; samples whose time or pressure is not finite are dropped.
std::vector<DiveTank> tracks(const std::vector<Series>& series, std::int64_t start,
                             std::int64_t stepS);

} // namespace ostrakel::DiveTanks
