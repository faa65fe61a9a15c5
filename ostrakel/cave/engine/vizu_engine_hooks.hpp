// Where the cave engine hands work to the parts of the cave planner that other areas own.
#pragma once

#include "ostrakel/caveplan/vizu_team.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ostrakel::Vizu {

/// Called on the calculating thread with (rows done, rows in all).
using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

/// The rebreather bailout rows of every mode.
using RowsByMode = std::map<VizuBailoutMode, std::vector<ScenarioRow>>;

/// A traverse or circuit handed to the through-trip planner.
struct ThroughQuery {
    const PlanInput& input;
    const PlanInput& prepared;
    bool checks;
    bool rockBottom;
    const Progress& progress;
};

/// The rock-bottom turn search of an out-and-back line.
struct RockBottomQuery {
    const PlanInput& prepared;
    const VizuPlan& cave;
    std::int64_t bottom;
    const std::vector<std::int64_t>& stageCylinders;
    /// With a sidemount pair, the volume and fill of each side as the user entered them.
    const std::optional<std::vector<std::pair<double, double>>>& sides;
    const std::vector<ScenarioRow>& outOfGasRows;
};

/// A rock-bottom distance applied to the turn by the rule.
struct RockBottomApplyQuery {
    const PlanInput& input;
    const PlanInput& prepared;
    std::optional<std::pair<std::int64_t, std::int64_t>> pair;
    const Run& mainRun;
    const VizuPlan& cave;
    const TurnInfo& turn;
    std::optional<double> distanceM;
};

/// The dive-team, scooter, scrubber and bailout-plan analysis of an assembled result.
struct MaxQuery {
    const PlanInput& input;
    const PlanInput& prepared;
    const VizuResult& partial; ///< warnings empty, itinerary set
    const Run& mainRun;
    const std::optional<std::vector<TeamMember>>& team;
    bool checks;
    const std::optional<RowsByMode>& bailoutRows;
};

/// A checked plan turned at the turn its time at the target sets, that time held there.
struct HeldPlan {
    std::shared_ptr<const VizuResult> result{};
    /// The scooter exit rule weighed at that turn on that plan's gas (`VizuMax::DpvInfo`'s
    /// `ruleNeedL` and `ruleHaveL`), with its warning when the gas falls short.
    std::optional<double> ruleNeedL{};
    std::optional<double> ruleHaveL{};
    std::optional<PlanWarning> exitRule{};
};

/// Seams to the through-trip planner, the rock-bottom search, the maximum analysis and the time
/// track. An empty seam leaves its step out: a through line fails with a clear text, the turn
/// stays as the rule sets it, no analysis is attached.
struct EngineHooks {
    std::function<VizuResult(const ThroughQuery&)> throughPlan{};
    std::function<std::optional<double>(const RockBottomQuery&)> rockBottomTurn{};
    std::function<TurnInfo(const RockBottomApplyQuery&)> rockBottomApply{};
    std::function<VizuMax::Result(const MaxQuery&)> maxAnalyze{};
    /// The turn of a checked plan that its time at the target fails (`VizuResult::heldTurnM`).
    std::function<std::optional<double>(const PlanInput&, const VizuResult&)> heldTurn{};
    /// The plan turned at that distance (`VizuResult::heldPlan`).
    std::function<std::optional<HeldPlan>(const PlanInput&, double)> heldPlan{};
};

} // namespace ostrakel::Vizu
