// The equipment a plan had in one configuration, kept so that switching back restores it.
#pragma once

#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/gas_set_acceptance.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct EquipmentSnapshot {
    EquipmentKit kit;
    /// Per bottom level in order: the upper-case identifier of the cylinder it used, or "" when
    /// its index pointed at no cylinder.
    std::vector<std::string> levelCylinderIds;
    double bubbleCheckMin;
    std::optional<bool> gasSetProposed;
    std::optional<GasSetAcceptance> gasSetAccepted;

    EquipmentSnapshot(EquipmentKit kit_, std::vector<std::string> levelCylinderIds_,
                      double bubbleCheckMin_, std::optional<bool> gasSetProposed_ = std::nullopt,
                      std::optional<GasSetAcceptance> gasSetAccepted_ = std::nullopt)
        : kit(std::move(kit_)), levelCylinderIds(std::move(levelCylinderIds_)),
          bubbleCheckMin(bubbleCheckMin_), gasSetProposed(gasSetProposed_),
          gasSetAccepted(std::move(gasSetAccepted_)) {}

    friend bool operator==(const EquipmentSnapshot&, const EquipmentSnapshot&) = default;
};

/// "kit", "levelCylinderIds" and "bubbleCheckMin" always, the gas-set members only when
/// present. Throws `EncodingError` for a non-finite number.
nlohmann::json toJson(const EquipmentSnapshot& snapshot);
/// Strict: the first three members required (the kit in its own tolerant form); a present
/// gas-set member must be well formed. Throws `DecodingError` naming the path.
EquipmentSnapshot equipmentSnapshotFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::EquipmentSnapshot> {
    std::size_t operator()(const ostrakel::EquipmentSnapshot& snapshot) const noexcept;
};
