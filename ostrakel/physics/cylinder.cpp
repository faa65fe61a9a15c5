// One cylinder of a dive plan and the role its gas plays.
#include "ostrakel/physics/cylinder.hpp"

#include "ostrakel/physics/mix_analysis.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Turns a cylinder into JSON and back, picks the gas to calculate with, and hashes the whole
// record. Gas and body are handed to their own converters, and errors from there are rethrown with
// the cylinder's member named. Reading is strict about the six required members and builds the
// cylinder from them before filling in the five optional ones. Roles travel as text through
// `toString` and `gasRoleFromString`.
constexpr std::string_view cylinderRecord = "Cylinder";

} // namespace

// These texts are stored in the JSON, so changing one makes records already written with it
// unreadable. The last return is reached only by a value outside the four cases.
std::string_view toString(GasRole role) {
    switch (role) {
    case GasRole::bottom:
        return "bottom";
    case GasRole::deco:
        return "deco";
    case GasRole::diluent:
        return "diluent";
    case GasRole::bailout:
        return "bailout";
    }
    return "bottom";
}

// Searches with `toString` itself, so the two directions cannot disagree. A new role must also
// join `allGasRoles`, or it could be written but not read back.
std::optional<GasRole> gasRoleFromString(std::string_view text) {
    for (GasRole role : allGasRoles) {
        if (toString(role) == text) {
            return role;
        }
    }
    return std::nullopt;
}

// The planned gas stands in whenever `effective` yields no mix from the two measured percentages.
Gas Cylinder::gasForCalc() const {
    return MixAnalysis::effective(gas, analysisO2, analysisHe).value_or(gas);
}

nlohmann::json toJson(const Cylinder& cylinder) {
    nlohmann::json json = nlohmann::json::object();
    json["id"] = cylinder.id.text();
    try {
        json["gas"] = toJson(cylinder.gas);
    } catch (const EncodingError& e) {
        // Puts the path in front of the inner message, so the text starts with "Cylinder.gas: "
        // and the failing part can be found.
        throw EncodingError(std::string(cylinderRecord) + ".gas: " + e.what());
    }
    json["role"] = toString(cylinder.role);
    detail::putNumber(json, "volumeL", cylinder.volumeL, cylinderRecord);
    detail::putNumber(json, "startPressureBar", cylinder.startPressureBar, cylinderRecord);
    json["enabled"] = cylinder.enabled;
    detail::putOptionalNumber(json, "switchPpO2", cylinder.switchPpO2, cylinderRecord);
    detail::putOptionalNumber(json, "workingPressureBar", cylinder.workingPressureBar,
                              cylinderRecord);
    // A body with no fields set is still written, as an empty object, and reads back as a present
    // body. That keeps it distinct from a cylinder without one, which matters for equality.
    if (cylinder.body) {
        try {
            json["body"] = toJson(*cylinder.body);
        } catch (const EncodingError& e) {
            throw EncodingError(std::string(cylinderRecord) + ".body: " + e.what());
        }
    }
    detail::putOptionalNumber(json, "analysisO2", cylinder.analysisO2, cylinderRecord);
    detail::putOptionalNumber(json, "analysisHe", cylinder.analysisHe, cylinderRecord);
    return json;
}

// Relies on `failMember` throwing: `id`, `gas` and `role` are dereferenced further down without
// another check. Its errors pass the outer handler, which catches only the JSON library's
// exceptions and turns them into `DecodingError`.
Cylinder cylinderFromJson(const nlohmann::json& json) {
    try {
        detail::requireObject(json, cylinderRecord);
        const auto& idText = detail::requireString(json, cylinderRecord, "id");
        const auto id = Uuid::parse(idText);
        if (!id) {
            detail::failMember(cylinderRecord, "id",
                               "not an identifier \"" + excerpt(idText) + "\"");
        }
        const auto& gasJson = detail::requireMember(json, cylinderRecord, "gas");
        // `Gas` has no default constructor, so the optional lets it be declared outside the `try`
        // and filled inside.
        std::optional<Gas> gas;
        try {
            gas = gasFromJson(gasJson);
        } catch (const DecodingError& e) {
            detail::failMember(cylinderRecord, "gas", e.what());
        }
        const auto& roleText = detail::requireString(json, cylinderRecord, "role");
        const auto role = gasRoleFromString(roleText);
        if (!role) {
            detail::failMember(cylinderRecord, "role",
                               "unknown role \"" + excerpt(roleText) + "\"");
        }
        const double volumeL = detail::requireNumber(json, cylinderRecord, "volumeL");
        const double startPressureBar =
            detail::requireNumber(json, cylinderRecord, "startPressureBar");
        const bool enabled = detail::requireBool(json, cylinderRecord, "enabled");
        Cylinder cylinder(*id, *gas, *role, volumeL, startPressureBar, enabled);
        cylinder.switchPpO2 = detail::optionalNumber(json, cylinderRecord, "switchPpO2");
        cylinder.workingPressureBar =
            detail::optionalNumber(json, cylinderRecord, "workingPressureBar");
        // Only a body that is not an object fails the cylinder, for example "body": 5. A bad
        // member inside the object just reads as absent.
        if (const auto* body = detail::findMember(json, "body")) {
            try {
                cylinder.body = cylinderBodyFromJson(*body);
            } catch (const DecodingError& e) {
                detail::failMember(cylinderRecord, "body", e.what());
            }
        }
        cylinder.analysisO2 = detail::optionalNumber(json, cylinderRecord, "analysisO2");
        cylinder.analysisHe = detail::optionalNumber(json, cylinderRecord, "analysisHe");
        return cylinder;
    } catch (const nlohmann::json::exception& e) {
        throw DecodingError(std::string(cylinderRecord) + ": " + e.what());
    }
}

} // namespace ostrakel

// Mixes in the same eleven fields that the defaulted equality compares. A new field belongs in
// both JSON functions too, or it is lost on saving. The order of the calls is part of the result.
std::size_t
std::hash<ostrakel::Cylinder>::operator()(const ostrakel::Cylinder& cylinder) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<ostrakel::Uuid>{}(cylinder.id));
    ostrakel::hashCombine(seed, std::hash<ostrakel::Gas>{}(cylinder.gas));
    ostrakel::hashCombine(seed, std::hash<std::string_view>{}(ostrakel::toString(cylinder.role)));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(cylinder.volumeL));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(cylinder.startPressureBar));
    ostrakel::hashCombine(seed, cylinder.enabled ? 1u : 0u);
    ostrakel::hashOptionalDouble(seed, cylinder.switchPpO2);
    ostrakel::hashOptionalDouble(seed, cylinder.workingPressureBar);
    ostrakel::hashOptional(seed, cylinder.body);
    ostrakel::hashOptionalDouble(seed, cylinder.analysisO2);
    ostrakel::hashOptionalDouble(seed, cylinder.analysisHe);
    return seed;
}
