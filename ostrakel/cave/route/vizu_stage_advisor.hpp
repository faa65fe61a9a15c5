// Stage advice for an out-and-back cave plan: where stages go, what they carry, and applying it.
#pragma once

#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::VizuStageAdvisor {

/// Spacing of the fallback grid of drop distances, metres.
inline constexpr double dropGridM = 10;
/// The most stages an advice lays out; a target farther than that many is out of reach.
inline constexpr std::int64_t mostStages = 6;

/// The inbound gas profile of one plan at one breathing rate: litres breathed from the surface
/// until each distance of the line. Needs at least two points.
class InProfile {
public:
    InProfile(const PlanInput& input, const VizuPlan& vizu, double sac);

    /// Depth of the line at `distanceM` (linear between points, the last depth beyond).
    double depth(double distanceM) const;
    /// Litres breathed from the surface until `distanceM`, growing linearly beyond the target.
    double at(double distanceM) const;
    /// Metres per minute on the last leg.
    double lastPace() const;
    /// The farthest distance `litres` carry the diver from `fromM`.
    double reach(double fromM, double litres) const;

    PlanInput input;
    VizuPlan vizu;
    double sac;
    std::vector<VizuPoint> pts;
    std::int64_t n;
    std::vector<double> legMin;
    std::vector<double> cumAt;

private:
    double pressure(double depthM) const;
};

/// The shares of what the gas rules allow that a layout plans to breathe on the way in: below 1
/// the back gas turns nearer the target or the stages are dropped earlier, leaving more gas for
/// the way out than the rules alone.
struct Margin {
    double back = 1;  ///< of the back gas the turn rule allows
    double stage = 1; ///< of each stage's gas the stage rule allows
    /// New stages carry travel gas even where they are dropped at the entry, never a deco gas
    /// (a stage dropped in the cave always does).
    bool travel = false;

    bool operator==(const Margin&) const = default;
};

/// Where a sequence of stages would be dropped.
struct Layout {
    std::vector<double> drops{};
    std::vector<std::optional<double>> moved{};
    std::vector<double> planBars{};
    double backUsed = 0;
    double reach = 0;
};

/// The drops of `sizes` (in drop order) under `rule` with `usableBackL` litres of back gas for
/// the way in; nothing when a stage cannot be placed.
std::optional<Layout> layout(const InProfile& profile, const VizuPlan& vizu,
                             const std::vector<StageSize>& sizes, StageRule rule,
                             double usableBackL, double stageShare = 1);

/// Depth of the line at `distanceM`; the line must hold at least one point.
double depthAt(const VizuPlan& vizu, double distanceM);
/// The note that the cap leaves the target out of reach: the count `needed`, or when no set of
/// up to `tried` stages reaches, the sentence saying so; never a bound in place of a count.
PlanWarning capNote(std::optional<std::int64_t> needed, std::int64_t cap,
                    std::int64_t tried = mostStages);
/// The note that a stage zone pushed the drop of `proposal` back.
PlanWarning movedNote(const Proposal& proposal);
/// The pressure at which `rule` leaves a stage filled to `fillBar`, taken up as a plan's drop.
double ruleBar(StageRule rule, double fillBar, double reserveBar);

/// Checks the plan and gives the open-circuit or the rebreather advice. An open-circuit stage the
/// applied plan breathes below its reserve (at the pickup and on the way out as well as on the
/// legs) takes a larger size on offer, else the first of `marginLayouts` whose stages keep
/// theirs is given; not with `fixed` sizes or a `margin` asked for. `maxStages` above 5 or
/// absent: no cap; 0 or below: a cap of 0. Proposals whose plan would fail the cave plan's
/// validation are never offered: the advice is cut back to what validates. `margin` applies to
/// the open-circuit advice only. Never throws except `CancellationError` when the thread's
/// token is cancelled.
StageAdvice advise(const PlanInput& input,
                   const std::optional<std::vector<TeamMember>>& team = std::nullopt,
                   const std::optional<std::vector<StageSize>>& fixed = std::nullopt,
                   std::optional<std::int64_t> maxStages = std::nullopt, Margin margin = {});

/// The open-circuit layouts planned with more gas left for the way out than the rules alone,
/// each distinct from `laid` and from one another, fewest stages then least volume first; each
/// as `advise` gives it with its margin.
std::vector<StageAdvice> marginLayouts(const PlanInput& input,
                                       const std::optional<std::vector<TeamMember>>& team,
                                       const std::optional<std::vector<StageSize>>& fixed,
                                       std::optional<std::int64_t> maxStages,
                                       const StageAdvice& laid);

/// The open-circuit advice; the caller has checked the plan.
StageAdvice adviseOc(const PlanInput& input, const VizuPlan& vizu,
                     const std::optional<std::vector<TeamMember>>& team,
                     const std::optional<std::vector<StageSize>>& fixed,
                     std::optional<std::int64_t> cap, Margin margin = {});
/// The shortest sequence of at most `maxN` (≤ 6) sizes from `sizes` whose back gas suffices,
/// smallest total volume, then fewest distinct sizes. Polls the cancellation token.
std::optional<std::pair<Layout, std::vector<StageSize>>>
searchOc(const InProfile& profile, const VizuPlan& vizu, const std::vector<StageSize>& sizes,
         StageRule rule, double usableBackL, std::int64_t maxN, double stageShare = 1);

/// The rebreather bailout advice; the caller has checked the plan.
StageAdvice adviseCcr(const PlanInput& input, const VizuPlan& vizu,
                      const std::optional<std::vector<TeamMember>>& team,
                      std::optional<std::int64_t> cap);

/// `proposal` carrying `size` instead, dropped where it was: its rule pressure taken at the same
/// share of the rule, and the pressure the plan expects at the drop after the same use.
Proposal resized(const Proposal& proposal, const StageSize& size, const VizuPlan& vizu);

/// `input` with `proposal` applied: drop point, cylinder and stage entry.
PlanInput apply(const Proposal& proposal, const PlanInput& input, bool keepExisting);
/// Every proposal applied, stale dropped stages of the same family removed.
PlanInput applyAll(const StageAdvice& advice, const PlanInput& input);
/// Whether `proposal` is a stage `input` already holds as proposed: the cylinder it takes over,
/// with the same size, fill, gas and role, dropped at the same distance by the same carrier.
/// Applying it changes nothing, so it is no suggestion.
bool alreadyInPlan(const Proposal& proposal, const PlanInput& input);
/// Whether the advice proposes stages and every one of them is `alreadyInPlan`.
bool onlyPlanStages(const StageAdvice& advice, const PlanInput& input);
/// `input` without the stages at `positions` and their cylinders.
PlanInput removeStages(const PlanInput& input, const std::set<std::size_t>& positions);
/// `after` with every level pointing at the cylinder it pointed at in `before`.
PlanInput reindex(const PlanInput& before, const PlanInput& after);
/// A stage cylinder identifier derived from `index` that no cylinder of `input` has.
Uuid newCylinderId(const PlanInput& input, std::int64_t index);
/// A drop point identifier derived from `distanceM` that no point of `vizu` has; nothing for a
/// distance that is not finite or whose millimetres do not fit.
std::optional<std::string> newDropPointId(const VizuPlan& vizu, double distanceM);
/// `stages` ordered by drop distance; stages without a drop on the line last, order kept.
std::vector<VizuStage> sortStages(const std::vector<VizuStage>& stages,
                                  const std::vector<VizuPoint>& points);

} // namespace ostrakel::VizuStageAdvisor
