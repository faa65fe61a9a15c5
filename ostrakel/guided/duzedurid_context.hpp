// What one guided-planner run is given beside the answers: plan defaults, environment, gas
// limits, team, saved plans, previous dive, bailout choices and the source of new identifiers.
#pragma once

#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/model/previous_dive.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

enum class BailoutWay { automatic, retrace, turn };

template <> struct RawEnum<BailoutWay> {
    static constexpr std::array cases{
        std::pair{BailoutWay::automatic, std::string_view{"auto"}},
        std::pair{BailoutWay::retrace, std::string_view{"retrace"}},
        std::pair{BailoutWay::turn, std::string_view{"turn"}},
    };
    static constexpr bool enumerable = true;
};

/// The bailout route chosen for a mode; a not-a-number delay equals nothing.
struct BailoutChoice {
    std::optional<BailoutWay> way{};
    std::optional<double> delay{}; ///< minutes

    friend bool operator==(const BailoutChoice&, const BailoutChoice&) = default;
};

/// What a saved plan's tree keeps of that plan where no answer names it: the settings and the
/// fills the diver saved, never the round figures of units chosen after.
struct KeptFigures {
    PlanSettings settings{};
    std::vector<Cylinder> cylinders{};

    friend bool operator==(const KeptFigures&, const KeptFigures&) = default;
};

/// Gives the identifiers of new cylinders and levels; tests pass a counting one.
using IdSource = std::function<Uuid()>;

struct DuzeduridContext {
    PlanSettings settings;
    DiveEnvironment env;
    std::optional<GasCapabilities> caps{};
    std::map<ProvMode, BailoutChoice> bailoutChoices{};
    std::optional<std::vector<TeamMember>> team{};
    std::function<std::optional<PlanInput>(const std::string&)> lastPlan = [](const std::string&) {
        return std::optional<PlanInput>{};
    };
    std::optional<PreviousDive> previous{};
    std::vector<EquipmentKit> gear{}; ///< not read by the mapping
    std::function<std::optional<PlanInput>(ProvMode)> lastOfMode = [](ProvMode) {
        return std::optional<PlanInput>{};
    };
    bool vizuCertMissing = false;
    /// Per mode whose tree is a saved plan.
    std::map<ProvMode, KeptFigures> kept{};
    IdSource newId = [] { return Uuid::random(); };

    DuzeduridContext(PlanSettings settings_, DiveEnvironment env_,
                     std::optional<GasCapabilities> caps_ = std::nullopt,
                     std::optional<std::vector<TeamMember>> team_ = std::nullopt,
                     std::function<std::optional<PlanInput>(const std::string&)> lastPlan_ = {},
                     std::optional<PreviousDive> previous_ = std::nullopt)
        : settings(std::move(settings_)), env(std::move(env_)), caps(std::move(caps_)),
          team(std::move(team_)), previous(std::move(previous_)) {
        if (lastPlan_) {
            lastPlan = std::move(lastPlan_);
        }
    }
};

} // namespace ostrakel
