// The loaded atlas: the catalogue or why it failed, the text table, and the visit and plans
// layers each with the code of its failure.
#pragma once

#include "ostrakel/atlas/vizu_atlas_error.hpp"
#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/atlas/vizu_atlas_visit.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <optional>
#include <string>

namespace ostrakel {

/// As the loader builds it: exactly one of `catalog` and `error`; without a catalogue neither
/// layer nor its failure; with one, each layer or its failure code.
struct VizuAtlasBundle {
    std::optional<VizuAtlasCatalog> catalog{};
    std::optional<VizuAtlasError> error{};
    VizuAtlasText table{};
    std::optional<VizuAtlasVisit> visit{};
    std::optional<std::string> visitError{};
    std::optional<VizuAtlasPlans> plans{};
    std::optional<std::string> plansError{};

    /// The text table in `language`.
    VizuAtlasText text(std::string language) const { return table.with(std::move(language)); }
};

} // namespace ostrakel
