// How the JSON file store turns the typed records of the core into JSON and back.
#include "ostrakel/store/record_coding.hpp"

#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/store/plan_record_codec_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

// Hands each record to the codec of its type and keeps no state; the plan functions all use
// DateCoding::store, and must agree on it so that written dates can be read back.
PlanInput RecordCoding<PlanInput>::decode(const nlohmann::json& value) {
    return planInputFromJson(value, DateCoding::store);
}

void RecordCoding<PlanInput>::encode(const PlanInput& plan, nlohmann::json& out) {
    out = toJson(plan, DateCoding::store);
}

std::optional<RecordText> RecordCoding<PlanInput>::text(const PlanInput& plan, PartTexts& parts) {
    // The sealing step has to be the one toJson applies, or this text would differ from what
    // encode gives for the same plan.
    return detail::planRecordText(plan, DateCoding::store, VizuAtlasRoutes::sealed, parts);
}

EquipmentKit RecordCoding<EquipmentKit>::decode(const nlohmann::json& value) {
    return equipmentKitFromJson(value);
}

void RecordCoding<EquipmentKit>::encode(const EquipmentKit& kit, nlohmann::json& out) {
    out = toJson(kit);
}

TeamMember RecordCoding<TeamMember>::decode(const nlohmann::json& value) {
    // The empty tag picks the overload, since a return type alone cannot.
    return fromJson(value, std::type_identity<TeamMember>{});
}

void RecordCoding<TeamMember>::encode(const TeamMember& member, nlohmann::json& out) {
    out = toJson(member);
}

} // namespace ostrakel
