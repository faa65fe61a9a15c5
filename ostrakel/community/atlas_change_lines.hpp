// One line of text per atlas change of a pinned plan, and atlas lengths in the user's unit.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct AtlasCache;
struct VizuAtlasRoute;

namespace AtlasPins {

/// Where the change is (cave, route or section: the plan's own section name when `route` links
/// it), which field, the new value, who reviewed a navigation value, and an alert prefix for a
/// reverted edit; in the interface language. Never fails.
std::string describe(const AtlasChange& change, const AtlasCache& cache,
                     const VizuAtlasRoute* route = nullptr);

/// A length in metres in the current unit system, to one decimal, with the depth unit label.
std::string metresText(double metres);

} // namespace AtlasPins
} // namespace ostrakel
