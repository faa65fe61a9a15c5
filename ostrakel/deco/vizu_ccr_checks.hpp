// Rebreather bailout along the cave line: rows per point, ranges per mode, worst case.
#pragma once

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_first_failure.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::Vizu {

/// The gas margin of one bailout case: 0 just enough, -0.2 20 % short, -1 the case failed.
struct Margin {
    double ratio = 1;
    std::optional<std::string> gas{};
    double needL = 0; ///< already multiplied by the plan's safety factor
    double haveL = 0;

    bool operator==(const Margin&) const = default;
};

/// Plays a loop failure with a forced switch to open circuit at every place of the line. Runs
/// are cached by case (the mode is not part of the key), so rows, ranges, other modes and lost
/// stages share them. One object belongs to one calculating thread.
class CcrChecks final {
public:
    /// Runs by key, and the keys in the order their runs were made.
    struct Cache {
        std::map<std::string, RunPtr> runs;
        std::vector<std::string> order;
    };

    /// Nothing for an input without a cave plan or one that preparation refuses.
    static std::optional<CcrChecks> make(const PlanInput& input, std::vector<TeamMember> team);
    CcrChecks(PlanInput prepared, VizuPlan vizu, std::vector<TeamMember> team,
              std::vector<std::int64_t> stageCyl, VizuRoute::StageSet lost, std::int64_t n,
              VizuBailout bailout, double reserve, std::shared_ptr<Cache> cache);

    const PlanInput p;
    const VizuPlan vizu;
    const std::vector<TeamMember> team;
    const std::vector<std::int64_t> stageCyl;
    const VizuRoute::StageSet lost;
    const std::int64_t n;
    const VizuBailout b;
    const double reserve;
    const std::shared_ptr<Cache> cache;

    /// The run of a bailout on the way in at `distanceM`, at the target (neither given) or on
    /// the way out at point `outAt`.
    RunPtr runAt(std::optional<double> distanceM, std::optional<std::int64_t> outAt) const;
    /// Gas name to usable litres in non-stage cylinders (the team's, or the diver's own).
    std::map<std::string, double> carried(bool withTeam) const;
    double stageLitres(std::size_t stage, bool withTeam) const;
    /// `at` is the place of the failure along the line (`endOfDive` on the way out).
    Margin margin(const Run& run, double at, VizuBailoutMode mode) const;
    std::vector<ScenarioRow> pointRows(VizuBailoutMode mode,
                                       const std::function<void()>& progress = {}) const;
    /// The run a row of `pointRows` was judged on.
    RunPtr runOf(const ScenarioRow& row) const;
    RangeInfo range(VizuBailoutMode mode) const;
    std::optional<std::string> gasAt(double distanceM, VizuBailoutMode mode) const;
    /// Some team member cannot give the gas a stressed diver breathes (never in mode `self`).
    bool stressShort() const;
    /// The same checks with `lostStages` missing on the way out, sharing this cache.
    CcrChecks sharing(VizuRoute::StageSet lostStages) const;

private:
    /// `margin` with each gas needing `spareMinutes` of its costliest breathing after the switch
    /// more.
    Margin margin(const Run& run, double at, VizuBailoutMode mode, double spareMinutes) const;
    /// A bailout on the way in at `x`; it vouches for nearer ones with the rounding to spare.
    TurnTrial trial(double x, VizuBailoutMode mode) const;
};

/// The row the check judges worst: the smallest margin among rows that ran, else the first;
/// nothing without rows.
std::optional<std::size_t> worstRow(const std::vector<ScenarioRow>& rows);

/// The team the check counts: the plan's own, else two divers carrying the plan's cylinders.
std::vector<TeamMember> checkTeam(const PlanInput& input);

/// The bailout range of `mode`, or nothing without a cave plan or when preparation fails.
std::optional<RangeInfo> bailoutRange(const PlanInput& input, const std::vector<TeamMember>& team,
                                      VizuBailoutMode mode);
std::optional<std::string> limitingGas(const PlanInput& input, const std::vector<TeamMember>& team,
                                       VizuBailoutMode mode);
std::optional<std::vector<ScenarioRow>>
bailoutRows(const PlanInput& input, const std::vector<TeamMember>& team, VizuBailoutMode mode);
/// The bailout case the check judges worst: its planner result, where and when the loop fails
/// and when the way back reaches the exit.
struct WorstBailout {
    PlanResult result;
    double failureMin = 0;
    double depthM = 0;
    double exitMin = 0; ///< run time at the end of the line's last level
    /// What the check counts on top of the run (the run itself breathes the stress rate): the
    /// gas needed is the open-circuit gas breathed times `margin`.
    double margin = 1;
    /// The cylinders and the reserve the case was planned with, as its warnings name them.
    std::vector<Cylinder> cylinders{};
    double reserveBar = 0;
};

/// The case of the check's worst row in the plan's bailout mode, with the team it counts;
/// nothing when that row's run failed or no row ran.
std::optional<WorstBailout> worstBailoutCase(const PlanInput& input);
/// That row itself; nothing without a cave plan or when preparation fails.
std::optional<ScenarioRow> worstBailoutRow(const PlanInput& input);
/// Its planner result.
std::optional<PlanResult> worstBailout(const PlanInput& input);

} // namespace ostrakel::Vizu
