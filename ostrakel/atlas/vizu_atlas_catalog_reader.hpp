// The strict reader of the atlas catalogue file: places, sources and overview maps.
#pragma once

#include "ostrakel/atlas/vizu_atlas_error.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace ostrakel::VizuAtlas {

/// The value lists of the catalogue file, in their fixed order.
inline constexpr std::array<std::string_view, 4> types{"system", "cenote", "vizu", "mine"};
inline constexpr std::array<std::string_view, 4> verifications{
    "source-referenced", "metadata-only", "field-verified", "research-partial"};
inline constexpr std::array<std::string_view, 7> topics{
    "history", "geology", "hydrology", "protection", "location", "identity", "biology"};
inline constexpr std::array<std::string_view, 4> memberships{"text", "region-label", "unverified",
                                                             "map"};
inline constexpr std::array<std::string_view, 2> relationships{"region-label",
                                                               "context-unverified"};
inline constexpr std::array<std::string_view, 4> accessStatuses{"unknown", "restricted", "open",
                                                                "closed"};

/// Image file name → expected SHA-256 of the file as 64 lower-case hexadecimal digits.
using ImagePins = std::map<std::string, std::string, std::less<>>;

/// Reads the catalogue file's bytes; bytes that are not UTF-8 throw "invalid-json" "catalog is
/// not UTF-8". Every fault throws the first `VizuAtlasError` met; nothing is repaired.
VizuAtlasCatalog parseCatalogData(std::string_view data, const ImagePins& images);
/// Reads the catalogue text (one leading U+FEFF ignored); text that is not JSON throws
/// "invalid-json" "catalog is not JSON".
VizuAtlasCatalog parseCatalog(std::string_view text, const ImagePins& images);
/// Reads a parsed catalogue; `value` may be null for no value.
VizuAtlasCatalog readCatalog(const nlohmann::json* value, const ImagePins& images);

namespace detail {
using Index = std::map<std::string, std::size_t, std::less<>>;
/// One element of "sources", against the sources read so far.
VizuAtlasSource readSource(const nlohmann::json& value, const Index& sourceIndex);
/// One element of "maps", against the maps read so far.
VizuAtlasScheme readMap(const nlohmann::json& value, const Index& mapIndex);
/// Throws "asset-not-allowed" unless the map's file is pinned with its digest.
void checkImagePin(const VizuAtlasScheme& map, const ImagePins& images);
} // namespace detail

} // namespace ostrakel::VizuAtlas
