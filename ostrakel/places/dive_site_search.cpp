// Site search: plain containment first, spelling variants of transliterated names after.
#include "ostrakel/places/dive_site_search.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <array>

namespace ostrakel::DiveSites {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    for (auto found = text.find(from); found != std::string::npos; found = text.find(from, at)) {
        out.append(text, at, found - at);
        out += to;
        at = found + from.size();
    }
    out.append(text, at);
    text = std::move(out);
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::string spellingVariant(std::string_view text) {
    std::string out = PublicSites::normalizedName(text);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> steps{{
        {"sch", "s"},
        {"sh", "s"},
        {"ch", "c"},
        {"zh", "z"},
    }};
    for (const auto& [from, to] : steps) {
        replaceAll(out, from, to);
    }
    return out;
}

std::vector<DiveSite> search(const std::vector<DiveSite>& sites, std::string_view query,
                             const std::optional<std::pair<double, double>>& around,
                             double radiusKm, bool favoritesOnly,
                             const std::optional<std::set<Uuid>>& onlyIDs) {
    const auto trimmed = detail::trimmedSpaces(query);
    const std::string plain = lowerCased(trimmed);
    const std::string variant = spellingVariant(trimmed);
    const bool variantUsable = graphemeCount(variant) >= 2;
    const bool textQuery = !trimmed.empty() && !Geo::parseCoordinates(trimmed);
    std::vector<DiveSite> out;
    for (const auto& site : sites) {
        if ((favoritesOnly && !site.favorite) || (onlyIDs && !onlyIDs->contains(site.id))) {
            continue;
        }
        const bool near = around && Geo::distanceKm(around->first, around->second, site.latitude,
                                                    site.longitude) <= radiusKm;
        if (trimmed.empty() || near) {
            out.push_back(site);
            continue;
        }
        if (!textQuery) {
            continue;
        }
        if (contains(lowerCased(site.name), plain) || contains(lowerCased(site.region), plain) ||
            contains(lowerCased(site.notes), plain) ||
            (variantUsable && (contains(spellingVariant(site.name), variant) ||
                               contains(spellingVariant(site.region), variant)))) {
            out.push_back(site);
        }
    }
    return out;
}

} // namespace ostrakel::DiveSites
