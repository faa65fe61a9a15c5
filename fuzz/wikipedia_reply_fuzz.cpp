// Fuzz target: Wikipedia geosearch and summary replies, and the article link read from a site's
// notes. A summary always has text; a link always names a language of letters and a title.
#include "ostrakel/places/site_info.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)SiteInfo::detail::parseGeosearch(text);
    if (const auto article = SiteInfo::detail::parseSummary(text, "Blue Hole", "https://p")) {
        if (article->extract.empty() || article->distanceM) {
            std::abort();
        }
    }
    if (const auto link = SiteInfo::linkedArticle(text)) {
        if (link->first.size() < 2 || link->first.size() > 3) {
            std::abort();
        }
    }
    return 0;
}
