// Trip phases, display order and lookups.
#include "ostrakel/trips/trip_order.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include <array>

namespace ostrakel::Trips {

namespace {

// Places trips in phases by comparing a given moment with their days, and answers lookups over
// lists of trips. sorted() asks status() for the phase of each trip, gathers the trips per phase
// and orders each group by dateKey() or by creation time. photosOf() builds on photoOwners(): both
// spell an owner as kind, slash and lower-case id, so the two spellings have to stay in step. The
// results hold copies, so they do not depend on the input lists afterwards.
const std::string& dateKey(const Trip& trip) {
    return trip.startDate.empty() ? trip.endDate : trip.startDate;
}

} // namespace

std::string_view rawValue(Status status) {
    switch (status) {
    case Status::now:
        return "now";
    case Status::upcoming:
        return "upcoming";
    case Status::past:
        return "past";
    case Status::undated:
        return "undated";
    }
    return "undated";
}

// Reverses rawValue() by trying each status, so the words are written down only once. The match is
// exact and case-sensitive. A new status has to be added to this list too, or its word is not
// recognised.
std::optional<Status> statusFrom(std::string_view text) {
    for (const Status s : {Status::now, Status::upcoming, Status::past, Status::undated}) {
        if (rawValue(s) == text) {
            return s;
        }
    }
    return std::nullopt;
}

std::string label(Status status) {
    switch (status) {
    case Status::now:
        return I18n::text(TripText::tripNow);
    case Status::upcoming:
        return I18n::text(TripText::tripUpcoming);
    case Status::past:
        return I18n::text(TripText::tripPast);
    case Status::undated:
        return I18n::text(TripText::tripNoDates);
    }
    return {};
}

Status status(const Trip& trip, std::int64_t nowMs, std::string_view deviceZone) {
    // Either date stands in for the other when that one is empty, so a trip with a single date is
    // a one-day trip. With both empty the text does not parse and the trip is undated.
    const std::string& startText = trip.startDate.empty() ? trip.endDate : trip.startDate;
    const std::string& endText = trip.endDate.empty() ? trip.startDate : trip.endDate;
    const auto start = TripTime::dayStart(startText, trip.timeZone, deviceZone);
    if (!start) {
        return Status::undated;
    }
    const auto end = TripTime::dayStart(endText, trip.timeZone, deviceZone);
    if (!end) {
        return Status::undated;
    }
    if (nowMs < *start) {
        return Status::upcoming;
    }
    // *end is 00:00 of the last day, so a day's milliseconds are added to keep that day inside the
    // trip. In UTC, a trip of 2024-05-10 alone is under way until just before 2024-05-11 00:00 and
    // past from that instant.
    if (nowMs < *end + 86'400'000) {
        return Status::now;
    }
    return Status::past;
}

std::vector<Trip> sorted(const std::vector<Trip>& trips, std::int64_t nowMs,
                         std::string_view deviceZone) {
    std::array<std::vector<Trip>, 4> groups;
    for (const Trip& trip : trips) {
        // The enumerator's value is the group's index, so the declaration order of Status and the
        // indices 0 to 3 used below depend on each other.
        groups[static_cast<std::size_t>(status(trip, nowMs, deviceZone))].push_back(trip);
    }
    const auto ascending = [](const Trip& a, const Trip& b) {
        return detail::trips::utf16Less(dateKey(a), dateKey(b));
    };
    const auto descending = [](const Trip& a, const Trip& b) {
        // The arguments are swapped rather than the result negated: a negated comparison would put
        // equal dates before each other, which std::sort does not allow.
        return detail::trips::utf16Less(dateKey(b), dateKey(a));
    };
    std::vector<Trip> out;
    out.reserve(trips.size());
    for (auto& t : stableSorted(groups[0], ascending)) {
        out.push_back(std::move(t));
    }
    for (auto& t : stableSorted(groups[1], ascending)) {
        out.push_back(std::move(t));
    }
    for (auto& t : stableSorted(groups[2], descending)) {
        out.push_back(std::move(t));
    }
    // Dates that did not parse give nothing to order by, so the creation time decides, the larger
    // value first.
    for (auto& t : stableSorted(
             groups[3], [](const Trip&a, const Trip&b) { return a.createdAt > b.createdAt; })) {
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<PlanUse> tripsOfPlan(const std::vector<Trip>& trips, std::string_view planId) {
    std::vector<PlanUse> out;
    const std::string wanted = detail::trips::lowerId(planId);
    for (const Trip& trip : trips) {
        // A trip with two dives of the same plan yields two entries, one per dive.
        for (const PlannedDive& dive : trip.plannedDives) {
            if (detail::trips::lowerId(dive.planId) == wanted) {
                out.push_back(PlanUse{trip, dive});
            }
        }
    }
    return out;
}

std::set<std::string> photoOwners(const Trip& trip) {
    std::set<std::string> keys;
    // The kind in front keeps, say, a flight and a stay with the same id apart.
    const auto add = [&](std::string_view kind, std::string_view id) {
        std::string key(kind);
        key += '/';
        key += detail::trips::lowerId(id);
        keys.insert(std::move(key));
    };
    add("trip", trip.id);
    for (const auto& f : trip.flights) {
        add("flight", f.id);
    }
    for (const auto& t : trip.transfers) {
        add("transfer", t.id);
    }
    for (const auto& s : trip.stays) {
        add("stay", s.id);
    }
    return keys;
}

std::vector<PhotoRecord> photosOf(const Trip& trip, const std::vector<PhotoRecord>& records) {
    const auto owners = photoOwners(trip);
    std::vector<PhotoRecord> out;
    for (const PhotoRecord& record : records) {
        std::string key(rawValue(record.ownerKind));
        key += '/';
        key += detail::trips::lowerId(record.ownerId);
        // Photos of dives and sites are not taken in through their tripId alone; that path is open
        // only to the other kinds.
        const bool partKind =
            record.ownerKind != PhotoOwnerKind::dive && record.ownerKind != PhotoOwnerKind::site;
        if (owners.contains(key) ||
            (partKind && record.tripId && detail::trips::sameId(*record.tripId, trip.id))) {
            out.push_back(record);
        }
    }
    return out;
}

std::optional<Trip> tripOfDive(const std::vector<Trip>& trips, std::string_view diveId) {
    for (const Trip& trip : trips) {
        if (trip.linksDive(diveId)) {
            return trip;
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::Trips
