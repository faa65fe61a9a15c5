// The rules of the dive sites screen that need no widget: the visible lists, the camera span,
// the distance and subtitle lines, the briefing's notes, the maps address.
#pragma once

#include "ostrakel/divelog/my_dives.hpp"
#include "ostrakel/places/dive_center.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/geocoder.hpp"
#include "ostrakel/places/public_sites.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trevanor::SitesScreen {

using Coordinate = std::pair<double, double>; ///< latitude, longitude

inline constexpr Coordinate startCenter{36.2, 29.63};

/// What the lists read of the screen's state.
struct Filters {
    std::string query;
    std::optional<ostrakel::PublicSites::Place> searchedPlace;
    bool favoritesOnly = false;
    bool divedOnly = false;
    double radiusKm = 0;
    Coordinate origin = startCenter; ///< the reference point, else the map centre
};

std::vector<ostrakel::DiveSites::Near>
visibleSites(const std::vector<ostrakel::DiveSite>& sites, const Filters& filters,
             const std::map<ostrakel::Uuid, std::size_t>& dives);
std::vector<ostrakel::DiveSites::NearCenter>
visibleCenters(const std::vector<ostrakel::DiveCenter>& centers, const Filters& filters);
/// Found sites that repeat no own site, nearest first, none dropped for distance.
std::vector<ostrakel::DiveSites::Near> visibleFound(const std::vector<ostrakel::DiveSite>& found,
                                                    const std::vector<ostrakel::DiveSite>& own,
                                                    Coordinate origin);
std::vector<ostrakel::DiveSites::NearCenter>
visibleFoundCenters(const std::vector<ostrakel::DiveCenter>& found,
                    const std::vector<ostrakel::DiveCenter>& own, Coordinate origin);

/// The radius steps of the search, in km: 5, 10, 25, 50 and 100 of the diver's units, whole
/// kilometres or whole miles.
std::vector<double> radiiKm(bool imperial);
/// The step of `imperial`'s list that stands where `radiusKm` stands in the other list; the
/// nearest step for a radius of neither.
double sameStep(double radiusKm, bool imperial);

/// The square shown around a point the screen moves to: 22 km up to a radius of 10 km.
double spanMeters(double radiusKm);
/// The square around a selected record: 11 km up to a radius of 5 km.
double selectionSpanMeters(double radiusKm);

/// A distance in the diver's units: one decimal below 10, whole above; "—" when not finite.
std::string distanceNumber(double km);
/// `distanceNumber` with its unit word, kilometres or miles.
std::string distanceLabel(double km);
/// The heading of an article found near a site, its distance in the diver's units.
std::string nearbyLabel(double km, std::string_view title);
/// A site's depth: whole metres, or whole feet of the unrounded depth in imperial units.
std::string depthText(double metres);
/// Region, kind and depth, the empty ones left out, joined by " · ".
std::string siteSubtitle(const ostrakel::DiveSite& site);
std::string centerSubtitle(const ostrakel::DiveCenter& center);
/// The text with spaces and tabs (not line breaks) trimmed from both ends.
std::string trimmedBlanks(std::string_view text);
/// The non-empty parts joined by " · ".
std::string joined(const std::vector<std::string>& parts);

/// Degrees rounded to five decimals, halves away from zero.
double round5(double degrees);

/// The notes without their source reference lines ("osm:", "wikidata:", "wikipedia:").
std::string filteredNotes(std::string_view notes);
/// The water line of the site's environment.
std::string waterSummary(const ostrakel::DiveSite& site);
/// Text 641 and the altitude in the user's units; empty at 0 m or below.
std::string altitudeText(const ostrakel::DiveSite& site);

/// The number of logged dives at a place, in the word form the count asks for.
std::string divesHere(std::size_t count);

/// The OpenStreetMap address showing the point with its name; always https.
std::string mapsAddress(std::string_view name, double latitude, double longitude);

/// The region a public search names: the place's name up to its first comma.
std::string regionOf(std::string_view placeName);

/// The diver's own sites whose name or alias the text names, as places to go to (kind
/// `feature`), in list order; sites without a usable position are left out.
std::vector<ostrakel::PublicSites::Place> ownPlaces(const std::vector<ostrakel::DiveSite>& sites,
                                                    std::string_view text);
/// The places whose name the text names, in their order (the looser second search answers
/// with neighbours of the place too).
std::vector<ostrakel::PublicSites::Place>
namedPlaces(const std::vector<ostrakel::PublicSites::Place>& places, std::string_view text);
/// The settlement a reverse answer names, as the reference of a public search: nothing when the
/// answer names no place.
std::optional<ostrakel::PublicSites::Place>
settlementOf(const std::optional<ostrakel::ReversePlace>& answer);

} // namespace trevanor::SitesScreen

namespace trevanor::SitesScreen {
/// The catalogue text of a failed map picture.
std::string mapErrorText(int kind);
} // namespace trevanor::SitesScreen
