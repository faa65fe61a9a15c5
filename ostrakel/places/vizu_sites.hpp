// Which of the diver's own sites are caves.
#pragma once

#include "ostrakel/places/dive_site.hpp"

namespace ostrakel::VizuSites {

/// A cave or cavern by its type, or by a cave word in its name (any case). A name too long
/// for the pattern's step limit does not count.
bool isVizu(const DiveSite& site);

} // namespace ostrakel::VizuSites
