// How the JSON file store turns the typed records of the core into JSON and back.
#include "ostrakel/store/record_coding.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/store/plan_record_codec.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

PlanInput RecordCoding<PlanInput>::decode(const nlohmann::json& value) {
    return planInputFromJson(value, DateCoding::store);
}

void RecordCoding<PlanInput>::encode(const PlanInput& plan, nlohmann::json& out) {
    out = toJson(plan, DateCoding::store);
}

EquipmentKit RecordCoding<EquipmentKit>::decode(const nlohmann::json& value) {
    return equipmentKitFromJson(value);
}

void RecordCoding<EquipmentKit>::encode(const EquipmentKit& kit, nlohmann::json& out) {
    out = toJson(kit);
}

VizuProfile RecordCoding<VizuProfile>::decode(const nlohmann::json& value) {
    return fromJson(value, std::type_identity<VizuProfile>{});
}

void RecordCoding<VizuProfile>::encode(const VizuProfile& profile, nlohmann::json& out) {
    out = toJson(profile);
}

TeamMember RecordCoding<TeamMember>::decode(const nlohmann::json& value) {
    return fromJson(value, std::type_identity<TeamMember>{});
}

void RecordCoding<TeamMember>::encode(const TeamMember& member, nlohmann::json& out) {
    out = toJson(member);
}

PlanDefaults RecordCoding<PlanDefaults>::decode(const nlohmann::json& value) {
    return planDefaultsFromJson(value);
}

void RecordCoding<PlanDefaults>::encode(const PlanDefaults& defaults, nlohmann::json& out) {
    out = toJson(defaults);
}

} // namespace ostrakel
