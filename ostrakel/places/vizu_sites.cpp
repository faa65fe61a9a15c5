// Which of the diver's own sites are caves, caves near a point, and a cave typed in by hand.
#include "ostrakel/places/vizu_sites.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/patterns.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuSites {

namespace {

// Decides which sites count as caves, builds a cave site from typed input, and joins the diver's
// own results with public ones. near filters with isVizu and leaves distance and order to
// DiveSites::near; a list of that kind is what combine takes as its own part. The functions share
// no state and work on copies, so the caller's lists stay unchanged.
constexpr std::string_view siteCaveWords =
    "(?i)cenote|sinkhole|blue hole|cave|cueva|grotta|höhle|grotte|пещер|сенот|карст";
constexpr std::size_t maxTextLength = 120;

// Strips ASCII blanks only and returns a view into the caller's text, so the result must not
// outlive that text. Blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

bool isVizu(const DiveSite& site) {
    // The type is tested before typeChosen, so a site built by manual counts as a cave whatever
    // its name.
    if (site.type == SiteType::vizu || site.type == SiteType::cavern) {
        return true;
    }
    // A type the diver picked stands; a record without the mark may hold only the default
    // type, so its name still tells.
    if (site.typeChosen) {
        return false;
    }
    try {
        return Patterns::find(siteCaveWords, site.name);
    } catch (const PatternTimeoutError&) {
        return false;
    }
}

std::vector<DiveSites::Near> near(const std::vector<DiveSite>& sites, double latitude,
                                  double longitude, double radiusKm) {
    std::vector<DiveSite> caves;
    std::copy_if(sites.begin(), sites.end(), std::back_inserter(caves), isVizu);
    return DiveSites::near(caves, latitude, longitude, radiusKm);
}

std::optional<DiveSite> manual(std::string_view name, double latitude, double longitude,
                               std::string_view region) {
    // Comparisons with NaN are false, so the range tests alone would let it through; the finite
    // tests stop it. Exactly ±90 and ±180 pass.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
        std::fabs(longitude) > 180 || (latitude == 0 && longitude == 0)) {
        return std::nullopt;
    }
    DiveSite site;
    site.type = SiteType::vizu;
    site.source = SiteSource::user;
    site.latitude = latitude;
    site.longitude = longitude;
    site.name = firstGraphemes(trimmed(name), maxTextLength);
    // A name of three spaces is empty after trimming and becomes the formatted position.
    if (site.name.empty()) {
        site.name = Geo::format(latitude, longitude);
    }
    site.region = firstGraphemes(region, maxTextLength);
    return site;
}

std::vector<NearResult> combine(const std::vector<DiveSites::Near>& own,
                                const std::vector<DiveSites::Near>& found) {
    std::vector<NearResult> out;
    for (const auto& each : own) {
        out.push_back({each.site, each.km, true});
    }
    for (const auto& each : found) {
        // Public results are compared with the own ones only, not with each other, so two public
        // entries for one place both stay.
        const bool repeated = std::any_of(own.begin(), own.end(), [&each](const auto& mine) {
            return mine.site.id == each.site.id || DiveSites::isDuplicate(each.site, mine.site);
        });
        if (!repeated) {
            out.push_back({each.site, each.km, false});
        }
    }
    return out;
}

} // namespace ostrakel::VizuSites
