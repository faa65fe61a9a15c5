// The diver's ongoing and coming trips as places to look at on the dive site map.
#include "ostrakel/sites/sites_start.hpp"

#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_order.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/util/text_case.hpp"

#include <cmath>

namespace ostrakel::SitesStart {

namespace {

// Turns trips into map targets, each holding either coordinates or a text to search for.
// tripTargets() walks the sorted trips, drops those that are past and hands the others to
// targetOf(), which prefers the position found by chosenSite() and falls back to the destination.
// A position outside the valid ranges, not a number, or at exactly 0/0 counts as missing.
bool usablePosition(const DiveSite& site) {
    return std::fabs(site.latitude) <= 90 && std::fabs(site.longitude) <= 180 &&
           !(site.latitude == 0 && site.longitude == 0);
}

const DiveSite* chosenSite(const Trip& trip, const std::vector<DiveSite>& sites) {
    // The outer loop runs over the trip's ids, so the trip's own order decides, not that of the
    // site list. A site without a usable position does not end the search; the next id gets its
    // turn.
    for (const auto& wanted : trip.siteIds) {
        const auto key = lowerCased(wanted);
        for (const auto& site : sites) {
            if (site.id.lowercaseText() == key && usablePosition(site)) {
                return &site;
            }
        }
    }
    return nullptr;
}

std::optional<TripTarget> targetOf(const Trip& trip, const std::vector<DiveSite>& sites) {
    const DiveSite* site = chosenSite(trip, sites);
    std::string destination = detail::trimmedWhite(trip.destination);
    if (!site && destination.empty()) {
        return std::nullopt;
    }
    TripTarget target;
    target.tripId = trip.id;
    // Trimming only tests for blankness here; the title keeps the text as it was entered. The
    // generic word is reached when a site was found but name and destination are both blank.
    if (!detail::trimmedSpaces(trip.name).empty()) {
        target.title = trip.name;
    } else if (!detail::trimmedSpaces(trip.destination).empty()) {
        target.title = trip.destination;
    } else {
        target.title = I18n::text(TripText::trip);
    }
    if (site) {
        target.latitude = site->latitude;
        target.longitude = site->longitude;
    } else {
        target.query = std::move(destination);
    }
    return target;
}

} // namespace

std::vector<TripTarget> tripTargets(const std::vector<Trip>& trips,
                                    const std::vector<DiveSite>& sites, std::int64_t nowMs,
                                    std::string_view deviceZone, int max) {
    std::vector<TripTarget> out;
    // The loop compares the count only after adding a target, so without this check a limit of 0
    // would still return one.
    if (max <= 0) {
        return out;
    }
    for (const auto& trip : Trips::sorted(trips, nowMs, deviceZone)) {
        if (Trips::status(trip, nowMs, deviceZone) == Trips::Status::past) {
            continue;
        }
        if (auto target = targetOf(trip, sites)) {
            out.push_back(std::move(*target));
            // Only targets count towards the limit: a trip that yields none does not use up a
            // place.
            if (static_cast<int>(out.size()) >= max) {
                break;
            }
        }
    }
    return out;
}

} // namespace ostrakel::SitesStart
