// The physical body of a cylinder: a catalogue model or the diver's own measurements.
#include "ostrakel/physics/cylinder_body.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ostrakel {

namespace {

// Converts a cylinder's body to JSON and back and hashes it. Writing leaves out absent fields and
// refuses non-finite numbers, while reading forgives: the two tolerant helpers turn an unusable
// member into an absent one. One damaged detail therefore costs only itself and not the cylinder
// that holds the body.
constexpr std::string_view cylinderBodyRecord = "CylinderBody";

// The kind is tested before `get`, which would throw on text. Dropping non-finite values also
// means that a body read here can be written again, since `toJson` throws on them.
std::optional<double> tolerantNumber(const nlohmann::json& json, std::string_view member) {
    const auto* value = detail::findMember(json, member);
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    const double number = value->get<double>();
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// An empty string is kept as a present value; only a missing member or another kind gives nothing.
std::optional<std::string> tolerantString(const nlohmann::json& json, std::string_view member) {
    const auto* value = detail::findMember(json, member);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

} // namespace

std::string_view toString(CylinderMaterial material) {
    switch (material) {
    case CylinderMaterial::steel:
        return "steel";
    case CylinderMaterial::aluminium:
        return "aluminium";
    }
    return "steel";
}

// Case matters: "Steel" matches nothing, and the body is then read without a material.
std::optional<CylinderMaterial> cylinderMaterialFromString(std::string_view text) {
    for (CylinderMaterial material : allCylinderMaterials) {
        if (toString(material) == text) {
            return material;
        }
    }
    return std::nullopt;
}

// Fields are written independently of one another, so measured values beside a `modelId` are kept
// even though they carry no meaning there.
nlohmann::json toJson(const CylinderBody& body) {
    nlohmann::json json = nlohmann::json::object();
    if (body.modelId) {
        json["modelId"] = *body.modelId;
    }
    if (body.material) {
        json["material"] = toString(*body.material);
    }
    detail::putOptionalNumber(json, "emptyMassKg", body.emptyMassKg, cylinderBodyRecord);
    detail::putOptionalNumber(json, "emptyBuoyancyKg", body.emptyBuoyancyKg, cylinderBodyRecord);
    detail::putOptionalNumber(json, "externalVolumeL", body.externalVolumeL, cylinderBodyRecord);
    detail::putOptionalNumber(json, "stampedMassKg", body.stampedMassKg, cylinderBodyRecord);
    detail::putOptionalNumber(json, "hardwareKg", body.hardwareKg, cylinderBodyRecord);
    return json;
}

// For example, {"material": "titanium", "emptyMassKg": "14", "hardwareKg": 2} gives a body with
// only `hardwareKg` set: the material is unknown and the mass is text.
CylinderBody cylinderBodyFromJson(const nlohmann::json& json) {
    try {
        detail::requireObject(json, cylinderBodyRecord);
        CylinderBody body;
        body.modelId = tolerantString(json, "modelId");
        if (const auto material = tolerantString(json, "material")) {
            body.material = cylinderMaterialFromString(*material);
        }
        body.emptyMassKg = tolerantNumber(json, "emptyMassKg");
        body.emptyBuoyancyKg = tolerantNumber(json, "emptyBuoyancyKg");
        body.externalVolumeL = tolerantNumber(json, "externalVolumeL");
        body.stampedMassKg = tolerantNumber(json, "stampedMassKg");
        body.hardwareKg = tolerantNumber(json, "hardwareKg");
        return body;
    } catch (const nlohmann::json::exception& e) {
        throw DecodingError(std::string(cylinderBodyRecord) + ": " + e.what());
    }
}

} // namespace ostrakel

// Covers the seven fields that equality compares, so equal bodies hash alike; a field added to the
// struct should be added here.
std::size_t
std::hash<ostrakel::CylinderBody>::operator()(const ostrakel::CylinderBody& body) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashOptional(seed, body.modelId);
    ostrakel::hashOptional(seed, body.material);
    ostrakel::hashOptionalDouble(seed, body.emptyMassKg);
    ostrakel::hashOptionalDouble(seed, body.emptyBuoyancyKg);
    ostrakel::hashOptionalDouble(seed, body.externalVolumeL);
    ostrakel::hashOptionalDouble(seed, body.stampedMassKg);
    ostrakel::hashOptionalDouble(seed, body.hardwareKg);
    return seed;
}
