// The cylinder catalogue: commercial models, twin sets, labels, picker groups and the diver's
// weighting settings.
#pragma once

#include "ostrakel/physics/cylinder_body.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class Settings;
struct Cylinder;

namespace Cylinders {

/// One catalogue cylinder.
struct Model {
    std::string id;
    std::string maker;
    std::string name;
    CylinderMaterial material = CylinderMaterial::steel;
    double waterVolumeL = 0;
    double workingPressureBar = 0;
    double massKg = 0; ///< empty
    bool massIncludesValve = false;
    /// Empty, in sea water, positive when it floats; absent when not published.
    std::optional<double> emptyBuoyancySaltKg = std::nullopt;
    bool buoyancyIncludesValve = false;
    /// How a figure was derived: "steelDensity", "fromFull", "from35bar" or another text.
    std::optional<std::string> derivation = std::nullopt;
    std::string sourceUrl;
    std::string sourceTitle;
    /// Design generation: "2023", "pre2023" or another text.
    std::optional<std::string> design = std::nullopt;
    /// Kind of source; "shop" marks figures from a shop.
    std::optional<std::string> sourceTier = std::nullopt;
    bool discontinued = false;
    bool buoyancyIncludesBoot = false;

    bool derived() const { return derivation.has_value(); }
    /// Without a published buoyancy the outside volume comes from the steel density.
    bool fromSteel() const { return !emptyBuoyancySaltKg.has_value(); }

    friend bool operator==(const Model&, const Model&) = default;
};

/// A twin set of `count` identical catalogue cylinders with a manifold and bands.
struct Twin {
    std::string id;
    std::string of; ///< id of the model the set is made of
    int count = 0;
    /// With its valves: the set's cylinders get no valve mass of their own.
    double manifoldMassKg = 0;
    std::string manifoldSourceUrl;
    std::string manifoldSourceTitle;
    double bandsMassKg = 0;
    std::string bandsSourceUrl;
    std::string bandsSourceTitle;

    friend bool operator==(const Twin&, const Twin&) = default;
};

struct Catalog {
    std::vector<Model> models;
    std::vector<Twin> twins;
    double steelDensity = 7.85;     ///< kg/L, turns a cylinder mass into metal volume
    double valveMetalDensity = 8.4; ///< kg/L, valves and manifolds
    std::string referenceModel = "cat-s80";
    double bandsMetalDensity = 8.0; ///< kg/L
    double defaultValveKg = 0.7;
    double defaultRegulatorKg = 1.0;

    /// The first model, in file order, with exactly this id; null when none.
    const Model* model(std::string_view id) const;
    const Model* model(const std::optional<std::string>& id) const;
    const Model* model(const std::string& id) const { return model(std::string_view(id)); }
    const Model* model(const char* id) const { return model(std::string_view(id)); }
    /// The first twin set with exactly this id; null when none.
    const Twin* twin(std::string_view id) const;
    const Twin* twin(const std::optional<std::string>& id) const;
    const Twin* twin(const std::string& id) const { return twin(std::string_view(id)); }
    const Twin* twin(const char* id) const { return twin(std::string_view(id)); }

    friend bool operator==(const Catalog&, const Catalog&) = default;
};

struct Choice {
    std::string id;
    std::string label;
    friend bool operator==(const Choice&, const Choice&) = default;
};

struct ChoiceGroup {
    std::string id;
    std::string title;
    std::vector<Choice> items;
    friend bool operator==(const ChoiceGroup&, const ChoiceGroup&) = default;
};

/// Reads a catalogue file; never fails. Bytes that are not a JSON object give an empty
/// catalogue with the defaults; a model or twin row with a missing or mistyped required
/// member is skipped; a "models" or "twins" array holding anything but objects is dropped
/// whole.
Catalog parseCatalog(std::string_view data);

/// The shipped catalogue (resource "cylinders-catalog"), read once on first use; empty with
/// the defaults when the resource is missing or unreadable.
const Catalog& catalog();

/// The twin set the body's `modelId` names.
const Twin* twin(const CylinderBody& body, const Catalog& catalog = Cylinders::catalog());
/// The model of a body: through the twin set when the id names one.
const Model* modelOf(const CylinderBody* body, const Catalog& catalog = Cylinders::catalog());
const Model* modelOf(const std::optional<CylinderBody>& body,
                     const Catalog& catalog = Cylinders::catalog());
/// 2 for a cylinder whose body names a twin set, else 1.
int regulators(const Cylinder& cylinder, const Catalog& catalog = Cylinders::catalog());

/// The model's name with its design generation and "discontinued" marks, without a pressure
/// the name gives in the unit system the diver does not use.
std::string modelName(const Model& model);
/// The display label of a body; nothing for an absent body or an id the catalogue lacks.
std::optional<std::string> label(const CylinderBody& body,
                                 const Catalog& catalog = Cylinders::catalog());
std::optional<std::string> label(const std::optional<CylinderBody>& body,
                                 const Catalog& catalog = Cylinders::catalog());
/// Notes on how the figures of the body's model were obtained.
std::vector<std::string> notes(const CylinderBody& body,
                               const Catalog& catalog = Cylinders::catalog());
/// The cylinder picker: aluminium makers, steel makers, then the twin sets (always present).
std::vector<ChoiceGroup> choiceGroups(const Catalog& catalog = Cylinders::catalog());

struct Size {
    double volumeL;
    double workingPressureBar;
    friend bool operator==(const Size&, const Size&) = default;
};
/// Water volume and working pressure of a model or twin set; nothing when the id (or a twin's
/// base model) names no model.
std::optional<Size> size(std::string_view id, const Catalog& catalog = Cylinders::catalog());
/// The catalogue mass of a model without a published buoyancy (through a twin set's base).
std::optional<double> stampedDefault(const std::optional<std::string>& id,
                                     const Catalog& catalog = Cylinders::catalog());
/// Manifold plus bands of a twin set, to two decimals.
std::optional<double> hardwareDefault(const std::optional<std::string>& id,
                                      const Catalog& catalog = Cylinders::catalog());
/// A catalogue body keeping a stamped or hardware mass only where it departs from the
/// catalogue.
CylinderBody body(const std::string& modelId, std::optional<double> stampedKg,
                  std::optional<double> hardwareKg, const Catalog& catalog = Cylinders::catalog());

// Weighting settings, read from the user's defaults.
inline constexpr std::string_view gateKey = "cylinderCatalog";
inline constexpr std::string_view endBarKey = "cylEndBar";
inline constexpr std::string_view valveKey = "cylValveKg";
inline constexpr std::string_view regulatorKey = "cylRegKg";
inline constexpr double defaultEndBar = 50;

/// Whether the catalogue pickers are shown: true unless a boolean false is stored.
bool isOn(const Settings& settings);
/// The stored end pressure when within 0 to 300 bar, else the plan's `reserveBar` when given,
/// else 50 bar as the current unit system rounds a default (750 psi in imperial).
double endBarSetting(const Settings& settings, std::optional<double> reserveBar = std::nullopt);
/// The catalogue default when absent; the stored mass when above 0 and at most 5 kg; else
/// nothing (no valve mass).
std::optional<double> valveSetting(const Settings& settings,
                                   const Catalog& catalog = Cylinders::catalog());
/// As `valveSetting`, for one regulator.
std::optional<double> regulatorSetting(const Settings& settings,
                                       const Catalog& catalog = Cylinders::catalog());

} // namespace Cylinders

} // namespace ostrakel

template <> struct std::hash<ostrakel::Cylinders::Model> {
    std::size_t operator()(const ostrakel::Cylinders::Model& model) const noexcept;
};
template <> struct std::hash<ostrakel::Cylinders::Twin> {
    std::size_t operator()(const ostrakel::Cylinders::Twin& twin) const noexcept;
};
template <> struct std::hash<ostrakel::Cylinders::Choice> {
    std::size_t operator()(const ostrakel::Cylinders::Choice& choice) const noexcept;
};
template <> struct std::hash<ostrakel::Cylinders::ChoiceGroup> {
    std::size_t operator()(const ostrakel::Cylinders::ChoiceGroup& group) const noexcept;
};
