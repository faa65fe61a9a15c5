// The dive sites screen's rules that need no widget.
#include "trevanor/sites/dive_sites_logic.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/places/dive_site_search.hpp"
#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/place_names.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/distance_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/http_url.hpp"
#include "trevanor/sites/sites_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace trevanor::SitesScreen {
namespace {

// Works out what the dive sites screen lists and the texts it shows, without touching a widget.
// Lists pass through two stages: records are first filtered by query, favourites, dives or
// ownership, and the rest goes to a distance step measured from an origin. The other functions
// turn records, radii and coordinates into labels, map spans and search suggestions. Nothing is
// stored here between calls, though labels follow the application's current language and units.
std::string lower(std::string_view text) {
    // ASCII folding is enough for the needle test of centres: letters beyond ASCII compare as
    // typed.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return out;
}

// A radius of 0 or less keeps every record.
double limit(double radiusKm) {
    return radiusKm > 0 ? radiusKm : std::numeric_limits<double>::infinity();
}

// Gives the fewest digits that read back as the same number, with a point as the decimal mark
// whatever the locale, as a web address needs. The buffer has room for any double in this form.
std::string shortest(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

} // namespace

// Two positions are in play: the searched place goes into the text search, while the distances and
// the radius are measured from the origin in the filters.
std::vector<ostrakel::DiveSites::Near>
visibleSites(const std::vector<ostrakel::DiveSite>& sites, const Filters& filters,
             const std::map<ostrakel::Uuid, std::size_t>& dives) {
    std::optional<std::pair<double, double>> around;
    if (filters.searchedPlace) {
        around = std::pair{filters.searchedPlace->latitude, filters.searchedPlace->longitude};
    }
    // Absent and empty differ: absent means no restriction, while an empty set, the result of
    // "dived only" without any dives, lets no site through.
    std::optional<std::set<ostrakel::Uuid>> only;
    if (filters.divedOnly) {
        only.emplace();
        for (const auto& [id, count] : dives) {
            // Being a key in the map is enough; the count itself is not looked at.
            only->insert(id);
        }
    }
    const auto matching =
        ostrakel::DiveSites::search(sites, filters.query, around, 25, filters.favoritesOnly, only);
    return ostrakel::DiveSites::near(matching, filters.origin.first, filters.origin.second,
                                     limit(filters.radiusKm));
}

std::vector<ostrakel::DiveSites::NearCenter>
visibleCenters(const std::vector<ostrakel::DiveCenter>& centers, const Filters& filters) {
    // Trimming first makes a query of blanks equal to an empty one, which keeps every centre that
    // passes the favourites test.
    const std::string needle = lower(trimmedBlanks(filters.query));
    std::vector<ostrakel::DiveCenter> kept;
    for (const auto& center : centers) {
        if (filters.favoritesOnly && !center.favorite) {
            continue;
        }
        // One hit in the name, address or notes is enough. The needle is searched as a whole, so
        // two words must stand next to each other in the same field.
        if (!needle.empty() && lower(center.name).find(needle) == std::string::npos &&
            lower(center.address).find(needle) == std::string::npos &&
            lower(center.notes).find(needle) == std::string::npos) {
            continue;
        }
        kept.push_back(center);
    }
    return ostrakel::DiveSites::nearCenters(kept, filters.origin.first, filters.origin.second,
                                            filters.radiusKm);
}

// Leaves out the found sites already among the user's own and puts no limit on distance, since the
// radius belongs to the saved lists.
std::vector<ostrakel::DiveSites::Near> visibleFound(const std::vector<ostrakel::DiveSite>& found,
                                                    const std::vector<ostrakel::DiveSite>& own,
                                                    Coordinate origin) {
    return ostrakel::DiveSites::near(ostrakel::PublicSites::newOnly(found, own), origin.first,
                                     origin.second, limit(0));
}

std::vector<ostrakel::DiveSites::NearCenter>
visibleFoundCenters(const std::vector<ostrakel::DiveCenter>& found,
                    const std::vector<ostrakel::DiveCenter>& own, Coordinate origin) {
    // Centres are matched by identifier alone, so one saved under a different identifier stays in
    // the found list even if its name is the same.
    std::set<ostrakel::Uuid> ownIds;
    for (const auto& center : own) {
        ownIds.insert(center.id);
    }
    std::vector<ostrakel::DiveCenter> kept;
    for (const auto& center : found) {
        if (!ownIds.contains(center.id)) {
            kept.push_back(center);
        }
    }
    return ostrakel::DiveSites::nearCenters(kept, origin.first, origin.second, 0);
}

// The choices are round numbers in the user's unit, but the result is in kilometres either way:
// the first imperial step is 5 miles, or 8.04672.
std::vector<double> radiiKm(bool imperial) {
    constexpr double kmPerMile = 1.609344;
    std::vector<double> steps{5, 10, 25, 50, 100};
    if (imperial) {
        for (double& step : steps) {
            step *= kmPerMile;
        }
    }
    return steps;
}

// Carries a chosen radius over when the unit changes, keeping its place in the list. Both lists
// are compared, because the old value comes from the other one: 25 km matches the third metric
// step exactly and becomes 25 miles, 40.2336 km. Compared with the mile steps alone it would fall
// to 10 miles, the nearest in length.
double sameStep(double radiusKm, bool imperial) {
    const std::vector<double> wanted = radiiKm(imperial);
    const std::vector<double> other = radiiKm(!imperial);
    std::size_t best = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        for (const double step : {wanted[i], other[i]}) {
            // The strict comparison keeps the earlier step on a tie. A radius that is not a number
            // never compares as nearer, so the first step is returned.
            if (std::fabs(step - radiusKm) < nearest) {
                nearest = std::fabs(step - radiusKm);
                best = i;
            }
        }
    }
    return wanted[best];
}

// The width of map that shows the whole circle: twice the radius plus a tenth, so 25 km gives
// 55,000 m. Radii up to 10 km, including the 0 that means no limit, share 22,000 m, which is also
// what the formula gives at 10, so there is no jump.
double spanMeters(double radiusKm) {
    return radiusKm <= 10 ? 22'000 : 2'200 * radiusKm;
}

// The same rule with a lower floor, so a selection can be seen closer: 5 km gives 11,000 m here
// and 22,000 m above.
double selectionSpanMeters(double radiusKm) {
    return radiusKm <= 5 ? 11'000 : 2'200 * radiusKm;
}

std::string distanceNumber(double km) {
    return ostrakel::DistanceText::figure(km);
}

std::string distanceLabel(double km) {
    return ostrakel::DistanceText::label(km);
}

std::string nearbyLabel(double km, std::string_view title) {
    return ostrakel::DistanceText::nearbyLabel(km, title);
}

// Strips spaces and tabs at both ends; line breaks and other blanks stay.
std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Empty parts are skipped together with their separator, so callers can pass fields that may be
// missing: "Gozo", "" and "30 m" give "Gozo · 30 m".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += " · ";
        }
        out += part;
    }
    return out;
}

std::string depthText(double metres) {
    // Feet from the metres themselves: whole metres converted again would be off by a foot.
    if (ostrakel::Units::isImperial()) {
        return ostrakel::Units::format(metres, ostrakel::UnitQuantity::depth, 0);
    }
    return ostrakel::I18n::text(131, ostrakel::Units::figure(metres, 0));
}

std::string siteSubtitle(const ostrakel::DiveSite& site) {
    std::vector<std::string> parts{site.region, ostrakel::SiteLabels::text(site.type)};
    // The depth is optional, and a stored value that is not finite is treated as missing rather
    // than printed.
    if (site.maxDepthM && std::isfinite(*site.maxDepthM)) {
        parts.push_back(depthText(*site.maxDepthM));
    }
    return joined(parts);
}

std::string centerSubtitle(const ostrakel::DiveCenter& center) {
    return joined({ostrakel::SiteLabels::text(center.type), center.address});
}

// Five decimals are about a metre of latitude: 48.1234567 becomes 48.12346. A value that is not
// finite becomes 0, so callers who must tell that from a real 0 have to check beforehand.
double round5(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    return std::round(degrees * 100000.0) / 100000.0;
}

// Drops the reference lines from the notes before they are shown. Empty lines go as well, so
// paragraphs close up: "Reef", an empty line, "osm:1" and "Wreck" give two lines, "Reef" and
// "Wreck".
std::string filteredNotes(std::string_view notes) {
    std::string out;
    std::size_t start = 0;
    while (start <= notes.size()) {
        auto end = notes.find('\n', start);
        if (end == std::string_view::npos) {
            end = notes.size();
        }
        const auto line = notes.substr(start, end - start);
        // The first two prefixes must be in lower case, while "Wikipedia:" is accepted in any
        // case. Ten characters is exactly the length of that prefix, so the rest of the line need
        // not be copied.
        const bool reference = line.starts_with("osm:") || line.starts_with("wikidata:") ||
                               lower(line.substr(0, 10)).starts_with("wikipedia:");
        if (!line.empty() && !reference) {
            if (!out.empty()) {
                out += '\n';
            }
            out += line;
        }
        // On the last line this moves past the end of the text, which ends the loop.
        start = end + 1;
    }
    return out;
}

std::string waterSummary(const ostrakel::DiveSite& site) {
    return ostrakel::WaterDensityText::summary(ostrakel::DiveEnvironment(0, site.water));
}

std::string divesHere(std::size_t count) {
    return ostrakel::I18n::counted(SitesText::divesHere, static_cast<long long>(count));
}

std::string altitudeText(const ostrakel::DiveSite& site) {
    // Written as a negation so that a value that is not a number also gives no text, along with
    // sea level and below.
    if (!(site.altitudeM > 0)) {
        return {};
    }
    return ostrakel::I18n::text(641) + " " +
           ostrakel::Units::number(site.altitudeM, ostrakel::UnitQuantity::depth) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::depth);
}

// The position appears three times, for the point, the marker and the map centre, from the same
// two strings so that they agree. The name is encoded because an "&" or "#" in it would otherwise
// cut the address apart.
std::string mapsAddress(std::string_view name, double latitude, double longitude) {
    const std::string lat = shortest(latitude);
    const std::string lon = shortest(longitude);
    return "https://www.openstreetmap.org/?ll=" + lat + "," + lon +
           "&q=" + ostrakel::HttpUrl::percentEncoded(name, "-._~") + "&mlat=" + lat +
           "&mlon=" + lon + "#map=15/" + lat + "/" + lon;
}

// Returns the first non-empty piece between commas: "Dahab, Egypt" gives "Dahab" and ",Dahab"
// gives the same. Pieces are not trimmed, so a blank before the name stays. Text made up of commas
// gives an empty string.
std::string regionOf(std::string_view placeName) {
    std::size_t start = 0;
    while (start <= placeName.size()) {
        auto end = placeName.find(',', start);
        if (end == std::string_view::npos) {
            end = placeName.size();
        }
        if (end > start) {
            return std::string(placeName.substr(start, end - start));
        }
        start = end + 1;
    }
    return {};
}

} // namespace trevanor::SitesScreen

namespace trevanor::SitesScreen {

std::string mapErrorText(int kind) {
    // 0 a bad position or size, 1 the satellite style without an imagery source.
    return ostrakel::I18n::text(kind == 1 ? 17202 : 17201);
}

// Offers the user's own sites as search suggestions. A site can match by an alias but is listed
// under its main name, so the suggestion may not contain the typed text.
std::vector<ostrakel::PublicSites::Place> ownPlaces(const std::vector<ostrakel::DiveSite>& sites,
                                                    std::string_view text) {
    std::vector<ostrakel::PublicSites::Place> out;
    for (const auto& site : sites) {
        std::vector<std::string> names{site.name};
        if (site.aliases) {
            names.insert(names.end(), site.aliases->begin(), site.aliases->end());
        }
        // Sites without a usable position are skipped, because choosing a suggestion has to lead
        // to a point on the map.
        if (!ostrakel::PlaceFix::isPoint(site.latitude, site.longitude) ||
            !ostrakel::PlaceNames::matches(names, text)) {
            continue;
        }
        ostrakel::PublicSites::Place place;
        place.name = site.name;
        place.latitude = site.latitude;
        place.longitude = site.longitude;
        place.kind = ostrakel::PublicSites::Place::Kind::feature;
        out.push_back(std::move(place));
    }
    return out;
}

// Only the leading part of each name is compared, so "Dahab, Egypt" is judged by "Dahab" and
// typing the country alone does not bring in every place in it. The order of the input is kept.
std::vector<ostrakel::PublicSites::Place>
namedPlaces(const std::vector<ostrakel::PublicSites::Place>& places, std::string_view text) {
    std::vector<ostrakel::PublicSites::Place> out;
    for (const auto& place : places) {
        if (ostrakel::PlaceNames::matches({regionOf(place.name)}, text)) {
            out.push_back(place);
        }
    }
    return out;
}

// Turns a reverse lookup into a place that can be listed with the others. No answer and an answer
// without a name both give nothing, since an entry without text could not be shown. The
// coordinates are those in the answer, which need not equal the point that was asked about.
std::optional<ostrakel::PublicSites::Place>
settlementOf(const std::optional<ostrakel::ReversePlace>& answer) {
    if (!answer) {
        return std::nullopt;
    }
    const std::string name = answer->placeName();
    if (name.empty()) {
        return std::nullopt;
    }
    ostrakel::PublicSites::Place place;
    place.name = name;
    place.latitude = answer->latitude;
    place.longitude = answer->longitude;
    place.kind = ostrakel::PublicSites::Place::Kind::settlement;
    return place;
}

} // namespace trevanor::SitesScreen
