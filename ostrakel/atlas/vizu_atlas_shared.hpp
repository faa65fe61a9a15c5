// The atlas data every screen shares, loaded once from the resources, and the atlas search
// texts.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"

#include <string>
#include <string_view>

namespace ostrakel::VizuAtlas {

/// Loaded on first use. The program ships the atlas text table; a catalogue or plans layer
/// the resources do not hold stays missing.
const VizuAtlasBundle& bundled();

/// The atlas search text of `key` ("label", "hint", "ref") in `lang`, else English, else the
/// key itself.
std::string searchText(std::string_view lang, std::string_view key);

} // namespace ostrakel::VizuAtlas
