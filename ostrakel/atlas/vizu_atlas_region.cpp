// A region of the atlas named in the interface language where a name in it is known.
#include "ostrakel/atlas/vizu_atlas_region.hpp"

#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/json_text_internal.hpp"

#include <map>

namespace ostrakel::VizuAtlas {

namespace {

/// Russian and English names of one region, both ways; the place tables hold them once, as
/// Russian name → English name.
struct RegionPairs {
    std::map<std::string, std::string, std::less<>> english;
    std::map<std::string, std::string, std::less<>> russian;
};

const RegionPairs& pairs() {
    static const RegionPairs table = [] {
        RegionPairs out;
        const VizuKeyedTable loaded = VizuKeyedTable::load("vizu-pick-text");
        const auto& names = loaded.text.table();
        const auto found = names.find("region_en");
        if (found == names.end()) {
            return out;
        }
        for (const auto& [ru, en] : found->second) {
            out.english.emplace(ostrakel::detail::nfcText(ru), ostrakel::detail::nfcText(en));
            out.russian.emplace(ostrakel::detail::nfcText(en), ostrakel::detail::nfcText(ru));
        }
        return out;
    }();
    return table;
}

} // namespace

RegionName regionName(std::string_view region, std::string_view language) {
    const std::string written = ostrakel::detail::nfcText(region);
    const auto& table = pairs();
    if (language == "ru" || language == "en") {
        const bool ru = language == "ru";
        const auto& same = ru ? table.english : table.russian;
        const auto& other = ru ? table.russian : table.english;
        if (same.contains(written)) {
            return {std::string(region), true};
        }
        if (const auto found = other.find(written); found != other.end()) {
            return {found->second, true};
        }
    }
    return {std::string(region), false};
}

} // namespace ostrakel::VizuAtlas
