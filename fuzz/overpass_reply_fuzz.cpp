// Fuzz target: Overpass replies read as caves. Every cave has a usable position, a name, an
// OpenStreetMap reference met once, and a depth only within 0.1 to 400 m.
#include "ostrakel/places/vizu_public.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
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
    return 0;
}
