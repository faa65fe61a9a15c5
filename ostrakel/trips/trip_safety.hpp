// Fly-after-dive checks of a trip's flights against its logged, pending and planned dives.
#pragma once

#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/trips/trip.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::TripSafety {

inline constexpr std::int64_t hourMs = 3'600'000;
inline constexpr std::int64_t dayMs = 86'400'000;
/// An unlinked dive counts for a flight that leaves at most this long after its end.
inline constexpr std::int64_t pullWindowMs = 7 * dayMs;

struct TripDive {
    std::string id;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::optional<bool> deco;
    std::optional<double> modelMin;
    bool planned = false;

    /// End plus the model minutes; none when unknown or not representable.
    std::optional<std::int64_t> modelClearMs() const;
    NoFly::Dive noFly() const;
    bool operator==(const TripDive&) const = default;
};

struct FlightCheck {
    std::string flightId;
    std::int64_t departAt = 0;
    std::string zone;
    std::int64_t until = 0;
    NoFly::Rule rule = NoFly::Rule::single;
    bool fromModel = false;
    std::int64_t lastEnd = 0;
    bool tooEarly = false;
    std::vector<std::string> limitingDiveIds;
    bool operator==(const FlightCheck&) const = default;
};

struct NextFlight {
    std::string tripId;
    std::string flightId;
    std::int64_t departAt = 0;
    std::string zone;
    std::string label;
    bool tooEarly = false;
    bool operator==(const NextFlight&) const = default;
};

struct PlanInfo {
    std::optional<double> runtimeMin;
    std::optional<bool> deco;
    bool operator==(const PlanInfo&) const = default;
};

/// Duplicate ids (ignoring case) count once; a flight without a parsable departure or
/// without dives ending before it gets no check.
std::vector<FlightCheck> checks(const Trip& trip, const std::vector<TripDive>& dives,
                                std::string_view deviceZone);
/// None when the planned time does not parse; a missing or unusable run time is 60 minutes.
std::optional<TripDive> planned(const Trip& trip, const PlannedDive& dive,
                                std::optional<double> runtimeMin, std::optional<bool> deco,
                                std::string_view deviceZone);
/// The too-early line in `lang`, or none when the check passes.
std::optional<std::string> warningText(const FlightCheck& check, std::string_view deviceZone,
                                       std::string_view lang);
/// The all-clear line in `lang`, or none when the check is too early.
std::optional<std::string> okText(const FlightCheck& check, std::string_view deviceZone,
                                  std::string_view lang);
/// The too-early checks limited by a planned dive of the plan.
std::vector<FlightCheck> planWarnings(const Trip& trip, const std::vector<FlightCheck>& checks,
                                      std::string_view planId);
std::optional<NextFlight> nextFlight(const std::vector<Trip>& trips,
                                     const std::map<std::string, std::vector<FlightCheck>>& checks,
                                     std::int64_t now, std::string_view deviceZone,
                                     std::int64_t windowDays);
/// The departure zone when usable, else the device zone.
std::string displayZone(const Flight& flight, std::string_view deviceZone);
/// Minutes to milliseconds, truncated toward zero; none when not finite or too large.
std::optional<std::int64_t> minutesMs(double minutes);

} // namespace ostrakel::TripSafety
