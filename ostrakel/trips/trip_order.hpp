// Trip phases, the trip list's display order and lookups over lists of trips.
#pragma once

#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/trips/trip.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// A new sorted list; values that neither comes before the other keep their input order,
/// whatever the underlying sort does.
template <class T, class Before>
std::vector<T> stableSorted(const std::vector<T>& values, Before before) {
    std::vector<std::pair<std::size_t, const T*>> order;
    order.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        order.emplace_back(i, &values[i]);
    }
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (before(*a.second, *b.second)) {
            return true;
        }
        if (before(*b.second, *a.second)) {
            return false;
        }
        return a.first < b.first;
    });
    std::vector<T> out;
    out.reserve(values.size());
    for (const auto& entry : order) {
        out.push_back(*entry.second);
    }
    return out;
}

namespace Trips {

enum class Status { now, upcoming, past, undated };

std::string_view rawValue(Status status);
std::optional<Status> statusFrom(std::string_view text);
/// The status label text in the current language.
std::string label(Status status);

/// Undated when the start (or, empty, the end) date does not parse; the trip runs from 00:00
/// of its start date to 24 h after 00:00 of its end date in its zone.
Status status(const Trip& trip, std::int64_t nowMs, std::string_view deviceZone);
/// Under way, then upcoming (earliest first), past (latest first), undated (newest first).
std::vector<Trip> sorted(const std::vector<Trip>& trips, std::int64_t nowMs,
                         std::string_view deviceZone);

struct PlanUse {
    Trip trip;
    PlannedDive dive;
};
/// Every (trip, planned dive) whose plan id equals `planId` ignoring case, in list order.
std::vector<PlanUse> tripsOfPlan(const std::vector<Trip>& trips, std::string_view planId);
/// "trip/", "flight/", "transfer/" and "stay/" keys with lower-case ids.
std::set<std::string> photoOwners(const Trip& trip);
/// The records, in input order, owned by one of the trip's keys, or, for kinds other than dive
/// and site, carrying the trip's id as `tripId` (ignoring case): photos of parts since removed
/// still belong to their trip.
std::vector<PhotoRecord> photosOf(const Trip& trip, const std::vector<PhotoRecord>& records);
/// The first trip that links the dive.
std::optional<Trip> tripOfDive(const std::vector<Trip>& trips, std::string_view diveId);

} // namespace Trips

} // namespace ostrakel
