// The link from an atlas route to the schematic route it was built from.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

struct VizuSchematicRef {
    std::string id{};      ///< required: the schematic
    std::string routeId{}; ///< required: the schematic route
    /// The atlas route sections made from that route's sections, in route order.
    std::vector<std::string> sectionIds{};

    bool operator==(const VizuSchematicRef&) const = default;
};

/// "id" and "routeId" are required texts; "sectionIds" may be missing or null (empty) but must
/// otherwise be a list of texts. Anything else is a `DecodingError`. All three keys are written.
nlohmann::ordered_json toJson(const VizuSchematicRef& ref);
VizuSchematicRef fromJson(const nlohmann::json& json, std::type_identity<VizuSchematicRef>);

} // namespace ostrakel
