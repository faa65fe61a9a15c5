// The atlas data every screen shares, loaded once from the resources, and the atlas search
// texts.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"

#include <string>
#include <string_view>

namespace ostrakel::VizuAtlas {

/// Loaded once on first use from the process's resource bundle; concurrent first callers wait
/// for the one load.
const VizuAtlasBundle& bundled();

/// The atlas search text of `key` ("label", "hint", "ref") in `lang`, else English, else the
/// key itself.
std::string searchText(std::string_view lang, std::string_view key);

} // namespace ostrakel::VizuAtlas
