// Which of the diver's own sites are caves.
#include "ostrakel/places/vizu_sites.hpp"

#include "ostrakel/util/patterns.hpp"

namespace ostrakel::VizuSites {

namespace {

constexpr std::string_view caveWords =
    "(?i)cenote|sinkhole|blue hole|cave|cueva|grotta|höhle|grotte|пещер|сенот|карст";

} // namespace

bool isVizu(const DiveSite& site) {
    if (site.type == SiteType::vizu || site.type == SiteType::cavern) {
        return true;
    }
    try {
        return Patterns::find(caveWords, site.name);
    } catch (const PatternTimeoutError&) {
        return false;
    }
}

} // namespace ostrakel::VizuSites
