// A region of the atlas named in the interface language where a name in it is known.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::VizuAtlas {

/// A region as the diver reads it, and whether that is a name in the diver's language.
struct RegionName {
    std::string text;
    bool inLanguage = false;

    bool operator==(const RegionName&) const = default;
};

/// The catalogue names a region once, in its source's language. Russian and English names of
/// the regions the place tables know are given in those languages; any other region, and any
/// region in another language, is given as written and not said to be in `language`.
RegionName regionName(std::string_view region, std::string_view language);

} // namespace ostrakel::VizuAtlas
