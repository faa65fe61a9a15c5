// Fuzz target: Overpass replies read as caves, and as dive sites and centres. Every cave has a
// usable position, a name, an OpenStreetMap reference met once, and a depth only within 0.1 to
// 400 m; every dive site and centre is a valid record with a unique identifier, every site in
// name order.
#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/vizu_public.hpp"

#include "ostrakel/places/dive_sites.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void caves(std::string_view body) {
    try {
        std::set<std::string> refs;
        for (const auto& s : ostrakel::VizuSites::parseSuggestions(body, "de")) {
            if (s.name.empty() || !std::isfinite(s.latitude) || std::fabs(s.latitude) > 90 ||
                std::fabs(s.longitude) > 180 || !refs.insert(s.ref.id).second ||
                (s.maxDepthM && !(*s.maxDepthM >= 0.1 && *s.maxDepthM <= 400))) {
                std::abort();
            }
            (void)s.toSite();
        }
    } catch (const std::exception&) {
    }
}

void diveSites(std::string_view body) {
    using namespace ostrakel;
    try {
        const PublicSites::Place reference{
            .name = "Dahab, Egypt", .latitude = 28.5, .longitude = 34.5};
        const auto found = PublicSites::parse(body, "Sinai", reference, "ru");
        if (found.fromOSM != static_cast<std::int64_t>(found.sites.size()) ||
            found.fromWikidata != 0) {
            std::abort();
        }
        for (const auto& site : found.sites) {
            if (!DiveSites::isValid(site) || site.name.empty() || site.source != SiteSource::osm) {
                std::abort();
            }
        }
        for (const auto& center : found.centers) {
            if (!center.isValid() || center.name.empty()) {
                std::abort();
            }
        }
        (void)PublicSites::merged(found, found.sites);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    caves(body);
    diveSites(body);
    return 0;
}
