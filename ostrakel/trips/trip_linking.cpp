/*
 * Suggests which logged dives belong to a trip and which catalogue sites its dives visited. Log
 * entries and catalogue sites are first reduced to LogDive and Site values, on which both searches
 * run. Dives are chosen by the trip's dates and by distance to its listed sites; sites are then
 * found from the dives already linked, so linking more dives can bring up more sites. Nothing is
 * changed in the trip; the results are ids in a fixed order for the caller to use.
 */
#include "ostrakel/trips/trip_linking.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text_util.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace ostrakel::TripLinking {
namespace {

using detail::trips::lowerId;
using detail::trips::utf16Less;

// Twice the mean Earth radius of 6371.0088 km, because the haversine formula multiplies the
// arcsine by the diameter.
constexpr double earthDiameterKm = 12742.0176;
constexpr std::int64_t dayMs = 86'400'000;

struct Position {
    double latitude;
    double longitude;
};

// Lets a position through only if both halves are finite and in range. Exactly 0, 0 is treated as
// not set, though one zero alone is accepted, so places on the equator or the prime meridian still
// work.
std::optional<Position> usable(std::optional<double> latitude, std::optional<double> longitude) {
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
        std::abs(*latitude) > 90 || std::abs(*longitude) > 180 ||
        (*latitude == 0 && *longitude == 0)) {
        return std::nullopt;
    }
    return Position{*latitude, *longitude};
}

double kmBetween(const Position& a, const Position& b) {
    return distanceKm(a.latitude, a.longitude, b.latitude, b.longitude);
}

bool diveBefore(const LogDive& a, const LogDive& b) {
    if (a.date != b.date) {
        return a.date < b.date;
    }
    // Dives with the same time are ordered by id, which keeps the result independent of the log's
    // order.
    return utf16Less(a.id, b.id);
}

struct PlacedSite {
    // Points into the vector given to tripSites, which must outlive this value and not be resized
    // meanwhile.
    const Site* site;
    Position at;
};

// Listed sites without a usable position are left out, so an empty result can also mean that the
// trip has sites but none can be placed.
std::vector<PlacedSite> tripSites(const Trip& trip, const std::vector<Site>& sites) {
    std::set<std::string> listed;
    for (const auto& id : trip.siteIds) {
        listed.insert(lowerId(id));
    }
    std::vector<PlacedSite> out;
    for (const auto& site : sites) {
        const auto at = usable(site.latitude, site.longitude);
        if (at && listed.contains(lowerId(site.id))) {
            out.push_back({&site, *at});
        }
    }
    return out;
}

std::vector<LogDive> logDives(const std::vector<DiveLogEntry>& log) {
    std::vector<LogDive> out;
    out.reserve(log.size());
    for (const auto& entry : log) {
        out.emplace_back(entry);
    }
    return out;
}

std::vector<Site> catalogueSites(const std::vector<DiveSite>& sites) {
    std::vector<Site> out;
    out.reserve(sites.size());
    for (const auto& site : sites) {
        out.emplace_back(site);
    }
    return out;
}

} // namespace

LogDive::LogDive(std::string id_, std::int64_t date_, std::string site_,
                 std::optional<double> latitude_, std::optional<double> longitude_)
    : id(std::move(id_)), date(date_), site(std::move(site_)), latitude(latitude_),
      longitude(longitude_) {}

// A date that cannot be expressed in milliseconds becomes 0, the start of 1970, which puts the
// dive outside the window of a present-day trip.
LogDive::LogDive(const DiveLogEntry& entry)
    : id(entry.id.lowercaseText()), date(TripTime::ms(entry.date.secondsSince1970()).value_or(0)),
      site(entry.site), latitude(entry.latitude), longitude(entry.longitude) {}

Site::Site(std::string id_, std::string name_, double latitude_, double longitude_)
    : id(std::move(id_)), name(std::move(name_)), latitude(latitude_), longitude(longitude_) {}

Site::Site(const DiveSite& site)
    : id(site.id.lowercaseText()), name(site.name), latitude(site.latitude),
      longitude(site.longitude) {}

// Makes names comparable: outer white space goes, inner runs become one space, and case is
// lowered. "  Blue   Hole " becomes "blue hole", and a text of white space alone becomes empty.
std::string norm(std::string_view text) {
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    icu::UnicodeString joined;
    icu::UnicodeString piece;
    const auto flush = [&] {
        if (piece.isEmpty()) {
            return;
        }
        if (!joined.isEmpty()) {
            joined.append(UChar(' '));
        }
        joined.append(piece);
        piece.remove();
    };
    for (std::int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        if (u_isUWhiteSpace(c)) {
            flush();
        } else {
            piece.append(c);
        }
        i += U16_LENGTH(c);
    }
    flush();
    std::string out;
    joined.toUTF8String(out);
    return lowerCased(out);
}

// Great-circle distance by the haversine formula, with arguments in degrees. One degree of
// latitude along a meridian gives about 111.2 km.
double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double toRad = std::numbers::pi / 180.0;
    const double p1 = lat1 * toRad;
    const double p2 = lat2 * toRad;
    const double dp = (lat2 - lat1) * toRad;
    const double dl = (lon2 - lon1) * toRad;
    const double s1 = std::sin(dp / 2);
    const double s2 = std::sin(dl / 2);
    const double a = s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2;
    // Rounding can push the root just above 1 for opposite points of the globe, where asin would
    // return NaN.
    return earthDiameterKm * std::asin(std::min(std::sqrt(a), 1.0));
}

std::vector<std::string> suggestDives(const Trip& trip, const std::vector<Trip>& allTrips,
                                      const std::vector<LogDive>& log,
                                      const std::vector<Site>& sites, std::string_view deviceZone) {
    const std::string self = lowerId(trip.id);
    std::set<std::string, std::less<>> taken;
    for (const auto& other : allTrips) {
        // This trip's ids are read from `trip` below, not from its copy in the list. A dive that
        // is only in the copy can therefore be suggested again.
        if (lowerId(other.id) == self) {
            continue;
        }
        for (const auto& id : other.diveIds) {
            taken.insert(lowerId(id));
        }
    }
    for (const auto& id : trip.diveIds) {
        taken.insert(lowerId(id));
    }
    for (const auto& id : trip.excludedDiveIds) {
        taken.insert(lowerId(id));
    }
    const auto near = tripSites(trip, sites);
    // If only one date is set it serves as both ends, which makes a window of one day.
    const std::string& first = trip.startDate.empty() ? trip.endDate : trip.startDate;
    const std::string& last = trip.endDate.empty() ? trip.startDate : trip.endDate;
    const auto from = TripTime::dayStart(first, trip.timeZone, deviceZone);
    const auto to = TripTime::dayStart(last, trip.timeZone, deviceZone);
    const bool dated = from && to;
    // With neither dates nor placed sites there is nothing to judge by. Without this return, the
    // `near.empty()` test below would accept each free dive that has a position.
    if (!dated && near.empty()) {
        return {};
    }
    const double radius = dated ? nearSiteKm : nearSiteUndatedKm;
    // Added to the start of the last day so that this day is included; the end itself is
    // exclusive. For a trip ending on the 3rd, a dive at 15:00 on the 3rd still counts. The 0 is
    // not read when the trip is undated.
    const std::int64_t windowEnd = dated ? *to + dayMs : 0;

    std::vector<LogDive> picked;
    for (const auto& dive : log) {
        if (taken.contains(lowerId(dive.id))) {
            continue;
        }
        if (dated && (dive.date < *from || dive.date >= windowEnd)) {
            continue;
        }
        if (const auto at = usable(dive.latitude, dive.longitude)) {
            const bool close =
                near.empty() || std::any_of(near.begin(), near.end(), [&](const PlacedSite& s) {
                    return kmBetween(*at, s.at) <= radius;
                });
            if (!close) {
                continue;
            }
        } else if (!dated) {
            // Without dates the position is the only evidence, so a dive lacking one is dropped.
            // In a dated trip it stays, on the strength of its date.
            continue;
        }
        picked.push_back(dive);
    }
    const auto ordered = stableSorted(picked, diveBefore);
    std::vector<std::string> ids;
    ids.reserve(ordered.size());
    for (const auto& dive : ordered) {
        ids.push_back(dive.id);
    }
    return ids;
}

std::vector<std::string> suggestDives(const Trip& trip, const std::vector<Trip>& allTrips,
                                      const std::vector<DiveLogEntry>& log,
                                      const std::vector<DiveSite>& sites,
                                      std::string_view deviceZone) {
    // The converted lists are temporaries that last until the call returns; the result holds only
    // copied ids, no pointers into them.
    return suggestDives(trip, allTrips, logDives(log), catalogueSites(sites), deviceZone);
}

std::vector<std::string> suggestSites(const Trip& trip, const std::vector<LogDive>& log,
                                      const std::vector<Site>& sites) {
    std::set<std::string, std::less<>> listed;
    for (const auto& id : trip.siteIds) {
        listed.insert(lowerId(id));
    }
    // Ids compare without regard to case; each is lowered once, not once per pair.
    std::set<std::string, std::less<>> linkedIds;
    for (const auto& id : trip.diveIds) {
        linkedIds.insert(lowerId(id));
    }
    std::vector<LogDive> linked;
    for (const auto& dive : log) {
        if (linkedIds.contains(lowerId(dive.id))) {
            linked.push_back(dive);
        }
    }
    linked = stableSorted(linked, diveBefore);
    // Sorting by id makes the order of sites found for the same dive independent of the
    // catalogue's order.
    const auto candidates =
        stableSorted(sites, [](const Site& a, const Site& b) { return utf16Less(a.id, b.id); });
    // Facts worked out once per site and not again for each dive. `facts[i]` describes
    // `candidates[i]`, so the two lists must keep the same order and length.
    struct Candidate {
        bool open;
        std::optional<Position> at;
        std::string key;
    };
    std::vector<Candidate> facts;
    facts.reserve(candidates.size());
    for (const auto& site : candidates) {
        facts.push_back({!listed.contains(lowerId(site.id)), usable(site.latitude, site.longitude),
                         norm(site.name)});
    }
    // A great circle is never shorter than its north-south part: sites further apart in
    // latitude than this (with room for rounding) cannot lie within the same-site distance.
    constexpr double smallEarthKmPerDegree = 6350.0 * 3.14159265358979 / 180.0;
    // The smaller Earth gives about 110.8 km per degree against 111.2 in distanceKm, so the reach
    // errs on the wide side and drops no pair that the exact test would accept.
    constexpr double latitudeReach = (sameSiteKm + 0.5) / smallEarthKmPerDegree;
    std::vector<std::string> out;
    std::set<std::string, std::less<>> added;
    for (const auto& dive : linked) {
        const auto at = usable(dive.latitude, dive.longitude);
        const auto key = norm(dive.site);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const auto& fact = facts[i];
            if (!fact.open) {
                continue;
            }
            // The latitude comparison comes first because it is cheap and spares most distant
            // pairs the trigonometry.
            const bool near = at && fact.at &&
                              std::abs(at->latitude - fact.at->latitude) <= latitudeReach &&
                              kmBetween(*at, *fact.at) <= sameSiteKm;
            // Either closeness or an equal name is enough. The empty test keeps a dive without a
            // site name from matching each unnamed site.
            const bool matches = near || (!key.empty() && key == fact.key);
            // A site reached by several dives is listed once, at the place of the earliest dive
            // that matched it.
            if (matches && added.insert(candidates[i].id).second) {
                out.push_back(candidates[i].id);
            }
        }
    }
    return out;
}

std::vector<std::string> suggestSites(const Trip& trip, const std::vector<DiveLogEntry>& log,
                                      const std::vector<DiveSite>& sites) {
    return suggestSites(trip, logDives(log), catalogueSites(sites));
}

} // namespace ostrakel::TripLinking
