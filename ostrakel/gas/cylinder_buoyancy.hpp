// Cylinder hulls and buoyancy: empty, full and at the end of a dive, in kilograms.
#pragma once

#include "ostrakel/gas/cylinder_catalog.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace ostrakel {

struct Gas;
class DiveEnvironment;

namespace Cylinders {

/// Published empty buoyancies are measured in sea water of this density, kg/L.
inline constexpr double seaWater = 1.025;
/// Gas in the cylinder is taken at 15 °C.
inline constexpr double gasTemperatureK = 288.15;

/// A cylinder or set as it displaces water: mass and outside volume with valve or twin hardware.
struct Hull {
    double massKg;
    double externalVolumeL;
    std::optional<double> waterVolumeL; ///< absent for the diver's own cylinders
    std::optional<CylinderMaterial> material;
    std::string label; ///< empty when there is none
    /// The catalogue figures were derived or come from a shop.
    bool derived;

    friend bool operator==(const Hull&, const Hull&) = default;
};

/// Buoyancy of one plan cylinder; kilograms, positive when it floats.
struct CylinderBuoyancy {
    int index; ///< position in the plan's cylinder list
    std::string gas;
    std::optional<std::string> label;
    std::optional<CylinderMaterial> material;
    std::optional<double> emptyKg;
    std::optional<double> fullKg;
    std::optional<double> endKg;
    double endBar;
    bool derived;

    bool known() const { return endKg.has_value(); }

    friend bool operator==(const CylinderBuoyancy&, const CylinderBuoyancy&) = default;
};

/// The hull of a body; nothing for an absent body, an id the catalogue lacks, or own
/// measurements out of range.
std::optional<Hull> hull(const CylinderBody* body, std::optional<double> valveKg,
                         const Catalog& catalog = Cylinders::catalog());
std::optional<Hull> hull(const std::optional<CylinderBody>& body, std::optional<double> valveKg,
                         const Catalog& catalog = Cylinders::catalog());
/// Mass of an ideal gas at 15 °C in `volumeL` litres at `bar` (negative counts as 0), kg.
double gasMassKg(const Gas& gas, double volumeL, double bar);
/// rho · outside volume − mass − gas mass; `volumeL` is used only when the hull has no water
/// volume.
double buoyancy(const Hull& hull, double volumeL, const Gas& gas, double bar, double rho);
/// The buoyancy record of a plan cylinder; the end pressure is the smaller of its start
/// pressure and `endBar`.
CylinderBuoyancy of(const Cylinder& cylinder, int index, double rho, double endBar,
                    std::optional<double> valveKg, const Catalog& catalog = Cylinders::catalog());
/// The catalogue's reference cylinder filled with air at `endBar`; 0 when the catalogue lacks it.
double referenceEndKg(double rho, double endBar, std::optional<double> valveKg,
                      const Catalog& catalog = Cylinders::catalog());
/// The stated density when usable, else the water type's nominal density, kg/L.
double waterDensity(const DiveEnvironment& env);
/// The one-line buoyancy preview of a cylinder being edited; empty without a body.
std::string preview(const Cylinder& cylinder, const DiveEnvironment& env, double endBar,
                    std::optional<double> valveKg, const Catalog& catalog = Cylinders::catalog());

} // namespace Cylinders

/// Number texts of the buoyancy and weighting lines.
namespace Weights {

/// One decimal with "+" or "−" (U+2212); a value that rounds to zero has no sign.
std::string signedText(double x);
/// One decimal, absolute value, no sign.
std::string plainText(double x);
/// The nearest half kilogram, never below 0.
double half(double x);

} // namespace Weights

} // namespace ostrakel

template <> struct std::hash<ostrakel::Cylinders::Hull> {
    std::size_t operator()(const ostrakel::Cylinders::Hull& hull) const noexcept;
};
template <> struct std::hash<ostrakel::Cylinders::CylinderBuoyancy> {
    std::size_t operator()(const ostrakel::Cylinders::CylinderBuoyancy& b) const noexcept;
};
