// The recreational planner's inputs: one gas, one cylinder and a short series of dives.
#pragma once

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// One dive of the series; metres and minutes.
struct RecDive {
    ostrakel::Uuid id = ostrakel::Uuid::random();
    double depthM = 18;
    double durationMin = 30;        ///< as typed; see `RecState::timeBasis`
    double surfaceIntervalMin = 60; ///< before this dive; unused for the first

    bool operator==(const RecDive&) const = default;
};

struct RecState {
    static constexpr std::size_t maxDives = 64;
    static constexpr double maxIntervalMin = 525'600; ///< one year
    static constexpr double minFactor = 0.5;
    static constexpr double maxFactor = 4.0;

    std::int64_t gasO2 = 21; ///< percent; no helium
    double cylinderL = 11.1;
    double pressureBar = 200;
    double sac = 15; ///< L/min, bottom and ascent
    /// L/min, the ascent's own base rate carried from a plan that had one; else `sac`.
    std::optional<double> sacDeco{};
    std::int64_t gfLow = 30;
    std::int64_t gfHigh = 70;
    double altitudeM = 0;
    bool fresh = false;
    std::vector<RecDive> dives{RecDive{}};
    double nextIntervalMin = 60; ///< after the last dive, for the next-dive table
    std::optional<double> waterDensity{};
    /// "bottom": the typed time starts at the bottom and the descent is added.
    std::optional<std::string> timeBasis{};
    std::optional<double> descentRate{};
    std::optional<double> sacBottomFactor{}; ///< only 0.5 to 4.0
    std::optional<double> sacDecoFactor{};   ///< only 0.5 to 4.0

    /// The first-run state: a 12 L cylinder and one dive of 18 m for 15 min; on the bottom-time
    /// basis at 20 m/min unless the user's defaults turned new plans off it.
    static RecState first(const ostrakel::Settings& defaults);
    /// This state with its fill as `withRoundFill` reads it and what the diver chose in the
    /// plan defaults (gradient factors and bottom breathing rate when not the factory ones, the
    /// water), the main kit's first enabled bottom cylinder of nitrox and its depths as
    /// `withRoundDepth` reads them; the rest unchanged.
    RecState withPlanDefaults(const ostrakel::PlanDefaults& defaults,
                              const std::vector<ostrakel::EquipmentKit>& kits) const;

    /// This state with the one dive of another planner's plan in place of its series: the
    /// first level's depth and time, the first bottom cylinder's nitrox, size and fill, the
    /// gradient factors, the breathing rates the plan is worked out at (as factors of its
    /// bottom rate) and the water. The time basis is kept when the plan's descent rate fits it,
    /// otherwise the typed time is the level's. Unchanged when the plan has no level, no
    /// nitrox bottom cylinder, helium, more than one level or another model than gradient
    /// factors: the series cannot hold it, so nothing is half carried.
    std::optional<RecState> withPlan(const ostrakel::PlanInput& plan) const;

    /// The one breathing rate of the series, for the bottom and the ascent alike.
    void setRate(double litresPerMin) {
        sac = litresPerMin;
        sacDeco.reset();
    }

    /// A fill that is the round default of either unit system (200 bar, 3000 psi): nobody's
    /// choice, as the planners start their cylinders.
    static bool isRoundFill(double bar);
    /// This state with a round default fill read as the round fill of the diver's units, so
    /// that an imperial diver starts at 3000 psi rather than 200 bar made 2901 psi; any other
    /// fill unchanged.
    RecState withRoundFill() const;
    /// This state with every dive at the first run's depth (18 m, or the 60 ft it reads as in
    /// imperial) at the round depth of the diver's units, so that a new imperial series starts
    /// at 60 ft rather than 18 m made 59 ft; other depths unchanged. Only for a series nobody
    /// edited: a depth the diver typed stays as typed.
    RecState withRoundDepth() const;
    /// Altitude and water; a stored density counts only within 1.00 to 1.05 kg/L.
    ostrakel::DiveEnvironment env() const;
    /// The density the field shows: the valid stored one, else 1.03 (salt) or 1.00 (fresh).
    double densityForField() const;
    /// Stores the value rounded to 0.001 kg/L; fresh water up to 1.009.
    void setDensityForField(double densityKgL);

    bool operator==(const RecState&) const = default;
};

/// The tolerant reading rules of "rec.json": missing members take their defaults, a member of
/// the wrong kind (or a dive missing any member) throws `DecodingError`; the time basis, its
/// rate and the two breathing-rate factors are dropped when unusable.
RecState recStateFromJson(const nlohmann::json& json);
/// The ten fixed members, then the optional ones that are set. A number that is not finite
/// throws `EncodingError`.
nlohmann::json toJson(const RecState& state);

/// The one-level plan of dive `index` (in range) on the series' gas, cylinder and settings.
ostrakel::PlanInput recPlanInput(const RecState& state, std::size_t index,
                                 std::optional<ostrakel::PreviousDive> previous);
/// The plan settings every dive of the series shares; the reserve and the travel rates nobody
/// set are the round figures of the diver's units, as in the guided planner's plans.
ostrakel::PlanSettings recSettings(const RecState& state);

/// What start-up accepts from "rec.json": 1 to 64 dives, every surface interval finite within 0
/// to one year, and every dive a plan that passes the plan check.
bool isAcceptable(const RecState& state);

} // namespace trevanor

namespace ostrakel {
template <class Record> struct RecordCoding;
template <> struct RecordCoding<trevanor::RecState> {
    static trevanor::RecState decode(const nlohmann::json& json);
    static void encode(const trevanor::RecState& state, nlohmann::json& out);
};
} // namespace ostrakel
