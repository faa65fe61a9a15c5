// The traffic-light verdict of a computed cave dive, with its headline.
#pragma once

#include "ostrakel/caveplan/vizu_verdict_level.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

class VizuTrack;
struct PlanInput;

namespace Vizu {
struct HeldPlan;
struct TurnInfo;
struct VizuResult;
} // namespace Vizu

namespace VizuVerdict {

/// What holds the verdict back: demonstration values on the route, a result whose full check
/// has not run, or a danger warning.
enum class Gate { none, demo, pending, danger };

struct Verdict {
    Level level = Level::unknown;
    std::string headline;
    double turnM = 0;                  ///< the turn distance the headline speaks of
    std::optional<double> redFromM{};  ///< where the red zone starts
    std::optional<double> marginBar{}; ///< back gas at the end above its reserve
    bool gated = false;                ///< a gate replaced the headline

    bool operator==(const Verdict&) const = default;
};

/// The share of the back cylinder's fill below which the end margin counts as tight.
inline constexpr double tightShare = 0.1;

/// The one turn distance of an out-and-back dive that every screen speaks of: the nearest of
/// the turn record's maximum penetration before the target, the start of the red zone, the
/// turns the team, scooter and current analysis finds before the target, and the target
/// itself.
double turnLimitM(const VizuTrack& track, const Vizu::VizuResult& result);
/// The label of the team, scooter or current limit that sets `turnLimitM`, when one of them
/// comes before every gas limit; else nothing.
std::optional<std::string> extendedTurnLabel(const VizuTrack& track,
                                             const Vizu::VizuResult& result);
/// The failing verdict's headline of a dive that such a limit turns short of its target: the
/// limit's distance, its name and the target's; nothing without one, or for a through-trip.
std::optional<std::string> limitHeadline(const VizuTrack& track, const Vizu::VizuResult& result);

/// The red line of a plan whose red zone starts at the entry: it fails from the start, which a
/// distance of 0 would not say. Nothing for a plan red from farther in or not red.
std::optional<std::string> redFromEntry(const VizuTrack& track);

/// The level of a track alone; `verdict` makes a plan with a `limitHeadline` red too.
Level level(const VizuTrack& track);
Gate gate(const VizuTrack& track, const Vizu::VizuResult& result);
/// The verdict under `gate`.
Verdict verdict(const VizuTrack& track, const Vizu::VizuResult& result, Gate gate);
/// Never gated.
Verdict of(const VizuTrack& track, const Vizu::VizuResult& result);
/// Under the gate of the result: what screens show.
Verdict shown(const VizuTrack& track, const Vizu::VizuResult& result);
Level level(const VizuTrack& track, const Vizu::VizuResult& result);

enum class FixKind { turnEarlier, shorter, addStage, gear };

/// A change that improves a plan, proven by recalculating it.
struct Fix {
    FixKind kind = FixKind::gear;
    std::string label;
    std::optional<Level> after{}; ///< the level the changed plan reaches; absent for `gear`
    /// Makes the same change on whatever input it is given.
    std::function<PlanInput(const PlanInput&)> apply;
};

/// The trial calculations a screen allows one search of fixes or of a passing turn.
inline constexpr std::int64_t searchBudget = 40;

/// The fixes of a yellow or red plan, each recalculated and improving its level: at most one
/// turn earlier, one added stage, one shorter line, then the gear fix. At most `maxPlans`
/// trial calculations beyond the plan's own two. Empty for a plan without a cave line or one
/// that grades green or unknown. Throws only `CancellationError` when the thread's token is
/// cancelled.
std::vector<Fix> fixes(const PlanInput& input, std::int64_t maxPlans);

/// The distance to move the target of a yellow or red out-and-back plan to so that, its time at
/// the target held there, it grades green: the turn of `fixes` with the same budget, so both
/// propose one reach. None when no such turn is found, for a plan that grades green or unknown,
/// and for a through-trip. With `atMostM` the reach is no farther than that limit, so a target
/// moved to a limit still passes with its time at the target: each reach is then graded as the
/// screen grades it, the team, scooter and bailout limits counted, so a plan whose gas passes
/// but a limit fails finds one too; none for a plan that passes with the limit beyond its
/// target. A rebreather passes when nothing is red and its bailout reaches the target. Throws
/// only `CancellationError`.
std::optional<double> passingTurnM(const PlanInput& input, std::int64_t maxPlans,
                                   std::optional<double> atMostM = std::nullopt);

/// The turn `passingTurnM` finds on the gas, brought in until the plan turned there, its time at
/// the target held there, lies inside every team, scooter and current limit of its own checked
/// calculation. None when no such turn is found. Throws only `CancellationError`.
std::optional<double> heldTurnM(const PlanInput& input, std::int64_t maxPlans);

/// `input` with its target moved to `turnM` and its time at the target held there, calculated
/// as `passingTurnM` grades it, with the scooter exit rule weighed at that turn. None when that
/// plan fails to calculate or has no turn. Throws only `CancellationError`.
std::optional<Vizu::HeldPlan> heldPlan(const PlanInput& input, double turnM);

} // namespace VizuVerdict

} // namespace ostrakel
