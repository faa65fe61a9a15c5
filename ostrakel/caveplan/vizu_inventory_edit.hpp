// The diver's own counts for the line kit, stored in the cave plan.
#pragma once

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <type_traits>

namespace ostrakel {

/// Overrides of the derived line kit; an absent count keeps the derived one.
struct VizuInventoryEdit {
    std::optional<std::int64_t> divers{};
    std::optional<std::int64_t> jumpReels{}; ///< per diver
    std::optional<std::int64_t> gapSpools{}; ///< per diver
    std::optional<std::int64_t> arrows{};    ///< per diver
    std::optional<std::int64_t> cookies{};   ///< per diver

    bool isEmpty() const { return !divers && !jumpReels && !gapSpools && !arrows && !cookies; }

    bool operator==(const VizuInventoryEdit&) const = default;
};

/// Read from an object (anything else is a `DecodingError`); a key that is missing or no whole
/// number leaves its count absent. Only present counts are written.
nlohmann::ordered_json toJson(const VizuInventoryEdit& edit);
VizuInventoryEdit fromJson(const nlohmann::json& json, std::type_identity<VizuInventoryEdit>);

} // namespace ostrakel
