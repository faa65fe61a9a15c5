// Cylinder hulls and buoyancy: empty, full and at the end of a dive, in kilograms.
#include "ostrakel/gas/cylinder_buoyancy.hpp"

#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace Cylinders {

namespace {

// Mix densities are tabled at 0 °C and 1.01325 bar; this scales them to the gas temperature.
constexpr double temperatureScale = 273.15 / gasTemperatureK;
constexpr double standardBar = 1.01325;
/// Air (21 % oxygen, 79 % nitrogen) at 15 °C and 1.01325 bar.
constexpr double airGramsPerL = 1.2211127381572098;
/// Water volume assumed for a reference hull without one.
constexpr double referenceWaterL = 11.1;

bool inRange(std::optional<double> value, double lo, double hi, bool loInclusive) {
    if (!value || !std::isfinite(*value)) {
        return false;
    }
    return (loInclusive ? *value >= lo : *value > lo) && *value <= hi;
}

/// The hull of a catalogue model with an optional valve and stamped mass.
Hull modelHull(const Model& model, std::optional<double> valveKg, std::optional<double> stampedKg,
               const Catalog& catalog) {
    double mass = model.massKg;
    double volume = 0;
    if (model.emptyBuoyancySaltKg) {
        volume = (*model.emptyBuoyancySaltKg + model.massKg) / seaWater;
    } else {
        if (inRange(stampedKg, 0, 60, false)) {
            mass = *stampedKg;
        }
        volume = model.waterVolumeL + mass / catalog.steelDensity;
    }
    if (valveKg && *valveKg > 0 && !model.massIncludesValve && !model.buoyancyIncludesValve) {
        mass += *valveKg;
        volume += *valveKg / catalog.valveMetalDensity;
    }
    CylinderBody only;
    only.modelId = model.id;
    return Hull{mass,
                volume,
                model.waterVolumeL,
                model.material,
                label(only, catalog).value_or(model.name),
                model.derivation.has_value() || model.sourceTier.has_value()};
}

std::optional<Hull> ownHull(const CylinderBody& body, const Catalog& catalog) {
    if (!inRange(body.emptyMassKg, 0, 100, false)) {
        return std::nullopt;
    }
    const double mass = *body.emptyMassKg;
    double volume = 0;
    if (inRange(body.externalVolumeL, 0, 200, false)) {
        volume = *body.externalVolumeL;
    } else if (inRange(body.emptyBuoyancyKg, -50, 50, true)) {
        // buoyancy = sea water · volume − mass
        volume = (mass + *body.emptyBuoyancyKg) / seaWater;
    } else {
        return std::nullopt;
    }
    return Hull{mass, volume, std::nullopt, body.material, label(body, catalog).value_or(""),
                false};
}

std::optional<Hull> twinHull(const CylinderBody& body, const Twin& set, const Catalog& catalog) {
    const Model* base = catalog.model(std::string_view(set.of));
    if (!base) {
        return std::nullopt;
    }
    const Hull one = modelHull(*base, std::nullopt, body.stampedMassKg, catalog);
    const double hardwareMass = set.manifoldMassKg + set.bandsMassKg;
    double hardwareVolume = set.manifoldMassKg / catalog.valveMetalDensity +
                            set.bandsMassKg / catalog.bandsMetalDensity;
    const double n = static_cast<double>(set.count);
    double mass = n * one.massKg + hardwareMass;
    if (inRange(body.hardwareKg, 0, 20, true)) {
        mass = n * one.massKg + *body.hardwareKg;
        // A set listed without hardware has no volume to scale: its own hardware mass then
        // brings no volume rather than a division by zero.
        hardwareVolume = hardwareMass > 0 ? hardwareVolume * (*body.hardwareKg / hardwareMass) : 0;
    }
    return Hull{mass,           n * one.externalVolumeL + hardwareVolume, n * base->waterVolumeL,
                base->material, label(body, catalog).value_or(""),        one.derived};
}

} // namespace

std::optional<Hull> hull(const CylinderBody* body, std::optional<double> valveKg,
                         const Catalog& catalog) {
    if (!body) {
        return std::nullopt;
    }
    if (!body->modelId) {
        return ownHull(*body, catalog);
    }
    if (const Twin* set = catalog.twin(body->modelId)) {
        return twinHull(*body, *set, catalog);
    }
    if (const Model* model = catalog.model(body->modelId)) {
        return modelHull(*model, valveKg, body->stampedMassKg, catalog);
    }
    return std::nullopt;
}

std::optional<Hull> hull(const std::optional<CylinderBody>& body, std::optional<double> valveKg,
                         const Catalog& catalog) {
    return hull(body ? &*body : nullptr, valveKg, catalog);
}

double gasMassKg(const Gas& gas, double volumeL, double bar) {
    const double gramsPerL = gas.densityAt1Bar();
    const double pressure = bar > 0 ? bar : 0.0;
    return gramsPerL * temperatureScale * volumeL * pressure / standardBar / 1000.0;
}

double buoyancy(const Hull& hull, double volumeL, const Gas& gas, double bar, double rho) {
    return rho * hull.externalVolumeL - hull.massKg -
           gasMassKg(gas, hull.waterVolumeL.value_or(volumeL), bar);
}

CylinderBuoyancy of(const Cylinder& cylinder, int index, double rho, double endBar,
                    std::optional<double> valveKg, const Catalog& catalog) {
    const double endPressure = std::min(cylinder.startPressureBar, endBar);
    CylinderBuoyancy out{index,        cylinder.gas.name(), std::nullopt,
                         std::nullopt, std::nullopt,        std::nullopt,
                         std::nullopt, endPressure,         false};
    const auto h = hull(cylinder.body, valveKg, catalog);
    if (!h) {
        out.material = cylinder.body ? cylinder.body->material : std::nullopt;
        return out;
    }
    const double base = rho * h->externalVolumeL - h->massKg;
    const double water = h->waterVolumeL.value_or(cylinder.volumeL);
    out.label = h->label;
    out.material = h->material;
    out.emptyKg = base;
    out.fullKg = base - gasMassKg(cylinder.gas, water, cylinder.startPressureBar);
    out.endKg = base - gasMassKg(cylinder.gas, water, endPressure);
    out.derived = h->derived;
    return out;
}

double referenceEndKg(double rho, double endBar, std::optional<double> valveKg,
                      const Catalog& catalog) {
    CylinderBody reference;
    reference.modelId = catalog.referenceModel;
    const auto h = hull(&reference, valveKg, catalog);
    if (!h) {
        return 0;
    }
    const double pressure = endBar > 0 ? endBar : 0.0;
    const double air =
        airGramsPerL * h->waterVolumeL.value_or(referenceWaterL) * pressure / standardBar / 1000.0;
    return rho * h->externalVolumeL - h->massKg - air;
}

double waterDensity(const DiveEnvironment& env) {
    const auto stated = env.waterDensity();
    return WaterDensity::isValid(stated) ? *stated : nominalDensity(env.water());
}

std::string preview(const Cylinder& cylinder, const DiveEnvironment& env, double endBar,
                    std::optional<double> valveKg, const Catalog& catalog) {
    if (!cylinder.body) {
        return {};
    }
    const double rho = waterDensity(env);
    const auto h = hull(cylinder.body, valveKg, catalog);
    if (!h) {
        return cylinder.body->modelId ? std::string() : text("OWN_NEED");
    }
    const CylinderBuoyancy b = of(cylinder, 0, rho, endBar, valveKg, catalog);
    std::string out;
    if (h->material) {
        out = text("MATERIAL") + ": " + materialText(*h->material) + " · ";
    }
    out += text("PREVIEW", Weights::signedText(b.emptyKg.value_or(0)),
                Weights::signedText(b.fullKg.value_or(0)), I18n::number(std::floor(b.endBar + 0.5)),
                Weights::signedText(b.endKg.value_or(0)));
    return out;
}

} // namespace Cylinders

namespace Weights {

namespace {
double roundedTenths(double x) {
    return std::floor(10 * x + 0.5) / 10;
}
} // namespace

std::string signedText(double x) {
    const double r = roundedTenths(x);
    const std::string digits = I18n::decimal(std::abs(r), Digits(1));
    if (r > 0) {
        return "+" + digits;
    }
    if (r < 0) {
        return "\u2212" + digits;
    }
    return digits;
}

std::string plainText(double x) {
    return I18n::decimal(std::abs(roundedTenths(x)), Digits(1));
}

double half(double x) {
    const double r = std::floor(2 * x + 0.5) * 0.5;
    return r < 0 ? 0.0 : r;
}

} // namespace Weights

} // namespace ostrakel

std::size_t std::hash<ostrakel::Cylinders::Hull>::operator()(
    const ostrakel::Cylinders::Hull& hull) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, ostrakel::hashDouble(hull.massKg));
    hashCombine(seed, ostrakel::hashDouble(hull.externalVolumeL));
    ostrakel::hashOptionalDouble(seed, hull.waterVolumeL);
    ostrakel::hashOptional(seed, hull.material);
    hashCombine(seed, std::hash<std::string>{}(hull.label));
    hashCombine(seed, hull.derived ? 1u : 0u);
    return seed;
}

std::size_t std::hash<ostrakel::Cylinders::CylinderBuoyancy>::operator()(
    const ostrakel::Cylinders::CylinderBuoyancy& b) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, std::hash<int>{}(b.index));
    hashCombine(seed, std::hash<std::string>{}(b.gas));
    ostrakel::hashOptional(seed, b.label);
    ostrakel::hashOptional(seed, b.material);
    ostrakel::hashOptionalDouble(seed, b.emptyKg);
    ostrakel::hashOptionalDouble(seed, b.fullKg);
    ostrakel::hashOptionalDouble(seed, b.endKg);
    hashCombine(seed, ostrakel::hashDouble(b.endBar));
    hashCombine(seed, b.derived ? 1u : 0u);
    return seed;
}
