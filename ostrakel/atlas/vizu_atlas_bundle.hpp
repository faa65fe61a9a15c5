// The loaded atlas as the cave screens read it: the catalogue, its text table and the plans
// layer, each possibly missing.
#pragma once

#include "ostrakel/atlas/vizu_atlas_catalog.hpp"
#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <optional>

namespace ostrakel {

struct VizuAtlasBundle {
    std::optional<VizuAtlasCatalog> catalog{};
    VizuAtlasText table{};
    std::optional<VizuAtlasPlans> plans{};
};

} // namespace ostrakel
