// Fuzz target: Wikidata query results, read both as the name search and as caves around a
// point. Items are "Q" and digits, each met once, with a usable position.
#include "ostrakel/places/place_suggest.hpp"
#include "ostrakel/places/vizu_public.hpp"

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
    return 0;
}
