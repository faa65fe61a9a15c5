// The one-line citation of the atlas map sheet a traced plan was made from.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"

#include <string>

namespace ostrakel::VizuAtlasMap {

/// Title, author and year, page and address of the sheet in the current language; "-" stands
/// for what the reference does not name.
std::string provenanceLine(const SourceRef& source);

} // namespace ostrakel::VizuAtlasMap
