// Fuzz target: site list files (JSON, Subsurface logs, CSV). Every imported site has a usable
// position and comes from a file; the JSON export of what was read reads back as many sites.
#include "ostrakel/places/site_list_file.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto sites = DiveSites::parse(bytes);
    if (!sites) {
        return 0;
    }
    for (const auto& site : *sites) {
        if (!std::isfinite(site.latitude) || !std::isfinite(site.longitude) ||
            std::fabs(site.latitude) > 90 || std::fabs(site.longitude) > 180 ||
            site.source != SiteSource::file) {
            std::abort();
        }
    }
    std::string exported;
    try {
        exported = DiveSites::exportJSON(*sites);
    } catch (const EncodingError&) {
        return 0; // a depth or an altitude that is no number
    }
    const auto back = DiveSites::parse(exported);
    if (!back || back->size() != sites->size()) {
        std::abort();
    }
    return 0;
}
