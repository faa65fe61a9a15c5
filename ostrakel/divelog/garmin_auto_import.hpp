// When the automatic Garmin import runs and how often its timer looks again.
#pragma once

#include <cstdint>
#include <optional>

namespace ostrakel::GarminAutoImport {

/// Dives asked for by one automatic import.
inline constexpr int limit = 10;
/// Least time between two automatic imports.
inline constexpr std::int64_t intervalMs = 600'000;
inline constexpr std::int64_t backgroundMin = 60;
inline constexpr std::int64_t backgroundAfterDiveMin = 15;
/// How long after a dive's end the shorter timer period holds.
inline constexpr std::int64_t afterDiveWindowMs = 86'400'000;

/// Times in milliseconds since 1970; `lastAtMs` 0 or less means no import yet. A last import
/// later than now (the clock was set back) counts as due.
bool due(bool signedIn, bool busy, std::int64_t lastAtMs, std::int64_t nowMs);

/// Minutes until the timer looks again: the shorter period from one hour before the newest
/// dive's end until one day after it.
std::int64_t backgroundIntervalMin(std::optional<std::int64_t> lastDiveEndMs, std::int64_t nowMs);

} // namespace ostrakel::GarminAutoImport
