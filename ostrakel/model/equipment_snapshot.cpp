// The equipment a plan had in one configuration, kept so that switching back restores it.
#include "ostrakel/model/equipment_snapshot.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_element_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

constexpr std::string_view equipmentSnapshotRecord = "EquipmentSnapshot";

nlohmann::json kitJson(const EquipmentKit& kit) {
    return toJson(kit);
}
nlohmann::json acceptanceJson(const GasSetAcceptance& acceptance) {
    return toJson(acceptance);
}

std::size_t hashSnapshot(const EquipmentSnapshot& snapshot) noexcept {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<EquipmentKit>{}(snapshot.kit));
    hashCombine(seed, snapshot.levelCylinderIds.size());
    for (const auto& id : snapshot.levelCylinderIds) {
        hashCombine(seed, std::hash<std::string>{}(id));
    }
    hashCombine(seed, hashDouble(snapshot.bubbleCheckMin));
    hashOptional(seed, snapshot.gasSetProposed);
    hashOptional(seed, snapshot.gasSetAccepted);
    return seed;
}

} // namespace

nlohmann::json toJson(const EquipmentSnapshot& snapshot) {
    nlohmann::json json = nlohmann::json::object();
    json["kit"] = detail::nestedJson(snapshot.kit, equipmentSnapshotRecord, "kit", kitJson);
    json["levelCylinderIds"] = snapshot.levelCylinderIds;
    detail::putNumber(json, "bubbleCheckMin", snapshot.bubbleCheckMin, equipmentSnapshotRecord);
    if (snapshot.gasSetProposed) {
        json["gasSetProposed"] = *snapshot.gasSetProposed;
    }
    if (snapshot.gasSetAccepted) {
        json["gasSetAccepted"] = detail::nestedJson(
            *snapshot.gasSetAccepted, equipmentSnapshotRecord, "gasSetAccepted", acceptanceJson);
    }
    return json;
}

EquipmentSnapshot equipmentSnapshotFromJson(const nlohmann::json& json) {
    detail::requireObject(json, equipmentSnapshotRecord);
    auto kit = detail::nestedValue(detail::requireMember(json, equipmentSnapshotRecord, "kit"),
                                   equipmentSnapshotRecord, "kit", equipmentKitFromJson);
    auto levelCylinderIds =
        detail::requireList(json, equipmentSnapshotRecord, "levelCylinderIds", detail::listText);
    const double bubbleCheckMin =
        detail::requireNumber(json, equipmentSnapshotRecord, "bubbleCheckMin");
    const auto gasSetProposed =
        detail::optionalBool(json, equipmentSnapshotRecord, "gasSetProposed");
    std::optional<GasSetAcceptance> gasSetAccepted;
    if (const auto* value = detail::findMember(json, "gasSetAccepted")) {
        gasSetAccepted = detail::nestedValue(*value, equipmentSnapshotRecord, "gasSetAccepted",
                                             gasSetAcceptanceFromJson);
    }
    return EquipmentSnapshot(std::move(kit), std::move(levelCylinderIds), bubbleCheckMin,
                             gasSetProposed, std::move(gasSetAccepted));
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::EquipmentSnapshot>::operator()(
    const ostrakel::EquipmentSnapshot& snapshot) const noexcept {
    return ostrakel::hashSnapshot(snapshot);
}
