// A named, saved set of equipment: cylinders, oxygen cylinder, suit, ballast and rebreather.
#pragma once

#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/model/suit_type.hpp"
#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Identified by `id`. A kit carries no undersuit kind or name: those stay in the plan.
struct EquipmentKit {
    Uuid id = Uuid::random();
    std::string name;
    EquipmentConfiguration ocConfiguration = EquipmentConfiguration::backmount;
    BreathingMode mode;
    std::vector<Cylinder> cylinders; ///< in plan order, enabled or not
    double oxygenVolume;             ///< rebreather oxygen cylinder, litres of water volume
    double oxygenPressure;           ///< rebreather oxygen cylinder fill, bar
    SuitType suit = SuitType::wet;
    double wetsuitMm = 5;
    double undersuitG = 200; ///< dry suit undersuit grade
    double weightsKg = 0;
    std::optional<Rebreather> rebreather; ///< only on rebreather kits

    /// A fresh identifier; every other field at its default.
    EquipmentKit(std::string name_, BreathingMode mode_, std::vector<Cylinder> cylinders_,
                 double oxygenVolume_, double oxygenPressure_)
        : name(std::move(name_)), mode(mode_), cylinders(std::move(cylinders_)),
          oxygenVolume(oxygenVolume_), oxygenPressure(oxygenPressure_) {}
    /// The same under a known identifier, so that reading a stored kit draws no fresh one.
    EquipmentKit(Uuid id_, std::string name_, BreathingMode mode_, std::vector<Cylinder> cylinders_,
                 double oxygenVolume_, double oxygenPressure_)
        : id(id_), name(std::move(name_)), mode(mode_), cylinders(std::move(cylinders_)),
          oxygenVolume(oxygenVolume_), oxygenPressure(oxygenPressure_) {}

    /// The plan's equipment as a new kit under the plan's name: every cylinder, the oxygen
    /// cylinder, suit and ballast of its settings, and its rebreather on a rebreather plan only.
    static EquipmentKit captured(const PlanInput& plan);

    /// The plan with this kit's equipment, or nothing when the kit does not fit it.
    ///
    /// It fits when the breathing modes agree and, on open circuit, the configurations too.
    /// Levels are re-pointed at enabled cylinders only: on a rebreather kit with an enabled
    /// bottom or diluent cylinder, every level takes the first one; otherwise each level takes
    /// the first enabled cylinder carrying exactly the gas it breathed, and a level whose gas
    /// the kit lacks (or whose cylinder index was out of range) means no result. A plan without
    /// an equipment choice comes back with "own". Finally the result must pass
    /// `isEditableDraft`, the planner's check of a plan taken as an editable draft.
    std::optional<PlanInput>
    applied(const PlanInput& plan,
            const std::function<bool(const PlanInput&)>& isEditableDraft) const;
    /// The plan with this kit's equipment whatever its levels breathe: nothing for a kit of the
    /// other breathing mode. An open-circuit kit brings its configuration; `applied` is tried
    /// first, and otherwise each level takes the first enabled kit cylinder with exactly its old
    /// gas (open circuit), else the first enabled bottom or diluent cylinder (or the first).
    /// Nothing when the result does not pass `isEditableDraft`.
    std::optional<PlanInput>
    appliedKeepingLevels(const PlanInput& plan,
                         const std::function<bool(const PlanInput&)>& isEditableDraft) const;
    /// "Gas volume L" of each enabled cylinder, joined by " · " (whole litres without decimals);
    /// empty without enabled cylinders.
    std::string cylinderSummary() const;
    /// "CCR" for a rebreather kit; otherwise the configuration's label as the screens show it
    /// with the open-water interface switch `openWaterUi`.
    std::string configurationLabel(bool openWaterUi) const;

    friend bool operator==(const EquipmentKit&, const EquipmentKit&) = default;
};

/// Every field under its own name, enumerations as their raw texts, "rebreather" only when
/// present. Throws `EncodingError` for a non-finite number.
nlohmann::json toJson(const EquipmentKit& kit);
/// Tolerant of older records: a missing (or null) "id" gets a fresh identifier, a missing
/// "ocConfiguration" is backmount, missing suit values take their defaults, and a damaged
/// "rebreather" is dropped. "name", "mode", "cylinders", "oxygenVolume" and "oxygenPressure"
/// are required, and any present member other than "rebreather" must be well formed; otherwise
/// throws `DecodingError` naming the member.
EquipmentKit equipmentKitFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::EquipmentKit> {
    std::size_t operator()(const ostrakel::EquipmentKit& kit) const noexcept;
};
