// One dive plan as the user builds it: the universal input of planning.
#pragma once

#include "ostrakel/model/dive_level.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/equipment_snapshot.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/cow.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

enum class UnitSystem;

class AnyJSON;
struct VizuPlan;

/// A plan: where, which cylinders, which bottom levels, which settings, after which dive, and
/// the optional cave plan, rebreather, site link and equipment bookkeeping. Nothing is
/// validated here; the planner decides whether a plan can be planned. Users keep every
/// cylinder index stored in the plan (levels' included) a valid position in `cylinders`.
///
/// Copies are cheap: the cave plan, the equipment snapshots and the kept record of the other
/// record style sit in shared storage that is cloned only when a copy changes it
/// (`vizu.mutate()`). Equality and hashing still go by value over all fifteen fields.
struct PlanInput {
    /// `equipmentChoice` values: typical equipment assumed, or the diver's own.
    static constexpr std::string_view equipmentTypical = "typical";
    static constexpr std::string_view equipmentOwn = "own";

    /// Keyed by the raw text of the configuration left ("backmount", "sidemount", "ccr").
    using EquipmentSnapshots = std::map<std::string, EquipmentSnapshot, std::less<>>;

    Uuid id;
    std::string name;
    DiveEnvironment env;
    std::vector<Cylinder> cylinders;
    std::vector<DiveLevel> levels; ///< in the order they are dived
    PlanSettings settings;
    /// Absent: a first dive with clean tissues. Shared rather than inline: most plans have none,
    /// and its tissues would more than double the size of every plan a list holds.
    CowOptional<PreviousDive> previous;
    CowOptional<EquipmentSnapshots> equipmentSnapshots;
    std::optional<std::string> siteId;
    CowOptional<VizuPlan> vizu; ///< the cave plan of a cave dive
    /// Confirmed certification-check issue keys, sorted and without repeats.
    std::optional<std::vector<std::string>> certAck;
    std::optional<Rebreather> rebreather;
    std::optional<std::string> equipmentChoice; ///< `equipmentTypical`, `equipmentOwn` or unset
    Date savedAt;
    /// The whole stored record when the plan was read in the other record style, so that the
    /// record codec writes that style back.
    CowOptional<AnyJSON> androidRecord;

    /// Every other field absent. Nothing is checked.
    PlanInput(Uuid id_, std::string name_, DiveEnvironment env_, std::vector<Cylinder> cylinders_,
              std::vector<DiveLevel> levels_, PlanSettings settings_,
              std::optional<PreviousDive> previous_, Date savedAt_);

    /// Built anew on every call: fresh identifiers, the current time, default settings with
    /// their changes. Depth and fills are the round figures of the current units: "Tx 45 m",
    /// "CCR 60 m" and "Reef 24 m" at 200 bar; "Tx 150 ft", "CCR 200 ft" and "Reef 80 ft" at
    /// 3000 psi.
    static PlanInput sampleTech();
    static PlanInput sampleCCR();
    static PlanInput sampleRec();
    /// A sample plan's name in the current units, when `name` is one of them in either unit
    /// system, older converted names included ("Tx 45 m", "Tx 148 ft", "Tx 150 ft"); none for
    /// any other name. It states `depthM` when that is one of the sample's own depths (a 45 m
    /// sample reads "Tx 148 ft"); at any other depth `name` as it is; none given: the sample's.
    static std::optional<std::string> sampleNameNow(std::string_view name,
                                                    std::optional<double> depthM = {});

    /// A copy in which the figures nobody chose, standing as the round figures of `from` (the
    /// factory fill of each cylinder and of the rebreather's oxygen, the reserve, the travel
    /// rates and, outside a cave line, a sample's depth), become the round figures of `to`:
    /// 200 bar reads 3000 psi, 50 bar 750 psi, 9 m/min 30 ft/min, 45 m 150 ft, and back. Every
    /// other figure, a typed 207 bar or a cave line's depths, stays as it is.
    PlanInput withDefaultsIn(UnitSystem from, UnitSystem to) const;

    bool isCCR() const { return settings.mode == BreathingMode::ccr; }
    /// A semi-closed rebreather: open circuit with semi-closed settings.
    bool isSCR() const { return settings.mode == BreathingMode::oc && settings.scr.has_value(); }
    bool hasBailoutPlan() const { return isCCR() || isSCR(); }

    /// `ccr` on a rebreather plan, else the settings' open-circuit configuration.
    EquipmentConfiguration equipmentConfiguration() const;

    /// A copy moved to `target`: the equipment of the configuration left is kept as a snapshot,
    /// and the target's snapshot (or, the first time, the matching sample plan's kit) restores
    /// cylinders, each level's cylinder (by identifier; enabled cylinders only), bubble check
    /// and gas-set state. The same configuration gives the plan unchanged. Never fails.
    PlanInput switchingEquipment(EquipmentConfiguration target) const;

    /// A copy whose gas switch time is at least one minute (not a number becomes 1).
    PlanInput withMinimumSwitchTime() const;

    /// A copy with level `index` at `depthM` in which every level keeps its time at depth
    /// (duration less the travel from the level before, or the surface, not below 0) and gets
    /// its new travel added back. Travel goes at `descentRate` down or level and `ascentRate`
    /// up. An index outside the levels gives an unchanged copy; values are taken as they come.
    PlanInput withDepth(double depthM, std::int64_t index) const;

    /// Minutes of travel into level `index` from the level before (or the surface); 0 for an
    /// index outside the levels.
    double travelMinutes(std::int64_t index) const;
    /// Minutes at the depth of level `index`: its duration less its travel, not below 0; 0 for
    /// an index outside the levels.
    double exposureMinutes(std::int64_t index) const;
    /// A copy in which level `index` stays `minutes` at its depth; an index outside the levels
    /// gives an unchanged copy.
    PlanInput withExposure(double minutes, std::int64_t index) const;
    /// A copy with the new travel rates in which every level keeps its time at depth.
    PlanInput withTravelRates(double descent, double ascent) const;
    /// A copy without level `index` in which every other level keeps its time at depth (measured
    /// before the removal) and `bailoutLevel` follows its level (-1 when that one goes). The
    /// last level is never removed; an index outside the levels gives an unchanged copy.
    PlanInput withoutLevel(std::int64_t index) const;
    /// A copy with the fields that do not change a calculation blanked: no name, `savedAt` at
    /// 1970-01-01, and no cave inventory or checklist. Equal calculation inputs plan alike.
    PlanInput calculationInput() const;

    /// Over all fifteen fields, `savedAt` and `androidRecord` included.
    friend bool operator==(const PlanInput& a, const PlanInput& b);
};

/// Catalogue text of the note that a gas switch time was raised to the one-minute floor
/// ({0}: the stored minutes, {1}: the minutes used).
namespace SwitchTimeText {
inline constexpr TextId floor{2682};
} // namespace SwitchTimeText

/// `gasSwitchMinutes`, but at least 1; not a number reads as 1.
double switchMinutes(const PlanSettings& settings);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanInput> {
    std::size_t operator()(const ostrakel::PlanInput& plan) const noexcept;
};
