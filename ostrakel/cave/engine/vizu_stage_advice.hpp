// The records of a stage advice: proposed stages, range steps and the advice itself.
#pragma once

#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/physics/cylinder.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuStageAdvisor {

/// One proposed stage cylinder, in drop order.
struct Proposal {
    std::int64_t index = 0; ///< 0 for the stage dropped nearest the entrance
    StageSize size{};
    Gas gas = Gas::air;
    GasRole role = GasRole::bottom;
    double distanceM = 0;
    double depthM = 0;
    double ruleBar =
        0; ///< the pressure at which the stage rule, or the layout's share of it, leaves it
    double planBar = 0; ///< the pressure the plan expects at the drop
    std::optional<std::string> replacesCylinderId{};
    std::optional<double> movedFromM{}; ///< the drop before a stage zone pushed it back
    std::optional<std::string> carrierId{};

    bool operator==(const Proposal&) const = default;
};

/// One step of the rebreather advice: the bailout range with `count` stages added.
struct Gain {
    std::int64_t count = 0;
    std::optional<double> dropM{}; ///< absent for the starting row
    double rangeM = 0;
    bool reachesTarget = false;

    bool operator==(const Gain&) const = default;
};

struct StageAdvice {
    std::vector<Proposal> proposals{};
    bool reachesTarget = false;
    std::optional<double> fixedReachM{}; ///< open circuit, with the caller's fixed sizes
    std::optional<std::int64_t> needed{};
    std::vector<Gain> gains{}; ///< rebreather only
    std::vector<PlanWarning> notes{};
    bool twoStagesForPair = false;
    std::optional<std::string> error{}; ///< every other field empty when present
};

} // namespace ostrakel::VizuStageAdvisor
