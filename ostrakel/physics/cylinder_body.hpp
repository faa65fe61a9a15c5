// The physical body of a cylinder: a catalogue model or the diver's own measurements.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

enum class CylinderMaterial { steel, aluminium };

inline constexpr std::array<CylinderMaterial, 2> allCylinderMaterials = {
    CylinderMaterial::steel, CylinderMaterial::aluminium};

std::string_view toString(CylinderMaterial material);
/// Exactly "steel" or "aluminium"; nothing for any other text.
std::optional<CylinderMaterial> cylinderMaterialFromString(std::string_view text);

/// With a `modelId` only `stampedMassKg` and `hardwareKg` mean anything; without one the
/// measured fields do.
struct CylinderBody {
    /// A catalogue model or twin set; absent for the diver's own cylinder.
    std::optional<std::string> modelId = std::nullopt;
    std::optional<CylinderMaterial> material = std::nullopt;
    std::optional<double> emptyMassKg = std::nullopt;
    /// In sea water, positive when the empty cylinder floats.
    std::optional<double> emptyBuoyancyKg = std::nullopt;
    /// Displaced volume.
    std::optional<double> externalVolumeL = std::nullopt;
    /// Kept only when it differs from the catalogue's mass.
    std::optional<double> stampedMassKg = std::nullopt;
    /// Manifold and bands of a twin set, kept only when they differ from the catalogue's.
    std::optional<double> hardwareKg = std::nullopt;

    friend bool operator==(const CylinderBody&, const CylinderBody&) = default;
};

/// Present fields only. Throws `EncodingError` on a non-finite number.
nlohmann::json toJson(const CylinderBody& body);
/// Tolerant: a missing member, or one of the wrong kind (including an unknown material or a
/// non-finite number), reads as absent. Throws `DecodingError` only when `json` is not an object.
CylinderBody cylinderBodyFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::CylinderBody> {
    std::size_t operator()(const ostrakel::CylinderBody& body) const noexcept;
};
