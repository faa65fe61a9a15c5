// Fuzz target: Wikidata query results, read as the name search, as caves and as dive sites
// around a point, and entity replies completing those sites. Items are "Q" and digits, each met
// once, with a usable position; dive sites stay valid records after completion.
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_suggest.hpp"
#include "ostrakel/places/vizu_public.hpp"
#include "ostrakel/places/wikidata_sites.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(const std::vector<ostrakel::PlaceSuggestion>& list, std::size_t most) {
    std::set<std::string> items;
    if (list.size() > most) {
        std::abort();
    }
    for (const auto& s : list) {
        if (s.ref.id.size() < 2 || s.ref.id[0] != 'Q' || !items.insert(s.ref.id).second ||
            !std::isfinite(s.latitude) || std::fabs(s.latitude) > 90 ||
            std::fabs(s.longitude) > 180) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        check(ostrakel::PlaceSuggest::parse(body, "orda"), 20);
    } catch (const std::exception&) {
    }
    try {
        check(ostrakel::VizuSites::parseWikidataSuggestions(body), SIZE_MAX);
    } catch (const std::exception&) {
    }
    std::vector<ostrakel::DiveSite> sites;
    try {
        sites = ostrakel::PublicSites::parseWikidata(body, "Sinai");
    } catch (const std::exception&) {
    }
    if (sites.empty()) {
        ostrakel::DiveSite placeholder;
        placeholder.type = ostrakel::SiteType::other;
        placeholder.notes = "wikidata:Q1";
        sites.push_back(placeholder);
    }
    try {
        const auto json = ostrakel::parseJson(body, ostrakel::JsonLimits{32, 1u << 22});
        if (json.is_object()) {
            const auto entities = json.find("entities");
            sites = ostrakel::PublicSites::applyEntities(entities != json.end() ? *entities : json,
                                                         sites, "ru");
        }
    } catch (const ostrakel::Error&) {
    }
    for (const auto& site : sites) {
        if (!ostrakel::DiveSites::isValid(site) || site.source == ostrakel::SiteSource::osm) {
            std::abort();
        }
    }
    return 0;
}
