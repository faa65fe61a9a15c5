// The strict reader of the plans layer: published plans and how they cover each place.
#pragma once

#include "ostrakel/atlas/vizu_atlas_catalog_reader.hpp"
#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace ostrakel::VizuAtlas {

/// Reads the layer text (one leading U+FEFF ignored) against its catalogue and the table of
/// shipped plan images; text that is not JSON throws "invalid-json". Every fault throws the
/// first `VizuAtlasError` met.
VizuAtlasPlans parsePlans(std::string_view text, const VizuAtlasCatalog& catalog,
                          const ImagePins& images);
VizuAtlasPlans readPlans(const nlohmann::json* value, const VizuAtlasCatalog& catalog,
                         const ImagePins& images);

} // namespace ostrakel::VizuAtlas
